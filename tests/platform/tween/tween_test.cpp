#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Notes the tweened x as Update and LateUpdate see it, to place tweens in the frame.
class Watcher : public Behaviour {
 public:
  void Update() override { seenInUpdate.push_back(transform().localPosition().x); }
  void LateUpdate() override { seenInLateUpdate.push_back(transform().localPosition().x); }
  std::vector<float> seenInUpdate, seenInLateUpdate;
};

// A component with a value of its own, for getter/setter tweens.
class Tint : public Component {
 public:
  Color color{1, 0.5f, 0.25f, 1};
};

class TweenTest : public testing::EngineTest {
 protected:
  Transform& Make(const char* name = "thing") { return GameObject::Create(name)->transform(); }
  float X(const Transform& t) const { return t.localPosition().x; }
};

TEST_F(TweenTest, RunsAfterUpdateAndBeforeLateUpdate) {
  Transform& t = Make();
  auto* w = t.gameObject().AddComponent<Watcher>();
  Tweens::LocalMoveX(t, 60, 1).SetEase(Ease::Linear);
  Frames(2);
  ASSERT_EQ(w->seenInUpdate.size(), 2u);
  EXPECT_FLOAT_EQ(w->seenInUpdate[0], 0);
  EXPECT_NEAR(w->seenInLateUpdate[0], 1, 1e-4);
  EXPECT_NEAR(w->seenInUpdate[1], 1, 1e-4);
  EXPECT_NEAR(w->seenInLateUpdate[1], 2, 1e-4);
}

// With no tween running the tween phase is idle; the first tween after a stretch of that,
// started between frames or from an Update, steps in that very frame's tween phase.
TEST_F(TweenTest, TheFirstTweenAfterIdleFramesStepsInItsOwnFrame) {
  Transform& t = Make();
  auto* w = t.gameObject().AddComponent<Watcher>();
  Frames(3);
  Tweens::LocalMoveX(t, 60, 1).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_NEAR(X(t), 1, 1e-4);
  Frames(59);
  EXPECT_FLOAT_EQ(X(t), 60);

  Frames(3);
  struct StartInUpdate : Behaviour {
    void Update() override {
      if (!started) Tweens::LocalMoveX(transform(), 0, 1).SetEase(Ease::Linear);
      started = true;
    }
    bool started = false;
  };
  t.gameObject().AddComponent<StartInUpdate>();
  w->seenInLateUpdate.clear();
  Frames(1);
  ASSERT_EQ(w->seenInLateUpdate.size(), 1u);
  EXPECT_NEAR(w->seenInLateUpdate[0], 59, 1e-3);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChangedForLaterTweens) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  Tweens::LocalMoveX(a, 10, 1);
  Tweens::SetDefaultEase(Ease::Linear);
  Tweens::LocalMoveX(b, 10, 1);
  Frames(30);
  EXPECT_NEAR(X(a), 7.5f, 1e-3);
  EXPECT_NEAR(X(b), 5.0f, 1e-3);
}

TEST_F(TweenTest, CompletesOnItsLastFrameWithTheEndValueAndCallsBackOnce) {
  Transform& t = Make();
  int calls = 0;
  float xAtCallback = -1;
  Tween tween = Tweens::LocalMoveX(t, 10, 0.5f).SetEase(Ease::OutBack).SetDelay(0.25f).OnComplete([&] {
    ++calls;
    xAtCallback = X(t);
  });
  Frames(15);
  EXPECT_FLOAT_EQ(X(t), 0) << "nothing moves during the delay";
  Frames(29);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(tween.IsActive());
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(xAtCallback, 10);
  EXPECT_FALSE(tween.IsActive());
  Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ReadsItsStartValueWhenTheDelayIsOver) {
  Transform& t = Make();
  Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(15);
  t.SetLocalPosition({4, 0, 0});
  Frames(45);  // 0.5 s into the tween
  EXPECT_NEAR(X(t), 7, 1e-3);
}

struct LoopCase {
  int loops;
  LoopType type;
  float at1_25;  // x after 1.25 s of a 1 s tween from 0 to 10
  float atEnd;   // x after 4.5 s
  bool activeAtEnd;
};

TEST_F(TweenTest, LoopsReplayFromTheStartOrGoBackAndForth) {
  const LoopCase cases[] = {
      {2, LoopType::Restart, 2.5f, 10, false},
      {2, LoopType::Yoyo, 7.5f, 0, false},
      {3, LoopType::Yoyo, 7.5f, 10, false},
      {-1, LoopType::Yoyo, 7.5f, 5, true},  // 4.5 s: half-way through the fifth loop (forward)
      {-1, LoopType::Restart, 2.5f, 5, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
    Transform& t = Make();
    Tween tween = Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Frames(75);
    EXPECT_NEAR(X(t), c.at1_25, 1e-3);
    Frames(195);
    EXPECT_NEAR(X(t), c.atEnd, 1e-3);
    EXPECT_EQ(tween.IsActive(), c.activeAtEnd);
    tween.Kill();
  }
}

TEST_F(TweenTest, YoyoPlaysTheEasedCurveBackward) {
  Transform& t = Make();
  Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Frames(75);  // a quarter into the backward loop: InQuad(0.75) of the way
  EXPECT_NEAR(X(t), 10 * 0.5625f, 1e-3);
}

TEST_F(TweenTest, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  int calls = 0;
  Tween ta = Tweens::LocalMoveX(a, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
  Tween tb = Tweens::LocalMoveX(b, 10, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++calls; });
  Frames(30);
  ta.Kill();
  tb.Kill(true);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(calls, 1) << "only the completed one calls back";
  EXPECT_NEAR(X(a), 5, 1e-3);
  EXPECT_FLOAT_EQ(X(b), 0) << "a two-loop yoyo completes back at its start";
  Frames(60);
  EXPECT_NEAR(X(a), 5, 1e-3);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillByObjectEndsEveryTweenOfItAndItsComponentsOnly) {
  GameObject* wing = GameObject::Create("wing");
  auto* cam = wing->AddComponent<Camera>();
  Transform& other = Make("other");
  int calls = 0;
  Tweens::LocalMoveX(wing->transform(), 10, 1).OnComplete([&] { ++calls; });
  Tweens::Scale(wing->transform(), 2, 1).OnComplete([&] { ++calls; });
  Tweens::OrthoSize(*cam, 8, 1).OnComplete([&] { ++calls; });
  Tween others = Tweens::LocalMoveX(other, 10, 1);
  Frames(10);

  EXPECT_EQ(Tweens::Kill(&wing->transform()), 2) << "the transform's own tweens";
  EXPECT_TRUE(Tweens::IsTweening(wing));
  EXPECT_EQ(Tweens::Kill(wing), 1) << "the object's: its components' tweens";
  EXPECT_FALSE(Tweens::IsTweening(wing));
  EXPECT_TRUE(others.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  EXPECT_EQ(calls, 0);

  Tweens::OrthoSize(*cam, 8, 1).OnComplete([&] { ++calls; });
  EXPECT_EQ(Tweens::Kill(wing, true), 1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
  GameObject* obj = GameObject::Create("balloon");
  auto* tint = obj->AddComponent<Tint>();
  auto writes = std::make_shared<int>(0);
  int calls = 0;
  Tween move = Tweens::LocalMoveX(obj->transform(), 10, 1).OnComplete([&] { ++calls; });
  Tween fade = Tweens::To(
                   tint, [tint] { return tint->color; },
                   [tint, writes](Color c) {
                     tint->color = c;
                     ++*writes;
                   },
                   Color::Clear(), 1)
                   .OnComplete([&] { ++calls; });
  Frames(10);
  EXPECT_EQ(*writes, 10);
  Destroy(obj);
  Frames(1);  // destroyed at the end of this frame
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  Frames(120);
  EXPECT_EQ(*writes, 11);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  move.Kill(true);  // a handle outliving its target stays harmless
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CallbacksMayChainTweensAndDestroyTheirTarget) {
  // A move, then a jump from where the move ended, then the object goes away.
  GameObject* knife = GameObject::Create("knife");
  Transform& t = knife->transform();
  bool done = false;
  Tweens::MoveY(t, 10, 1).OnComplete([&] {
    Tweens::Jump(t, {50, 0, 0}, 3, 1, 1.5f).SetEase(Ease::Linear).OnComplete([&] {
      done = true;
      Destroy(knife);
    });
  });
  Frames(60);
  EXPECT_FLOAT_EQ(t.position().y, 10);
  Frames(45);  // half-way through the jump
  EXPECT_NEAR(t.position().x, 25, 1e-3);
  EXPECT_NEAR(t.position().y, 5 + 3, 1e-3);
  Frames(46);
  EXPECT_TRUE(done);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ACompletionCallbackMayKillAndStartTweensWhileTheyAreBeingStepped) {
  // The finishing tween sits between one already stepped this frame and one not yet stepped.
  Transform& early = Make("early");
  Transform& first = Make("first");
  Transform& late = Make("late");
  Tween earlyTween = Tweens::LocalMoveX(early, 10, 2).SetEase(Ease::Linear);
  Tween follow;
  Tweens::LocalMoveX(first, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    EXPECT_EQ(Tweens::Kill(&early), 1);
    EXPECT_EQ(Tweens::Kill(&late), 1);
    follow = Tweens::LocalMoveX(first, 5, 0.5f).SetEase(Ease::Linear);
  });
  Tween lateTween = Tweens::LocalMoveX(late, 10, 2).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_FLOAT_EQ(X(first), 1);             // the follow-up takes its first step next frame
  EXPECT_NEAR(X(early), 10 * 30 / 120.0f, 1e-4);  // stepped before it was killed
  EXPECT_NEAR(X(late), 10 * 29 / 120.0f, 1e-4);   // killed before its step
  EXPECT_FALSE(earlyTween.IsActive());
  EXPECT_FALSE(lateTween.IsActive());
  EXPECT_TRUE(follow.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  const float earlyX = X(early), lateX = X(late);
  Frames(15);
  EXPECT_NEAR(X(first), 3, 1e-4);
  EXPECT_EQ(X(early), earlyX);
  EXPECT_EQ(X(late), lateX);
  Frames(15);
  EXPECT_FLOAT_EQ(X(first), 5);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_FALSE(Tweens::IsTweening(&first));
}

TEST_F(TweenTest, TweensOutliveTheEndOfOthersAndOfTargetsAroundThem) {
  // Ends of every kind in one frame, next to tweens that go on: none of these may disturb the
  // ones that keep running.
  std::vector<Transform*> keep;
  for (int i = 0; i < 3; ++i) keep.push_back(&Make("keep"));
  GameObject* doomed = GameObject::Create("doomed");
  Transform& done = Make("done");
  Tweens::LocalMoveX(*keep[0], 4, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(doomed->transform(), 4, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(*keep[1], 4, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(done, 4, 0.25f).SetEase(Ease::Linear);
  Tween killed = Tweens::LocalMoveX(*keep[2], 8, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(*keep[2], 4, 1).SetEase(Ease::Linear);
  Frames(15);
  Destroy(doomed);
  killed.Kill();
  Frames(15);
  EXPECT_FLOAT_EQ(X(done), 4);
  EXPECT_EQ(Tweens::ActiveCount(), 3);
  Frames(30);
  for (Transform* t : keep) EXPECT_FLOAT_EQ(X(*t), 4);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, HandlesKeepDrivingTheirOwnTweenAfterOthersLeaveTheList) {
  Transform& gone = Make("gone");
  Transform& mid = Make("mid");
  Transform& last = Make("last");
  Tween goneTween = Tweens::LocalMoveX(gone, 10, 1).SetEase(Ease::Linear);
  Tween midTween = Tweens::LocalMoveX(mid, 10, 1).SetEase(Ease::Linear);
  Tween lastTween = Tweens::LocalMoveX(last, 10, 1).SetEase(Ease::Linear);
  Frames(15);
  goneTween.Kill();  // leaves the list at once, so the others move up in it
  lastTween.SetEase(Ease::InQuad);
  Frames(15);
  EXPECT_NEAR(X(last), 10 * 0.25f, 1e-3) << "the ease reached the tween the handle was made for";
  EXPECT_NEAR(X(mid), 5, 1e-3);
  lastTween.Complete();
  EXPECT_FLOAT_EQ(X(last), 10);
  EXPECT_TRUE(midTween.IsActive());
  EXPECT_NEAR(X(mid), 5, 1e-3);
  Frames(15);
  EXPECT_NEAR(X(mid), 7.5f, 1e-3);
  EXPECT_NEAR(X(gone), 2.5f, 1e-3);
}

TEST_F(TweenTest, CompletingThroughAHandleWhoseStartKillsAnEarlierTween) {
  // Completing a tween that has not started reads its start value first; here that read ends a
  // tween ahead of it in the list, which must neither shift the write onto a neighbour nor lose it.
  Transform& early = Make("early");
  Transform& after = Make("after");
  auto* tint = GameObject::Create("tint")->AddComponent<Tint>();
  Tweens::LocalMoveX(early, 10, 1).SetEase(Ease::Linear);
  Tween pending = Tweens::To<float>(
                      tint,
                      [&] {
                        Tweens::Kill(&early);
                        return tint->color.g;
                      },
                      [tint](float g) { tint->color.g = g; }, 0.9f, 1)
                      .SetDelay(5);
  Tween afterTween = Tweens::LocalMoveX(after, 10, 1).SetEase(Ease::Linear);
  Frames(6);
  pending.Complete();
  EXPECT_FLOAT_EQ(tint->color.g, 0.9f);
  EXPECT_FALSE(Tweens::IsTweening(&early));
  EXPECT_TRUE(afterTween.IsActive());
  EXPECT_NEAR(X(after), 1, 1e-3);
  Frames(6);
  EXPECT_NEAR(X(after), 2, 1e-3);
  EXPECT_NEAR(X(early), 1, 1e-3);
}

TEST_F(TweenTest, LoopSettingsTakeEffectOnARunningTween) {
  Transform& t = Make();
  Tween tween = Tweens::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetLoops(-1);
  Frames(75);  // a quarter into the second loop, played forward
  EXPECT_NEAR(X(t), 2.5f, 1e-3);
  tween.SetLoops(-1, LoopType::Yoyo);  // the second loop of a yoyo plays backward
  Frames(1);
  EXPECT_NEAR(X(t), 10 * (1 - 16 / 60.0f), 1e-3);
}

TEST_F(TweenTest, GameTimeTweensStopWithTimeScaleAndRealTimeOnesGoOn) {
  Transform& game = Make("game");
  Transform& real = Make("real");
  Tweens::LocalMoveX(game, 10, 1).SetEase(Ease::Linear);
  Tweens::LocalMoveX(real, 10, 1).SetEase(Ease::Linear).SetRealTime();
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(X(game), 0);
  EXPECT_NEAR(X(real), 5, 1e-3);
  Time::SetTimeScale(2);
  Frames(15);
  EXPECT_NEAR(X(game), 5, 1e-3);
  EXPECT_NEAR(X(real), 7.5f, 1e-3);
}

TEST_F(TweenTest, ScreenFlashLeavesTheCameraAtItsSecondSize) {
  auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
  cam->orthographicSize = 11;
  Tweens::OrthoSize(*cam, 8, 0.6f).OnComplete([cam] { Tweens::OrthoSize(*cam, 11, 0.6f); });
  Frames(36);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
  Frames(18);
  EXPECT_GT(cam->orthographicSize, 8);
  EXPECT_LT(cam->orthographicSize, 11);
  Frames(19);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 11);
}

TEST_F(TweenTest, AlphaFadeLeavesTheOtherChannelsToOthers) {
  auto* tint = GameObject::Create("sprite")->AddComponent<Tint>();
  Tweens::ToAlpha(tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, 0, 0.5f);
  Frames(10);
  tint->color.r = 0.2f;  // someone else recolours it mid-fade
  Frames(20);
  EXPECT_EQ(tint->color, (Color{0.2f, 0.5f, 0.25f, 0}));
}

TEST_F(TweenTest, ZeroDurationLandsAtOnceAndNullTargetsMakeNoTween) {
  Transform& t = Make();
  int calls = 0;
  Tweens::LocalMoveX(t, 3, 0).SetLoops(-1).OnComplete([&] { ++calls; });
  Frames(1);
  EXPECT_FLOAT_EQ(X(t), 3);
  EXPECT_EQ(calls, 1);
  Tween none = Tweens::To<float>(nullptr, [] { return 0.0f; }, [](float) {}, 1, 1);
  EXPECT_FALSE(none.IsActive());
  none.SetEase(Ease::Linear).Kill(true);  // inert, not a crash
}

TEST_F(TweenTest, AnEndedTweensHandleNeverReachesTheTweenThatReusesItsRecord) {
  // Each way of ending leaves a record that the next tween of the same kind takes over; the old
  // handle must stay inert rather than drive, kill or complete the newcomer.
  struct Case {
    const char* how;
    void (*end)(Tween&, Transform&);
  };
  const Case cases[] = {
      {"killed", [](Tween& tween, Transform&) { tween.Kill(); }},
      {"completed", [](Tween& tween, Transform&) { tween.Complete(); }},
      {"killed by target", [](Tween&, Transform& t) { Tweens::Kill(&t); }},
      {"ran out", [](Tween&, Transform&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Transform& old = Make("old");
    Transform& next = Make("next");
    Tween stale = Tweens::LocalMoveX(old, 1, 0.25f).SetEase(Ease::Linear);
    c.end(stale, old);
    Frames(20);
    ASSERT_FALSE(stale.IsActive());
    int calls = 0;
    Tween fresh = Tweens::LocalMoveX(next, 10, 1).SetEase(Ease::Linear);
    stale.SetEase(Ease::InQuad).SetLoops(3).OnComplete([&] { ++calls; }).SetDelay(2);
    stale.Kill(true);
    EXPECT_FALSE(stale.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FLOAT_EQ(X(next), 0) << "the stale handle completed the new tween";
    Frames(30);
    EXPECT_NEAR(X(next), 5, 1e-3) << "the stale handle changed the new tween's ease or delay";
    Frames(30);
    EXPECT_FALSE(fresh.IsActive()) << "the stale handle changed the new tween's loops";
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(TweenTest, AnEndedTweenLetsGoOfItsCapturesAtOnce) {
  // Records are kept for reuse, but what a tween's accessors and callback hold is released when
  // the tween ends, as if the record itself had gone.
  struct Case {
    const char* how;
    void (*end)(Tween&, GameObject*);
  };
  const Case cases[] = {
      {"completed", [](Tween& tween, GameObject*) { tween.Complete(); }},
      {"killed", [](Tween& tween, GameObject*) { tween.Kill(); }},
      {"target destroyed", [](Tween&, GameObject* obj) { Destroy(obj); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    GameObject* obj = GameObject::Create("held");
    auto* tint = obj->AddComponent<Tint>();
    auto inAccessor = std::make_shared<int>(0);
    auto inCallback = std::make_shared<int>(0);
    std::weak_ptr<int> accessorWatch = inAccessor, callbackWatch = inCallback;
    Tween tween = Tweens::To<float>(
                      tint, [tint, inAccessor] { return tint->color.r; },
                      [tint](float r) { tint->color.r = r; }, 0, 1)
                      .OnComplete([inCallback] { ++*inCallback; });
    inAccessor.reset();
    inCallback.reset();
    Frames(2);
    ASSERT_FALSE(accessorWatch.expired());
    c.end(tween, obj);
    Frames(2);
    EXPECT_TRUE(accessorWatch.expired());
    EXPECT_TRUE(callbackWatch.expired());
  }
}

}  // namespace
}  // namespace tf
