// Tweens started, run and ended over and over take memory only until the records and lists have
// grown to the most tweens that ever run at once; from then on the same traffic allocates nothing.

#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "tests/support/allocation_count.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// A color with no behaviour of its own, tweened through getter and setter lambdas instead of a
// built-in target.
class Tint : public Component {
 public:
  Color color{1, 0.5f, 0.25f, 1};
};

// What one pass of a case drives.
struct Scene {
  Transform* a;
  Transform* b;
  Camera* camera;
  Tint* tint;
};

constexpr float Seconds = 0.1f;

class TweenAllocationTest : public testing::EngineTest {
 protected:
  // Steps the tweens alone until every one of them has ended (or gives up, which fails below).
  static void RunOut() {
    // At most 600 steps, ten seconds of tween time. The longest case, a 0.1 s delay followed by
    // two 0.1 s loops, needs about 0.3 s, so the limit is met only by tweens that do not end.
    for (int i = 0; i < 600 && Tweens::ActiveCount() > 0; ++i) Tweens::Update(1.0f / 60, 1.0f / 60);
  }
};

TEST_F(TweenAllocationTest, RepeatedPassesOfTweensAllocateNothingOnceWarm) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas capture nothing, so calling a case adds no allocation
    // of its own.
    void (*pass)(const Scene&);
  };
  const Case cases[] = {
      {"world and local moves",
       [](const Scene& s) {
         Tweens::Move(*s.a, {1, 2, 0}, Seconds);
         Tweens::LocalMove(*s.b, {2, 1, 0}, Seconds).SetEase(Ease::OutBack);
       }},
      {"single-axis moves",
       [](const Scene& s) {
         Tweens::MoveY(*s.a, 3, Seconds);
         Tweens::LocalMoveX(*s.b, -3, Seconds);
       }},
      {"rotations",
       [](const Scene& s) {
         Tweens::Rotate(*s.a, {0, 0, 30}, Seconds);
         Tweens::LocalRotate(*s.b, {0, 0, 360}, Seconds, RotateMode::Beyond360);
       }},
      {"scales, as a pulse restarting over the last pass's",
       [](const Scene& s) {
         // The second scale starts on the same transform before the first has taken a step.
         Tweens::Scale(*s.a, 0.95f, Seconds);
         Tweens::Scale(*s.a, 1.0f, Seconds);
         Tweens::ScaleX(*s.b, 2, Seconds);
       }},
      {"jumps", [](const Scene& s) { Tweens::Jump(*s.a, {4, 0, 0}, 1, 2, Seconds); }},
      {"camera size and values through accessors",
       [](const Scene& s) {
         Tweens::OrthoSize(*s.camera, 8, Seconds);
         Tint* tint = s.tint;
         Tweens::To<Color>(tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, Color::Clear(),
                           Seconds);
       }},
      {"fades",
       [](const Scene& s) {
         Tint* tint = s.tint;
         Tweens::ToAlpha(tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, 0, Seconds);
       }},
      {"delays, real time and yoyo loops",
       [](const Scene& s) {
         Tweens::LocalMove(*s.a, {0, 1, 0}, Seconds).SetDelay(Seconds).SetRealTime().SetLoops(2, LoopType::Yoyo);
       }},
      {"completion callbacks holding Refs that start the next tween",
       [](const Scene& s) {
         Ref<Transform> a = s.a, b = s.b;
         // The second tween starts as the first completes, and RunOut goes on until that one has
         // ended too. The Refs are tested first because either object may be gone by then.
         Tweens::LocalMove(*s.a, {1, 0, 0}, Seconds).OnComplete([a, b] {
           if (a && b) Tweens::Scale(*b, 0.5f, Seconds);
         });
       }},
      {"kills by target and through handles",
       [](const Scene& s) {
         Tweens::LocalMove(*s.a, {1, 0, 0}, Seconds);
         Tween held = Tweens::Scale(*s.b, 3, Seconds);
         // One step first, so that the kills meet tweens already under way.
         Tweens::Update(1.0f / 60, 1.0f / 60);
         Tweens::Kill(s.a);
         held.Kill(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The objects are created before counting starts, and afresh for each case.
    Scene scene{&GameObject::Create("a")->transform(), &GameObject::Create("b")->transform(),
                GameObject::Create("camera")->AddComponent<Camera>(), GameObject::Create("tint")->AddComponent<Tint>()};
    // Uncounted passes let the storage grow to what this case needs.
    for (int warm = 0; warm < 2; ++warm) {
      c.pass(scene);
      RunOut();
    }
    testing::AllocationCount count;
    for (int pass = 0; pass < 5; ++pass) {
      c.pass(scene);
      RunOut();
    }
    // Stopped before the assertions, whose own work may allocate.
    count.Stop();
    // Tweens left running would pile up over the passes and make the count meaningless, so this is
    // checked first and ends the test.
    ASSERT_EQ(Tweens::ActiveCount(), 0) << "the tweens did not end";
    EXPECT_EQ(count.count(), 0);
  }
}

}  // namespace
}  // namespace tf
