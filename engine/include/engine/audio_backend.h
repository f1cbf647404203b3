#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vk::engine {

using ClipId = int;   // 0 is none
using VoiceId = int;  // 0 is none

struct VoiceSettings {
  float volume = 1;     // final volume, 0..1
  bool loop = false;
  float pitch = 1;
  float panStereo = 0;  // -1 left .. 1 right
  float startTime = 0;  // seconds into the clip
};

// Where sounds are heard. The framework's sound manager drives it; front ends supply
// a real one (the desktop mixer), headless runs a silent one that still keeps time.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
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

}  // namespace vk::engine
