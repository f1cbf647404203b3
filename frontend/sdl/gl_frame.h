#pragma once

namespace vk::frontend {

// The picture a frame is drawn into before it goes to the window, kept from frame to
// frame. The window itself has no depth buffer and the depth buffer here is attached
// only while world shapes are drawn: a software driver draws flat, depth-free pictures
// on a path several times faster than its general one, and a kept picture lets a frame
// draw only what changed.
class GlFrame {
 public:
  ~GlFrame() { Destroy(); }
  // Makes the frame current at w x h, made again (and its content lost) when the size
  // changes; false when the driver refuses it. `fresh` tells whether the content was lost.
  bool Begin(int w, int h, bool& fresh);
  // Attaches or detaches the depth buffer.
  void UseDepth(bool on);
  bool DepthAttached() const { return depthAttached_; }
  // Back to the current frame after drawing elsewhere.
  void Rebind() const;
  unsigned ColorTexture() const { return color_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Destroy();

 private:
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool depthAttached_ = false;
};

}  // namespace vk::frontend
