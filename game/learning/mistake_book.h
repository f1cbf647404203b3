#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json_fields.h"
#include "util/singleton.h"

namespace Vaskel {

// What a child typed in place of a syllable ("zi" for "zhi", "pin" for "ping") and
// how often.
struct GMConfusion {
  std::string mTyped;
  int32_t mCount = 0;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mTyped", &GMConfusion::mTyped),
                                            vk::engine::Field("mCount", &GMConfusion::mCount)};
};

// One syllable the child has got wrong, in its review box.
struct GMMistakeEntry {
  std::string mSyllable;  // the typed spelling, lower case, without marks ("lv", "zhi")
  int32_t mBox = 1;       // 1 … MistakeBook::BoxCount
  int32_t mDueDay = 0;    // Beijing day number from which it is due for review
  int32_t mLastDay = 0;   // the day it was last met
  int32_t mWrong = 0;
  int32_t mRight = 0;
  std::vector<GMConfusion> mConfusions;  // most frequent first
  // The last miss as it was written: its toned syllable ("shī") and character ("师"),
  // so a review brings back the character missed, not another of the same letters.
  std::string mToned;
  std::string mCharacter;
  static constexpr auto Fields = std::tuple{
      vk::engine::Field("mSyllable", &GMMistakeEntry::mSyllable), vk::engine::Field("mBox", &GMMistakeEntry::mBox),
      vk::engine::Field("mDueDay", &GMMistakeEntry::mDueDay), vk::engine::Field("mLastDay", &GMMistakeEntry::mLastDay),
      vk::engine::Field("mWrong", &GMMistakeEntry::mWrong), vk::engine::Field("mRight", &GMMistakeEntry::mRight),
      vk::engine::Field("mConfusions", &GMMistakeEntry::mConfusions),
      vk::engine::Field("mToned", &GMMistakeEntry::mToned), vk::engine::Field("mCharacter", &GMMistakeEntry::mCharacter)};
};

// One syllable of a battle as the child typed it.
struct SyllableAttempt {
  std::string syllable;  // as in the book: lower case, no marks
  bool firstTry = true;  // every letter right at its first key
  std::vector<std::string> typedInstead;
  std::string toned;      // as the tiles write it, marks of the text dropped; empty when unknown
  std::string character;  // the character above it; empty when unknown
};

// The book of the syllables a child gets wrong, kept in the setting store under its
// own key beside the profile. A syllable enters box 1 when it is typed wrong; typed
// right on or after its review day it moves one box up, typed wrong at any time it goes
// back to box 1. Box n is due again 1, 2, 4, 8 or 16 Beijing calendar days later.
class MistakeBook : public Singleton<MistakeBook> {
 public:
  static constexpr const char* SaveDataKey = "MistakeBook";
  static constexpr int BoxCount = 5;
  // Bounds that keep the record small: far more syllables than Mandarin has, and the
  // few confusions worth showing per syllable.
  static constexpr size_t MaxEntries = 500;
  static constexpr size_t MaxConfusions = 4;
  static constexpr size_t MaxTypedPerAttempt = 3;

  static int IntervalDays(int box);
  // Days since 1970-01-01 in Beijing civil time (UTC+8) for epoch milliseconds.
  static int32_t BeijingDay(int64_t millis);
  // The game clock's Beijing day.
  static int32_t Today();

  // One battle's syllables on that day; a syllable met several times counts as wrong
  // when any of its meetings was. The book is put into the store at once.
  void RecordBattle(const std::vector<SyllableAttempt>& attempts, int32_t day);

  // Due on that day, the most overdue and lowest box first.
  std::vector<GMMistakeEntry> Due(int32_t day) const;
  // The first day after `day` on which something falls due; none when the book is empty.
  std::optional<int32_t> NextDueDay(int32_t day) const;
  const GMMistakeEntry* Find(const std::string& syllable) const;
  const std::vector<GMMistakeEntry>& Entries() const;
  // The stored record did not read; its text was kept aside and the book started afresh.
  bool LoadedDamaged() const { return loadedDamaged_; }
  bool Save() const;

  // Stored fields.
  int32_t mVersion = 1;
  std::vector<GMMistakeEntry> mList;
  static constexpr auto Fields = std::tuple{vk::engine::Field("mVersion", &MistakeBook::mVersion),
                                            vk::engine::Field("mList", &MistakeBook::mList)};

 private:
  friend class Singleton<MistakeBook>;
  MistakeBook() = default;
  void EnsureLoaded() const;
  void Load();
  void Trim();
  GMMistakeEntry* FindMutable(const std::string& syllable);

  bool loaded_ = false;
  bool loadedDamaged_ = false;
};

}  // namespace Vaskel
