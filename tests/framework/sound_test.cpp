#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/test_wave.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "framework/event_pool.h"
#include "framework/sound.h"

using namespace vk;
using namespace vk::fw;
namespace fs = std::filesystem;

namespace {

// Frame counts below convert at sixty to the second: Frames(30) is half a second.
constexpr double kStep = 1.0 / 60;

// The raw pointers are borrowed: the components belong to the scene object inside `engine`, and
// the backend to the sound component.
struct SoundTest : ::testing::Test {
  fs::path root;
  engine::Engine engine;
  EventComponent* events = nullptr;
  SoundComponent* sound = nullptr;
  SilentSoundBackend* backend = nullptr;
  std::vector<PlaySoundSuccessEventArgs> played;
  std::vector<PlaySoundFailureEventArgs> failed;

  void SetUp() override {
    root = fs::temp_directory_path() / ("sound_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "Sounds");
    Write("Sounds/click.wav", vk::test::MakeWave(0.5));
    Write("Sounds/music.wav", vk::test::MakeWave(2));
    // A file that exists but holds no bytes, to tell a failed decode from a missing file.
    Write("Sounds/empty.wav", {});
    auto* entry = engine.GetScene().CreateObject("Entry");
    events = entry->AddComponent<EventComponent>();
    sound = entry->AddComponent<SoundComponent>();
    auto owned = std::make_unique<SilentSoundBackend>();
    // Taken before the move, which leaves `owned` empty; the tests need the pointer to look into
    // the backend.
    backend = owned.get();
    sound->SetBackend(std::move(owned));
    sound->SetAssetRoot(root.string());
    // The handlers copy the event, since the reference they get is only good during the call.
    events->Subscribe<PlaySoundSuccessEventArgs>(
        [this](const void*, const PlaySoundSuccessEventArgs& e) { played.push_back(e); });
    events->Subscribe<PlaySoundFailureEventArgs>(
        [this](const void*, const PlaySoundFailureEventArgs& e) { failed.push_back(e); });
  }
  void TearDown() override { fs::remove_all(root); }
  // An empty vector still creates the file. The folder must exist already, because std::ofstream
  // does not create one.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(root / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Gives -1 when there is no voice, so a muted sound at 0 cannot be mistaken for one that is
  // gone.
  float VolumeOf(int serialId) {
    auto* v = backend->FindVoice(sound->VoiceOf(serialId));
    return v ? v->settings.volume : -1;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }
};

TEST_F(SoundTest, PlaysOnALaterFrameWithGroupVolumeAndMute) {
  ASSERT_TRUE(sound->AddSoundGroup("Music", {.volume = 0.5f}));
  ASSERT_TRUE(sound->AddSoundGroup("UISound", {.agentCount = 4}));
  PlaySoundParams params;
  params.loop = true;
  params.volumeInSoundGroup = 0.8f;
  int music = sound->PlaySound("Sounds/music.wav", "Music", 20, params, std::string("home"));
  int click = sound->PlaySound("Sounds/click.wav", "UISound");
  // Serial ids count up from 1, which leaves 0 free to mean that PlaySound refused the request.
  EXPECT_EQ(music, 1);
  EXPECT_EQ(click, 2);
  EXPECT_TRUE(sound->IsLoadingSound(music));
  EXPECT_EQ(sound->GetAllLoadingSoundSerialIds(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(backend->PlayingClipNames().empty());  // nothing starts inside the call

  Frames(2);
  EXPECT_FALSE(sound->IsLoadingSound(music));
  ASSERT_TRUE(sound->IsPlayingSound(music));
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].serialId, music);
  EXPECT_EQ(played[0].soundGroupName, "Music");
  EXPECT_EQ(std::any_cast<std::string>(played[0].userData), "home");
  // The group's 0.5 times the sound's own 0.8.
  EXPECT_FLOAT_EQ(VolumeOf(music), 0.4f);
  EXPECT_FLOAT_EQ(VolumeOf(click), 1.0f);
  EXPECT_TRUE(backend->FindVoice(sound->VoiceOf(music))->settings.loop);

  // Mute and volume reach what is already playing.
  auto* group = sound->GetSoundGroup("Music");
  group->SetMute(true);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0);
  // A volume set while muted is remembered but stays silent. Unmuting then gives 1 * 0.8 = 0.8,
  // not the earlier 0.4.
  group->SetVolume(1);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0);
  group->SetMute(false);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0.8f);
  // Values above the range are clamped: 7 becomes 1.
  group->SetVolume(7);
  EXPECT_FLOAT_EQ(group->Volume(), 1);

  // The 0.5-second click ends by itself and frees its agent; the looping music goes on.
  Frames(40);
  // By now at most 42 frames, 0.7 seconds, have passed since the request, more than the click's
  // length.
  EXPECT_FALSE(sound->IsPlayingSound(click));
  EXPECT_TRUE(sound->IsPlayingSound(music));
  EXPECT_EQ(backend->PlayingClipNames(), (std::vector<std::string>{"Sounds/music.wav"}));
  EXPECT_EQ(backend->LoadedClipCount(), 2u);

  // A second play of a loaded asset reuses its clip.
  int again = sound->PlaySound("Sounds/click.wav", "UISound");
  Frames(1);
  EXPECT_TRUE(sound->IsPlayingSound(again));
  EXPECT_EQ(backend->LoadedClipCount(), 2u);
  EXPECT_TRUE(failed.empty());
}

TEST_F(SoundTest, FailuresAreReportedWithTheirCause) {
  sound->AddSoundGroup("Sound");
  // An unknown group is refused on the spot with 0, yet the failure event still follows, with
  // serial id 0 and the caller's user data.
  EXPECT_EQ(sound->PlaySound("Sounds/click.wav", "NoSuchGroup", 30, {}, 5), 0);
  int missing = sound->PlaySound("Sounds/none.wav", "Sound", 30, {}, 6);
  int empty = sound->PlaySound("Sounds/empty.wav", "Sound");
  Frames(2);
  ASSERT_EQ(failed.size(), 3u);
  EXPECT_EQ(failed[0].serialId, 0);
  EXPECT_EQ(failed[0].errorCode, PlaySoundErrorCode::SoundGroupNotExist);
  EXPECT_NE(failed[0].errorMessage.find("NoSuchGroup"), std::string::npos);
  EXPECT_EQ(std::any_cast<int>(failed[0].userData), 5);
  EXPECT_EQ(failed[1].serialId, missing);
  EXPECT_EQ(failed[1].errorCode, PlaySoundErrorCode::LoadAssetFailure);
  EXPECT_NE(failed[1].errorMessage.find("none.wav"), std::string::npos);
  EXPECT_EQ(failed[2].serialId, empty);
  // Bytes that arrive but hold no sound get the same code as a file that could not be read.
  EXPECT_EQ(failed[2].errorCode, PlaySoundErrorCode::LoadAssetFailure);
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(sound->IsLoadingSound(missing));

  // The second name repeats the group added at the top of this test, and the third asks for a
  // group with no agents. AddSoundGroup has to turn both down, like the first.
  for (auto [name, agents] : {std::pair{"", 1}, std::pair{"Sound", 1}, std::pair{"Zero", 0}}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(sound->AddSoundGroup(name, {.agentCount = agents}));
  }
}

// Each group has a single agent, so the second sound can play only by taking it from the first. A
// higher priority wins, a lower one loses, and at equal priority the group's flag decides: with 10
// against 10 the newcomer wins unless the flag is set.
TEST_F(SoundTest, FullGroupReplacesByPriority) {
  struct Case {
    const char* what;
    bool avoidSamePriority;
    int oldPriority, newPriority;
    bool replaced;
  };
  const Case cases[] = {
      {"higher wins", false, 10, 20, true},
      {"same replaces", false, 10, 10, true},
      {"same kept when avoided", true, 10, 10, false},
      {"lower ignored", false, 20, 10, false},
      {"higher wins even when same is avoided", true, 10, 11, true},
  };
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh name for each case, because a name that is already taken would be refused and the
    // old flag would stay in force.
    std::string group = "G" + std::to_string(n++);
    sound->AddSoundGroup(group, {.avoidBeingReplacedBySamePriority = c.avoidSamePriority, .agentCount = 1});
    PlaySoundParams first, second;
    first.priority = c.oldPriority;
    // Looping keeps the first sound from ending by itself, so if it stops it was replaced.
    first.loop = true;
    second.priority = c.newPriority;
    int a = sound->PlaySound("Sounds/music.wav", group, 0, first);
    Frames(1);
    // Drops failures left by earlier cases; the check below expects exactly one.
    failed.clear();
    int b = sound->PlaySound("Sounds/click.wav", group, 0, second);
    Frames(2);
    EXPECT_EQ(sound->IsPlayingSound(a), !c.replaced);
    EXPECT_EQ(sound->IsPlayingSound(b), c.replaced);
    if (!c.replaced) {
      ASSERT_EQ(failed.size(), 1u);
      EXPECT_EQ(failed[0].errorCode, PlaySoundErrorCode::IgnoredDueToLowPriority);
      EXPECT_EQ(failed[0].serialId, b);
    }
    sound->StopAllLoadedSounds();
  }
}

TEST_F(SoundTest, ARemovedMemoryClipStopsItsSoundAndFreesItsClip) {
  sound->AddSoundGroup("Sound", {.agentCount = 2});
  sound->SetMemoryClip("Speech/a", vk::test::MakeWave(2));
  sound->SetMemoryClip("Speech/b", vk::test::MakeWave(2));
  int a = sound->PlaySound("Speech/a", "Sound");
  int b = sound->PlaySound("Speech/b", "Sound");
  Frames(2);
  ASSERT_TRUE(sound->IsPlayingSound(a));
  ASSERT_EQ(backend->LoadedClipCount(), 2u);

  sound->RemoveMemoryClip("Speech/a");
  EXPECT_FALSE(sound->HasMemoryClip("Speech/a"));
  EXPECT_FALSE(sound->IsPlayingSound(a));
  EXPECT_TRUE(sound->IsPlayingSound(b)) << "another clip plays on";
  EXPECT_EQ(backend->LoadedClipCount(), 1u);

  // Asked for after it went, or while it was still on its way: a failure, not a crash.
  int late = sound->PlaySound("Speech/a", "Sound");
  sound->SetMemoryClip("Speech/c", vk::test::MakeWave(1));
  int pending = sound->PlaySound("Speech/c", "Sound");
  sound->RemoveMemoryClip("Speech/c");
  failed.clear();
  Frames(2);
  EXPECT_FALSE(sound->IsPlayingSound(late));
  EXPECT_FALSE(sound->IsPlayingSound(pending));
  EXPECT_EQ(failed.size(), 2u);
  EXPECT_EQ(backend->LoadedClipCount(), 1u);
  sound->RemoveMemoryClip("Sounds/click.wav");  // never given bytes: nothing happens
}

TEST_F(SoundTest, TheSilentBackendKeepsABoundedRecordOfEndedVoices) {
  sound->AddSoundGroup("Sound", {.agentCount = 4});
  PlaySoundParams loop;
  loop.loop = true;
  int music = sound->PlaySound("Sounds/music.wav", "Sound", 0, loop);
  for (size_t i = 0; i < 3 * SilentSoundBackend::KeptFinishedVoices; ++i) {
    sound->PlaySound("Sounds/click.wav", "Sound");
    Frames(40);  // half a second: each click ends
  }
  EXPECT_LE(backend->Voices().size(), SilentSoundBackend::KeptFinishedVoices + 4);
  EXPECT_TRUE(sound->IsPlayingSound(music)) << "a voice still playing is never dropped";
  EXPECT_NE(backend->FindVoice(sound->VoiceOf(music)), nullptr);
}

TEST_F(SoundTest, StopPauseResumeAndFades) {
  sound->AddSoundGroup("Music", {.agentCount = 2});
  PlaySoundParams loop;
  loop.loop = true;
  loop.fadeInSeconds = 1;
  int music = sound->PlaySound("Sounds/music.wav", "Music", 20, loop);
  Frames(1);
  EXPECT_FLOAT_EQ(VolumeOf(music), 0);  // fading in from silence
  Frames(30);
  // Half of the one-second fade. The tolerance is a little over one frame's step of about 0.017.
  EXPECT_NEAR(VolumeOf(music), 0.5f, 0.02f);
  Frames(40);
  // Seventy frames after the fade began, more than the sixty it takes, so the volume is exactly
  // full.
  EXPECT_FLOAT_EQ(VolumeOf(music), 1);

  EXPECT_TRUE(sound->PauseSound(music));
  EXPECT_FALSE(sound->IsPlayingSound(music));
  // Kept for later: once the sound has stopped, its serial id is no longer known, but the backend
  // must still be asked about this voice.
  VoiceId voice = sound->VoiceOf(music);
  double playedSeconds = backend->FindVoice(voice)->playedSeconds;
  Frames(30);
  EXPECT_DOUBLE_EQ(backend->FindVoice(voice)->playedSeconds, playedSeconds);  // paused time does not count
  EXPECT_TRUE(sound->ResumeSound(music));
  EXPECT_TRUE(sound->IsPlayingSound(music));

  // The fade-out lasts 30 frames. After 15 the volume is about half and the voice still runs;
  // after 35 it has ended.
  EXPECT_TRUE(sound->StopSound(music, 0.5f));
  Frames(15);
  EXPECT_NEAR(VolumeOf(music), 0.5f, 0.05f);
  EXPECT_TRUE(backend->IsPlaying(voice));
  Frames(20);
  EXPECT_FALSE(backend->IsPlaying(voice));
  EXPECT_FALSE(sound->StopSound(music));  // already gone
  EXPECT_FALSE(sound->PauseSound(music));
  EXPECT_FALSE(sound->ResumeSound(12345));

  // A sound stopped while it loads never plays.
  int late = sound->PlaySound("Sounds/click.wav", "Music");
  EXPECT_TRUE(sound->StopSound(late));
  int late2 = sound->PlaySound("Sounds/click.wav", "Music");
  sound->StopAllLoadingSounds();
  Frames(2);
  EXPECT_FALSE(sound->IsPlayingSound(late));
  EXPECT_FALSE(sound->IsPlayingSound(late2));
  // The one success belongs to the music. Neither cancelled sound, whether stopped by its id or
  // along with the loading ones, may report that it played.
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(SoundTest, PluggableLoaderMayAnswerOnALaterFrame) {
  sound->AddSoundGroup("Sound", {.agentCount = 2});
  // Holds the callbacks back, so the test decides when and in which order the loads are answered.
  std::vector<std::pair<SoundComponent::BytesFn, SoundComponent::ErrorFn>> waiting;
  std::vector<std::string> asked;
  sound->SetAssetLoader([&](const std::string& name, SoundComponent::BytesFn ok, SoundComponent::ErrorFn err) {
    asked.push_back(name);
    waiting.emplace_back(std::move(ok), std::move(err));
  });
  int a = sound->PlaySound("a.wav", "Sound");
  int b = sound->PlaySound("b.wav", "Sound");
  Frames(3);
  // Three frames without an answer do not fail the requests; both still count as loading.
  EXPECT_EQ(sound->GetAllLoadingSoundSerialIds(), (std::vector<int>{a, b}));
  ASSERT_EQ(waiting.size(), 2u);
  // Answered in reverse order, and with one of each outcome, to show that an answer finds its own
  // serial id and not the oldest one. The error text has to come through unchanged.
  waiting[1].second("network down");
  waiting[0].first(vk::test::MakeWave(1));
  Frames(2);
  EXPECT_TRUE(sound->IsPlayingSound(a));
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].serialId, b);
  EXPECT_EQ(failed[0].errorMessage, "network down");
  EXPECT_EQ(asked, (std::vector<std::string>{"a.wav", "b.wav"}));
  EXPECT_TRUE(sound->GetAllLoadingSoundSerialIds().empty());
}

TEST(WaveDuration, ReadsHeaderAndRejectsOtherBytes) {
  EXPECT_NEAR(*WaveDurationSeconds(vk::test::MakeWave(1.5)), 1.5, 1e-9);
  auto truncated = vk::test::MakeWave(1);
  truncated.resize(truncated.size() - 500);
  // Cutting 500 bytes takes half a second off, so the length follows the bytes really present and
  // not the size written in the header.
  EXPECT_NEAR(*WaveDurationSeconds(truncated), 0.5, 1e-9);
  // Twelve bytes, as long as a RIFF header, but beginning with the Ogg signature.
  EXPECT_EQ(WaveDurationSeconds({'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}), std::nullopt);
  auto noFmt = vk::test::MakeWave(1);
  // Offset 12 is where the first chunk id stands, right after the twelve bytes of the RIFF header.
  noFmt[12] = 'x';  // the fmt chunk is unrecognised, so the data chunk has no rate
  EXPECT_EQ(WaveDurationSeconds(noFmt), std::nullopt);
}

}  // namespace
