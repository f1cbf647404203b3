#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

struct SDL_Window;

namespace vk::frontend {

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string title = "Pinyin Run";
};

// The desktop window with an OpenGL 3.3 core context.
class SdlWindow {
 public:
  ~SdlWindow();
  // False with a one-line reason when there is no display or no OpenGL 3.3 context.
  bool Open(const WindowOptions& options, std::string& error);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  void ToggleFullscreen();
  // Drawable size in pixels (larger than the window size on high-DPI displays).
  void DrawableSize(int& w, int& h) const;
  bool HasVsync() const { return vsync_; }
  // Whether the window keeps its back buffer as its picture and shows parts of it,
  // rather than swapping: a software driver on X11, which copies every pixel of a swap
  // itself. The back buffer then always holds the whole last frame.
  bool ShowsParts() const { return showsParts_; }
  // Puts the frame on screen: swapped whole, or only the given rectangles (pixels, rows
  // from the top) where the window shows parts; nothing when there are none, unless the
  // window was uncovered since.
  void Show(const std::vector<engine::Rect>& changed);
  // The next Show puts everything on screen (the window lost its picture).
  void ShowWholeNext() { wholeNext_ = true; }
  // What the last Show put on screen (pixels, rows from the top): all of it after a swap.
  const std::vector<engine::Rect>& LastShown() const { return lastShown_; }
  // Reads the back buffer of the frame just drawn (before Show) as RGBA rows, top first.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const;
  bool SavePng(const std::string& file, std::string& error) const;
  SDL_Window* Raw() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool showsParts_ = false, wholeNext_ = true;
  std::vector<engine::Rect> lastShown_;
  bool fullscreen_ = false;
};

}  // namespace vk::frontend
