#pragma once
// Overlays: screen-space drawing passes that run after the world renderers, in `order`.
// The UI registers its canvases (a painter) at CanvasOrder and the OnGUI pass at GuiOrder;
// full-screen presentations (ads, consent form, store review) and the toast add themselves
// above with positive orders. Passes run every frame, also with no target open, so they may keep
// logic (layout, immediate-mode clicks) next to their drawing; drawing then does nothing.
// Painters are passes that only draw: they run on frames with a target open and cost a
// headless frame nothing.

#include <cstdint>
#include <functional>

namespace tf {

class Overlays {
 public:
  static constexpr int CanvasOrder = -200;
  static constexpr int GuiOrder = -100;
  static constexpr int ToastOrder = 1000;

  using DrawFn = std::function<void()>;
  /// Adds a pass; lower orders draw first, equal orders in the order added. Returns an id for
  /// Remove. A pass added while the passes run first runs on the next frame. Main thread.
  static std::uint64_t Add(DrawFn draw, int order = 0);
  /// Adds a painter: a pass, as Add, that runs only when a target is open to draw on.
  static std::uint64_t AddPainter(DrawFn paint, int order = 0);
  /// Removes a pass; an unknown id is ignored. Safe to call from inside a pass: a pass removed
  /// while the passes run does not run again, not even later in that same run.
  static void Remove(std::uint64_t id);
  /// Runs the passes in order, painters only when `targetOpen` (the render module calls this
  /// once per frame).
  static void RunAll(bool targetOpen);
};

}  // namespace tf
