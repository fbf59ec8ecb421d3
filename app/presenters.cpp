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
  // The drawn button keeps the UI's own look; the zone's colour only marks it in the tap default.
  bool Button(const Monetization::GuiRect& r, const std::string& label, Color) override {
    return GUI::Button({r.x, r.y, r.width, r.height}, label);
  }
};

}  // namespace

void InstallScreenPresenters() {
  AndroidToasts::SetPresenter(std::make_shared<ScreenToast>());
  Monetization::GuiButtons::Set(std::make_shared<DrawnButton>());
}

}  // namespace tf
