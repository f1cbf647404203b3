#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "startup/gm_config_component.h"
#include "util/gm_debug.h"
#include "util/math_utils.h"
#include "util/singleton.h"

using namespace Vaskel;

namespace {

TEST(MathUtils, GetRandNumberStaysInTheHalfOpenRange) {
  vk::engine::Random::Seed(7);
  bool sawMin = false;
  for (int i = 0; i < 20000; ++i) {
    int v = MathUtils::GetRandNumber(10000, 99999);
    ASSERT_GE(v, 10000);
    ASSERT_LT(v, 99999);
    sawMin |= v == 10000;
  }
  for (int i = 0; i < 200; ++i) {
    int v = MathUtils::GetRandNumber(0, 2);
    ASSERT_TRUE(v == 0 || v == 1);
  }
  // Empty and inverted ranges answer min (one-row tables reach here).
  EXPECT_EQ(MathUtils::GetRandNumber(5, 5), 5);
  EXPECT_EQ(MathUtils::GetRandNumber(5, 1), 5);
  (void)sawMin;
}

struct LogCapture {
  std::vector<std::pair<vk::engine::LogLevel, std::string>> lines;
  int id;
  LogCapture() {
    id = vk::engine::Log::AddSink([this](vk::engine::LogLevel l, std::string_view m) { lines.emplace_back(l, m); });
  }
  ~LogCapture() { vk::engine::Log::RemoveSink(id); }
};

TEST(GMDebug, ShowAllLogSilencesAllButErrors) {
  {
    // No configuration component at all: everything is written.
    LogCapture cap;
    GMDebug::Log("one", "FFCC00");
    GMDebug::LogWarning("two");
    ASSERT_EQ(cap.lines.size(), 2u);
    EXPECT_EQ(cap.lines[0].second, "[Vaskel] one");
    EXPECT_EQ(cap.lines[1].first, vk::engine::LogLevel::Warning);
  }
  vk::engine::Engine engine;
  auto* config = engine.GetScene().CreateObject("Entry")->AddComponent<GMConfigComponent>();
  config->ShowAllLog = false;
  LogCapture cap;
  GMDebug::Log("a");
  GMDebug::LogGreen("b");
  GMDebug::LogError("c");
  GMDebug::LogWarning("d");
  GMDebug::Error("e");
  GMDebug::LogWithContext("f", config);
  ASSERT_EQ(cap.lines.size(), 2u);
  EXPECT_EQ(cap.lines[0], std::make_pair(vk::engine::LogLevel::Error, std::string("[Vaskel] e")));
  EXPECT_EQ(cap.lines[1], std::make_pair(vk::engine::LogLevel::Info, std::string("f")));
  config->ShowAllLog = true;
  GMDebug::LogError("g");
  ASSERT_EQ(cap.lines.size(), 3u);
  EXPECT_EQ(cap.lines[2].second, "[Vaskel] g");
  // LogError is written at information level, as a coloured line, not as an error.
  EXPECT_EQ(cap.lines[2].first, vk::engine::LogLevel::Info);
}

std::vector<std::string>* gEvents = nullptr;

struct First : Singleton<First> {
  ~First() { gEvents->push_back("~First"); }
};
struct Second : VKInstance<Second> {
  int initCount = 0;
  void InitData() override {
    ++initCount;
    gEvents->push_back("Second::InitData");
    First::Instance();  // a service using another while it starts
  }
  ~Second() override { gEvents->push_back("~Second"); }
};
struct Third : Singleton<Third> {
  ~Third() { gEvents->push_back("~Third"); }
};
struct Oldest : Singleton<Oldest> {
  ~Oldest() {
    gEvents->push_back("~Oldest");
    // Reaching an instance already torn down recreates it; it must not outlive the sweep.
    Third::Instance();
  }
};

TEST(Singletons, SameInstanceUntilTornDownNewestFirst) {
  InstanceLifetime::TearDownAll();
  std::vector<std::string> events;
  gEvents = &events;
  Oldest::Instance();
  Second& s = Second::Instance();
  EXPECT_EQ(&s, &Second::Instance());
  EXPECT_EQ(s.initCount, 1);
  Third::Instance();
  EXPECT_TRUE(First::HasInstance());
  InstanceLifetime::TearDownAll();
  // Creation order Oldest, Second, First (from Second's InitData), Third.
  EXPECT_EQ(events, (std::vector<std::string>{"Second::InitData", "~Third", "~First", "~Second", "~Oldest",
                                              "~Third"}));
  EXPECT_FALSE(Oldest::HasInstance());
  EXPECT_FALSE(First::HasInstance());
  EXPECT_FALSE(Second::HasInstance());
  EXPECT_FALSE(Third::HasInstance());
  EXPECT_EQ(InstanceLifetime::LiveCount(), 0);
  // A fresh run gets fresh instances with InitData again.
  events.clear();
  EXPECT_EQ(Second::Instance().initCount, 1);
  InstanceLifetime::TearDownAll();
  gEvents = nullptr;
}

}  // namespace
