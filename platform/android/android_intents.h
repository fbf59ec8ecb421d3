#pragma once
// Desktop implementations of the Android classes the app uses to open system screens:
//   "android.app.Activity"          the running activity: getSystemService(name) gives the named
//                                   system service ("wifi" only; others are null, as on a
//                                   device without them), startActivity(intent) starts the screen
//                                   the intent's action names
//   "android.net.wifi.WifiManager"  static ACTION_PICK_WIFI_NETWORK, the picker's action
//   "android.content.Intent"        new Intent(action), getAction()
// Starting the Wi-Fi picker's intent opens the desktop picker (Reachability::OpenWifiPicker).
// An action no screen handles, or a picker that is unavailable, fails like the phone's
// "no activity found" exception: the bridge logs one error and startActivity yields nothing.
// They are registered with JavaClassRegistry when the program starts.

#include <string>

namespace tf {

class AndroidJavaObject;

inline constexpr const char* ActivityClass = "android.app.Activity";
inline constexpr const char* WifiManagerClass = "android.net.wifi.WifiManager";
inline constexpr const char* IntentClass = "android.content.Intent";
/// The name getSystemService takes for the Wi-Fi service.
inline constexpr const char* WifiServiceName = "wifi";

/// The action `intent` was built with; "" for an object that is not an intent built by its
/// constructor. Any thread.
std::string IntentAction(const AndroidJavaObject& intent);

}  // namespace tf
