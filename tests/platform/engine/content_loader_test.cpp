#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/wired_event.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

enum class ProbeMode { Slow, Fast };
TF_REGISTER_ENUM(ProbeMode, {"Slow", ProbeMode::Slow}, {"Fast", ProbeMode::Fast});

int awakeCount = 0;

class Probe : public Behaviour {
 public:
  float speed = 1;
  Ref<Probe> partner;
  Ref<GameObject> target;
  ProbeMode mode = ProbeMode::Slow;
  std::vector<Vector2> points;
  Color tint;
  const Prefab* prefab = nullptr;
  WiredEvent onDone;
  int hits = 0;
  void Awake() override { ++awakeCount; }
  void Hit() { ++hits; }
};
TF_REGISTER(Probe, "TestProbe") {
  type.Base<Behaviour>()
      .Field("speed", &Probe::speed)
      .Field("partner", &Probe::partner)
      .Field("target", &Probe::target)
      .Field("mode", &Probe::mode)
      .Field("points", &Probe::points)
      .Field("tint", &Probe::tint)
      .Field("prefab", &Probe::prefab)
      .Field("onDone", &Probe::onDone)
      .Operation("Hit", &Probe::Hit);
}

class Settings : public ScriptableObject {
 public:
  std::string title = "default";
  int retries = 1;
  bool verbose = true;
};
TF_REGISTER(Settings, "TestSettings") {
  type.Base<ScriptableObject>()
      .Field("title", &Settings::title)
      .Field("retries", &Settings::retries)
      .Field("verbose", &Settings::verbose);
}

class ContentLoaderTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    awakeCount = 0;
  }
};

TEST_F(ContentLoaderTest, PrefabWithReferencesNestedPrefabsListsEnumsAndWiredEvents) {
  GameObject* level = Instantiate(Resources::LoadPrefab("Prefabs/Level"));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name(), "Level(Clone)");
  auto* probe = level->GetComponent<Probe>();
  GameObject* bin = level->transform().Find("Bin") ? &level->transform().Find("Bin")->gameObject() : nullptr;
  Transform* dirt = level->transform().Find("Dirt");
  ASSERT_TRUE(bin && dirt);

  EXPECT_EQ(probe->target.get(), bin);
  EXPECT_EQ(probe->partner.get(), dirt->GetComponent<Probe>()) << "\"#id/Type\" names a component";
  EXPECT_EQ(probe->mode, ProbeMode::Fast);
  EXPECT_EQ(probe->points, (std::vector<Vector2>{{0, 1}, {2, 3}}));
  EXPECT_NEAR(probe->tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(probe->prefab, Resources::LoadPrefab("Prefabs/Dirt"));

  EXPECT_EQ(dirt->gameObject().tag(), "PlayerMain") << "placement overrides the prefab's tag";
  EXPECT_FLOAT_EQ(dirt->GetComponent<Probe>()->speed, 8) << "\"set\" overrides a field";
  EXPECT_EQ(dirt->GetComponent<Probe>()->partner.get(), dirt->Find("Speck")->GetComponent<Probe>())
      << "references inside a nested prefab stay inside it";
  EXPECT_FALSE(bin->GetComponent<Probe>()->enabled());
  EXPECT_NEAR(bin->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(bin->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(awakeCount, 4) << "every probe is awoken once, the disabled one included";

  probe->onDone.Invoke();
  EXPECT_EQ(bin->GetComponent<Probe>()->hits, 1);
  EXPECT_FALSE(bin->activeSelf()) << "wired calls run in order";
}

TEST_F(ContentLoaderTest, InstantiateCopyRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject* level = Instantiate(Resources::LoadPrefab("Prefabs/Level"));
  GameObject* outside = GameObject::Create("outside");
  Transform* dirt = level->transform().Find("Dirt");
  dirt->GetComponent<Probe>()->target = outside;

  GameObject* copy = Instantiate(&dirt->gameObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Dirt(Clone)");
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->transform().position(), dirt->position());
  auto* copied = copy->GetComponent<Probe>();
  EXPECT_EQ(copied->partner.get(), copy->transform().Find("Speck")->GetComponent<Probe>());
  EXPECT_EQ(copied->target.get(), outside);
  EXPECT_FLOAT_EQ(copied->speed, 8);
}

TEST_F(ContentLoaderTest, SceneLoadBuildsAndPrefabFieldsInstantiateLater) {
  SceneManager::LoadBuildList();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  GameObject* holder = GameObject::Find("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  GameObject* level = Instantiate(holder->GetComponent<Probe>()->prefab);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(&level->scene(), &SceneManager::GetActiveScene());
}

TEST_F(ContentLoaderTest, PlacedPrefabWithSeveralRootsStaysOneObjectAndWakesWhole) {
  // A prefab of two loose objects, placed inside another document.
  std::filesystem::path content = TempDir();
  std::filesystem::create_directories(content / "Resources" / "Tests");
  std::ofstream(content / "Resources" / "Tests" / "Pair.json") << R"({ "objects": [
      { "id": "left", "name": "Left", "position": [1, 0, 0], "components": [ { "type": "TestProbe" } ] },
      { "id": "right", "name": "Right", "position": [0, 2, 0], "components": [ { "type": "TestProbe" } ] } ] })";
  Application::SetContentPath(content);
  const nlohmann::json doc = nlohmann::json::parse(R"({ "objects": [
      { "id": "holder", "name": "Holder", "position": [10, 0, 0],
        "components": [ { "type": "TestProbe", "target": "#pair" } ] },
      { "prefab": "Tests/Pair", "id": "pair", "parent": "holder", "position": [0, 5, 0] } ] })");

  BuildResult result = ContentLoader::Build(doc, "outer.json", SceneManager::GetActiveScene());
  ASSERT_TRUE(result.ok()) << result.errors.front();
  ASSERT_EQ(result.roots.size(), 1u);
  GameObject* holder = result.roots.front();
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects(), (std::vector<GameObject*>{holder}))
      << "no root of the prefab is left loose in the scene";
  Transform* pair = holder->transform().Find("Pair");
  ASSERT_NE(pair, nullptr) << "the first root takes the placement's name";
  EXPECT_EQ(holder->GetComponent<Probe>()->target.get(), &pair->gameObject()) << "the placement's id names it";
  EXPECT_EQ(pair->position(), (Vector3{10, 5, 0})) << "the placement's pose is the first root's";
  Transform* right = pair->Find("Right");
  ASSERT_NE(right, nullptr) << "the other roots hang under the first";
  EXPECT_EQ(right->position(), (Vector3{10, 7, 0})) << "keeping their own local values";
  EXPECT_TRUE(right->GetComponent<Probe>()->IsAwoken());
  EXPECT_EQ(awakeCount, 3);
}

struct BadContent {
  const char* resource;
  const char* expectedFragment;
};

class BadContentTest : public ContentLoaderTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentTest, FailsCleanlyWithFileAndPathInTheError) {
  LogCapture log;
  size_t before = SceneManager::GetActiveScene().objects().size();
  const Prefab* prefab = Resources::LoadPrefab(GetParam().resource);
  GameObject* made = prefab ? Instantiate(prefab) : nullptr;
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().objects().size(), before) << "nothing half-built stays";
  EXPECT_EQ(awakeCount, 0) << "nothing of a failed load runs";
  ASSERT_GE(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains(GetParam().expectedFragment)) << log.Entries().front().text;
  EXPECT_TRUE(log.Contains(std::string(GetParam().resource) + ".json"));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadContentTest,
    ::testing::Values(BadContent{"Broken/UnknownType", "/objects/0/components/1/type: unknown component type \"NoSuchThing\""},
                      BadContent{"Broken/WrongFieldType", "/objects/0/components/0/speed: expected a number"},
                      BadContent{"Broken/Dangling", "/objects/0/components/0/target: dangling reference \"#ghost\""},
                      BadContent{"Broken/CycleA", "prefab cycle: Broken/CycleA -> Broken/CycleB -> Broken/CycleA"},
                      BadContent{"Broken/InvalidJson", "invalid JSON"},
                      BadContent{"Broken/UnknownEnum", "/mode: expected one of \"Slow\" \"Fast\""},
                      BadContent{"Broken/BadTag", "/objects/0/tag: expected a tag from the project's tag list"}));

TEST_F(ContentLoaderTest, MissingResourceIsNullAndOneError) {
  LogCapture log;
  EXPECT_EQ(Resources::LoadPrefab("Prefabs/Nope"), nullptr);
  EXPECT_EQ(Resources::LoadPrefab("../outside"), nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(ContentLoaderTest, DataAssetsLoadOnceWithDefaultsForAbsentFields) {
  auto* settings = Resources::Load<Settings>("Configurations/Probe");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->title, "probe");
  EXPECT_EQ(settings->retries, 4);
  EXPECT_TRUE(settings->verbose);
  EXPECT_EQ(Resources::Load<Settings>("Configurations/Probe"), settings);

  nlohmann::json json = JsonUtility::ToJson(*settings);
  EXPECT_EQ(json, (nlohmann::json{{"title", "probe"}, {"retries", 4}, {"verbose", true}}));
  EXPECT_EQ(JsonUtility::ToJsonText(*settings), R"({"title":"probe","retries":4,"verbose":true})")
      << "declaration order, not sorted";
  EXPECT_TRUE(JsonUtility::FromJsonOverwrite({{"retries", 9}}, *settings));
  EXPECT_EQ(settings->retries, 9);
  EXPECT_EQ(settings->title, "probe") << "absent members keep their values";
  LogCapture log;
  EXPECT_FALSE(JsonUtility::FromJsonOverwrite({{"retries", "many"}}, *settings));
  EXPECT_EQ(log.Count(LogType::Error, "/retries: expected a whole number"), 1);
}

}  // namespace
}  // namespace tf
