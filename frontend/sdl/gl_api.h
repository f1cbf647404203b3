#pragma once
// The OpenGL entry points of the renderer: the desktop's through libepoxy, the
// browser's WebGL 2 through OpenGL ES 3, the subset the renderer keeps to.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define glClearDepth glClearDepthf
#else
#include <epoxy/gl.h>
#endif

namespace vk::frontend {

// The window's byte order for the kept frame: the desktop's BGRA makes handing it over
// a copy; OpenGL ES knows only RGBA.
#ifdef __EMSCRIPTEN__
inline constexpr unsigned kFramePixelFormat = GL_RGBA;
#else
inline constexpr unsigned kFramePixelFormat = GL_BGRA;
#endif

}  // namespace vk::frontend
