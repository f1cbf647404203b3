#include <algorithm>
#include <cstring>

#include "framework/sound_backend.h"

namespace vk::fw {

namespace {
// Little-endian: bytes 44 AC 00 00 (hex) give 44100. The top byte is widened first, since shifting
// it as an int could reach the sign bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
}  // namespace

std::optional<double> WaveDurationSeconds(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  uint32_t byteRate = 0;
  size_t pos = 12;
  // Walks the chunks after the 12-byte header; each has a 4-byte tag and a 4-byte size ahead of
  // its body.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    uint32_t size = ReadU32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || pos + 8 + 16 > bytes.size()) return std::nullopt;
      byteRate = ReadU32(chunk + 8 + 8);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The length needs the byte rate, so a data chunk ahead of fmt gives no answer.
      if (byteRate == 0) return std::nullopt;
      // A truncated file plays what it holds.
      size_t available = bytes.size() - (pos + 8);
      // 352800 bytes at 176400 bytes per second last 2 s; if only half of them are present, 1 s.
      return static_cast<double>(std::min<size_t>(size, available)) / byteRate;
    }
    // Chunk bodies are padded to an even length: a size of 5 moves on by 14.
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

ClipId SilentSoundBackend::LoadClip(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.empty()) {
    error = "sound '" + name + "' is empty";
    return 0;
  }
  ClipId id = nextClip_++;
  // Bytes that are not a readable WAVE still load, with no known length.
  clips_[id] = Clip{name, WaveDurationSeconds(bytes)};
  return id;
}

VoiceId SilentSoundBackend::Play(ClipId clip, const VoiceSettings& settings, std::string& error) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) {
    error = "clip " + std::to_string(clip) + " is not loaded";
    return 0;
  }
  VoiceId id = nextVoice_++;
  Voice v;
  v.clip = clip;
  v.clipName = it->second.name;
  v.settings = settings;
  v.playedSeconds = settings.startTime;
  voices_[id] = v;
  // The oldest ended voices go first.
  for (auto it = voices_.begin(); finished_ > KeptFinishedVoices && it != voices_.end();) {
    if (it->second.playing) {
      ++it;
      continue;
    }
    it = voices_.erase(it);
    --finished_;
  }
  return id;
}

void SilentSoundBackend::Ended(Voice& v) {
  if (!v.playing) return;
  v.playing = false;
  ++finished_;
}

void SilentSoundBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.volume = volume;
}

void SilentSoundBackend::Stop(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) Ended(it->second);
}

void SilentSoundBackend::Pause(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end() && it->second.playing) it->second.paused = true;
}

void SilentSoundBackend::Resume(VoiceId voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

// A paused voice still counts as playing.
bool SilentSoundBackend::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playing;
}

void SilentSoundBackend::Advance(double realSeconds) {
  for (auto& [id, v] : voices_) {
    if (!v.playing || v.paused) continue;
    v.playedSeconds += realSeconds * v.settings.pitch;
    auto clip = clips_.find(v.clip);
    if (v.settings.loop || clip == clips_.end() || !clip->second.length) continue;
    if (v.playedSeconds >= *clip->second.length) Ended(v);
  }
}

const SilentSoundBackend::Voice* SilentSoundBackend::FindVoice(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

std::vector<std::string> SilentSoundBackend::PlayingClipNames() const {
  std::vector<std::string> names;
  for (auto& [id, v] : voices_)
    if (v.playing) names.push_back(v.clipName);
  return names;
}

const SilentSoundBackend::Clip* SilentSoundBackend::FindClip(ClipId clip) const {
  auto it = clips_.find(clip);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace vk::fw
