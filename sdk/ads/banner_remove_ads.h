#pragma once
// Shows a background object behind the banner area while the game wants a banner and one is on
// screen: a dark strip with no banner in it would look like a broken screen.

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
  void Update() override;
  /// Records the game's wish for a banner; the background shows once a banner is up. Main thread.
  void SetActiveBanner(bool value);

 private:
  /// The background as the wish and the banner on screen now say; out of line, so that the
  /// frames with nothing to change stay a test. Main thread.
  [[gnu::noinline]] void Follow();

  enum Applied : unsigned char { Unknown, Hidden, Shown };

  int token_ = 0;
  bool wanted_ = false;
  /// What Follow last gave the background; the background is this behaviour's to show and hide.
  Applied applied_ = Unknown;
};

}  // namespace Monetization
