#pragma once
// AnalyticsType: the names of the game's AppMetrica events.

#include <cstdint>

enum class AnalyticsType : std::int32_t { Extras = 0, GameData = 1 };

/// "Extras" or "GameData"; the decimal value for a value without a name.
const char* AnalyticsTypeName(AnalyticsType type);
