#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "learning/voice_pinyin.h"
#include "util/singleton.h"

namespace Vaskel {

class SpeechSynth;

// The game's voice: says a level's text when the level starts and each syllable as it
// is typed, in the tone-number pinyin the tiles show ("yin2 hang2"), since the voice
// reads characters without their context. Synthesis runs on the speech thread; a made
// text is kept as a sound of its own while it is among the MaxCached used last, so a
// battle's syllables are made once and a long run does not keep every level it met. The sound plays in the
// "Sound" group, so its mute and volume apply. A settings switch turns the voice off.
// Without a Mandarin voice the game is silent and says so once in the log.
class SpeechService : public Singleton<SpeechService> {
 public:
  static constexpr const char* SwitchKey = "SpeechSwitch";  // dictionary: "1" on (the default), "0" off
  static constexpr const char* ClipPrefix = "Speech/";
  // Texts kept made, at some 20 kB a syllable: a level has at most nine (its text and
  // its characters), so this holds a few levels and the characters they share.
  static constexpr size_t MaxCached = 32;
  // Texts waiting for the speech thread; past it a new one is not spoken (logged once).
  static constexpr size_t MaxPending = 256;
  // The latest texts asked for that Asked() keeps.
  static constexpr size_t MaxAskedKept = 256;

  static bool Enabled();
  static void SetEnabled(bool on);

  // Says the text now when it is ready, else as soon as it is. Nothing when off.
  void Say(const std::string& text);
  // Synthesises ahead, so a later Say plays at once.
  void Prepare(const std::string& text);
  // A level's syllables at its start: said as one text, and each made ahead (during
  // the countdown), so it sounds the moment it is typed.
  void SayLevel(const SpokenText& level);
  // The level's text again, as at its start (a tap on it).
  void SayLevelAgain();
  // A sentence the game shows (a tip, a toast, a question), by its toned pinyin from
  // the package; one that has none is not said, rather than said wrongly.
  void SayInstruction(const std::string& shown);
  // Main thread, each frame of a battle: plays what the speech thread has finished.
  void Update();
  // Texts the speech thread is still making: the game keeps running frames to play them.
  bool Busy() const { return !pending_.empty(); }

  // The latest texts the game asked to say, in order (what would be heard, for tests).
  const std::vector<std::string>& Asked() const { return asked_; }
  bool Cached(const std::string& text) const { return cached_.count(text) != 0; }
  size_t CachedCount() const { return cached_.size(); }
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
  // Keeps a made text, letting the one used longest ago go when the cache is full.
  void Keep(const std::string& text, std::vector<uint8_t> wave);

  SpeechSynth* synth_ = nullptr;  // the process's one synthesiser, once used
  std::string level_;             // the level's whole text as said at its start
  std::set<std::string> unsaid_;  // sentences without pinyin, logged once each
  std::vector<std::string> asked_;
  std::map<std::string, uint64_t> cached_;  // text -> when it was last used
  uint64_t uses_ = 0;
  std::set<std::string> pending_, waiting_;
  bool silent_ = false;
  bool full_ = false;
  int synthesised_ = 0;
};

}  // namespace Vaskel
