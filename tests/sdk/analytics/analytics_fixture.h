#pragma once
// A headless engine with the analytics services' stand-ins fresh, the two configuration objects
// written into a scratch content folder, remote values from a table, and AppMetrica activated
// as the start-up does.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/services/journal.h"
#include "tests/support/engine_fixture.h"

namespace Monetization::Runtime::Analytics::testing {

class AnalyticsTest : public tf::testing::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Initialises the manager and lets Firebase's dependency answer arrive and be dispatched.
  void StartAnalytics();
  /// Runs frames and then the SDK's main-thread dispatcher, as the host would.
  void Settle(double seconds = 1.0);
  /// Journal rows of one service (and call), oldest first.
  static std::vector<tf::JournalEntry> Rows(const std::string& service, const std::string& call = {});
  /// "Service.Call:name" for every journal row, for order checks.
  static std::vector<std::string> Trace();

  /// Remote values by key, as remote configuration would resolve them.
  std::map<std::string, std::string> remote;
  /// The scratch content folder (Resources/Configurations inside).
  std::filesystem::path content;
};

}  // namespace Monetization::Runtime::Analytics::testing
