#include "ui/speech_service.h"

#include <chrono>
#include <thread>

#include "engine/log.h"
#include "framework/sound.h"
#include "profile/gm_dictionary_data.h"
#include "startup/game_entry.h"
#include "ui/sound_extension.h"
#include "util/gm_debug.h"
#include "util/speech_synth.h"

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
  if (text.empty() || silent_ || !Enabled() || cached_.count(text) || pending_.count(text)) return;
  if (cached_.size() + pending_.size() >= MaxCached) {
    if (!full_) vk::engine::Log::Warning("SpeechService: " + std::to_string(MaxCached) +
                                         " texts are kept already; new ones are not spoken this run");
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
  asked_.push_back(text);
  if (silent_) return;
  if (cached_.count(text)) return Play(text);
  waiting_.insert(text);
  Prepare(text);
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
    cached_.insert(text);
    sound->SetMemoryClip(ClipPrefix + text, std::move(wave));
    if (wanted) Play(text);
  }
}

void SpeechService::Flush() {
  if (!synth_) return;
  while (!synth_->Idle() && !synth_->Failed()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  Update();
}

}  // namespace Vaskel
