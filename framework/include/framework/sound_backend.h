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

namespace vk::fw {

using ClipId = int;   // 0 is none
using VoiceId = int;  // 0 is none

struct VoiceSettings {
  float volume = 1;     // final volume, 0..1
  bool loop = false;
  float pitch = 1;
  float panStereo = 0;  // -1 left .. 1 right
  float startTime = 0;  // seconds into the clip
};

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // Decodes a clip; 0 with `error` set when the bytes are not a sound it can play.
  virtual ClipId LoadClip(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) = 0;
  virtual void UnloadClip(ClipId clip) = 0;
  // Starts a voice; 0 with `error` set when it cannot.
  virtual VoiceId Play(ClipId clip, const VoiceSettings& settings, std::string& error) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  // False once the voice ended by itself or was stopped; a paused voice is playing.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Advances the backend's own time by real seconds; called once per frame.
  virtual void Advance(double /*realSeconds*/) {}
};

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
  // Voices started so far, in start order, finished ones included.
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
};

// Length in seconds of a RIFF/WAVE file's sample data; empty when the bytes are not
// such a file or its header is inconsistent.
std::optional<double> WaveDurationSeconds(const std::vector<uint8_t>& bytes);

}  // namespace vk::fw
