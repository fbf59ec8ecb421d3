#pragma once
// Message: the one entry point every SDK class logs through. It filters nothing; the logger it
// holds is picked once, on first use: the editor's console in the editor, the device logger
// plug-in everywhere else.

#include <exception>
#include <string>

#include "sdk/core/tag.h"

namespace Monetization {

class Message {
 public:
  /// Logs "[<tag>] <text>" at message level. Any thread.
  static void Log(Tag tag, const std::string& text);
  /// Logs "[<tag>] <text>" at warning level. Any thread.
  static void LogWarning(Tag tag, const std::string& text);
  /// Logs "[<tag>] <text>" at error level. Any thread.
  static void LogError(Tag tag, const std::string& text);
  /// Logs the error as "Exception > Message : ..., StackTrace : ..." at error level. Any thread.
  static void LogException(Tag tag, const std::exception& error);
};

}  // namespace Monetization
