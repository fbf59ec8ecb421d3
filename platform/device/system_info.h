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
};

}  // namespace tf
