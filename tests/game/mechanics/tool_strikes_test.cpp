#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/level_manager.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/drag/hinge_joint_disable.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/goal_zones/final_col.h"
#include "game/mechanics/tool_strikes/bee_inj_col.h"
#include "game/mechanics/tool_strikes/charge_mobile_col.h"
#include "game/mechanics/tool_strikes/free_screw_cat_level.h"
#include "game/mechanics/tool_strikes/hallowin_hit_col.h"
#include "game/mechanics/tool_strikes/inj_col.h"
#include "game/mechanics/tool_strikes/lock_hit_kajori.h"
#include "game/mechanics/tool_strikes/nail_hit_col.h"
#include "game/mechanics/tool_strikes/nail_hit_level.h"
#include "game/mechanics/tool_strikes/screw_driver_col.h"
#include "game/mechanics/tool_strikes/syringe_push.h"
#include "game/mechanics/tool_strikes/tree_cut_col.h"
#include "game/mechanics/tool_strikes/water_level_col.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/device/haptics.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animation.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/player_prefs.h"
#include "sdk/core/number_text.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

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

// --- Nails ------------------------------------------------------------------------------------

TEST_F(ToolStrikeTest, NailCountsABlowOnlyAboveTenUnitsPerSecondInAnyDirection) {
  struct Case {
    const char* name;
    Vector2 velocity;
    bool counts;
  };
  const Case cases[] = {
      {"exactly 10 down", {0, -10}, false},
      {"exactly 10 diagonally (6, 8)", {6, 8}, false},
      {"10.01 down", {0, -10.01f}, true},
      {"12 up: a nail does not ask for a direction", {0, 12}, true},
      {"resting", {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Haptics::ClearRecorded();
    NailHitLevel* level = MakeNailLevel(5);
    auto* nail = MakeTarget<NailHitCol>("Nail");
    nail->nailHitLevel = level;
    nail->vilocity = tool;
    Frames(1);
    Strike(*nail, c.velocity);
    EXPECT_EQ(nail->counter, c.counts ? 1 : 0);
    EXPECT_EQ(nail->onetime, !c.counts);
    EXPECT_EQ(level->hitCounter, c.counts ? 1 : 0);
    EXPECT_EQ(Pulses(), c.counts ? 1 : 0);
    Destroy(&nail->gameObject());
    Destroy(&level->gameObject());
    Frames(1);
  }
}

TEST_F(ToolStrikeTest, NailSinksPerCountedBlowAndCountsOnTheLevelAfterItsSecond) {
  NailHitLevel* level = MakeNailLevel(1);
  level->hitSound = MakeSource("HammerSound", "sounds/whoosh.wav");
  level->hitSounds = {AudioClip::Load("sounds/whoosh.wav"), AudioClip::Load("sounds/success.wav")};
  auto* particles = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  particles->playOnAwake = false;
  particles->looping = false;
  auto* nail = MakeTarget<NailHitCol>("Nail", {0, 1});
  nail->nailHitLevel = level;
  nail->vilocity = tool;
  nail->hitParticles = particles;
  Frames(1);
  EXPECT_FLOAT_EQ(nail->yPos, 1);

  Strike(*nail, {0, -14});
  EXPECT_TRUE(particles->isEmitting());
  EXPECT_TRUE(Playing(*level->hitSound, "whoosh"));
  RunFor(0.15);
  EXPECT_NEAR(nail->transform().localPosition().y, 1 - 0.76f, 1e-4);

  // A second blow within the second is not counted: the nail is still disarmed.
  Strike(*nail, {0, -14});
  EXPECT_EQ(nail->counter, 1);
  EXPECT_EQ(level->hitCounter, 1);

  RunFor(1.0);
  EXPECT_TRUE(nail->onetime);
  Strike(*nail, {0, -14});
  EXPECT_EQ(nail->counter, 2);
  EXPECT_TRUE(Playing(*level->hitSound, "success"));
  EXPECT_EQ(level->currentHit, 1);
  RunFor(0.15);
  EXPECT_NEAR(nail->transform().localPosition().y, 1 - 2 * 0.76f, 1e-4);
  EXPECT_EQ(nail->GetComponent<Collider2D>(), nullptr) << "a driven nail takes no more blows";

  EXPECT_EQ(Starts(), 0);
  RunFor(1.0);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "NailHitLevel");
  EXPECT_FALSE(dragger->activeSelf());
}

TEST_F(ToolStrikeTest, StrikesBeyondTheLastClipReplayTheLastClip) {
  NailHitLevel* level = MakeNailLevel(3);
  level->hitSound = MakeSource("HammerSound", "sounds/hit.wav");
  level->hitSounds = {AudioClip::Load("sounds/hit.wav"), AudioClip::Load("sounds/pop.wav")};
  const char* expected[] = {"hit", "pop", "pop", "pop"};
  for (const char* clip : expected) {
    SCOPED_TRACE(clip);
    level->hitSound->Stop();
    level->playHitSound();
    EXPECT_TRUE(Playing(*level->hitSound, clip));
  }
  EXPECT_EQ(level->hitCounter, 4);

  // No clips at all: the strike still counts, silently.
  level->hitSounds.clear();
  level->hitSound->Stop();
  level->playHitSound();
  EXPECT_EQ(level->hitCounter, 5);
  EXPECT_TRUE(AudioSystem::Voices().empty());
}

TEST_F(ToolStrikeTest, LevelCountersWinOnTheCallThatReachesTheirTotalAndCountNothingWhenOff) {
  struct Case {
    const char* name;
    bool switchedOff;
  };
  for (const Case& c : {Case{"on", false}, Case{"switched off", true}}) {
    SCOPED_TRACE(c.name);
    const int before = Starts();
    NailHitLevel* nails = MakeNailLevel(3);
    auto* cat = GameObject::Create("CatLevel")->AddComponent<FreeScrewCatLevel>();
    cat->totalHit = 2;
    cat->catPaw = GameObject::Create("Paw");
    cat->wood = GameObject::Create("Board")->AddComponent<Rigidbody2D>();
    cat->wood->bodyType = RigidbodyType2D::Kinematic;
    nails->SetEnabled(!c.switchedOff);
    cat->SetEnabled(!c.switchedOff);
    nails->NailHit();
    nails->NailHit();
    cat->NailHit();
    RunFor(1.5);
    EXPECT_EQ(Starts() - before, 0);
    nails->NailHit();
    cat->NailHit();
    EXPECT_EQ(nails->currentHit, c.switchedOff ? 0 : 3);
    EXPECT_EQ(cat->currentHit, c.switchedOff ? 0 : 2);
    EXPECT_EQ(cat->catPaw->activeSelf(), c.switchedOff);
    EXPECT_EQ(cat->wood->bodyType, c.switchedOff ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    RunFor(0.9);
    EXPECT_EQ(Starts() - before, 0);
    RunFor(0.2);
    EXPECT_EQ(Starts() - before, c.switchedOff ? 0 : 2);
    Destroy(&nails->gameObject());
    Destroy(&cat->gameObject());
    dragger->SetActive(true);
    Frames(1);
  }
}

// --- The Halloween target ---------------------------------------------------------------------

TEST_F(ToolStrikeTest, HalloweenTargetCountsOnlyFastDownwardBlowsAndLogsEachEntry) {
  struct Case {
    const char* name;
    Vector2 velocity;
    bool counts;
  };
  const Case cases[] = {
      {"15.01 down", {0, -15.01f}, true},
      {"exactly 15 down", {0, -15}, false},
      {"40 up", {0, 40}, false},
      {"20 sideways, not down", {20, 0}, false},
      {"fast and slightly down", {18, -1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NailHitLevel* level = MakeNailLevel(3);
    auto* target = MakeTarget<HallowinHitCol>("Pumpkin");
    target->nailHitLevel = level;
    target->hammer = tool;
    for (int i = 0; i < 3; ++i) {
      GameObject* piece = GameObject::Create("Piece");
      piece->SetActive(false);
      target->hitObjects.push_back(piece);
    }
    Frames(1);
    LogCapture log;
    Strike(*target, c.velocity);
    EXPECT_TRUE(log.Contains(Monetization::FormatNumber(c.velocity.y) + "  " +
                             Monetization::FormatNumber(c.velocity.Magnitude())));
    EXPECT_EQ(target->hitCounter, c.counts ? 1 : 0);
    EXPECT_EQ(target->hitObjects[0]->activeSelf(), c.counts);
    RunFor(1.1);
    EXPECT_EQ(level->currentHit, c.counts ? 1 : 0);
    EXPECT_TRUE(target->onetime);
    for (auto& piece : target->hitObjects) Destroy(piece.get());
    Destroy(&target->gameObject());
    Destroy(&level->gameObject());
    Frames(1);
  }
}

TEST_F(ToolStrikeTest, HalloweenTargetBreaksOnTheThirdBlowLeavingTheThirdPieceAndWinsThroughItsCounter) {
  NailHitLevel* level = MakeNailLevel(3);
  auto* target = MakeTarget<HallowinHitCol>("Pumpkin");
  auto* sprite = target->gameObject().AddComponent<SpriteRenderer>();
  MakeClipPlayer(target->gameObject(), {"Wobble"});
  target->nailHitLevel = level;
  target->hammer = tool;
  target->cutSound = MakeSource("Crack", "sounds/fail.wav");
  for (int i = 0; i < 3; ++i) {
    GameObject* piece = GameObject::Create("Piece" + std::to_string(i));
    piece->SetActive(false);
    target->hitObjects.push_back(piece);
  }
  Frames(1);
  Strike(*target, {0, -20});
  EXPECT_EQ(Playing(*target->GetComponent<Animation>()), "Wobble");
  EXPECT_TRUE(Playing(*target->cutSound, "fail"));
  Strike(*target, {0, -20});  // disarmed until MoveObject
  EXPECT_EQ(target->hitCounter, 1);
  RunFor(1.1);
  Strike(*target, {0, -20});
  RunFor(1.1);
  Strike(*target, {0, -20});
  EXPECT_EQ(target->hitCounter, 3);
  EXPECT_FALSE(target->GetComponent<Collider2D>()->enabled());
  EXPECT_FALSE(sprite->enabled());
  EXPECT_FALSE(target->hitObjects[0]->activeSelf());
  EXPECT_FALSE(target->hitObjects[1]->activeSelf());
  EXPECT_TRUE(target->hitObjects[2]->activeSelf());
  EXPECT_EQ(Starts(), 0);
  RunFor(2.1);  // MoveObject after 1 s counts the third, the level wins a second later
  EXPECT_EQ(level->currentHit, 3);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "NailHitLevel");
}

// --- The padlock ------------------------------------------------------------------------------

TEST_F(ToolStrikeTest, LockOpensASecondAfterItsThirdBlowWithThreeSuccessesOnItsGoal) {
  auto* goal = GameObject::Create("LockGoal")->AddComponent<FinalCol>();
  goal->Compcounter = 3;
  auto* lock = MakeTarget<LockHitKajori>("Lock");
  lock->finalCol = goal;
  lock->vilocity = tool;
  lock->lockAnimation = MakeClipPlayer(*GameObject::Create("LockArt"), {"hit1", "hit2", "hit3", "open"});
  lock->nameOfAnimations = {"hit1", "hit2", "hit3", "open"};
  lock->hitParticles = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  lock->hitParticles->playOnAwake = false;
  lock->lockHitAudio = MakeSource("Clang", "sounds/whoosh.wav");
  lock->chainSound = MakeSource("Chain", "sounds/splash.wav");
  lock->lockSound = MakeSource("Unlock", "sounds/success.wav");
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    GameObject* point = GameObject::Create("SparkPoint");
    point->transform().SetPosition({x, 0.5f, 0});
    lock->particlePos.push_back(&point->transform());
  }
  Frames(1);

  Strike(*lock, {0, -10});  // not fast enough
  EXPECT_EQ(lock->counter, 0);
  const char* clipsPerBlow[] = {"hit1", "hit2", "hit3"};
  for (int blow = 0; blow < 3; ++blow) {
    SCOPED_TRACE(blow);
    Strike(*lock, {3, -12});
    EXPECT_EQ(lock->counter, blow + 1);
    EXPECT_EQ(Playing(*lock->lockAnimation), clipsPerBlow[blow]);
    EXPECT_EQ(lock->hitParticles->transform().position().x, lock->particlePos[blow]->position().x);
    EXPECT_TRUE(Playing(*lock->lockHitAudio, "whoosh"));
    Strike(*lock, {3, -12});  // the chain has not rattled yet: ignored
    EXPECT_EQ(lock->counter, blow + 1);
    EXPECT_EQ(goal->counter, blow);
    RunFor(1.0);
    EXPECT_EQ(goal->counter, blow + 1);
    EXPECT_TRUE(Playing(*lock->chainSound, "splash"));
  }
  EXPECT_EQ(Playing(*lock->lockAnimation), "open");
  EXPECT_TRUE(Playing(*lock->lockSound, "success"));
  EXPECT_FALSE(lock->onetime);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "FinalCol");
  Strike(*lock, {3, -12});
  EXPECT_EQ(lock->counter, 3) << "an open lock takes no more blows";
}

// --- Targets that act on arrival, without a speed test ---------------------------------------

TEST_F(ToolStrikeTest, PlugSnapsIntoTheSocketAndCountsASecondLater) {
  NailHitLevel* level = MakeNailLevel(1);
  auto* socket = MakeTarget<ChargeMobileCol>("Socket", {5, 0});
  socket->nailHitLevel = level;
  socket->cutSound = MakeSource("PlugIn", "sounds/whoosh.wav");
  GameObject* charger = GameObject::Create("Charger");
  Rigidbody2D* plug = MakeTool("DetCol");
  plug->transform().SetParent(&charger->transform());
  // The cable's hinge is let go, as while the player holds the plug.
  auto* hinge = plug->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetEnabled(false);
  plug->gameObject().AddComponent<HingeJointDisable>()->hingeJoint2 = hinge;
  Frames(1);

  plug->SetPosition({5, 0});
  Frames(3);
  EXPECT_FALSE(socket->onetime);
  EXPECT_TRUE(Playing(*socket->cutSound, "whoosh"));
  EXPECT_EQ(plug->bodyType, RigidbodyType2D::Static);
  Frames(1);
  EXPECT_EQ(plug->GetComponent<HingeJoint2D>(), nullptr);
  EXPECT_EQ(plug->GetComponent<HingeJointDisable>(), nullptr);
  EXPECT_NEAR(plug->transform().localPosition().x, 5.630002f, 1e-5);
  EXPECT_NEAR(plug->transform().localPosition().y, 0, 1e-5);
  RunFor(1.0);
  EXPECT_EQ(level->currentHit, 1);
  EXPECT_TRUE(socket->onetime);
  RunFor(1.1);
  EXPECT_EQ(Winner(), "NailHitLevel");
}

TEST_F(ToolStrikeTest, PipeEndConnectsToTheMouthOnceAndTheWaterRunsOnItsTimes) {
  NailHitLevel* level = MakeNailLevel(1);
  GameObject* face = GameObject::Create("Face");
  face->transform().SetPosition({3, 0, 0});
  auto* mouthBody = face->AddComponent<Rigidbody2D>();
  mouthBody->bodyType = RigidbodyType2D::Static;
  auto* mouth = MakeTarget<WaterLevelCol>("Mouth", {3, 0});
  GameObject* seat = GameObject::Create("Seat");
  seat->transform().SetPosition({2.5f, 0.25f, 0});
  Rigidbody2D* pipeEnd = MakeTool("PipeEnd");
  auto* hinge = pipeEnd->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetEnabled(false);
  GameObject* water = GameObject::Create("Water");
  water->SetActive(false);
  mouth->nailHitLevel = level;
  mouth->waterSound = MakeSource("WaterSound", "sounds/splash.wav");
  mouth->waterSound->loop = true;
  mouth->waterObject = water;
  mouth->mouthBody = mouthBody;
  mouth->pipeLastPoint = hinge;
  mouth->pipeLastPos = &seat->transform();
  Rigidbody2D* stranger = MakeTool("Elbow");
  Frames(1);

  LogCapture log;
  Strike(*mouth, {0, 0}, stranger);
  EXPECT_EQ(log.Count(LogType::Message, "I came 0 Mouth"), 1) << "every entry is logged";
  EXPECT_TRUE(mouth->onetime);

  Strike(*mouth, {0, 0});
  EXPECT_FALSE(mouth->onetime);
  EXPECT_TRUE(hinge->enabled());
  EXPECT_EQ(hinge->connectedBody.get(), mouthBody);
  EXPECT_NEAR(pipeEnd->position().x, 2.5f, 1e-4);
  EXPECT_NEAR(pipeEnd->position().y, 0.25f, 1e-4);
  EXPECT_TRUE(mouth->waterSound->isPlaying());
  EXPECT_FALSE(water->activeSelf());
  RunFor(0.45);
  EXPECT_TRUE(water->activeSelf());
  EXPECT_EQ(level->currentHit, 0);
  RunFor(0.5);
  EXPECT_EQ(level->currentHit, 1);
  Strike(*mouth, {0, 0});  // never re-armed
  RunFor(3.0);
  EXPECT_FALSE(mouth->waterSound->isPlaying());
  EXPECT_EQ(level->currentHit, 1);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "NailHitLevel");
}

TEST_F(ToolStrikeTest, ScrewsDropASecondAfterTheTipAndTheLastOneFreesTheCat) {
  auto* cat = GameObject::Create("CatLevel")->AddComponent<FreeScrewCatLevel>();
  cat->totalHit = 2;
  GameObject* board = GameObject::Create("Board");
  board->transform().SetPosition({0, -8, 0});
  cat->wood = board->AddComponent<Rigidbody2D>();
  cat->wood->bodyType = RigidbodyType2D::Kinematic;
  cat->catPaw = GameObject::Create("Paw");
  cat->catSound = MakeSource("Meow", "sounds/squeak.wav");
  ScrewDriverCol* screws[2];
  for (int i = 0; i < 2; ++i) {
    screws[i] = MakeTarget<ScrewDriverCol>("Screw", {i * 4.0f - 2, 0});
    screws[i]->gameObject().AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    MakeClipPlayer(screws[i]->gameObject(), {"Turn"});
    screws[i]->screwFreeLevel = cat;
  }
  Frames(1);

  Strike(*screws[0], {0, 0});
  EXPECT_EQ(Playing(*screws[0]->GetComponent<Animation>()), "Turn");
  EXPECT_FALSE(screws[0]->onetime);
  RunFor(1.05);
  EXPECT_EQ(screws[0]->GetComponent<Collider2D>(), nullptr);
  EXPECT_EQ(screws[0]->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_EQ(cat->currentHit, 1);
  EXPECT_TRUE(cat->catPaw->activeSelf());
  EXPECT_EQ(cat->wood->bodyType, RigidbodyType2D::Kinematic);

  Strike(*screws[1], {0, 0});
  RunFor(1.05);
  EXPECT_EQ(cat->currentHit, 2);
  EXPECT_FALSE(cat->catPaw->activeSelf());
  EXPECT_EQ(cat->wood->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_TRUE(cat->catSound->isPlaying());
  EXPECT_EQ(Starts(), 0);
  RunFor(1.0);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "FreeScrewCatLevel");
}

TEST_F(ToolStrikeTest, StingStaysInTheSkinAndTheLevelIsWonASecondLater) {
  auto* spot = MakeTarget<BeeInjCol>("Arm");
  GameObject* bee = GameObject::Create("Bee");
  bee->transform().SetPosition({0, -6, 0});
  GameObject* sting = GameObject::Create("Sting");
  sting->transform().SetParent(&bee->transform());
  auto* stingCollider = sting->AddComponent<CircleCollider2D>();
  spot->_Col = stingCollider;
  spot->blood = GameObject::Create("Blood");
  spot->blood->SetActive(false);
  spot->CrySound = MakeSource("Cry", "sounds/fail.wav");
  Frames(1);

  Strike(*spot, {0, 0});
  EXPECT_TRUE(spot->blood->activeSelf());
  EXPECT_TRUE(Playing(*spot->CrySound, "fail"));
  EXPECT_EQ(sting->transform().parent(), &spot->transform());
  EXPECT_FALSE(stingCollider->enabled());
  EXPECT_EQ(Pulses(), 1);
  EXPECT_TRUE(dragger->activeSelf()) << "the finger keeps the bee until the win";
  Strike(*spot, {0, 0});
  RunFor(1.05);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "BeeInjCol");
  EXPECT_FALSE(dragger->activeSelf());
}

// --- The tree ---------------------------------------------------------------------------------

class TreeCutTest : public ToolStrikeTest {
 public:
  void SetUp() override {
    ToolStrikeTest::SetUp();
    GameObject* axeObject = GameObject::Create("Axe");
    axeObject->transform().SetPosition({0, 3, 0});
    auto* body = axeObject->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    axeObject->AddComponent<BoxCollider2D>()->size = {2, 2};
    axe = axeObject->AddComponent<ObjDragger>();
    cutter = MakeTarget<TreeCutCol>("CutDetector", {0, 0}, false);
    cutter->axe = axe;
    cutter->vilocity = tool;  // the blade's body stands in for the axe's in these strikes
    cutter->_Col = cutter->GetComponent<Collider2D>();
    cutter->cutSound = MakeSource("Chop", "sounds/whoosh.wav");
    GameObject* resetAt = GameObject::Create("SecondCutPlace");
    resetAt->transform().SetPosition({0, -3.2f, 0});
    cutter->treeResetPos = &resetAt->transform();
    cutter->greenDetectort = GameObject::Create("Marker");
    cutter->greenDetectort->transform().SetPosition({0.5f, 0, 0});
    cutter->secondWood = GameObject::Create("UncutTrunk");
    cutter->PushIndi = GameObject::Create("PushHint");
    cutter->PushIndi->SetActive(false);
    for (int i = 0; i < 2; ++i)
      cutter->treeCutAnimation.push_back(MakeClipPlayer(*GameObject::Create("Cut"), {"Cut" + std::to_string(i)}));
    for (int i = 0; i < 4; ++i) {
      GameObject* wood = GameObject::Create("Wood" + std::to_string(i));
      wood->SetActive(i < 2);
      cutter->allWoods.push_back(wood->AddComponent<SpriteRenderer>());
    }
    cutter->gameObject().SetActive(true);
    Frames(1);
  }
  ObjDragger* axe = nullptr;
  TreeCutCol* cutter = nullptr;
};

TEST_F(TreeCutTest, OnlyFastDownwardStrokesCutAndEachEntryLogsTheSpeed) {
  struct Case {
    const char* name;
    Vector2 velocity;
  };
  const Case misses[] = {{"exactly 10 down", {0, -10}}, {"30 up", {0, 30}}, {"12 sideways", {12, 0}}};
  for (const Case& c : misses) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Strike(*cutter, c.velocity);
    EXPECT_TRUE(log.Contains(Monetization::FormatNumber(c.velocity.Magnitude())));
    EXPECT_EQ(cutter->currentCut, 0);
    EXPECT_TRUE(dragger->activeSelf());
  }
  Strike(*cutter, {0, -10.01f});
  EXPECT_EQ(cutter->currentCut, 1);
}

TEST_F(TreeCutTest, FirstCutPutsTheAxeBackForASecondStrokeThatWinsAsTheWoodsFade) {
  Press({0, 3});
  Frames(2);
  ASSERT_TRUE(axe->Dragg);
  Strike(*cutter, {0, -14});
  EXPECT_EQ(Playing(*cutter->treeCutAnimation[0]), "Cut0");
  EXPECT_TRUE(Playing(*cutter->cutSound, "whoosh"));
  EXPECT_FALSE(axe->enabled());
  EXPECT_FALSE(axe->Dragg);
  EXPECT_FALSE(cutter->greenDetectort->activeSelf());
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_FALSE(cutter->_Col->enabled());
  Release({0, 3});
  Frames(1);

  // oneHit after 1 s, then the axe's 0.3 s way back; the handle comes back as the axe lands.
  for (int frame = 0; frame < 120 && !dragger->activeSelf(); ++frame) Frames(1);
  EXPECT_NEAR(axe->transform().localPosition().y, 0, 1e-4);
  EXPECT_FALSE(cutter->secondWood->activeSelf());
  EXPECT_TRUE(cutter->allWoods[2]->gameObject().activeSelf());
  EXPECT_TRUE(cutter->allWoods[3]->gameObject().activeSelf());
  EXPECT_TRUE(cutter->greenDetectort->activeSelf());
  EXPECT_NEAR(cutter->greenDetectort->transform().position().y, -3.2f, 1e-5);
  EXPECT_NEAR(cutter->greenDetectort->transform().position().x, 0.5f, 1e-5);
  EXPECT_NEAR(cutter->transform().position().y, -3.2f, 1e-5);
  EXPECT_TRUE(dragger->activeSelf());
  EXPECT_TRUE(axe->enabled());
  EXPECT_TRUE(cutter->PushIndi->activeSelf());
  EXPECT_TRUE(cutter->_Col->enabled());
  EXPECT_TRUE(cutter->onetime);
  EXPECT_EQ(Starts(), 0);

  // Dragging works again: the axe hangs back on the handle, and a press on it drags it.
  RunFor(1.0);
  EXPECT_NEAR(dragger->transform().position().y, 6.684209f, 1e-4);
  const Vector3 axeAt = axe->transform().position();
  Press({axeAt.x, axeAt.y});
  Frames(2);
  EXPECT_TRUE(axe->Dragg);
  MoveTo({axeAt.x + 2, axeAt.y});
  RunFor(2.0);
  EXPECT_NEAR(dragger->transform().position().x, axeAt.x + 2, 1e-3f);
  EXPECT_NEAR(axe->transform().position().x, axeAt.x + 2, 0.2f);
  Release({axeAt.x + 2, axeAt.y});
  Frames(1);

  Strike(*cutter, {0, -14});
  EXPECT_EQ(cutter->currentCut, 2);
  EXPECT_EQ(Playing(*cutter->treeCutAnimation[1]), "Cut1");
  EXPECT_FALSE(cutter->greenDetectort->activeSelf());
  RunFor(0.4);
  EXPECT_EQ(Starts(), 0);
  RunFor(0.15);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "TreeCutCol");
  RunFor(0.6);
  for (auto& wood : cutter->allWoods) EXPECT_NEAR(wood->color.a, 0, 1e-4);
}

// --- The syringe ------------------------------------------------------------------------------

TEST_F(ToolStrikeTest, PlungerWorksOnlyOnceTheNeedleIsInAndThenInjectsAndWins) {
  auto* syringeBody = MakeTool("Syringe");
  syringeBody->transform().SetPosition({-3, 0, 0});
  auto* syringe = syringeBody->gameObject().AddComponent<ObjDragger>();
  GameObject* plungerObject = GameObject::Create("Plunger");
  plungerObject->transform().SetPosition({3, 0, 0});
  auto* plungerCollider = plungerObject->AddComponent<CircleCollider2D>();
  plungerCollider->radius = 0.8f;
  plungerCollider->SetEnabled(false);
  auto* plunger = plungerObject->AddComponent<SyringePush>();
  plunger->SetEnabled(false);
  plunger->_Fluid = GameObject::Create("Medicine");
  plunger->_Fluid->SetActive(false);
  plunger->CircleHint = GameObject::Create("TapHint");
  auto* spot = MakeTarget<InjCol>("Vein", {0, -4});
  spot->Syringe = syringe;
  spot->_SyringePush = plunger;
  spot->_Col = plungerCollider;
  spot->PushIndi = GameObject::Create("PushHint");
  spot->PushIndi->SetActive(false);
  spot->EnteringSound = MakeSource("Prick", "sounds/splash.wav");
  Frames(1);

  Press({3, 0});
  Frames(3);
  Release({3, 0});
  RunFor(1.0);
  EXPECT_NEAR(plungerObject->transform().localPosition().y, 0, 1e-5);
  EXPECT_FALSE(plunger->_Fluid->activeSelf());
  EXPECT_EQ(Starts(), 0);

  Strike(*spot, {0, 0});
  EXPECT_FALSE(spot->onetime);
  EXPECT_TRUE(Playing(*spot->EnteringSound, "splash"));
  EXPECT_FALSE(syringe->enabled());
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_TRUE(spot->PushIndi->activeSelf());
  EXPECT_TRUE(plunger->enabled());
  EXPECT_TRUE(plungerCollider->enabled());

  Frames(2);
  Press({3, 0});
  Frames(2);
  EXPECT_FALSE(plunger->CircleHint->activeSelf());
  RunFor(0.3);
  EXPECT_FALSE(plunger->_Fluid->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(plunger->_Fluid->activeSelf());
  EXPECT_EQ(Starts(), 0);
  RunFor(0.4);
  EXPECT_NEAR(plungerObject->transform().localPosition().y, 1.74f, 1e-4);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "SyringePush");
}

// --- Level data short of what a target indexes ------------------------------------------------

TEST_F(ToolStrikeTest, ShortListsAreReportedOnceAndStrikesNeverReadPastThem) {
  LogCapture log;
  auto* lock = MakeTarget<LockHitKajori>("Lock", {0, 0}, false);
  lock->vilocity = tool;
  lock->lockAnimation = MakeClipPlayer(*GameObject::Create("LockArt"), {"hit1"});
  lock->nameOfAnimations = {"hit1"};
  lock->hitParticles = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  auto* pumpkin = MakeTarget<HallowinHitCol>("Pumpkin", {4, 0}, false);
  pumpkin->hammer = tool;
  pumpkin->hitObjects = {GameObject::Create("OnlyPiece")};
  auto* tree = MakeTarget<TreeCutCol>("Tree", {-4, 0}, false);
  tree->vilocity = tool;
  tree->allWoods = {GameObject::Create("Wood")->AddComponent<SpriteRenderer>()};
  for (Behaviour* target : std::initializer_list<Behaviour*>{lock, pumpkin, tree}) target->gameObject().SetActive(true);
  Frames(1);
  const char* reports[] = {
      "Lock: LockHitKajori.particlePos needs at least 3 entries, has 0",
      "Lock: LockHitKajori.nameOfAnimations needs at least 4 entries, has 1",
      "Pumpkin: HallowinHitCol.hitObjects needs at least 3 entries, has 1",
      "Tree: TreeCutCol.treeCutAnimation needs at least 2 entries, has 0",
      "Tree: TreeCutCol.allWoods needs at least 4 entries, has 1",
  };
  for (const char* line : reports) EXPECT_EQ(log.Count(LogType::Error, line), 1) << line;

  for (int blow = 0; blow < 3; ++blow) {
    Strike(*lock, {0, -20});
    Strike(*pumpkin, {0, -20});
    RunFor(1.1);
  }
  Strike(*tree, {0, -20});
  RunFor(1.5);
  Strike(*tree, {0, -20});
  RunFor(1.0);
  EXPECT_EQ(lock->counter, 3);
  EXPECT_EQ(pumpkin->hitCounter, 3);
  EXPECT_FALSE(pumpkin->hitObjects[0]->activeSelf());
  EXPECT_EQ(tree->currentCut, 2);
}

}  // namespace
}  // namespace tf::testing
// TEMPORARY-HARNESS-BEGIN
#include "game/flow/level_play.h"
#include "game/flow/solution.h"
#include "game/flow/solution_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_registry.h"
#include "platform/input/step_player.h"
namespace tf::testing {
namespace {
class TmpLevelTest : public MechanicsTest, public ::testing::WithParamInterface<std::string> {
 protected:
  LevelManager* StartPlay(const std::string& level) {
    Engine::Initialize({});
    MakeGameScene(level);
    for (int frames = 0; !LevelPlay::Started() && frames < 400; ++frames) Frames(1);
    return LevelPlay::Started() ? LevelManager::instance : nullptr;
  }
  bool RunUntilWon(double seconds) {
    const int before = Mechanics::LevelCompStarts();
    for (int frames = 0; frames < seconds * 60 && Mechanics::LevelCompStarts() == before; ++frames) Frames(1);
    return Mechanics::LevelCompStarts() > before;
  }
  std::vector<std::string> Differences(const Solution& solution) {
    return SolutionCheck::Differences(solution.expect, *LevelPlay::Root(), SolutionCheck::LastWinner());
  }
  std::vector<Behaviour*> Mechanic(const Solution& solution) {
    const TypeInfo* type = TypeRegistry::Find(solution.expect.completedBy);
    std::vector<Behaviour*> out;
    for (Behaviour* b : LevelPlay::Root()->GetComponentsInChildren<Behaviour>(true))
      if (type && type->isInstance(*b)) out.push_back(b);
    return out;
  }
  Solution Load() { return Solution::Load(Solution::FileOf(GetParam())).value_or(Solution{}); }
};
TEST_P(TmpLevelTest, Wins) {
  const Solution solution = Load();
  LevelManager* manager = StartPlay(GetParam());
  ASSERT_NE(manager, nullptr);
  PointerStepPlayer::Play(solution.steps);
  ASSERT_TRUE(RunUntilWon(solution.steps.duration() + 5));
  EXPECT_EQ(Differences(solution), std::vector<std::string>{});
  RunFor(3.5);
  EXPECT_TRUE(manager->WinImg->activeSelf());
}
TEST_P(TmpLevelTest, NotWithoutInput) {
  const Solution solution = Load();
  ASSERT_NE(StartPlay(GetParam()), nullptr);
  EXPECT_FALSE(RunUntilWon(solution.steps.duration() + 5));
}
TEST_P(TmpLevelTest, MechanicOff) {
  const Solution solution = Load();
  ASSERT_NE(StartPlay(GetParam()), nullptr);
  std::vector<Behaviour*> mechanic = Mechanic(solution);
  ASSERT_FALSE(mechanic.empty());
  for (Behaviour* b : mechanic) b->SetEnabled(false);
  PointerStepPlayer::Play(solution.steps);
  Frames(static_cast<int>((solution.steps.duration() + 2) * 60));
  Mechanics::CompleteLevel(*mechanic.front());
  EXPECT_FALSE(Differences(solution).empty()) << GetParam();
}
INSTANTIATE_TEST_SUITE_P(Mine, TmpLevelTest, ::testing::Values("HammerNail1", "Bench1", "Roof1", "WallNail1", "Padlock1", "Pumpkin1", "ScrewCat1", "ScrewCrate1", "ChargePhone1", "BeeSting1", "Syringe1", "PipeDrink1", "PipeFlower1", "TreeCut1"));
}  // namespace
}  // namespace tf::testing
// TEMPORARY-HARNESS-END
