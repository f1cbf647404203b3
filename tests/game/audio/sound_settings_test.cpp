#include <gtest/gtest.h>

#include <string>

#include "framework/setting.h"
#include "framework/sound.h"
#include "framework/sound_backend.h"
#include "harness/game_harness.h"
#include "harness/log_capture.h"
#include "startup/constant.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"

namespace Vaskel::test {
namespace {

using vk::engine::LogLevel;

vk::fw::SilentSoundBackend* Backend() {
  return dynamic_cast<vk::fw::SilentSoundBackend*>(&GameEntry::Sound()->Backend());
}

// What the player hears of a sound now; -1 while it has no voice.
float Heard(int serialId) {
  auto* sound = GameEntry::Sound();
  const auto voice = sound->VoiceOf(serialId);
  const auto* v = voice ? Backend()->FindVoice(voice) : nullptr;
  return v && v->playing ? v->settings.volume : -1.0f;
}

struct SoundGame : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain"));
    game.Step(5);
    ASSERT_NE(Backend(), nullptr);
  }
  // Steps until the sound has a voice; false when it never gets one.
  bool StepUntilHeard(int serialId) {
    for (int i = 0; i < 30; ++i) {
      if (Heard(serialId) >= 0) return true;
      game.Step();
    }
    return false;
  }
  GameHarness game;
};

TEST_F(SoundGame, MusicFadesInOverOneSecond) {
  SoundExtension::SetVolume(SoundExtension::MusicGroupName, 1);
  auto serial = SoundExtension::PlayMusic(1017);
  ASSERT_TRUE(serial.has_value());
  EXPECT_EQ(SoundExtension::MusicSerialId(), serial);
  ASSERT_TRUE(StepUntilHeard(*serial));
  EXPECT_LT(Heard(*serial), 0.1f);
  game.Step(30);
  EXPECT_NEAR(Heard(*serial), 0.5f * 0.5f, 0.05f);  // half way up to the row's volume 0.5
  game.Step(35);
  EXPECT_FLOAT_EQ(Heard(*serial), 0.5f);
  EXPECT_EQ(SoundExtension::LastMusicID, 1017);
}

TEST_F(SoundGame, NewMusicReplacesTheOldAndStoppingIsImmediate) {
  auto home = SoundExtension::PlayMusic(1017);
  ASSERT_TRUE(home.has_value());
  ASSERT_TRUE(StepUntilHeard(*home));
  game.Step(70);
  auto battle = SoundExtension::PlayMusic(1000);
  ASSERT_TRUE(battle.has_value());
  EXPECT_NE(*battle, *home);
  // The old music is cut at once, not faded under the new one.
  EXPECT_FALSE(GameEntry::Sound()->IsPlayingSound(*home));
  ASSERT_TRUE(StepUntilHeard(*battle));
  EXPECT_EQ(SoundExtension::MusicSerialId(), battle);
  EXPECT_EQ(SoundExtension::LastMusicID, 1000);
  const auto musicGroup = GameEntry::Sound()->GetSoundGroup(SoundExtension::MusicGroupName)->PlayingSerialIds();
  EXPECT_EQ(musicGroup, std::vector<int>{*battle});

  SoundExtension::StopMusic();
  EXPECT_FALSE(SoundExtension::MusicSerialId().has_value());
  EXPECT_FALSE(GameEntry::Sound()->IsPlayingSound(*battle));
  game.Step();
  EXPECT_TRUE(GameEntry::Sound()->GetSoundGroup(SoundExtension::MusicGroupName)->PlayingSerialIds().empty());
  SoundExtension::StopMusic();  // nothing playing: nothing to do
  EXPECT_FALSE(SoundExtension::MusicSerialId().has_value());
}

TEST_F(SoundGame, MusicWithoutARowStopsTheOldAndLeavesSilence) {
  auto home = SoundExtension::PlayMusic(1017);
  ASSERT_TRUE(home.has_value());
  ASSERT_TRUE(StepUntilHeard(*home));
  LogCapture log;
  EXPECT_FALSE(SoundExtension::PlayMusic(4242).has_value());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Can not load music '4242' from data table."), 1);
  EXPECT_FALSE(SoundExtension::MusicSerialId().has_value());
  game.Step(2);
  EXPECT_TRUE(GameEntry::Sound()->GetSoundGroup(SoundExtension::MusicGroupName)->PlayingSerialIds().empty());
  EXPECT_EQ(SoundExtension::LastMusicID, 1017);
}

TEST_F(SoundGame, MuteAndVolumeApplyToWhatPlaysAndAreStored) {
  auto serial = SoundExtension::PlayMusic(1017);
  ASSERT_TRUE(serial.has_value());
  ASSERT_TRUE(StepUntilHeard(*serial));
  game.Step(70);
  SoundExtension::SetVolume(SoundExtension::MusicGroupName, 0.4f);
  game.Step();
  EXPECT_NEAR(Heard(*serial), 0.4f * 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(GameEntry::Setting()->GetFloat(Constant::Setting::GroupVolume("Music"), -1), 0.4f);

  SoundExtension::Mute(SoundExtension::MusicGroupName, true);
  game.Step();
  EXPECT_FLOAT_EQ(Heard(*serial), 0);
  EXPECT_TRUE(SoundExtension::IsMuted("Music"));
  EXPECT_TRUE(GameEntry::Setting()->GetBool("Setting.MusicMuted", false));
  SoundExtension::Mute(SoundExtension::MusicGroupName, false);
  game.Step();
  EXPECT_NEAR(Heard(*serial), 0.2f, 1e-4);
  EXPECT_FALSE(GameEntry::Setting()->GetBool("Setting.MusicMuted", true));
}

TEST_F(SoundGame, GroupsThatDoNotExistAreReportedAndNothingIsStored) {
  struct Case {
    std::string group, message;
  };
  for (const Case& c : {Case{"", "Sound group is invalid."}, Case{"Voice", "Sound group 'Voice' is invalid."}}) {
    SCOPED_TRACE(c.group);
    LogCapture log;
    SoundExtension::Mute(c.group, false);
    SoundExtension::SetVolume(c.group, 0.8f);
    EXPECT_TRUE(SoundExtension::IsMuted(c.group));
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(c.group), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, c.message), 4);
    EXPECT_FALSE(GameEntry::Setting()->HasSetting(Constant::Setting::GroupMuted(c.group)));
    EXPECT_FALSE(GameEntry::Setting()->HasSetting(Constant::Setting::GroupVolume(c.group)));
  }
}

TEST(SoundSettingsRestart, MuteAndVolumeSurviveASecondBootInTheSameDataDir) {
  TempDir dir;
  HarnessOptions options;
  options.dataDir = dir.Str();
  {
    GameHarness first(options);
    ASSERT_TRUE(first.StepUntilProcedure("ProcedureOnceAgain"));
    EXPECT_FALSE(SoundExtension::IsMuted(SoundExtension::MusicGroupName));
    SoundExtension::Mute(SoundExtension::MusicGroupName, true);
    SoundExtension::Mute(SoundExtension::UISoundGroupName, true);
    SoundExtension::SetVolume(SoundExtension::SoundGroupName, 0.3f);
    first.Step(2);
  }
  GameHarness second(options);
  ASSERT_TRUE(second.StepUntilProcedure("ProcedureOnceAgain"));
  second.Step(5);
  EXPECT_TRUE(SoundExtension::IsMuted(SoundExtension::MusicGroupName));
  EXPECT_TRUE(SoundExtension::IsMuted(SoundExtension::UISoundGroupName));
  EXPECT_FALSE(SoundExtension::IsMuted(SoundExtension::SoundGroupName));
  EXPECT_NEAR(SoundExtension::GetVolume(SoundExtension::SoundGroupName), 0.3f, 1e-6);
  // The home music of the second run starts silent.
  auto music = SoundExtension::MusicSerialId();
  ASSERT_TRUE(music.has_value());
  for (int i = 0; i < 30 && Heard(*music) < 0; ++i) second.Step();
  EXPECT_FLOAT_EQ(Heard(*music), 0);
}

}  // namespace
}  // namespace Vaskel::test
