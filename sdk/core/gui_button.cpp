/*
 * Keeps the installed button implementation and the default one, which matches stored taps against
 * the rectangle being drawn. Tap fills the default's list, and Button takes from it.
 */
#include "sdk/core/gui_button.h"

#include <vector>

#include "platform/engine/time.h"

namespace Monetization {
namespace {

class TapButton final : public IGuiButton {
 public:
  bool Button(const GuiRect& rect, const std::string&, tf::Color) override {
    // Uses up only the first match, so two taps on one button in a frame need two Button calls.
    for (auto it = taps.begin(); it != taps.end(); ++it)
      if (it->frame == tf::Time::frameCount() && rect.Contains(it->x, it->y)) {
        taps.erase(it);
        return true;
      }
    return false;
  }
  struct Tap {
    float x, y;
    int frame;
  };
  std::vector<Tap> taps;
};

// Must stay above current, which copies this pointer during initialisation.
std::shared_ptr<TapButton> tapDefault = std::make_shared<TapButton>();
std::shared_ptr<IGuiButton> current = tapDefault;

}  // namespace

IGuiButton& GuiButtons::Current() { return *current; }
void GuiButtons::Set(std::shared_ptr<IGuiButton> button) { current = button ? std::move(button) : tapDefault; }

void GuiButtons::Tap(float x, float y) {
  // Taps of earlier frames were never claimed; they are dropped rather than replayed.
  std::erase_if(tapDefault->taps, [](const TapButton::Tap& t) { return t.frame < tf::Time::frameCount(); });
  tapDefault->taps.push_back({x, y, tf::Time::frameCount()});
}

}  // namespace Monetization
