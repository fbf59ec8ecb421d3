// Paints the ad network stand-ins' presentation (AdOverlays) over the game and takes the
// person's presses on it: banner strips at their anchors, and a full-screen ad as a dark panel
// with an "Advertisement" card, its countdown and reward rule, and a close button once the
// model shows one.
//
// It also shields the game from presses that land on a stand-in's presentation: while the
// Wi-Fi picker, a full-screen ad or the consent form is up, or where a banner strip lies,
// neither the UI nor the world's colliders see the press. The shield decides once, when the press goes down, and
// keeps hiding that press until its release, so closing the ad in between does not hand the
// rest of the press to the game underneath.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/reachability.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/render/overlays.h"
#include "platform/render/palette.h"
#include "platform/render/texture.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/consent_form_model.h"
#include "platform/services/store_review_sheet.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label_cache.h"

namespace tf {
namespace {

// Above the game's UI and OnGUI, below the consent form and the toast.
constexpr int AdOverlayOrder = 500;
// Banner sizes come in dp; a phone is about 360 dp across the logical screen's width.
constexpr float DpAcross = 360.0f;

struct Box {
  float x = 0, y = 0, w = 0, h = 0;  // logical pixels, top-left origin
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                        [&](char a, char b) { return lower(a) == lower(b); });
  return it != text.end();
}

Vector2 TopLeft(Vector2 screen) { return {screen.x, Screen::height() - screen.y}; }

void Caption(const std::string& text, const Box& r, int pixels, Color color, bool bold = false) {
  constexpr int SmallestPixels = 16;
  Texture* t = LabelCache::Get(text, pixels, color, bold);
  if (!t) return;
  // A caption wider than its box is set smaller; only one still too wide at the smallest size is cut.
  if (t->pixelWidth() > r.w && pixels > SmallestPixels) {
    int fitting = std::max(SmallestPixels, static_cast<int>(pixels * r.w / t->pixelWidth()));
    if (Texture* smaller = LabelCache::Get(text, fitting, color, bold)) t = smaller;
  }
  float w = static_cast<float>(t->pixelWidth()), h = static_cast<float>(t->pixelHeight());
  float shown = std::min(w, r.w);
  float x = r.x + (r.w - shown) * 0.5f, y = r.y + (r.h - h) * 0.5f;
  Vector2 corners[4] = {{x, y}, {x + shown, y}, {x + shown, y + h}, {x, y + h}};
  float uv[4] = {0, 0, shown / w, 1};
  Graphics::DrawQuad(t, corners, uv, Color::White());
}

const char* FormatName(AdOverlayKind kind) {
  switch (kind) {
    case AdOverlayKind::Banner: return "banner";
    case AdOverlayKind::MRec: return "medium rectangle";
    case AdOverlayKind::Interstitial: return "interstitial";
    case AdOverlayKind::Rewarded: return "rewarded";
    case AdOverlayKind::AppOpen: return "app open";
  }
  return "";
}

Box BannerBox(const AdOverlayBanner& b) {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const float dp = sw / DpAcross;
  float w = b.width < 0 ? sw : std::min(sw, b.width * dp);
  float h = std::min(sh, b.height * dp);
  float x = (sw - w) * 0.5f, y = (sh - h) * 0.5f;
  switch (b.anchor) {
    case AdOverlayAnchor::TopLeft: x = 0; y = 0; break;
    case AdOverlayAnchor::TopCenter: y = 0; break;
    case AdOverlayAnchor::TopRight: x = sw - w; y = 0; break;
    case AdOverlayAnchor::Center: break;
    case AdOverlayAnchor::BottomLeft: x = 0; y = sh - h; break;
    case AdOverlayAnchor::BottomCenter: y = sh - h; break;
    case AdOverlayAnchor::BottomRight: x = sw - w; y = sh - h; break;
  }
  return {x, y, w, h};
}

// Where the full-screen ad's parts sit; drawing and press routing share it so they agree.
struct FullScreenLayout {
  Box card, close;
};

FullScreenLayout LayoutFullScreen() {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  FullScreenLayout l;
  // Whole pixels: the software renderer leaves seams in round rectangles at fractional edges.
  l.card = {std::round(sw * 0.08f), std::round(sh * 0.2f), std::round(sw * 0.84f), std::round(sh * 0.6f)};
  l.close = {sw - 170.0f, 50.0f, 120.0f, 120.0f};
  return l;
}

void DrawBanner(const AdOverlayBanner& b) {
  Box r = BannerBox(b);
  Graphics::FillRect(r.x, r.y, r.w, r.h, Palette::Night);
  Graphics::FillRect(r.x, r.y, r.w, 4, Palette::Gold);
  const int pixels = static_cast<int>(std::clamp(r.h * 0.3f, 20.0f, 44.0f));
  // Networks often name the format in the label already, in any case; say it once.
  std::string text = "Ad \xC2\xB7 " + b.label;
  if (!ContainsIgnoringCase(b.label, FormatName(b.kind))) text += std::string(" \xC2\xB7 ") + FormatName(b.kind);
  Caption(text, {r.x + 16, r.y, r.w - 32, r.h}, pixels, Palette::Panel);
}

void DrawFullScreen(const AdOverlayFullScreen& ad) {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  FullScreenLayout l = LayoutFullScreen();
  Graphics::FillRect(0, 0, sw, sh, Palette::Night);
  const Box& c = l.card;
  Graphics::FillRoundedRect(c.x, c.y, c.w, c.h, Palette::CornerRadius, Palette::Panel);
  Graphics::FillRoundedRect(c.x, c.y, c.w, 150, Palette::CornerRadius, Palette::Accent);
  Caption("Advertisement", {c.x, c.y, c.w, 150}, 64, Palette::Panel, true);
  Caption(ad.label, {c.x + 30, c.y + 220, c.w - 60, 90}, 52, Palette::Ink, true);
  std::string format = FormatName(ad.kind);
  format[0] = static_cast<char>(format[0] - 'a' + 'A');
  Caption(format + " ad", {c.x + 30, c.y + 320, c.w - 60, 70}, 44, Palette::InkSoft);

  if (ad.kind == AdOverlayKind::Rewarded) {
    const float cy = c.y + 470, radius = 110;
    Vector2 centre{c.x + c.w * 0.5f, cy + radius};
    Graphics::FillCircle(centre, radius, ad.rewardEarned ? Palette::Positive : Palette::Gold);
    Caption(ad.rewardEarned ? "\xE2\x9C\x93" : std::to_string(ad.SecondsLeft()),
            {centre.x - radius, centre.y - radius, radius * 2, radius * 2}, 96, Palette::Ink, true);
    Caption(ad.rewardEarned ? "Reward earned" : "Reward in " + std::to_string(ad.SecondsLeft()) + " s",
            {c.x + 30, cy + 2 * radius + 40, c.w - 60, 70}, 48, Palette::Ink, true);
    if (ad.rewardEarned) {
      Caption("Close the ad to collect it", {c.x + 30, cy + 2 * radius + 120, c.w - 60, 50}, 32, Palette::InkSoft);
    } else {
      Caption("Watch to the end to earn the reward", {c.x + 30, cy + 2 * radius + 120, c.w - 60, 50}, 32,
              Palette::InkSoft);
      Caption("Closing early skips it", {c.x + 30, cy + 2 * radius + 170, c.w - 60, 50}, 32, Palette::InkSoft);
    }
  } else {
    Caption("Tap the ad to visit the advertiser", {c.x + 30, c.y + c.h - 200, c.w - 60, 60}, 34, Palette::InkSoft);
  }

  if (ad.closeButtonVisible) {
    const Box& b = l.close;
    Graphics::FillCircle({b.x + b.w * 0.5f, b.y + b.h * 0.5f}, b.w * 0.5f, Palette::Panel);
    Caption("\xC3\x97", b, 80, Palette::Ink, true);
    if (ad.kind == AdOverlayKind::Rewarded && !ad.rewardEarned)
      Caption("Skip", {b.x - 40, b.y + b.h + 8, b.w + 80, 50}, 34, Palette::Panel);
  }
}

// Only paints: presses are routed in the module's pointer phase.
void DrawPass() {
  if (!AdOverlays::AnythingOnScreen()) return;
  // Banners sit under a full-screen ad, as the real views do under an activity on top.
  static std::vector<AdOverlayBanner> banners;  // kept: a shown banner is copied every frame
  AdOverlays::CopyBanners(banners);
  for (const AdOverlayBanner& b : banners)
    if (b.visible) DrawBanner(b);
  if (std::optional<AdOverlayFullScreen> ad = AdOverlays::FullScreen()) DrawFullScreen(*ad);
}

// Press routing and the shield. A press counts on the target it went down on and acts when it
// is released over the same target, like any button.
enum class Target { None, Close, Ad, Banner, Blocked };

struct Press {
  Target target = Target::None;
  std::uint64_t banner = 0;
};

struct ShieldState {
  bool swallowing = false;  // the current press belongs to a stand-in's presentation
  Press press;
  // The full-screen ad that was on screen when the last frame ended. One that came up during
  // this frame (a button's click just opened it) cannot have been the one the person aimed at:
  // a quick tap, down and up in one frame, would otherwise skip the ad it opened whenever the
  // button sits where the ad's close button does.
  std::uint64_t settledAd = 0;
} shield;

Press TargetAt(Vector2 screen) {
  if (Reachability::IsWifiPickerOpen()) return {Target::Blocked};  // the system's screen is on top
  Vector2 p = TopLeft(screen);
  if (std::optional<AdOverlayFullScreen> ad = AdOverlays::FullScreen()) {
    if (ad->id != shield.settledAd) return {Target::Blocked};
    FullScreenLayout l = LayoutFullScreen();
    if (ad->closeButtonVisible && l.close.Contains(p)) return {Target::Close};
    if (l.card.Contains(p)) return {Target::Ad};
    return {Target::Blocked};
  }
  if (ConsentForms::Current()) return {Target::Blocked};  // its own view routes the press
  if (StoreReviewSheets::Current()) return {Target::Blocked};  // so does the store's sheet
  if (!AdOverlays::AnythingOnScreen()) return {};
  static std::vector<AdOverlayBanner> banners;  // kept: a level's presses land beside a shown banner
  AdOverlays::CopyBanners(banners);
  for (auto it = banners.rbegin(); it != banners.rend(); ++it)
    if (it->visible && BannerBox(*it).Contains(p)) return {Target::Banner, it->id};
  return {};
}

// The full-screen ad on screen, if any, is the one the shield settled on.
bool Settled() { return shield.settledAd == AdOverlays::FullScreenId(); }

// What the UI sees of the pointer: the input module's pointer, minus a shielded press.
PointerSample ShieldedPointer() {
  Vector3 m = Input::mousePosition();
  PointerSample s{{m.x, m.y}, Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)};
  if (s.pressed && TargetAt(s.position).target != Target::None) shield.swallowing = true;
  if (shield.swallowing) s.down = s.pressed = s.released = false;
  return s;
}

void Activate(const Press& p) {
  switch (p.target) {
    case Target::Close: AdOverlays::PressClose(); break;
    case Target::Ad: AdOverlays::PressAd(); break;
    case Target::Banner: AdOverlays::PressBanner(p.banner); break;
    default: break;
  }
}

// After the UI's module (its start-up sets the input's UI test, which this one extends, and its
// pointer phase reads the shielded pointer) and before the input module sends presses to colliders.
class AdOverlayViewModule final : public EngineModule {
 public:
  AdOverlayViewModule() : EngineModule(-400, PhasesOf<AdOverlayViewModule>()) {
    Overlays::AddPainter(&DrawPass, AdOverlayOrder);
    // It acts on a press, and settles on each full-screen ad that comes up.
    Input::WakeOnPointerChange(*this);
    AdOverlays::WakeOnChange(*this);
  }
  bool RunsWhilePaused() const override { return true; }
  void Startup() override {
    shield = {};
    EventSystem::SetPointerSource(&ShieldedPointer, /*followsInput=*/true);
    Input::SetPointerOverUiTest(
        [](Vector2 screen) { return shield.swallowing || EventSystem::IsPointerOverUI(screen); });
  }
  void Shutdown() override { shield = {}; }
  void Pointer() override {
    if (shield.press.target != Target::None || Input::GetMouseButtonDown(0)) FollowPress();
  }
  void EndOfFrame() override {
    shield.settledAd = AdOverlays::FullScreenId();
    if (shield.swallowing && Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0)) shield.swallowing = false;
    // With no press to follow and the ad on screen settled, asleep until the pointer or the
    // presentation changes.
    if (shield.press.target == Target::None && !shield.swallowing && shield.settledAd == AdOverlays::FullScreenId())
      SleepIfIdle(&Settled);
  }

 private:
  [[gnu::noinline]] static void FollowPress() {
    const Vector3 m = Input::mousePosition();
    const Vector2 at{m.x, m.y};
    if (Input::GetMouseButtonDown(0)) {
      shield.press = TargetAt(at);
      if (shield.press.target != Target::None) shield.swallowing = true;
    }
    if (Input::GetMouseButtonUp(0) && shield.press.target != Target::None) {
      Press pressed = shield.press;
      shield.press = {};
      Press under = TargetAt(at);
      if (under.target == pressed.target && under.banner == pressed.banner) Activate(pressed);
    }
  }
};
AdOverlayViewModule module;

}  // namespace
}  // namespace tf
