/*
 * Exercises the Java bridge through the classes behind it: the logger plugin, the device info
 * plugin and toasts. Bad lookups must log errors and yield empty values instead of throwing.
 * Logger calls are followed to three places: the in-memory capture, the device.log file in the
 * persistent data folder, and stderr. The log file and the advertising id both depend on that
 * folder, so the fixture points it at a temporary directory before each test and some tests move
 * it midway.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/android/android_java.h"
#include "platform/android/android_plugins.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class AndroidBridgeTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = TempDir();
    Application::SetPersistentDataPath(dir);
  }
  // Kept so that tests can read device.log back and return to the same folder after moving away.
  std::filesystem::path dir;
};

TEST_F(AndroidBridgeTest, UnknownClassesMethodsAndFieldsLogOneErrorAndYieldNothing) {
  struct Case {
    const char* what;
    std::function<JavaValue()> call;
  };
  const std::vector<Case> cases{
      {"static call on a missing class", [] { return AndroidJavaClass("no.such.Class").CallStatic("f"); }},
      {"missing static method", [] { return AndroidJavaClass(LoggerPluginClass).CallStatic("nope", {"x"}); }},
      {"missing static field", [] { return AndroidJavaClass(ToastClass).GetStatic("LENGTH_HUGE"); }},
      {"missing instance method", [] { return CurrentActivity()->Call("finish"); }},
      {"wrong arguments", [] { return AndroidJavaClass(LoggerPluginClass).CallStatic("logMessage", {1}); }},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so every count starts from zero.
    LogCapture capture;
    EXPECT_TRUE(IsEmpty(c.call())) << c.what;
    EXPECT_EQ(capture.Count(LogType::Error), 1) << c.what;
  }
  LogCapture capture;
  // The result is used without a null check: even for a missing class New must hand back an
  // object. Creating it logs the first error and calling it the second, hence 2 below.
  auto object = AndroidJavaObject::New("no.such.Class");
  EXPECT_TRUE(IsEmpty(object->Call("anything")));
  EXPECT_EQ(capture.Count(LogType::Error), 2);
}

TEST_F(AndroidBridgeTest, LoggerPluginWritesEachLevelToTheDeviceLogFile) {
  AndroidJavaClass logger(LoggerPluginClass);
  DeviceLogCapture capture;
  logger.CallStatic("logMessage", {"[SDK] one"});
  logger.CallStatic("logWarning", {"[SDK] two"});
  logger.CallStatic("logError", {"[SDK] three"});
  EXPECT_EQ(capture.Count(LogType::Message, "[SDK] one"), 1);
  EXPECT_EQ(capture.Count(LogType::Warning, "[SDK] two"), 1);
  EXPECT_EQ(capture.Count(LogType::Error, "[SDK] three"), 1);
  // Nothing is closed or flushed by the test first, so the lines must be in the file by the time
  // the calls return.
  std::ifstream in(dir / "device.log");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  for (const char* line : {"I/TinyFixes: [SDK] one", "W/TinyFixes: [SDK] two", "E/TinyFixes: [SDK] three"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// The console shows the SDK's errors, each once, and nothing routine; the file keeps every line,
// and a verbose console shows it all.
TEST_F(AndroidBridgeTest, TheConsoleShowsEachSdkErrorOnceAndTheFileKeepsEveryLine) {
  AndroidJavaClass logger(LoggerPluginClass);
  // Makes the same six calls each time, one message, one warning and four errors of which three
  // are identical, and returns what they wrote to stderr. Verbose is a static setting, so it is
  // switched off again before returning.
  auto run = [&](bool verbose) {
    Debug::SetVerbose(verbose);
    ::testing::internal::CaptureStderr();
    logger.CallStatic("logMessage", {"[Applovin] BANNER IS LOADED"});
    logger.CallStatic("logWarning", {"[Applovin] BANNER IS LOADING"});
    for (int i = 0; i < 3; ++i) logger.CallStatic("logError", {"[Applovin] BANNER FAILED TO LOAD : No Fill"});
    logger.CallStatic("logError", {"[SDK] Ads stopped: missing configuration object"});
    Debug::SetVerbose(false);
    return ::testing::internal::GetCapturedStderr();
  };
  auto count = [](const std::string& text, const std::string& part) {
    size_t n = 0;
    // Moving on by one character counts overlapping matches too: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  const std::string quiet = run(false);
  EXPECT_EQ(count(quiet, "BANNER FAILED TO LOAD"), 1u) << quiet;
  EXPECT_EQ(count(quiet, "missing configuration object"), 1u) << quiet;
  // The searched text is the common start of BANNER IS LOADED and BANNER IS LOADING, so one count
  // covers both the message and the warning: 0 when quiet, 2 when verbose.
  EXPECT_EQ(count(quiet, "BANNER IS LOAD"), 0u) << quiet;
  // Runs second on purpose: errors the quiet run has already shown must still appear, all three
  // times, once the console is verbose.
  const std::string verbose = run(true);
  EXPECT_EQ(count(verbose, "BANNER FAILED TO LOAD"), 3u) << verbose;
  EXPECT_EQ(count(verbose, "BANNER IS LOAD"), 2u) << verbose;

  std::ifstream in(dir / "device.log");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The file ignores the verbose setting: two runs of three identical errors give 6, and two runs
  // of one warning give 2.
  EXPECT_EQ(count(text, "E/TinyFixes: [Applovin] BANNER FAILED TO LOAD : No Fill"), 6u);
  EXPECT_EQ(count(text, "W/TinyFixes: [Applovin] BANNER IS LOADING"), 2u);
}

// The log file moves with the data folder; the same folder set again is no move, so the
// console still remembers the errors it has shown.
TEST_F(AndroidBridgeTest, TheDeviceLogFollowsTheDataFolder) {
  AndroidJavaClass logger(LoggerPluginClass);
  // Opens the file anew on each call, so it sees the current content; a file that cannot be opened
  // reads as an empty string.
  auto fileText = [](const std::filesystem::path& folder) {
    std::ifstream in(folder / "device.log");
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  logger.CallStatic("logMessage", {"[SDK] before the move"});
  const std::filesystem::path moved = dir / "moved";
  std::filesystem::create_directories(moved);
  Application::SetPersistentDataPath(moved);
  logger.CallStatic("logMessage", {"[SDK] after the move"});
  // Checked in both directions: each line is in the folder that was current when it was logged,
  // and is neither copied to nor repeated in the other.
  EXPECT_NE(fileText(dir).find("[SDK] before the move"), std::string::npos);
  EXPECT_EQ(fileText(dir).find("[SDK] after the move"), std::string::npos);
  EXPECT_NE(fileText(moved).find("[SDK] after the move"), std::string::npos);
  EXPECT_EQ(fileText(moved).find("[SDK] before the move"), std::string::npos);

  ::testing::internal::CaptureStderr();
  logger.CallStatic("logError", {"[SDK] one failure"});
  // Sets the folder already in use, between two identical errors. If this counted as a move, the
  // console would forget the first error and show the second.
  Application::SetPersistentDataPath(moved);
  logger.CallStatic("logError", {"[SDK] one failure"});
  const std::string console = ::testing::internal::GetCapturedStderr();
  // The first and last match being the same means at most one occurrence. That also holds when
  // there is none, as both are then npos, so the next check rules that out.
  EXPECT_EQ(console.find("one failure"), console.rfind("one failure")) << console;
  EXPECT_NE(console.find("one failure"), std::string::npos) << console;
}

TEST_F(AndroidBridgeTest, AdvertisingIdIsStablePerDataDirectory) {
  AndroidJavaClass info(DeviceInfoPluginClass);
  const std::string first = JavaString(info.CallStatic("getAdvertisingId", {CurrentActivity()}));
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(JavaString(info.CallStatic("getAdvertisingId", {CurrentActivity()})), first);
  Application::SetPersistentDataPath(dir / "other");
  // The new folder does not exist yet and must be created before the id is asked for there.
  std::filesystem::create_directories(Application::persistentDataPath());
  EXPECT_NE(JavaString(info.CallStatic("getAdvertisingId", {CurrentActivity()})), first);
  Application::SetPersistentDataPath(dir);
  // Back in the first folder the first id returns, although another was handed out in between: the
  // id belongs to the folder, not to the latest call.
  EXPECT_EQ(JavaString(info.CallStatic("getAdvertisingId", {CurrentActivity()})), first);
  LogCapture capture;
  EXPECT_TRUE(IsEmpty(info.CallStatic("getAdvertisingId")));  // the activity is required
}

TEST_F(AndroidBridgeTest, ToastGoesThroughMakeTextAndShowToThePresenter) {
  struct Recorder : IToastPresenter {
    std::vector<std::string> seen;
    // Joins text and length into one string, so a single comparison checks both, as in "Hi/long".
    void Present(const std::string& text, bool isLong) override { seen.push_back(text + (isLong ? "/long" : "/short")); }
  };
  auto recorder = std::make_shared<Recorder>();
  AndroidToasts::SetPresenter(recorder);
  AndroidJavaClass toast(ToastClass);
  // The length is read through the bridge's static field and handed straight back to makeText, as
  // Java code would do it.
  auto made = JavaObject(toast.CallStatic("makeText", {CurrentActivity(), "Hi", toast.GetStatic("LENGTH_LONG")}));
  ASSERT_TRUE(made);
  EXPECT_TRUE(recorder->seen.empty()) << "makeText alone shows nothing";
  made->Call("show");
  // The presenter is static, so it is removed before the last checks; a failing ASSERT_EQ below
  // returns early and would otherwise leave the recorder installed.
  AndroidToasts::SetPresenter(nullptr);
  EXPECT_EQ(recorder->seen, std::vector<std::string>{"Hi/long"});
  // The list of shown toasts is separate from the presenter and still holds the toast after the
  // presenter is gone.
  ASSERT_EQ(AndroidToasts::Shown().size(), 1u);
  EXPECT_TRUE(AndroidToasts::Shown()[0].isLong);
}

}  // namespace
}  // namespace tf
