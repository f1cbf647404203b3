/*
 * Opens the files of the built package and checks that the pictures and sounds named by the data
 * tables, or by lists kept here, are present, well formed and of fitting size, length or loudness.
 * Names come from table rows, are turned into package paths by AssetUtility and go to one of three
 * small readers. Each reader returns an empty optional on failure and puts the path and the reason
 * into error. They look at file structure and do not decode pictures or Vorbis audio. The last
 * test feeds them damaged copies to show that they do refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <cstdlib>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/data_row_catalogue.h"
#include "data/data_table_loader.h"
#include "entity/asset_utility.h"

using namespace Vaskel;

// Every picture and sound that the tables and the screens name must be in the built
// package and be a file the front end can open; a missing or broken asset otherwise
// shows up only as an empty image or silence on a child's screen.

namespace {

namespace fs = std::filesystem;

const fs::path kPackage(PINYINRUN_PACKAGE_DIR);

// The error_code overload does not throw, so a directory or a path that cannot be examined counts
// as missing too. The error text is written only when the result is true.
bool Missing(const fs::path& path, std::string& error) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return false;
  error = path.string() + ": missing from the package";
  return true;
}

// A file that cannot be opened gives an empty vector, so each reader checks the size before it
// uses fixed offsets.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores numbers with the high byte first: 00 00 04 38 gives 1080. The bytes are widened
// before shifting, because a promoted int would overflow for a top byte of 128 or more. The caller
// makes sure that at + 3 is in range.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
// RIFF and Ogg store the low byte first, so the same 1080 is 38 04 00 00 there.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint64_t Le64(const std::vector<uint8_t>& b, size_t at) { return uint64_t(Le32(b, at)) | uint64_t(Le32(b, at + 4)) << 32; }

struct PngInfo {
  uint32_t width = 0, height = 0;
};

// PNG signature, an IHDR first chunk with a non-zero size, and an IEND at the end
// (a render cut short leaves no IEND).
std::optional<PngInfo> ReadPng(const fs::path& path, std::string& error) {
  if (Missing(path, error)) return std::nullopt;
  const auto b = ReadBytes(path);
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The least possible length is 8 bytes of signature, 25 for the header chunk (length, type, 13
  // bytes of data, checksum) and 12 for the empty end chunk. Testing it first keeps the fixed
  // offsets below in range.
  if (b.size() < 8 + 25 + 12 || !std::equal(sig, sig + 8, b.begin())) {
    error = path.string() + ": not a PNG file";
    return std::nullopt;
  }
  if (Be32(b, 8) != 13 || std::string(b.begin() + 12, b.begin() + 16) != "IHDR") {
    error = path.string() + ": PNG without a header chunk";
    return std::nullopt;
  }
  // The chunk's data begins at 16, after the signature, the length and the type, with width before
  // height.
  PngInfo info{Be32(b, 16), Be32(b, 20)};
  if (info.width == 0 || info.height == 0) {
    error = path.string() + ": PNG of size zero";
    return std::nullopt;
  }
  // A whole PNG ends with the type IEND and its four checksum bytes. Bytes added after the end
  // chunk are therefore refused as well. The checksums themselves are not verified.
  if (std::string(b.end() - 8, b.end() - 4) != "IEND") {
    error = path.string() + ": PNG is truncated (no end chunk)";
    return std::nullopt;
  }
  return info;
}

struct WavInfo {
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;  // first channel
};

std::optional<WavInfo> ReadWav(const fs::path& path, std::string& error) {
  if (Missing(path, error)) return std::nullopt;
  const auto b = ReadBytes(path);
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    error = path.string() + ": not a RIFF/WAVE file";
    return std::nullopt;
  }
  WavInfo info;
  bool haveFormat = false, haveData = false;
  // After the 12 header bytes come chunks of a four-letter id, a size and a body. Each round moves
  // on by at least 8 bytes, so the loop ends, and chunks of other kinds are stepped over.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const uint32_t size = Le32(b, at + 4);
    const size_t body = at + 8;
    // A file cut short keeps the size written for the whole chunk, so it is caught here, before
    // anything in the body is read.
    if (body + size > b.size()) {
      error = path.string() + ": chunk '" + id + "' runs past the end of the file";
      return std::nullopt;
    }
    if (id == "fmt " && size >= 16) {
      // The first field of the format chunk is the coding, and 1 means plain PCM.
      if (Le16(b, body) != 1) {
        error = path.string() + ": not PCM";
        return std::nullopt;
      }
      info.channels = Le16(b, body + 2);
      info.rate = Le32(b, body + 4);
      info.bits = Le16(b, body + 14);
      haveFormat = true;
    } else if (id == "data" && haveFormat && info.bits == 16 && info.channels > 0) {
      // The data can be read only once the format is known, so a data chunk that comes before it
      // is passed over. The step covers one sample of every channel: with two channels it is 4
      // bytes, and the loop takes the first of each pair.
      for (size_t i = body; i + 2 <= body + size; i += 2u * info.channels)
        info.samples.push_back(static_cast<int16_t>(Le16(b, i)));
      haveData = true;
    }
    // RIFF pads a chunk of odd size with one byte that the size leaves out: a body of 5 bytes is
    // followed by the next chunk after 6.
    at = body + size + (size & 1);
  }
  if (!haveFormat || info.channels == 0 || info.rate == 0 || info.bits != 16) {
    error = path.string() + ": no usable 16-bit format chunk";
    return std::nullopt;
  }
  if (!haveData || info.samples.empty()) {
    error = path.string() + ": no sound data";
    return std::nullopt;
  }
  return info;
}

struct OggInfo {
  uint8_t channels = 0;
  uint32_t rate = 0;
  double seconds = 0;
};

// An Ogg stream whose first page carries a Vorbis identification header; the
// length comes from the granule position of the last page.
std::optional<OggInfo> ReadOgg(const fs::path& path, std::string& error) {
  if (Missing(path, error)) return std::nullopt;
  const auto b = ReadBytes(path);
  // The first page of a Vorbis stream takes 27 header bytes, one entry in the segment table and 30
  // bytes of identification header, which makes 58.
  if (b.size() < 58 || std::string(b.begin(), b.begin() + 4) != "OggS") {
    error = path.string() + ": not an Ogg stream";
    return std::nullopt;
  }
  // Byte 26 holds the number of segments, and the table with their lengths comes next, so the
  // first packet starts after both. With one segment that is byte 28.
  const size_t segments = b[26];
  const size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || std::string(b.begin() + packet + 1, b.begin() + packet + 7) != "vorbis") {
    error = path.string() + ": Ogg stream without a Vorbis header";
    return std::nullopt;
  }
  OggInfo info;
  info.channels = b[packet + 11];
  info.rate = Le32(b, packet + 12);
  uint64_t lastGranule = 0;
  bool lastPageEnds = false;
  for (size_t at = 0; at + 27 <= b.size();) {
    if (std::string(b.begin() + at, b.begin() + at + 4) != "OggS") {
      error = path.string() + ": damaged Ogg page at byte " + std::to_string(at);
      return std::nullopt;
    }
    const size_t n = b[at + 26];
    // A tail too short for its segment table ends the walk, and the end flag of the page before it
    // then decides.
    if (at + 27 + n > b.size()) break;
    size_t body = 0;
    // The body is as long as the table's entries together: 255, 255 and 40 make 550 bytes.
    for (size_t i = 0; i < n; ++i) body += b[at + 27 + i];
    lastGranule = Le64(b, at + 6);
    // Bit 0x04 marks the last page of a stream. It catches a file cut exactly between two pages,
    // where every page that remains is whole.
    lastPageEnds = (b[at + 5] & 0x04) != 0;
    at += 27 + n + body;
    if (at > b.size()) {
      error = path.string() + ": Ogg stream is truncated";
      return std::nullopt;
    }
  }
  if (info.channels == 0 || info.rate == 0 || !lastPageEnds) {
    error = path.string() + ": Ogg stream is incomplete";
    return std::nullopt;
  }
  // For Vorbis the granule position counts samples per channel, so 132300 at a rate of 44100 gives
  // 3 seconds.
  info.seconds = static_cast<double>(lastGranule) / info.rate;
  return info;
}

// Loads a packaged table through the game's own loader; the row type supplies the table name.
// Failures are recorded without ending the caller, which goes on with the rows it got. The check
// for an empty table keeps a loop over no rows from passing unnoticed.
template <class Row>
std::vector<Row> PackagedRows() {
  const auto asset = AssetUtility::GetDataTableAsset(Row::TableName, LoadType::Text);
  std::vector<Row> rows;
  std::string error;
  EXPECT_TRUE(LoadTableRows(asset, ReadBytes(kPackage / asset), rows, error)) << error;
  EXPECT_FALSE(rows.empty()) << asset;
  return rows;
}

// Sprites the screens name in code rather than through a table, and the art their
// layouts are built from (keys, buttons, panels, switches, bars).
const std::vector<std::string> kScreenSprites = {
    "Common/TY_tb_zuanshi", "Common/TY_tb_jinbi", "Common/bg_001", "Common/bg_002",
    "CountingForm/JSJM_sucai_02", "CountingForm/JSJM_sucai_03", "CountingForm/JSJM_wb_shengli",
    "CountingForm/JSJM_wb_shibai", "HomeForm/ZJM_dikuang_05", "HomeForm/JSAN_weikaifang_01",
    "GiftForm/bx_baoxiang_01", "GiftForm/bx_baoxiang_02", "GiftForm/BX_fangkuai_01", "GiftForm/BX_fangkuai_02",
    "ShopFrom/SDJM_anniu_01", "ShopFrom/SDJM_anniu_02", "ShopFrom/SC_daojukuang", "ShopFrom/SDJM_daojukuang",
    "ShopFrom/SDJM_daojukuang_01", "GameForm/key", "GameForm/key_pressed", "GameForm/key_delete",
    "GameForm/key_delete_pressed", "GameForm/keyboard_bg", "GameForm/rank_line", "GameForm/ribbon_win",
    "GameForm/input_box", "GameForm/letter_cell", "HomeForm/btn_start", "HomeForm/btn_start_pressed",
    "HomeForm/exp_bar_fill", "SettingForm/switch_on", "SettingForm/switch_off", "SettingForm/icon_music_on",
    "SettingForm/icon_music_off", "SettingForm/icon_sound_on", "SettingForm/icon_sound_off",
    "CheckinForm/day_bg", "CheckinForm/day_got", "LoadingForm/slider_bg", "LoadingForm/slider_fill",
    "Common/panel_bg", "Common/btn_close", "Common/btn_close_pressed", "Common/star_on", "Common/ribbon"};

// Collects into a set, so a picture named twice is read once. The numbered head pictures end in a
// 0 followed by the head code, so code 3 asks for GameForm/UI_touxiang_03.
std::set<std::string> SpritesNamedByTablesAndScreens() {
  std::set<std::string> names(kScreenSprites.begin(), kScreenSprites.end());
  for (const auto& hero : PackagedRows<GMHeroInfo>()) {
    names.insert("Hero/" + hero.Icon);
    names.insert("GameForm/UI_touxiang_0" + hero.HeadCode);
    names.insert("GameForm/UI_sanjiaoxing_0" + hero.HeadCode);
  }
  for (const auto& mode : PackagedRows<GMBattlePatternInfo>())
    for (const auto* name : {&mode.BgImage, &mode.TitleUrl, &mode.TitleUrl1, &mode.ModelUrl, &mode.ModelUrl1})
      names.insert("HomeForm/" + *name);
  return names;
}

TEST(PackagedAssets, EverySpriteNamedByTablesAndScreensIsAPicture) {
  const auto names = SpritesNamedByTablesAndScreens();
  // Nine heroes with icon, head and pointer, four modes with five pictures each.
  EXPECT_GE(names.size(), kScreenSprites.size() + 9 * 3 + 4 * 5);
  for (const auto& name : names) {
    std::string error;
    const auto png = ReadPng(kPackage / AssetUtility::GetUISpriteAsset(name), error);
    // Does not stop at the first failure, so one run lists every sprite that is missing or broken.
    EXPECT_TRUE(png) << "sprite " << name << ": " << error;
  }
}

TEST(PackagedAssets, PicturesAreBigEnoughForSmallFingers) {
  struct MinSize {
    std::string sprite;
    uint32_t width, height;
  };
  // Keys and the main buttons are tapped by children: at least 120 reference pixels.
  for (const auto& [sprite, w, h] : std::vector<MinSize>{{"GameForm/key", 120, 120},
                                                         {"GameForm/key_pressed", 120, 120},
                                                         {"GameForm/key_delete", 120, 120},
                                                         {"HomeForm/btn_start", 240, 120},
                                                         {"Common/btn_close", 120, 120},
                                                         {"Common/btn_green", 240, 120},
                                                         {"Hero/Hero_01", 200, 200},
                                                         {"Common/bg_001", 1080, 1920}}) {
    std::string error;
    const auto png = ReadPng(kPackage / AssetUtility::GetUISpriteAsset(sprite), error);
    ASSERT_TRUE(png) << error;
    EXPECT_GE(png->width, w) << sprite;
    EXPECT_GE(png->height, h) << sprite;
  }
}

// Each authored SVG is rendered once into the package at the size it declares; a
// source the build rule missed, or a failed render, shows here.
TEST(PackagedAssets, EveryAuthoredPictureIsRenderedAtItsDeclaredSize) {
  const fs::path artRoot = fs::path(PINYINRUN_SOURCE_DIR) / "assets/art/ui";
  // Captures width and then height from the opening svg tag. Both must be whole numbers without a
  // unit and in this order; anything else counts as declaring no size and fails the test.
  const std::regex sizeAttr(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(artRoot)) {
    if (entry.path().extension() != ".svg") continue;
    ++seen;
    // The path below the art folder without its extension is the sprite name, with forward slashes
    // on every platform: GameForm/key.svg becomes GameForm/key.
    auto rel = fs::relative(entry.path(), artRoot).replace_extension("").generic_string();
    const auto text = ReadBytes(entry.path());
    std::smatch m;
    const std::string svg(text.begin(), text.end());
    ASSERT_TRUE(std::regex_search(svg, m, sizeAttr)) << entry.path() << " declares no size";
    std::string error;
    const auto png = ReadPng(kPackage / AssetUtility::GetUISpriteAsset(rel), error);
    ASSERT_TRUE(png) << rel << ": " << error;
    EXPECT_EQ(png->width, std::stoul(m[1])) << rel;
    EXPECT_EQ(png->height, std::stoul(m[2])) << rel;
  }
  // A folder without a single SVG would pass the loop untouched, so at least one must have been
  // seen.
  EXPECT_GT(seen, 0) << "no authored pictures under " << artRoot;
}

TEST(PackagedAssets, EverySoundRowIsAnOggVorbisStreamAndMusicIsATune) {
  for (const auto& row : PackagedRows<GMSoundInfo>()) {
    std::string error;
    const auto ogg = ReadOgg(kPackage / AssetUtility::GetSoundAsset(row.AssetName), error);
    ASSERT_TRUE(ogg) << "sound " << row.Id() << ": " << error;
    EXPECT_GT(ogg->seconds, 0.03) << row.AssetName;
    // Looping rows are the music: a few bars, not a blip that repeats.
    if (row.IsLoop) EXPECT_GE(ogg->seconds, 8.0) << row.AssetName;
    else EXPECT_LE(ogg->seconds, 3.0) << row.AssetName << " is an effect and should be short";
  }
}

// Widens each sample before taking its absolute value, since -32768 has no positive counterpart in
// 16 bits. An empty list gives 0.
int Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
  return peak;
}

TEST(PackagedAssets, EveryInterfaceSoundIsAnAudibleWaveAndTheKeySoundsDiffer) {
  std::map<std::string, std::vector<int16_t>> byName;
  for (const auto& row : PackagedRows<GMUISoundInfo>()) {
    std::string error;
    auto wav = ReadWav(kPackage / AssetUtility::GetUISoundAsset(row.AssetName), error);
    ASSERT_TRUE(wav) << "interface sound " << row.Id() << ": " << error;
    // Samples reach up to 32767, so 3000 is about a tenth of full scale. ReadWav refuses a file
    // without samples, which makes front and back valid below.
    EXPECT_GT(Peak(wav->samples), 3000) << row.AssetName << " is (nearly) silent";
    // Starting and ending at silence keeps a tap from clicking.
    EXPECT_LT(std::abs(int(wav->samples.front())), 200) << row.AssetName;
    EXPECT_LT(std::abs(int(wav->samples.back())), 200) << row.AssetName;
    byName[row.AssetName] = std::move(wav->samples);
  }
  // A child hears the difference between these; one recipe reused would hide it.
  const std::vector<std::string> distinct = {"letter_right", "letter_wrong", "button", "countdown",
                                             "win", "lose", "level_up", "coin"};
  // Compares each pair once, 28 pairs for eight names. A single differing sample or another length
  // is enough to count as different.
  for (size_t i = 0; i < distinct.size(); ++i)
    for (size_t j = i + 1; j < distinct.size(); ++j) {
      // Looking up an absent name with operator[] would insert an empty list, so presence is
      // asserted first.
      ASSERT_TRUE(byName.contains(distinct[i]) && byName.contains(distinct[j]));
      EXPECT_NE(byName[distinct[i]], byName[distinct[j]]) << distinct[i] << " and " << distinct[j];
    }
}

// The readers above must reject what a broken build leaves behind, or the checks
// over the package would pass on damaged files.
TEST(PackagedAssets, DamagedFilesAreRejectedWithTheirName) {
  const fs::path dir = fs::temp_directory_path() / "pinyinrun_asset_check";
  fs::create_directories(dir);
  // The temporary stream is closed at the end of its statement, so the file is complete before a
  // reader opens it.
  auto write = [&](const std::string& name, std::vector<uint8_t> bytes) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return dir / name;
  };
  // Keeps at most the given number of bytes. The minimum stops resize from padding a shorter file
  // with zeros.
  auto cut = [](const fs::path& from, size_t keep) {
    auto b = ReadBytes(from);
    b.resize(std::min(keep, b.size()));
    return b;
  };
  const fs::path goodPng = kPackage / AssetUtility::GetUISpriteAsset("Common/star_on");
  const fs::path goodWav = kPackage / AssetUtility::GetUISoundAsset("button");
  const fs::path goodOgg = kPackage / AssetUtility::GetSoundAsset("bgm_home");
  std::string error;
  // The originals must pass first; otherwise the refusal of their damaged copies would prove
  // nothing.
  ASSERT_TRUE(ReadPng(goodPng, error)) << error;
  ASSERT_TRUE(ReadWav(goodWav, error)) << error;
  ASSERT_TRUE(ReadOgg(goodOgg, error)) << error;

  const auto pngSize = ReadBytes(goodPng).size();
  // Twenty bytes take away the 12-byte end chunk and 8 bytes before it. The header stays valid, so
  // the refusal has to come from the check at the end of the file.
  EXPECT_FALSE(ReadPng(write("cut.png", cut(goodPng, pngSize - 20)), error));
  EXPECT_NE(error.find("cut.png"), std::string::npos) << error;
  EXPECT_FALSE(ReadPng(write("text.png", {'h', 'e', 'l', 'l', 'o'}), error));
  EXPECT_FALSE(ReadPng(dir / "absent.png", error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;

  auto wav = ReadBytes(goodWav);
  // The header still promises the full amount of data, so half the file makes a chunk run past the
  // end.
  EXPECT_FALSE(ReadWav(write("cut.wav", cut(goodWav, wav.size() / 2)), error));
  EXPECT_NE(error.find("past the end"), std::string::npos) << error;
  // Where a 16-byte format chunk is followed directly by the data, the first 44 bytes are all
  // headers and no sample remains.
  EXPECT_FALSE(ReadWav(write("empty.wav", cut(goodWav, 44)), error));

  const auto oggSize = ReadBytes(goodOgg).size();
  // Half the bytes end either inside a page or before the one with the end flag, and the reader
  // refuses both.
  EXPECT_FALSE(ReadOgg(write("cut.ogg", cut(goodOgg, oggSize / 2)), error));
  // An intact WAV under an Ogg name shows that the content decides, not the extension.
  EXPECT_FALSE(ReadOgg(write("wav.ogg", wav), error));
  fs::remove_all(dir);
}

}  // namespace
