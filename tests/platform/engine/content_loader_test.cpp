/*
 * Builds objects from JSON documents and prefab resources, then checks the resulting hierarchy or,
 * for content that is refused, the error lines and that nothing was left behind. Probe has fields
 * of many kinds for the loader to fill and counts its awakenings in awakeCount, which the fixture
 * clears before each test. Most documents are written inline and passed to ContentLoader::Build,
 * while the prefabs they place are found through Resources. Tables of good and bad documents drive
 * the parameterised suites; single tests cover copying, scene loading and data assets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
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
// Content gives the mode by these names. Their order matters to the unknown enum row further down,
// which expects the error to list "Slow" before "Fast".
TF_REGISTER_ENUM(ProbeMode, {"Slow", ProbeMode::Slow}, {"Fast", ProbeMode::Fast});

// Shared by all probes because the loader makes them and a test has no pointer to them beforehand.
// Only Probe adds to it, so other component types do not show in the count.
int awakeCount = 0;

class Probe : public Behaviour {
 public:
  // The default differs from the values the tests expect from content (2, 5, 7 and 8), so a field
  // that was never filled in shows.
  float speed = 1;
  Ref<Probe> partner;
  Ref<GameObject> target;
  ProbeMode mode = ProbeMode::Slow;
  std::vector<Vector2> points;
  Color tint;
  // Points at the loaded prefab itself: the level test compares it with what Resources::LoadPrefab
  // returns for the same path.
  const Prefab* prefab = nullptr;
  WiredEvent onDone;
  // Not registered as a field, so content cannot set it; a value other than 0 means that Hit was
  // called.
  int hits = 0;
  void Awake() override { ++awakeCount; }
  void Hit() { ++hits; }
};
// The field names are the keys used in documents, and the type name is what "type" and "set" refer
// to. Operation makes Hit reachable by name for wired events.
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

// A type that states a limit on its content: at least two points.
class LimitedProbe : public Behaviour {
 public:
  // Starts empty, so a document that never mentions the field is reported with "found 0".
  std::vector<Vector2> points;
};
// The check returns an empty string for acceptable content; other text ends up in the error line
// after the file and object path. One point gives "expected at least 2 entries in "points", found
// 1".
TF_REGISTER(LimitedProbe, "TestLimitedProbe") {
  type.Base<Behaviour>().Field("points", &LimitedProbe::points).Check([](const LimitedProbe& p) {
    return p.points.size() >= 2 ? std::string()
                                : "expected at least 2 entries in \"points\", found " + std::to_string(p.points.size());
  });
}

class Settings : public ScriptableObject {
 public:
  std::string title = "default";
  int retries = 1;
  bool verbose = true;
};
// The order of the fields here is the order ToJsonText writes them in, which the data asset test
// compares as text.
TF_REGISTER(Settings, "TestSettings") {
  type.Base<ScriptableObject>()
      .Field("title", &Settings::title)
      .Field("retries", &Settings::retries)
      .Field("verbose", &Settings::verbose);
}

class ContentLoaderTest : public testing::EngineTest {
 protected:
  // The counter is a global that outlives a single test, so without this reset the probes of
  // earlier tests would be counted too.
  void SetUp() override {
    EngineTest::SetUp();
    awakeCount = 0;
  }
};

// A stated limit is checked once the whole document is filled in: a placement may complete what
// its prefab leaves open, and content that breaks it is refused with one line naming the field.
TEST_F(ContentLoaderTest, StatedLimitsAreCheckedOnTheFilledInDocument) {
  const struct {
    // What goes between the brackets of the "objects" array, so one row can hold several objects
    // separated by commas.
    const char* objects;
    const char* error;  // "" when the document loads
  } cases[] = {
      {R"({"name": "Mine", "components": [{"type": "TestLimitedProbe", "points": [[0, 0], [1, 1]]}]})", ""},
      {R"({"name": "Mine", "components": [{"type": "TestLimitedProbe", "points": [[0, 0]]}]})",
       "level.json: Mine/TestLimitedProbe: expected at least 2 entries in \"points\", found 1"},
      {R"({"prefab": "Shells/Limited", "set": {"TestLimitedProbe": {"points": [[0, 0], [2, 0]]}}})", ""},
      {R"({"id": "box", "name": "Box"}, {"prefab": "Shells/Limited", "parent": "box"})",
       "level.json: Box/Limited/TestLimitedProbe: expected at least 2 entries in \"points\", found 0"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // Taken again for every row, since the objects of rows that load stay in the scene.
    const size_t before = SceneManager::GetActiveScene().objects().size();
    const nlohmann::json doc = nlohmann::json::parse(std::string(R"({"objects": [)") + c.objects + "]}");
    BuildResult result = ContentLoader::Build(doc, "level.json", SceneManager::GetActiveScene());
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(result.ok()) << c.objects << ": " << (result.ok() ? "" : result.errors.front());
      continue;
    }
    ASSERT_EQ(result.errors.size(), 1u) << c.objects;
    EXPECT_EQ(result.errors.front(), c.error);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().objects().size(), before) << "nothing of the refused document stays";
    EXPECT_EQ(awakeCount, 0);
  }
}

TEST_F(ContentLoaderTest, PrefabWithReferencesNestedPrefabsListsEnumsAndWiredEvents) {
  GameObject* level = Instantiate(Resources::LoadPrefab("Prefabs/Level"));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name(), "Level(Clone)");
  auto* probe = level->GetComponent<Probe>();
  // Find gives null for a missing child, so the result is tested before its object is taken. The
  // assert below then ends the test before bin or dirt is used.
  GameObject* bin = level->transform().Find("Bin") ? &level->transform().Find("Bin")->gameObject() : nullptr;
  Transform* dirt = level->transform().Find("Dirt");
  ASSERT_TRUE(bin && dirt);

  // Compared by address: the reference must lead to this instance's own Bin.
  EXPECT_EQ(probe->target.get(), bin);
  EXPECT_EQ(probe->partner.get(), dirt->GetComponent<Probe>()) << "\"#id/Type\" names a component";
  EXPECT_EQ(probe->mode, ProbeMode::Fast);
  EXPECT_EQ(probe->points, (std::vector<Vector2>{{0, 1}, {2, 3}}));
  // An alpha of 128 out of 255 is about 0.502; the tolerance allows for float rounding.
  EXPECT_NEAR(probe->tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(probe->prefab, Resources::LoadPrefab("Prefabs/Dirt"));

  EXPECT_EQ(dirt->gameObject().tag(), "PlayerMain") << "placement overrides the prefab's tag";
  EXPECT_FLOAT_EQ(dirt->GetComponent<Probe>()->speed, 8) << "\"set\" overrides a field";
  EXPECT_EQ(dirt->GetComponent<Probe>()->partner.get(), dirt->Find("Speck")->GetComponent<Probe>())
      << "references inside a nested prefab stay inside it";
  EXPECT_FALSE(bin->GetComponent<Probe>()->enabled());
  EXPECT_NEAR(bin->transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(bin->transform().localScale(), (Vector3{2, 2, 2}));
  // The four probes sit on the level itself, Bin, Dirt and Dirt's Speck.
  EXPECT_EQ(awakeCount, 4) << "every probe is awoken once, the disabled one included";

  // Bin's probe is disabled, as checked above, yet the wired call must still reach it: enabled
  // does not gate operations.
  probe->onDone.Invoke();
  EXPECT_EQ(bin->GetComponent<Probe>()->hits, 1);
  EXPECT_FALSE(bin->activeSelf()) << "wired calls run in order";
}

TEST_F(ContentLoaderTest, InstantiateCopyRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject* level = Instantiate(Resources::LoadPrefab("Prefabs/Level"));
  GameObject* outside = GameObject::Create("outside");
  Transform* dirt = level->transform().Find("Dirt");
  // Points out of the subtree that is about to be copied, while partner points at Speck inside it.
  // The copy has to treat the two differently.
  dirt->GetComponent<Probe>()->target = outside;

  // Copies a live child rather than a prefab, so the copy must take the values the object has now,
  // including the target set just above.
  GameObject* copy = Instantiate(&dirt->gameObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Dirt(Clone)");
  EXPECT_EQ(copy->transform().parent(), nullptr);
  // The source has a parent and the copy has none, so equal world positions mean that the level's
  // own placement was worked into the copy.
  EXPECT_EQ(copy->transform().position(), dirt->position());
  auto* copied = copy->GetComponent<Probe>();
  // Must be the copy's own Speck; a plain copy of the field would still lead to the original's.
  EXPECT_EQ(copied->partner.get(), copy->transform().Find("Speck")->GetComponent<Probe>());
  EXPECT_EQ(copied->target.get(), outside);
  EXPECT_FLOAT_EQ(copied->speed, 8);
}

TEST_F(ContentLoaderTest, SceneLoadBuildsAndPrefabFieldsInstantiateLater) {
  // Comes before the load because the scene's build index, expected to be 1 below, is taken from
  // this list.
  SceneManager::LoadBuildList();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  GameObject* holder = GameObject::Find("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  // Loading the scene filled the field with a prefab, not with objects; the instance is only made
  // here and must land in the active scene.
  GameObject* level = Instantiate(holder->GetComponent<Probe>()->prefab);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(&level->scene(), &SceneManager::GetActiveScene());
}

TEST_F(ContentLoaderTest, PlacedPrefabWithSeveralRootsStaysOneObjectAndWakesWhole) {
  // A prefab of two loose objects, placed inside another document.
  std::filesystem::path content = TempDir();
  std::filesystem::create_directories(content / "Resources" / "Tests");
  // The stream is a temporary that is closed at the end of the statement, so the file is complete
  // before anything reads it.
  std::ofstream(content / "Resources" / "Tests" / "Pair.json") << R"({ "objects": [
      { "id": "left", "name": "Left", "position": [1, 0, 0], "components": [ { "type": "TestProbe" } ] },
      { "id": "right", "name": "Right", "position": [0, 2, 0], "components": [ { "type": "TestProbe" } ] } ] })";
  // Has to precede the build, which looks up "Tests/Pair" under the Resources folder of this path.
  Application::SetContentPath(content);
  // Holder refers to "#pair" before the placement with that id appears, so references must be
  // resolved after all objects are known.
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
  // The placement states no name, so the first root, "Left" in the prefab file, is expected to be
  // called Pair after the prefab.
  Transform* pair = holder->transform().Find("Pair");
  ASSERT_NE(pair, nullptr) << "the first root takes the placement's name";
  EXPECT_EQ(holder->GetComponent<Probe>()->target.get(), &pair->gameObject()) << "the placement's id names it";
  // Holder at (10, 0, 0) plus the placement's (0, 5, 0). Left's own (1, 0, 0) is replaced, not
  // added; otherwise x would be 11.
  EXPECT_EQ(pair->position(), (Vector3{10, 5, 0})) << "the placement's pose is the first root's";
  Transform* right = pair->Find("Right");
  ASSERT_NE(right, nullptr) << "the other roots hang under the first";
  // Right's local (0, 2, 0) now counts from Pair at (10, 5, 0), which gives y = 5 + 2 = 7.
  EXPECT_EQ(right->position(), (Vector3{10, 7, 0})) << "keeping their own local values";
  EXPECT_TRUE(right->GetComponent<Probe>()->IsAwoken());
  // One probe each on Holder, the former Left and Right.
  EXPECT_EQ(awakeCount, 3);
}

// Documents that place Shells/Frame (Frame > Play (inactive) > Hint, Tooth > Tip, where Tooth is
// itself a placed Shells/Tooth) and reach into it by id paths.
struct Composition {
  const char* name;
  const char* objects;
  // Called only after a build without errors that made at least one root. The roots stand in
  // document order, and objects with a "parent" are not among them.
  std::function<void(const std::vector<GameObject*>& roots)> check;
};

// Takes object names separated by slashes, not the dotted ids of the documents: "Play/Tooth/Tip"
// here is "frame.tooth.tip" there, as an id path names only the placements it passes through. It
// throws on a missing object because it returns a reference, and gtest's fatal asserts work only
// in functions that return void.
GameObject& At(GameObject& root, std::string_view path) {
  Transform* found = root.transform().Find(path);
  if (!found) throw std::runtime_error("no " + std::string(path) + " under " + root.name());
  return found->gameObject();
}

const Composition Compositions[] = {
    {"ParentByPath", R"({"prefab": "Shells/Frame", "id": "frame"}, {"id": "mine", "name": "Mine", "parent": "frame.play"})",
     [](const std::vector<GameObject*>& roots) {
       Transform& play = At(*roots[0], "Play").transform();
       // Hint and Tooth come from the prefab, so Mine is the third child, at index 2.
       ASSERT_EQ(play.childCount(), 3);
       EXPECT_EQ(play.GetChild(2)->gameObject().name(), "Mine") << "after the prefab's own children";
       EXPECT_EQ(roots.size(), 1u);
     }},
    {"ParentByNestedPath", R"({"prefab": "Shells/Frame", "id": "frame"}, {"name": "Mine", "parent": "frame.tooth.tip"})",
     [](const std::vector<GameObject*>& roots) { EXPECT_NO_THROW(At(*roots[0], "Play/Tooth/Tip/Mine")); }},
    {"InnerComponentFieldPerPlacement",
     R"({"prefab": "Shells/Frame", "id": "frame", "inner": {"hint": {"set": {"TestProbe": {"speed": 7}}}}},
        {"prefab": "Shells/Frame", "id": "other"})",
     [](const std::vector<GameObject*>& roots) {
       ASSERT_EQ(roots.size(), 2u);
       EXPECT_FLOAT_EQ(At(*roots[0], "Play/Hint").GetComponent<Probe>()->speed, 7);
       // 2 is the prefab's own speed for Hint, neither the 7 set on the first placement nor the
       // class default of 1.
       EXPECT_FLOAT_EQ(At(*roots[1], "Play/Hint").GetComponent<Probe>()->speed, 2) << "another placement keeps its own";
     }},
    {"InnerActive", R"({"prefab": "Shells/Frame", "id": "frame", "inner": {"play": {"active": true}}})",
     [](const std::vector<GameObject*>& roots) {
       EXPECT_TRUE(At(*roots[0], "Play").activeSelf());
       EXPECT_TRUE(At(*roots[0], "Play/Hint").GetComponent<Probe>()->IsAwoken());
       // The three are the probes of Frame, Hint and Tooth; the last two lie under Play, which the
       // prefab itself leaves inactive.
       EXPECT_EQ(awakeCount, 3);
     }},
    {"InnerPoseNameAndTag",
     R"({"prefab": "Shells/Frame", "id": "frame", "inner": {"hint":
          {"position": [3, 4, 0], "rotation": 90, "scale": 2, "name": "Arrow", "tag": "PlayerMain"}}})",
     [](const std::vector<GameObject*>& roots) {
       // Found under its new name, while the document still addresses it by the id "hint":
       // renaming does not touch ids.
       GameObject& arrow = At(*roots[0], "Play/Arrow");
       EXPECT_EQ(arrow.transform().localPosition(), (Vector3{3, 4, 0}));
       EXPECT_NEAR(arrow.transform().localEulerAngles().z, 90, 1e-3);
       // A single number in "scale" applies to all three axes.
       EXPECT_EQ(arrow.transform().localScale(), (Vector3{2, 2, 2}));
       EXPECT_EQ(arrow.tag(), "PlayerMain");
     }},
    {"InnerOfANestedPlacement",
     R"({"prefab": "Shells/Frame", "id": "frame",
         "inner": {"tooth.tip": {"active": false}, "tooth": {"set": {"TestProbe": {"speed": 5}}}}})",
     [](const std::vector<GameObject*>& roots) {
       EXPECT_FALSE(At(*roots[0], "Play/Tooth/Tip").activeSelf());
       // The id "tooth" stands for the root of the nested placement, and "tooth.tip" for an object
       // inside it; both can be overridden side by side.
       EXPECT_FLOAT_EQ(At(*roots[0], "Play/Tooth").GetComponent<Probe>()->speed, 5);
     }},
    {"ReferencesByPath",
     R"({"prefab": "Shells/Frame", "id": "frame"},
        {"name": "Mine", "components": [{"type": "TestProbe", "partner": "#frame.hint/TestProbe", "target": "#frame.tooth.tip"}]})",
     [](const std::vector<GameObject*>& roots) {
       ASSERT_EQ(roots.size(), 2u);
       auto* mine = roots[1]->GetComponent<Probe>();
       EXPECT_EQ(mine->partner.get(), At(*roots[0], "Play/Hint").GetComponent<Probe>());
       EXPECT_EQ(mine->target.get(), &At(*roots[0], "Play/Tooth/Tip"));
     }},
    {"OverridesReferToTheDocumentsIds",
     R"({"prefab": "Shells/Frame", "id": "frame", "set": {"TestProbe": {"target": "#frame.hint"}},
         "inner": {"hint": {"set": {"TestProbe": {"target": "#mine"}}}}},
        {"id": "mine", "name": "Mine"})",
     [](const std::vector<GameObject*>& roots) {
       EXPECT_EQ(roots[0]->GetComponent<Probe>()->target.get(), &At(*roots[0], "Play/Hint"))
           << "the placement's value replaces the prefab's \"#play\"";
       // An id in an override is looked up in the document that writes it, not in the prefab, and
       // may belong to an object that comes later.
       EXPECT_EQ(At(*roots[0], "Play/Hint").GetComponent<Probe>()->target.get(), roots[1]);
     }},
};

class CompositionTest : public ContentLoaderTest, public ::testing::WithParamInterface<Composition> {};

TEST_P(CompositionTest, BuildsThePlacedPrefabWithTheDocumentsValues) {
  const nlohmann::json doc = nlohmann::json::parse(std::string(R"({"objects": [)") + GetParam().objects + "]}");
  BuildResult result = ContentLoader::Build(doc, "level.json", SceneManager::GetActiveScene());
  // Fatal, since the checks index into roots and would read past the end after a failed build.
  ASSERT_TRUE(result.ok()) << result.errors.front();
  ASSERT_FALSE(result.roots.empty());
  GetParam().check(result.roots);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(IdPaths, CompositionTest, ::testing::ValuesIn(Compositions),
                         [](const ::testing::TestParamInfo<Composition>& info) { return std::string(info.param.name); });

struct BadComposition {
  const char* name;
  const char* objects;
  const char* expected;  // a whole error line, or its start
  // The cycle row expects three: one for the cycle found in CycleB, one for CycleA, which places
  // it, and one for the level document around both.
  size_t lines = 1;      // a placement that fails inside adds the line of each placement around it
};

// Misspellings such as "plya", "hnt", "sped" and "positon" are the point of their rows and must
// stay. Indexes in the error paths count from 0, so /objects/1 is the second object of the
// document.
const BadComposition BadCompositions[] = {
    {"UnknownSegmentInParent", R"({"prefab": "Shells/Frame", "id": "frame"}, {"name": "Mine", "parent": "frame.plya"})",
     R"(level.json: /objects/1/parent: dangling parent "frame.plya": "frame" (a placed Shells/Frame) has no inner id "plya")"},
    {"UnknownSegmentInReference",
     R"({"prefab": "Shells/Frame", "id": "frame"},
        {"name": "Mine", "components": [{"type": "TestProbe", "partner": "#frame.tooth.nib/TestProbe"}]})",
     R"(level.json: /objects/1/components/0/partner: dangling reference "#frame.tooth.nib": "frame.tooth" (a placed Shells/Tooth) has no inner id "nib")"},
    {"PathThroughAPlainObject", R"({"id": "mine", "name": "Mine"}, {"name": "Other", "parent": "mine.play"})",
     R"(level.json: /objects/1/parent: dangling parent "mine.play": "mine" is not a placed prefab, so it has no inner ids)"},
    {"UnknownInnerId", R"({"prefab": "Shells/Frame", "id": "frame", "inner": {"hnt": {"active": true}}})",
     R"(level.json: /objects/0/inner/hnt: unknown id path "hnt": no object with that id in Shells/Frame)"},
    {"UnknownInnerField", R"({"prefab": "Shells/Frame", "inner": {"hint": {"set": {"TestProbe": {"sped": 1}}}}})",
     R"(level.json: /objects/0/inner/hint/set/TestProbe/sped: unknown field "sped" of TestProbe)"},
    {"ComponentTheInnerObjectLacks", R"({"prefab": "Shells/Frame", "inner": {"play": {"set": {"TestProbe": {"speed": 1}}}}})",
     R"(level.json: /objects/0/inner/play/set/TestProbe: expected "play" (Play) to carry a TestProbe)"},
    {"BadOverrideValue", R"({"prefab": "Shells/Frame", "inner": {"hint": {"active": "yes"}}})",
     R"(level.json: /objects/0/inner/hint/active: expected true or false)"},
    {"UnknownOverrideKey", R"({"prefab": "Shells/Frame", "inner": {"hint": {"positon": [0, 0]}}})",
     R"(level.json: /objects/0/inner/hint/positon: expected one of "active", "position")"},
    {"DotInAnId", R"({"id": "a.b", "name": "A"})", R"(level.json: /objects/0/id: expected a non-empty id without ".")"},
    {"InnerOnAPlainObject", R"({"name": "A", "inner": {}})", R"(level.json: /objects/0/inner: expected "inner" only on a prefab placement)"},
    {"CycleInsideAShell", R"({"prefab": "Shells/Frame", "id": "frame"}, {"prefab": "Broken/CycleA", "parent": "frame.play"})",
     "Broken/CycleB.json: /objects/1/prefab: prefab cycle: Broken/CycleA -> Broken/CycleB -> Broken/CycleA", 3},
};

class BadCompositionTest : public ContentLoaderTest, public ::testing::WithParamInterface<BadComposition> {};

TEST_P(BadCompositionTest, OneLineNamesTheProblemAndNothingStays) {
  // Counts all objects of the scene rather than its roots, so a leftover child under another
  // object would show as well.
  const size_t before = SceneManager::GetActiveScene().objects().size();
  LogCapture log;
  const nlohmann::json doc = nlohmann::json::parse(std::string(R"({"objects": [)") + GetParam().objects + "]}");
  BuildResult result = ContentLoader::Build(doc, "level.json", SceneManager::GetActiveScene());
  EXPECT_TRUE(result.roots.empty());
  ASSERT_EQ(result.errors.size(), GetParam().lines) << ::testing::PrintToString(result.errors);
  // Any line may hold the expected text, because with nested placements the line that names the
  // cause need not come first.
  EXPECT_TRUE(std::any_of(result.errors.begin(), result.errors.end(),
                          [](const std::string& e) { return e.find(GetParam().expected) != std::string::npos; }))
      << ::testing::PrintToString(result.errors);
  // The inner builds of nested prefabs must not log for themselves, or the cycle row would count
  // more than its three lines.
  EXPECT_EQ(log.Count(LogType::Error), static_cast<int>(GetParam().lines)) << "logged once, by the outermost build";
  EXPECT_EQ(SceneManager::GetActiveScene().objects().size(), before) << "nothing of the document stays";
  EXPECT_EQ(awakeCount, 0);
}

INSTANTIATE_TEST_SUITE_P(IdPaths, BadCompositionTest, ::testing::ValuesIn(BadCompositions),
                         [](const ::testing::TestParamInfo<BadComposition>& info) { return std::string(info.param.name); });

struct BadContent {
  const char* resource;
  // Leaves out the file name, which the test checks on its own from the resource name.
  const char* expectedFragment;
};

class BadContentTest : public ContentLoaderTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentTest, FailsCleanlyWithFileAndPathInTheError) {
  LogCapture log;
  size_t before = SceneManager::GetActiveScene().objects().size();
  const Prefab* prefab = Resources::LoadPrefab(GetParam().resource);
  // A broken prefab may already be refused by the load or only when it is instantiated; both ways
  // must end in null here.
  GameObject* made = prefab ? Instantiate(prefab) : nullptr;
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().objects().size(), before) << "nothing half-built stays";
  EXPECT_EQ(awakeCount, 0) << "nothing of a failed load runs";
  // Fatal, because the message of the next check reads the first log entry, which must exist.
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
                      BadContent{"Broken/NumberBeyondDouble", "number overflow"},
                      BadContent{"Broken/UnknownEnum", "/mode: expected one of \"Slow\" \"Fast\""},
                      BadContent{"Broken/BadTag", "/objects/0/tag: expected a tag from the project's tag list"}));

TEST_F(ContentLoaderTest, MissingResourceIsNullAndOneError) {
  LogCapture log;
  EXPECT_EQ(Resources::LoadPrefab("Prefabs/Nope"), nullptr);
  // A path that climbs out of the resource folder is treated like a missing prefab, with null and
  // one error, so the two calls make two errors.
  EXPECT_EQ(Resources::LoadPrefab("../outside"), nullptr);
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(ContentLoaderTest, DataAssetsLoadOnceWithDefaultsForAbsentFields) {
  auto* settings = Resources::Load<Settings>("Configurations/Probe");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->title, "probe");
  EXPECT_EQ(settings->retries, 4);
  EXPECT_TRUE(settings->verbose);
  // The second load must give the same object, so the overwrites below change the instance that
  // every holder of this asset shares.
  EXPECT_EQ(Resources::Load<Settings>("Configurations/Probe"), settings);

  nlohmann::json json = JsonUtility::ToJson(*settings);
  // nlohmann::json keeps object members sorted by key, so this comparison says nothing about their
  // order; the text check below does.
  EXPECT_EQ(json, (nlohmann::json{{"title", "probe"}, {"retries", 4}, {"verbose", true}}));
  EXPECT_EQ(JsonUtility::ToJsonText(*settings), R"({"title":"probe","retries":4,"verbose":true})")
      << "declaration order, not sorted";
  EXPECT_TRUE(JsonUtility::FromJsonOverwrite({{"retries", 9}}, *settings));
  EXPECT_EQ(settings->retries, 9);
  EXPECT_EQ(settings->title, "probe") << "absent members keep their values";
  LogCapture log;
  // A value of the wrong type makes the call return false and log the path of the field, here
  // "/retries".
  EXPECT_FALSE(JsonUtility::FromJsonOverwrite({{"retries", "many"}}, *settings));
  EXPECT_EQ(log.Count(LogType::Error, "/retries: expected a whole number"), 1);
}

}  // namespace
}  // namespace tf
