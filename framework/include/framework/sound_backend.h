#pragma once
// Where sounds are heard. The sound component decides what plays, in which group, how
// loud and for how long; a backend turns that into audio. The headless backend plays
// nothing but keeps the same bookkeeping, so tests and headless runs can see what
// would be heard; a desktop front end plugs in a real one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio_backend.h"

namespace vk::fw {

// The interface lives in the engine so front ends, which know only the engine, can
// supply a real backend.
using ClipId = engine::ClipId;
using VoiceId = engine::VoiceId;
using VoiceSettings = engine::VoiceSettings;
using SoundBackend = engine::AudioBackend;

// Plays nothing. A voice of a clip whose length is known (a RIFF/WAVE file) ends when
// that many seconds of unpaused play have passed, unless it loops; a clip of unknown
// length plays until stopped.
class SilentSoundBackend : public SoundBackend {
 public:
  struct Clip {
    std::string name;
    std::optional<double> length;
  };
  struct Voice {
    ClipId clip = 0;
    std::string clipName;
    VoiceSettings settings;
    double playedSeconds = 0;  // since start, paused time excluded
    bool paused = false;
    bool playing = true;
  };

  ClipId LoadClip(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) override;
  void UnloadClip(ClipId clip) override { clips_.erase(clip); }
  VoiceId Play(ClipId clip, const VoiceSettings& settings, std::string& error) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Advance(double realSeconds) override;

  const Voice* FindVoice(VoiceId voice) const;
  // Voices started so far, in start order: every one still playing and the latest
  // KeptFinishedVoices that have ended, so a long run keeps a bounded record.
  static constexpr size_t KeptFinishedVoices = 64;
  const std::map<VoiceId, Voice>& Voices() const { return voices_; }
  // Names of the clips of the voices playing now (paused ones included).
  std::vector<std::string> PlayingClipNames() const;
  const Clip* FindClip(ClipId clip) const;
  size_t LoadedClipCount() const { return clips_.size(); }

 private:
  std::map<ClipId, Clip> clips_;
  std::map<VoiceId, Voice> voices_;
  ClipId nextClip_ = 1;
  VoiceId nextVoice_ = 1;
  size_t finished_ = 0;  // voices of voices_ that have ended
  void Ended(Voice& v);
};

// Length in seconds of a RIFF/WAVE file's sample data; empty when the bytes are not
// such a file or its header is inconsistent.
std::optional<double> WaveDurationSeconds(const std::vector<uint8_t>& bytes);

}  // namespace vk::fw
