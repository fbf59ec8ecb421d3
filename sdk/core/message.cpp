/*
 * Turns a tag and a text into one line and passes it to the logger chosen for the platform.
 * Message forwards to Logger(), whose implementation formats the line with FormatLine and hands it
 * to the Java plug-in or the engine console. Errors first go through FormatException and then take
 * the same route as error lines.
 */
#include "sdk/core/message.h"

#include <memory>
#include <typeinfo>

#include "platform/android/android_plugins.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "sdk/core/logger_service.h"
#include "sdk/core/type_name.h"

namespace Monetization {
namespace {

// The first logged line creates the logger; C++ makes the initialisation of a local static
// thread-safe, so simultaneous first calls still build just one.
ILoggerService& Logger() {
  // Made once and never replaced, so callback threads can use it without a lock.
  static const std::unique_ptr<ILoggerService> m_logger =
      tf::Application::isEditor() ? std::unique_ptr<ILoggerService>(new MonetizationLoggerEditor())
                                  : std::unique_ptr<ILoggerService>(new MonetizationLoggerAndroid());
  return *m_logger;
}

}  // namespace

// The switch has no default, so a value that matches no case falls through to the return below and
// is printed as its number. A new tag needs a case here to show a name.
std::string TagName(Tag tag) {
  switch (tag) {
    case Tag::SDK: return "SDK";
    case Tag::Admob: return "Admob";
    case Tag::Applovin: return "Applovin";
    case Tag::Consent: return "Consent";
    case Tag::Firebase: return "Firebase";
    case Tag::Adjust: return "Adjust";
    case Tag::Appmetrica: return "Appmetrica";
    case Tag::GameAnalytics: return "GameAnalytics";
    case Tag::CustomEvent: return "CustomEvent";
    case Tag::InAppReview: return "InAppReview";
    case Tag::Dispatcher: return "Dispatcher";
    case Tag::AppCycle: return "AppCycle";
  }
  return std::to_string(static_cast<int>(tag));
}

// For example, Tag::SDK with "ready" gives "[SDK] ready".
std::string FormatLine(Tag tag, const std::string& text) { return std::string("[") + TagName(tag) + "] " + text; }

std::string FormatException(const std::exception& error) {
  // Applied to a reference to a polymorphic class, typeid gives the thrown type, so a
  // std::runtime_error is named as such and not as std::exception.
  return std::string("Exception > Message : ") + error.what() + ", StackTrace : " + ReadableTypeName(typeid(error));
}

MonetizationLoggerAndroid::MonetizationLoggerAndroid() : m_logger(tf::LoggerPluginClass) {}

void MonetizationLoggerAndroid::Log(Tag tag, const std::string& text) {
  m_logger.CallStatic("logMessage", {FormatLine(tag, text)});
}
void MonetizationLoggerAndroid::LogWarning(Tag tag, const std::string& text) {
  m_logger.CallStatic("logWarning", {FormatLine(tag, text)});
}
void MonetizationLoggerAndroid::LogError(Tag tag, const std::string& text) {
  m_logger.CallStatic("logError", {FormatLine(tag, text)});
}
void MonetizationLoggerAndroid::LogException(Tag tag, const std::exception& error) {
  // LogError adds the tag, so the text passed here must not carry it already.
  LogError(tag, FormatException(error));
}

void MonetizationLoggerEditor::Log(Tag tag, const std::string& text) { tf::Debug::Log(FormatLine(tag, text)); }
void MonetizationLoggerEditor::LogWarning(Tag tag, const std::string& text) {
  tf::Debug::LogWarning(FormatLine(tag, text));
}
void MonetizationLoggerEditor::LogError(Tag tag, const std::string& text) {
  tf::Debug::LogError(FormatLine(tag, text));
}
void MonetizationLoggerEditor::LogException(Tag tag, const std::exception& error) {
  tf::Debug::LogError(FormatLine(tag, FormatException(error)));
}

void Message::Log(Tag tag, const std::string& text) { Logger().Log(tag, text); }
void Message::LogWarning(Tag tag, const std::string& text) { Logger().LogWarning(tag, text); }
void Message::LogError(Tag tag, const std::string& text) { Logger().LogError(tag, text); }
void Message::LogException(Tag tag, const std::exception& error) { Logger().LogException(tag, error); }

}  // namespace Monetization
