#pragma once
#include <cstdint>
#include <string>
#include <vector>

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
  void Swap();
  bool HasVsync() const { return vsync_; }
  // Reads the back buffer of the frame just drawn (before Swap) as RGBA rows, top first.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const;
  bool SavePng(const std::string& file, std::string& error) const;
  SDL_Window* Raw() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool fullscreen_ = false;
};

}  // namespace vk::frontend
