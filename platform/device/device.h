#pragma once
// Device services the game asks of the phone: opening a web address in the system browser and
// keeping the screen awake. In headless runs addresses are recorded and nothing opens.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

/// Values of Screen::sleepTimeout() besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Device {
 public:
  /// Opens `url` in the system browser (xdg-open, the address passed as one argument, never
  /// through a shell). Only http, https and mailto addresses without spaces or control
  /// characters are accepted. Headless runs record the address instead. False (and one warning)
  /// for a refused address or an opener that did not start. An opener that starts but finds no
  /// browser is known only when it exits with a failure status: then one warning is logged and
  /// `onNotOpened` runs on the main thread at a later frame start. Main thread.
  static bool OpenURL(std::string_view url, std::function<void()> onNotOpened = {});
  /// Whether OpenURL would accept `url`.
  static bool IsOpenableURL(std::string_view url);
  /// Addresses OpenURL accepted since the engine initialised, oldest first.
  static const std::vector<std::string>& OpenedURLs();

  /// Whether addresses are launched (window runs) or only recorded (headless runs, the default
  /// picked at engine start-up). Main thread.
  static bool launchesURLs();
  static void SetLaunchesURLs(bool launch);
  /// The program given each address as its single argument, looked up on PATH ("xdg-open").
  static void SetURLOpener(std::string program);
  /// Waits until every program started by OpenURL has exited. Tests; main thread.
  static void WaitForLaunchedPrograms();

  /// Whether the screen is currently kept from dimming (Screen::sleepTimeout() is NeverSleep),
  /// as last applied at a frame start.
  static bool screenKeptAwake();
};

}  // namespace tf
