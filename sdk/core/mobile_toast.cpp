/*
 * Shows a toast by calling Java step by step: current activity, toast class, duration constant,
 * makeText, show. A step that yields nothing usable throws, so one handler at the end deals with
 * every such failure.
 */
#include "sdk/core/mobile_toast.h"

#include <stdexcept>

#include "platform/android/android_java.h"
#include "platform/android/android_plugins.h"
#include "platform/engine/debug.h"

namespace Monetization {

void MobileToast::Show(const std::string& message, bool isLong) {
  try {
    auto activity = tf::JavaObject(tf::AndroidJavaClass(tf::PlayerActivityClass).GetStatic("currentActivity"));
    if (!activity) throw std::runtime_error("no current activity");
    tf::AndroidJavaClass toastClass(tf::ToastClass);
    // The duration is read from the toast class, and the check below confirms that an integer came
    // back.
    const tf::JavaValue duration = toastClass.GetStatic(isLong ? "LENGTH_LONG" : "LENGTH_SHORT");
    if (!std::holds_alternative<int>(duration)) throw std::runtime_error("toast durations are unavailable");
    auto toast = tf::JavaObject(toastClass.CallStatic("makeText", {activity, message, duration}));
    if (!toast) throw std::runtime_error("makeText gave no toast");
    toast->Call("show");
  } catch (const std::exception& e) {
    tf::Debug::LogException(e);
  }
}

}  // namespace Monetization
