#include "audio/speech_service.h"

#include <chrono>
#include <thread>

#include "engine/log.h"
#include "framework/sound.h"
#include "profile/gm_dictionary_data.h"
#include "startup/game_entry.h"
#include "audio/sound_extension.h"
#include "learning/spoken_sentences.h"
#include "util/gm_debug.h"
#include "audio/speech_synth.h"

namespace Vaskel {

namespace {
// Above the key clicks, so a word is not cut off by the next key.
constexpr int kSpeechPriority = 50;
}  // namespace

SpeechService::SpeechService() = default;
SpeechService::~SpeechService() = default;

bool SpeechService::Enabled() { return GMDictionaryData::Instance().GetInt(SwitchKey, 1) != 0; }
void SpeechService::SetEnabled(bool on) { GMDictionaryData::Instance().SetValue(SwitchKey, on ? 1 : 0, false); }

SpeechSynth* SpeechService::Synth() {
  if (silent_) return nullptr;
  if (!synth_) {
    synth_ = &SpeechSynth::Shared();
    // What an earlier run asked for is no longer wanted.
    synth_->TakeDone();
  }
  return synth_;
}

void SpeechService::Prepare(const std::string& text) {
  if (text.empty() || silent_ || !Enabled() || pending_.count(text)) return;
  if (auto* synth = Synth(); synth && synth->SpeaksItself()) return;
  if (auto kept = cached_.find(text); kept != cached_.end()) {
    kept->second = ++uses_;
    return;
  }
  if (pending_.size() >= MaxPending) {
    if (!full_) vk::engine::Log::Warning("SpeechService: " + std::to_string(MaxPending) +
                                         " texts wait for the voice already; new ones are not spoken");
    full_ = true;
    return;
  }
  if (auto* synth = Synth()) {
    pending_.insert(text);
    ++synthesised_;
    synth->Request(text);
  }
}

void SpeechService::Say(const std::string& text) {
  if (text.empty() || !Enabled()) return;
  if (asked_.size() >= MaxAskedKept) asked_.erase(asked_.begin());
  asked_.push_back(text);
  if (silent_) return;
  if (auto* synth = Synth(); synth && synth->SpeaksItself()) {
    // The browser's voice plays outside the sound groups: a muted group stays silent here.
    if (auto* sound = GameEntry::Sound())
      if (auto* group = sound->GetSoundGroup(SoundExtension::SoundGroupName); group && (group->Mute() || group->Volume() <= 0))
        return;
    return synth->Speak(text);
  }
  if (auto kept = cached_.find(text); kept != cached_.end()) {
    kept->second = ++uses_;
    return Play(text);
  }
  waiting_.insert(text);
  Prepare(text);
}

void SpeechService::SayLevel(const SpokenText& level) {
  level_ = level.whole;
  Say(level.whole);
  for (const auto& part : level.parts) Prepare(part);
}

void SpeechService::SayLevelAgain() { Say(level_); }

void SpeechService::SayInstruction(const std::string& shown) {
  if (!Enabled()) return;
  const auto syllables = VoiceSyllables(SpokenSentences::Instance().Toned(shown));
  if (syllables.empty()) {
    const std::string plain = SpokenSentences::PlainText(shown);
    if (!plain.empty() && unsaid_.size() < MaxAskedKept && unsaid_.insert(plain).second)
      GMDebug::Log("SpeechService: no pinyin for \"" + plain + "\"; it is not said");
    return;
  }
  Say(VoiceText(syllables));
}

void SpeechService::Play(const std::string& text) {
  auto* sound = GameEntry::Sound();
  if (!sound) return;
  vk::fw::PlaySoundParams params;
  params.priority = kSpeechPriority;
  sound->PlaySound(ClipPrefix + text, SoundExtension::SoundGroupName, 0, params);
}

void SpeechService::Update() {
  if (!synth_) return;
  if (synth_->Failed() && !silent_) {
    silent_ = true;
    vk::engine::Log::Warning("SpeechService: the game stays silent: " + synth_->Error());
    pending_.clear();
    waiting_.clear();
    return;
  }
  auto* sound = GameEntry::Sound();
  for (auto& [text, wave] : synth_->TakeDone()) {
    if (!pending_.erase(text)) continue;
    const bool wanted = waiting_.erase(text) != 0;
    if (wave.empty() || !sound) continue;
    Keep(text, std::move(wave));
    if (wanted) Play(text);
  }
}

void SpeechService::Keep(const std::string& text, std::vector<uint8_t> wave) {
  auto* sound = GameEntry::Sound();
  if (cached_.size() >= MaxCached) {
    auto oldest = cached_.begin();
    for (auto it = cached_.begin(); it != cached_.end(); ++it)
      if (it->second < oldest->second) oldest = it;
    sound->RemoveMemoryClip(ClipPrefix + oldest->first);
    cached_.erase(oldest);
  }
  cached_[text] = ++uses_;
  sound->SetMemoryClip(ClipPrefix + text, std::move(wave));
}

void SpeechService::Flush() {
  if (!synth_) return;
  while (!synth_->Idle() && !synth_->Failed()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  Update();
}

}  // namespace Vaskel
