#pragma once
// Settings of the outside-service stand-ins: content/services.json, then command-line overrides.
// Each stand-in reads its own section ("remoteConfig", "ads", "consent", "analytics"...) and
// documents its members next to its code; "network.offline" is shared by all of them.

#include <filesystem>
#include <limits>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace tf {

class ServiceSettings {
 public:
  /// Reads the settings file; false and one error line when it is missing or not a JSON
  /// object (the settings are then empty and every stand-in uses its defaults). Main thread.
  static bool Load(const std::filesystem::path& file);
  /// Replaces the value at a JSON pointer ("/ads/fill"), creating the sections on the way.
  static void Override(const std::string& pointer, nlohmann::json value);
  /// The value at a JSON pointer, or `fallback` when absent or of another JSON type. Any thread.
  static nlohmann::json Get(const std::string& pointer, const nlohmann::json& fallback);
  template <class T>
  static T Value(const std::string& pointer, const T& fallback) {
    nlohmann::json v = Get(pointer, nlohmann::json(fallback));
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      // A number the type cannot hold would convert with undefined behaviour.
      if (v.is_number()) {
        double d = v.get<double>();
        if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
              d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
          return fallback;
      }
    }
    try {
      return v.get<T>();
    } catch (const nlohmann::json::exception&) {
      return fallback;
    }
  }
  /// Whether the stand-ins answer as without a network: the "/network/offline" switch, or no
  /// network the device can reach (as a real service's request would fail). Any thread; a few
  /// atomic loads, with no lock and no system call.
  static bool Offline();
  static void Reset();
};

}  // namespace tf
