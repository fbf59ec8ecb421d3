#pragma once
// A headless engine with the SDK's shipped consent, privacy and internet configuration objects
// and panels in a scratch content folder (plus the analytics configuration the start-up needs),
// fresh stored settings and stand-ins, and remote configuration answered by a small double.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/journal.h"
#include "sdk/core/monetization_links.h"
#include "tests/support/engine_fixture.h"

namespace Monetization::testing {

struct RemoteDouble final : IRemoteConfigLink {
  bool showInternetPopup = true;
  std::string adsSettings;
  void AddOrUpdateValue(const std::string&, const RemoteDefault&) override {}
  void SubscribeFetchComplete(std::function<void()>) override {}
  std::string GetString(const std::string& key) override { return key == "AdsSettings" ? adsSettings : ""; }
  bool ShowInternetPopup() override { return showInternetPopup; }
  void Dispose() override {}
};

class SdkContentTest : public tf::testing::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// A process start on the current stored settings: the engine restarts and boots "First".
  void Launch();
  /// Runs frames for `seconds` of unscaled time.
  void Settle(double seconds) { RunFor(seconds); }
  /// Journal rows of one service (and call), oldest first.
  static std::vector<tf::JournalEntry> Rows(const std::string& service, const std::string& call = {});
  /// Replaces a shipped file of the scratch content folder (relative to content/).
  void Write(const std::string& relative, const std::string& text);

  std::filesystem::path content;
  std::shared_ptr<RemoteDouble> remote = std::make_shared<RemoteDouble>();

 private:
  bool launched_ = false;
};

}  // namespace Monetization::testing
