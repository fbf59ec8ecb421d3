#pragma once
// A raster whose rows are all alike (vertical stripes, a left-to-right gradient) draws the same
// from a few of its rows stretched over the whole, and one whose columns are alike (horizontal
// bands, a top-to-bottom gradient) from a few columns: sampling along the repeated axis reads
// the same texels either way, nearest or linear. A full-screen background of stripes or a
// flash of one colour so needs kilobytes instead of a screenful.
//
// A few texels rather than one are kept on a repeated axis: a quad drawn from part of the
// texture's range (a scrolled offset, a tiled piece) still spans whole texels of it.

#include "platform/render/raster_size.h"

struct SDL_Surface;

namespace tf {

/// Texels kept on an axis along which every line of the raster is the same.
inline constexpr int RepeatedAxisTexels = 16;

/// The size `pixels` (32 bits a pixel) can be reduced to without changing what it draws:
/// RepeatedAxisTexels on each axis along which it repeats, its own size on the others (and on
/// any no longer than that). An axis repeats when all its lines are the same but the last,
/// which may be the same colours at less alpha: the rasteriser's partly covered canvas edge,
/// which the reduced raster draws whole. Its own size when nothing repeats.
PixelSize RepeatedAxesSize(const SDL_Surface* pixels);

/// `pixels` reduced to `size` from RepeatedAxesSize, in the same format; the caller owns it.
/// Null (and `pixels` untouched) when SDL cannot allocate it.
SDL_Surface* CollapseRepeatedAxes(const SDL_Surface* pixels, PixelSize size);

}  // namespace tf
