#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "harness/game_harness.h"
#include "headless/input_script.h"

using namespace vk::frontend;

namespace {

struct Recorder : InputScriptSink {
  std::vector<std::string> log;
  int64_t frame = 0;
  bool TapPath(const std::string& path, std::string& error) override {
    if (path == "Missing/Button") {
      error = "no control at \"Missing/Button\"";
      return false;
    }
    log.push_back(std::to_string(frame) + " tap " + path);
    return true;
  }
  void TapPoint(float x, float y) override {
    log.push_back(std::to_string(frame) + " point " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  void KeyPress(char c) override { log.push_back(std::to_string(frame) + " key " + c); }
  void Pointer(PointerPhase phase, float x, float y) override {
    const char* what = phase == PointerPhase::Down ? " down " : phase == PointerPhase::Move ? " move " : " up ";
    log.push_back(std::to_string(frame) + what + std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  bool Screenshot(const std::string&, std::string& error) override {
    error = "a screenshot needs a display";
    return false;
  }
  void Back() override { log.push_back(std::to_string(frame) + " back"); }
  bool Texts(const std::string& file, std::string&) override {
    log.push_back(std::to_string(frame) + " texts " + file);
    return true;
  }
  void Quit() override { log.push_back(std::to_string(frame) + " quit"); }
};

TEST(InputScript, MalformedLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"10 tap A\nx tap B\n", "s.txt:2: \"x\" is not a frame number"},
      {"# comment\n\n5 jump\n", "s.txt:3: unknown command \"jump\" (tap, key, swipe, back, screenshot, texts, quit)"},
      {"5 swipe 900 960 100\n", "s.txt:1: swipe needs x and y where it starts and where it ends"},
      {"5 swipe 900 960 100 960 7\n", "s.txt:1: swipe needs x and y where it starts and where it ends"},
      {"5 key ab1\n", "s.txt:1: key takes letters a to z, not \"1\""},
      {"5 tap\n", "s.txt:1: tap needs an object path or x and y"},
      {"-3 quit\n", "s.txt:1: \"-3\" is not a frame number"},
      {"7 quit now\n", "s.txt:1: quit takes nothing after it"},
      {"7 texts\n", "s.txt:1: texts needs a file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, "s.txt", error).has_value());
    EXPECT_EQ(error, c.error);
  }
}

TEST(InputScript, ErrorsQuoteAShortEscapedPieceAndAByteOrderMarkIsSkipped) {
  std::string error;
  const std::string huge(5'000'000, 'x');
  EXPECT_FALSE(ParseInputScript(huge + " quit\n", "s.txt", error).has_value());
  EXPECT_EQ(error, "s.txt:1: \"" + std::string(80, 'x') + "...\" is not a frame number");

  const std::string binary("1\0\x01\x7f", 4);
  EXPECT_FALSE(ParseInputScript(binary + " quit\n", "s.txt", error).has_value());
  EXPECT_EQ(error, "s.txt:1: \"1\\x00\\x01\\x7f\" is not a frame number");

  // Cut after 80 characters, not inside one: 81 three-byte characters.
  std::string wide;
  for (int i = 0; i < 81; ++i) wide += "拼";
  EXPECT_FALSE(ParseInputScript("5 " + wide + "\n", "s.txt", error).has_value());
  EXPECT_NE(error.find(wide.substr(0, 240) + "...\""), std::string::npos) << error;

  auto script = ParseInputScript("\xEF\xBB\xBF" "10 quit\n", "s.txt", error);
  ASSERT_TRUE(script.has_value()) << error;
  ASSERT_EQ(script->commands.size(), 1u);
  EXPECT_EQ(script->commands[0].frame, 10);
}

TEST(InputScript, PlaysCommandsOnTheirFramesAndTypesOneKeyPerFrame) {
  std::string error;
  auto script = ParseInputScript(
      "3 key abc  # three frames of typing\n"
      "1 tap Builtin/UI/UI Form Instances/Home/Start\n"
      "2 tap 540 960\n"
      "4 back\n"
      "5 texts out.json\n"
      "6 quit\n",
      "s.txt", error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer player(*script);
  Recorder sink;
  for (sink.frame = 0; sink.frame < 8; ++sink.frame) ASSERT_TRUE(player.RunFrame(sink.frame, sink, error)) << error;
  EXPECT_EQ(sink.log, (std::vector<std::string>{"1 tap Builtin/UI/UI Form Instances/Home/Start",
                                                "2 point 540,960", "3 key a", "4 key b", "4 back", "5 key c",
                                                "5 texts out.json", "6 quit"}));
  EXPECT_TRUE(player.Finished());
}

// A swipe drags over a fixed number of frames and lifts where it ends, while other
// commands go on.
TEST(InputScript, ASwipeMovesFrameByFrameAndLiftsAtItsEnd) {
  std::string error;
  auto script = ParseInputScript("2 swipe 1000 900 40 900\n3 key a\n", "s.txt", error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer player(*script);
  Recorder sink;
  for (sink.frame = 0; sink.frame < 2 + InputScriptPlayer::SwipeFrames + 2; ++sink.frame)
    ASSERT_TRUE(player.RunFrame(sink.frame, sink, error)) << error;
  ASSERT_EQ(sink.log.size(), static_cast<size_t>(InputScriptPlayer::SwipeFrames + 2));
  EXPECT_EQ(sink.log.front(), "2 down 1000,900");
  EXPECT_EQ(sink.log[1], "3 move 920,900");
  EXPECT_EQ(sink.log[2], "3 key a");
  EXPECT_EQ(sink.log.back(), std::to_string(2 + InputScriptPlayer::SwipeFrames) + " up 40,900");
  EXPECT_TRUE(player.Finished());
}

TEST(InputScript, FailingCommandStopsWithItsLine) {
  std::string error;
  auto script = ParseInputScript("0 tap Missing/Button\n4 screenshot a.png\n", "s.txt", error);
  ASSERT_TRUE(script);
  Recorder sink;
  InputScriptPlayer player(*script);
  EXPECT_FALSE(player.RunFrame(0, sink, error));
  EXPECT_EQ(error, "s.txt:1: no control at \"Missing/Button\"");
  // The failed command is not tried again: frame 1 has nothing due and succeeds, and frame 4
  // reports its own error.
  EXPECT_TRUE(player.RunFrame(1, sink, error));
  EXPECT_FALSE(player.RunFrame(4, sink, error));
  EXPECT_EQ(error, "s.txt:2: a screenshot needs a display");
}

// A wrong path must not fill the memory or pass for an empty script: only a regular
// file of at most the bound is read, and the bound holds whatever the size was.
TEST(InputScript, LoadsOnlyARegularFileWithinTheBound) {
  Vaskel::test::TempDir dir;
  const std::string atBound = dir.Str() + "/at-bound.txt";
  const std::string overBound = dir.Str() + "/over-bound.txt";
  const std::string fifo = dir.Str() + "/pipe";
  {
    // Comment lines only, so the one at the bound parses; the other is a byte longer.
    std::string text;
    while (text.size() < kMaxInputScriptBytes) text += "#" + std::string(62, 'x') + "\n";
    ASSERT_EQ(text.size(), kMaxInputScriptBytes);
    std::ofstream(atBound, std::ios::binary) << text;
    std::ofstream(overBound, std::ios::binary) << text << "\n";
  }
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string error;  // empty: loads
  };
  const Case cases[] = {
      {atBound, ""},
      {overBound, overBound + ": larger than 1 MiB, too long for an input script"},
      {dir.Str(), dir.Str() + ": is a folder, not an input script"},
      {"/dev/zero", "/dev/zero: is not a regular file (a device or a pipe), not an input script"},
      {fifo, fifo + ": is not a regular file (a device or a pipe), not an input script"},
      {dir.Str() + "/missing.txt", dir.Str() + "/missing.txt: cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    auto script = LoadInputScript(c.path, error);
    EXPECT_EQ(script.has_value(), c.error.empty());
    EXPECT_EQ(error, c.error);
    if (script) {
      EXPECT_TRUE(script->commands.empty());
    }
  }
}

}  // namespace
