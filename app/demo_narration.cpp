#include "demo_narration.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr double kFramesPerSecond = 60.0;

std::string Seconds(std::int64_t frames) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames) / kFramesPerSecond);
  return text;
}

// Procedures that pass in a frame or two say nothing; the others say what a child would see.
struct Step {
  std::string_view procedure;
  std::string_view words;
};
constexpr Step kSteps[] = {
    {"ProcedureLaunch", "starting: the stored settings and sound"},
    {"ProcedurePreload", "loading the levels, the heroes, the fonts and the pictures"},
    {"ProcedureOnceAgain", "the home screen is open: a child would tap a race here"},
    {"ProcedureBattle", "a race begins: \"3\", \"2\", \"1\", \"GO\""},
};

}  // namespace

void DemoNarration::Begin(std::int64_t frames) {
  out_ << "Pinyin Run, headless";
  if (frames > 0) out_ << ": " << frames << " frames on the virtual clock (" << Seconds(frames) << " of play)";
  out_ << std::endl;
}

void DemoNarration::Procedure(const std::string& name, std::int64_t frame) {
  for (const auto& step : kSteps)
    if (step.procedure == name) Say(frame, std::string(step.words));
}

void DemoNarration::Loaded(const std::string& summary, std::int64_t frame) {
  // The preload's line reads "preload: 35 tables, ..."; the demo says it in its own words.
  constexpr std::string_view prefix = "preload: ";
  std::string_view what = summary;
  if (what.substr(0, prefix.size()) == prefix) what.remove_prefix(prefix.size());
  Say(frame, "loaded " + std::string(what));
}

void DemoNarration::End(std::int64_t frames, const std::string& dataDir) {
  out_ << "done after " << frames << " frames; the player's data is kept in " << dataDir << std::endl;
}

void DemoNarration::Say(std::int64_t frame, const std::string& what) {
  char when[32];
  std::snprintf(when, sizeof when, "%6s  ", Seconds(frame).c_str());
  out_ << when << what << std::endl;
}
