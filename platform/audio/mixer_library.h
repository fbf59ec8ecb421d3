#pragma once
// The SDL2_mixer functions the mixer backend calls, loaded from the shared library the first
// time the backend opens instead of linked into the program. The mixer's library brings some
// thirty codec and sound-server libraries with it (about 3 MB resident); headless runs and tests
// never open the audio device and so never map any of them.

#include <SDL_mixer.h>

#include <string>

namespace tf {

struct MixerLibrary {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_MasterVolume) MasterVolume = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;

  /// The library's functions, loaded on the first call and kept for the life of the process;
  /// null, with `error` saying what is missing, when the library or one of its functions cannot
  /// be found (every later call fails the same way). Main thread.
  static const MixerLibrary* Load(std::string& error);
  /// Whether the library is mapped into the process now. Any thread.
  static bool IsLoaded();
};

}  // namespace tf
