#pragma once
// The ads family's shared values: banner layout, the platform names, the ad-units
// configuration object, and the revenue record of one paid impression.

#include <functional>
#include <string>

#include "platform/engine/scriptable_object.h"
#include "sdk/core/ad_network_info.h"

namespace Monetization {

enum class BannerPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
enum class BannerSize { Adaptive = 0, Simple_320x50 = 1 };

/// "Top", "Simple_320x50"...; the decimal value for a value without a name.
std::string BannerPositionName(BannerPosition position);
std::string BannerSizeName(BannerSize size);
/// "Interstitial", "CollapsibleBanner"...
std::string AdFormatName(AdFormat format);

struct AdPlatforms {
  static constexpr const char* APPLOVIN = "AppLovin";
  static constexpr const char* ADMOB = "Admob";
};

struct BannerInfo {
  BannerSize bannerSize = BannerSize::Adaptive;
  Monetization::BannerPosition BannerPosition = Monetization::BannerPosition::Top;
  Monetization::BannerPosition MrecPosition = Monetization::BannerPosition::Top;
};

/// The ad networks' keys and ids ("Configurations/AdUnitsSettings").
class AdUnitsConfiguration : public tf::ScriptableObject {
 public:
  bool ShowAppopenOnLoad = true;
  bool TestAds = false;
  BannerInfo BannerSettings;
  AdNetworkInfo Applovin;
  AdNetworkInfo Admob;
};

/// One paid impression, as handed to analytics.
class AdRevenueInfo {
 public:
  /// Note the argument order: currency comes before revenue.
  AdRevenueInfo(Monetization::AdFormat adFormat, std::string platform, std::string adSource, std::string adUnitName,
                std::string currency, double revenue, std::string adPlacement);
  /// "AdFormat : Banner Platform : Admob AdSource : ... Revenue : 0.0025 AdPlacement : none".
  std::string ToString() const;

  const Monetization::AdFormat AdFormat;
  const std::string Platform;
  const std::string AdSource;
  const std::string AdUnitName;
  const double Revenue;
  const std::string Currency;
  const std::string AdPlacement;
};

/// What the ads code needs of the game and of analytics that the core does not carry. The
/// analytics and game libraries install these at start-up; until then revenue is only logged
/// and the reward mark is dropped. Set on the main thread before the ads start; called from
/// ad callback threads.
struct AdsReporting {
  static inline std::function<void(const AdRevenueInfo&)> ReportAdRevenue;
  /// Sets the game's "a rewarded video was asked for" flag.
  static inline std::function<void()> MarkShowReward;
  /// Hands `info` to ReportAdRevenue, or logs it when nothing is installed. Any thread.
  static void Report(const AdRevenueInfo& info);
};

}  // namespace Monetization
