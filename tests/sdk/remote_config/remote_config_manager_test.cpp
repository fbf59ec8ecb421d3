#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/android/android_plugins.h"
#include "platform/services/remote_config_stand_in.h"
#include "platform/services/service_settings.h"
#include "sdk/analytics/analytics_remote.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/thread_dispatcher.h"
#include "sdk/remote_config/firebase_remote_config_service.h"
#include "sdk/remote_config/remote_config_manager.h"
#include "sdk/remote_config/remote_value.h"
#include "tests/support/engine_fixture.h"

namespace Monetization::Runtime::RemoteConfig {
namespace {

class RemoteConfigManagerTest : public tf::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tf::ServiceSettings::Reset();
    tf::RemoteConfigStandIn::UseTemplate(Fixture("remote_config/template.json").string());
    tf::ServiceSettings::Override("/remoteConfig/installationId", "test-installation");
    // Removes defaults, subscribers and configuration left by an earlier test in the same process.
    RemoteConfigManager::Dispose();
    // These tests start remote configuration themselves, without the analytics service it
    // normally waits for: readiness is then its own Initialize.
    FirebaseRemoteConfigService::SetFirebaseReadyCheck(nullptr);
  }
  void TearDown() override {
    RemoteConfigManager::Dispose();
    // Continuations still queued for the main thread are thrown away, so they can't run during the
    // next test.
    ThreadDispatcher::Discard();
    tf::ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  // Frames with the SDK host's dispatcher tick, so the service's main-thread continuations run.
  void Run(double seconds) {
    // Advances in steps of a sixtieth of a second, so Run(2.0) is about 120 frames. Without the
    // dispatcher tick, queued continuations would wait and the fetch would never be seen to
    // complete.
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      Frames(1);
      ThreadDispatcher::GetTickable().Tick();
    }
  }
  // Registers what start-up and the splash register, then starts as the Firebase network does.
  int StartAndFetch() {
    // The template answers differently for these keys (5, the text "three" and 0.25), so a read
    // shows by its value whether it came from the server or from here.
    RemoteConfigManager::AddOrUpdateValue("ShowAdAfterLevel", 3);
    RemoteConfigManager::AddOrUpdateValue("AdCount", 2);
    RemoteConfigManager::AddOrUpdateValue("Taichi_MaxValue", 0.15f);
    int completions = 0;
    RemoteConfigManager::SubscribeFetchComplete([&completions] { ++completions; });
    // Comes after the registrations and the subscription: defaults known by now are passed to the
    // service, and the handler is in place before the fetch can end. The returned count is 1 after
    // a successful fetch and 0 after a failed one.
    RemoteConfigManager::Initialize();
    Run(2.0);
    return completions;
  }
};

TEST_F(RemoteConfigManagerTest, ReadsResolveRemoteThenDefaultThenZeroWithTheirSource) {
  // Two captures are needed because the lines tagged [Firebase] are counted in the device log and
  // the remaining ones in the other.
  tf::LogCapture log;
  tf::DeviceLogCapture sdk;
  RemoteConfigManager::AddOrUpdateValue("ShowAdAfterLevel", 3);
  // Nothing is initialised yet, so the first step has no answer and the registered 3 is found at
  // the second. The ordinal in the log line names the step that answered.
  auto before = RemoteConfigManager::GetRemoteValue<int>("ShowAdAfterLevel");
  EXPECT_EQ(before.Value, 3);
  EXPECT_EQ(before.Source, FetchSource::DefaultValue);
  EXPECT_EQ(sdk.Count(tf::LogType::Message, "[Firebase] 2nd RemoteValue of key 'ShowAdAfterLevel' is '3' with source 'DefaultValue'"), 1);
  // With neither a remote value nor a default, the third step gives the type's zero value, here an
  // empty string.
  auto unknown = RemoteConfigManager::GetRemoteValue<std::string>("Nothing");
  EXPECT_EQ(unknown.Value, "");
  EXPECT_EQ(unknown.Source, FetchSource::StaticValue);
  EXPECT_EQ(sdk.Count(tf::LogType::Message, "3rd RemoteValue of key 'Nothing'"), 1);

  // Start-up lines are counted from here on, leaving out what the reads above may have logged.
  log.Clear();
  ASSERT_EQ(StartAndFetch(), 1);
  EXPECT_EQ(log.Count(tf::LogType::Message, "Enabling firebase RemoteConfig"), 1);
  EXPECT_EQ(log.Count(tf::LogType::Message, "RemoteConfig Fetching remote data..."), 1);
  EXPECT_EQ(log.Count(tf::LogType::Message, "RemoteConfig data loaded and ready for use. Last fetch time "), 1);

  auto remote = RemoteConfigManager::GetRemoteValue<int>("ShowAdAfterLevel");
  EXPECT_EQ(remote.Value, 5);
  EXPECT_EQ(remote.Source, FetchSource::RemoteValue);
  EXPECT_EQ(sdk.Count(tf::LogType::Message, "1st RemoteValue of key 'ShowAdAfterLevel' is '5' with source 'RemoteValue'"), 1);
  auto taichi = RemoteConfigManager::GetRemoteValue<float>("Taichi_MaxValue");
  EXPECT_FLOAT_EQ(taichi.Value, 0.25f);
  EXPECT_TRUE(RemoteConfigManager::GetRemoteValue<bool>("HighTargetFrameRate").Value);
  // Pushed to the service as an in-app default: the service itself answers with that source.
  RemoteConfigManager::AddOrUpdateValue("Later", std::int64_t{7});
  auto later = RemoteConfigManager::GetRemoteValue<std::int64_t>("Later");
  EXPECT_EQ(later.Value, 0) << "registered after Initialize: the remote step already answers (static)";
  EXPECT_EQ(later.Source, FetchSource::StaticValue);
}

TEST_F(RemoteConfigManagerTest, ARemoteTextThatIsNotTheTypeAskedFallsBackToTheDefault) {
  // The fetch must succeed first, since the fallback under test begins with a remote value that is
  // present but can't be converted.
  ASSERT_EQ(StartAndFetch(), 1);
  tf::LogCapture log;
  tf::DeviceLogCapture sdk;
  auto count = RemoteConfigManager::GetRemoteValue<int>("AdCount");  // remote text "three"
  EXPECT_EQ(count.Value, 2);
  EXPECT_EQ(count.Source, FetchSource::DefaultValue);
  // A failed conversion is reported as two errors, the key and then the exception, and the read
  // goes on to the default 2 instead of throwing.
  EXPECT_EQ(sdk.Count(tf::LogType::Error, "[Firebase] 1st RemoteValue of key 'AdCount' failed!"), 1);
  EXPECT_EQ(sdk.Count(tf::LogType::Error, "[Firebase] Exception > "), 1);
  EXPECT_EQ(RemoteConfigManager::GetRemoteValue<std::string>("AdCount").Value, "three") << "as text it is fine";
  EXPECT_EQ(Analytics::AnalyticsRemote::GetInt("AdCount"), 2) << "analytics reads through the same typed fallback";
}

TEST_F(RemoteConfigManagerTest, RegisteringAKeyTwiceKeepsTheLastValueAndSaysSo) {
  tf::LogCapture log;
  tf::DeviceLogCapture sdk;
  RemoteConfigManager::AddOrUpdateValue("RateUsLevelNo", 3);
  RemoteConfigManager::AddOrUpdateValue("RateUsLevelNo", 4);
  EXPECT_EQ(sdk.Count(tf::LogType::Message, "[Firebase] RemoteKey Added : RateUsLevelNo"), 1);
  EXPECT_EQ(sdk.Count(tf::LogType::Warning, "[Firebase] RemoteKey Updated : RateUsLevelNo"), 1);
  // The length is logged at both registrations and stays 1, showing that the second call replaced
  // the entry and didn't add another.
  EXPECT_EQ(log.Count(tf::LogType::Message, "defaults length 1"), 2);
  EXPECT_EQ(RemoteConfigManager::GetRemoteValue<int>("RateUsLevelNo").Value, 4);
}

TEST_F(RemoteConfigManagerTest, ConfigurationStartsFreshAndTakesOnlyTheMembersTheRemoteJsonHolds) {
  // The first access builds the object with its built-in values. This reference isn't used again
  // after the Dispose below; the configuration is fetched anew.
  RemoteConfiguration& fresh = RemoteConfigManager::Configuration();
  EXPECT_TRUE(fresh.ShowInternetPopup);
  EXPECT_TRUE(fresh.UseAdmobCollapsible);
  EXPECT_TRUE(fresh.DisableMaxOn2GBDevices);
  EXPECT_EQ(fresh.NextInterstitialDelay, 10);

  RemoteConfigManager::Dispose();
  // Both values differ from the built-in true and 10, which makes it visible later which layer a
  // member came from.
  RemoteConfigManager::AddOrUpdateValue("AdsSettings", std::string(R"({"ShowInternetPopup":false,"NextInterstitialDelay":12})"));
  EXPECT_FALSE(RemoteConfigManager::Configuration().ShowInternetPopup) << "before the fetch: the local default";
  ASSERT_EQ(StartAndFetch(), 1);
  const RemoteConfiguration& live = RemoteConfigManager::Configuration();
  EXPECT_EQ(live.NextInterstitialDelay, 30) << "remote {\"NextInterstitialDelay\":30}";
  // The delay goes 10, then 12 from the local default, then 30 from the server. The flag was set
  // to false locally and is missing from the server's JSON, so merging must leave it and not
  // return it to true.
  EXPECT_FALSE(live.ShowInternetPopup) << "absent remotely: unchanged";
  EXPECT_TRUE(live.DisableMaxOn2GBDevices);
}

TEST_F(RemoteConfigManagerTest, TheCoreLinkAnswersTheAdPolicyFromTheLiveConfiguration) {
  // The link is taken before the fetch and still reports the fetched values afterwards.
  IRemoteConfigLink& link = MonetizationLinks::Remote();
  ASSERT_EQ(StartAndFetch(), 1);
  EXPECT_EQ(link.NextInterstitialDelay(), 30) << "the fetched remote value";
  EXPECT_TRUE(link.UseAdmobCollapsible());
  EXPECT_TRUE(link.DisableMaxOn2GBDevices());
  RemoteConfiguration& live = RemoteConfigManager::Configuration();
  // Configuration returns a reference to the live object, so these writes change what the link
  // reports with no further call.
  live.UseAdmobCollapsible = live.DisableMaxOn2GBDevices = false;
  live.NextInterstitialDelay = 45;
  EXPECT_FALSE(link.UseAdmobCollapsible()) << "read from the object each time, not copied";
  EXPECT_FALSE(link.DisableMaxOn2GBDevices());
  EXPECT_EQ(link.NextInterstitialDelay(), 45);
}

TEST_F(RemoteConfigManagerTest, MalformedAdsSettingsKeepThePreviousValuesWithOneError) {
  // Three ways to fail: truncated JSON, valid JSON that isn't an object, and an object with a
  // member of the wrong type. The last also holds a valid ShowInternetPopup false, yet true is
  // expected below, so one bad member must keep the others from being applied.
  const char* cases[] = {"{\"NextInterstitialDelay\":", "[1,2]", R"({"ShowInternetPopup":false,"NextInterstitialDelay":"soon"})"};
  for (const char* text : cases) {
    RemoteConfigManager::Dispose();
    // 20 isn't the built-in 10, so the check can tell kept values from a reset.
    RemoteConfigManager::Configuration().NextInterstitialDelay = 20;
    RemoteConfigManager::AddOrUpdateValue("AdsSettings", std::string(text));
    tf::LogCapture log;
    tf::DeviceLogCapture sdk;
    // Called directly, without a fetch, so the text comes from the default registered just above.
    RemoteConfigManager::CreateAndUpdateConfig();
    EXPECT_EQ(RemoteConfigManager::Configuration().NextInterstitialDelay, 20) << text;
    EXPECT_TRUE(RemoteConfigManager::Configuration().ShowInternetPopup) << text;
    EXPECT_EQ(sdk.Count(tf::LogType::Error, "[Firebase] AdsSettings not applied: "), 1) << text;
  }
}

TEST_F(RemoteConfigManagerTest, AFailedFetchNeverRaisesFetchComplete) {
  // Set before StartAndFetch, so the first fetch already finds no network.
  tf::ServiceSettings::Override("/network/offline", true);
  tf::LogCapture log;
  tf::DeviceLogCapture sdk;
  EXPECT_EQ(StartAndFetch(), 0);
  // Five more seconds leave room for a late completion or a repeated error, and the count of one
  // below rules out the latter.
  Run(5.0);
  EXPECT_EQ(log.Count(tf::LogType::Error, "RemoteConfig FetchComplete was unsuccessful info.LastFetchStatus : Failure"), 1);
  EXPECT_EQ(RemoteConfigManager::Configuration().NextInterstitialDelay, 10);
  EXPECT_EQ(RemoteConfigManager::GetRemoteValue<int>("ShowAdAfterLevel").Value, 3) << "the service's in-app default";
}

TEST_F(RemoteConfigManagerTest, DisposeDropsDefaultsAndSubscribers) {
  int calls = 0;
  RemoteConfigManager::SubscribeFetchComplete([&] { ++calls; });
  RemoteConfigManager::AddOrUpdateValue("ShowAdAfterLevel", 3);
  // Comes before Initialize, so the fetch that follows runs with neither the default nor the
  // subscriber.
  RemoteConfigManager::Dispose();
  auto value = RemoteConfigManager::GetRemoteValue<int>("ShowAdAfterLevel");
  EXPECT_EQ(value.Value, 0);
  EXPECT_EQ(value.Source, FetchSource::StaticValue);
  RemoteConfigManager::Initialize();
  Run(2.0);
  // The frames above are enough for a fetch to complete, as StartAndFetch shows with the same two
  // seconds, so zero means the handler was dropped.
  EXPECT_EQ(calls, 0);
}

TEST_F(RemoteConfigManagerTest, SubscribersFromManyThreadsAreEachCalledOnceInOrderPerThread) {
  constexpr int kThreads = 4, kEach = 200;
  // Sized before the threads start, so the outer vector never moves. The handlers append to it
  // only during the fetch, after the threads have been joined, and so need no lock.
  std::vector<std::vector<int>> calls(kThreads);
  std::vector<std::thread> threads;
  std::vector<int> dropped;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // t and i are captured by value, because the handler runs long after the loop variables
        // are gone.
        int token = RemoteConfigManager::SubscribeFetchComplete([&calls, t, i] { calls[t].push_back(i); });
        // Odd entries are withdrawn while other threads are still subscribing, so a token must
        // keep naming its own handler. Of 200 per thread, the 100 even ones remain.
        if (i % 2) RemoteConfigManager::UnsubscribeFetchComplete(token);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  ASSERT_EQ(StartAndFetch(), 1);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(calls[t].size(), size_t(kEach / 2)) << "thread " << t;
    // The survivors are 0, 2, 4 up to 198, so position i must hold 2 * i. Order between threads
    // isn't checked, as it depends on scheduling.
    for (int i = 0; i < kEach / 2; ++i) EXPECT_EQ(calls[t][i], 2 * i);
  }
}

TEST_F(RemoteConfigManagerTest, GlobalHandlesStoreTheirTypeAndReadThroughTheFacade) {
  // The leading :: picks the handle type at global scope. The handles are static but hold just a
  // key here, with defaults going through the facade.
  static const ::RemoteValue<bool> transitioning("DisableLevelTransitioning");
  static const ::RemoteValue<std::string> order("LevelName_71_85");
  transitioning.SetDefault(true);
  EXPECT_TRUE(transitioning.GetValue());
  // No default was set for this key, so the typed zero value answers.
  EXPECT_EQ(order.GetValue(), "");
  RemoteConfigManager::Initialize();
  Run(2.0);
  EXPECT_TRUE(transitioning.GetValue()) << "the server leaves it, the pushed default answers";
}

}  // namespace
}  // namespace Monetization::Runtime::RemoteConfig
