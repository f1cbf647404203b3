#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio_backend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace vk::frontend {

// Sounds through SDL2_mixer. Effects are decoded once and played on mixer channels,
// so they mix freely; looping voices loop without a gap because the mixer repeats the
// whole chunk. An Ogg clip (the tunes) is kept compressed and streamed through the
// mixer's one music stream: decoded whole, a tune of half a minute would hold 5 MB.
// A second tune asked for while one streams is decoded onto a channel instead, and so
// is an Ogg sound played once: the stream is kept for the tunes that loop, so a short
// sound (a countdown) never leaves the battle's tune to be decoded whole.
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
  // The mixer volume of a voice's channel or stream (0..128), for tests; -1 when it is
  // not playing.
  int ChannelVolume(engine::VoiceId voice) const;
  // Whether a voice plays from the music stream rather than a decoded channel.
  bool Streaming(engine::VoiceId voice) const;

 private:
  struct Clip {
    std::string name;
    Mix_Chunk* chunk = nullptr;       // decoded; for a tune only once it had to share
    _Mix_Music* music = nullptr;      // a tune's stream over `compressed`
    std::vector<uint8_t> compressed;  // a tune's bytes, read while it streams
  };
  struct Voice {
    int channel = -1;  // -1 for the music stream
    Mix_Chunk* chunk = nullptr;
    _Mix_Music* music = nullptr;
  };
  int ChannelOf(engine::VoiceId voice) const;
  static void FreeClip(Clip& clip);
  bool open_ = false;
  std::map<engine::ClipId, Clip> clips_;
  std::map<engine::VoiceId, Voice> voices_;
  engine::VoiceId musicVoice_ = 0;  // the voice the music stream plays, 0 for none
  engine::ClipId nextClip_ = 1;
  engine::VoiceId nextVoice_ = 1;
};

}  // namespace vk::frontend
