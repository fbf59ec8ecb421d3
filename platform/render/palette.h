#pragma once
// The game's flat palette: every panel, button, caption and overlay picks its colours here so
// the screens read as one style.

#include "platform/engine/math.h"

namespace tf::Palette {

constexpr Color Rgb(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

inline constexpr Color Sky = Rgb(0x4F, 0xA8, 0xE0);
inline constexpr Color Night = Rgb(0x1E, 0x2A, 0x3A);
inline constexpr Color Panel = Rgb(0xFF, 0xF8, 0xEE);
inline constexpr Color PanelShade = Rgb(0xE8, 0xDC, 0xC8);
inline constexpr Color Ink = Rgb(0x2B, 0x2D, 0x42);
inline constexpr Color InkSoft = Rgb(0x6B, 0x70, 0x8C);
inline constexpr Color Accent = Rgb(0xFF, 0x8A, 0x3D);
inline constexpr Color AccentPressed = Rgb(0xD9, 0x6A, 0x22);
inline constexpr Color Positive = Rgb(0x3C, 0xC4, 0x7A);
inline constexpr Color Negative = Rgb(0xE8, 0x4A, 0x5F);
inline constexpr Color Disabled = Rgb(0xB8, 0xB8, 0xC0);
inline constexpr Color Gold = Rgb(0xFF, 0xC9, 0x3C);
inline constexpr Color Scrim = Rgb(0x10, 0x14, 0x20, 0xB0);
inline constexpr Color ToastBack = Rgb(0x32, 0x32, 0x32, 0xE6);
inline constexpr Color ToastText = Rgb(0xFF, 0xFF, 0xFF);

/// Corner radius of panels and buttons, in logical pixels.
inline constexpr float CornerRadius = 36;
inline constexpr float ButtonRadius = 28;

}  // namespace tf::Palette
