#pragma once
// The size an SVG file declares on its root element, read without rasterising it: the
// rasteriser allocates that size whole, so a sprite that declares a huge canvas must be refused
// before it is drawn.

#include <optional>
#include <string_view>

#include "platform/engine/math.h"

namespace tf {

/// Largest width or height, in pixels, a sprite may declare.
inline constexpr float MaxSvgSide = 4096;

/// Width and height of the root <svg> element (its width/height attributes, else its viewBox),
/// in pixels; nullopt when the text has no root element with a usable size.
std::optional<Vector2> SvgDeclaredSize(std::string_view text);

}  // namespace tf
