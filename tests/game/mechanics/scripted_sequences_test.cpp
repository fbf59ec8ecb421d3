// The timed scripts that end a level: the engine filler, the coffee jar, the mint, the bees;
// and the balloon and the frog, which act one item at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/scripted/ballon_click.h"
#include "game/mechanics/scripted/bees_attack.h"
#include "game/mechanics/scripted/count_coffe_drops.h"
#include "game/mechanics/scripted/fill_engine.h"
#include "game/mechanics/scripted/frog_bees.h"
#include "game/mechanics/scripted/mentos.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/random.h"
#include "platform/physics/joint_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "tests/game/mechanics/scripted_fixture.h"

namespace tf::testing {
namespace {

// Euler angles read in [0, 360); compares them the short way round.
float AngleGap(float a, float b) {
  // Folding the difference into one turn lets a wrapped reading match a negative angle: 311.4
  // against -48.6 differ by 360, which leaves d at 0 and a gap of 0. For 350 against 10, d is 340
  // and the gap is 20.
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// --- Scripts that end in the win ----------------------------------------------------------------

class WinScriptTest : public ScriptedTest {};

// Runs each script through the same check: the win may not have started 0.06 s before its time,
// must have started 0.06 s after it, and must not start again in the following second. A new
// script needs only a new row in the table.
TEST_F(WinScriptTest, EachScriptWinsAtItsOwnTimeAndNotBefore) {
  struct Case {
    const char* name;
    /// Builds the mechanic and starts its script; returns nothing, the script runs on.
    std::function<void(WinScriptTest&)> start;
    // Written as a sum of the script's steps, so a change to one step's length in the mechanic is
    // matched by changing one term here.
    double winsAfter;  // seconds from the start of the script
    const char* winner;
    // True when starting the script must leave the shared dragger inactive at once, before a frame
    // runs. The bees are the one row where it stays active.
    bool handleDownAtStart;
  };
  const Case cases[] = {
      {"engine filler: swing in, tip, pour, fill, swing away",
       [](WinScriptTest& t) {
         auto* filler = t.MakeZone<FillEngine>();
         filler->AnimatedBotal = t.MakeHidden("AnimatedBottle");
         t.Place(t.MakeItem("PlayerMain"), {0, 0});
       },
       0.2 + 0.18 + 0.8 + 1 + 0.5, "FillEngine", true},
      {"coffee jar: the win comes 2 s after the jar",
       [](WinScriptTest& t) {
         auto* cup = t.MakeZone<CountCoffeDrops>();
         cup->CoffeJar = t.MakeItem("PlayerMain");
         t.Place(cup->CoffeJar.get(), {0, 0});
       },
       2, "CountCoffeDrops", true},
      {"mint: fizz after 0.5 s, one part a frame, then 0.5 s",
       [](WinScriptTest& t) {
         auto* bottle = t.MakeZone<Mentos>();
         // The number of parts sets the win time: three parts at one a frame give the 3 / 60.0
         // term in this row.
         for (int i = 0; i < 3; ++i) bottle->lequid.push_back(t.MakeHidden("Fizz"));
         t.Place(t.MakeItem("Col"), {0, 0});
       },
       0.5 + 3 / 60.0 + 0.5, "Mentos", true},
      {"bees: one bee every 0.02 s, then the win",
       [](WinScriptTest& t) {
         GameObject* swarm = t.MakeHidden("Bees");
         // The component is added while its object is hidden, so the list of bees is filled before
         // the activation that starts the script.
         auto* bees = swarm->AddComponent<BeesAttack>();
         for (int i = 0; i < 5; ++i) bees->AllBees.push_back(&t.MakeHidden("Bee")->transform());
         swarm->SetActive(true);
       },
       // A 0.02 s wait ends at the first frame after it: two frames at 60 per second.
       5 * 2 / 60.0, "BeesAttack", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier row's script may have left the dragger inactive, so it is switched on again or
    // the check after the start would prove nothing.
    dragger->SetActive(true);
    // The count of wins carries over from row to row, so each row compares with its own starting
    // value instead of with zero.
    const int before = Starts();
    c.start(*this);
    EXPECT_EQ(dragger->activeSelf(), !c.handleDownAtStart);
    // Stops 0.06 s short of the win, and the next run covers 0.12 s to end 0.06 s past it. For the
    // mint, due at 1.05 s, the two checks fall at 0.99 s and 1.11 s.
    RunFor(c.winsAfter - 0.06);
    EXPECT_EQ(Starts(), before);
    RunFor(0.12);
    EXPECT_EQ(Starts(), before + 1);
    EXPECT_EQ(Winner(), c.winner);
    RunFor(1);
    EXPECT_EQ(Starts(), before + 1);
    // The flow's win sequence would go on to the next level and reload the scene.
    level->StopAllSequences();
  }
}

// Follows one pour along its timeline: swung in at 0.2 s, pouring from 0.38 s, water rising from
// 1.18 s, pour over at 2.18 s, bottle away at 2.68 s and water at its full height at 3.18 s. The
// waits below add up, so changing one moves every later check.
TEST_F(WinScriptTest, TheEngineFillerSwapsTheBottleForOneThatPoursIntoTheEngine) {
  auto* filler = MakeZone<FillEngine>();
  GameObject* holder = GameObject::Create("Engine");
  GameObject* animated = MakeHidden("AnimatedBottle");
  // Parented without keeping the world position, because the checks below read the bottle's and
  // the water's local positions under this holder.
  animated->transform().SetParent(&holder->transform(), false);
  GameObject* water = GameObject::Create("WaterInEngine");
  water->transform().SetParent(&holder->transform(), false);
  water->transform().SetLocalPosition({0, -1, 0});
  filler->AnimatedBotal = animated;
  filler->waterInEngine = water;
  filler->WaterParticle = MakeHidden("Pour");
  filler->WaterEffect = level->GamePlayDragSound;  // any looped sound
  GameObject* bottle = MakeItem("PlayerMain");
  Frames(1);

  Place(bottle, {0, 0});
  // The dropped bottle gives up its tag and its picture in the same step that shows the animated
  // one, so the player sees a single bottle.
  EXPECT_TRUE(bottle->CompareTag("Untagged"));
  EXPECT_FALSE(bottle->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(animated->activeSelf());
  // The flag works in reverse of a counter: it turns false once a bottle is taken, and the second
  // bottle at the end of this test meets it in that state.
  EXPECT_FALSE(filler->onetime);
  RunFor(0.3);  // swung in; the pour starts at 0.38 s
  EXPECT_NEAR(animated->transform().localPosition().x, -1.865f, 1e-3);
  EXPECT_FALSE(filler->WaterParticle->activeSelf());
  // Brings the clock to 0.45 s, just past the start of the pour at 0.38 s.
  RunFor(0.15);
  EXPECT_TRUE(filler->WaterParticle->activeSelf());
  EXPECT_TRUE(filler->WaterEffect->isPlaying());
  // Local Euler angles are read in [0, 360), so a tilt of -48.6 comes back as about 311.4 and a
  // plain comparison would fail.
  EXPECT_LT(AngleGap(animated->transform().localEulerAngles().z, -48.6f), 0.1f);
  RunFor(2.0);  // the pour stops at 2.18 s
  EXPECT_FALSE(filler->WaterParticle->activeSelf());
  EXPECT_FALSE(filler->WaterEffect->isPlaying());
  // At 2.75 s the swing away, which ends at 2.68 s, is over.
  RunFor(0.3);
  EXPECT_NEAR(animated->transform().localPosition().x, -10.865f, 1e-3);
  // At 3.25 s the rise is complete. It outlasts the bottle's exit and the win at 2.68 s, so the
  // water must keep moving after the script has reported its win.
  RunFor(0.5);  // the water rises for 2 s from 1.18 s
  EXPECT_NEAR(water->transform().localPosition().y, 0.11f, 1e-3);

  // Made away from the zone and given a frame there first, so it arrives as a fresh touch and the
  // refusal comes from the filler's own state.
  GameObject* second = MakeItem("PlayerMain", {3, 3});
  Frames(1);
  Place(second, {0, 0});
  EXPECT_TRUE(second->CompareTag("PlayerMain")) << "the filler takes one bottle";
}

// Checks both halves of the handover: the jar loses what let the player drag it, then the script
// moves it. All the visible steps finish by about 1.6 s, ahead of the win at 2 s.
TEST_F(WinScriptTest, TheCoffeeJarStopsBeingDraggableSlidesTipsAndEmpties) {
  auto* cup = MakeZone<CountCoffeDrops>();
  GameObject* shelf = GameObject::Create("Shelf");
  GameObject* jar = MakeHidden("Jar");
  jar->SetTag("PlayerMain");
  jar->transform().SetParent(&shelf->transform());
  jar->transform().SetPosition({0, 4, 0});
  jar->AddComponent<Rigidbody2D>()->gravityScale = 0;
  // Two boxes on one jar, so the test fails if the script switches off only the first collider it
  // finds.
  std::vector<BoxCollider2D*> boxes = {jar->AddComponent<BoxCollider2D>(), jar->AddComponent<BoxCollider2D>()};
  for (BoxCollider2D* box : boxes) box->size = {0.6f, 0.6f};
  jar->AddComponent<ObjDragger>();
  jar->AddComponent<SpringJoint2D>()->SetEnabled(false);
  // Starts disabled and must end enabled: the script trades the jar's boxes for this edge when it
  // takes the jar over.
  auto* pourEdge = jar->AddComponent<EdgeCollider2D>();
  pourEdge->points = {{-0.3f, 0}, {0.3f, 0}};
  pourEdge->SetEnabled(false);
  jar->SetActive(true);
  cup->CoffeJar = jar;
  cup->Liquid = MakeHidden("CupCoffee");
  cup->LiquidLayer = GameObject::Create("JarCoffee");
  cup->waterEffect = MakeHidden("Stream");
  Frames(1);

  Place(jar, {0, 0});
  // One more frame passes before the dragger and the spring are looked up and expected to be gone.
  Frames(1);
  EXPECT_EQ(jar->GetComponent<ObjDragger>(), nullptr);
  EXPECT_EQ(jar->GetComponent<SpringJoint2D>(), nullptr);
  for (BoxCollider2D* box : boxes) EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(cup->GetComponent<BoxCollider2D>()->enabled());
  EXPECT_TRUE(pourEdge->enabled());
  EXPECT_TRUE(jar->CompareTag("Untagged"));
  // The slide to x 1.61 is done after about half a second, and the stream is already showing.
  RunFor(0.55);
  EXPECT_NEAR(jar->transform().localPosition().x, 1.61f, 1e-3);
  EXPECT_TRUE(cup->waterEffect->activeSelf());
  // By about 1.1 s the jar lies at a quarter turn, the cup's coffee is showing and the stream has
  // been hidden again.
  RunFor(0.5);
  EXPECT_NEAR(jar->transform().localEulerAngles().z, 90, 0.1);
  EXPECT_TRUE(cup->Liquid->activeSelf());
  EXPECT_FALSE(cup->waterEffect->activeSelf());
  // The coffee in the jar shrinks to nothing in this last half second, after the tipping rather
  // than during it.
  RunFor(0.55);
  EXPECT_NEAR(cup->LiquidLayer->transform().localScale().x, 0, 1e-3);
}

// Looks at the fizz frame by frame, since a check at the end alone could not tell parts shown one
// at a time from parts shown together.
TEST_F(WinScriptTest, TheMintShrinksAwayAndTheFizzRisesOnePartAFrame) {
  auto* bottle = MakeZone<Mentos>();
  std::vector<GameObject*> fizz;
  for (int i = 0; i < 3; ++i) {
    fizz.push_back(MakeHidden("Fizz" + std::to_string(i)));
    bottle->lequid.push_back(fizz.back());
  }
  ObjDragger* mintDragger = MakeDraggable("Mint", {0, 4});
  GameObject* mint = &mintDragger->gameObject();
  mint->SetTag("Col");
  Frames(1);

  Place(mint, {0, 0});
  Frames(1);
  EXPECT_EQ(mint->GetComponent<ObjDragger>(), nullptr);
  // Stays short of the 0.5 s wait before the fizz, so the first part must still be hidden.
  RunFor(0.4);
  EXPECT_FALSE(fizz[0]->activeSelf());
  int shown = 0;
  // Twelve frames are 0.2 s, enough to cover the rest of the wait and the three parts. The limit
  // ends the loop if the parts never appear, and the count after it then fails.
  for (int frame = 0; frame < 12 && shown < 3; ++frame) {
    Frames(1);
    int now = 0;
    for (GameObject* part : fizz) now += part->activeSelf() ? 1 : 0;
    // Compares this frame's count with the last one: going from 0 to 1 passes, going from 0 to 2
    // means two parts came out together.
    EXPECT_LE(now - shown, 1) << "one part a frame";
    shown = now;
  }
  EXPECT_EQ(shown, 3);
  EXPECT_TRUE(fizz[0]->activeSelf() && fizz[2]->activeSelf());
  RunFor(2.2);
  EXPECT_NEAR(mint->transform().localScale().x, 0, 1e-3);
}

// Covers the whole life of the swarm: idle while hidden, started by activation, one bee after
// another, and no second run when the object is switched off and on again.
TEST_F(WinScriptTest, BeesComeOutInTurnAndLandAroundTheTargetOnceTheirObjectIsActivated) {
  GameObject* swarm = MakeHidden("Bees");
  GameObject* hive = GameObject::Create("Hive");
  swarm->transform().SetParent(&hive->transform());
  auto* bees = swarm->AddComponent<BeesAttack>();
  GameObject* target = GameObject::Create("Face");
  target->transform().SetParent(&hive->transform());
  // Puts the target off the origin, so bees that ignored it and stayed near zero would fail the
  // range checks. The accepted landing box is this point give or take 0.5 on each axis.
  target->transform().SetLocalPosition({2, 3, 0});
  bees->Target = &target->transform();
  std::vector<GameObject*> bee;
  for (int i = 0; i < 6; ++i) {
    bee.push_back(MakeHidden("Bee" + std::to_string(i)));
    bee.back()->transform().SetParent(&swarm->transform());
    bees->AllBees.push_back(&bee.back()->transform());
  }
  RunFor(2);
  EXPECT_FALSE(bee[0]->activeSelf()) << "nothing happens until something activates the bees";
  EXPECT_EQ(Starts(), 0);

  swarm->SetActive(true);
  // Checked with no frame in between: the first bee comes out during the activation itself, and
  // the second has to wait its turn.
  EXPECT_TRUE(bee[0]->activeSelf());
  EXPECT_FALSE(bee[1]->activeSelf());
  // Six frames at one bee every two frames: the third bee is due at the fourth frame, so it must
  // be out by now.
  RunFor(0.1);
  EXPECT_TRUE(bee[2]->activeSelf());
  // Six bees need about 0.2 s to come out, so at 1.5 s in total even the last has had more than a
  // second to land.
  RunFor(1.4);
  // A set keeps equal values once, so its size counts the different landing points. Two are enough
  // for the check, which allows for a chance repeat among random draws.
  std::set<float> landings;
  for (GameObject* b : bee) {
    const Vector3 p = b->transform().localPosition();
    EXPECT_GE(p.x, 1.5f);
    EXPECT_LE(p.x, 2.5f);
    EXPECT_GE(p.y, 2.5f);
    EXPECT_LE(p.y, 3.5f);
    landings.insert(p.x);
  }
  EXPECT_GT(landings.size(), 1u) << "each bee draws its own landing point";
  EXPECT_EQ(Starts(), 1);

  swarm->SetActive(false);
  swarm->SetActive(true);
  RunFor(1);
  EXPECT_EQ(Starts(), 1) << "the bees come out once";
}

// Adds nothing to the fixture; it gives the level data test at the end a suite name of its own.
class ScriptedContentTest : public ScriptedTest {};

// --- Balloons -----------------------------------------------------------------------------------

class BalloonTest : public ScriptedTest {
 public:
  void SetUp() override {
    ScriptedTest::SetUp();
    GameObject* object = MakeTriggerBox("Balloon", {0, 0});
    // Kept inactive until the frames, sound and smoke are assigned, so the balloon wakes up with
    // its fields filled.
    object->SetActive(false);
    object->AddComponent<Rigidbody2D>()->gravityScale = 0;
    renderer = object->AddComponent<SpriteRenderer>();
    balloon = object->AddComponent<BallonClick>();
    // The six pictures all differ, so any picture seen during a burst tells which form it belongs
    // to.
    for (const char* frame : {"face_sad", "face_happy", "floor"}) balloon->burstForm_1.push_back(Load(frame));
    for (const char* frame : {"bg_play", "bg_story", "hint_arrow"}) balloon->burstForm_2.push_back(Load(frame));
    balloon->partColor = Color{1, 0.2f, 0.2f, 1};
    balloon->ballonBurstSound = {AudioClip::Load("sounds/pop.wav")};
    GameObject* speaker = GameObject::Create("Speaker");
    balloon->ballonAudio = speaker->AddComponent<AudioSource>();
    balloon->ballonAudio->playOnAwake = false;
    auto* smoke = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    smoke->playOnAwake = false;
    balloon->smokeParticles = smoke;
    object->SetActive(true);
    // The pin waits five units above the balloon; a test bursts the balloon by moving it to the
    // origin.
    pin = MakeItem("Player", {0, 5});
    Frames(1);
  }
  static const Sprite* Load(const std::string& name) { return Sprite::Load("sprites/levels/common/" + name + ".svg"); }

  SpriteRenderer* renderer = nullptr;
  BallonClick* balloon = nullptr;
  GameObject* pin = nullptr;
};

TEST_F(BalloonTest, APinBurstsTheBalloonOnceThroughThreeFramesOfOneForm) {
  // The burst destroys the balloon, and this reference then tests false, which a raw pointer could
  // not show.
  Ref<GameObject> object = &balloon->gameObject();
  // Copied before the burst, because the component holding the lists is gone by the time they are
  // compared.
  const std::vector<const Sprite*> frames1 = balloon->burstForm_1, frames2 = balloon->burstForm_2;
  const Color tint = balloon->partColor;
  Place(pin, {0, 0});
  EXPECT_TRUE(balloon->isBurst);
  EXPECT_TRUE(balloon->smokeParticles->isEmitting());
  EXPECT_EQ(VoicesOf("pop"), 1);
  EXPECT_EQ(renderer->color, tint);

  // Frame by frame, with the pin leaving and touching again halfway: a second burst would
  // start over from a first frame.
  std::vector<const Sprite*> shown = {renderer->sprite};
  // Half a second at most; it ends as soon as the balloon is gone.
  for (int frame = 0; frame < 30 && object; ++frame) {
    if (frame == 1) pin->transform().SetPosition({0, 5, 0});
    if (frame == 3) pin->transform().SetPosition({0, 0, 0});
    Frames(1);
    // The balloon is tested first because the renderer is destroyed with it. Only a change of
    // picture is recorded, so a frame held for several ticks counts once.
    if (object && renderer->sprite != shown.back()) shown.push_back(renderer->sprite);
  }
  EXPECT_FALSE(object) << "the burst balloon is gone";
  // The whole sequence must equal one form. Mixed forms, a skipped picture or a restart by the
  // second touch would all give a different list.
  EXPECT_TRUE(shown == frames1 || shown == frames2);
  EXPECT_EQ(Starts(), 0);
}

// The form is drawn at random, so many balloons are needed. If both forms are equally likely, 16
// balloons all showing the same one has a chance of 1 in 32768.
TEST_F(BalloonTest, BothFormsComeUpOverManyBalloons) {
  std::set<const Sprite*> firstFrames;
  for (int i = 0; i < 16; ++i) {
    GameObject* object = MakeHidden("B");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    auto* b = object->AddComponent<BallonClick>();
    b->burstForm_1 = balloon->burstForm_1;
    b->burstForm_2 = balloon->burstForm_2;
    object->SetActive(true);
    // Bursts the balloon directly, without a pin. No frame runs before the picture is read, so it
    // is the first of the chosen form.
    b->PinBall();
    firstFrames.insert(sprite->sprite);
  }
  EXPECT_EQ(firstFrames.size(), 2u);
}

// Both forms hold a single picture, so whichever is drawn is shorter than the usual three. The
// test also assigns no renderer, sound or smoke, and the balloon must still be destroyed.
TEST_F(BalloonTest, ABalloonMadeInCodeWithAShortFormStillBurstsWithoutReadingPastIt) {
  GameObject* object = MakeHidden("Short");
  auto* b = object->AddComponent<BallonClick>();
  b->burstForm_1 = {balloon->burstForm_1[0]};
  b->burstForm_2 = {balloon->burstForm_2[0]};
  object->SetActive(true);
  Ref<GameObject> alive = object;
  b->PinBall();
  RunFor(0.2);
  EXPECT_FALSE(alive);
}

TEST_F(BalloonTest, MoveBackFloatsTheBalloonHomeAndFreezesIt) {
  GameObject* home = GameObject::Create("Home");
  home->transform().SetPosition({4, 2, 0});
  balloon->orignalPlace = home;
  auto* body = balloon->GetComponent<Rigidbody2D>();
  Tweens::MoveY(balloon->transform(), 9, 10);  // the float-away effect
  Frames(1);

  // Has to come before the move home: the float-away tween lasts 10 s and would go on pulling the
  // balloon upward during the return.
  balloon->killDoMoveEffect();
  EXPECT_FALSE(Tweens::IsTweening(&balloon->gameObject()));
  EXPECT_EQ(body->constraints, RigidbodyConstraints2D::FreezeRotation);

  // Read after the float has run for a frame, so the halfway point is worked out from where the
  // balloon really is.
  const Vector3 from = balloon->transform().position();
  balloon->moveBack();
  // Half of the one-second trip. From x 0 to 4 the balloon should be near 2, and the 0.1 tolerance
  // covers one frame of travel, 4 / 60 or about 0.07.
  RunFor(0.5);
  EXPECT_NEAR(balloon->transform().position().x, (from.x + 4) / 2, 0.1) << "linear";
  // The body may be frozen only on arrival, so a freeze at the start of the trip fails here.
  EXPECT_NE(body->constraints, RigidbodyConstraints2D::FreezeAll);
  RunFor(0.55);
  EXPECT_NEAR(balloon->transform().position().x, 4, 1e-3);
  EXPECT_NEAR(balloon->transform().position().y, 2, 1e-3);
  EXPECT_EQ(body->constraints, RigidbodyConstraints2D::FreezeAll);
}

// --- The frog and its bees ----------------------------------------------------------------------

class FrogTest : public ScriptedTest {
 public:
  // Builds a frog at the origin with its parts in place before it is activated, and five bees out
  // of its reach: four to finish the level and one to show that a fed frog stops.
  void SetUp() override {
    ScriptedTest::SetUp();
    GameObject* frogObject = MakeHidden("Frog");
    frogObject->AddComponent<Rigidbody2D>()->gravityScale = 0;
    auto* mouth = frogObject->AddComponent<CircleCollider2D>();
    mouth->isTrigger = true;
    mouth->radius = 0.8f;
    // A second reach the frog keeps while it eats, so only its own guard keeps it from catching.
    auto* reach = frogObject->AddComponent<BoxCollider2D>();
    reach->isTrigger = true;
    reach->size = {1.2f, 1.2f};
    hinge = frogObject->AddComponent<HingeJoint2D>();
    frogObject->AddComponent<ObjDragger>();
    frog = frogObject->AddComponent<FrogBees>();
    frog->tongue = &GameObject::Create("Tongue")->transform();
    frog->beesParent = &GameObject::Create("Belly")->transform();
    // One place per bee in the order eaten, relative to the belly: the first bee must end up at
    // local y 1.
    frog->beesPos = {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}};
    frog->beeSound = MakeSoundOn(frogObject, "sounds/drag_loop.wav", true);
    frogObject->SetActive(true);
    // The loop is playing before any bee is caught, so the last test can show that the win stops
    // it.
    frog->beeSound->Play();
    // Spreads the bees along y 6 at x -4, -2, 0, 2 and 4, clear of the frog and of each other.
    for (int i = 0; i < 5; ++i) bees.push_back(MakeItem("Sticky", {-4.0f + 2 * i, 6}));
    Frames(1);
  }
  static AudioSource* MakeSoundOn(GameObject* on, const std::string& clip, bool loop) {
    auto* source = on->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    source->clip = AudioClip::Load(clip);
    return source;
  }
  /// Brings bee `i` to the frog's mouth.
  void Feed(int i) { Place(bees[i], {0, 0}); }

  FrogBees* frog = nullptr;
  HingeJoint2D* hinge = nullptr;
  std::vector<GameObject*> bees;
};

TEST_F(FrogTest, HoldingTheFrogFreesItsHinge) {
  // The press lands on the frog at the origin. The hinge must let go for as long as the frog is
  // held and take hold again on release.
  Press({0, 0});
  Frames(1);
  EXPECT_FALSE(hinge->enabled());
  Release({0, 0});
  Frames(1);
  EXPECT_TRUE(hinge->enabled());
}

// Follows one meal in detail, then feeds three more bees. A meal lasts about 2 s: the bee is
// swallowed when the tongue is down, after 1 s, and the frog is ready again when the tongue is
// back.
TEST_F(FrogTest, TheFrogEatsOneBeeAtATimeAndTheFourthEndsTheLevel) {
  Ref<GameObject> first = bees[0];
  Feed(0);
  EXPECT_TRUE(frog->isEating);
  // The bee counts when it is caught, not when it is swallowed a second later.
  EXPECT_EQ(frog->beesEat, 1);
  EXPECT_TRUE(first->CompareTag("zip"));
  EXPECT_EQ(first->transform().parent(), frog->beesParent.get());
  EXPECT_NEAR(first->transform().localPosition().y, 1, 1e-4);
  // Dragging is off in two ways during a meal, through the shared dragger and the frog's own one,
  // and both must come back when it ends.
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_FALSE(frog->GetComponent<ObjDragger>()->enabled());
  EXPECT_FALSE(frog->GetComponent<Collider2D>()->enabled());
  EXPECT_TRUE(hinge->enabled());

  // A bee that arrives while the frog eats is not caught.
  Place(bees[1], {0, 0});
  EXPECT_TRUE(bees[1]->CompareTag("Sticky"));
  // Moved away before the meal ends, so this bee is not already touching the frog when it starts
  // catching again.
  Place(bees[1], {-2, 6});

  RunFor(0.8);  // the tongue takes 1 s down, then 1 s back
  EXPECT_LT(frog->tongue->localPosition().y, -2) << "the tongue reaches down";
  EXPECT_TRUE(first);
  // Just past the first second, when the tongue has reached the bottom.
  RunFor(0.25);
  EXPECT_FALSE(first) << "swallowed";
  LogCapture log;
  // Still short of 2 s: the bee is gone but the tongue is on its way back, so the frog must not be
  // ready yet.
  RunFor(0.7);
  EXPECT_EQ(log.Count(LogType::Message, "Yes eating"), 0);
  EXPECT_TRUE(frog->isEating);
  RunFor(0.3);
  EXPECT_EQ(log.Count(LogType::Message, "Yes eating"), 1);
  EXPECT_FALSE(frog->isEating);
  EXPECT_TRUE(dragger->activeSelf());
  EXPECT_NEAR(dragger->transform().position().y, -2.9f, 1e-3);
  EXPECT_TRUE(frog->GetComponent<ObjDragger>()->enabled());
  EXPECT_TRUE(frog->GetComponent<Collider2D>()->enabled());
  EXPECT_FALSE(hinge->enabled());

  // Each bee gets 2.1 s, slightly more than a meal, because one fed earlier would be ignored and
  // the count would fall behind.
  for (int i = 1; i < 4; ++i) {
    Feed(i);
    EXPECT_EQ(frog->beesEat, i + 1);
    RunFor(2.1);
  }
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "FrogBees");
  // Unlike after the earlier meals, the dragger stays off once the fourth bee has ended the level.
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_FALSE(frog->beeSound->isPlaying());
  EXPECT_TRUE(frog->isEating) << "a fed frog stops catching";
  Feed(4);
  EXPECT_TRUE(bees[4]->CompareTag("Sticky"));
}

// Content that breaks a stated limit is refused at load with one line naming the field.
TEST_F(ScriptedContentTest, LevelDataBeyondTheLimitsIsRefusedWithOneLine) {
  // Pairs content at the limit with content one step beyond it: three frames load and two do not.
  // A list of three entries has indexes 0 to 2, so "thanNumber" 2 loads and 3 is refused.
  const struct {
    const char* name;
    const char* objects;
    const char* error;  // "" when the document loads
  } cases[] = {
      {"three frames in each form", R"({"name": "B", "components": [{"type": "BallonClick",
          "burstForm_1": [SPRITE, SPRITE, SPRITE], "burstForm_2": [SPRITE, SPRITE, SPRITE]}]})", ""},
      {"a short second form", R"({"name": "B", "components": [{"type": "BallonClick",
          "burstForm_1": [SPRITE, SPRITE, SPRITE], "burstForm_2": [SPRITE, SPRITE]}]})",
       "level.json: B/BallonClick: expected at least 3 entries in \"burstForm_2\", found 2"},
      {"four parking places", R"({"name": "F", "components": [{"type": "FrogBees",
          "beesPos": [[0, 0], [0, 1], [0, 2], [0, 3]]}]})", ""},
      {"three parking places", R"({"name": "F", "components": [{"type": "FrogBees",
          "beesPos": [[0, 0], [0, 1], [0, 2]]}]})",
       "level.json: F/FrogBees: expected at least 4 entries in \"beesPos\", found 3"},
      {"a teat its bucket lists", R"({"id": "bucket", "name": "Bucket", "components": [{"type": "MilkOutBucket",
          "isMilkOutFromAllThan": [false, false, false]}]}, {"name": "T", "components": [{"type": "MilkDownThree",
          "milkOutBucket": "#bucket", "thanNumber": 2}]})", ""},
      {"a teat its bucket does not list", R"({"id": "bucket", "name": "Bucket", "components": [{"type": "MilkOutBucket",
          "isMilkOutFromAllThan": [false, false, false]}]}, {"name": "T", "components": [{"type": "MilkDownThree",
          "milkOutBucket": "#bucket", "thanNumber": 3}]})",
       "level.json: T/MilkDownThree: expected \"thanNumber\" 3 to name an entry of its bucket's "
       "\"isMilkOutFromAllThan\", which has 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string objects = c.objects;
    // Replaces the placeholder until none is left. The loop ends because the inserted path has
    // "sprites" in lower case and the search is case-sensitive.
    for (size_t at; (at = objects.find("SPRITE")) != std::string::npos;)
      objects.replace(at, 6, "\"sprites/levels/common/hint_arrow.svg\"");
    LogCapture log;
    BuildResult result = ContentLoader::Build(nlohmann::json::parse("{\"objects\": [" + objects + "]}"), "level.json",
                                              SceneManager::GetActiveScene());
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.errors.front());
      continue;
    }
    // Stops the test here if the count is wrong, since reading the first entry of an empty list is
    // undefined.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors.front(), c.error);
    // A refused document must leave no root objects in the result, not even those ahead of the
    // faulty one, such as the bucket in the last row.
    EXPECT_TRUE(result.roots.empty());
  }
}

}  // namespace
}  // namespace tf::testing
