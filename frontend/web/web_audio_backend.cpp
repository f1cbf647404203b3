#include "web/web_audio_backend.h"

#include <emscripten.h>

#include <algorithm>

// The page's audio state lives on the JavaScript side, in Module.audio: the context,
// decoded clips by id and voices by id.
EM_JS(int, pinyinrun_audio_open, (), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  const audio = Module.audio = {context: new Context(), clips: new Map(), voices: new Map(), decoded: 0, refused: 0};
  // Browsers start audio on a gesture only.
  const wake = () => { if (audio.context.state !== "running") audio.context.resume(); };
  for (const name of ["pointerdown", "touchend", "keydown"]) addEventListener(name, wake, {capture: true});
  audio.start = (id) => {
    const v = audio.voices.get(id);
    const clip = v && audio.clips.get(v.clip);
    if (!clip || !clip.buffer || v.paused || v.ended || v.source) return;
    const source = audio.context.createBufferSource();
    source.buffer = clip.buffer;
    source.loop = v.loop;
    source.playbackRate.value = v.pitch;
    source.connect(v.pan).connect(v.gain).connect(audio.context.destination);
    const offset = v.offset % clip.buffer.duration;
    source.onended = () => {
      if (v.source !== source) return;
      v.source = null;
      if (!v.paused) v.ended = true;
    };
    v.source = source;
    v.startedAt = audio.context.currentTime - offset / v.pitch;
    source.start(0, offset);
  };
  return 1;
});

EM_JS(void, pinyinrun_audio_load, (int id, const char* namePtr, const uint8_t* bytes, int length), {
  const audio = Module.audio;
  const name = UTF8ToString(namePtr);
  const clip = {buffer: null, waiting: []};
  audio.clips.set(id, clip);
  const copy = HEAPU8.slice(bytes, bytes + length).buffer;
  audio.context.decodeAudioData(copy).then((buffer) => {
    clip.buffer = buffer;
    audio.decoded++;
    for (const voice of clip.waiting) audio.start(voice);
    clip.waiting = [];
  }, (e) => {
    audio.refused++;
    console.warn("pinyinrun: sound \"" + name + "\" cannot be decoded by this browser: " + e);
    for (const voice of clip.waiting) { const v = audio.voices.get(voice); if (v) v.ended = true; }
  });
});

EM_JS(void, pinyinrun_audio_unload, (int id), {
  const audio = Module.audio;
  audio.voices.forEach((v, voice) => {
    if (v.clip !== id) return;
    if (v.source) { v.source.onended = null; v.source.stop(); }
    audio.voices.delete(voice);
  });
  audio.clips.delete(id);
});

EM_JS(int, pinyinrun_audio_play, (int voice, int clipId, float volume, int loop, float pitch, float pan, float start), {
  const audio = Module.audio;
  const clip = audio.clips.get(clipId);
  if (!clip) return 0;
  const gain = audio.context.createGain();
  gain.gain.value = volume;
  const panner = audio.context.createStereoPanner();
  panner.pan.value = pan;
  audio.voices.set(voice, {clip: clipId, gain: gain, pan: panner, loop: !!loop, pitch: pitch > 0 ? pitch : 1,
                           offset: Math.max(0, start), paused: false, ended: false, source: null, startedAt: 0});
  if (clip.buffer) audio.start(voice); else clip.waiting.push(voice);
  return 1;
});

EM_JS(void, pinyinrun_audio_volume, (int voice, float volume), {
  const v = Module.audio.voices.get(voice);
  if (v) v.gain.gain.value = volume;
});

EM_JS(void, pinyinrun_audio_stop, (int voice), {
  const audio = Module.audio;
  const v = audio.voices.get(voice);
  if (!v) return;
  if (v.source) { v.source.onended = null; v.source.stop(); }
  audio.voices.delete(voice);
});

// A buffer source cannot pause: it is stopped where it was and started there again.
EM_JS(void, pinyinrun_audio_pause, (int voice, int paused), {
  const audio = Module.audio;
  const v = audio.voices.get(voice);
  if (!v || v.ended || v.paused === !!paused) return;
  v.paused = !!paused;
  if (paused && v.source) {
    v.offset = (audio.context.currentTime - v.startedAt) * v.pitch;
    const s = v.source;
    v.source = null;
    s.onended = null;
    s.stop();
  } else if (!paused) {
    audio.start(voice);
  }
});

EM_JS(int, pinyinrun_audio_playing, (int voice), {
  const v = Module.audio.voices.get(voice);
  return v && !v.ended ? 1 : 0;
});

namespace vk::frontend {

WebAudioBackend::~WebAudioBackend() = default;

bool WebAudioBackend::Open(std::string& error) {
  open_ = pinyinrun_audio_open() != 0;
  if (!open_) error = "this browser has no Web Audio";
  return open_;
}

engine::ClipId WebAudioBackend::LoadClip(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) {
  if (!open_) {
    error = "audio is not open";
    return 0;
  }
  if (bytes.empty()) {
    error = "sound \"" + name + "\" is empty";
    return 0;
  }
  // Decoding is the browser's and finishes later; a clip it cannot read is reported
  // then, and its voices end at once.
  const engine::ClipId id = nextClip_++;
  pinyinrun_audio_load(id, name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  return id;
}

void WebAudioBackend::UnloadClip(engine::ClipId clip) {
  if (open_) pinyinrun_audio_unload(clip);
}

engine::VoiceId WebAudioBackend::Play(engine::ClipId clip, const engine::VoiceSettings& s, std::string& error) {
  const engine::VoiceId id = nextVoice_++;
  if (!open_ || !pinyinrun_audio_play(id, clip, std::clamp(s.volume, 0.0f, 1.0f), s.loop ? 1 : 0, s.pitch,
                                      std::clamp(s.panStereo, -1.0f, 1.0f), s.startTime)) {
    error = "no such clip";
    return 0;
  }
  return id;
}

void WebAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
  if (open_) pinyinrun_audio_volume(voice, std::clamp(volume, 0.0f, 1.0f));
}

void WebAudioBackend::Stop(engine::VoiceId voice) {
  if (open_) pinyinrun_audio_stop(voice);
}

void WebAudioBackend::Pause(engine::VoiceId voice) {
  if (open_) pinyinrun_audio_pause(voice, 1);
}

void WebAudioBackend::Resume(engine::VoiceId voice) {
  if (open_) pinyinrun_audio_pause(voice, 0);
}

bool WebAudioBackend::IsPlaying(engine::VoiceId voice) const { return open_ && pinyinrun_audio_playing(voice) != 0; }

}  // namespace vk::frontend
