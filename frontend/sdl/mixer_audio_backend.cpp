#include "sdl/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vk::frontend {

namespace {

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool IsOgg(const std::vector<uint8_t>& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

// The whole sound decoded into the mixer's format; null when the bytes are not one.
Mix_Chunk* DecodeWhole(const std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

}  // namespace

void MixerAudioBackend::FreeClip(Clip& clip) {
  if (clip.music) Mix_FreeMusic(clip.music);
  if (clip.chunk) Mix_FreeChunk(clip.chunk);
  clip.music = nullptr;
  clip.chunk = nullptr;
}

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
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [id, clip] : clips_) FreeClip(clip);
  clips_.clear();
  voices_.clear();
  musicVoice_ = 0;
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
  Clip clip;
  clip.name = name;
  if (IsOgg(bytes)) {
    clip.compressed = bytes;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.compressed.data(), static_cast<int>(clip.compressed.size()));
    clip.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  } else {
    clip.chunk = DecodeWhole(bytes);
  }
  if (!clip.chunk && !clip.music) {
    error = "sound \"" + name + "\" cannot be decoded: " + Mix_GetError();
    return 0;
  }
  engine::ClipId id = nextClip_++;
  // The stream reads the bytes where they lie: moving the clip into the map keeps the
  // vector's buffer.
  clips_.emplace(id, std::move(clip));
  return id;
}

void MixerAudioBackend::UnloadClip(engine::ClipId clip) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) return;
  // A channel or the stream still playing the clip must stop before the memory goes.
  for (auto v = voices_.begin(); v != voices_.end();) {
    const bool mine = (it->second.chunk && v->second.chunk == it->second.chunk) ||
                      (it->second.music && v->second.music == it->second.music);
    if (!mine) {
      ++v;
      continue;
    }
    if (v->second.music) {
      if (musicVoice_ == v->first) {
        Mix_HaltMusic();
        musicVoice_ = 0;
      }
    } else {
      Mix_HaltChannel(v->second.channel);
    }
    v = voices_.erase(v);
  }
  FreeClip(it->second);
  clips_.erase(it);
}

engine::VoiceId MixerAudioBackend::Play(engine::ClipId clip, const engine::VoiceSettings& s, std::string& error) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) {
    error = "no such clip";
    return 0;
  }
  Clip& c = it->second;
  if (c.music && s.loop && !Streaming(musicVoice_)) {
    if (Mix_PlayMusic(c.music, s.loop ? -1 : 1) != 0) {
      error = "sound \"" + c.name + "\" cannot be played: " + Mix_GetError();
      return 0;
    }
    Mix_VolumeMusic(MixerVolume(s.volume));
    if (s.startTime > 0) Mix_SetMusicPosition(s.startTime);
    voices_.erase(musicVoice_);
    musicVoice_ = nextVoice_++;
    voices_[musicVoice_] = {-1, nullptr, c.music};
    return musicVoice_;
  }
  if (!c.chunk) {
    c.chunk = DecodeWhole(c.compressed);
    if (!c.chunk) {
      error = "sound \"" + c.name + "\" cannot be decoded: " + Mix_GetError();
      return 0;
    }
  }
  int channel = Mix_PlayChannel(-1, c.chunk, s.loop ? -1 : 0);
  if (channel < 0) {
    error = std::string("no free audio channel: ") + Mix_GetError();
    return 0;
  }
  Mix_Volume(channel, MixerVolume(s.volume));
  float pan = std::clamp(s.panStereo, -1.0f, 1.0f);
  Mix_SetPanning(channel, static_cast<Uint8>(std::lround(127 * (1 - pan))), static_cast<Uint8>(std::lround(127 * (1 + pan))));
  // A channel is reused once its sound ended: forget voices that pointed at it.
  for (auto v = voices_.begin(); v != voices_.end();)
    v = v->second.channel == channel ? voices_.erase(v) : std::next(v);
  engine::VoiceId id = nextVoice_++;
  voices_[id] = {channel, c.chunk, nullptr};
  return id;
}

bool MixerAudioBackend::Streaming(engine::VoiceId voice) const {
  return voice != 0 && voice == musicVoice_ && (Mix_PlayingMusic() || Mix_PausedMusic());
}

int MixerAudioBackend::ChannelOf(engine::VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.channel < 0) return -1;
  int ch = it->second.channel;
  return Mix_GetChunk(ch) == it->second.chunk && (Mix_Playing(ch) || Mix_Paused(ch)) ? ch : -1;
}

void MixerAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
  if (Streaming(voice)) {
    Mix_VolumeMusic(MixerVolume(volume));
    return;
  }
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, MixerVolume(volume));
}

void MixerAudioBackend::Stop(engine::VoiceId voice) {
  if (Streaming(voice)) Mix_HaltMusic();
  if (voice == musicVoice_) musicVoice_ = 0;
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_HaltChannel(ch);
  voices_.erase(voice);
}

void MixerAudioBackend::Pause(engine::VoiceId voice) {
  if (Streaming(voice)) {
    Mix_PauseMusic();
    return;
  }
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::Resume(engine::VoiceId voice) {
  if (Streaming(voice)) {
    Mix_ResumeMusic();
    return;
  }
  int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Resume(ch);
}

bool MixerAudioBackend::IsPlaying(engine::VoiceId voice) const { return Streaming(voice) || ChannelOf(voice) >= 0; }

int MixerAudioBackend::ChannelVolume(engine::VoiceId voice) const {
  if (Streaming(voice)) return Mix_VolumeMusic(-1);
  int ch = ChannelOf(voice);
  return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

}  // namespace vk::frontend
