#pragma once
// What analytics reads from remote configuration (the threshold switches and counts) and the one
// thing it starts there (the fetch, once Firebase is usable). Remote configuration sits beside
// analytics, so analytics reaches it through these two hooks. The remote side installs typed
// reads, so a text that is not of the asked type falls back to the registered default there;
// until it does, values come from the installed remote link as text and the start is a logged
// no-op.

#include <functional>
#include <string>

namespace Monetization::Runtime::Analytics {

class AnalyticsRemote {
 public:
  /// One read per type asked for; each answers the value of a key.
  struct Reader {
    std::function<bool(const std::string& key)> boolean;
    std::function<float(const std::string& key)> single;
    std::function<int(const std::string& key)> integer;
  };
  /// Reads over text values, parsed as GetBool, GetFloat and GetInt describe (the remote link's
  /// texts, test tables).
  static Reader TextReader(std::function<std::string(const std::string& key)> text);
  /// Replaces how values are read; an empty reader goes back to the remote link's text values.
  /// Any thread.
  static void SetReader(Reader reader);
  /// Replaces what starting remote configuration does; nullptr: a logged no-op. Main thread.
  static void SetStarter(std::function<void()> starter);

  /// The value of `key` as a boolean (from text: "true", "1", "yes", "on"... any case). Any thread.
  static bool GetBool(const std::string& key);
  /// The value as a 32-bit float (from text: 0 when it is not a number). Any thread.
  static float GetFloat(const std::string& key);
  /// The value as a 32-bit integer (from text: 0 when it is not one). Any thread.
  static int GetInt(const std::string& key);
  /// Starts remote configuration (the Firebase network calls this once it is usable). Main thread.
  static void StartRemoteConfig();
};

}  // namespace Monetization::Runtime::Analytics
