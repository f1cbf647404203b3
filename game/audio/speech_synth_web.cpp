#include "audio/speech_synth.h"

namespace Vaskel {

// The browser build carries no espeak-ng: its voice data alone would outweigh the
// game. It stays silent, as the desktop does without espeak-ng.
SpeechSynth& SpeechSynth::Shared() {
  static SpeechSynth* shared = new SpeechSynth();
  return *shared;
}

SpeechSynth::SpeechSynth() {
  failed_ = true;
  error_ = "the browser build has no speech synthesiser";
}

void SpeechSynth::Request(const std::string&) {}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SpeechSynth::TakeDone() { return {}; }

bool SpeechSynth::Failed() const { return failed_; }

std::string SpeechSynth::Error() const { return error_; }

bool SpeechSynth::Idle() const { return true; }

}  // namespace Vaskel
