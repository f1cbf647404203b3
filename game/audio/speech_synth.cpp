#include "audio/speech_synth.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace Vaskel {

namespace {
// The synthesis callback has no context of its own; only the worker thread calls it.
thread_local std::vector<int16_t>* tSamples = nullptr;

int Collect(short* wav, int count, espeak_EVENT*) {
  if (tSamples && wav && count > 0) tSamples->insert(tSamples->end(), wav, wav + count);
  return 0;
}

std::string StatusText(espeak_ng_STATUS status) {
  char text[256] = {};
  espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
  return text;
}

}  // namespace

SpeechSynth& SpeechSynth::Shared() {
  // Never destroyed: the thread waits for texts until the process ends.
  static SpeechSynth* shared = new SpeechSynth();
  return *shared;
}

SpeechSynth::SpeechSynth() : worker_([this] { Run(); }) {}

void SpeechSynth::Request(const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    if (failed_) return;
    queue_.push_back(text);
  }
  wake_.notify_all();
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SpeechSynth::TakeDone() {
  std::lock_guard lock(mutex_);
  return std::exchange(done_, {});
}

bool SpeechSynth::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

std::string SpeechSynth::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool SpeechSynth::Idle() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && !busy_;
}

bool SpeechSynth::Start() {
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  std::string error;
  if (status != ENS_OK) {
    error = "the speech data does not load (" + StatusText(status) + ")";
    espeak_ng_ClearErrorContext(&context);
  } else if ((status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr)) != ENS_OK) {
    error = "the speech output does not start (" + StatusText(status) + ")";
  } else if ((status = espeak_ng_SetVoiceByName(Voice)) != ENS_OK) {
    // Another voice would read the characters wrongly: better silent.
    error = "there is no voice \"" + std::string(Voice) + "\" (" + StatusText(status) + ")";
  }
  if (error.empty()) {
    espeak_SetSynthCallback(Collect);
    return true;
  }
  std::lock_guard lock(mutex_);
  failed_ = true;
  error_ = error;
  queue_.clear();
  return false;
}

void SpeechSynth::Run() {
  bool started = false;
  int rate = 0;
  for (;;) {
    std::string text;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !queue_.empty(); });
      text = queue_.front();
      queue_.pop_front();
      busy_ = true;
    }
    if (!started) {
      // Started on the first request, so a game that never speaks never loads a voice.
      if (!Start()) {
        std::lock_guard lock(mutex_);
        busy_ = false;
        return;
      }
      started = true;
      rate = espeak_ng_GetSampleRate();
    }
    std::vector<int16_t> samples;
    tSamples = &samples;
    espeak_ng_STATUS status = espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                   espeakCHARS_UTF8, nullptr, nullptr);
    tSamples = nullptr;
    std::vector<uint8_t> wave;
    if (status == ENS_OK && !samples.empty()) wave = WaveBytes(samples, rate);
    std::lock_guard lock(mutex_);
    done_.emplace_back(std::move(text), std::move(wave));
    busy_ = false;
  }
}

}  // namespace Vaskel

namespace Vaskel {

// espeak-ng makes sound files; it never speaks by itself.
void SpeechSynth::Speak(const std::string&) {}

}  // namespace Vaskel
