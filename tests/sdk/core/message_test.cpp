/*
 * Checks how a tag and a message become one log line, and which logger method receives it. Most
 * tests put a spy in place of the Java logger class and read the recorded calls back. The others
 * check the naming of tags, the console logger used in the editor and a call made while the
 * plug-in class is absent. The Java class registry is shared by the process, so a test that
 * replaces the class puts it back.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/android/android_java.h"
#include "platform/android/android_plugins.h"
#include "sdk/core/logger_service.h"
#include "sdk/core/message.h"

namespace Monetization {
namespace {

// Stands in for the device's logger plug-in and remembers which static method got which line.
class LoggerPluginSpy {
 public:
  // Registers a class whose three static methods write to this object. Register returns the
  // definition it replaces, which is kept for the destructor.
  LoggerPluginSpy() {
    auto def = std::make_shared<tf::JavaClassDefinition>();
    for (const char* method : {"logMessage", "logWarning", "logError"})
      def->staticMethods.emplace_back(method, [this, method](const tf::JavaArgs& args) {
        std::lock_guard lock(mutex);
        // A call without exactly one argument is recorded as, say, "<2 args>", so it fails the
        // comparison instead of being read as a line.
        calls.push_back({method, args.size() == 1 ? tf::JavaString(args[0]) : "<" + std::to_string(args.size()) + " args>"});
        return tf::JavaValue{};
      });
    original_ = tf::JavaClassRegistry::Register(tf::LoggerPluginClass, def);
  }
  // The registered methods hold a pointer to this spy, so they must be out of the registry before
  // it goes away.
  ~LoggerPluginSpy() { tf::JavaClassRegistry::Register(tf::LoggerPluginClass, original_); }

  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> calls;

 private:
  std::shared_ptr<const tf::JavaClassDefinition> original_;
};

TEST(MessageTest, EachLevelReachesItsPluginMethodAsOneTaggedLine) {
  LoggerPluginSpy spy;
  Message::Log(Tag::SDK, "Initializing Ads");
  Message::LogWarning(Tag::Consent, "GatherConsent");
  Message::LogError(Tag::Applovin, "BANNER FAILED TO LOAD : no fill");
  // An empty message still gives the tag and the space after it.
  Message::Log(Tag::AppCycle, "");
  const std::vector<std::pair<std::string, std::string>> expected{
      {"logMessage", "[SDK] Initializing Ads"},
      {"logWarning", "[Consent] GatherConsent"},
      {"logError", "[Applovin] BANNER FAILED TO LOAD : no fill"},
      {"logMessage", "[AppCycle] "},
  };
  EXPECT_EQ(spy.calls, expected);
}

TEST(MessageTest, ExceptionsAreOneErrorLineWithMessageAndTrace) {
  LoggerPluginSpy spy;
  // The trace part is the type name of the exception, and the whole report stays a single call to
  // logError.
  Message::LogException(Tag::Dispatcher, std::out_of_range("index 3"));
  ASSERT_EQ(spy.calls.size(), 1u);
  EXPECT_EQ(spy.calls[0].first, "logError");
  EXPECT_EQ(spy.calls[0].second, "[Dispatcher] Exception > Message : index 3, StackTrace : std::out_of_range");
}

TEST(MessageTest, TagNamesFollowTheEnumeration) {
  struct Case {
    Tag tag;
    const char* name;
  };
  // The values 9 and 42 have no name and are written as numbers.
  for (Case c : {Case{Tag::SDK, "SDK"}, Case{Tag::Admob, "Admob"}, Case{Tag::Appmetrica, "Appmetrica"},
                 Case{Tag::GameAnalytics, "GameAnalytics"}, Case{Tag::InAppReview, "InAppReview"},
                 Case{Tag::Dispatcher, "Dispatcher"}, Case{Tag::AppCycle, "AppCycle"},
                 Case{static_cast<Tag>(9), "9"}, Case{static_cast<Tag>(42), "42"}})
    EXPECT_EQ(FormatLine(c.tag, "x"), std::string("[") + c.name + "] x");
  // Pins the gap in the enumeration: InAppReview stays 10 although 9 is unnamed, so closing the
  // gap would fail here.
  EXPECT_EQ(static_cast<int>(Tag::InAppReview), 10);
}

TEST(MessageTest, EditorLoggerWritesTheSameLinesToTheConsole) {
  tf::LogCapture capture;
  MonetizationLoggerEditor editor;
  editor.Log(Tag::Admob, "a");
  editor.LogWarning(Tag::Admob, "b");
  editor.LogError(Tag::Admob, "c");
  editor.LogException(Tag::Admob, std::runtime_error("d"));
  EXPECT_EQ(capture.Count(tf::LogType::Message, "[Admob] a"), 1);
  EXPECT_EQ(capture.Count(tf::LogType::Warning, "[Admob] b"), 1);
  EXPECT_EQ(capture.Count(tf::LogType::Error, "[Admob] c"), 1);
  // The expected text ends at "StackTrace : ", so what follows it is not compared.
  EXPECT_EQ(capture.Count(tf::LogType::Error, "[Admob] Exception > Message : d, StackTrace : "), 1);
}

TEST(MessageTest, WithoutThePluginClassTheCallFailsInsideTheBridge) {
  // Registering null takes the class away. The call must still return normally, with one error
  // that names the class.
  auto original = tf::JavaClassRegistry::Register(tf::LoggerPluginClass, nullptr);
  tf::LogCapture capture;
  Message::Log(Tag::SDK, "lost");
  tf::JavaClassRegistry::Register(tf::LoggerPluginClass, original);
  EXPECT_EQ(capture.Count(tf::LogType::Error, "com.tidewharf.utils.Logger"), 1);
}

}  // namespace
}  // namespace Monetization
