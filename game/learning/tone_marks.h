#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vaskel {

// A syllable as school writes it, taken apart: the keys a keyboard types ("lv"), the
// tone (1 to 4; 0 for the neutral tone, written without a mark) and which letter
// carries the mark (-1 for none).
struct TonedSyllable {
  std::string keys;
  int tone = 0;
  int markIndex = -1;
};

// "lǜ" → {"lv", 4, 1}; "ma" → {"ma", 0, -1}. Marks of the level texts ("，") are kept
// out of the keys. Nothing (with the reason) for two tone marks or an unknown letter.
std::optional<TonedSyllable> ParseToned(std::string_view toned, std::string& error);

// The letter of `keys` the tone mark goes on: a first, else o or e, the second vowel
// of "iu" and "ui", else the one vowel (i, u or ü written v). -1 without a vowel.
int ToneMarkIndex(std::string_view keys);

// Empty when `toned` writes `keys` (marks aside) with its one tone mark where pinyin
// puts it, or with none; else what is wrong.
std::string CheckToned(std::string_view keys, std::string_view toned);

// The tone a pinyin syllable as someone wrote it gives: its tone number ("guo3"; 5 and
// 0 the neutral tone) or its tone mark, either case, precomposed or combining ("Píng",
// "pi\u0301ng"): 1 to 4, or 0 for the neutral tone. Nothing when it shows no tone at all.
std::optional<int> WrittenTone(std::string_view written);

// `keys` as school writes them with `tone` (1 to 4; 0 or 5 for the neutral tone):
// ("ping", 2) -> "píng", ("lv", 4) -> "lǜ", ("nv", 0) -> "nü".
std::string MarkTone(std::string_view keys, int tone);

// The letters a tile row shows for one syllable: the toned syllable's letters when it
// spells the same letters, else the typed ones.
std::vector<std::string> DisplayLetters(std::string_view keys, std::string_view toned);

}  // namespace Vaskel
