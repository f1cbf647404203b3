#pragma once
#include <functional>
#include <string>

#include "harness/game_harness.h"
#include "ui/ui_form_id.h"

namespace Vaskel::test {

// Drives the game's screens by form and control name, as a player sees them: waits
// for a form, finds a control below it, taps it once it shows, reads its text.
class FormDriver {
 public:
  explicit FormDriver(GameHarness& game) : game_(game) {}

  bool WaitFor(const std::function<bool()>& ready, int maxFrames);
  bool FormOpen(UIFormId id) const;
  bool WaitForForm(UIFormId id, int maxFrames = 900);
  bool WaitForFormGone(UIFormId id, int maxFrames = 900);
  // The path of the named control below the open form; empty when there is none.
  std::string PathIn(UIFormId id, const std::string& name) const;
  std::string TextIn(UIFormId id, const std::string& name) const;
  bool Shown(UIFormId id, const std::string& name) const;
  // Waits for the control to show, taps it and lets the tap land.
  bool Tap(UIFormId id, const std::string& name, int maxFrames = 600);
  // The product the parents' gate asks for, read off the screen as a grown-up reads it;
  // -1 when no question shows.
  int ParentGateAnswer() const;
  // Types the number on the gate's pad and confirms it.
  bool TypeOnParentPad(int number);
  // The home screen's card of that index, the list scrolled to its end first when the
  // card is not built yet (the list builds only what shows); null when there is none.
  vk::engine::SceneObject* HomeCard(int index);

 private:
  GameHarness& game_;
};

}  // namespace Vaskel::test
