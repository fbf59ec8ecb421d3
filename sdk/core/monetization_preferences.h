#pragma once
// Typed stored preferences. A Preferences<T> is only a key: every Get reads the stored settings
// and every Set writes them, so two handles on one key always agree.
//
// How each type is stored:
//   bool       integer 1 / 0; reads true when the stored integer is above 0 (absent = false)
//   int        integer (absent = 0)
//   float      float (absent = 0)
//   string     text (absent = "")
//   int64_t    text with the decimal form; absent or unparsable reads 0
//   other      nothing is stored; Get gives T{}

#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/storage/player_prefs.h"

namespace Monetization {

template <class T>
struct Preferences {
  explicit Preferences(std::string key) : Key(std::move(key)) {}

  /// Writes `value` under Key (no explicit save to disk). Any thread.
  void Set(const T& value) const {
    if constexpr (std::is_same_v<T, bool>) {
      tf::PlayerPrefs::SetInt(Key, value ? 1 : 0);
    } else if constexpr (std::is_same_v<T, int>) {
      tf::PlayerPrefs::SetInt(Key, value);
    } else if constexpr (std::is_same_v<T, float>) {
      tf::PlayerPrefs::SetFloat(Key, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      tf::PlayerPrefs::SetString(Key, value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      tf::PlayerPrefs::SetString(Key, std::to_string(value));
    }
  }

  /// The stored value by the rules above. Any thread; no I/O.
  T Get() const {
    if constexpr (std::is_same_v<T, bool>) {
      return tf::PlayerPrefs::GetInt(Key, 0) > 0;
    } else if constexpr (std::is_same_v<T, int>) {
      return tf::PlayerPrefs::GetInt(Key, 0);
    } else if constexpr (std::is_same_v<T, float>) {
      return tf::PlayerPrefs::GetFloat(Key, 0.0f);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return tf::PlayerPrefs::GetString(Key);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      const std::string text = tf::PlayerPrefs::GetString(Key);
      std::int64_t value = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      return error == std::errc() && end == text.data() + text.size() ? value : 0;
    } else {
      return T{};
    }
  }

  const std::string Key;
};

/// The SDK's own stored state.
class MonetizationPreferences {
 public:
  /// The privacy policy was accepted (on any launch).
  static inline const Preferences<bool> PrivacyPolicy{"TWPrefs_PrivacyPolicy"};
  /// The consent flow has completed once.
  static inline const Preferences<bool> HasUserConsent{"TWPrefs_HasUserConsent"};
  /// Ads may be personalised.
  static inline const Preferences<bool> PersonalizedAds{"TWPrefs_PersonalizedAds"};
  /// The consent flow found the user in the regulated European area.
  static inline const Preferences<bool> ConsentEuropeanArea{"TWPrefs_ConsentEuropeanArea"};
  /// Process starts since installation.
  static inline const Preferences<int> SessionCount{"TWPrefs_SessionCount"};
};

}  // namespace Monetization
