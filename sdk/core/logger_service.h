#pragma once
// ILoggerService: where Message sends SDK lines, and its two implementations: the device logger
// plug-in (the phone, and this build) and the engine console (the editor).

#include <exception>
#include <string>

#include "platform/android/android_java.h"
#include "sdk/core/tag.h"

namespace Monetization {

class ILoggerService {
 public:
  virtual ~ILoggerService() = default;
  /// Writes "[<tag>] <text>" at message level. Any thread.
  virtual void Log(Tag tag, const std::string& text) = 0;
  /// Writes "[<tag>] <text>" at warning level. Any thread.
  virtual void LogWarning(Tag tag, const std::string& text) = 0;
  /// Writes "[<tag>] <text>" at error level. Any thread.
  virtual void LogError(Tag tag, const std::string& text) = 0;
  /// Writes the error's message and stack as one error line. Any thread.
  virtual void LogException(Tag tag, const std::exception& error) = 0;
};

/// "[<tag name>] <text>", the form every SDK line takes.
std::string FormatLine(Tag tag, const std::string& text);
/// "Exception > Message : <what>, StackTrace : <trace>". C++ exceptions carry no stack; the
/// thrown type is what stands in for it.
std::string FormatException(const std::exception& error);

/// Passes each line to the app's logger plug-in class ("logMessage", "logWarning", "logError").
class MonetizationLoggerAndroid final : public ILoggerService {
 public:
  MonetizationLoggerAndroid();
  void Log(Tag tag, const std::string& text) override;
  void LogWarning(Tag tag, const std::string& text) override;
  void LogError(Tag tag, const std::string& text) override;
  void LogException(Tag tag, const std::exception& error) override;

 private:
  tf::AndroidJavaClass m_logger;
};

/// Writes each line to the engine console as a message, a warning or an error.
class MonetizationLoggerEditor final : public ILoggerService {
 public:
  void Log(Tag tag, const std::string& text) override;
  void LogWarning(Tag tag, const std::string& text) override;
  void LogError(Tag tag, const std::string& text) override;
  void LogException(Tag tag, const std::exception& error) override;
};

}  // namespace Monetization
