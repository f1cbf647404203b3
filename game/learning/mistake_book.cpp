#include "learning/mistake_book.h"

#include <algorithm>
#include <map>

#include "profile/stored_record.h"
#include "util/gm_debug.h"
#include "util/gm_time_utils.h"

namespace Vaskel {

namespace {
constexpr int64_t kMillisPerDay = 86'400'000;
constexpr int64_t kBeijingOffsetMillis = 8 * 3'600'000;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void AddConfusion(GMMistakeEntry& entry, const std::string& typed) {
  if (typed.empty() || typed == entry.mSyllable) return;
  auto& list = entry.mConfusions;
  auto it = std::find_if(list.begin(), list.end(), [&](const GMConfusion& c) { return c.mTyped == typed; });
  if (it != list.end()) {
    ++it->mCount;
  } else if (list.size() < MistakeBook::MaxConfusions) {
    list.push_back({typed, 1});
  } else {
    // The rarest gives way, so a new habit shows up without the list growing.
    list.back() = {typed, 1};
  }
  std::stable_sort(list.begin(), list.end(), [](const GMConfusion& a, const GMConfusion& b) { return a.mCount > b.mCount; });
}
}  // namespace

int MistakeBook::IntervalDays(int box) { return 1 << (std::clamp(box, 1, BoxCount) - 1); }

int32_t MistakeBook::BeijingDay(int64_t millis) {
  return static_cast<int32_t>(FloorDiv(millis + kBeijingOffsetMillis, kMillisPerDay));
}

int32_t MistakeBook::Today() { return BeijingDay(GMTimeUtils::CurrentTimeMillis()); }

void MistakeBook::EnsureLoaded() const {
  if (!loaded_) const_cast<MistakeBook*>(this)->Load();
}

void MistakeBook::Load() {
  loaded_ = true;
  MistakeBook read;
  read.loaded_ = true;
  switch (LoadStoredRecord(SaveDataKey, read)) {
    case StoredRecordState::Loaded:
      mList = std::move(read.mList);
      break;
    case StoredRecordState::Damaged:
      // The damaged text is kept aside by the store; only the book starts again.
      loadedDamaged_ = true;
      mList.clear();
      Save();
      return;
    case StoredRecordState::Absent:
      mList.clear();
      return;
  }
  // A record that reads but holds values this version never writes is mended, not
  // thrown away: boxes into range, no nameless or repeated syllables.
  std::vector<GMMistakeEntry> kept;
  for (auto& e : mList) {
    if (e.mSyllable.empty()) continue;
    if (std::any_of(kept.begin(), kept.end(), [&](const GMMistakeEntry& k) { return k.mSyllable == e.mSyllable; }))
      continue;
    e.mBox = std::clamp(e.mBox, 1, BoxCount);
    if (e.mConfusions.size() > MaxConfusions) e.mConfusions.resize(MaxConfusions);
    kept.push_back(std::move(e));
  }
  mList = std::move(kept);
  Trim();
}

bool MistakeBook::Save() const { return SaveStoredRecord(SaveDataKey, *this); }

const std::vector<GMMistakeEntry>& MistakeBook::Entries() const {
  EnsureLoaded();
  return mList;
}

const GMMistakeEntry* MistakeBook::Find(const std::string& syllable) const {
  EnsureLoaded();
  auto it = std::find_if(mList.begin(), mList.end(), [&](const GMMistakeEntry& e) { return e.mSyllable == syllable; });
  return it == mList.end() ? nullptr : &*it;
}

GMMistakeEntry* MistakeBook::FindMutable(const std::string& syllable) {
  return const_cast<GMMistakeEntry*>(Find(syllable));
}

void MistakeBook::RecordBattle(const std::vector<SyllableAttempt>& attempts, int32_t day) {
  EnsureLoaded();
  // One verdict per syllable per battle, in the order the syllables first came.
  std::vector<std::string> order;
  std::map<std::string, bool> right;
  std::map<std::string, std::vector<std::string>> typed;
  std::map<std::string, const SyllableAttempt*> missed;  // the last miss of each
  for (const auto& a : attempts) {
    if (a.syllable.empty()) continue;
    auto [it, fresh] = right.emplace(a.syllable, a.firstTry);
    if (fresh) order.push_back(a.syllable);
    else it->second = it->second && a.firstTry;
    if (!a.firstTry) missed[a.syllable] = &a;
    auto& t = typed[a.syllable];
    t.insert(t.end(), a.typedInstead.begin(), a.typedInstead.end());
  }
  bool changed = false;
  for (const auto& syllable : order) {
    GMMistakeEntry* entry = FindMutable(syllable);
    if (!right[syllable]) {
      if (!entry) {
        mList.push_back({});
        entry = &mList.back();
        entry->mSyllable = syllable;
      }
      entry->mBox = 1;
      entry->mDueDay = day + IntervalDays(1);
      entry->mLastDay = day;
      ++entry->mWrong;
      for (const auto& t : typed[syllable]) AddConfusion(*entry, t);
      if (const auto* miss = missed[syllable]; miss && !miss->character.empty()) {
        entry->mCharacter = miss->character;
        entry->mToned = miss->toned;
      }
      changed = true;
    } else if (entry) {
      ++entry->mRight;
      entry->mLastDay = day;
      // Right before its day counts for nothing: the box moves on review days only.
      if (day >= entry->mDueDay) {
        entry->mBox = std::min(entry->mBox + 1, BoxCount);
        entry->mDueDay = day + IntervalDays(entry->mBox);
      }
      changed = true;
    }
  }
  if (!changed) return;
  Trim();
  Save();
}

void MistakeBook::Trim() {
  if (mList.size() <= MaxEntries) return;
  // The best known go first: highest box, then the latest due.
  std::stable_sort(mList.begin(), mList.end(), [](const GMMistakeEntry& a, const GMMistakeEntry& b) {
    return a.mBox != b.mBox ? a.mBox < b.mBox : a.mDueDay < b.mDueDay;
  });
  GMDebug::Log("MistakeBook: " + std::to_string(mList.size() - MaxEntries) + " best known syllables dropped");
  mList.resize(MaxEntries);
}

std::vector<GMMistakeEntry> MistakeBook::Due(int32_t day) const {
  EnsureLoaded();
  std::vector<GMMistakeEntry> due;
  for (const auto& e : mList)
    if (e.mDueDay <= day) due.push_back(e);
  std::stable_sort(due.begin(), due.end(), [](const GMMistakeEntry& a, const GMMistakeEntry& b) {
    return a.mDueDay != b.mDueDay ? a.mDueDay < b.mDueDay : a.mBox < b.mBox;
  });
  return due;
}

std::optional<int32_t> MistakeBook::NextDueDay(int32_t day) const {
  EnsureLoaded();
  std::optional<int32_t> next;
  for (const auto& e : mList)
    if (e.mDueDay > day && (!next || e.mDueDay < *next)) next = e.mDueDay;
  return next;
}

}  // namespace Vaskel
