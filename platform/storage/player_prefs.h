#pragma once
// Player settings that survive restarts: typed key/value pairs held in memory for cheap reads and
// written to a small SQLite file by a thread of the store's own, so that no caller waits for the
// disk. Reads see a change at once; the file gets the changes in the order they were made. After
// the process dies at any moment, the file holds every change up to some point in that order (never
// a later change without the earlier ones, a SetInts group all or none) and at least every change
// made before the last Save() that returned. Without an open file the store works from memory only,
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
  /// Writes every change made so far into the file, checkpoints and closes it; the store becomes memory-only and empty. Harmless when nothing is open. Any thread.
  static void Close();
  /// Whether a file is open (false means memory-only). Any thread.
  static bool IsOpen();

  /// Stores an int under `key`, replacing any value of any type; handed to the file's writer, never waiting for the disk. Any thread. A failed write is logged and the value is kept in memory.
  static void SetInt(const std::string& key, int value);
  /// Stores several ints that reach the file in one transaction: after a crash or a failed write the
  /// file holds all of them or none (values that belong together, such as progress counters). Any
  /// thread; never waits for the disk. A failed write is logged and the values are kept in memory.
  static void SetInts(std::initializer_list<std::pair<std::string, int>> values);
  /// The int stored under `key`, or `defaultValue` (0) when the key is absent or holds another type. Any thread; no I/O.
  static int GetInt(const std::string& key, int defaultValue = 0);
  /// Stores a float under `key`, replacing any value of any type; handed to the file's writer, never waiting for the disk. Any thread. A failed write is logged and the value is kept in memory.
  static void SetFloat(const std::string& key, float value);
  /// The float stored under `key`, or `defaultValue` (0.0f) when the key is absent or holds another type. Any thread; no I/O.
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  /// Stores a string (any bytes) under `key`, replacing any value of any type; handed to the file's writer, never waiting for the disk. Any thread. A failed write is logged and the value is kept in memory.
  static void SetString(const std::string& key, const std::string& value);
  /// The string stored under `key`, or `defaultValue` ("") when the key is absent or holds another type. Any thread; no I/O.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  /// Whether `key` holds a value of any type. Any thread; no I/O.
  static bool HasKey(const std::string& key);
  /// Removes `key` (absent keys are fine) from memory and, in order with the other changes, from the file. Any thread; never waits for the disk. A failed write is logged.
  static void DeleteKey(const std::string& key);
  /// Removes every key from memory and, in order with the other changes, from the file. Any thread; never waits for the disk. A failed write is logged.
  static void DeleteAll();
  /// Returns once every change made before the call is in the file, with the write-ahead log checkpointed into the main file and synced: what must survive even a power loss. Waits for the disk; a no-op when memory-only. Any thread. A failure is logged.
  static void Save();
};

}  // namespace tf
