#pragma once
// The renderer a window uses when the environment does not choose one.
//
// On a machine without a GPU, OpenGL runs on the CPU through a software rasteriser that maps
// some 60 MB of compiler and driver into the game and draws a frame slower than SDL's own
// software renderer does. Such a machine gets the software renderer, drawing straight into the
// window's shared-memory surface; a machine with a GPU keeps OpenGL. SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION in the environment still decide.

#include <filesystem>

namespace tf {

/// Whether `deviceDir` (normally /dev) has a GPU a renderer could use: a DRM render node
/// (dri/renderD*) or the NVIDIA driver's control device. Any thread.
bool HasGpu(const std::filesystem::path& deviceDir = "/dev");

/// Picks the software renderer for windows when HasGpu() is false, unless the environment names
/// a renderer. True when it did: that renderer does not wait for the display's refresh, so the
/// caller paces frames itself. Call before the first window opens. Main thread.
bool ChooseDefaultRenderer();

}  // namespace tf
