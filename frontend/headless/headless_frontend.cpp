#include "headless/headless_frontend.h"

#include "headless/texture_painter.h"

namespace vk::frontend {

bool HeadlessFrontend::Step() {
  if (engine_.QuitRequested()) return false;
  engine_.Tick(step_);
  PaintTextureCameras(engine_.GetScene());
  return !engine_.QuitRequested();
}

int HeadlessFrontend::Run(int frames) {
  int ran = 0;
  while (ran < frames && !engine_.QuitRequested()) {
    engine_.Tick(step_);
    PaintTextureCameras(engine_.GetScene());
    ++ran;
  }
  return ran;
}

}  // namespace vk::frontend
