/*
 * Checks targets that accept a blow only above a speed limit, and the counters that turn accepted
 * blows into a win. A strike moves a tool into a target's trigger at a chosen velocity; the target
 * judges the speed, disarms, plays its effects and later re-arms or passes a hit to its level or
 * goal. The counter starts one completion when its total is reached. Tests therefore probe values
 * right at each limit, blows that come too soon, and the delays between hit, re-arm and win. The
 * last tests cover lists shorter than a target needs, both loaded and built in code.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/mechanics/goal_zones/final_col.h"
#include "game/mechanics/tool_strikes/free_screw_cat_level.h"
#include "game/mechanics/tool_strikes/hallowin_hit_col.h"
#include "game/mechanics/tool_strikes/lock_hit_kajori.h"
#include "game/mechanics/tool_strikes/nail_hit_col.h"
#include "game/mechanics/tool_strikes/nail_hit_level.h"
#include "game/mechanics/tool_strikes/tree_cut_col.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "sdk/core/number_text.h"
#include "tests/game/mechanics/tool_strikes_fixture.h"

// Targets that count a strike only when the tool moves fast enough, and their level counters.

namespace tf::testing {
namespace {

// --- Nails ------------------------------------------------------------------------------------

TEST_F(ToolStrikeTest, NailCountsABlowOnlyAboveTenUnitsPerSecondInAnyDirection) {
  struct Case {
    const char* name;
    Vector2 velocity;
    bool counts;
  };
  // The limit applies to total speed and must be exceeded: (6, 8) has length sqrt(36 + 64) = 10
  // and is refused just like 10 straight down, while 10.01 is accepted.
  const Case cases[] = {
      {"exactly 10 down", {0, -10}, false},
      {"exactly 10 diagonally (6, 8)", {6, 8}, false},
      {"10.01 down", {0, -10.01f}, true},
      {"12 up: a nail does not ask for a direction", {0, 12}, true},
      {"resting", {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pulse count covers everything recorded so far, so without clearing it a counted case
    // would leak into the next one.
    Haptics::ClearRecorded();
    // A total of 5 is out of reach for one blow, so no case can win the level and disturb those
    // after it.
    NailHitLevel* level = MakeNailLevel(5);
    auto* nail = MakeTarget<NailHitCol>("Nail");
    nail->nailHitLevel = level;
    // The nail takes its speed from this body, while the contact comes from whatever enters its
    // trigger. Here both are the same tool.
    nail->vilocity = tool;
    Frames(1);
    Strike(*nail, c.velocity);
    EXPECT_EQ(nail->counter, c.counts ? 1 : 0);
    EXPECT_EQ(nail->onetime, !c.counts);
    EXPECT_EQ(level->hitCounter, c.counts ? 1 : 0);
    EXPECT_EQ(Pulses(), c.counts ? 1 : 0);
    // The next case puts its nail in the same spot, so the old one is removed and given a frame to
    // disappear. Otherwise one strike would hit both.
    Destroy(&nail->gameObject());
    Destroy(&level->gameObject());
    Frames(1);
  }
}

TEST_F(ToolStrikeTest, NailSinksPerCountedBlowAndCountsOnTheLevelAfterItsSecond) {
  NailHitLevel* level = MakeNailLevel(1);
  level->hitSound = MakeSource("HammerSound", "sounds/whoosh.wav");
  // Two different clips let the test tell from the sound alone whether the level played its first
  // or second strike.
  level->hitSounds = {AudioClip::Load("sounds/whoosh.wav"), AudioClip::Load("sounds/success.wav")};
  auto* particles = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  particles->playOnAwake = false;
  particles->looping = false;
  // Starting at y 1 and not 0 shows that the nail sinks from its own height and not to a fixed
  // one.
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
  // Each counted blow drives the nail 0.76 down: from 1 to 0.24 here, and to -0.52 after the
  // second.
  EXPECT_NEAR(nail->transform().localPosition().y, 1 - 0.76f, 1e-4);

  // A second blow within the second is not counted: the nail is still disarmed.
  Strike(*nail, {0, -14});
  EXPECT_EQ(nail->counter, 1);
  EXPECT_EQ(level->hitCounter, 1);

  // About a second after the counted blow the nail arms itself again, so the next strike is
  // accepted.
  RunFor(1.0);
  EXPECT_TRUE(nail->onetime);
  Strike(*nail, {0, -14});
  EXPECT_EQ(nail->counter, 2);
  EXPECT_TRUE(Playing(*level->hitSound, "success"));
  // The level counts the nail as soon as the second blow lands, without waiting for it to finish
  // sinking.
  EXPECT_EQ(level->currentHit, 1);
  RunFor(0.15);
  EXPECT_NEAR(nail->transform().localPosition().y, 1 - 2 * 0.76f, 1e-4);
  EXPECT_EQ(nail->GetComponent<Collider2D>(), nullptr) << "a driven nail takes no more blows";

  // The total of 1 is already reached, yet the completion starts only about a second later, and
  // the drag handle is hidden by then.
  EXPECT_EQ(Starts(), 0);
  RunFor(1.0);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "NailHitLevel");
  EXPECT_FALSE(dragger->activeSelf());
}

// A tool with two striking parts (a mallet over the hammer's own face) reports both for one
// blow; on a nail with two triggers each blow arrives four times.
TEST_F(ToolStrikeTest, NailCountsOneBlowOnceWhateverTheToolsPartsAndTakesNoMoreWhenDriven) {
  NailHitLevel* level = MakeNailLevel(5);
  auto* nail = MakeTarget<NailHitCol>("Nail");
  // This trigger lies inside the nail's 2x2 one, so a striking part at the centre enters both.
  auto* secondTrigger = nail->gameObject().AddComponent<BoxCollider2D>();
  secondTrigger->isTrigger = true;
  secondTrigger->size = {1, 1};
  Rigidbody2D* mallet = MakeTool("Mallet");
  for (float x : {-0.3f, 0.3f}) {
    GameObject* face = GameObject::Create("DetCol");
    face->transform().SetParent(&mallet->transform());
    // The faces cover x -0.5 to -0.1 and 0.1 to 0.5, so both fit within the smaller trigger's half
    // width of 0.5. The mallet's own circle has a different name and is no striking part.
    face->transform().SetLocalPosition({x, 0, 0});
    face->AddComponent<CircleCollider2D>()->radius = 0.2f;
  }
  nail->nailHitLevel = level;
  // The speed must be read from the mallet, because Strike gives the velocity to the body it moves
  // and the default tool stays at rest.
  nail->vilocity = mallet;
  Frames(1);

  Strike(*nail, {0, -14}, mallet);
  EXPECT_EQ(nail->counter, 1);
  EXPECT_EQ(level->hitCounter, 1);
  RunFor(1.0);
  Strike(*nail, {0, -14}, mallet);
  EXPECT_EQ(nail->counter, 2);
  EXPECT_EQ(level->hitCounter, 2);
  EXPECT_EQ(level->currentHit, 1);

  // Twice the one-second re-arm delay, so a driven nail that wrongly armed itself again would
  // accept this third blow.
  RunFor(2.0);
  Strike(*nail, {0, -14}, mallet);
  EXPECT_EQ(nail->counter, 2) << "a driven nail re-armed";
  EXPECT_EQ(level->currentHit, 1);
  // This holds whether the colliders have been removed or merely stopped being triggers, since an
  // empty list passes too.
  for (Collider2D* collider : nail->gameObject().GetComponents<Collider2D>())
    EXPECT_FALSE(collider->isTrigger) << "a driven nail still listens for blows";
}

TEST_F(ToolStrikeTest, StrikesBeyondTheLastClipReplayTheLastClip) {
  NailHitLevel* level = MakeNailLevel(3);
  level->hitSound = MakeSource("HammerSound", "sounds/hit.wav");
  level->hitSounds = {AudioClip::Load("sounds/hit.wav"), AudioClip::Load("sounds/pop.wav")};
  // The first call plays the first clip, and from the second call on the index stays at the last
  // of the two.
  const char* expected[] = {"hit", "pop", "pop", "pop"};
  for (const char* clip : expected) {
    SCOPED_TRACE(clip);
    // Silenced before each call so that a voice left over from the previous strike cannot satisfy
    // the check.
    level->hitSound->Stop();
    level->playHitSound();
    EXPECT_TRUE(Playing(*level->hitSound, clip));
  }
  // The counter keeps rising past the end of the clip list, so only the choice of clip is limited,
  // not the count.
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
    // Completions add up over both cases, so each one compares with the number it started from.
    const int before = Starts();
    NailHitLevel* nails = MakeNailLevel(3);
    auto* cat = GameObject::Create("CatLevel")->AddComponent<FreeScrewCatLevel>();
    cat->totalHit = 2;
    cat->catPaw = GameObject::Create("Paw");
    cat->wood = GameObject::Create("Board")->AddComponent<Rigidbody2D>();
    cat->wood->bodyType = RigidbodyType2D::Kinematic;
    nails->SetEnabled(!c.switchedOff);
    cat->SetEnabled(!c.switchedOff);
    // Each counter is brought to one short of its total, two of three and one of two, so neither
    // may win yet.
    nails->NailHit();
    nails->NailHit();
    cat->NailHit();
    // Longer than the one-second win delay, so a completion started too early would have shown up
    // by now.
    RunFor(1.5);
    EXPECT_EQ(Starts() - before, 0);
    nails->NailHit();
    cat->NailHit();
    EXPECT_EQ(nails->currentHit, c.switchedOff ? 0 : 3);
    EXPECT_EQ(cat->currentHit, c.switchedOff ? 0 : 2);
    // The paw stays visible exactly when the counter was off, so the flag itself is the expected
    // value.
    EXPECT_EQ(cat->catPaw->activeSelf(), c.switchedOff);
    EXPECT_EQ(cat->wood->bodyType, c.switchedOff ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    // The two runs bracket the delay: nothing 0.9 s after the last hit, and by 1.1 s two
    // completions, one from each counter, or none when they are off.
    RunFor(0.9);
    EXPECT_EQ(Starts() - before, 0);
    RunFor(0.2);
    EXPECT_EQ(Starts() - before, c.switchedOff ? 0 : 2);
    Destroy(&nails->gameObject());
    Destroy(&cat->gameObject());
    // A win hides the drag handle, so it is shown again to give the second case the same start as
    // the first.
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
  // A blow needs a total speed above 15 and some downward motion, not 15 of downward speed: (18,
  // -1) has length about 18.03 and counts, while (20, 0) is faster but does not fall.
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
    // The target switches between three pieces over its three blows. All start hidden, so a shown
    // piece proves that a blow was accepted.
    for (int i = 0; i < 3; ++i) {
      GameObject* piece = GameObject::Create("Piece");
      piece->SetActive(false);
      target->hitObjects.push_back(piece);
    }
    Frames(1);
    LogCapture log;
    Strike(*target, c.velocity);
    // Each entry logs the vertical velocity and the total speed with two spaces between them,
    // including entries that are not counted.
    EXPECT_TRUE(log.Contains(Monetization::FormatNumber(c.velocity.y) + "  " +
                             Monetization::FormatNumber(c.velocity.Magnitude())));
    EXPECT_EQ(target->hitCounter, c.counts ? 1 : 0);
    EXPECT_EQ(target->hitObjects[0]->activeSelf(), c.counts);
    RunFor(1.1);
    EXPECT_EQ(level->currentHit, c.counts ? 1 : 0);
    // Armed in every case: a refused blow did not disarm the target, and a counted one has
    // re-armed within the 1.1 s.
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
  // This is the target's own picture, which the last blow must switch off so that only the broken
  // piece remains.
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
  // Outlasts the one-second wait after a blow, so the target is armed again before the next
  // strike.
  RunFor(1.1);
  Strike(*target, {0, -20});
  RunFor(1.1);
  Strike(*target, {0, -20});
  EXPECT_EQ(target->hitCounter, 3);
  // The collider goes off with the third blow itself, so the broken target cannot be hit during
  // the two seconds before the win.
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
  // The goal needs three successes and each blow delivers one, so the lock's last blow also
  // completes the goal.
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
  // The three spots differ in x, so the position of the sparks tells which blow placed them.
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    GameObject* point = GameObject::Create("SparkPoint");
    point->transform().SetPosition({x, 0.5f, 0});
    lock->particlePos.push_back(&point->transform());
  }
  Frames(1);

  // A speed of exactly 10 is refused. The blows below, (3, -12), have length about 12.4 and pass.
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
    // The goal lags behind the lock: the blow is counted at once, but its success arrives only
    // when the chain rattles about a second later.
    EXPECT_EQ(goal->counter, blow);
    RunFor(1.0);
    EXPECT_EQ(goal->counter, blow + 1);
    EXPECT_TRUE(Playing(*lock->chainSound, "splash"));
  }
  // After the third delay the opening clip has replaced the last hit clip, and the lock stays
  // disarmed for good.
  EXPECT_EQ(Playing(*lock->lockAnimation), "open");
  EXPECT_TRUE(Playing(*lock->lockSound, "success"));
  EXPECT_FALSE(lock->onetime);
  // The completion is already recorded when the third success arrives, without the further second
  // that the nail level takes.
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "FinalCol");
  Strike(*lock, {3, -12});
  EXPECT_EQ(lock->counter, 3) << "an open lock takes no more blows";
}

// --- Level data short of what a target indexes ------------------------------------------------

TEST_F(ToolStrikeTest, ContentShortOfWhatATargetIndexesIsRefusedAtLoad) {
  // Both helper objects carry an animation and a sprite, so every reference in the cases resolves
  // and only the length of a list can cause an error.
  const std::string parts =
      R"({"id": "a", "name": "A", "components": [{"type": "Animation"}, {"type": "SpriteRenderer"}]},
         {"id": "b", "name": "B", "components": [{"type": "Animation"}, {"type": "SpriteRenderer"}]}, )";
  // Each refused case names the short list with its required and actual size. Repeated references
  // count as separate entries, so "#a", "#b", "#a" satisfies the minimum of three.
  const struct {
    const char* name;
    std::string target, error;  // error "" when the document loads
  } cases[] = {
      {"a lock with every spot and clip",
       R"({"type": "LockHitKajori", "particlePos": ["#a", "#b", "#a"],
           "nameOfAnimations": ["1", "2", "3", "open"]})",
       ""},
      {"a lock without spark spots", R"({"type": "LockHitKajori", "nameOfAnimations": ["1", "2", "3", "open"]})",
       "strikes.json: Target/LockHitKajori: expected at least 3 entries in \"particlePos\", found 0"},
      {"a lock without the opening clip",
       R"({"type": "LockHitKajori", "particlePos": ["#a", "#b", "#a"], "nameOfAnimations": ["1", "2", "3"]})",
       "strikes.json: Target/LockHitKajori: expected at least 4 entries in \"nameOfAnimations\", found 3"},
      {"a pumpkin with one piece", R"({"type": "HallowinHitCol", "hitObjects": ["#a"]})",
       "strikes.json: Target/HallowinHitCol: expected at least 3 entries in \"hitObjects\", found 1"},
      {"a tree with one cut", R"({"type": "TreeCutCol", "treeCutAnimation": ["#a/Animation"],
         "allWoods": ["#a/SpriteRenderer", "#b/SpriteRenderer", "#a/SpriteRenderer", "#b/SpriteRenderer"]})",
       "strikes.json: Target/TreeCutCol: expected at least 2 entries in \"treeCutAnimation\", found 1"},
      {"a tree short of wood", R"({"type": "TreeCutCol", "treeCutAnimation": ["#a/Animation", "#b/Animation"],
         "allWoods": ["#a/SpriteRenderer"]})",
       "strikes.json: Target/TreeCutCol: expected at least 4 entries in \"allWoods\", found 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The object wrapped around each component is called Target, which is where the path at the
    // start of the expected messages comes from.
    ExpectContent(parts + R"({"name": "Target", "components": [)" + c.target + "]}", "strikes.json", c.error);
  }
}

// Built by code, a target never reads past a short list.
TEST_F(ToolStrikeTest, StrikesNeverReadPastShortListsBuiltByCode) {
  // All three targets stay hidden until their short lists are filled, so none of them wakes half
  // built. They stand four units apart with triggers two wide, so a strike reaches only one.
  auto* lock = MakeTarget<LockHitKajori>("Lock", {0, 0}, false);
  lock->vilocity = tool;
  lock->lockAnimation = MakeClipPlayer(*GameObject::Create("LockArt"), {"hit1"});
  // One clip name where loaded content must have four, so the second and third blows go past the
  // end.
  lock->nameOfAnimations = {"hit1"};
  lock->hitParticles = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  auto* pumpkin = MakeTarget<HallowinHitCol>("Pumpkin", {4, 0}, false);
  pumpkin->hammer = tool;
  pumpkin->hitObjects = {GameObject::Create("OnlyPiece")};
  auto* tree = MakeTarget<TreeCutCol>("Tree", {-4, 0}, false);
  tree->vilocity = tool;
  tree->allWoods = {GameObject::Create("Wood")->AddComponent<SpriteRenderer>()};
  // The shared base type lets one loop wake three unrelated targets.
  for (Behaviour* target : std::initializer_list<Behaviour*>{lock, pumpkin, tree}) target->gameObject().SetActive(true);
  Frames(1);

  for (int blow = 0; blow < 3; ++blow) {
    Strike(*lock, {0, -20});
    Strike(*pumpkin, {0, -20});
    // Long enough for both targets to re-arm, so all three rounds really are accepted and the
    // later ones do reach past the lists.
    RunFor(1.1);
  }
  Strike(*tree, {0, -20});
  // The tree waits longer between strokes than the others, so it gets 1.5 s before its second one.
  RunFor(1.5);
  Strike(*tree, {0, -20});
  RunFor(1.0);
  // Full counts show that a short list costs only its missing effects: the blows themselves are
  // still accepted.
  EXPECT_EQ(lock->counter, 3);
  EXPECT_EQ(pumpkin->hitCounter, 3);
  // The only piece was created visible, so finding it hidden shows that the target still handled
  // the entry it had.
  EXPECT_FALSE(pumpkin->hitObjects[0]->activeSelf());
  EXPECT_EQ(tree->currentCut, 2);
}
}  // namespace
}  // namespace tf::testing
