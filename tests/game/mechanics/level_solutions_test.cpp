// Every level of the catalogue, played through the flow with its solution, is won in the end
// state its solution states, and that end state shows the level's mechanic at work.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/get_remote_levels.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_play.h"
#include "game/flow/solution.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/input/step_player.h"
#include "platform/input/step_recorder.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

std::vector<std::string> CatalogueLevels() {
  Application::SetContentPath(TF_CONTENT_DIR);
  return GetRemoteLevels::ReadCatalogueFile("Levels/catalogue");
}

// A player who watches every rewarded video to its end: levels that ask for one (a paid flush)
// go on as they would on a phone with an ad to show.
class WatchingBackend : public SdkBridge::QuietBackend {
 public:
  void ShowRewarded(std::function<void()> onRewarded, const std::string&) override {
    if (onRewarded) onRewarded();
  }
};

class LevelSolutionTest : public MechanicsTest {
 protected:
  void SetUp() override {
    MechanicsTest::SetUp();
    SdkBridge::Use(&watching);
  }
  WatchingBackend watching;

  std::vector<std::string> Differences(const Solution& solution) {
    return SolutionCheck::Differences(solution.expect, *LevelPlay::Root(), SolutionCheck::LastWinner());
  }
  static Vector3 Position(const char* path) { return LevelPlay::Root()->transform().Find(path)->position(); }
  /// The behaviours of the level whose type is the solution's winner.
  std::vector<Behaviour*> Mechanic(const Solution& solution) {
    const TypeInfo* type = TypeRegistry::Find(solution.expect.completedBy);
    std::vector<Behaviour*> out;
    for (Behaviour* b : LevelPlay::Root()->GetComponentsInChildren<Behaviour>(true))
      if (type && type->isInstance(*b)) out.push_back(b);
    return out;
  }
};

class CatalogueLevelTest : public LevelSolutionTest, public ::testing::WithParamInterface<std::string> {
 protected:
  Solution Load() {
    auto solution = Solution::Load(Solution::FileOf(GetParam()));
    EXPECT_TRUE(solution) << "no usable solution for " << GetParam();
    return solution.value_or(Solution{});
  }
};

TEST_P(CatalogueLevelTest, SolutionWinsTheLevelInTheStateItStates) {
  const Solution solution = Load();
  LevelManager* manager = StartPlay(GetParam());
  ASSERT_NE(manager, nullptr) << GetParam() << " was not created or never started";
  ASSERT_EQ(SolutionCheck::UnknownName(solution.expect, *LevelPlay::Root()), std::nullopt);

  PointerStepPlayer::Play(solution.steps);
  ASSERT_TRUE(RunUntilWon(solution.steps.duration() + 5)) << GetParam() << " was not won by its solution";
  EXPECT_EQ(Differences(solution), std::vector<std::string>{});
  EXPECT_FALSE(dragger->activeSelf());

  // The win sequence runs to the story scene's win picture.
  RunFor(3.5);
  EXPECT_TRUE(manager->WinImg->activeSelf());
  EXPECT_FALSE(manager->PlayScene->activeSelf());
}

// A level that wins on its own would make its solution meaningless.
TEST_P(CatalogueLevelTest, LevelIsNotWonWithoutInput) {
  const Solution solution = Load();
  ASSERT_NE(StartPlay(GetParam()), nullptr);
  EXPECT_FALSE(RunUntilWon(solution.steps.duration() + 5));
}

// The stated end state must tell the mechanic's work apart: with the mechanic switched off and
// the win handed over in its name all the same, the objects' facts no longer hold.
TEST_P(CatalogueLevelTest, EndStateFailsWhenTheMechanicDoesNothing) {
  const Solution solution = Load();
  ASSERT_NE(StartPlay(GetParam()), nullptr);
  std::vector<Behaviour*> mechanic = Mechanic(solution);
  ASSERT_FALSE(mechanic.empty()) << GetParam() << " has no " << solution.expect.completedBy;
  for (Behaviour* b : mechanic) b->SetEnabled(false);

  PointerStepPlayer::Play(solution.steps);
  Frames(static_cast<int>((solution.steps.duration() + 2) * 60));
  Mechanics::CompleteLevel(*mechanic.front());
  const std::vector<std::string> differences = Differences(solution);
  EXPECT_FALSE(differences.empty()) << GetParam() << ": the stated end state holds without its mechanic";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueLevelTest, ::testing::ValuesIn(CatalogueLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The logical screen in effect for one test.
struct ScreenSize {
  ScreenSize(int width, int height) { Screen::SetSize(width, height); }
  ~ScreenSize() { Screen::SetSize(1080, 1920); }
};

// A person's two drags on Dirt1, fed as pointer events frame by frame at world points: into
// the bin, held a second, let go.
void DragBothDirtIntoTheBin(const std::function<void(int)>& frames,
                            const std::function<void(PointerPhase, Vector2)>& feed) {
  const std::pair<Vector2, Vector2> drags[] = {{{-3, 4}, {2.2f, -5.8f}}, {{-1, 7}, {2.8f, -6.2f}}};
  int before = 90;  // the play scene shows 0.6 s into play
  for (auto [from, to] : drags) {
    frames(before);
    before = 12;
    feed(PointerPhase::Down, from);
    for (int i = 1; i <= 40; ++i) {
      frames(1);
      feed(PointerPhase::Move, from + (to - from) * (i / 40.0f));
    }
    frames(60);
    feed(PointerPhase::Up, to);
  }
}

TEST_F(LevelSolutionTest, RecordedAtOneScreenSizeReplaysToTheSameEndStateHeadlessAndAtAnother) {
  const std::string level = "Dirt1";
  auto shipped = Solution::Load(Solution::FileOf(level));
  ASSERT_TRUE(shipped);
  const auto file = TempDir() / "Dirt1.json";
  std::vector<Vector3> recordedEnd;  // where the dirt was on the frame of the win
  {
    ScreenSize window(720, 1560);
    ASSERT_NE(StartPlay(level), nullptr);
    const int before = Mechanics::LevelCompStarts();
    PointerStepRecorder recorder;
    recorder.Start();
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        Frames(1);
        if (!recordedEnd.empty() || Mechanics::LevelCompStarts() == before) continue;
        EXPECT_EQ(Differences(*shipped), std::vector<std::string>{});
        for (const char* dirt : {"PlayScene/Dirt1", "PlayScene/Dirt2"}) recordedEnd.push_back(Position(dirt));
      }
    };
    DragBothDirtIntoTheBin(frames, [&](PointerPhase phase, Vector2 world) {
      Vector3 screen = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
      Input::Feed({phase, {screen.x, screen.y}});
    });
    ASSERT_FALSE(recordedEnd.empty()) << "the recorded drags did not win";
    const Solution recording{recorder.Stop(), shipped->expect};
    ASSERT_TRUE(recording.Save(file));
  }
  auto recorded = Solution::Load(file);
  ASSERT_TRUE(recorded);
  for (auto [width, height] : {std::pair{720, 1560}, std::pair{1080, 1920}, std::pair{1440, 1800}}) {
    ScreenSize screen(width, height);
    ASSERT_NE(StartPlay(level), nullptr);
    PointerStepPlayer::Play(recorded->steps);
    ASSERT_TRUE(RunUntilWon(recorded->steps.duration() + 1)) << width << "x" << height;
    EXPECT_EQ(Differences(*recorded), std::vector<std::string>{}) << width << "x" << height;
    // Points are written to 0.001 world units and go through another screen's float mapping;
    // contacts between resting bodies grow that to a few hundredths, no more.
    EXPECT_LT(Vector3::Distance(Position("PlayScene/Dirt1"), recordedEnd[0]), 0.1f) << width << "x" << height;
    EXPECT_LT(Vector3::Distance(Position("PlayScene/Dirt2"), recordedEnd[1]), 0.1f) << width << "x" << height;
  }
}

TEST_F(LevelSolutionTest, EndStateOfALevelWonAnotherWayNamesWhatDiffers) {
  auto solution = Solution::Load(Solution::FileOf("Dirt1"));
  ASSERT_TRUE(solution);
  ASSERT_NE(StartPlay("Dirt1"), nullptr);
  // Dirt1 won by its drag behaviour, with nothing in the bin.
  Behaviour* other = LevelPlay::Root()->transform().Find("PlayScene/Dirt1")->gameObject().GetComponent<Behaviour>();
  ASSERT_NE(other, nullptr);
  Mechanics::CompleteLevel(*other);
  const std::vector<std::string> differences = Differences(*solution);
  ASSERT_FALSE(differences.empty());
  EXPECT_EQ(differences.front(), "completed by " + std::string(other->TypeName()) + " on Dirt1, expected FinalCol");
}

TEST_F(LevelSolutionTest, UnknownNamesInAnEndStateAreOneClearLine) {
  ASSERT_NE(StartPlay("Dirt1"), nullptr);
  struct Case {
    const char* expect;
    const char* line;
  };
  const Case cases[] = {
      {R"({"completedBy": "NoSuchBehaviour"})",
       "/expect/completedBy: no behaviour type \"NoSuchBehaviour\" is registered"},
      {R"({"completedBy": "FinalCol", "objects": [{"path": "PlayScene/Egg", "active": true}]})",
       "/expect/objects/0/path: no object \"Egg\" under PlayScene"},
      {R"({"completedBy": "FinalCol", "objects": [{"path": "PlayScene/Bin", "field": "Nothing.count", "equals": 1}]})",
       "/expect/objects/0/field: no component type \"Nothing\" is registered"},
      {R"({"completedBy": "FinalCol", "objects": [{"path": "PlayScene/Bin", "field": "FinalCol.nothing", "equals": 1}]})",
       "/expect/objects/0/field: FinalCol has no field \"nothing\""},
      {R"({"completedBy": "FinalCol", "objects": [{"path": "PlayScene/Bin", "bodyType": "Dynamic"}]})",
       "/expect/objects/0/bodyType: Bin has no Rigidbody2D"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto state = EndState::FromJson(nlohmann::json::parse(c.expect), error);
    ASSERT_TRUE(state) << error;
    EXPECT_EQ(SolutionCheck::UnknownName(*state, *LevelPlay::Root()), c.line);
  }
}

TEST_F(LevelSolutionTest, ACutShortOrMalformedSolutionIsOneLineAndPlaysNothing) {
  const auto dir = TempDir();
  const std::string shipped = [] {
    std::ifstream in(Solution::FileOf("Dirt1"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  struct Case {
    std::string text;
    std::string line;  // after "<file>: "
  };
  const Case cases[] = {
      {shipped.substr(0, shipped.size() / 2), "byte " + std::to_string(shipped.size() / 2 + 1) +
                                                  ": expected JSON text (the file is cut short or malformed there)"},
      {R"({"steps": [{"wait": 1}, {"drag": [[1, 2]], "seconds": 1}], "expect": {"completedBy": "FinalCol"}})",
       "/steps/1: expected a press before this drag"},
      {R"({"steps": [{"press": [1]}], "expect": {"completedBy": "FinalCol"}})",
       "/steps/0/press: expected a world point [x, y]"},
      {R"({"steps": [{"press": [1e300, 2]}], "expect": {"completedBy": "FinalCol"}})",
       "/steps/0/press: expected a world point [x, y]"},
      {R"({"steps": [{"press": [1, 2]}, {"drag": [[1, 2]]}], "expect": {"completedBy": "FinalCol"}})",
       "/steps/1/seconds: expected the drag's game seconds, 0 or more"},
      {R"({"steps": [{"press": [1, 2]}]})", "/expect: expected the end state that shows the level's mechanic worked"},
      {R"({"steps": [], "expect": {"completedBy": "FinalCol", "objects": [{"path": "PlayScene/Bin"}]}})",
       "/expect/objects/0: expected at least one of \"active\", \"tag\", \"bodyType\", \"near\" or \"field\""},
  };
  for (const Case& c : cases) {
    const auto file = dir / "broken.json";
    std::ofstream(file) << c.text;
    std::string error;
    EXPECT_FALSE(Solution::Read(file, error));
    EXPECT_EQ(error, file.string() + ": " + c.line);
  }
}

}  // namespace
}  // namespace tf::testing
