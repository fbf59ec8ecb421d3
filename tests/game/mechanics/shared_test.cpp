/*
 * Drives three small shared behaviours through simulated frames: a trigger that plays a sound on
 * arrival, a trigger that removes water, and an effect that destroys itself about a second after
 * it is shown. In the trigger tests, drops wait outside the zone for a frame and are then moved in
 * by setting their position, so each arrival happens at a moment the test picks.
 */
#include <gtest/gtest.h>

#include "game/mechanics/shared/destoy_obj.h"
#include "game/mechanics/shared/sound_on_drop.h"
#include "game/mechanics/shared/water_destroyy.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

class SharedBehaviourTest : public MechanicsTest {
 protected:
  GameObject* MakeDrop(const std::string& tag, Vector2 at) {
    GameObject* drop = GameObject::Create("Drop");
    drop->SetTag(tag);
    drop->transform().SetPosition({at.x, at.y, 0});
    // With gravity on, a drop waiting at y 3 would fall into the zone at the origin by itself.
    drop->AddComponent<Rigidbody2D>()->gravityScale = 0;
    drop->AddComponent<CircleCollider2D>()->radius = 0.2f;
    return drop;
  }
  GameObject* MakeTrigger() {
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    return zone;
  }
};

TEST_F(SharedBehaviourTest, SoundOnDropPlaysOncePerArrival) {
  GameObject* zone = MakeTrigger();
  auto* sound = zone->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  sound->clip = AudioClip::Load("sounds/pop.wav");
  zone->AddComponent<SoundOnDrop>()->dropSound = sound;
  GameObject* a = MakeDrop("Untagged", {0, 3});
  GameObject* b = MakeDrop("Untagged", {1, 3});
  Frames(1);
  a->transform().SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_TRUE(sound->isPlaying());
  // Stopping the first sound by hand means that any playing heard later must come from a new
  // start.
  sound->Stop();
  b->transform().SetPosition({0.1f, 0, 0});  // a second arrival while the first is still inside
  Frames(2);
  EXPECT_FALSE(sound->isPlaying());
  b->transform().SetPosition({1, 3, 0});  // one leaves: re-armed
  Frames(2);
  b->transform().SetPosition({0.1f, 0, 0});
  Frames(2);
  EXPECT_TRUE(sound->isPlaying());
}

TEST_F(SharedBehaviourTest, DrainRemovesOnlyWater) {
  MakeTrigger()->AddComponent<WaterDestroyy>();
  // A Ref turns false once its object is destroyed, so it can be tested afterwards where a raw
  // pointer would dangle.
  Ref<GameObject> water = MakeDrop("Water", {0, 3});
  Ref<GameObject> pebble = MakeDrop("Untagged", {1, 3});
  Frames(1);
  water->transform().SetPosition({0, 0, 0});
  pebble->transform().SetPosition({0.1f, 0, 0});
  Frames(2);
  EXPECT_FALSE(water);
  EXPECT_TRUE(pebble);
}

TEST_F(SharedBehaviourTest, EffectCleansUpASecondAfterItAppears) {
  GameObject* effect = GameObject::Create("Splash");
  // Hidden before the component is added, so the two seconds that follow are spent entirely
  // inactive.
  effect->SetActive(false);
  effect->AddComponent<destoyObj>();
  Ref<GameObject> handle = effect;
  RunFor(2);
  EXPECT_TRUE(handle);  // not before it has been shown
  effect->SetActive(true);
  // Together the two runs bracket the delay: alive 0.9 s after showing, gone by 1.1 s.
  RunFor(0.9);
  EXPECT_TRUE(handle);
  RunFor(0.2);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace tf::testing
