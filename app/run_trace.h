#pragma once
// What the desktop and the browser programs share: the trace lines of --trace (the
// page's trace=1) and the keys of an input script.
#include <string>

#include "battle/battle_events.h"
#include "headless/input_script.h"
#include "startup/game_bootstrap.h"

namespace pinyinrun {

const char* GameStateName(Vaskel::GameState s);

// Prints "procedure: …", "state: …" and "result: …" on the output and the script's
// frame of each state and arrival on the error stream; `scriptFrame` is the input
// script's frame being run.
void InstallTrace(Vaskel::GameOptions& options, const long long* scriptFrame);

// Typed letters go to the input system, where the HUD's hidden input field takes them.
// While a battle runs without that field focused (before the HUD has opened), they
// reach the battle as the HUD would send them.
class BattleKeySink : public vk::frontend::InputScriptSink {
 public:
  explicit BattleKeySink(vk::frontend::InputScriptSink& inner) : inner_(inner) {}
  bool TapPath(const std::string& path, std::string& error) override { return inner_.TapPath(path, error); }
  void TapPoint(float x, float y) override { inner_.TapPoint(x, y); }
  void KeyPress(char letter) override;
  void Pointer(PointerPhase phase, float x, float y) override { inner_.Pointer(phase, x, y); }
  void Back() override { inner_.Back(); }
  bool Screenshot(const std::string& file, std::string& error) override { return inner_.Screenshot(file, error); }
  bool Texts(const std::string& file, std::string& error) override { return inner_.Texts(file, error); }
  void Quit() override { inner_.Quit(); }

 private:
  vk::frontend::InputScriptSink& inner_;
};

}  // namespace pinyinrun
