/*
 * Follows configuration values from built-in static ones through app defaults to fetched remote
 * ones, which count only after activation. Each step is asynchronous: Await starts it, runs the
 * engine for a while and hands back the answer, and Fetch, Activate and SetDefaults are built on
 * it. Templates come from fixture files, damaged files or a local HTTP server. The service is a
 * single shared instance, so Engine::Initialize stands for a new launch, and the persistent data
 * path decides what survives it.
 */
#include <gtest/gtest.h>


#include <httplib.h>


#include <atomic>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/engine/application.h"
#include "platform/services/journal.h"
#include "platform/services/remote_config_stand_in.h"

#include "platform/device/reachability.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// SetUp pins the template and the installation id, so a test departs from a known server and
// device. TearDown clears the persistent path, so that later tests do not pick up a configuration
// stored by this one.
class RemoteConfigStandInTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
    Journal::Clear();
    RemoteConfigStandIn::UseTemplate(Fixture("remote_config/template.json").string());
    ServiceSettings::Override("/remoteConfig/installationId", "test-installation");
  }
  void TearDown() override {
    Application::SetPersistentDataPath({});
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }

  // A reference to the one instance; tests go on using it after Engine::Initialize, which resets
  // its state without replacing the object.
  RemoteConfigStandIn& service = RemoteConfigStandIn::Instance();

  // Selects the service's journal rows by call and, if given, by name; with no name, rows of any
  // name match.
  static std::vector<JournalEntry> Rows(const std::string& call, std::optional<std::string> name = {}) {
    return Journal::Entries({.service = "RemoteConfig", .call = call, .name = std::move(name)});
  }

  // Runs one step to its answer, failing the test if it does not come within `seconds`.
  RemoteTaskResult Await(const std::function<void(RemoteTaskCallback)>& start, double seconds = 1.0) {
    std::optional<RemoteTaskResult> result;
    start([&](const RemoteTaskResult& r) { result = r; });
    RunFor(seconds);
    EXPECT_TRUE(result) << "no answer within " << seconds << " s";
    return result.value_or(RemoteTaskResult{false, true, "no answer"});
  }
  // The default cache age of 0 makes the fetch go to the template instead of a cached answer.
  RemoteTaskResult Fetch(double cacheExpiration = 0) {
    return Await([&](RemoteTaskCallback done) { service.FetchAsync(cacheExpiration, std::move(done)); });
  }
  bool Activate() {
    bool activated = false;
    // ActivateAsync reports two values while Await takes a callback with one, so the inner lambda
    // stores the flag and passes the result on. If no answer comes, the flag stays false.
    Await([&](RemoteTaskCallback done) {
      service.ActivateAsync([&activated, done](const RemoteTaskResult& r, bool a) {
        activated = a;
        done(r);
      });
    });
    return activated;
  }
  void SetDefaults(const nlohmann::json& defaults) {
    ASSERT_FALSE(Await([&](RemoteTaskCallback done) { service.SetDefaultsAsync(defaults, std::move(done)); }).faulted);
  }
};

TEST_F(RemoteConfigStandInTest, ValuesMoveFromStaticToDefaultToRemoteOnlyOnActivation) {
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").Source(), RemoteValueSource::Static);
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").LongValue(), 0);

  SetDefaults({{"ShowAdAfterLevel", 3}, {"RateUsLevelNo", 3}, {"Taichi_MaxValue", 0.15}, {"ANROperaton", true}});
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").Source(), RemoteValueSource::Default);
  EXPECT_DOUBLE_EQ(service.GetValue("Taichi_MaxValue").DoubleValue(), 0.15);
  EXPECT_TRUE(service.GetValue("ANROperaton").BooleanValue());

  ASSERT_FALSE(Fetch().faulted);
  EXPECT_EQ(service.Info().lastFetchStatus, RemoteFetchStatus::Success);
  EXPECT_GT(service.Info().fetchTime, 0.0);
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").Source(), RemoteValueSource::Default) << "fetched, not yet active";

  EXPECT_TRUE(Activate());
  struct Case {
    const char* key;
    RemoteValueSource source;
    const char* text;
  };
  // Each row gives the expected source and text after activation. A key the server does not supply
  // falls back to the default, and an unknown key to an empty static value.
  const Case cases[] = {
      {"ShowAdAfterLevel", RemoteValueSource::Remote, "5"},
      {"RateUsLevelNo", RemoteValueSource::Default, "3"},  // the server leaves it to the device
      {"AdsSettings", RemoteValueSource::Remote, R"({"NextInterstitialDelay":30})"},
      {"AdCount", RemoteValueSource::Remote, "three"},
      {"Unknown", RemoteValueSource::Static, ""},
  };
  for (const Case& c : cases) {
    RemoteConfigValue value = service.GetValue(c.key);
    EXPECT_EQ(value.Source(), c.source) << c.key;
    EXPECT_EQ(value.StringValue(), c.text) << c.key;
  }
  // "three" reads well as text but is no number; the conversion throws rather than yielding 0,
  // unlike the missing key at the start of the test.
  EXPECT_THROW(service.GetValue("AdCount").LongValue(), RemoteConfigValueError);
  EXPECT_FALSE(Activate()) << "nothing new was fetched";

  // Reads are journaled too, with the source that answered; the last one reflects the state after
  // activation.
  auto reads = Rows("GetValue", "RateUsLevelNo");
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads.back().payload["source"], "Default");
  EXPECT_EQ(Rows("Fetch").size(), 1u);
}

TEST_F(RemoteConfigStandInTest, AnswersComeAfterTheirLatencyOnTheServiceThread) {
  ServiceSettings::Override("/remoteConfig/fetchLatency", 1.5);
  // Set after answeredOn in the callback, so once the test sees true here, the thread id written
  // before it is visible as well.
  std::atomic<bool> answered{false};
  std::thread::id answeredOn;
  service.FetchAsync(0, [&](const RemoteTaskResult&) {
    answeredOn = std::this_thread::get_id();
    answered = true;
  });
  // 1.4 s is just short of the 1.5 s latency, and the next 0.2 s brings the total to 1.6.
  RunFor(1.4);
  EXPECT_FALSE(answered.load());
  RunFor(0.2);
  ASSERT_TRUE(answered.load());
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(RemoteConfigStandInTest, FailedFetchesReportFailureWithTheReasonAndChangeNothing) {
  auto dir = TempDir();
  // The value is a bare number where the service expects a string, so the error must name the path
  // to that field.
  std::ofstream(dir / "wrong_type.json") << R"({"parameters": {"ShowAdAfterLevel": {"defaultValue": {"value": 5}}}})";
  struct Case {
    const char* name;
    std::string templateSource;
    bool offline;
    double failureRate;
    const char* reason;
    bool noNetwork = false;  // no interface the device could reach the server through
  };
  // The last text of each row must appear in both the returned error and the logged warning. The
  // template is intact in the first three cases, so the failure there comes from the network or
  // the server settings.
  const Case cases[] = {
      {"offline", Fixture("remote_config/template.json").string(), true, 0, "unreachable"},
      {"no network", Fixture("remote_config/template.json").string(), false, 0, "unreachable", true},
      {"server error", Fixture("remote_config/template.json").string(), false, 1, "internal error"},
      {"missing file", (dir / "absent.json").string(), false, 0, "cannot be read"},
      {"not JSON", Fixture("remote_config/truncated.json").string(), false, 0, "not JSON"},
      {"bad expression", Fixture("remote_config/invalid_expression.json").string(), false, 0, "conditions[0].expression"},
      {"value not a text", (dir / "wrong_type.json").string(), false, 0, "parameters.ShowAdAfterLevel.defaultValue.value"},
      {"refused address", "http://127.0.0.1:1/remote_config.json", false, 0, "127.0.0.1:1"},
  };
  for (const Case& c : cases) {
    // Drops values and fetch state left by the case before, so an earlier template or default
    // cannot satisfy the checks.
    Engine::Initialize({});  // a fresh launch per case
    Journal::Clear();
    RemoteConfigStandIn::UseTemplate(c.templateSource);
    ServiceSettings::Override("/network/offline", c.offline);
    ServiceSettings::Override("/remoteConfig/failureRate", c.failureRate);
    // Set for one case only. The next case expects "internal error" instead of "unreachable", so
    // it relies on the fresh launch having cleared this override.
    if (c.noNetwork) Reachability::SetOverride(NetworkReachability::NotReachable);
    SetDefaults({{"ShowAdAfterLevel", 3}});
    // Created right before the fetch, so the count of exactly one warning covers the fetch and not
    // the setup.
    LogCapture log;
    RemoteTaskResult result = Fetch();
    EXPECT_TRUE(result.faulted) << c.name;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    EXPECT_EQ(service.Info().lastFetchStatus, RemoteFetchStatus::Failure) << c.name;
    EXPECT_EQ(log.Count(LogType::Warning, c.reason), 1) << c.name;
    // A failed fetch leaves nothing to activate, so the default set above stays in force.
    EXPECT_FALSE(Activate()) << c.name;
    EXPECT_EQ(service.GetValue("ShowAdAfterLevel").Source(), RemoteValueSource::Default) << c.name;
    auto fetches = Rows("Fetch");
    ASSERT_EQ(fetches.size(), 1u) << c.name;
    EXPECT_EQ(fetches[0].payload["status"], "Failure") << c.name;
  }
}

TEST_F(RemoteConfigStandInTest, FetchesATemplateByHttpAddress) {
  std::ifstream in(Fixture("remote_config/template.json"));
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  httplib::Server server;
  server.Get("/remote_config.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  // The system picks a free port, which avoids clashes between test runs; the address is put
  // together from it below.
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // listen_after_bind blocks until the server stops, so it gets a thread of its own, and the test
  // waits until the server is running before it fetches.
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  std::string origin = "http://127.0.0.1:" + std::to_string(port);

  RemoteConfigStandIn::UseTemplate(origin + "/remote_config.json");
  ASSERT_FALSE(Fetch().faulted);
  EXPECT_TRUE(Activate());
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").LongValue(), 5);

  // No handler is registered for this path, so the server answers 404, and the service must report
  // that as a fault.
  RemoteConfigStandIn::UseTemplate(origin + "/elsewhere.json");
  RemoteTaskResult missing = Fetch();
  EXPECT_TRUE(missing.faulted);
  EXPECT_NE(missing.error.find("HTTP 404"), std::string::npos) << missing.error;
  // Stopping comes first, because the join would otherwise wait for a listen call that does not
  // return.
  server.stop();
  serving.join();
}


TEST_F(RemoteConfigStandInTest, AFetchWithinTheCacheAgeIsAnsweredWithoutTheServer) {
  ASSERT_FALSE(Fetch().faulted);
  EXPECT_TRUE(Activate());
  // From here on, any fetch that really reads the template must fail, which tells a cached answer
  // from a fresh one.
  RemoteConfigStandIn::UseTemplate(Fixture("remote_config/truncated.json").string());
  EXPECT_FALSE(Fetch(3600).faulted) << "a cached answer does not read the broken template";
  EXPECT_FALSE(Activate());
  EXPECT_TRUE(Fetch(0).faulted) << "cache age zero always asks the server";
  auto fetches = Rows("Fetch");
  ASSERT_EQ(fetches.size(), 3u);
  // Row 0 is the first fetch, row 1 the one allowed an age of 3600 s, and row 2 the one with age
  // 0, which is journaled although it failed.
  EXPECT_EQ(fetches[1].payload["cached"], true);
  EXPECT_EQ(fetches[2].payload["cached"], false);
}

TEST_F(RemoteConfigStandInTest, ActiveValuesAndTheInstallationIdSurviveARestart) {
  ServiceSettings::Override("/remoteConfig/installationId", "");
  // Set before Initialize, so that this launch and the next share one storage folder.
  Application::SetPersistentDataPath(TempDir());
  Engine::Initialize({});
  std::string id = service.InstallationId();
  EXPECT_EQ(id.size(), 32u);
  ASSERT_FALSE(Fetch().faulted);
  EXPECT_TRUE(Activate());

  Engine::Initialize({});  // the next launch
  // The same id and the activated value come back without another fetch, so both were read from
  // storage.
  EXPECT_EQ(service.InstallationId(), id);
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").Source(), RemoteValueSource::Remote);
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").StringValue(), "5");

  Application::SetPersistentDataPath({});
  Engine::Initialize({});  // another device: nothing stored
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").Source(), RemoteValueSource::Static);
}

// A damaged stored configuration is reported once, kept aside, and the app starts as if it had
// never fetched; a link at the path is replaced by the next store, never written through.
TEST_F(RemoteConfigStandInTest, ADamagedStoredConfigurationIsMovedAsideAndTheAppStarts) {
  const std::filesystem::path dir = TempDir();
  const std::filesystem::path file = dir / "remote_config_active.json";
  // The damage ranges from a wrong type inside valid JSON to a path that is not a file at all;
  // each must end in the same recovery.
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"wrong field type", [&] { std::ofstream(file) << R"({"active": {}, "fetchTimeUtc": 5})"; }},
      {"deep nesting", [&] { std::ofstream(file) << R"({"active": {"k": )" << std::string(100000, '[') << "}"; }},
      {"number beyond a double", [&] { std::ofstream(file) << R"({"active": {"k": 1e400}})"; }},
      {"a folder", [&] { std::filesystem::create_directories(file / "inside"); }},
  };
  Application::SetPersistentDataPath(dir);
  for (const auto& c : cases) {
    // remove_all rather than remove, because the folder case puts a non-empty directory at the
    // path, which is then moved to the .corrupt name.
    std::filesystem::remove_all(file);
    std::filesystem::remove_all(dir / "remote_config_active.json.corrupt");
    c.damage();
    // Starts after the damage is done and before the launch, so it catches the warning given while
    // the stored file is loaded.
    LogCapture log;
    Engine::Initialize({});
    EXPECT_EQ(log.Count(LogType::Warning, "kept as"), 1) << c.name;
    EXPECT_TRUE(std::filesystem::exists(dir / "remote_config_active.json.corrupt")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
    EXPECT_EQ(service.GetValue("ShowAdAfterLevel").Source(), RemoteValueSource::Static) << c.name;
  }

  const std::filesystem::path elsewhere = dir / "someone_elses.json";
  std::ofstream(elsewhere) << "keep";
  // The last case left nothing at this path, which create_symlink needs, since it fails on an
  // existing name.
  std::filesystem::create_symlink(elsewhere, file);
  Engine::Initialize({});
  ASSERT_FALSE(Fetch().faulted);
  EXPECT_TRUE(Activate());
  std::ifstream kept(elsewhere);
  // If the store had followed the link, the other file would now hold the configuration instead of
  // "keep".
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST_F(RemoteConfigStandInTest, DefaultsThatAreNotAnObjectFaultAndKeepThePreviousOnes) {
  SetDefaults({{"ShowAdAfterLevel", 3}});
  // An array has no keys to serve as defaults; the call must answer with a fault and leave the
  // value 3 from before in place.
  RemoteTaskResult result =
      Await([&](RemoteTaskCallback done) { service.SetDefaultsAsync(nlohmann::json::array({1, 2}), std::move(done)); });
  EXPECT_TRUE(result.faulted);
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").StringValue(), "3");
  SetDefaults({{"Other", "x"}});
  EXPECT_EQ(service.GetValue("ShowAdAfterLevel").Source(), RemoteValueSource::Static) << "defaults are replaced whole";
}

}  // namespace
}  // namespace tf
