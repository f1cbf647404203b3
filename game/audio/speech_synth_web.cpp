#include "audio/speech_synth.h"

#include <emscripten.h>

// The browser's own speech synthesis with a Chinese voice, where the machine has one
// (tablets and Chromebooks usually do). Answers 0 once the voices are known and none
// speaks Chinese, 1 when it spoke, 2 while the voices are still being listed.
EM_JS(int, pinyinrun_speak, (const char* textPtr), {
  const synth = globalThis.speechSynthesis;
  if (!synth || typeof SpeechSynthesisUtterance === "undefined") return 0;
  const voices = synth.getVoices();
  if (voices.length === 0) return 2;
  const voice = voices.find((v) => /^zh[-_]CN/i.test(v.lang)) || voices.find((v) => /^(zh|cmn)/i.test(v.lang));
  if (!voice) return 0;
  const utterance = new SpeechSynthesisUtterance(UTF8ToString(textPtr));
  utterance.voice = voice;
  utterance.lang = voice.lang;
  // A little slower than a grown-up's speech, for children learning the sounds.
  utterance.rate = 0.8;
  synth.cancel();
  synth.speak(utterance);
  return 1;
});

namespace Vaskel {

// espeak-ng's voice data alone would outweigh the game, so the browser build speaks
// through the browser; without a Chinese voice it stays silent, as the desktop does
// without espeak-ng.
SpeechSynth& SpeechSynth::Shared() {
  static SpeechSynth* shared = new SpeechSynth();
  return *shared;
}

SpeechSynth::SpeechSynth() { speaksItself_ = true; }

void SpeechSynth::Speak(const std::string& text) {
  if (failed_ || text.empty()) return;
  if (pinyinrun_speak(text.c_str()) == 0) {
    failed_ = true;
    error_ = "the browser has no Chinese voice";
  }
}

void SpeechSynth::Request(const std::string&) {}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SpeechSynth::TakeDone() { return {}; }

bool SpeechSynth::Failed() const { return failed_; }

std::string SpeechSynth::Error() const { return error_; }

bool SpeechSynth::Idle() const { return true; }

}  // namespace Vaskel
