#pragma once
#include <map>
#include <string>

#include "engine/audio_backend.h"

struct Mix_Chunk;

namespace vk::frontend {

// Sounds through SDL2_mixer: every voice is a mixer channel, so music and effects mix
// freely; looping voices loop without a gap because the mixer repeats the whole chunk.
class MixerAudioBackend : public engine::AudioBackend {
 public:
  ~MixerAudioBackend() override;
  // False with a reason when no audio device can be opened.
  bool Open(std::string& error);
  void Close();

  engine::ClipId LoadClip(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) override;
  void UnloadClip(engine::ClipId clip) override;
  engine::VoiceId Play(engine::ClipId clip, const engine::VoiceSettings& settings, std::string& error) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void Stop(engine::VoiceId voice) override;
  void Pause(engine::VoiceId voice) override;
  void Resume(engine::VoiceId voice) override;
  bool IsPlaying(engine::VoiceId voice) const override;
  // The mixer volume of a voice's channel (0..128), for tests; -1 when it is not playing.
  int ChannelVolume(engine::VoiceId voice) const;

 private:
  int ChannelOf(engine::VoiceId voice) const;
  bool open_ = false;
  std::map<engine::ClipId, Mix_Chunk*> clips_;
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<engine::VoiceId, Voice> voices_;
  engine::ClipId nextClip_ = 1;
  engine::VoiceId nextVoice_ = 1;
};

}  // namespace vk::frontend
