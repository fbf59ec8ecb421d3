#include "game/flow/in_app_review_manager.h"

#include <string>

#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/image.h"

namespace {
void SetShown(const tf::Ref<tf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void InAppReviewManager::Start() { Invoke("ShowNoThanksBtn", 2); }

void InAppReviewManager::ShowNoThanksBtn() { SetShown(NoThanksBtn, true); }

void InAppReviewManager::StarsClick(int a) {
  if (a < 0 || a >= static_cast<int>(AllStars.size())) {
    tf::Debug::LogError("InAppReviewManager: star " + std::to_string(a) + " is outside the " +
                        std::to_string(AllStars.size()) + " images of 'AllStars'; check the star buttons' wiring");
    return;
  }
  // A second tap while the thanks play would report a second rating and ask the store twice.
  if (rated_) return;
  rated_ = true;
  // "No thanks" under a rating just given reads as taking it back; it is not offered again.
  CancelInvoke("ShowNoThanksBtn");
  SetShown(NoThanksBtn, false);
  // The store's sheet takes the app to the background; coming back must not show an app-open ad.
  SdkBridge::ExtendAppOpenTime();
  for (int i = 0; i <= a; ++i)
    if (AllStars[i]) AllStars[i]->sprite = GoldStar;
  StartSequence(ThankYou(a));
  tf::PlayerPrefs::SetInt("IsRating", 1);
}

void InAppReviewManager::Nothanks() {
  tf::PlayerPrefs::SetInt("IsRating", 1);
  _MainController::Settings_Open = false;
}

void InAppReviewManager::CallRateUs() { StartSequence(RequestReview()); }

tf::Sequence InAppReviewManager::ThankYou(int a) {
  co_await tf::WaitSeconds(0.5f);
  for (const tf::Ref<tf::Image>& star : AllStars)
    if (star) star->gameObject().SetActive(false);
  SetShown(ThanksText, true);
  if (a >= 3) StartSequence(RequestReview());
  SdkBridge::SendAppMetricaEvent(AnalyticsType::Extras, {"Ratings", std::to_string(a) + " Stars"});
  co_await tf::WaitSeconds(0.8f);
  _MainController::Settings_Open = false;
  SetShown(_Panel, false);
}

tf::Sequence InAppReviewManager::RequestReview() {
  _myReviewManager = std::make_unique<tf::StoreReviewClient>();
  std::shared_ptr<tf::ReviewOperation> request = _myReviewManager->RequestReviewFlow();
  // A named awaiter: this compiler destroys a capturing lambda temporary of a co_await twice.
  auto answered = tf::WaitUntil([request] { return request->isDone(); });
  co_await answered;
  // The rating has been counted and reported already; a store that will not ask is no news.
  if (request->error() != tf::ReviewErrorCode::NoError) co_return;
  _myPlayReviewInfo = request->ticket();
  co_await tf::WaitSeconds(0.1f);
  StartSequence(LaunchReview());
}

tf::Sequence InAppReviewManager::LaunchReview() {
  if (!_myReviewManager) _myReviewManager = std::make_unique<tf::StoreReviewClient>();
  std::shared_ptr<tf::ReviewOperation> launch = _myReviewManager->LaunchReviewFlow(_myPlayReviewInfo);
  auto closed = tf::WaitUntil([launch] { return launch->isDone(); });
  co_await closed;
  _myPlayReviewInfo = {};
  if (launch->error() != tf::ReviewErrorCode::NoError) co_return;
  _MainController::Settings_Open = false;
  SetShown(_Panel, false);
}

TF_REGISTER(InAppReviewManager) {
  type.Base<tf::Behaviour>()
      .Field("AllStars", &InAppReviewManager::AllStars)
      .Field("GoldStar", &InAppReviewManager::GoldStar)
      .Field("ThanksText", &InAppReviewManager::ThanksText)
      .Field("_Panel", &InAppReviewManager::_Panel)
      .Field("NoThanksBtn", &InAppReviewManager::NoThanksBtn)
      .Operation("StarsClick", &InAppReviewManager::StarsClick)
      .Operation("Nothanks", &InAppReviewManager::Nothanks)
      .Operation("CallRateUs", &InAppReviewManager::CallRateUs)
      .Operation("ShowNoThanksBtn", &InAppReviewManager::ShowNoThanksBtn);
}
