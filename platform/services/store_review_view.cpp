// Paints the store's review sheet (StoreReviewSheets) as a bottom sheet over the dimmed app and
// routes the person's presses to it: its title, the app's icon and name, five stars to pick, and
// "Not now" / "Submit" (quiet until a star is picked).
//
// In a window run the view tells the model that a person can answer, so the sheet waits for
// them; headless runs and offscreen renders leave the model answering from the settings.

#include <cmath>
#include <optional>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/render/overlays.h"
#include "platform/render/palette.h"
#include "platform/render/texture.h"
#include "platform/services/store_review_sheet.h"
#include "platform/ui/label_cache.h"

namespace tf {
namespace {

// Above the ads and the consent form (the store's activity covers the app's), below the
// system's Wi-Fi page.
constexpr int ReviewSheetOrder = 650;
constexpr float SheetHeight = 780, StarRadius = 58;

struct Box {
  float x = 0, y = 0, w = 0, h = 0;  // logical pixels, top-left origin
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// Where each press target sits; drawing and press routing share it so they agree.
struct Layout {
  Box sheet, icon, stars[ReviewStarCount], notNow, submit;
};

Layout LayoutNow() {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  Layout l;
  l.sheet = {0, std::round(sh - SheetHeight), sw, SheetHeight};
  const float top = l.sheet.y;
  l.icon = {70, top + 180, 130, 130};
  const float starW = 170, starsX = std::round((sw - starW * ReviewStarCount) * 0.5f);
  for (int i = 0; i < ReviewStarCount; ++i) l.stars[i] = {starsX + i * starW, top + 370, starW, 150};
  const float bw = std::round((sw - 70 * 2 - 40) * 0.5f);
  l.notNow = {70, top + 590, bw, 130};
  l.submit = {70 + bw + 40, top + 590, bw, 130};
  return l;
}

void Caption(const std::string& text, const Box& r, int pixels, Color color, bool bold = false, bool left = false) {
  Texture* t = LabelCache::Get(text, pixels, color, bold);
  if (!t) return;
  const float w = static_cast<float>(t->pixelWidth()), h = static_cast<float>(t->pixelHeight());
  const float shown = std::min(w, r.w);
  const float x = left ? r.x : r.x + (r.w - shown) * 0.5f, y = r.y + (r.h - h) * 0.5f;
  Vector2 corners[4] = {{x, y}, {x + shown, y}, {x + shown, y + h}, {x, y + h}};
  const float uv[4] = {0, 0, shown / w, 1};
  Graphics::DrawQuad(t, corners, uv, Color::White());
}

// A five-pointed star as a triangle fan about its centre.
void Star(Vector2 centre, float radius, Color color) {
  constexpr float Pi = 3.14159265f;
  Vertex2D v[11];
  v[0] = {centre, color};
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? radius : radius * 0.45f;
    const float a = -Pi / 2 + i * Pi / 5;
    v[i + 1] = {{centre.x + r * std::cos(a), centre.y + r * std::sin(a)}, color};
  }
  int indices[30];
  for (int i = 0; i < 10; ++i) {
    indices[i * 3] = 0;
    indices[i * 3 + 1] = 1 + i;
    indices[i * 3 + 2] = 1 + (i + 1) % 10;
  }
  Graphics::DrawTriangles(nullptr, v, 11, indices, 30);
}

void Button(const Box& b, const std::string& caption, Color face, Color ink) {
  Graphics::FillRoundedRect(b.x, b.y, b.w, b.h, Palette::ButtonRadius, face);
  Caption(caption, b, 44, ink, true);
}

void DrawPass() {
  std::optional<StoreReviewSheetView> sheet = StoreReviewSheets::Current();
  if (!sheet) return;
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const Layout l = LayoutNow();
  Graphics::FillRect(0, 0, sw, sh, Palette::Scrim);
  // Round top corners only: the lower ones are pushed off the screen.
  Graphics::FillRoundedRect(l.sheet.x, l.sheet.y, l.sheet.w, l.sheet.h + Palette::CornerRadius * 2,
                            Palette::CornerRadius, Palette::Panel);
  Graphics::FillRoundedRect(sw * 0.5f - 60, l.sheet.y + 24, 120, 12, 6, Palette::Disabled);
  Caption("Rate this app", {70, l.sheet.y + 60, sw - 140, 90}, 52, Palette::Ink, true, true);

  Graphics::FillRoundedRect(l.icon.x, l.icon.y, l.icon.w, l.icon.h, 30, Palette::Accent);
  Caption("TF", l.icon, 56, Palette::Panel, true);
  const float textX = l.icon.x + l.icon.w + 40, textW = sw - textX - 70;
  Caption(sheet->appName, {textX, l.icon.y + 8, textW, 64}, 46, Palette::Ink, true, true);
  Caption("Tell others what you think", {textX, l.icon.y + 70, textW, 54}, 34, Palette::InkSoft, false, true);

  for (int i = 0; i < ReviewStarCount; ++i) {
    const Box& b = l.stars[i];
    const Vector2 centre{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    const bool chosen = i < sheet->stars;
    Star(centre, StarRadius, chosen ? Palette::AccentPressed : Palette::Disabled);
    Star(centre, StarRadius - 8, chosen ? Palette::Gold : Palette::PanelShade);
  }

  Button(l.notNow, "Not now", Palette::PanelShade, Palette::Ink);
  const bool ready = sheet->stars > 0;
  Button(l.submit, "Submit", ready ? Palette::Accent : Palette::Disabled, Palette::Panel);
}

// A press acts when it is released over the target it went down on, like any button.
enum class Target { None, Star, NotNow, Submit };

struct Hit {
  Target target = Target::None;
  int star = 0;  // 1..5
  bool operator==(const Hit&) const = default;
};

Hit HitAt(Vector2 screen) {
  if (!StoreReviewSheets::Current()) return {};
  const Vector2 p{screen.x, Screen::height() - screen.y};
  const Layout l = LayoutNow();
  for (int i = 0; i < ReviewStarCount; ++i)
    if (l.stars[i].Contains(p)) return {Target::Star, i + 1};
  if (l.notNow.Contains(p)) return {Target::NotNow};
  if (l.submit.Contains(p)) return {Target::Submit};
  return {};
}

void Activate(const Hit& hit) {
  switch (hit.target) {
    case Target::Star: StoreReviewSheets::PickStars(hit.star); break;
    case Target::NotNow: StoreReviewSheets::PressNotNow(); break;
    case Target::Submit: StoreReviewSheets::PressSubmit(); break;
    case Target::None: break;
  }
}

class StoreReviewViewModule final : public EngineModule {
 public:
  StoreReviewViewModule() : EngineModule(-400, PhasesOf<StoreReviewViewModule>()) {
    Overlays::AddPainter(&DrawPass, ReviewSheetOrder);
    StoreReviewSheets::WakeOnOpen(*this);
  }
  bool RunsWhilePaused() const override { return true; }
  void Startup() override {
    pressed_ = {};
    awaitingWindow_ = !Engine::IsHeadless();
    StoreReviewSheets::SetPresenterAttached(false);
  }
  void Shutdown() override { StoreReviewSheets::SetPresenterAttached(false); }
  void Pointer() override {
    // The window may open after start-up; from then on a person answers the sheet.
    if (awaitingWindow_ && Graphics::IsWindow()) {
      awaitingWindow_ = false;
      StoreReviewSheets::SetPresenterAttached(true);
    }
    // A press can only land on a sheet that is up, unless this view already follows one.
    if (pressed_.target == Target::None && (!StoreReviewSheets::IsOpen() || !Input::GetMouseButtonDown(0))) {
      // With the window's question settled and no sheet up, asleep until one opens.
      if (!awaitingWindow_ && !StoreReviewSheets::IsOpen()) SleepIfIdle([] { return !StoreReviewSheets::IsOpen(); });
      return;
    }
    FollowPress();
  }

 private:
  [[gnu::noinline]] void FollowPress() {
    const Vector3 m = Input::mousePosition();
    const Vector2 at{m.x, m.y};
    if (Input::GetMouseButtonDown(0)) pressed_ = HitAt(at);
    if (Input::GetMouseButtonUp(0) && pressed_.target != Target::None) {
      const Hit hit = pressed_;
      pressed_ = {};
      if (HitAt(at) == hit) Activate(hit);
    }
  }

  Hit pressed_;
  bool awaitingWindow_ = false;  // a run with a person in front of it, until its window is up
};
StoreReviewViewModule module;

}  // namespace
}  // namespace tf
