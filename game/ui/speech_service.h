#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "util/singleton.h"

namespace Vaskel {

class SpeechSynth;

// The game's voice: says a level's text when the level starts and each character as
// its syllable is typed. Synthesis runs on the speech thread, each text once (cached
// as a sound of its own); the sound plays in the "Sound" group, so its mute and volume
// apply. A settings switch turns the voice off. Without a Mandarin voice the game is
// silent and says so once in the log.
class SpeechService : public Singleton<SpeechService> {
 public:
  static constexpr const char* SwitchKey = "SpeechSwitch";  // dictionary: "1" on (the default), "0" off
  static constexpr const char* ClipPrefix = "Speech/";
  // Every text and character of the levels a long run meets, at some 20 kB a syllable;
  // past it nothing new is spoken (logged once).
  static constexpr size_t MaxCached = 1024;

  static bool Enabled();
  static void SetEnabled(bool on);

  // Says the text now when it is ready, else as soon as it is. Nothing when off.
  void Say(const std::string& text);
  // Synthesises ahead, so a later Say plays at once.
  void Prepare(const std::string& text);
  // Main thread, each frame of a battle: plays what the speech thread has finished.
  void Update();
  // Texts the speech thread is still making: the game keeps running frames to play them.
  bool Busy() const { return !pending_.empty(); }

  // Every text the game asked to say, in order (what would be heard, for tests).
  const std::vector<std::string>& Asked() const { return asked_; }
  bool Cached(const std::string& text) const { return cached_.count(text) != 0; }
  // Texts the speech thread has been asked to make.
  int Synthesised() const { return synthesised_; }
  // The voice is missing or failed: nothing will be spoken this run.
  bool Silent() const { return silent_; }
  // Waits for the speech thread (tests and tools only).
  void Flush();

  ~SpeechService();

 private:
  friend class Singleton<SpeechService>;
  SpeechService();
  SpeechSynth* Synth();
  void Play(const std::string& text);

  SpeechSynth* synth_ = nullptr;  // the process's one synthesiser, once used
  std::vector<std::string> asked_;
  std::set<std::string> cached_, pending_, waiting_;
  bool silent_ = false;
  bool full_ = false;
  int synthesised_ = 0;
};

}  // namespace Vaskel
