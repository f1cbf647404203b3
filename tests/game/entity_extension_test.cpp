/*
 * Shows entities from a small table and asset package built on the spot, hides them in several
 * ways, then checks a factory that builds classes by name or from JSON. A show goes from the data
 * object's type id to a table row, and from there to an asset and a group. The request returns an
 * id at once while the entity arrives on a later tick, so tests wait with TickUntil and read the
 * success events gathered in `shown`. Entity data draws its ids from one counter per process that
 * runs downwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/gm_entity_info.h"
#include "entity/class_factory.h"
#include "entity/entity_extension.h"
#include "game_table_fixture.h"
#include "harness/game_harness.h"
#include "harness/log_capture.h"

namespace Vaskel::test {
namespace {

using vk::engine::LogLevel;

// The show operations overwrite IsAi: ShowPlayerEntity clears it and ShowAIEntity sets it, so a
// value set beforehand does not survive.
struct RunnerData : EntityData {
  explicit RunnerData(int typeId) : EntityData(typeId) {}
  bool IsAi = false;
};

class TestRunner : public Entity {
 public:
  int shows = 0;

 protected:
  void OnShow(const vk::engine::UserData& userData) override {
    // The runner stores no data itself, so whatever GetEntityData returns later comes from the
    // base class; keep this forwarding call.
    Entity::OnShow(userData);
    ++shows;
  }
};

class EntityExtensionTest : public GameTableFixture {
 protected:
  EntityExtensionTest() {
    resources->SetReadOnlyPath(package.Path());
    Write("Assets/GameMain/GMResources/Entities/Runner.json", R"({"name": "Runner", "children": [{"name": "Hand"}]})");
    Write("Assets/GameMain/GMResources/Entities/Map.json", R"({"name": "Map"})");
    auto* table = tables->CreateDataTable<GMEntityInfo>();
    std::string error;
    // A row is an empty column, the id, another empty column and two text columns. Id 0 leads to
    // Runner and id 901 to Map, the two assets written above; an id without a row, such as 77, is
    // refused.
    EXPECT_TRUE(table->ParseData(std::string_view("\t0\t\tRunner\tRunner\n\t901\t\tMap\tMap\n"), error, "E.txt"))
        << error;
    EntityExtension::AddEntityGroups(*entities);
    // Subscribed before a test can ask for a show, so `shown` counts from the first one.
    shown = Collect<vk::fw::ShowEntitySuccessEventArgs>();
  }
  void Write(const std::string& asset, const std::string& text) {
    const auto path = package.Path() / asset;
    // An ofstream does not create directories, so they must exist first. The stream below is a
    // temporary and closes at the end of its statement, which puts the text on disk before a load
    // reads it.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A null passes through the cast and another logic class becomes null, so callers assert on the
  // result before using it.
  TestRunner* RunnerOf(int id) { return dynamic_cast<TestRunner*>(EntityExtension::GetGameEntity(*entities, id)); }
  // Shows a runner through the game's operation and waits until it is on screen.
  TestRunner* ShowRunner(std::shared_ptr<RunnerData> data) {
    const int id = EntityExtension::ShowPlayerEntity<TestRunner>(*entities, data);
    EXPECT_EQ(id, data->Id());
    EXPECT_TRUE(TickUntil([&] { return entities->HasEntity(id); }));
    return RunnerOf(id);
  }

  TempDir package;
  std::shared_ptr<std::vector<vk::fw::ShowEntitySuccessEventArgs>> shown;
};

TEST(EntitySerialIdTest, IdsOfARunStartAtMinusTwoAndCountDown) {
  // A fresh process, so the count starts where a run starts.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child process and can report only through its exit code: 0 when the ids
  // are -2, -3 and -4. A direct call, an EntityDataAutoId and a RunnerData take one id each, which
  // proves that they share the counter.
  EXPECT_EXIT(
      {
        const int first = EntityExtensionBase::GenerateSerialId();
        const int second = EntityDataAutoId(1).Id();
        const int third = RunnerData(1).Id();
        std::exit(first == -2 && second == -3 && third == -4 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Earlier tests in this process may have drawn ids, so only the distance is checked here: the
  // next object gets one less than `a`.
  const int a = EntityExtensionBase::GenerateSerialId();
  EXPECT_EQ(EntityDataAutoId(5).Id(), a - 1);
  EXPECT_EQ(EntityDataAutoId(5).TypeId(), 5);
}

TEST_F(EntityExtensionTest, ShowRefusesMissingDataAndUnknownTypes) {
  struct Case {
    std::shared_ptr<RunnerData> data;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {nullptr, "Data is invalid."},
      {std::make_shared<RunnerData>(77), "Can not load entity id '77' from data table."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warning);
    LogCapture log;
    // 0 can stand for a refusal because serial ids start at -2 and go down. The capture is new for
    // each case, so one warning means one from this call.
    EXPECT_EQ(EntityExtension::ShowMapEntity<TestRunner>(*entities, c.data), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
  }
  EXPECT_TRUE(entities->GetAllLoadingEntityIds().empty());
  // A load started by mistake would finish on a later tick; these ticks give it time to show up in
  // `shown`.
  Tick(3);
  EXPECT_TRUE(shown->empty());
}

TEST_F(EntityExtensionTest, ShowPlacesTheEntityAndKeepsItsData) {
  auto data = std::make_shared<RunnerData>(0);
  data->SetPosition({1, 2, 3});
  // Set to the wrong value first, so the false expected below proves that the player show cleared
  // it.
  data->IsAi = true;
  const int id = EntityExtension::ShowPlayerEntity<TestRunner>(*entities, data);
  EXPECT_EQ(id, data->Id());
  EXPECT_LT(id, -1);
  EXPECT_FALSE(data->IsAi) << "a player entity is never a robot";
  EXPECT_TRUE(entities->IsLoadingEntity(id));
  ASSERT_TRUE(TickUntil([&] { return !shown->empty(); }));
  EXPECT_EQ(shown->front().entityGroupName, "Player");
  EXPECT_EQ(shown->front().entityAssetName, "Assets/GameMain/GMResources/Entities/Runner.json");

  TestRunner* runner = RunnerOf(id);
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->GetEntityData(), data);
  EXPECT_EQ(runner->GetEntityData<RunnerData>(), data);
  EXPECT_EQ(runner->name, "Runner");
  EXPECT_EQ(runner->Owner().Name(), Entity::ShownName(id, "Runner"));
  // The line above compares with the game's own helper; this one spells the name out, so a changed
  // format in the helper is noticed too.
  EXPECT_EQ(runner->Owner().Name(), "[Entity【id=" + std::to_string(id) + ",name=Runner】]");
  EXPECT_EQ(runner->Owner().GetTransform().LocalPosition().y, 2);

  auto robot = std::make_shared<RunnerData>(0);
  const int robotId = EntityExtension::ShowAIEntity<TestRunner>(*entities, robot);
  EXPECT_TRUE(robot->IsAi);
  auto map = std::make_shared<RunnerData>(901);
  const int mapId = EntityExtension::ShowMapEntity<TestRunner>(*entities, map);
  // Three successes: the player, the robot and the map. The robot shares the "Player" group, while
  // row 901 goes to "Map".
  ASSERT_TRUE(TickUntil([&] { return shown->size() == 3; }));
  EXPECT_EQ(entities->GetEntity(robotId)->Group()->Name(), "Player");
  EXPECT_EQ(entities->GetEntity(mapId)->Group()->Name(), "Map");
  EXPECT_EQ(entities->GetEntity(mapId)->EntityAssetName(), "Assets/GameMain/GMResources/Entities/Map.json");
}

TEST_F(EntityExtensionTest, HideFollowsHowTheEntityWasPlaced) {
  // Shown without entity data: logged, and hidden as it stands.
  {
    LogCapture log;
    // Calls the entity component directly, since EntityExtension refuses a show without data. The
    // counter would reach -900 only with its 899th id, so the fixed id keeps clear of generated
    // ones.
    entities->ShowEntity<TestRunner>(-900, "Assets/GameMain/GMResources/Entities/Runner.json", "Player");
    ASSERT_TRUE(TickUntil([&] { return entities->HasEntity(-900); }));
    EXPECT_EQ(log.Count(LogLevel::Error, "[Vaskel] Entity data is invalid."), 1);
    TestRunner* bare = RunnerOf(-900);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetEntityData(), nullptr);
    EntityExtension::HideEntity(*entities, *bare);
    EXPECT_FALSE(entities->HasEntity(-900));
  }

  // Attached to a parent entity: detached, then hidden; the parent stays.
  TestRunner* parent = ShowRunner(std::make_shared<RunnerData>(0));
  ASSERT_NE(parent, nullptr);
  const int parentId = parent->Id();
  auto childData = std::make_shared<RunnerData>(0);
  childData->SetParentEntityId(parentId);
  TestRunner* child = ShowRunner(childData);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(EntityExtension::AttachEntity(*entities, *child, parentId, "Hand"));
  // Confirms the link before the hide; otherwise the empty child list expected afterwards would
  // prove nothing.
  ASSERT_EQ(entities->GetChildEntities(parentId).size(), 1u);
  EntityExtension::HideEntity(*entities, *child);
  EXPECT_FALSE(entities->HasEntity(childData->Id()));
  EXPECT_TRUE(entities->HasEntity(parentId));
  EXPECT_TRUE(entities->GetChildEntities(parentId).empty());

  // Placed under an object: back under its group's root when hidden.
  auto* holder = engine.GetScene().CreateObject("Holder");
  auto placedData = std::make_shared<RunnerData>(0);
  placedData->SetParentTransform(holder);
  TestRunner* placed = ShowRunner(placedData);
  ASSERT_NE(placed, nullptr);
  // Taken before the hide so the object can be examined afterwards: it must still exist and have
  // moved to the group's root, not have gone with the entity.
  vk::engine::ObjectRef placedObject(&placed->Owner());
  placedObject->SetParent(holder, false);
  const auto* group = entities->GetEntityGroup("Player");
  EntityExtension::HideEntity(*entities, *placed);
  EXPECT_FALSE(entities->HasEntity(placedData->Id()));
  ASSERT_TRUE(placedObject);
  EXPECT_EQ(placedObject->Parent(), group->Root());
  EXPECT_TRUE(holder->Children().empty());
}

TEST_F(EntityExtensionTest, ForceHideCancelsALoadAndIgnoresUnknownIds) {
  auto data = std::make_shared<RunnerData>(0);
  const int id = EntityExtension::ShowNewPlayerEntity<TestRunner>(*entities, data);
  // No tick has run since the request, so the force hide meets a load still under way, not a shown
  // entity.
  ASSERT_TRUE(entities->IsLoadingEntity(id));
  LogCapture log;
  EntityExtension::ForceHideEntity(*entities, id);
  EntityExtension::ForceHideEntity(*entities, -123456);
  EXPECT_FALSE(entities->IsLoadingEntity(id));
  EXPECT_TRUE(log.lines.empty());
  Tick(3);
  EXPECT_FALSE(entities->HasEntity(id));
  EXPECT_TRUE(shown->empty());
}

struct Shape {
  virtual ~Shape() = default;
  virtual int Size() const = 0;
};
// Size tells which constructor ran: the default side 2 gives 4, and an argument of 5 gives 25.
struct Square : Shape {
  Square() = default;
  explicit Square(int s) : side(s) {}
  int Size() const override { return side * side; }
  int side = 2;
};
struct LoginAnswer {
  int code = 0;
  std::string name;
  std::vector<int> heroes;
  static constexpr auto Fields = std::tuple{vk::engine::Field("code", &LoginAnswer::code),
                                            vk::engine::Field("name", &LoginAnswer::name),
                                            vk::engine::Field("heroes", &LoginAnswer::heroes)};
};

TEST(ClassFactoryTest, MakesRegisteredClassesByNameAndRecordsFromJson) {
  ClassFactory::Register<Square, Shape>("Square");
  // The same name is registered again with an int argument. Both entries stay usable, because the
  // lookup also goes by the argument types.
  ClassFactory::Register<Square, Shape, int>("Square");
  auto plain = ClassFactory::GetClassByName<Shape>("Square");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Size(), 4);
  auto sized = ClassFactory::GetClassByName<Shape>("Square", 5);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->Size(), 25);
  {
    LogCapture log;
    EXPECT_EQ(ClassFactory::GetClassByName<Shape>("Circle"), nullptr);
    // The name is known but no constructor taking a string is registered, so this fails with the
    // same kind of message as an unknown name.
    EXPECT_EQ(ClassFactory::GetClassByName<Shape>("Square", std::string("x")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "ClassFactory: no class 'Vaskel.Circle'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "ClassFactory: no class 'Vaskel.Square'"), 1);
  }

  std::string error;
  // "heroes" is missing and keeps its empty default, and the unlisted "extra" is ignored. A value
  // of the wrong type, as in the next call, fails the whole record and names the field.
  auto answer = ClassFactory::GetClassByJson<LoginAnswer>(R"({"code": 1, "name": "小明", "extra": true})", error);
  ASSERT_TRUE(answer) << error;
  EXPECT_EQ(answer->code, 1);
  EXPECT_EQ(answer->name, "小明");
  EXPECT_TRUE(answer->heroes.empty());
  EXPECT_FALSE(ClassFactory::GetClassByJson<LoginAnswer>(R"({"code": "one"})", error));
  EXPECT_NE(error.find("code"), std::string::npos) << error;
  EXPECT_FALSE(ClassFactory::GetClassByJson<LoginAnswer>("{not json", error));
}

}  // namespace
}  // namespace Vaskel::test
