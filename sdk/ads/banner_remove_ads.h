#pragma once
// Shows a background object behind the banner area exactly while the game wants a banner.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace Monetization {

class BannerRemoveAds : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> bannerObject;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Shows or hides the background. Main thread.
  void SetActiveBanner(bool value);

 private:
  int token_ = 0;
};

}  // namespace Monetization
