// Resource groups brought up to date from the reference server, one after the other,
// with progress per group.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/resource.h"
#include "net/update_resource_service.h"
#include "net_env.h"

namespace Vaskel::test {
namespace {

namespace fs = std::filesystem;
using vk::test::ReferenceServer;

struct GroupLog {
  struct Call {
    CallBackStatus status;
    int64_t current, total;
    std::string name;
  };
  std::vector<Call> calls;
  UpdateCallBack Callback(std::vector<std::string>* order = nullptr, std::string tag = "") {
    return [this, order, tag](CallBackStatus s, int64_t c, int64_t t, const std::string& n) {
      calls.push_back({s, c, t, n});
      if (order) order->push_back(tag + ":" + std::to_string(static_cast<int>(s)));
    };
  }
  bool Done() const {
    return !calls.empty() &&
           (calls.back().status == CallBackStatus::CALL_SUCCESS || calls.back().status == CallBackStatus::CALL_FALIED);
  }
};

class NetResourceUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* entry = env.engine.GetScene().CreateObject("Resources");
    resources = entry->AddComponent<vk::fw::ResourceComponent>();
    resources->SetReadWritePath(local.Path());
    GameEntryBase::SetResource(resources);
    Write("Music/home.ogg", 300 * 1024);
    Write("Music/battle.ogg", 200 * 1024);
    Write("Voice/go.ogg", 50 * 1024);
    server = std::make_unique<ReferenceServer>(std::vector<std::string>{"--files", remote.Str()});
    ASSERT_TRUE(server->Running()) << server->Error();
    resources->SetResourceMode(vk::fw::ResourceMode::UpdatableWhilePlaying);
    resources->SetUpdatePrefixUri(server->Url("files/"));
    resources->SetUpdatableResources({{"Music/home.ogg", "Music", 300 * 1024},
                                      {"Music/battle.ogg", "Music", 200 * 1024},
                                      {"Voice/go.ogg", "Voice", 50 * 1024},
                                      {"Voice/missing.ogg", "Broken", 10},
                                      {"Voice/go.ogg", "WrongLength", 51 * 1024}});
    resources->SetUpdateRetryCount(2);
  }
  void Write(const std::string& name, size_t size) {
    fs::create_directories((remote.Path() / name).parent_path());
    std::ofstream out(remote.Path() / name, std::ios::binary);
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7 + name.size()));
  }

  NetEnv env;
  TempDir remote, local;
  vk::fw::ResourceComponent* resources = nullptr;
  std::unique_ptr<ReferenceServer> server;
};

TEST_F(NetResourceUpdateTest, GroupsUpdateOneAfterTheOtherWithTheirOwnProgress) {
  GroupLog music, voice;
  std::vector<std::string> order;
  auto& service = UpdateResourceService::Instance();
  NetworkExtension::TryUpdateResources(service, std::vector<std::string>{"Music", "Voice"},
                                       music.Callback(&order, "any"));
  // A second callback for a group already queued only joins it.
  NetworkExtension::TryUpdateResources(service, "Voice", voice.Callback());
  ASSERT_TRUE(env.PumpUntil([&] { return voice.Done(); }));

  // The first callback was asked for both groups: Music's calls all come before Voice's.
  std::vector<std::string> groupsInOrder;
  for (auto& c : music.calls)
    if (c.status == CallBackStatus::CALL_SUCCESS) groupsInOrder.push_back(c.name);
  EXPECT_EQ(groupsInOrder, (std::vector<std::string>{"Music", "Voice"}));
  const int64_t musicBytes = 500 * 1024;
  int64_t last = -1;
  for (auto& c : music.calls) {
    if (c.name == "Voice" || c.name.rfind("Voice/", 0) == 0) break;
    EXPECT_EQ(c.total, musicBytes) << "the total is the group's, not one file's";
    EXPECT_GE(c.current, last) << "progress never goes back";
    last = c.current;
  }
  EXPECT_EQ(music.calls.front().status, CallBackStatus::CALL_START);
  EXPECT_TRUE(std::any_of(music.calls.begin(), music.calls.end(),
                          [](auto& c) { return c.status == CallBackStatus::CALL_UPDATE; }));
  ASSERT_EQ(voice.calls.back().status, CallBackStatus::CALL_SUCCESS);
  EXPECT_EQ(voice.calls.back().current, 50 * 1024);
  EXPECT_EQ(voice.calls.back().total, 50 * 1024);
  for (const char* f : {"Music/home.ogg", "Music/battle.ogg", "Voice/go.ogg"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(fs::file_size(local.Path() / f), fs::file_size(remote.Path() / f));
  }
  EXPECT_TRUE(resources->GetResourceGroup("Music")->ready);
  EXPECT_FALSE(service.Subscribed()) << "subscribed only while groups are queued";
  EXPECT_TRUE(service.CurrentGroup().empty());
}

TEST_F(NetResourceUpdateTest, AGroupAskedForFromACompletionRunsWithItsOwnProgress) {
  auto& service = UpdateResourceService::Instance();
  GroupLog music, voice;
  NetworkExtension::TryUpdateResources(
      service, "Music", [&](CallBackStatus s, int64_t c, int64_t t, const std::string& n) {
        music.calls.push_back({s, c, t, n});
        // By now Music is settled: nothing is current, so Voice starts at once.
        if (s == CallBackStatus::CALL_SUCCESS) NetworkExtension::TryUpdateResources(service, "Voice", voice.Callback());
      });
  ASSERT_TRUE(env.PumpUntil([&] { return voice.Done(); }));
  env.Frames(30);
  EXPECT_EQ(std::count_if(music.calls.begin(), music.calls.end(),
                          [](auto& c) { return c.status == CallBackStatus::CALL_SUCCESS; }),
            1);
  ASSERT_FALSE(voice.calls.empty());
  EXPECT_EQ(voice.calls.front().status, CallBackStatus::CALL_START) << "the new group's events were not followed";
  EXPECT_EQ(voice.calls.front().name, "Voice/go.ogg");
  EXPECT_EQ(voice.calls.back().status, CallBackStatus::CALL_SUCCESS);
  EXPECT_EQ(voice.calls.back().name, "Voice");
  EXPECT_EQ(std::count_if(voice.calls.begin(), voice.calls.end(),
                          [](auto& c) { return c.status == CallBackStatus::CALL_SUCCESS; }),
            1);
  EXPECT_TRUE(resources->GetResourceGroup("Voice")->ready);
  EXPECT_EQ(service.QueuedCount(), 0u);
  EXPECT_TRUE(service.CurrentGroup().empty());
  EXPECT_FALSE(service.Subscribed());
  EXPECT_FALSE(resources->UpdatingResources());
}

TEST_F(NetResourceUpdateTest, MissingOrMislengthedResourcesFailTheirGroupOnce) {
  for (const char* group : {"Broken", "WrongLength"}) {
    SCOPED_TRACE(group);
    GroupLog log;
    NetworkExtension::TryUpdateResources(UpdateResourceService::Instance(), group, log.Callback());
    ASSERT_TRUE(env.PumpUntil([&] { return log.Done(); }));
    env.Frames(10);
    EXPECT_EQ(log.calls.back().status, CallBackStatus::CALL_FALIED);
    EXPECT_EQ(std::count_if(log.calls.begin(), log.calls.end(),
                            [](auto& c) { return c.status == CallBackStatus::CALL_FALIED; }),
              1);
    EXPECT_FALSE(resources->GetResourceGroup(group)->ready);
  }
  EXPECT_FALSE(fs::exists(local.Path() / "Voice/missing.ogg"));
}

TEST_F(NetResourceUpdateTest, OutsideTheUpdatableModeNothingIsUpdated) {
  resources->SetResourceMode(vk::fw::ResourceMode::Package);
  GroupLog log;
  NetworkExtension::TryUpdateResources(UpdateResourceService::Instance(), "Music", log.Callback());
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].status, CallBackStatus::CALL_SURE);
  EXPECT_EQ(log.calls[0].total, 0);
  env.Frames(20);
  EXPECT_FALSE(fs::exists(local.Path() / "Music/home.ogg"));
}

}  // namespace
}  // namespace Vaskel::test
