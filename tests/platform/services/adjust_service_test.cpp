/*
 * Starts the static AdjustService with chosen settings, lets engine time pass, and judges the
 * result by the attribution callback and by the rows the service leaves in the journal. The
 * callback runs on a worker thread, so what it collects is guarded by a mutex. Accepted calls are
 * journalled under their own name and refused ones under that name plus "Rejected", which lets the
 * tests count both. Settings and journal start empty for each test.
 */
#include "platform/services/adjust_service.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class AdjustServiceTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
    Journal::Clear();
  }
  void TearDown() override {
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  // Uses a well-formed twelve-character token, so a test that calls this gets past the token
  // check. The callback locks because it runs off the test's thread, and it notes for each
  // attribution whether it came on the main thread.
  void Start() {
    AdjustConfig config;
    config.appToken = "abc123def456";
    config.environment = AdjustEnvironment::Production;
    config.attributionChanged = [this](const AdjustAttribution& a) {
      std::lock_guard lock(mutex);
      attributions.push_back(a);
      onMainThread.push_back(std::this_thread::get_id() == mainThread);
    };
    AdjustService::Start(config);
  }
  size_t Attributions() {
    std::lock_guard lock(mutex);
    return attributions.size();
  }
  // Matches the call name exactly, so counting "TrackEvent" leaves out "TrackEventRejected".
  static JournalFilter Filter(const std::string& call) {
    JournalFilter f;
    f.service = "Adjust";
    f.call = call;
    return f;
  }
  static AdjustEvent Event(const std::string& token) {
    AdjustEvent e;
    e.token = token;
    return e;
  }
  static size_t Count(const std::string& call) { return Journal::Entries(Filter(call)).size(); }

  // Guards the two vectors below, which grow together: the same index in both belongs to one
  // callback.
  std::mutex mutex;
  std::vector<AdjustAttribution> attributions;
  std::vector<bool> onMainThread;
  // Taken while the fixture is constructed, on the thread that also runs the test body.
  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdjustServiceTest, AttributionArrivesOnceOnTheWorkerAfterItsLatencyAndRepeatsForASeed) {
  ServiceSettings::Override("/analytics/adjust/attributionLatency", 1.0);
  ServiceSettings::Override("/analytics/adjust/seed", 7);
  Start();
  EXPECT_TRUE(AdjustService::IsStarted());
  // 0.95 s is just short of the 1.0 s latency. The 3 s that follow go well beyond it, so a count
  // of one also shows that the attribution is not sent again.
  RunFor(0.95);
  EXPECT_EQ(Attributions(), 0u);
  RunFor(3.0);
  ASSERT_EQ(Attributions(), 1u);
  EXPECT_FALSE(onMainThread[0]);
  // A copy, because the vector is cleared before the second run is compared with it.
  const AdjustAttribution first = attributions[0];
  EXPECT_EQ(first.trackerToken.size(), 6u);
  EXPECT_EQ(first.adid.size(), 32u);
  EXPECT_FALSE(first.network.empty());

  // The same seed in a fresh run draws the same installation.
  Engine::Shutdown();
  // The overrides are not repeated, so the second run relies on latency 1.0 and seed 7 outliving
  // the engine restart.
  Engine::Initialize({});
  attributions.clear();
  Start();
  RunFor(1.1);
  ASSERT_EQ(Attributions(), 1u);
  EXPECT_EQ(attributions[0].trackerToken, first.trackerToken);
  EXPECT_EQ(attributions[0].trackerName, first.trackerName);
  EXPECT_EQ(attributions[0].adid, first.adid);
}

TEST_F(AdjustServiceTest, OfflineTheAttributionWaitsForTheNetwork) {
  ServiceSettings::Override("/network/offline", true);
  ServiceSettings::Override("/analytics/adjust/retrySeconds", 2.0);
  Start();
  RunFor(6.0);
  EXPECT_EQ(Attributions(), 0u);
  ServiceSettings::Override("/network/offline", false);
  // 2.1 s is longer than one 2 s retry interval, so an attempt falls inside it wherever the last
  // one was. The offline attempts leave no "Attribution" row, hence the single one below.
  RunFor(2.1);
  EXPECT_EQ(Attributions(), 1u);
  EXPECT_EQ(Count("Attribution"), 1u);
}

TEST_F(AdjustServiceTest, AMalformedAppTokenDoesNotStart) {
  LogCapture log;
  AdjustConfig config;
  config.appToken = "short";
  AdjustService::Start(config);
  EXPECT_FALSE(AdjustService::IsStarted());
  EXPECT_EQ(Count("StartRejected"), 1u);
  EXPECT_EQ(log.Count(LogType::Error, "app token"), 1);
  // Long enough for an attribution to show up if the refused start had scheduled one.
  RunFor(3.0);
  EXPECT_EQ(Count("Attribution"), 0u);
}

TEST_F(AdjustServiceTest, TracksOnlyWellFormedCallsAfterStart) {
  // Token and sharing data are well formed, so the only ground for refusal is that the service has
  // not started.
  AdjustService::TrackEvent(Event("k3tmzp"));
  AdjustThirdPartySharing sharing;
  sharing.enabled = true;
  AdjustService::TrackThirdPartySharing(sharing);
  EXPECT_EQ(Count("TrackEventRejected"), 1u);
  EXPECT_EQ(Count("TrackThirdPartySharingRejected"), 1u);

  Start();
  struct Case {
    const char* token;
    bool accepted;
  };
  // An event token must have six letters or digits: "vq8hd" has five, "vq8hdxx" has seven, and
  // "vq-hdx" has the right length but contains a hyphen.
  for (const Case& c : {Case{"k3tmzp", true}, Case{"vq8hd", false}, Case{"vq8hdxx", false}, Case{"vq-hdx", false}}) {
    SCOPED_TRACE(c.token);
    Journal::Clear();
    AdjustService::TrackEvent(Event(c.token));
    EXPECT_EQ(Count("TrackEvent"), c.accepted ? 1u : 0u);
  }

  Journal::Clear();
  AdjustAdRevenue revenue;
  revenue.source = "applovin_max_sdk";
  revenue.revenue = 0.0004;
  revenue.currency = "USD";
  revenue.adRevenueNetwork = "NetA";
  // The leading space is deliberate: the unit name must reach the journal unchanged, not trimmed.
  revenue.adRevenueUnit = " Banner_unit";
  AdjustService::TrackAdRevenue(revenue);
  // The same revenue without a source is refused, so only the first call leaves a "TrackAdRevenue"
  // row.
  revenue.source.clear();
  AdjustService::TrackAdRevenue(revenue);
  auto rows = Journal::Entries(Filter("TrackAdRevenue"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "applovin_max_sdk");
  EXPECT_EQ(rows[0].payload["adRevenueUnit"], " Banner_unit");
  EXPECT_EQ(Count("TrackAdRevenueRejected"), 1u);
}

}  // namespace
}  // namespace tf
