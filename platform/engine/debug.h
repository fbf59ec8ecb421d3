#pragma once
// The engine console: every diagnostic line of the game and the engine goes through here, then
// to spdlog. Tests capture lines with LogCapture instead of parsing standard error.
//
// The console itself shows what a person running the game cares about: announcements (a level
// started or won, an ad shown or closed, the network lost), warnings and errors. Every other
// line goes only to the log file (the device log installs itself as the file writer), unless
// the console is verbose.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

enum class LogType { Message, Warning, Error, Exception };

struct LogEntry {
  LogType type;
  std::string text;
};

class Debug {
 public:
  /// Writes one line at message level. Any thread.
  static void Log(std::string_view text);
  /// Writes one line at warning level. Any thread.
  static void LogWarning(std::string_view text);
  /// Writes one line at error level. Any thread.
  static void LogError(std::string_view text);
  /// Writes the exception's what() at error level, marked as an exception. Any thread.
  static void LogException(const std::exception& error);
  /// Writes one line of the given type. Any thread.
  static void Write(LogType type, std::string_view text);
  /// Writes one message-level line that the console always shows. Any thread.
  static void Announce(std::string_view text);

  /// Whether the console shows every line, not only announcements, warnings and errors.
  /// Off by default. Any thread.
  static void SetVerbose(bool verbose);
  static bool IsVerbose();
  /// Where every line also goes (the log file); none by default. Set at start-up.
  static void SetFileWriter(std::function<void(LogType, std::string_view)> writer);

 private:
  static void Emit(LogType type, std::string_view text, bool announced);
};

/// Collects every console line written while it exists (nesting allowed). For tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  /// Number of lines of this type whose text contains `fragment` (every line when empty).
  int Count(LogType type, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  friend class Debug;
  void Add(const LogEntry& entry);
  mutable std::vector<LogEntry> entries_;
};

}  // namespace tf
