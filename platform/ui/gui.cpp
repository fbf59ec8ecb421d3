#include "platform/ui/gui.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/lifecycle.h"
#include "platform/render/graphics.h"
#include "platform/render/palette.h"
#include "platform/render/texture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label_cache.h"

namespace tf {
namespace {

struct GuiState {
  std::vector<GUIRect> buttons, lastButtons;
  int index = 0;       // position of the current button in this pass
  int pressedIndex = -1;
  bool inPass = false;
} gui;

Vector2 PointerTopLeft() {
  Vector2 p = EventSystem::pointer().position;
  return {p.x, Screen::height() - p.y};
}

Color Tinted(Color c) {
  const Color& t = GUI::color;
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

void Fill(const GUIRect& r, float radius, Color c) {
  c = Tinted(c);
  if (c.a > 0) Graphics::FillRoundedRect(r.x, r.y, r.width, r.height, radius, c);
}

void Caption(const GUIRect& r, std::string_view caption, Color color, bool bold) {
  if (caption.empty() || GUI::color.a <= 0) return;
  Texture* t = LabelCache::Get(std::string(caption), GUI::fontSize, color, bold);
  if (!t) return;
  float w = static_cast<float>(t->pixelWidth()), h = static_cast<float>(t->pixelHeight());
  float x = r.x + (r.width - w) * 0.5f, y = r.y + (r.height - h) * 0.5f;
  Vector2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  static const float uv[4] = {0, 0, 1, 1};
  Graphics::DrawQuad(t, corners, uv, Tinted(Color::White()));
}

}  // namespace

bool GUI::Button(const GUIRect& rect, std::string_view caption) {
  int index = gui.index++;
  gui.buttons.push_back(rect);
  const PointerSample& p = EventSystem::pointer();
  bool over = rect.Contains(PointerTopLeft());
  // Buttons are told apart by their place in the pass, which stays put while a screen is shown.
  if (p.pressed && over) gui.pressedIndex = index;
  bool held = gui.pressedIndex == index && p.down;
  bool clicked = p.released && over && gui.pressedIndex == index;
  Fill({rect.x, rect.y + 6, rect.width, rect.height}, Palette::ButtonRadius, Palette::AccentPressed);
  float sink = held ? 4 : 0;
  Fill({rect.x, rect.y + sink, rect.width, rect.height}, Palette::ButtonRadius,
       held ? Palette::AccentPressed : Palette::Accent);
  Caption({rect.x, rect.y + sink, rect.width, rect.height}, caption, Palette::Panel, true);
  return clicked;
}

void GUI::Label(const GUIRect& rect, std::string_view caption) { Caption(rect, caption, Palette::Ink, false); }

void GUI::Box(const GUIRect& rect, std::string_view caption) {
  Fill(rect, Palette::CornerRadius, Palette::Panel);
  Caption({rect.x, rect.y + 12, rect.width, fontSize * 1.6f}, caption, Palette::Ink, true);
}

bool GUI::IsOverButton(Vector2 screen) {
  Vector2 topLeft{screen.x, Screen::height() - screen.y};
  for (const GUIRect& r : gui.lastButtons)
    if (r.Contains(topLeft)) return true;
  return false;
}

void GUI::RunPass() {
  // Nearly every frame has no OnGUI behaviour running and nothing left of an earlier pass (no
  // button drawn, none held): then a pass would only set what is already so.
  if (!Lifecycle::AnyActiveWithOnGUI() && gui.lastButtons.empty() && gui.pressedIndex < 0) {
    color = Color::White();
    return;
  }
  gui.index = 0;
  gui.buttons.clear();
  color = Color::White();
  gui.inPass = true;
  Lifecycle::ForEachActiveWithOnGUI([](Behaviour& b) {
    try {
      b.OnGUI();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  });
  gui.inPass = false;
  color = Color::White();
  if (const PointerSample& p = EventSystem::pointer(); p.released || !p.down) gui.pressedIndex = -1;
  // The lists trade storage: the next pass clears the older one and fills it again. Passes
  // without a button (nearly all) leave both empty.
  if (!gui.buttons.empty() || !gui.lastButtons.empty()) gui.lastButtons.swap(gui.buttons);
}

void GUI::Reset() {
  gui = GuiState{};
  color = Color::White();
}

}  // namespace tf
