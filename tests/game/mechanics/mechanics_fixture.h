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

// Swallows every SDK call, so the flow's objects can run without the ad networks.
class QuietSdk : public SdkBridge::Backend {
 public:
  void ShowBanner() override {}
  void ShowInterstitial(const std::string&) override {}
  void ShowRewarded(std::function<void()>, const std::string&) override {}
  void ExtendInterstitialTime() override {}
  void ExtendAppOpenTime() override {}
  void SendAppMetricaEvent(AnalyticsType, const std::vector<std::string>&) override {}
  void ReportProgression(int) override {}
  std::string RemoteString(const std::string&) override { return ""; }
  int SubscribeFetchComplete(std::function<void()>) override { return 0; }
  int SubscribePolicyAccepted(std::function<void()> handler) override {
    handler();
    return 0;
  }
  void UnsubscribePolicyAccepted(int) override {}
  void VisitPrivacyLink() override {}
  void MarkNewSession() override {}
};

class MechanicsTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The camera, the drag handle and a controller that plays `levelName` ("" plays none).
  void MakeGameScene(const std::string& levelName = "");
  /// A level manager with a hint object and a drag sound, for mechanics tested without a level.
  LevelManager* MakeLevelManager();
  /// A weightless box at `position` with a body, a collider and an ObjDragger.
  ObjDragger* MakeDraggable(const std::string& name, Vector2 position);

  Vector2 ToScreen01(Vector2 world) const;
  void Press(Vector2 world);
  void MoveTo(Vector2 world);
  void Release(Vector2 world);

  GameObject* dragger = nullptr;
  _MainController* controller = nullptr;
  QuietSdk sdk;
};

}  // namespace tf::testing
