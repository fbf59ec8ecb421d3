#pragma once
// What analytics reads from remote configuration (the threshold switches and counts) and the one
// thing it starts there (the fetch, once Firebase is usable). Remote configuration sits beside
// analytics, so analytics reaches it through these two hooks; until the remote side installs its
// own, values come from the installed remote link as text and the start is a logged no-op.

#include <functional>
#include <string>

namespace Monetization::Runtime::Analytics {

class AnalyticsRemote {
 public:
  using Reader = std::function<std::string(const std::string& key)>;
  /// Replaces how values are read; nullptr goes back to the remote link's text values. Main thread.
  static void SetReader(Reader reader);
  /// Replaces what starting remote configuration does; nullptr: a logged no-op. Main thread.
  static void SetStarter(std::function<void()> starter);

  /// The value of `key` read as a boolean ("true", "1", "yes", "on"... any case); false otherwise.
  static bool GetBool(const std::string& key);
  /// The value read as a 32-bit float; 0 when it is not a number.
  static float GetFloat(const std::string& key);
  /// The value read as a 32-bit integer; 0 when it is not one.
  static int GetInt(const std::string& key);
  /// Starts remote configuration (the Firebase network calls this once it is usable). Main thread.
  static void StartRemoteConfig();
};

}  // namespace Monetization::Runtime::Analytics
