#pragma once
// A game-scene stand-in for mechanics tests: a main camera, the shared drag handle from its
// prefab, a controller and (on request) a bare level manager, plus pointer helpers in world units.

#include <string>

#include "game/flow/sdk_bridge.h"
#include "platform/engine/math.h"
#include "tests/support/engine_fixture.h"

class _MainController;
class LevelManager;
class ObjDragger;

namespace tf {
class GameObject;
class Rigidbody2D;
}  // namespace tf

namespace tf::testing {

class MechanicsTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The camera, the drag handle and a controller that plays `levelName` ("" plays none).
  void MakeGameScene(const std::string& levelName = "");
  /// A fresh engine with the game scene playing the level resource `levelName`, run until its
  /// play has started: its level manager, or null when play never started.
  LevelManager* StartPlay(const std::string& levelName);
  /// Runs frames until a level is won or `seconds` of game time pass; whether it was won.
  bool RunUntilWon(double seconds);
  /// A level manager with a hint object and a drag sound, for mechanics tested without a level.
  LevelManager* MakeLevelManager();
  /// A weightless box at `position` with a body, a collider and an ObjDragger.
  ObjDragger* MakeDraggable(const std::string& name, Vector2 position);

  /// Builds a content document whose "objects" list holds `objects`, read as `file`. With an
  /// empty `error` the document must load; otherwise it must be refused with exactly that one
  /// line, logged once, leaving nothing of it in the scene.
  void ExpectContent(const std::string& objects, const std::string& file, const std::string& error);

  Vector2 ToScreen01(Vector2 world) const;
  void Press(Vector2 world);
  void MoveTo(Vector2 world);
  void Release(Vector2 world);

  GameObject* dragger = nullptr;
  _MainController* controller = nullptr;
  SdkBridge::QuietBackend sdk;
};

}  // namespace tf::testing
