#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Vaskel {

// Speech synthesis with libespeak-ng on a thread of its own, so no frame waits for it.
// Texts go in; finished ones come out as RIFF/WAVE bytes (16-bit mono), empty when the
// text gave no sound. espeak-ng keeps one state per process, and ending it can hang
// (its own thread waits for a signal that never comes), so there is one synthesiser,
// started on first use and kept until the process ends. Its data is the system's, or
// that of the folder ESPEAK_DATA_PATH names.
class SpeechSynth {
 public:
  static constexpr const char* Voice = "cmn-latn-pinyin";
  static SpeechSynth& Shared();
  SpeechSynth(const SpeechSynth&) = delete;
  SpeechSynth& operator=(const SpeechSynth&) = delete;

  void Request(const std::string& text);
  // Texts finished since the last call, in request order.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> TakeDone();
  // The voice failed to start: nothing will ever be spoken. The reason is in Error().
  bool Failed() const;
  std::string Error() const;
  // No request waiting or under way.
  bool Idle() const;
  // A synthesiser that speaks through the machine's own voice (the browser's) makes no
  // sound files: Say hands it the text to speak at once instead.
  bool SpeaksItself() const { return speaksItself_; }
  void Speak(const std::string& text);

  // 16-bit mono samples as a RIFF/WAVE file.
  static std::vector<uint8_t> WaveBytes(const std::vector<int16_t>& samples, int sampleRate);

 private:
  SpeechSynth();
  ~SpeechSynth() = delete;
  void Run();
  bool Start();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> queue_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> done_;
  bool busy_ = false;
  bool failed_ = false;
  bool speaksItself_ = false;
  std::string error_;
  std::thread worker_;
};

}  // namespace Vaskel
