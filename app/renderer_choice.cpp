#include "app/renderer_choice.h"

#include <SDL.h>

#include <string>
#include <system_error>

namespace tf {

bool HasGpu(const std::filesystem::path& deviceDir) {
  std::error_code error;
  if (std::filesystem::exists(deviceDir / "nvidiactl", error)) return true;
  for (auto it = std::filesystem::directory_iterator(deviceDir / "dri", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    if (it->path().filename().string().starts_with("renderD")) return true;
  return false;
}

bool ChooseDefaultRenderer() {
  if (HasGpu()) return false;
  // Hints set at the default priority give way to the same names in the environment.
  if (!SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT)) return false;
  // Without this SDL would show the software renderer's frames through an OpenGL texture,
  // loading the very driver this avoids.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  return true;
}

}  // namespace tf
