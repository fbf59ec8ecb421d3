#pragma once
// A game scene for the scripted mechanics (header only: both scripted test files share it): a level manager, the controller's win-step pieces
// (final particles, tick, instruction text) and an SDK double that keeps the requests the
// mechanics make, so a test can grant a rewarded video or read an analytics event.

#include <functional>
#include <string>
#include <vector>

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "game/flow/splash_obj.h"
#include "game/mechanics/conventions.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/text.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {

/// Keeps every rewarded-video request (its placement and reward callback) and every analytics
/// event; answers nothing by itself.
class RecordingSdk : public SdkBridge::QuietBackend {
 public:
  struct RewardedRequest {
    std::string placement;
    std::function<void()> onRewarded;
  };
  struct Event {
    AnalyticsType type;
    std::vector<std::string> parameters;
  };

  void ShowRewarded(std::function<void()> onRewarded, const std::string& placement) override {
    rewarded.push_back({placement, std::move(onRewarded)});
  }
  void SendAppMetricaEvent(AnalyticsType type, const std::vector<std::string>& parameters) override {
    events.push_back({type, parameters});
  }

  std::vector<RewardedRequest> rewarded;
  std::vector<Event> events;
};

class ScriptedTest : public MechanicsTest {
 protected:
  void SetUp() override {
    MechanicsTest::SetUp();
    SdkBridge::Use(&recording);
    MakeGameScene();
    level = MakeLevelManager();
    controller->FinalPar = MakeHidden("FinalPar");
    controller->TickSymbol = &GameObject::Create("Tick")->transform();
    controller->TickSymbol->SetLocalScale({0, 0, 0});
    GameObject* text = MakeHidden("LevelDescriptionText");
    description = text->AddComponent<Text>();
    controller->LevelDescriptionText = description;
    PlayerPrefs::SetInt("Vibration", 1);
    SplashObj::FromSelection = false;
    Frames(1);
    startsBefore = Mechanics::LevelCompStarts();
  }
  void TearDown() override {
    SplashObj::FromSelection = false;
    MechanicsTest::TearDown();
  }


 public:  // table cases build through the fixture
  /// Win sequences started since SetUp.
  int Starts() const { return Mechanics::LevelCompStarts() - startsBefore; }
  /// The behaviour type that won last, when one has won since SetUp; "" otherwise.
  std::string Winner() const { return Starts() > 0 ? Mechanics::LastCompletion().behaviour : ""; }
  /// A static trigger box at `at` carrying T.
  template <class T>
  T* MakeZone(Vector2 at = {0, 0}, Vector2 size = {1, 1}) {
    return MakeTriggerBox("Zone", at, size)->template AddComponent<T>();
  }
  GameObject* MakeTriggerBox(const std::string& name, Vector2 at, Vector2 size = {1, 1}) {
    // Built hidden, so the box wakes as a trigger of its size, as content would make it.
    GameObject* zone = MakeHidden(name);
    zone->transform().SetPosition({at.x, at.y, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = size;
    zone->SetActive(true);
    return zone;
  }
  /// A weightless dynamic ball with a sprite, tagged `tag`.
  GameObject* MakeItem(const std::string& tag, Vector2 at = {0, 4}) {
    GameObject* item = MakeHidden("Item");
    item->SetTag(tag);
    item->transform().SetPosition({at.x, at.y, 0});
    item->AddComponent<Rigidbody2D>()->gravityScale = 0;
    item->AddComponent<CircleCollider2D>()->radius = 0.2f;
    item->AddComponent<SpriteRenderer>();
    item->SetActive(true);
    return item;
  }
  /// Moves `object` to `at` and runs two frames so the physics reports the move.
  void Place(GameObject* object, Vector2 at) {
    object->transform().SetPosition({at.x, at.y, 0});
    Frames(2);
  }
  GameObject* MakeHidden(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    return object;
  }
  /// Voices playing `clip` (a resource path such as "sounds/pop.wav") now, one-shots included.
  static int VoicesOf(const std::string& clip) {
    int n = 0;
    for (const VoiceInfo& voice : AudioSystem::Voices())
      if (voice.clip.find(clip) != std::string::npos) ++n;
    return n;
  }

  LevelManager* level = nullptr;
  Text* description = nullptr;
  RecordingSdk recording;
  int startsBefore = 0;
};

}  // namespace tf::testing
