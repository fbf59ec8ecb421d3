#include "app/presenters.h"

#include <memory>

#include "platform/android/android_plugins.h"
#include "platform/ui/gui.h"
#include "platform/ui/toast.h"
#include "sdk/core/gui_button.h"

namespace tf {
namespace {

class ScreenToast final : public IToastPresenter {
 public:
  void Present(const std::string& text, bool isLong) override { Toast::Show(text, isLong); }
};

class DrawnButton final : public Monetization::IGuiButton {
 public:
  // The zone's colour tints the button; a clear colour leaves a hidden button that still works.
  bool Button(const Monetization::GuiRect& r, const std::string& label, Color color) override {
    const Color previous = GUI::color;
    GUI::color = color;
    const bool clicked = GUI::Button({r.x, r.y, r.width, r.height}, label);
    GUI::color = previous;
    return clicked;
  }
};

}  // namespace

void InstallScreenPresenters() {
  AndroidToasts::SetPresenter(std::make_shared<ScreenToast>());
  Monetization::GuiButtons::Set(std::make_shared<DrawnButton>());
}

}  // namespace tf
