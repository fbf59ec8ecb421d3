/*
 * Turns the ads family's values into text and JSON and back. Names for logs come from small
 * tables, while the enum registrations and the two FieldCodec specializations serve the stored
 * configuration, whose fields are bound at the end. Revenue records go through
 * AdsReporting::Report to the installed hook or, without one, to the log.
 */
#include "sdk/ads/ad_types.h"

#include <fmt/format.h>

#include "platform/engine/field_codec.h"
#include "platform/engine/type_registry.h"
#include "sdk/core/message.h"
#include "sdk/core/number_text.h"

namespace Monetization {

// The table is indexed by the enum's value, so its order must follow the declaration. A value
// outside 0..6, as a cast can produce, prints as digits: 9 gives "9".
std::string BannerPositionName(BannerPosition position) {
  static const char* names[] = {"Top", "TopLeft", "TopRight", "Bottom", "BottomLeft", "BottomRight", "Center"};
  int i = static_cast<int>(position);
  return i >= 0 && i < 7 ? names[i] : std::to_string(i);
}

std::string BannerSizeName(BannerSize size) {
  return size == BannerSize::Adaptive ? "Adaptive" : size == BannerSize::Simple_320x50 ? "Simple_320x50" : std::to_string(static_cast<int>(size));
}

// Indexed by value like the position names; a new format needs both a name here and a higher bound
// than 6, or it prints as a number.
std::string AdFormatName(AdFormat format) {
  static const char* names[] = {"Interstitial", "Rewarded", "AppOpen", "Banner", "MRec", "CollapsibleBanner"};
  int i = static_cast<int>(format);
  return i >= 0 && i < 6 ? names[i] : std::to_string(i);
}

// The initializers follow the members' declaration order, with revenue before currency, unlike the
// parameters. The format's type is written with its namespace because the member AdFormat hides it
// inside the class.
AdRevenueInfo::AdRevenueInfo(Monetization::AdFormat adFormat, std::string platform, std::string adSource,
                             std::string adUnitName, std::string currency, double revenue, std::string adPlacement)
    : AdFormat(adFormat),
      Platform(std::move(platform)),
      AdSource(std::move(adSource)),
      AdUnitName(std::move(adUnitName)),
      Revenue(revenue),
      Currency(std::move(currency)),
      AdPlacement(std::move(adPlacement)) {}

// The revenue prints in the platform's default number text ("0.0025", "1E-05"), as analytics
// writes the same values.
std::string AdRevenueInfo::ToString() const {
  // A banner paid 0.0025 gives "AdFormat : Banner Platform : Admob AdSource : Admob_Native
  // AdUnitName : x Currency : USD Revenue : 0.0025 AdPlacement : none" for unit id x.
  return fmt::format("{} : {} ", "AdFormat", AdFormatName(AdFormat)) + "Platform : " + Platform + " AdSource : " +
         AdSource + " AdUnitName : " + AdUnitName + " Currency : " + Currency + " " +
         fmt::format("{} : {} ", "Revenue", FormatNumber(Revenue)) + "AdPlacement : " + AdPlacement;
}

void AdsReporting::Report(const AdRevenueInfo& info) {
  // Tested first because calling an empty std::function throws std::bad_function_call.
  if (ReportAdRevenue) ReportAdRevenue(info);
  else Message::Log(Tag::SDK, "Ad revenue (no analytics installed): " + info.ToString());
}

// The spellings match BannerPositionName; a new position has to be added in both places.
TF_REGISTER_ENUM(BannerPosition, {"Top", BannerPosition::Top}, {"TopLeft", BannerPosition::TopLeft},
                 {"TopRight", BannerPosition::TopRight}, {"Bottom", BannerPosition::Bottom},
                 {"BottomLeft", BannerPosition::BottomLeft}, {"BottomRight", BannerPosition::BottomRight},
                 {"Center", BannerPosition::Center});
TF_REGISTER_ENUM(BannerSize, {"Adaptive", BannerSize::Adaptive}, {"Simple_320x50", BannerSize::Simple_320x50});
TF_REGISTER_ENUM(AdFormat, {"Interstitial", AdFormat::Interstitial}, {"Rewarded", AdFormat::Rewarded},
                 {"AppOpen", AdFormat::AppOpen}, {"Banner", AdFormat::Banner}, {"MRec", AdFormat::MRec},
                 {"CollapsibleBanner", AdFormat::CollapsibleBanner});

}  // namespace Monetization

namespace tf {

template <>
struct FieldCodec<Monetization::BannerInfo> {
  static bool Read(const nlohmann::json& j, Monetization::BannerInfo& v, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected {bannerSize, BannerPosition, MrecPosition}");
    // Keys that are absent leave their fields as they were. A failed field does not stop the later
    // ones from being read, so `v` may be partly updated when the result is false.
    bool ok = true;
    if (j.contains("bannerSize")) ok &= FieldCodec<Monetization::BannerSize>::Read(j["bannerSize"], v.bannerSize, ctx);
    if (j.contains("BannerPosition"))
      ok &= FieldCodec<Monetization::BannerPosition>::Read(j["BannerPosition"], v.BannerPosition, ctx);
    if (j.contains("MrecPosition"))
      ok &= FieldCodec<Monetization::BannerPosition>::Read(j["MrecPosition"], v.MrecPosition, ctx);
    return ok;
  }
  static void Write(const Monetization::BannerInfo& v, nlohmann::json& j) {
    j = nlohmann::json::object();
    FieldCodec<Monetization::BannerSize>::Write(v.bannerSize, j["bannerSize"]);
    FieldCodec<Monetization::BannerPosition>::Write(v.BannerPosition, j["BannerPosition"]);
    FieldCodec<Monetization::BannerPosition>::Write(v.MrecPosition, j["MrecPosition"]);
  }
  static void Copy(const Monetization::BannerInfo& from, Monetization::BannerInfo& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<Monetization::AdNetworkInfo> {
  static bool Read(const nlohmann::json& j, Monetization::AdNetworkInfo& v, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected {AppKey, AdUnitsInfo: [{AdType, AdUnitId}]}");
    std::string key = j.value("AppKey", std::string());
    // Units are gathered in a local list, and `v` is replaced only after the last one has been
    // read; a bad entry leaves it untouched.
    std::vector<Monetization::AdUnitIdInfo> units;
    if (j.contains("AdUnitsInfo")) {
      if (!j["AdUnitsInfo"].is_array()) return ctx.Fail("expected AdUnitsInfo to be a list");
      for (const auto& u : j["AdUnitsInfo"]) {
        Monetization::AdUnitIdInfo info;
        // An entry without AdType passes a null value to the enum codec, and a refusal there ends
        // the whole read.
        if (!u.is_object() || !FieldCodec<Monetization::AdFormat>::Read(u.value("AdType", nlohmann::json()), info.AdType, ctx))
          return false;
        info.AdUnitId = u.value("AdUnitId", std::string());
        units.push_back(info);
      }
    }
    // Replaces the whole value, so here a missing AppKey becomes "" and a missing AdUnitsInfo an
    // empty list, where BannerInfo would keep its old fields.
    v = Monetization::AdNetworkInfo(key, units);
    return true;
  }
  static void Write(const Monetization::AdNetworkInfo& v, nlohmann::json& j) {
    // The explicit array makes a network without units write [], which Read accepts; a null would
    // fail its is_array check.
    j = {{"AppKey", v.AppKey}, {"AdUnitsInfo", nlohmann::json::array()}};
    for (const auto& u : v.Units()) {
      nlohmann::json type;
      FieldCodec<Monetization::AdFormat>::Write(u.AdType, type);
      j["AdUnitsInfo"].push_back({{"AdType", type}, {"AdUnitId", u.AdUnitId}});
    }
  }
  static void Copy(const Monetization::AdNetworkInfo& from, Monetization::AdNetworkInfo& to, CloneContext&) { to = from; }
};

}  // namespace tf

namespace Monetization {

// Comes after the codecs because a template specialization must be declared before its first use.
// The strings are the names of the stored fields, so renaming one detaches the data saved under
// it.
TF_REGISTER(AdUnitsConfiguration) {
  type.Base<tf::ScriptableObject>()
      .Field("ShowAppopenOnLoad", &AdUnitsConfiguration::ShowAppopenOnLoad)
      .Field("TestAds", &AdUnitsConfiguration::TestAds)
      .Field("BannerSettings", &AdUnitsConfiguration::BannerSettings)
      .Field("Applovin", &AdUnitsConfiguration::Applovin)
      .Field("Admob", &AdUnitsConfiguration::Admob);
}

}  // namespace Monetization
