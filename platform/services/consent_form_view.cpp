// Paints the consent platform stand-in's form (ConsentForms) as a modal card and routes the
// person's presses to it: the first page with its title, a short explanation and the three
// buttons, and the options page with one labelled switch per purpose and "Confirm choices".
//
// In a window run the view tells the model that a person can answer, so the form waits for
// them; headless runs (and offscreen renders) leave the model answering from the settings.
// The ad overlay's shield keeps presses on the form away from the game underneath.

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/render/overlays.h"
#include "platform/render/palette.h"
#include "platform/render/texture.h"
#include "platform/services/consent_form_model.h"
#include "platform/ui/font.h"
#include "platform/ui/label_cache.h"

namespace tf {
namespace {

// Above the ads (the form comes first, before any ad may show) and below the toast.
constexpr int ConsentFormOrder = 600;
constexpr int TitlePixels = 50, BodyPixels = 34, ButtonPixels = 42, PurposePixels = 30;

struct Box {
  float x = 0, y = 0, w = 0, h = 0;  // logical pixels, top-left origin
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

void Caption(const std::string& text, const Box& r, int pixels, Color color, bool bold = false, bool left = false) {
  Texture* t = LabelCache::Get(text, pixels, color, bold);
  if (!t) return;
  float w = static_cast<float>(t->pixelWidth()), h = static_cast<float>(t->pixelHeight());
  float shown = std::min(w, r.w);
  float x = left ? r.x : r.x + (r.w - shown) * 0.5f, y = r.y + (r.h - h) * 0.5f;
  Vector2 corners[4] = {{x, y}, {x + shown, y}, {x + shown, y + h}, {x, y + h}};
  float uv[4] = {0, 0, shown / w, 1};
  Graphics::DrawQuad(t, corners, uv, Color::White());
}

// Breaks `text` into lines no wider than `width` at `pixels`; one line when no font is found.
std::vector<std::string> Wrap(const std::string& text, int pixels, float width, bool bold = false) {
  TTF_Font* font = Fonts::Get(Fonts::Default, pixels, bold);
  if (!font) return {text};
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    std::string candidate = line.empty() ? word : line + " " + word;
    int w = 0, h = 0;
    TTF_SizeUTF8(font, candidate.c_str(), &w, &h);
    if (w > width && !line.empty()) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Wrapping measures every word with the font, and the form's texts do not change while it is
// up: each text's lines are measured once, at most `maxLines` of them (0: all), the last of a
// cut text ending in an ellipsis.
const std::vector<std::string>& WrappedLines(const std::string& text, int pixels, float width, bool bold = false,
                                             size_t maxLines = 0) {
  struct Entry {
    std::string text;
    int pixels;
    float width;
    bool bold;
    size_t maxLines;
    std::vector<std::string> lines;
  };
  static std::vector<Entry> entries;
  for (const Entry& e : entries)
    if (e.pixels == pixels && e.width == width && e.bold == bold && e.maxLines == maxLines && e.text == text)
      return e.lines;
  std::vector<std::string> lines = Wrap(text, pixels, width, bold);
  if (maxLines > 0 && lines.size() > maxLines) {
    lines.resize(maxLines);
    lines.back() += "\xE2\x80\xA6";
  }
  // Without a font the text stands on one line; that is not kept, so a font found later counts.
  static std::vector<std::string> unmeasured;
  if (!Fonts::Get(Fonts::Default, pixels, bold)) return unmeasured = std::move(lines);
  if (entries.size() >= 64) entries.clear();  // texts of forms long gone
  entries.push_back({text, pixels, width, bold, maxLines, std::move(lines)});
  return entries.back().lines;
}

// Draws wrapped lines from the top of `r`; returns the height used.
float Paragraph(const std::string& text, const Box& r, int pixels, Color color, bool bold, bool left) {
  const float lineHeight = pixels * 1.3f;
  float y = r.y;
  for (const std::string& line : WrappedLines(text, pixels, r.w, bold)) {
    Caption(line, {r.x, y, r.w, lineHeight}, pixels, color, bold, left);
    y += lineHeight;
  }
  return y - r.y;
}

// Where each press target sits; drawing and press routing share it so they agree.
struct Layout {
  Box card;
  Box consent, doNotConsent, manageOptions;  // first page
  Box purposes[ConsentPurposeCount];         // options page rows (the whole row toggles)
  Box confirm;
};

Layout LayoutFor(ConsentFormPage page) {
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  Layout l;
  const float margin = sw * 0.06f;
  if (page == ConsentFormPage::Main) {
    const float h = std::min(sh * 0.62f, 1180.0f);
    l.card = {margin, (sh - h) * 0.5f, sw - 2 * margin, h};
    const float bw = l.card.w - 120, bh = 130, bx = l.card.x + 60;
    const float bottom = l.card.y + l.card.h - 60;
    l.manageOptions = {bx, bottom - bh, bw, bh};
    l.doNotConsent = {bx, l.manageOptions.y - 30 - bh, bw, bh};
    l.consent = {bx, l.doNotConsent.y - 30 - bh, bw, bh};
  } else {
    l.card = {margin * 0.5f, sh * 0.05f, sw - margin, sh * 0.9f};
    const float rowTop = l.card.y + 170, rowH = 118;
    for (int i = 0; i < ConsentPurposeCount; ++i)
      l.purposes[i] = {l.card.x + 40, rowTop + i * rowH, l.card.w - 80, rowH - 10};
    l.confirm = {l.card.x + 60, l.card.y + l.card.h - 170, l.card.w - 120, 130};
  }
  // Whole pixels: the software renderer leaves seams in round rectangles at fractional edges.
  auto snap = [](Box& b) { b = {std::round(b.x), std::round(b.y), std::round(b.w), std::round(b.h)}; };
  for (Box* b : {&l.card, &l.consent, &l.doNotConsent, &l.manageOptions, &l.confirm}) snap(*b);
  for (Box& b : l.purposes) snap(b);
  return l;
}

void Button(const Box& b, const std::string& caption, Color face, Color edge, Color ink) {
  Graphics::FillRoundedRect(b.x, b.y + 6, b.w, b.h, Palette::ButtonRadius, edge);
  Graphics::FillRoundedRect(b.x, b.y, b.w, b.h, Palette::ButtonRadius, face);
  Caption(caption, b, ButtonPixels, ink, true);
}

void Switch(const Box& row, int index, bool on) {
  const float sw = 130, sh = 66;
  const float x = row.x + row.w - sw, y = row.y + (row.h - sh) * 0.5f;
  Graphics::FillRoundedRect(row.x, row.y, row.w, row.h, 20, Palette::PanelShade);
  Graphics::FillRoundedRect(x, y, sw, sh, sh * 0.5f, on ? Palette::Positive : Palette::Disabled);
  Graphics::FillCircle({on ? x + sw - sh * 0.5f : x + sh * 0.5f, y + sh * 0.5f}, sh * 0.5f - 6, Palette::Panel);
  const std::string name = std::to_string(index + 1) + ". " + ConsentForms::PurposeName(index);
  Box text{row.x + 24, row.y, row.w - sw - 48, row.h};
  // The longest purpose names are cut at two lines.
  const std::vector<std::string>& lines = WrappedLines(name, PurposePixels, text.w, false, 2);
  const float lineH = PurposePixels * 1.25f;
  float ty = row.y + (row.h - lineH * lines.size()) * 0.5f;
  for (const std::string& line : lines) {
    Caption(line, {text.x, ty, text.w, lineH}, PurposePixels, Palette::Ink, false, true);
    ty += lineH;
  }
}

// Only paints: presses are routed by the module.
void DrawPass() {
  std::optional<ConsentFormView> form = ConsentForms::Current();
  if (!form) return;
  const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  Graphics::FillRect(0, 0, sw, sh, Palette::Scrim);
  Layout l = LayoutFor(form->page);
  const Box& c = l.card;
  Graphics::FillRoundedRect(c.x, c.y, c.w, c.h, Palette::CornerRadius, Palette::Panel);
  if (form->page == ConsentFormPage::Main) {
    float used = Paragraph(form->title, {c.x + 60, c.y + 70, c.w - 120, 0}, TitlePixels, Palette::Ink, true, false);
    Paragraph(
        "We and our partners store and access information on your device and process personal data, such as "
        "unique identifiers, to show personalised ads and content, measure them and improve our services. You "
        "can change your choice at any time in the privacy options.",
        {c.x + 60, c.y + 110 + used, c.w - 120, 0}, BodyPixels, Palette::InkSoft, false, false);
    // Both answers look alike so that neither is the easier one to press.
    Button(l.consent, "Consent", Palette::Accent, Palette::AccentPressed, Palette::Panel);
    Button(l.doNotConsent, "Do not consent", Palette::Accent, Palette::AccentPressed, Palette::Panel);
    Button(l.manageOptions, "Manage options", Palette::PanelShade, Palette::Disabled, Palette::Ink);
  } else {
    Caption("Manage your choices", {c.x, c.y + 40, c.w, 90}, TitlePixels, Palette::Ink, true);
    for (int i = 0; i < ConsentPurposeCount; ++i) Switch(l.purposes[i], i, form->purposes[i]);
    Button(l.confirm, "Confirm choices", Palette::Accent, Palette::AccentPressed, Palette::Panel);
  }
}

// A press acts when it is released over the target it went down on, like any button.
enum class Target { None, Consent, DoNotConsent, ManageOptions, Purpose, Confirm };

struct Hit {
  Target target = Target::None;
  int purpose = -1;
  bool operator==(const Hit&) const = default;
};

Hit HitAt(Vector2 screen) {
  std::optional<ConsentFormView> form = ConsentForms::Current();
  if (!form) return {};
  Vector2 p{screen.x, Screen::height() - screen.y};
  Layout l = LayoutFor(form->page);
  if (form->page == ConsentFormPage::Main) {
    if (l.consent.Contains(p)) return {Target::Consent};
    if (l.doNotConsent.Contains(p)) return {Target::DoNotConsent};
    if (l.manageOptions.Contains(p)) return {Target::ManageOptions};
    return {};
  }
  for (int i = 0; i < ConsentPurposeCount; ++i)
    if (l.purposes[i].Contains(p)) return {Target::Purpose, i};
  if (l.confirm.Contains(p)) return {Target::Confirm};
  return {};
}

void Activate(const Hit& hit) {
  switch (hit.target) {
    case Target::Consent: ConsentForms::PressConsent(); break;
    case Target::DoNotConsent: ConsentForms::PressDoNotConsent(); break;
    case Target::ManageOptions: ConsentForms::PressManageOptions(); break;
    case Target::Purpose: ConsentForms::TogglePurpose(hit.purpose); break;
    case Target::Confirm: ConsentForms::PressConfirmChoices(); break;
    case Target::None: break;
  }
}

class ConsentFormViewModule final : public EngineModule {
 public:
  ConsentFormViewModule() : EngineModule(-400, PhasesOf<ConsentFormViewModule>()) {
    Overlays::AddPainter(&DrawPass, ConsentFormOrder);
    ConsentForms::WakeOnOpen(*this);
  }
  bool RunsWhilePaused() const override { return true; }
  void Startup() override {
    pressed_ = {};
    awaitingWindow_ = !Engine::IsHeadless();
    ConsentForms::SetPresenterAttached(false);
  }
  void Shutdown() override { ConsentForms::SetPresenterAttached(false); }
  void Pointer() override {
    // The window may open after start-up; from then on a person answers the form.
    if (awaitingWindow_ && Graphics::IsWindow()) {
      awaitingWindow_ = false;
      ConsentForms::SetPresenterAttached(true);
    }
    // A press can only land on a form that is up, unless this view already follows one.
    if (pressed_.target == Target::None && (!ConsentForms::IsOpen() || !Input::GetMouseButtonDown(0))) {
      // With the window's question settled and no form up, asleep until one opens.
      if (!awaitingWindow_ && !ConsentForms::IsOpen()) SleepIfIdle([] { return !ConsentForms::IsOpen(); });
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
      Hit hit = pressed_;
      pressed_ = {};
      if (HitAt(at) == hit) Activate(hit);
    }
  }

  Hit pressed_;
  bool awaitingWindow_ = false;  // a run with a person in front of it, until its window is up
};
ConsentFormViewModule module;

}  // namespace
}  // namespace tf
