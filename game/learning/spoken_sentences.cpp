#include "learning/spoken_sentences.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "framework/resource.h"
#include "startup/game_entry.h"
#include "util/gm_debug.h"

namespace Vaskel {

const SpokenSentences& SpokenSentences::Instance() {
  static std::unique_ptr<SpokenSentences> sentences;
  static std::string loadedFrom;
  auto* resource = GameEntry::Resource();
  const std::string root = resource ? resource->ReadOnlyPath().string() : std::string();
  if (sentences && loadedFrom == root) return *sentences;
  sentences = std::make_unique<SpokenSentences>();
  loadedFrom = root;
  std::ifstream in(root + "/" + Asset, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (!in && !in.eof()) {
    GMDebug::Error(std::string("SpokenSentences: ") + Asset + " does not read; instructions are not spoken");
  } else if (!sentences->LoadFromText(text, error)) {
    GMDebug::Error("SpokenSentences: " + error + "; instructions are not spoken");
    sentences = std::make_unique<SpokenSentences>();
  }
  return *sentences;
}

bool SpokenSentences::LoadFromText(std::string_view text, std::string& error) {
  rows_ = LevelTones{};
  if (rows_.LoadFromText(text, error)) return true;
  rows_ = LevelTones{};
  return false;
}

std::string SpokenSentences::PlainText(std::string_view shown) {
  std::string out;
  for (size_t i = 0; i < shown.size(); ++i) {
    // "<color=#FF0000>钻石不足！</color>": the tags are the label's, not the sentence's.
    if (shown[i] == '<') {
      const size_t close = shown.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += shown[i];
  }
  const size_t first = out.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

std::string SpokenSentences::NumberToned(int n, bool counting) {
  static constexpr const char* kDigits[] = {"líng", "yī", "èr", "sān", "sì", "wǔ", "liù", "qī", "bā", "jiǔ"};
  if (n < 0 || n > 99) return {};
  if (counting && n == 2) return "liǎng";
  if (n < 10) return kDigits[n];
  std::string out = n >= 20 ? std::string(kDigits[n / 10]) + "|shí" : "shí";
  if (n % 10) out += std::string("|") + kDigits[n % 10];
  return out;
}

std::string SpokenSentences::Toned(std::string_view shown) const {
  const std::string text = PlainText(shown);
  if (text.empty()) return {};
  if (auto toned = rows_.Toned(text); !toned.empty()) return toned;
  for (const auto& [pattern, row] : rows_.Rows()) {
    for (const char* slotName : {NumberSlot, CountSlot}) {
      const std::string_view name(slotName);
      const size_t slot = pattern.find(name);
      if (slot == std::string::npos) continue;
      const std::string before = pattern.substr(0, slot), after = pattern.substr(slot + name.size());
      if (text.size() <= before.size() + after.size() || text.rfind(before, 0) != 0 ||
          text.compare(text.size() - after.size(), after.size(), after) != 0)
        continue;
      const std::string digits = text.substr(before.size(), text.size() - before.size() - after.size());
      if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string number = NumberToned(std::stoi(digits), name == CountSlot);
      std::string toned = row.toned;
      const size_t at = toned.find(name);
      if (number.empty() || at == std::string::npos) continue;
      return toned.replace(at, name.size(), number);
    }
  }
  return {};
}

std::string SpokenSentences::Text(std::string_view group, int id) const {
  for (const auto& [text, row] : rows_.Rows())
    if (row.table == group && row.id == id) return text;
  return {};
}

}  // namespace Vaskel
