#pragma once
// Graphics: the one drawing target of the process and the primitives every renderer uses.
//
// The target is either a resizable window that shows the logical screen (Screen::width() x
// Screen::height(), letterboxed to fit) or, for headless runs, an offscreen SDL_Surface drawn by
// SDL's software renderer, which needs no display. Without an open target every draw call is a
// no-op, so headless game runs pay nothing for rendering and OnGUI logic still runs.
//
// Draw calls take logical pixels with the origin at the TOP left and y growing down (the
// drawing convention); Screen and Camera use the bottom-left origin, see ToDraw(). Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;

namespace tf {

class Texture;

struct Vertex2D {
  Vector2 position;  // logical pixels, top-left origin
  Color color = Color::White();
  Vector2 uv;  // 0..1 across the texture
};

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

struct WindowOptions {
  std::string title = "Tiny Fixes";
  /// Initial window size in real pixels, shrunk to fit the display; the logical screen is scaled
  /// into it.
  int width = 540;
  int height = 960;
};

class Graphics {
 public:
  /// Opens a window showing the logical screen; false and one error line when SDL cannot.
  static bool OpenWindow(const WindowOptions& options = {});
  /// Opens an offscreen surface of the logical screen's size; works with no display.
  static bool OpenOffscreen();
  /// Closes the target and forgets every texture uploaded to it.
  static void Close();
  static bool IsOpen();
  static bool IsWindow();
  /// Counts targets opened so far; textures re-upload when it changes.
  static std::uint64_t generation();
  /// Counts frames started with Clear, on any target.
  static std::uint64_t frame();
  static SDL_Renderer* sdl();
  static SDL_Window* window();

  /// Clears the target to `color` (the camera background), starting a frame.
  static void Clear(Color color);
  /// Shows the frame in the window (nothing offscreen).
  static void Present();

  /// Triangles with per-vertex colours; `texture` may be null for flat colour. Indices are
  /// optional (null: consecutive triples). A file image gets its pixels here, at the size these
  /// triangles stretch it to on the target.
  static void DrawTriangles(Texture* texture, const Vertex2D* vertices, int count, const int* indices = nullptr,
                            int indexCount = 0);
  static void FillRect(float x, float y, float w, float h, Color color);
  /// A rectangle with round corners of `radius` pixels (clamped to half the short side).
  static void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
  static void FillCircle(Vector2 centre, float radius, Color color);
  /// A textured quad; corners in order top-left, top-right, bottom-right, bottom-left;
  /// `uv` gives (u0, v0, u1, v1) of the texture to map onto it.
  static void DrawQuad(Texture* texture, const Vector2 corners[4], const float uv[4], Color color);
  /// A textured quad whose texture range may leave 0..1 (tiling, scrolled offsets): the quad
  /// is cut where u or v crosses a whole number so the texture repeats. Corners as DrawQuad;
  /// `colors` per corner.
  static void DrawQuadWrapped(Texture* texture, const Vector2 corners[4], float u0, float v0, float u1, float v1,
                              const Color colors[4]);
  /// Limits drawing to a rectangle (logical pixels, top left origin); ClearClip removes it.
  static void SetClip(float x, float y, float w, float h);
  static void ClearClip();

  /// Converts Screen coordinates (bottom-left origin) to drawing coordinates.
  static Vector2 ToDraw(Vector2 screen);

  /// The colour of one logical pixel of the last drawn frame (top-left origin); zero when
  /// nothing is open or the point is outside. Offscreen only reads exactly what was drawn.
  static Pixel ReadPixel(int x, int y);
  /// Writes the current frame as a PNG; false and one error line on failure.
  static bool SavePNG(const std::string& file);
  /// A copy of the frame (ARGB8888, logical size), or null; the caller owns it.
  static SDL_Surface* CaptureSurface();
};

}  // namespace tf
