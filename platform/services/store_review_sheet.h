#pragma once
// The store's review sheet that the review stand-in puts over the app: a title, the app's name,
// five stars to pick and "Submit" / "Not now". At most one sheet is up at a time.
//
// The model is the whole truth of the presentation; store_review_view.cpp only paints it and
// routes presses. It advances once per frame on unscaled time. Headless runs and offscreen
// renders answer on their own after a configured time; window runs wait for the person once the
// view has said that it presents the sheet.
//
// Settings ("review" section of content/services.json):
//   /review/sheet/headlessSeconds  unscaled seconds before the automatic answer (default 1.2)
//   /review/sheet/stars            automatic answer: 1..5 submits that many stars, 0 is "Not now"
//                                  (default 5)

#include <functional>
#include <optional>
#include <string>

namespace tf {

class EngineModule;

inline constexpr int ReviewStarCount = 5;

struct StoreReviewSheetView {
  std::string appName;
  /// Stars picked so far, 0 (none) to 5.
  int stars = 0;
  double shownSeconds = 0;
};

class StoreReviewSheets {
 public:
  /// Gets the stars submitted, or 0 for "Not now".
  using ClosedFn = std::function<void(int stars)>;

  /// Puts a sheet on screen; `onClosed` runs on the main thread once the person closed it. False
  /// and nothing shown when a sheet is already up. Main thread.
  static bool Open(const std::string& appName, ClosedFn onClosed);
  /// The sheet on screen, if any. Main thread.
  static std::optional<StoreReviewSheetView> Current();
  /// Whether a sheet is on screen, without copying it. Main thread.
  static bool IsOpen();

  /// Picks `stars` (1..5); false with no sheet or out of range. Main thread, as are all below.
  static bool PickStars(int stars);
  /// "Submit": closes with the stars picked; false with no sheet or no star picked yet.
  static bool PressSubmit();
  /// "Not now": closes without a rating; false with no sheet.
  static bool PressNotNow();

  /// Advances the sheet by `unscaledSeconds`; `headless` selects the automatic answer. The
  /// engine module calls this once per frame.
  static void Tick(double unscaledSeconds, bool headless);
  /// The view tells the model that it puts the sheet on screen, so window runs wait for a person.
  static void SetPresenterAttached(bool attached);
  static bool presenterAttached();
  /// Removes the sheet without an answer (a fresh engine run).
  static void Reset();
  /// Wakes `module` whenever a sheet opens, so a module that only acts on a sheet may sleep
  /// while none is up. From the module's constructor (static initialisation).
  static void WakeOnOpen(EngineModule& module);
};

}  // namespace tf
