// Paints the system's Wi-Fi network picker while it is up (Reachability::OpenWifiPicker) and
// takes the person's presses on it: a settings page over the whole app with the device's
// networks (its real interfaces) and a way back to the game. Going back closes the picker, and
// the app resumes and regains focus.
//
// A person closes it in a window run; headless runs and offscreen renders go back on their own
// after "/device/wifiPicker/headlessSeconds" (unscaled, default 2 s), as a test or an automated
// run cannot tap. The ad overlay's shield keeps presses on the picker away from the game.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/reachability.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/render/overlays.h"
#include "platform/render/palette.h"
#include "platform/render/texture.h"
#include "platform/services/service_settings.h"
#include "platform/ui/label_cache.h"

namespace tf {
namespace {

// Above the consent form and the ads: the system's own screen covers everything of the app's.
constexpr int WifiPickerOrder = 700;
constexpr float RowHeight = 150;

struct Box {
  float x = 0, y = 0, w = 0, h = 0;  // logical pixels, top-left origin
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

struct Layout {
  Box bar, back, list, done;
};

Layout LayoutNow() {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  Layout l;
  l.bar = {0, 0, sw, 200};
  l.back = {20, 40, 140, 140};
  l.list = {40, 240, sw - 80, sh - 600};
  l.done = {80, sh - 260, sw - 160, 150};
  return l;
}

void Caption(const std::string& text, const Box& r, int pixels, Color color, bool bold = false, bool left = false) {
  Texture* t = LabelCache::Get(text, pixels, color, bold);
  if (!t) return;
  const float w = static_cast<float>(t->pixelWidth()), h = static_cast<float>(t->pixelHeight());
  const float x = left ? r.x : r.x + (r.w - w) * 0.5f, y = r.y + (r.h - h) * 0.5f;
  Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const float uv[4] = {0, 0, 1, 1};
  Graphics::DrawQuad(t, corners, uv, Color::White());
}

// The networks the device has, as the picker lists them: every interface but the loopback, once
// each (the system lists one entry per address), connected when any of its entries carries an
// address on a running link.
struct Network {
  std::string name;
  bool connected = false;
};
std::vector<Network> Networks() {
  std::vector<Network> shown;
  for (const NetworkInterfaceInfo& i : Reachability::Interfaces()) {
    if (i.loopback) continue;
    auto it = std::find_if(shown.begin(), shown.end(), [&](const Network& n) { return n.name == i.name; });
    if (it == shown.end()) it = shown.insert(shown.end(), Network{i.name});
    it->connected = it->connected || (i.up && i.running && i.hasIpAddress);
  }
  return shown;
}

void DrawPass() {
  if (!Reachability::IsWifiPickerOpen()) return;
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  const Layout l = LayoutNow();
  Graphics::FillRect(0, 0, sw, sh, Palette::Panel);
  Graphics::FillRect(l.bar.x, l.bar.y, l.bar.w, l.bar.h, Palette::Sky);
  Caption("\xE2\x86\x90", l.back, 72, Palette::Panel, true);
  Caption("Wi-Fi", {l.back.x + l.back.w + 20, l.bar.y, sw - 400, l.bar.h}, 60, Palette::Panel, true, true);

  float y = l.list.y;
  Caption("Available networks", {l.list.x, y, l.list.w, 80}, 38, Palette::InkSoft, true, true);
  y += 90;
  const std::vector<Network> networks = Networks();
  if (networks.empty()) Caption("No networks found", {l.list.x, y, l.list.w, RowHeight}, 44, Palette::InkSoft);
  for (const Network& n : networks) {
    if (y + RowHeight > l.list.y + l.list.h) break;
    Graphics::FillRoundedRect(l.list.x, y, l.list.w, RowHeight - 16, 24, Palette::PanelShade);
    const bool connected = n.connected;
    Caption(n.name, {l.list.x + 40, y, l.list.w * 0.6f, RowHeight - 16}, 46, Palette::Ink, true, true);
    Caption(connected ? "Connected" : "Not connected",
            {l.list.x + l.list.w * 0.55f, y, l.list.w * 0.42f, RowHeight - 16}, 38,
            connected ? Palette::Positive : Palette::InkSoft);
    y += RowHeight;
  }

  Graphics::FillRoundedRect(l.done.x, l.done.y + 6, l.done.w, l.done.h, Palette::ButtonRadius, Palette::AccentPressed);
  Graphics::FillRoundedRect(l.done.x, l.done.y, l.done.w, l.done.h, Palette::ButtonRadius, Palette::Accent);
  Caption("Back to the game", l.done, 48, Palette::Panel, true);
}

bool OnBackTarget(Vector2 screen) {
  const Vector2 p{screen.x, Screen::height() - screen.y};
  const Layout l = LayoutNow();
  return l.back.Contains(p) || l.done.Contains(p);
}

class WifiPickerViewModule final : public EngineModule {
 public:
  WifiPickerViewModule() : EngineModule(-400, PhasesOf<WifiPickerViewModule>()) {
    Overlays::AddPainter(&DrawPass, WifiPickerOrder);
    Reachability::WakeOnWifiPickerOpen(*this);
  }
  bool RunsWhilePaused() const override { return true; }
  void Startup() override { openedAt_.reset(); }
  void Pointer() override {
    if (Reachability::IsWifiPickerOpen()) {
      FollowOpenPicker();
    } else if (openedAt_) {
      openedAt_.reset();
      pressedBack_ = false;
    } else {
      // Asleep while the picker is down; opening it wakes this view.
      SleepIfIdle([] { return !Reachability::IsWifiPickerOpen(); });
    }
  }

 private:
  [[gnu::noinline]] void FollowOpenPicker() {
    if (!openedAt_) openedAt_ = Time::unscaledTime();
    const bool person = Graphics::IsWindow() && !Engine::IsHeadless();
    if (!person) {
      const double seconds = ServiceSettings::Value<double>("/device/wifiPicker/headlessSeconds", 2.0);
      if (Time::unscaledTime() - *openedAt_ >= seconds) Reachability::CloseWifiPicker();
      return;
    }
    const Vector3 m = Input::mousePosition();
    const Vector2 at{m.x, m.y};
    if (Input::GetMouseButtonDown(0)) pressedBack_ = OnBackTarget(at);
    if (Input::GetMouseButtonUp(0)) {
      if (pressedBack_ && OnBackTarget(at)) Reachability::CloseWifiPicker();
      pressedBack_ = false;
    }
  }

  std::optional<double> openedAt_;
  bool pressedBack_ = false;
};
WifiPickerViewModule module;

}  // namespace
}  // namespace tf
