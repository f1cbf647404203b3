#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <optional>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/preference_store.h"

using namespace vk::engine;
namespace fs = std::filesystem;

namespace {

// Reads raw bytes, so comparisons are exact. A file that cannot be opened gives an empty string,
// the same result as an empty file.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes on return, so the whole text is in the file before a store opens it.
void WriteFile(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // directory.
    dir_ = fs::temp_directory_path() /
           ("pinyinrun-store-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.json").string();
    // The sink captures this, so it must be removed before the fixture goes away. It copies each
    // message, since a string_view does not own its text.
    sink_ = Log::AddSink([this](LogLevel level, std::string_view m) {
      if (level >= LogLevel::Warning) logged_.emplace_back(m);
    });
  }
  void TearDown() override {
    // The sink goes first because it points into this fixture. Write permission is then given back
    // to the directory, since one test takes it away and remove_all could not delete the entries
    // without it.
    Log::RemoveSink(sink_);
    ::chmod(dir_.c_str(), 0755);
    fs::remove_all(dir_);
  }
  std::vector<std::string> DirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted to make whole-list comparisons
    // reliable.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::string path_;
  int sink_ = 0;
  std::vector<std::string> logged_;
};

TEST_F(PreferenceStoreTest, EveryTypeSurvivesSaveAndLoad) {
  PreferenceStore store(path_);
  EXPECT_TRUE(store.Load().ok);  // missing file: empty and fine
  EXPECT_TRUE(store.Keys().empty());
  store.SetBool("Setting.MusicMuted", true);
  // The smallest int is written as a subtraction because 2147483648 alone does not fit in an int.
  store.SetInt("GameWinTimes", -2147483647 - 1);
  store.SetInt("GameModeLevel1", 2147483647);
  store.SetFloat("Setting.MusicVolume", 0.1f);
  store.SetFloat("whole", 3.0f);  // must come back as a float, not an int
  // This lies below the smallest normal float, about 1.18e-38, so it also covers subnormal values.
  store.SetFloat("tiny", 1e-38f);
  store.SetFloat("huge", std::numeric_limits<float>::max());
  // JSON has no number for infinity, so this value needs a form of its own in the file.
  store.SetFloat("inf", -std::numeric_limits<float>::infinity());
  // Quotes, a backslash, a newline and a tab all need escaping in JSON, and the non-ASCII text
  // must pass through unchanged.
  store.SetString("UsetData", "{\"mNick\":\"小明\",\"q\":\"a\\\"b\"}\n\ttab");
  store.SetString("empty", "");
  EXPECT_TRUE(store.Dirty());
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.Dirty());

  PreferenceStore again(path_);
  auto report = again.Load();
  EXPECT_TRUE(report.ok);
  EXPECT_FALSE(report.damaged);
  EXPECT_EQ(again.Keys(), store.Keys());
  EXPECT_TRUE(again.GetBool("Setting.MusicMuted", false));
  EXPECT_EQ(again.GetInt("GameWinTimes", 0), -2147483647 - 1);
  EXPECT_EQ(again.GetInt("GameModeLevel1", 0), 2147483647);
  EXPECT_EQ(again.GetFloat("Setting.MusicVolume", 0), 0.1f);
  EXPECT_EQ(again.GetFloat("whole", 0), 3.0f);
  // The default comes back because the entry is still a float after loading, although its value is
  // a whole number.
  EXPECT_EQ(again.GetInt("whole", 7), 7);
  EXPECT_EQ(again.GetFloat("tiny", 0), 1e-38f);
  EXPECT_EQ(again.GetFloat("huge", 0), std::numeric_limits<float>::max());
  EXPECT_EQ(again.GetFloat("inf", 0), -std::numeric_limits<float>::infinity());
  // The two defaults differ, so a key missing from both stores could not pass as equal.
  EXPECT_EQ(again.GetString("UsetData", ""), store.GetString("UsetData", "x"));
  EXPECT_TRUE(again.HasKey("empty"));
  // An empty string is a stored value, not a missing one, so the default must not replace it.
  EXPECT_EQ(again.GetString("empty", "default"), "");
  EXPECT_FALSE(again.Dirty());
}

TEST_F(PreferenceStoreTest, WrongTypeAndMissingKeysReadAsDefault) {
  PreferenceStore store(path_);
  store.SetString("s", "12");
  store.SetInt("i", 1);
  store.SetBool("b", true);
  // Getters don't convert: the text "12" is not read as 12, and below the int 1 is read neither as
  // a float nor as true.
  EXPECT_EQ(store.GetInt("s", 5), 5);
  EXPECT_EQ(store.GetFloat("i", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("b", "d"), "d");
  EXPECT_FALSE(store.GetBool("i", false));
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  // Changing a key's type replaces the value.
  store.SetFloat("i", 1.5f);
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetFloat("i", 0), 1.5f);
}

TEST_F(PreferenceStoreTest, DirtyTracksRealChangesAndDeletesPersist) {
  PreferenceStore store(path_);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Save());
  // Writing the value a key already has is not a change, so the store stays clean and needs no
  // save. Deleting a key that does not exist is treated the same way.
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Dirty());
  store.DeleteKey("missing");
  EXPECT_FALSE(store.Dirty());
  store.DeleteKey("a");
  EXPECT_TRUE(store.Dirty());
  ASSERT_TRUE(store.Save());
  PreferenceStore again(path_);
  again.Load();
  // The deleted key must be gone from the file too, not just from the memory of the first store.
  EXPECT_EQ(again.Keys(), std::vector<std::string>{"b"});
  again.DeleteAll();
  ASSERT_TRUE(again.Save());
  PreferenceStore third(path_);
  third.Load();
  EXPECT_TRUE(third.Keys().empty());
}

TEST_F(PreferenceStoreTest, FailedWriteKeepsOldFileAndStaysDirty) {
  PreferenceStore store(path_);
  store.SetString("UsetData", "old");
  ASSERT_TRUE(store.Save());
  const std::string before = ReadFile(path_);

  // A file-size limit makes the write itself fail part-way, which works even for a
  // privileged user that permissions would not stop.
  store.SetString("UsetData", std::string(4096, 'n'));
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that the store can handle.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The new text has 4096 characters, so it cannot fit in 512 bytes. Just the soft limit is
  // lowered, because an unprivileged process could not raise the hard limit again.
  small.rlim_cur = 512;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, so that the limit and the signal handler are back to
  // normal before any check prints or reads.
  bool saved = store.Save();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  // The store must stay dirty after a failed save, or the caller would take the new value as
  // written.
  EXPECT_TRUE(store.Dirty());
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"prefs.json"});  // no temporary left over
  // The one failed save logs one message, and it names the file.
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_NE(logged_[0].find(path_), std::string::npos);

  // Nothing was lost: once writing works again the new value lands.
  ASSERT_TRUE(store.Save());
  PreferenceStore again(path_);
  again.Load();
  EXPECT_EQ(again.GetString("UsetData", ""), std::string(4096, 'n'));
}

TEST_F(PreferenceStoreTest, TargetThatIsADirectoryIsNeitherLoadedNorReplaced) {
  // The directory has content, so a store that cleared the target to make room would be caught by
  // the check on "inside".
  fs::create_directories(fs::path(path_) / "inside");
  PreferenceStore store(path_);
  auto report = store.Load();
  // Unlike a missing or damaged file, a path that cannot be read as a file makes the load itself
  // fail.
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.message.find(path_), std::string::npos);
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.Dirty());
  EXPECT_TRUE(fs::is_directory(fs::path(path_) / "inside"));
  // Neither a temporary file nor a set-aside copy may appear beside the target.
  EXPECT_EQ(DirEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferenceStoreTest, ReadOnlyDirectoryFailsCleanly) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop a privileged user";
  PreferenceStore store(path_);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  ::chmod(dir_.c_str(), 0555);
  store.SetInt("a", 2);
  // The directory has lost its write permission, not the file, and the save must still fail and
  // keep the change pending.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.Dirty());
  PreferenceStore again(path_);
  again.Load();
  // Reading still works in the read-only directory and gives the last value that was saved.
  EXPECT_EQ(again.GetInt("a", 0), 1);
}

TEST_F(PreferenceStoreTest, DamagedFilesAreKeptAsideWithWhatCouldBeRead) {
  PreferenceStore good(path_);
  good.SetInt("a", 1);
  good.SetString("b", "two");
  good.SetBool("c", true);
  ASSERT_TRUE(good.Save());
  const std::string valid = ReadFile(path_);
  // Keeps the complete entries a and b but drops c and the closing brace, so the object is never
  // finished.
  const std::string cut = valid.substr(0, valid.find("\"c\""));  // ends inside the object

  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> recovered;
  };
  // Each case pairs a file text with the keys that must survive. In the mixed case, b is a bare
  // number, c has text where an int belongs, d names two types, e is too large for a float, f has
  // an unknown type and h is an array. That leaves a and g. Text after a complete object costs
  // none of its entries.
  const std::vector<Case> cases = {
      {"truncated after two entries", cut, {"a", "b"}},
      {"garbage", "\x01\xff not json at all", {}},
      {"empty file", "", {}},
      {"array at the top", "[1, 2, 3]", {}},
      {"bad entries among good ones",
       R"({"a": {"int": 1}, "b": 5, "c": {"int": "x"}, "d": {"int": 1, "float": 2},
           "e": {"float": 1e300}, "f": {"weird": 1}, "g": {"string": "ok"}, "h": [1]})",
       {"a", "g"}},
      {"trailing garbage", valid + "}}", {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from an empty directory, so files left by the case before cannot affect it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(path_, c.text);
    PreferenceStore store(path_);
    auto report = store.Load();
    EXPECT_TRUE(report.ok);
    EXPECT_TRUE(report.damaged);
    EXPECT_NE(report.message.find(path_), std::string::npos);
    EXPECT_EQ(store.Keys(), c.recovered);
    ASSERT_FALSE(report.damagedCopyPath.empty());
    EXPECT_EQ(ReadFile(report.damagedCopyPath), c.text);  // the copy is the file as it was
    // The damaged file is moved, not copied, so the original path is free for the next save.
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_FALSE(logged_.empty());
    // Whatever was recovered is written back by the next save.
    EXPECT_EQ(store.Dirty(), !c.recovered.empty());
    // Saving must succeed even when nothing was recovered and the store is not dirty.
    ASSERT_TRUE(store.Save());
    if (!c.recovered.empty()) {
      PreferenceStore reread(path_);
      EXPECT_FALSE(reread.Load().damaged);
      EXPECT_EQ(reread.Keys(), c.recovered);
    }
  }
}

TEST_F(PreferenceStoreTest, EachDamagedLoadKeepsItsOwnCopy) {
  std::vector<std::string> copies;
  // Both rounds use the same path. The second damaged file must get a different copy name, or it
  // would overwrite the first copy.
  for (std::string text : {"first damaged {", "second damaged ["}) {
    WriteFile(path_, text);
    PreferenceStore store(path_);
    auto report = store.Load();
    ASSERT_TRUE(report.damaged);
    copies.push_back(report.damagedCopyPath);
  }
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[0], copies[1]);
  EXPECT_EQ(ReadFile(copies[0]), "first damaged {");
  EXPECT_EQ(ReadFile(copies[1]), "second damaged [");
}

TEST_F(PreferenceStoreTest, LoadRemovesTemporariesOfInterruptedSavesAndNothingElse) {
  PreferenceStore first(path_);
  first.SetInt("GameWinTimes", 3);
  ASSERT_TRUE(first.Save());
  WriteFile(path_ + ".tmp-a1B2c3", "{\"GameWinTimes\": {\"int\"");  // cut off mid-write
  WriteFile(path_ + ".tmp-", "");
  WriteFile(dir_ / "other.json.tmp-x", "kept");       // not this store's
  WriteFile(dir_ / "prefs.json.damaged-1", "kept");   // a copy kept on purpose
  PreferenceStore store(path_);
  EXPECT_FALSE(store.Load().damaged);
  EXPECT_EQ(store.GetInt("GameWinTimes", 0), 3);
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"other.json.tmp-x", "prefs.json", "prefs.json.damaged-1"}));

  // A first start, before any store exists, cleans up too.
  fs::remove(path_);
  WriteFile(path_ + ".tmp-zz", "x");
  EXPECT_TRUE(PreferenceStore(path_).Load().ok);
  EXPECT_FALSE(fs::exists(path_ + ".tmp-zz"));
}

TEST_F(PreferenceStoreTest, AFileLargerThanTheBoundIsSetAsideWithWhatTheBoundHolds) {
  PreferenceStore source("unused");
  source.SetInt("GameWinTimes", 3);
  source.SetString("UsetData", R"({"mDiamond":470})");
  const std::string whole = source.ToText();
  struct Case {
    std::string name;
    std::string head;  // written first; the file is then made sparse past the bound
    std::string tail;
    std::vector<std::string> recovered;
  };
  const std::vector<Case> cases = {
      // A whole store with only trailing bytes past the bound loses nothing.
      {"trailing bytes", whole, "  ", {"GameWinTimes", "UsetData"}},
      // An entry that runs past the bound is lost; those before it are not.
      {"entry across the bound", R"({"GameWinTimes": {"int": 3}, "pad": {"string": ")", "\"}}", {"GameWinTimes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      out << c.head;
      out.seekp(static_cast<std::streamoff>(PreferenceStore::kMaxFileBytes));  // sparse: no need to write it all
      out << c.tail;
    }
    const auto size = fs::file_size(path_);
    PreferenceStore store(path_);
    auto report = store.Load();
    EXPECT_TRUE(report.ok);
    EXPECT_TRUE(report.damaged);
    EXPECT_EQ(store.Keys(), c.recovered);
    EXPECT_EQ(store.GetInt("GameWinTimes", 0), 3);
    EXPECT_NE(report.message.find("more than a store ever does"), std::string::npos) << report.message;
    ASSERT_FALSE(report.damagedCopyPath.empty());
    EXPECT_EQ(fs::file_size(report.damagedCopyPath), size) << "kept whole";
    EXPECT_FALSE(fs::exists(path_));
    fs::remove(report.damagedCopyPath);
  }
}

TEST(PreferenceStoreFormat, FloatsAreShortestAndLocaleFree) {
  struct Case {
    float value;
    const char* text;
  };
  // The text is the shortest one that reads back as the same float. 0.1f widened to double would
  // print as 0.10000000149011612, yet "0.1" is enough. 3.0f gives "3" with no point, so the type
  // cannot be told from the digits alone.
  const Case cases[] = {{0.1f, "0.1"}, {3.0f, "3"}, {-2.5f, "-2.5"}, {1e30f, "1e+30"}, {0.3f, "0.3"}};
  for (auto [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FormatFloat(value), text);
  }
}

struct Reading {
  float volume = 0;
  double ratio = 0;
  static constexpr auto Fields =
      std::tuple{Field("volume", &Reading::volume), Field("ratio", &Reading::ratio)};
};

// Switches LC_NUMERIC to a locale whose decimal point is a comma, compiling one into a
// private directory when none is installed; restores everything on destruction.
class CommaLocale {
 public:
  CommaLocale() {
    // A null name asks for the current locale without changing it. The answer is copied into a
    // string, because later setlocale calls may overwrite it.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = current ? current : "C";
    // The optional keeps an unset variable apart from one set to an empty text, so the destructor
    // can restore either state.
    if (const char* lp = std::getenv("LOCPATH")) previousLocPath_ = lp;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
      if (std::setlocale(LC_NUMERIC, name)) {
        Done();
        return;
      }
    dir_ = fs::temp_directory_path() / ("pinyinrun-locale-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // localedef can return non-zero for mere warnings and still write the locale, so this gives up
    // only if the output is missing as well.
    if (std::system(cmd.c_str()) != 0 && !fs::exists(dir_ / "de_DE.UTF-8")) return;
    ::setenv("LOCPATH", dir_.c_str(), 1);
    // LOCPATH now names the private directory, which is where glibc looks for the locale just
    // compiled.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) Done();
  }
  ~CommaLocale() {
    // The old locale and search path come back before the private directory is deleted.
    std::setlocale(LC_NUMERIC, previous_.c_str());
    previousLocPath_ ? ::setenv("LOCPATH", previousLocPath_->c_str(), 1) : ::unsetenv("LOCPATH");
    // dir_ is empty when an installed locale was used, and then there is nothing to remove.
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  bool Active() const { return active_; }

 private:
  // A successful setlocale does not prove that the decimal point changed, so a number is printed
  // to find out: 1.5 must come out as "1,5".
  void Done() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    active_ = std::string(buf) == "1,5";
  }
  std::string previous_;
  std::optional<std::string> previousLocPath_;
  fs::path dir_;
  bool active_ = false;
};

TEST(PreferenceStoreFormat, CommaLocaleChangesNothing) {
  CommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma could be set";
  PreferenceStore store("unused");
  store.SetFloat("v", 0.5f);
  std::string text = store.ToText();
  // A locale-bound writer would give "0,5", and JSON would read that comma as a separator.
  EXPECT_NE(text.find("0.5"), std::string::npos) << text;
  auto parsed = ParseStoreText(text);
  EXPECT_EQ(parsed.problems, 0);
  EXPECT_EQ(std::get<float>(parsed.values.at("v")), 0.5f);
  EXPECT_EQ(FormatFloat(2.25f), "2.25");

  EXPECT_EQ(ToJsonText(Reading{0.25f, 1.5}), R"({"volume":0.25,"ratio":1.5})");
  Reading r;
  std::string error;
  // A locale-bound reader could stop at the point and return 0 and 2. The exponent form 2.5e-1
  // must still give 0.25, which binary floating point holds exactly.
  ASSERT_TRUE(FromJsonText(R"({"volume":0.75,"ratio":2.5e-1})", r, error)) << error;
  EXPECT_EQ(r.volume, 0.75f);
  EXPECT_EQ(r.ratio, 0.25);
}

TEST(PreferenceStoreFormat, DataDirectoryFollowsXdgThenHome) {
  // Copies the value, since the pointer from getenv may stop being valid once setenv changes the
  // variable.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto xdg = keep("XDG_DATA_HOME");
  auto home = keep("HOME");
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  ::setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(DefaultDataDirectory("pinyinrun"), "/data/xdg/pinyinrun");
  ::setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
  // A relative XDG_DATA_HOME is ignored as if it were unset, so the path under HOME is used.
  EXPECT_EQ(DefaultDataDirectory("pinyinrun"), "/home/kid/.local/share/pinyinrun");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDirectory("pinyinrun"), "/home/kid/.local/share/pinyinrun");
  // A variable that was unset before is unset again, not left as an empty text. The checks above
  // don't return early, so these lines run even after a mismatch.
  xdg ? ::setenv("XDG_DATA_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

TEST(PreferenceStoreFormat, EnsureDirectoryCreatesParentsAndNamesFailures) {
  fs::path base = fs::temp_directory_path() / ("pinyinrun-ensure-" + std::to_string(::getpid()));
  fs::remove_all(base);
  std::string error;
  EXPECT_TRUE(EnsureDirectory((base / "a" / "b").string(), error)) << error;
  EXPECT_TRUE(fs::is_directory(base / "a" / "b"));
  EXPECT_TRUE(EnsureDirectory((base / "a" / "b").string(), error));  // already there
  WriteFile(base / "file", "x");
  // A plain file at the path is not a directory, so the call fails and the message names the path.
  EXPECT_FALSE(EnsureDirectory((base / "file").string(), error));
  EXPECT_NE(error.find((base / "file").string()), std::string::npos);
  fs::remove_all(base);
}

}  // namespace
