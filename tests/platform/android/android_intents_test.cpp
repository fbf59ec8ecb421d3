/*
 * Starts Android intents through the Java bridge and checks what reaches the desktop side. An
 * intent with the Wi-Fi pick action must raise the request counter in Reachability by one, while
 * the refused starts must leave it alone, return an empty value and log errors. That counter and
 * the picker's availability are static state, so the tests compare the counter before and after
 * and set the availability themselves. A LogCapture is opened just ahead of the calls whose errors
 * are counted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/android/android_intents.h"
#include "platform/android/android_java.h"
#include "platform/device/reachability.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

using AndroidIntentsTest = testing::EngineTest;

// The calls the no-internet panel makes to open the Wi-Fi picker, through the bridge only.
JavaValue StartIntent(const JavaValue& action) {
  return CurrentActivity()->Call("startActivity", {AndroidJavaObject::New(IntentClass, {action})});
}

TEST_F(AndroidIntentsTest, ThePickWifiIntentStartedOnTheActivityOpensTheDesktopPicker) {
  auto activity = AndroidJavaClass(PlayerActivityClass).GetStatic("currentActivity");
  ASSERT_NE(JavaObject(activity), nullptr);
  auto wifi = JavaObject(JavaObject(activity)->Call("getSystemService", {std::string(WifiServiceName)}));
  ASSERT_NE(wifi, nullptr);
  EXPECT_EQ(wifi->className(), WifiManagerClass);
  const std::string action = JavaString(AndroidJavaClass(WifiManagerClass).GetStatic("ACTION_PICK_WIFI_NETWORK"));
  EXPECT_EQ(action, PickWifiNetworkAction);

  // Opened after the service and field lookups, so the zero-error check covers building and
  // starting the intent.
  LogCapture console;
  auto intent = AndroidJavaObject::New(IntentClass, {action});
  EXPECT_EQ(JavaString(intent->Call("getAction")), action);
  const int before = Reachability::WifiPickerRequests();
  JavaObject(activity)->Call("startActivity", {intent});
  EXPECT_EQ(Reachability::WifiPickerRequests() - before, 1);
  EXPECT_EQ(console.Count(LogType::Error), 0);
}

TEST_F(AndroidIntentsTest, IntentsNoScreenHandlesFailWithOneErrorAndOpenNothing) {
  struct Case {
    const char* what;
    // Set again for every row, so the false of the second row does not reach the third.
    bool pickerAvailable;
    int errors;
    std::function<JavaValue()> call;
  };
  const std::vector<Case> cases{
      {"an action without a screen", true, 1, [] { return StartIntent(std::string("android.settings.NFC_SETTINGS")); }},
      {"a device without the picker", false, 1, [] { return StartIntent(std::string(PickWifiNetworkAction)); }},
      {"something that is not an intent", true, 1,
       [] { return CurrentActivity()->Call("startActivity", {std::string(PickWifiNetworkAction)}); }},
      // the constructor refuses, then the activity refuses the empty intent
      {"an intent without an action", true, 2,
       [] { return CurrentActivity()->Call("startActivity", {AndroidJavaObject::New(IntentClass)}); }},
  };
  for (const Case& c : cases) {
    Reachability::SetWifiPickerAvailable(c.pickerAvailable);
    const int before = Reachability::WifiPickerRequests();
    LogCapture console;
    // The call runs inside this check, so the counter must be read and the capture opened before
    // it, and both compared after it.
    EXPECT_TRUE(IsEmpty(c.call())) << c.what;
    EXPECT_EQ(console.Count(LogType::Error), c.errors) << c.what;
    EXPECT_EQ(Reachability::WifiPickerRequests(), before) << c.what;
  }
  // The last row already leaves this true; setting it here keeps later tests independent of the
  // order of the rows.
  Reachability::SetWifiPickerAvailable(true);
}

TEST_F(AndroidIntentsTest, OnlyTheWifiServiceExistsAndAnUnknownServiceIsNull) {
  LogCapture console;
  EXPECT_NE(JavaObject(CurrentActivity()->Call("getSystemService", {std::string("wifi")})), nullptr);
  // An unknown service is a normal answer: empty and without an error, unlike an unhandled intent
  // above.
  EXPECT_TRUE(IsEmpty(CurrentActivity()->Call("getSystemService", {std::string("vibrator_manager")})));
  EXPECT_EQ(console.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace tf
