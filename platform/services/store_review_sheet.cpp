/*
 * Holds the single review sheet as main-thread state and decides how it ends. Open fills it and
 * wakes the sleeping modules, and the module here then ticks it every frame. A button press or the
 * automatic answer in Tick ends in Close, which reports the stars to the opener's callback.
 */
#include "platform/services/store_review_sheet.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/module_wakers.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

struct Sheet {
  StoreReviewSheetView view;
  StoreReviewSheets::ClosedFn onClosed;
};

// Main thread only: the sheet is opened, pressed and ticked from the frame loop. Constant-
// initialised, so that reading it needs no guard.
constinit std::optional<Sheet> activeSheet;
std::optional<Sheet>& ActiveSheet() { return activeSheet; }

bool presenter = false;
// Constant-initialised, so modules in other source files can register from their constructors
// whatever the order of static initialisation.
constinit ModuleWakers openWakers;

// The callback is moved out and the sheet emptied before the call, so the callback already sees no
// sheet and may open another, which a later reset would wipe out.
bool Close(int stars) {
  auto& sheet = ActiveSheet();
  if (!sheet) return false;
  StoreReviewSheets::ClosedFn done = std::move(sheet->onClosed);
  sheet.reset();
  if (done) done(stars);
  return true;
}

class StoreReviewSheetModule final : public EngineModule {
 public:
  StoreReviewSheetModule() : EngineModule(902, PhasesOf<StoreReviewSheetModule>()) { openWakers.Add(*this); }
  bool RunsWhilePaused() const override { return true; }
  void Startup() override { StoreReviewSheets::Reset(); }
  void Shutdown() override { StoreReviewSheets::Reset(); }
  void Animation() override {
    // Asleep while no sheet is up; Open wakes it.
    if (!activeSheet) return SleepIfIdle([] { return !activeSheet; });
    StoreReviewSheets::Tick(Time::unscaledDeltaTime(), Engine::IsHeadless());
  }
};
StoreReviewSheetModule storeReviewSheetModule;

}  // namespace

bool StoreReviewSheets::Open(const std::string& appName, ClosedFn onClosed) {
  auto& sheet = ActiveSheet();
  if (sheet) return false;
  sheet = Sheet{{appName}, std::move(onClosed)};
  openWakers.WakeAll();
  return true;
}

void StoreReviewSheets::WakeOnOpen(EngineModule& module) { openWakers.Add(module); }

bool StoreReviewSheets::IsOpen() { return activeSheet.has_value(); }

std::optional<StoreReviewSheetView> StoreReviewSheets::Current() {
  auto& sheet = ActiveSheet();
  if (!sheet) return std::nullopt;
  return sheet->view;
}

bool StoreReviewSheets::PickStars(int stars) {
  auto& sheet = ActiveSheet();
  if (!sheet || stars < 1 || stars > ReviewStarCount) return false;
  sheet->view.stars = stars;
  return true;
}

// Zero stars is refused because the callback reads 0 as "Not now".
bool StoreReviewSheets::PressSubmit() {
  auto& sheet = ActiveSheet();
  if (!sheet || sheet->view.stars == 0) return false;
  return Close(sheet->view.stars);
}

bool StoreReviewSheets::PressNotNow() { return Close(0); }

void StoreReviewSheets::Tick(double unscaledSeconds, bool headless) {
  auto& sheet = ActiveSheet();
  if (!sheet) return;
  sheet->view.shownSeconds += unscaledSeconds;
  if (!headless && presenter) return;
  // The small tolerance absorbs rounding in the summed frame times: with a limit of 1.2, a total
  // of 1.1999999995 already counts.
  if (sheet->view.shownSeconds < ServiceSettings::Value<double>("/review/sheet/headlessSeconds", 1.2) - 1e-9) return;
  // Out-of-range settings are pulled in: 7 submits 5 stars, and -1 becomes 0, "Not now".
  Close(std::clamp(ServiceSettings::Value<int>("/review/sheet/stars", 5), 0, ReviewStarCount));
}

void StoreReviewSheets::SetPresenterAttached(bool attached) { presenter = attached; }

bool StoreReviewSheets::presenterAttached() { return presenter; }

// Destroys the callback without calling it, so the waiting launch hears nothing from here.
void StoreReviewSheets::Reset() { ActiveSheet().reset(); }

}  // namespace tf
