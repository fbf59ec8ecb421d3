#pragma once
// InGameRemoteSettings: the game's own remote keys. Each key is named after its field; the splash
// registers the defaults, so a value read before that reads zero.

#include <cstdint>

#include "sdk/remote_config/remote_value.h"

class InGameRemoteSettings {
 public:
  static inline const RemoteValue<std::int32_t> ShowAdAfterLevel{"ShowAdAfterLevel"};
  static inline const RemoteValue<std::int32_t> RateUsLevelNo{"RateUsLevelNo"};
  static inline const RemoteValue<bool> HighTargetFrameRate{"HighTargetFrameRate"};
  static inline const RemoteValue<bool> ANROperaton{"ANROperaton"};
  static inline const RemoteValue<bool> DisableLevelTransitioning{"DisableLevelTransitioning"};
  static inline const RemoteValue<bool> ShowToolsInSecondLevel{"ShowToolsInSecondLevel"};

  /// Registers the six defaults in their fixed order. Main thread.
  static void RegisterDefaults();
};
