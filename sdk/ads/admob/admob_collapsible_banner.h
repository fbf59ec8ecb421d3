#pragma once
// The collapsible AdMob banner: a standard 320x50 view requested with the "collapsible" extra,
// so the network may open it expanded over the game before it folds back into a strip. It runs
// from the second session on and only while the remote switch allows it, and it loads once: after
// that its HasBanner answers false, so the manager's choice falls to the ordinary banners. The
// ads manager does not build it into its AdMob unit list. Callbacks arrive on AdMob's thread and
// take AdsLock().

#include <memory>

#include "platform/services/admob_sdk.h"
#include "sdk/ads/ad_unit.h"

namespace Monetization {

class AdmobCollapsibleBanner : public BannerAdUnit {
 public:
  AdFormat AdType() const override { return AdFormat::CollapsibleBanner; }
  /// Keeps `id` only when this is not the first session and the remote UseAdmobCollapsible is
  /// on; otherwise the unit stays without an id and never has a banner. Main thread.
  void Initialize(const std::string& id) override;
  /// Creates a 320x50 view at the banner position and loads it with the "collapsible" extra
  /// ("top" or "bottom", from the position's name). Nothing without an id. Any thread.
  void LoadBanner() override;
  /// Records the wish for a banner and starts the unit's one load; false once it was started.
  /// Any thread.
  bool HasBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  /// Whether the unit's one load was started (bannerFlag).
  bool IsBannerActive() override;

  bool bannerStatus = false;
  bool isLoaded = false;
  bool isCollapsible = false;
  bool bannerFlag = false;
  std::shared_ptr<tf::AdmobBannerView> bannerView;
};

}  // namespace Monetization
