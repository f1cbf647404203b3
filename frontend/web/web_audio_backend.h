#pragma once
#include <string>
#include <vector>

#include "engine/audio_backend.h"

namespace vk::frontend {

// Sound and music through the browser's Web Audio: clips are decoded by the browser
// (RIFF/WAVE and Ogg Vorbis where it reads them), each voice is a buffer source with
// its own gain and panner. Browsers keep audio silent until the first tap or key; a
// voice started before then plays from that moment on.
class WebAudioBackend : public engine::AudioBackend {
 public:
  ~WebAudioBackend() override;
  // False with a reason when the browser has no Web Audio.
  bool Open(std::string& error);

  engine::ClipId LoadClip(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) override;
  void UnloadClip(engine::ClipId clip) override;
  engine::VoiceId Play(engine::ClipId clip, const engine::VoiceSettings& settings, std::string& error) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void Stop(engine::VoiceId voice) override;
  void Pause(engine::VoiceId voice) override;
  void Resume(engine::VoiceId voice) override;
  bool IsPlaying(engine::VoiceId voice) const override;

 private:
  bool open_ = false;
  engine::ClipId nextClip_ = 1;
  engine::VoiceId nextVoice_ = 1;
};

}  // namespace vk::frontend
