/*
 * Builds a small game scene for mechanics tests and drives it with frames and pointer input. SetUp
 * puts shared static state (content path, tags, preferences, SDK backend, controller flags) into
 * known values before a test builds anything. A test then calls MakeGameScene itself, adding a
 * bare level manager if it needs one, or calls StartPlay, which initializes the engine first and
 * builds the scene on top. The pointer helpers convert through the main camera, so they need a
 * scene made by MakeGameScene.
 */
#include "tests/game/mechanics/mechanics_fixture.h"

#include "game/flow/level_manager.h"
#include "game/flow/level_play.h"
#include "game/flow/main_controller.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/device/haptics.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/storage/player_prefs.h"

namespace tf::testing {

void MechanicsTest::SetUp() {
  EngineTest::SetUp();
  Application::SetContentPath(TF_CONTENT_DIR);
  Tags::Load(std::filesystem::path(TF_CONTENT_DIR) / "tags.json");
  Resources::UnloadAll();
  // The bridge keeps a pointer to a member of this fixture, so it must be cleared before the
  // fixture is destroyed.
  SdkBridge::Use(&sdk);
  PlayerPrefs::SetInt("Vibration", 0);
  PlayerPrefs::SetInt("Levels", 1);
  PlayerPrefs::SetInt("VisibleLevels", 1);
  Haptics::ClearRecorded();
  _MainController::Settings_Open = false;
  _MainController::In_SkinCol = false;
}

void MechanicsTest::TearDown() {
  // The engine goes down while the backend is still installed, so objects that call the SDK as
  // they end still reach one.
  EngineTest::TearDown();
  SdkBridge::Use(nullptr);
}

LevelManager* MechanicsTest::StartPlay(const std::string& levelName) {
  Engine::Initialize({});
  MakeGameScene(levelName);
  // Started is tested before each frame, and 400 frames without a start end the wait with a null
  // result.
  for (int frames = 0; !LevelPlay::Started() && frames < 400; ++frames) Frames(1);
  return LevelPlay::Started() ? LevelManager::instance : nullptr;
}

bool MechanicsTest::RunUntilWon(double seconds) {
  // Wins are counted against the value at the call, so an earlier win does not end the wait. At 60
  // frames a second, 2 seconds allow 120 frames.
  const int before = Mechanics::LevelCompStarts();
  for (int frames = 0; frames < seconds * 60 && Mechanics::LevelCompStarts() == before; ++frames) Frames(1);
  return Mechanics::LevelCompStarts() > before;
}

void MechanicsTest::MakeGameScene(const std::string& levelName) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetPosition({0, 0, -10});
  camera->AddComponent<Camera>()->orthographicSize = 11;  // as in the game scene
  dragger = Instantiate(Resources::LoadPrefab("Prefabs/Dragger"));
  ASSERT_NE(dragger, nullptr);
  GameObject* host = GameObject::Create("MainController");
  controller = host->AddComponent<_MainController>();
  controller->Dragger = dragger;
  // The list ends up with one name or none, so the controller has no other level to play.
  controller->LevelNames.clear();
  if (!levelName.empty()) controller->LevelNames.push_back(levelName);
}

LevelManager* MechanicsTest::MakeLevelManager() {
  GameObject* level = GameObject::Create("Level");
  GameObject* hint = GameObject::Create("Hint");
  hint->transform().SetParent(&level->transform());
  auto* sound = level->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  sound->loop = true;
  sound->clip = AudioClip::Load("sounds/drag_loop.wav");
  auto* manager = level->AddComponent<LevelManager>();
  manager->HintBtn = hint;
  manager->GamePlayDragSound = sound;
  return manager;
}

ObjDragger* MechanicsTest::MakeDraggable(const std::string& name, Vector2 position) {
  GameObject* object = GameObject::Create(name);
  object->transform().SetPosition({position.x, position.y, 0});
  object->AddComponent<Rigidbody2D>()->gravityScale = 0;
  object->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
  return object->AddComponent<ObjDragger>();
}

void MechanicsTest::ExpectContent(const std::string& objects, const std::string& file, const std::string& error) {
  LogCapture log;
  // The object count and the log capture are both taken before the build, so the checks below see
  // only what this document caused.
  const size_t before = SceneManager::GetActiveScene().objects().size();
  const nlohmann::json doc = nlohmann::json::parse("{\"objects\": [" + objects + "]}");
  BuildResult result = ContentLoader::Build(doc, file, SceneManager::GetActiveScene());
  if (error.empty()) {
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.errors.front());
    return;
  }
  // An assertion, because front() on an empty list is undefined.
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors.front(), error);
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().objects().size(), before) << "nothing of the refused document stays";
}

Vector2 MechanicsTest::ToScreen01(Vector2 world) const {
  // Pixels become fractions of the screen, which FeedAt turns back into pixels. With the camera
  // over the origin, world (0, 0) gives (0.5, 0.5).
  Vector3 screen = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
  return {screen.x / Screen::width(), screen.y / Screen::height()};
}

namespace {
void FeedAt(PointerPhase phase, Vector2 screen01) {
  Input::Feed({phase, {screen01.x * Screen::width(), screen01.y * Screen::height()}});
}
}  // namespace

// These three only feed the event; the caller runs a frame afterwards so the game can react to it.
void MechanicsTest::Press(Vector2 world) { FeedAt(PointerPhase::Down, ToScreen01(world)); }
void MechanicsTest::MoveTo(Vector2 world) { FeedAt(PointerPhase::Move, ToScreen01(world)); }
void MechanicsTest::Release(Vector2 world) { FeedAt(PointerPhase::Up, ToScreen01(world)); }

}  // namespace tf::testing
