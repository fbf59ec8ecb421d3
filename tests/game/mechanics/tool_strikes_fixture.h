#pragma once
// The scene that tool-strike tests share: the game scene with a level manager, a striking part
// named "DetCol" parked out of the way, and helpers that strike targets at a chosen velocity.

#include <memory>
#include <string>
#include <vector>

#include "game/mechanics/conventions.h"
#include "game/mechanics/tool_strikes/nail_hit_level.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/device/haptics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animation.h"
#include "platform/storage/player_prefs.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {

class ToolStrikeTest : public MechanicsTest {
 public:
  void SetUp() override {
    MechanicsTest::SetUp();
    MakeGameScene();
    MakeLevelManager();
    PlayerPrefs::SetInt("Vibration", 1);
    tool = MakeTool("DetCol");
    Frames(1);
    startsBefore = Mechanics::LevelCompStarts();
  }
  int Starts() const { return Mechanics::LevelCompStarts() - startsBefore; }
  int Pulses() const { return static_cast<int>(Haptics::Recorded().size()); }
  std::string Winner() const { return Mechanics::LastCompletion().behaviour; }

  /// A weightless ball parked well away from every target and every other ball; striking parts
  /// are named "DetCol".
  Rigidbody2D* MakeTool(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition({3.0f * parked++, 40, 0});
    auto* body = object->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->angularDrag = 0;
    object->AddComponent<CircleCollider2D>()->radius = 0.2f;
    return body;
  }
  /// A static 2x2 trigger at `at` carrying T; the object is posed before T wakes. An inactive
  /// target wakes when shown, as a level's play scene does once its data is in.
  template <class T>
  T* MakeTarget(const std::string& name, Vector2 at = {0, 0}, bool active = true) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(active);
    object->transform().SetPosition({at.x, at.y, 0});
    auto* box = object->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {2, 2};
    return object->AddComponent<T>();
  }
  /// Puts `body` at the centre of `target` moving at `velocity`, lets the trigger report, then
  /// parks it again and lets the exit report.
  void Strike(Component& target, Vector2 velocity, Rigidbody2D* body = nullptr) {
    body = body ? body : tool;
    const Vector2 park = body->position();
    const Vector3 at = target.transform().position();
    body->SetPosition({at.x, at.y});
    body->SetVelocity(velocity);
    Frames(3);
    body->SetPosition(park);
    body->SetVelocity({0, 0});
    Frames(3);
  }
  AudioSource* MakeSource(const std::string& name, const std::string& clip) {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = AudioClip::Load(clip);
    return source;
  }
  /// Whether a voice of `source` plays the clip called `clip` now.
  static bool Playing(const AudioSource& source, const std::string& clip) {
    for (const VoiceInfo& voice : AudioSystem::Voices())
      if (voice.source == source.name() && voice.clip == clip) return true;
    return false;
  }
  /// A clip player on `on` holding one empty clip per name.
  Animation* MakeClipPlayer(GameObject& on, const std::vector<std::string>& names) {
    auto* player = on.AddComponent<Animation>();
    player->playAutomatically = false;
    for (const std::string& name : names) {
      auto clip = std::make_unique<AnimationClip>();
      clip->SetName(name);
      player->clips.push_back(clip.get());
      if (!player->clip) player->clip = clip.get();
      clips.push_back(std::move(clip));
    }
    return player;
  }
  std::string Playing(const Animation& player) const {
    return player.isPlaying() && player.current() ? player.current()->name() : "";
  }
  NailHitLevel* MakeNailLevel(int totalHit) {
    auto* level = GameObject::Create("NailLevel")->AddComponent<NailHitLevel>();
    level->totalHit = totalHit;
    return level;
  }

  Rigidbody2D* tool = nullptr;
  int parked = 0;
  std::vector<std::unique_ptr<AnimationClip>> clips;
  int startsBefore = 0;
};

}  // namespace tf::testing
