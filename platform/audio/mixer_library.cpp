#include "platform/audio/mixer_library.h"

#include <dlfcn.h>

namespace tf {
namespace {

// The name every SDL2_mixer 2.x release installs its runtime library under.
constexpr const char* LibraryName = "libSDL2_mixer-2.0.so.0";

struct Loaded {
  MixerLibrary functions;
  std::string error;  // empty when every function was found
};

// The first symbol missing is the one `error` names.
template <class F>
void Resolve(void* library, const char* symbol, F& into, std::string& error) {
  into = reinterpret_cast<F>(dlsym(library, symbol));
  if (!into && error.empty()) error = std::string(LibraryName) + " has no " + symbol;
}

Loaded Open() {
  Loaded loaded;
  // Never closed: the mixer's audio thread and its finished-callback may outlive any one backend.
  void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    loaded.error = why ? why : std::string("cannot load ") + LibraryName;
    return loaded;
  }
  MixerLibrary& f = loaded.functions;
  std::string& e = loaded.error;
  Resolve(library, "Mix_OpenAudio", f.OpenAudio, e);
  Resolve(library, "Mix_CloseAudio", f.CloseAudio, e);
  Resolve(library, "Mix_AllocateChannels", f.AllocateChannels, e);
  Resolve(library, "Mix_ChannelFinished", f.ChannelFinished, e);
  Resolve(library, "Mix_LoadWAV_RW", f.LoadWAV_RW, e);
  Resolve(library, "Mix_FreeChunk", f.FreeChunk, e);
  Resolve(library, "Mix_PlayChannel", f.PlayChannel, e);
  Resolve(library, "Mix_HaltChannel", f.HaltChannel, e);
  Resolve(library, "Mix_Playing", f.Playing, e);
  Resolve(library, "Mix_Volume", f.Volume, e);
  Resolve(library, "Mix_MasterVolume", f.MasterVolume, e);
  Resolve(library, "Mix_Pause", f.Pause, e);
  Resolve(library, "Mix_Resume", f.Resume, e);
  return loaded;
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
  static const Loaded loaded = Open();
  error = loaded.error;
  return loaded.error.empty() ? &loaded.functions : nullptr;
}

bool MixerLibrary::IsLoaded() {
  void* library = dlopen(LibraryName, RTLD_LAZY | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

}  // namespace tf
