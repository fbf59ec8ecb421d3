/*
 * Builds and clears the environment the analytics tests share. SetUp writes the configuration
 * files, points the engine at them, installs the remote readers and only then activates
 * AppMetrica, clearing the journal last. Tests start the manager through StartAnalytics and read
 * the results with Rows or Trace.
 */
#include "tests/sdk/analytics/analytics_fixture.h"

#include <fstream>

#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/analytics_remote.h"
#include "sdk/analytics/app_metrica_analytics_network.h"
#include "sdk/analytics/generic_event_manager.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization::Runtime::Analytics::testing {

void AnalyticsTest::SetUp() {
  EngineTest::SetUp();
  tf::ServiceSettings::Reset();
  tf::PlayerPrefs::DeleteAll();
  content = TempDir() / "content";
  std::filesystem::create_directories(content / "Resources" / "Configurations");
  std::ofstream(content / "Resources/Configurations/AppMetricaSettings.json")
      << R"({"type": "AppMetricaConfiguration", "ApiKey": "test-api-key"})";
  std::ofstream(content / "Resources/Configurations/AdjustToken.json")
      << R"({"type": "AdjustConfiguration", "AppToken": "abcdef123456", "Environment": "Sandbox"})";
  tf::Application::SetContentPath(content);
  // Drops loaded resources, so the configurations are read from this test's folder and not from an
  // earlier one.
  tf::Resources::UnloadAll();
  remote = {{"Taichi_Enabled", "false"}, {"Taichi_MaxValue", "0.15"}};
  // The reader captures this and looks in the table at call time, so a test may change remote
  // after SetUp. A key that is not listed reads as empty text.
  AnalyticsRemote::SetReader(AnalyticsRemote::TextReader([this](const std::string& key) {
    auto it = remote.find(key);
    return it == remote.end() ? std::string() : it->second;
  }));
  AnalyticsRemote::SetStarter([] { tf::Journal::Append("Test", "StartRemoteConfig", ""); });
  GenericEventManager::ShowReward = false;
  GenericEventManager::NewSession = false;
  MonetizationPreferences::SessionCount.Set(1);
  AppMetricaAnalyticsNetwork::Activate();
  RunFor(0.5);  // AppMetrica's session start, so tests begin with a quiet journal
  tf::Journal::Clear();
}

void AnalyticsTest::TearDown() {
  AnalyticsManager::Reset();
  AnalyticsRemote::SetReader({});
  AnalyticsRemote::SetStarter(nullptr);
  // Queued main-thread work is thrown away, so a late answer cannot run inside the next test.
  ThreadDispatcher::Discard();
  tf::ServiceSettings::Reset();
  tf::PlayerPrefs::DeleteAll();
  EngineTest::TearDown();
}

void AnalyticsTest::StartAnalytics() {
  AnalyticsManager::Initialize();
  Settle();
}

void AnalyticsTest::Settle(double seconds) {
  RunFor(seconds);
  // Ticks after the frames, so answers that arrived during them are delivered. With zero seconds
  // it only delivers what is already queued.
  ThreadDispatcher::GetTickable().Tick();
}

std::vector<tf::JournalEntry> AnalyticsTest::Rows(const std::string& service, const std::string& call) {
  tf::JournalFilter filter;
  filter.service = service;
  if (!call.empty()) filter.call = call;
  return tf::Journal::Entries(filter);
}

std::vector<std::string> AnalyticsTest::Trace() {
  std::vector<std::string> out;
  for (const tf::JournalEntry& e : tf::Journal::Entries()) out.push_back(e.service + "." + e.call + ":" + e.name);
  return out;
}

}  // namespace Monetization::Runtime::Analytics::testing
