#pragma once
// Player settings that survive restarts: typed key/value pairs held in memory for cheap reads and
// written through to a small SQLite file. Without an open file the store works from memory only,
// which is how tests of other modules use it.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace tf {

class PlayerPrefs {
 public:
  /// Closes any open file, opens or creates `file` (in an existing directory) and loads it, moving a corrupt one aside to <file>.corrupt[-N]. Any thread. On failure logs one error and returns false; the store is then memory-only and empty.
  static bool Open(const std::filesystem::path& file);
  /// Checkpoints and closes the file; the store becomes memory-only and empty. Harmless when nothing is open. Any thread.
  static void Close();
  /// Whether a file is open (false means memory-only). Any thread.
  static bool IsOpen();

  /// Stores an int under `key`, replacing any value of any type; written to the file before returning. Any thread. A failed write is logged and the value is kept in memory.
  static void SetInt(const std::string& key, int value);
  /// Stores several ints in one transaction: after a crash or a failed write the file holds all of
  /// them or none (values that belong together, such as progress counters). Any thread. A failed
  /// write is logged and the values are kept in memory.
  static void SetInts(std::initializer_list<std::pair<std::string, int>> values);
  /// The int stored under `key`, or `defaultValue` (0) when the key is absent or holds another type. Any thread; no I/O.
  static int GetInt(const std::string& key, int defaultValue = 0);
  /// Stores a float under `key`, replacing any value of any type; written to the file before returning. Any thread. A failed write is logged and the value is kept in memory.
  static void SetFloat(const std::string& key, float value);
  /// The float stored under `key`, or `defaultValue` (0.0f) when the key is absent or holds another type. Any thread; no I/O.
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  /// Stores a string (any bytes) under `key`, replacing any value of any type; written to the file before returning. Any thread. A failed write is logged and the value is kept in memory.
  static void SetString(const std::string& key, const std::string& value);
  /// The string stored under `key`, or `defaultValue` ("") when the key is absent or holds another type. Any thread; no I/O.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  /// Whether `key` holds a value of any type. Any thread; no I/O.
  static bool HasKey(const std::string& key);
  /// Removes `key` (absent keys are fine) from memory and the file. Any thread. A failed write is logged.
  static void DeleteKey(const std::string& key);
  /// Removes every key from memory and the file. Any thread. A failed write is logged.
  static void DeleteAll();
  /// Checkpoints the write-ahead log into the main file and syncs it; a no-op when memory-only. Any thread. A failure is logged.
  static void Save();
};

}  // namespace tf
