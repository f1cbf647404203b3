#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound.h"
#include "framework/sound_backend.h"
#include "harness/game_harness.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"
#include "audio/speech_service.h"

namespace Vaskel {
namespace {

// The game booted to its home screen, on the silent sound backend of headless runs.
class SpeechTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.StepUntilProcedure("ProcedureOnceAgain", 1200)); }

  // Voices started so far for that spoken text, and the last one's volume.
  int Voices(const std::string& text, float* volume = nullptr) {
    auto* backend = dynamic_cast<vk::fw::SilentSoundBackend*>(&GameEntry::Sound()->Backend());
    if (!backend) return -1;
    int n = 0;
    for (const auto& [id, v] : backend->Voices())
      if (v.clipName == SpeechService::ClipPrefix + text) {
        ++n;
        if (volume) *volume = v.settings.volume;
      }
    return n;
  }
  void Settle() {
    SpeechService::Instance().Flush();
    game.Step(3);
  }

  test::GameHarness game;
};

TEST_F(SpeechTest, ATextIsMadeOnceAndPlaysInTheSoundGroupEachTimeItIsSaid) {
  auto& speech = SpeechService::Instance();
  speech.Say("绿色");
  speech.Say("绿色");  // asked again before it is made: still made once
  EXPECT_EQ(Voices("绿色"), 0) << "nothing plays before it is made";
  Settle();
  ASSERT_FALSE(speech.Silent());
  EXPECT_TRUE(speech.Cached("绿色"));
  EXPECT_EQ(speech.Synthesised(), 1);
  EXPECT_EQ(Voices("绿色"), 1);

  speech.Say("绿色");  // from the cache, at once
  game.Step(2);
  EXPECT_EQ(Voices("绿色"), 2);
  EXPECT_EQ(speech.Synthesised(), 1);
  EXPECT_EQ(speech.Asked(), (std::vector<std::string>{"绿色", "绿色", "绿色"}));

  // The group's volume applies to the voice.
  GameEntry::Sound()->GetSoundGroup(SoundExtension::SoundGroupName)->SetVolume(0.25f);
  speech.Say("绿色");
  game.Step(2);
  float volume = -1;
  EXPECT_EQ(Voices("绿色", &volume), 3);
  EXPECT_FLOAT_EQ(volume, 0.25f);
}

TEST_F(SpeechTest, ALongRunKeepsTheTextsUsedLastAndMakesAnOlderOneAgainWhenSaid) {
  auto& speech = SpeechService::Instance();
  auto* sound = GameEntry::Sound();
  // Distinct characters, one after another, as level after level brings new ones.
  const std::vector<std::string> texts = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "人", "口",
                                          "手", "日", "月", "水", "火", "山", "石", "田", "土", "木", "禾", "竹",
                                          "米", "雨", "云", "风", "花", "草", "鸟", "鱼", "马", "牛", "羊", "虫",
                                          "大", "小", "上", "下"};
  ASSERT_GT(texts.size(), SpeechService::MaxCached + 4);
  for (size_t i = 0; i < texts.size(); ++i) {
    speech.Say(texts[i]);
    Settle();
    if (i % 4 == 0) {
      speech.Say(texts[0]);  // used again and again: never the oldest
      Settle();
    }
  }
  ASSERT_FALSE(speech.Silent());
  EXPECT_EQ(speech.CachedCount(), SpeechService::MaxCached);
  EXPECT_TRUE(speech.Cached(texts[0]));
  EXPECT_TRUE(speech.Cached(texts.back()));
  EXPECT_FALSE(speech.Cached(texts[1])) << "the one used longest ago went";
  EXPECT_FALSE(sound->HasMemoryClip(SpeechService::ClipPrefix + texts[1])) << "and its sound with it";

  const int made = speech.Synthesised();
  const int heard = Voices(texts[1]);
  speech.Say(texts[1]);
  Settle();
  EXPECT_EQ(speech.Synthesised(), made + 1);
  EXPECT_EQ(Voices(texts[1]), heard + 1) << "an older text is still spoken";
  EXPECT_LE(speech.Asked().size(), SpeechService::MaxAskedKept);
}

TEST_F(SpeechTest, TheSwitchOffSaysNothing) {
  auto& speech = SpeechService::Instance();
  SpeechService::SetEnabled(false);
  EXPECT_FALSE(SpeechService::Enabled());
  speech.Say("你好");
  speech.Prepare("好");
  Settle();
  EXPECT_TRUE(speech.Asked().empty());
  EXPECT_EQ(speech.Synthesised(), 0);
  EXPECT_EQ(Voices("你好"), 0);
  SpeechService::SetEnabled(true);
  speech.Say("你好");
  Settle();
  EXPECT_EQ(Voices("你好"), 1);
}

}  // namespace
}  // namespace Vaskel
