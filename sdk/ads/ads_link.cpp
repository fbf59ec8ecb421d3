// Installs the ads manager behind the core's ads link, so that the start-up, the host and the
// privacy panel reach it without the core depending on this library.

#include "platform/services/admob_sdk.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_links.h"

namespace Monetization {
namespace {

class AdsLink final : public IAdsLink {
 public:
  void Initialize(tf::ScriptableObject& adUnits) override {
    auto* units = dynamic_cast<AdUnitsConfiguration*>(&adUnits);
    if (!units) {
      Message::LogError(Tag::SDK, "AdUnitsSettings is not an AdUnitsConfiguration; the ad networks are not started");
      return;
    }
    AdsManager::Initialize(*units);
  }
  void ShowAppOpen() override { AdsManager::ShowAppOpen(); }
  void ExtendAppOpenTime() override { AdsManager::ExtendAppOpenTime(); }
  void ShowAppOpenOnLoad(bool value) override { AdsManager::ShowAppOpenOnLoad(value); }
  int SubscribeAppStateChanged(std::function<void(AppState)> handler) override {
    return tf::AdmobAppStateEventNotifier::Subscribe([handler = std::move(handler)](tf::AdmobAppState state) {
      handler(state == tf::AdmobAppState::Foreground ? AppState::Foreground : AppState::Background);
    });
  }
  void UnsubscribeAppStateChanged(int token) override { tf::AdmobAppStateEventNotifier::Unsubscribe(token); }
};

const bool installed = [] {
  MonetizationLinks::SetAds(std::make_shared<AdsLink>());
  return true;
}();

}  // namespace
}  // namespace Monetization
