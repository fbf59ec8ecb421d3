#pragma once
// Puts the SDK's Android toast and its immediate-mode button on the game's screen. Tests keep
// the recording defaults; only the program installs these.

namespace tf {

/// Installs the on-screen toast and the drawn OnGUI button. Main thread, before Engine::Boot.
void InstallScreenPresenters();

}  // namespace tf
