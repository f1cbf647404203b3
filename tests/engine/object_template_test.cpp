/*
 * Tests how a JSON description becomes a tree of scene objects in two stages. ParseObjectTemplate
 * checks the shape of the text, and InstantiateTemplate then creates objects, resolves layer names
 * and calls the component factories. A probe component writes its wake-up and enable events to a
 * journal shared through a global pointer, which lets the tests check order and count survivors. A
 * failure at either stage must name the file and the place, and a failed build must leave the
 * scene as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/object_template.h"

using namespace vk::engine;

namespace {

struct Journal {
  std::vector<std::string> lines;
  int alive = 0;
};
// Probes use this pointer without a check, in their destructor too, so it must be set before the
// first probe is made and stay valid until the last is gone.
Journal* gJournal = nullptr;

// Records what it saw when woken and enabled, so the tests can tell in which order
// the tree and its components came to life.
struct Probe : Component {
  std::string label;
  int childrenAtAwake = -1;
  explicit Probe(std::string l) : label(std::move(l)) { ++gJournal->alive; }
  ~Probe() override { --gJournal->alive; }
  const char* TypeName() const override { return "TemplateProbe"; }
  void Awake() override {
    childrenAtAwake = Owner().ChildCount();
    gJournal->lines.push_back(label + ":awake");
  }
  void OnEnable() override { gJournal->lines.push_back(label + ":enable"); }
};

class ObjectTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gJournal = &journal_;
    ComponentFactory::Register("TemplateProbe",
                               [](SceneObject& o, const nlohmann::json& props, std::string& error) -> Component* {
                                 // A refusing factory fills in the error and returns null before
                                 // it adds anything to the object.
                                 auto it = props.find("label");
                                 if (it == props.end() || !it->is_string()) {
                                   error = "\"label\" must be a string";
                                   return nullptr;
                                 }
                                 // "type" serves only to pick the factory. Refusing it here makes
                                 // each test that builds a probe fail if the loader passes it on.
                                 if (props.contains("type")) {
                                   error = "the type member should not reach the factory";
                                   return nullptr;
                                 }
                                 return o.AddComponent<Probe>(it->get<std::string>());
                               });
    // A factory that reads its properties carelessly throws; that must not escape.
    ComponentFactory::Register("TemplateThrows",
                               [](SceneObject& o, const nlohmann::json& props, std::string&) -> Component* {
                                 // at() throws while the argument is being evaluated, before
                                 // AddComponent is entered, so no probe exists when the exception
                                 // leaves the factory.
                                 return o.AddComponent<Probe>(props.at("missing").get<std::string>());
                               });
  }
  void TearDown() override {
    // Probes must go while the pointer is still set. The order of the members matters as well:
    // journal_ is destroyed before engine_, so probes left to the engine's destructor would write
    // to a dead journal.
    engine_.GetScene().DestroyAll();
    gJournal = nullptr;
  }

  ObjectTemplate Parse(std::string_view text) {
    std::string error;
    auto tpl = ParseObjectTemplate(text, "Assets/Test/Hero.json", error);
    // ASSERT macros return without a value and cannot be used in a function that returns one, so a
    // failed parse is recorded here and an empty template handed back.
    EXPECT_TRUE(tpl.has_value()) << error;
    return tpl ? *tpl : ObjectTemplate{};
  }

  Engine engine_;
  Journal journal_;
};

// Layers are given by name and by number, Head gives none, and Shadow starts inactive, so one tree
// covers the defaults as well as the explicit values.
constexpr const char* kHero = R"({
  "name": "Hero", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "scale": [2, 2, 2], "note": "unknown members are ignored",
  "components": [{"type": "TemplateProbe", "label": "root"}],
  "children": [
    {"name": "Body", "layer": 3, "children": [
      {"name": "Head", "position": [0, 1, 0], "components": [{"type": "TemplateProbe", "label": "head"}]}
    ]},
    {"name": "Shadow", "active": false, "components": [{"type": "TemplateProbe", "label": "shadow"}]}
  ]
})";

TEST_F(ObjectTemplateTest, BuildsTheTreeWithPosesAndComponents) {
  auto& scene = engine_.GetScene();
  auto* holder = scene.CreateObject("Entities");
  std::string error;
  SceneObject* hero = InstantiateTemplate(scene, Parse(kHero), holder, error);
  ASSERT_NE(hero, nullptr) << error;
  EXPECT_EQ(hero->Parent(), holder);
  EXPECT_EQ(scene.Find("Entities/Hero/Body/Head")->Path(), "Entities/Hero/Body/Head");
  EXPECT_EQ(hero->Tag(), "Player");
  // The name "UI" resolves to 5. Head below stays on layer 0 although its parent is on 3, so
  // layers are not inherited.
  EXPECT_EQ(hero->Layer(), 5);
  EXPECT_EQ(hero->FindChild("Body")->Layer(), 3);
  EXPECT_EQ(hero->FindChild("Body/Head")->Layer(), 0);
  EXPECT_EQ(hero->FindChild("Body")->Tag(), "Untagged");
  EXPECT_TRUE(hero->ActiveSelf());
  EXPECT_FALSE(hero->FindChild("Shadow")->ActiveSelf());

  auto& t = hero->GetTransform();
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 2}));
  EXPECT_NEAR(t.LocalEulerAngles().y, 90, 1e-3);
  // The head sits one unit up in the hero's scaled, turned frame.
  Vec3 head = hero->FindChild("Body/Head")->GetTransform().Position();
  EXPECT_NEAR(head.x, 1, 1e-4);
  EXPECT_NEAR(head.y, 4, 1e-4);
  EXPECT_NEAR(head.z, 3, 1e-4);

  // Every object existed before any component woke; enabling waited for the whole tree,
  // and the inactive child was woken but not enabled.
  auto* probe = hero->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->label, "root");
  // Both direct children, Body and Shadow, are already attached when the root wakes; Head is not
  // counted.
  EXPECT_EQ(probe->childrenAtAwake, 2);
  // Waking runs depth first, parents before children, and enabling follows as a second pass in the
  // same order.
  EXPECT_EQ(journal_.lines, (std::vector<std::string>{"root:awake", "head:awake", "shadow:awake", "root:enable",
                                                      "head:enable"}));
}

TEST_F(ObjectTemplateTest, InactiveRootStaysInactiveAndSameTemplateBuildsTwice) {
  auto tpl = Parse(R"({"name": "Form", "active": false,
                       "components": [{"type": "TemplateProbe", "label": "form"}]})");
  std::string error;
  auto* a = InstantiateTemplate(engine_.GetScene(), tpl, nullptr, error);
  // Building must not use up or alter the template, so a second call gives a separate, equal tree.
  auto* b = InstantiateTemplate(engine_.GetScene(), tpl, nullptr, error);
  ASSERT_TRUE(a && b) << error;
  EXPECT_NE(a, b);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(journal_.lines, (std::vector<std::string>{"form:awake", "form:awake"}));
  // Activating the root later delivers the enable call that was held back while it was inactive.
  a->SetActive(true);
  EXPECT_EQ(journal_.lines.back(), "form:enable");
}

TEST_F(ObjectTemplateTest, ShapeErrorsAreRefusedAtParse) {
  struct Case {
    const char* text;
    const char* error;
  };
  // These faults show in the text alone. Errors give the object's path from the root, as in "A/B",
  // which is why a name may not contain a slash itself. An unknown component type or layer name is
  // not refused here but when the template is built.
  const Case cases[] = {
      {R"({"name": "A", "position": [1, 2]})", "object \"A\": \"position\" must be an array of three numbers"},
      {R"({"name": "A", "scale": [1, "2", 3]})", "\"scale\" must be an array of three numbers"},
      {R"({"name": "A", "children": [{"name": "B", "rotation": {}}]})", "object \"A/B\": \"rotation\""},
      {R"({"name": "A", "children": [{"name": "B", "children": [3]}]})", "a child of \"A/B\" is number"},
      {R"({"name": "A", "children": [{"tag": "x"}]})", "a child of \"A\" needs a non-empty string \"name\""},
      {R"({"tag": "x"})", "the root needs a non-empty string \"name\""},
      {R"({"name": "A/B"})", "may not contain '/'"},
      {R"({"name": "A", "layer": 32})", "\"layer\" 32 is outside 0..31"},
      {R"({"name": "A", "layer": true})", "\"layer\" must be a layer name"},
      {R"({"name": "A", "active": "yes"})", "\"active\" must be true or false"},
      {R"({"name": "A", "components": {}})", "\"components\" must be an array"},
      {R"({"name": "A", "components": [{"label": "x"}]})", "component 0 needs a string \"type\""},
      {R"({"name": "A", "children": {}})", "\"children\" must be an array"},
      {R"({"name": "A", )", "invalid JSON at byte"},
      {R"([])", "the root is array"},
  };
  for (auto [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(ParseObjectTemplate(text, "Assets/Test/Bad.json", error).has_value());
    EXPECT_NE(error.find("Assets/Test/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST_F(ObjectTemplateTest, BuildErrorsLeaveNothingBehind) {
  struct Case {
    const char* text;
    const char* error;
  };
  // In the first case the probe on A comes before the faulty child, so there may be something to
  // undo. The others fail deeper in the tree, through an exception whose text must be carried into
  // the error, and on a layer name.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "TemplateProbe", "label": "a"}],
           "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]})",
       "object \"A/B\", component \"NoSuchThing\": unknown component type"},
      {R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C",
           "components": [{"type": "TemplateProbe", "label": 5}]}]}]})",
       "object \"A/B/C\", component \"TemplateProbe\": \"label\" must be a string"},
      {R"({"name": "A", "components": [{"type": "TemplateThrows"}]})", "component \"TemplateThrows\": [json.exception.out_of_range.403] key 'missing' not found"},
      {R"({"name": "A", "children": [{"name": "B", "layer": "NoSuchLayer"}]})",
       "object \"A/B\": unknown layer \"NoSuchLayer\""},
  };
  auto& scene = engine_.GetScene();
  auto* holder = scene.CreateObject("Holder");
  // Counted after the holder is made, so each failed build has to return to exactly this number.
  const int objectsBefore = scene.ObjectCount();
  for (auto [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    // Parsing has to succeed for these cases, which proves that the error comes from the build.
    auto tpl = Parse(text);
    EXPECT_EQ(InstantiateTemplate(scene, tpl, holder, error), nullptr);
    EXPECT_NE(error.find("Assets/Test/Hero.json"), std::string::npos) << error;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    // Checked without a tick in between: the cleanup must be finished when the call returns, not
    // put off to the next frame.
    EXPECT_EQ(scene.ObjectCount(), objectsBefore);
    EXPECT_EQ(holder->ChildCount(), 0);
    EXPECT_EQ(journal_.alive, 0);  // components made before the failure are gone too
  }
  // Nothing half-built is left for the next frame to run either.
  journal_.lines.clear();
  engine_.Tick(1.0 / 60);
  EXPECT_TRUE(journal_.lines.empty());
}

TEST_F(ObjectTemplateTest, LayerNamesGoThroughTheResolver) {
  auto tpl = Parse(R"({"name": "A", "layer": "Road"})");
  std::string error;
  // Parsing accepted "Road" and only the build refuses it. The same template succeeds further
  // down, so names are looked up anew at each build.
  EXPECT_EQ(InstantiateTemplate(engine_.GetScene(), tpl, nullptr, error), nullptr);
  SetTemplateLayerResolver([](std::string_view name) -> std::optional<int> {
    if (name == "Road") return 9;
    return std::nullopt;
  });
  auto* a = InstantiateTemplate(engine_.GetScene(), tpl, nullptr, error);
  // The resolver is set for the whole process, so it is removed before the ASSERT, which would
  // otherwise leave the test early and keep it installed for others.
  SetTemplateLayerResolver(nullptr);
  ASSERT_NE(a, nullptr) << error;
  EXPECT_EQ(a->Layer(), 9);
  // Passing null brings back the built-in lookup, which knows "UI" but not "Road".
  EXPECT_EQ(ResolveTemplateLayer("UI"), 5);
  EXPECT_EQ(ResolveTemplateLayer("Road"), std::nullopt);
}

}  // namespace
