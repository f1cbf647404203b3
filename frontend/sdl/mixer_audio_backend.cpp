/*
 * Plays decoded sounds on 32 mixer channels and hands out numeric ids for loaded clips and started
 * voices. A clip id leads to a chunk that this class frees; a voice id leads to the channel and
 * chunk it was started with. Channels get reused, so calls that control a voice go through
 * ChannelOf, which checks that the channel still carries that sound. Open must succeed before
 * clips can be loaded, and ids start at 1 because 0 reports failure.
 */
#include "sdl/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace vk::frontend {

MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::Open(std::string& error) {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("the audio device cannot be opened: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(32);
  open_ = true;
  return true;
}

void MixerAudioBackend::Close() {
  if (!open_) return;
  // Channels stop before their chunks are freed, and both happen while the device is still open.
  // The id counters are not reset, so ids from before a Close find nothing after a new Open.
  Mix_HaltChannel(-1);
  for (auto& [id, chunk] : clips_) Mix_FreeChunk(chunk);
  clips_.clear();
  voices_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

engine::ClipId MixerAudioBackend::LoadClip(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) {
  if (!open_) {
    error = "audio is not open";
    return 0;
  }
  // The bytes need to live just for this call, since the decoded chunk has its own memory. The 1
  // makes the mixer close rw, also when decoding fails.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = "sound \"" + name + "\" cannot be decoded: " + Mix_GetError();
    return 0;
  }
  engine::ClipId id = nextClip_++;
  clips_[id] = chunk;
  return id;
}

void MixerAudioBackend::UnloadClip(engine::ClipId clip) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) return;
  // A channel still playing the chunk must stop before the memory goes.
  for (auto v = voices_.begin(); v != voices_.end();) {
    if (v->second.chunk == it->second) {
      Mix_HaltChannel(v->second.channel);
      v = voices_.erase(v);
    } else {
      ++v;
    }
  }
  Mix_FreeChunk(it->second);
  clips_.erase(it);
}

engine::VoiceId MixerAudioBackend::Play(engine::ClipId clip, const engine::VoiceSettings& s, std::string& error) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) {
    error = "no such clip";
    return 0;
  }
  // Channel -1 takes the first free one; a loop count of -1 repeats forever and 0 plays once.
  int channel = Mix_PlayChannel(-1, it->second, s.loop ? -1 : 0);
  if (channel < 0) {
    error = std::string("no free audio channel: ") + Mix_GetError();
    return 0;
  }
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Pan 0 gives 127 on both sides, -1 gives 254 left and 0 right, 0.5 gives 64 left and 191 right.
  float pan = std::clamp(s.panStereo, -1.0f, 1.0f);
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(127 * (1 - pan))), static_cast<Uint8>(std::lround(127 * (1 + pan))));
  // A channel is reused once its sound ended: forget voices that pointed at it.
  for (auto v = voices_.begin(); v != voices_.end();)
    v = v->second.channel == channel ? voices_.erase(v) : std::next(v);
  engine::VoiceId id = nextVoice_++;
  voices_[id] = {channel, it->second};
  return id;
}

// Gives -1 for an unknown voice or one whose sound has ended. Comparing chunks is not enough, as
// the mixer still reports a channel's last chunk after it ends. A paused voice keeps its channel.
int MixerAudioBackend::ChannelOf(engine::VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return -1;
  int ch = it->second.channel;
  return Mix_GetChunk(ch) == it->second.chunk && (Mix_Playing(ch) || Mix_Paused(ch)) ? ch : -1;
}

void MixerAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Stop(engine::VoiceId voice) {
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_HaltChannel(ch);
  voices_.erase(voice);
}

void MixerAudioBackend::Pause(engine::VoiceId voice) {
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::Resume(engine::VoiceId voice) {
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Resume(ch);
}

bool MixerAudioBackend::IsPlaying(engine::VoiceId voice) const { return ChannelOf(voice) >= 0; }

int MixerAudioBackend::ChannelVolume(engine::VoiceId voice) const {
  int ch = ChannelOf(voice);
  return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

}  // namespace vk::frontend
