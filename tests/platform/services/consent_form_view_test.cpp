// The consent form as a person sees it, rendered offscreen and pressed through the input module.
// The form's buttons sit on a 1080x1920 screen: "Consent" around y 1105, "Do not consent" around
// y 1265, "Manage options" around y 1425 (drawing coordinates, top-left origin); on the options
// page purpose i's row is centred at y 320 + 118 i and "Confirm choices" at y 1719.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/graphics.h"
#include "platform/render/palette.h"
#include "platform/services/consent_form_model.h"
#include "platform/services/service_settings.h"
#include "tests/platform/services/overlay_view_fixture.h"

namespace tf {

namespace {

using testing::Of;
using testing::PressCounter;

constexpr int ConsentY = 1105, DoNotConsentY = 1265, ManageOptionsY = 1425, ConfirmY = 1719;
int PurposeRowY(int index) { return 320 + 118 * index; }
constexpr int SwitchTrackX = 942;  // between the knob's off and on places

class ConsentFormViewTest : public testing::OverlayViewTest {
 protected:
  void Open(const std::string& preset = "0000000000") {
    ASSERT_TRUE(ConsentForms::Open(ConsentFormKind::Consent, preset, [this](const std::string& d) { decided = d; }));
    Frames(1);
  }
  std::optional<std::string> decided;
};

TEST_F(ConsentFormViewTest, CardShowsItsThreeButtonsOverAScrim) {
  Open();
  EXPECT_EQ(Graphics::ReadPixel(80, ConsentY), Of(Palette::Panel)) << "the card, beside the buttons";
  EXPECT_EQ(Graphics::ReadPixel(140, ConsentY), Of(Palette::Accent));
  EXPECT_EQ(Graphics::ReadPixel(140, DoNotConsentY), Of(Palette::Accent));
  EXPECT_EQ(Graphics::ReadPixel(140, ManageOptionsY), Of(Palette::PanelShade)) << "the quieter third button";
  Pixel scrim = Graphics::ReadPixel(20, 100);
  EXPECT_LT(scrim.r, 40) << "the game behind is dimmed, not hidden by the card";
  EXPECT_FALSE(ConsentForms::presenterAttached()) << "offscreen runs keep answering on their own";

  ConsentForms::PressConsent();
  Frames(1);
  EXPECT_EQ(Graphics::ReadPixel(140, ConsentY), (Pixel{0, 0, 0, 255})) << "gone once answered";
}

TEST_F(ConsentFormViewTest, FirstPageButtonsAnswerTheForm) {
  struct Case {
    int y;
    const char* digits;
  };
  for (Case c : {Case{ConsentY, "1111111111"}, Case{DoNotConsentY, "0000000000"}}) {
    decided.reset();
    Open("0101010101");
    Tap(540, 900);  // the explanation text: not a button
    EXPECT_FALSE(decided);
    Tap(540, c.y);
    ASSERT_TRUE(decided) << c.y;
    EXPECT_EQ(*decided, c.digits);
    EXPECT_FALSE(ConsentForms::Current());
  }
}

TEST_F(ConsentFormViewTest, ManageOptionsTogglesLabelledSwitchesAndConfirms) {
  Open("1000000000");
  Tap(540, ManageOptionsY);
  ASSERT_TRUE(ConsentForms::Current());
  EXPECT_EQ(ConsentForms::Current()->page, ConsentFormPage::ManageOptions);
  EXPECT_EQ(Graphics::ReadPixel(SwitchTrackX, PurposeRowY(0)), Of(Palette::Positive)) << "preset on";
  EXPECT_EQ(Graphics::ReadPixel(SwitchTrackX, PurposeRowY(9)), Of(Palette::Disabled)) << "preset off";

  Tap(540, PurposeRowY(0));  // the whole row flips its switch
  Tap(SwitchTrackX, PurposeRowY(3));
  Tap(SwitchTrackX, PurposeRowY(9));
  EXPECT_EQ(Graphics::ReadPixel(SwitchTrackX, PurposeRowY(3)), Of(Palette::Positive));
  EXPECT_EQ(Graphics::ReadPixel(SwitchTrackX, PurposeRowY(0)), Of(Palette::Disabled));
  EXPECT_FALSE(decided);

  Tap(540, ConfirmY);
  ASSERT_TRUE(decided);
  EXPECT_EQ(*decided, "0001000001");
}

TEST_F(ConsentFormViewTest, APressCountsOnlyWhenReleasedOnTheButtonItWentDownOn) {
  Open();
  Input::Feed({PointerPhase::Down, {540, Screen::height() - static_cast<float>(ConsentY)}});
  Frames(1);
  Input::Feed({PointerPhase::Up, {540, Screen::height() - static_cast<float>(DoNotConsentY)}});
  Frames(1);
  EXPECT_FALSE(decided) << "slid off \"Consent\" onto \"Do not consent\"";
}

TEST_F(ConsentFormViewTest, HeadlessRunsStillAnswerFromTheSettings) {
  ServiceSettings::Override("/consent/choice", std::string("reject"));
  Open();
  RunFor(1.6);
  ASSERT_TRUE(decided);
  EXPECT_EQ(*decided, "0000000000");
}

TEST_F(ConsentFormViewTest, PressesOnTheFormNeverReachTheWorld) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform().SetPosition({0, 0, -10});
  eye->AddComponent<Camera>();
  GameObject* crate = GameObject::Create("crate");
  crate->AddComponent<BoxCollider2D>()->size = {40, 40};  // the whole screen
  auto* counter = crate->AddComponent<PressCounter>();
  Open();
  Tap(20, 100);  // the scrim outside the card
  Tap(540, DoNotConsentY);
  EXPECT_EQ(counter->downs, 0);
  ASSERT_TRUE(decided);
  Tap(20, 100);
  EXPECT_EQ(counter->downs, 1) << "the form is gone, the world takes presses again";
}

}  // namespace
}  // namespace tf
