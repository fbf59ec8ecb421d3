#pragma once
// Facts about the machine the game runs on.

#include <string_view>

namespace tf {

class SystemInfo {
 public:
  /// Physical memory in MB (MemTotal of /proc/meminfo, else sysconf); the override when set.
  static int systemMemorySize();
  /// Makes systemMemorySize() report `megabytes` (tests, --memory style options); -1 clears.
  /// Cleared when the engine shuts down. Main thread.
  static void SetSystemMemorySizeOverride(int megabytes);
  /// MemTotal of a /proc/meminfo text in MB (rounded down); -1 when absent or malformed.
  static int ParseMemTotal(std::string_view meminfo);

  /// The decimal separator of the device's number format: ',' where its language writes decimal
  /// commas (German, French, Russian...), '.' otherwise; from the locale environment (LC_ALL,
  /// LC_NUMERIC, LANG), the override when set. Any thread.
  static char decimalSeparator();
  /// Makes decimalSeparator() answer `separator` (tests, a device setting); '\0' clears. Cleared
  /// when the engine shuts down. Any thread.
  static void SetDecimalSeparatorOverride(char separator);
  /// The separator a locale name ("de_DE.UTF-8", "en_US", "C") writes.
  static char DecimalSeparatorOf(std::string_view locale);
};

}  // namespace tf
