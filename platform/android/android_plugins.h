#pragma once
// Desktop implementations of the Java classes the app calls through the bridge:
//   "com.tidewharf.utils.Logger"      static logMessage / logWarning / logError (one text): the
//                                     device log, written through spdlog to standard error and
//                                     appended to <data-dir>/device.log
//   "com.tidewharf.utils.DeviceInfo"  static getAdvertisingId(activity): a per-installation id,
//                                     made once and kept in <data-dir>/advertising_id
//   "android.widget.Toast"            static LENGTH_SHORT / LENGTH_LONG, static makeText(activity,
//                                     text, duration) returning a toast whose show() presents it
//   PlayerActivityClass               static currentActivity (the activity: android_intents.h)
// They are registered with JavaClassRegistry when the program starts.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/debug.h"

namespace tf {

inline constexpr const char* LoggerPluginClass = "com.tidewharf.utils.Logger";
inline constexpr const char* DeviceInfoPluginClass = "com.tidewharf.utils.DeviceInfo";
inline constexpr const char* ToastClass = "android.widget.Toast";
/// Values of the toast's static duration fields.
inline constexpr int ToastLengthShort = 0;
inline constexpr int ToastLengthLong = 1;

/// Collects every line the device logger receives while it exists (nesting allowed). For tests.
class DeviceLogCapture {
 public:
  DeviceLogCapture();
  ~DeviceLogCapture();
  DeviceLogCapture(const DeviceLogCapture&) = delete;
  DeviceLogCapture& operator=(const DeviceLogCapture&) = delete;

  /// Lines received so far (Message, Warning or Error), oldest first. Any thread.
  std::vector<LogEntry> Entries() const;
  /// Whether any line of any level equals `line` exactly. Any thread.
  bool Has(const std::string& line) const;
  /// Lines of `type` containing `fragment`. Any thread.
  int Count(LogType type, const std::string& fragment = {}) const;

 private:
  friend struct DeviceLogSink;
  std::vector<LogEntry> entries_;
};

/// One toast as it was asked for.
struct ToastRecord {
  std::string text;
  bool isLong = false;
};

/// Where a shown toast goes. The desktop default writes it to the console; the UI layer puts
/// its on-screen toast here when it exists.
class IToastPresenter {
 public:
  virtual ~IToastPresenter() = default;
  /// Presents `text` for a short or long time. Called on the thread that called show().
  virtual void Present(const std::string& text, bool isLong) = 0;
};

class AndroidToasts {
 public:
  /// Replaces the presenter; nullptr restores the console default. Main thread.
  static void SetPresenter(std::shared_ptr<IToastPresenter> presenter);
  /// Every toast shown since the engine initialised, oldest first. Any thread.
  static std::vector<ToastRecord> Shown();
  static void ClearShown();
};

}  // namespace tf
