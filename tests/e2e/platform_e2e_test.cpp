#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness/test_wave.h"
#include "framework/sound.h"
#include "harness/game_harness.h"
#include "platform/platform_component.h"
#include "startup/game_entry.h"
#include "startup/gm_config_component.h"
#include "audio/sound_extension.h"

namespace Vaskel::test {
namespace {

TEST(PlatformEndToEnd, RewardedVideoInTheShippedConfiguration) {
  HarnessOptions options;
  // The package holds no recorded music: every sound asset reads as a long silent clip.
  options.beforeFirstFrame = [](vk::engine::Engine& engine) {
    auto* entry = engine.GetScene().Find("Builtin");
    ASSERT_NE(entry, nullptr);
    entry->GetComponent<vk::fw::SoundComponent>()->SetAssetLoader(
        [](const std::string&, vk::fw::SoundComponent::BytesFn onBytes, vk::fw::SoundComponent::ErrorFn) {
          onBytes(vk::test::MakeWave(600));
        });
  };
  GameHarness game(options);
  ASSERT_TRUE(game.Ok());
  ASSERT_TRUE(game.StepUntilProcedure("ProcedureMain"));
  game.Step(5);
  ASSERT_NE(GameEntry::GmConfig(), nullptr);
  ASSERT_FALSE(GameEntry::GmConfig()->IsDebugCheat);
  auto* platform = GameEntry::Platform();
  ASSERT_NE(platform, nullptr);

  auto* sound = GameEntry::Sound();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(SoundExtension::MusicSerialId().has_value());
  int music = *SoundExtension::MusicSerialId();
  // The music must be playing before the ad, or its silence during the ad would prove nothing.
  ASSERT_TRUE(sound->IsPlayingSound(music));
  int lastMusic = SoundExtension::LastMusicID;

  std::vector<std::pair<CallBackStatus, int64_t>> answers;
  auto& clock = game.GetEngine().GetClock();
  int64_t requested = clock.frameCount;
  platform->ShowAd(AdsType::AT_RewardVideo, "2", [&](const std::any&, CallBackStatus status) {
    answers.emplace_back(status, clock.frameCount);
  });
  // After 30 frames the ad is still up: music stopped, pause object present, no answer yet. The
  // 240 frames stepped next must bring the answer, at most 270 frames after the request.
  game.Step(30);
  EXPECT_FALSE(sound->IsPlayingSound(music));
  EXPECT_FALSE(SoundExtension::MusicSerialId().has_value());
  EXPECT_NE(game.GetEngine().GetScene().Find("RewardPause"), nullptr);
  EXPECT_TRUE(answers.empty());

  game.Step(4 * 60);
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(answers.back().first, CallBackStatus::CALL_SUCCESS);
  EXPECT_GT(answers.back().second, requested);
  // The same music row plays again.
  ASSERT_TRUE(SoundExtension::MusicSerialId().has_value());
  EXPECT_TRUE(sound->IsPlayingSound(*SoundExtension::MusicSerialId()));
  EXPECT_EQ(SoundExtension::LastMusicID, lastMusic);
  EXPECT_FALSE(platform->IsShowingAd());

  std::ifstream in(std::filesystem::path(game.DataDir()) / "analytics.jsonl");
  ASSERT_TRUE(in) << "no analytics.jsonl in " << game.DataDir();
  std::vector<std::string> events;
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions switched off, a broken line comes back as a discarded value and fails with
    // its text shown.
    auto json = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << line;
    ASSERT_TRUE(json.contains("time") && json.contains("channel") && json.contains("labels")) << line;
    events.push_back(json["event"].get<std::string>());
  }
  // An event that is not found gets the index events.size(). Both events are therefore checked for
  // presence first; without that, a missing "1000" would still satisfy the order check.
  auto position = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
  ASSERT_LT(position("1001"), static_cast<long>(events.size()));
  ASSERT_LT(position("1000"), static_cast<long>(events.size()));
  EXPECT_LT(position("1001"), position("1000"));
  EXPECT_LT(position("excitation_request"), static_cast<long>(events.size()));
  EXPECT_LT(position("excitation_show"), static_cast<long>(events.size()));
  EXPECT_TRUE(game.Shutdown());
}

}  // namespace
}  // namespace Vaskel::test
