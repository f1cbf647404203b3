#pragma once

namespace vk::frontend {

// The game is laid out for a portrait phone. A window wider than 9 : 16 shows the
// portrait area whole and centred, with bars at the sides; narrower windows use all
// of their width, as a tall phone does.
struct PortraitArea {
  int x = 0;  // from the window's left edge, in drawable pixels
  int width = 1;
  int height = 1;

  static PortraitArea Of(int windowWidth, int windowHeight) {
    PortraitArea a;
    a.height = windowHeight < 1 ? 1 : windowHeight;
    const int widest = a.height * 9 / 16;
    a.width = windowWidth < 1 ? 1 : windowWidth;
    if (a.width > widest && widest > 0) {
      a.x = (a.width - widest) / 2;
      a.width = widest;
    }
    return a;
  }
};

}  // namespace vk::frontend
