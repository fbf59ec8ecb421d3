/*
 * Builds and removes the surroundings for tests that boot the SDK: a scratch content folder,
 * cleared settings and a remote configuration double. SetUp mixes copies of shipped configuration
 * and panels with small files written on the spot, then points the engine at the folder. Launch
 * boots the first scene and, when called again, imitates a new process that keeps the stored
 * settings. Tests read the results through Rows.
 */
#include "tests/sdk/consent/consent_fixture.h"

#include <fstream>

#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/services/consent_form_model.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization::testing {
namespace {

std::filesystem::path ShippedContent() {
  // The content folder is found relative to the fixtures directory, two levels above it.
  return std::filesystem::path(TF_FIXTURES_DIR).parent_path().parent_path() / "content";
}

}  // namespace

void SdkContentTest::SetUp() {
  EngineTest::SetUp();
  tf::ServiceSettings::Reset();
  tf::PlayerPrefs::DeleteAll();
  const std::filesystem::path root = TempDir();
  content = root / "content";
  std::filesystem::create_directories(root / "data");
  for (const char* shipped : {"Resources/Configurations/ConsentDebugging.json",
                              "Resources/Configurations/PrivacyPolicyPanel.json",
                              "Resources/Configurations/InternetPopupSettings.json",
                              "Resources/Configurations/SDKConfiguration.json", "Resources/Panels/PrivacyPolicyPanel.json",
                              "Resources/Panels/InternetPanel.json", "Resources/Panels/ConsentPreferencesButton.json"}) {
    std::filesystem::create_directories((content / shipped).parent_path());
    // Copies let a test replace a file without touching the shipped one. copy_file throws if the
    // source is missing or the target already exists, so the scratch folder has to be fresh.
    std::filesystem::copy_file(ShippedContent() / shipped, content / shipped);
  }
  Write("Resources/Configurations/AppMetricaSettings.json", R"({"type": "AppMetricaConfiguration", "ApiKey": "test-api-key"})");
  Write("Resources/Configurations/AdjustToken.json",
        R"({"type": "AdjustConfiguration", "AppToken": "abcdef123456", "Environment": "Sandbox"})");
  Write("Resources/Configurations/DefaultRemoteSettings.json", R"({"type": "SDKConfiguration"})");
  Write("Resources/Configurations/AdUnitsSettings.json", R"({"type": "SDKConfiguration"})");
  Write("Scenes/First.json", R"({"objects": []})");
  tf::Application::SetContentPath(content);
  tf::Application::SetPersistentDataPath(root / "data");
  // Objects loaded from an earlier content folder are dropped once the new path is set, so the
  // next load reads the scratch files.
  tf::Resources::UnloadAll();
  MonetizationLinks::SetRemote(remote);
  tf::Journal::Clear();
}

void SdkContentTest::TearDown() {
  // The engine goes down first, while the remote link and the dispatcher its objects may use are
  // still in place.
  EngineTest::TearDown();
  MonetizationLinks::SetRemote(nullptr);
  Runtime::Analytics::AnalyticsManager::Reset();
  ThreadDispatcher::Discard();
  tf::ServiceSettings::Reset();
  tf::PlayerPrefs::DeleteAll();
}

void SdkContentTest::Launch() {
  // The first call boots the engine that SetUp prepared. Later calls shut it down and reset
  // analytics and loaded resources, but leave the stored settings alone, as a real restart would.
  if (launched_) {
    tf::Engine::Shutdown();
    Runtime::Analytics::AnalyticsManager::Reset();
    tf::Engine::Initialize({});
    tf::Resources::UnloadAll();
  }
  launched_ = true;
  tf::Journal::Clear();
  ASSERT_TRUE(tf::Engine::Boot("First"));
}

std::vector<tf::JournalEntry> SdkContentTest::Rows(const std::string& service, const std::string& call) {
  tf::JournalFilter filter;
  filter.service = service;
  // An empty call name leaves the filter open, so all calls of the service are returned.
  if (!call.empty()) filter.call = call;
  return tf::Journal::Entries(filter);
}

void SdkContentTest::Write(const std::string& relative, const std::string& text) {
  std::filesystem::create_directories((content / relative).parent_path());
  // Opening the stream truncates an existing file, and the temporary closes at the end of the
  // statement, so the text is on disk for the next load.
  std::ofstream(content / relative) << text;
}

}  // namespace Monetization::testing
