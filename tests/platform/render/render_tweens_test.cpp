/*
 * Steps sprite colour tweens frame by frame and compares the renderer's colour and the tween
 * handles with what is due at that frame. Both tests take a renderer with a known start colour,
 * start a fade and a tint, and advance time through Frames. One follows the tweens to their end,
 * the other stops them early.
 */
#include "platform/render/render_tweens.h"

#include "platform/engine/lifecycle.h"
#include "platform/render/sprite_renderer.h"
#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

class RenderTweensTest : public testing::RenderTest {
 protected:
  SpriteRenderer* Sprite(const char* name) {
    auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
    r->color = {1, 0.5f, 0.25f, 1};
    return r;
  }
};

TEST_F(RenderTweensTest, FadeAndColourFollowTheDefaultEaseToTheirEndAtTheirDuration) {
  SpriteRenderer* faded = Sprite("faded");
  SpriteRenderer* tinted = Sprite("tinted");
  Tween fade = RenderTweens::Fade(*faded, 0, 0.5f);
  Tween tint = RenderTweens::ToColor(*tinted, {0, 1, 1, 0.5f}, 0.5f);
  Frames(15);  // half-way: OutQuad(0.5) = 0.75 of the way
  // Alpha goes from 1 to 0, so three quarters of the way leaves 0.25; the tint's alpha goes from 1
  // to 0.5 and stands at 1 - 0.375 = 0.625.
  EXPECT_NEAR(faded->color.a, 0.25f, 1e-4);
  EXPECT_NEAR(tinted->color.r, 0.25f, 1e-4);
  EXPECT_NEAR(tinted->color.a, 0.625f, 1e-4);
  faded->color.g = 0.9f;  // a fade leaves the other channels to whoever else sets them
  // Fifteen frames were half the duration, so the fade must still be active after 29 and over
  // after 30.
  Frames(14);
  EXPECT_TRUE(fade.IsActive());
  Frames(1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(tint.IsActive());
  EXPECT_EQ(faded->color, (Color{1, 0.9f, 0.25f, 0}));
  EXPECT_EQ(tinted->color, (Color{0, 1, 1, 0.5f}));
}

TEST_F(RenderTweensTest, KillingOrDestroyingTheObjectEndsItsSpriteTweensSilently) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "kill");
    SpriteRenderer* sprite = Sprite("flash");
    int calls = 0;
    Tween fade = RenderTweens::Fade(*sprite, 0, 1).OnComplete([&] { ++calls; });
    Tween tint = RenderTweens::ToColor(*sprite, Color::Black(), 1).OnComplete([&] { ++calls; });
    Frames(10);
    if (destroy) {
      Destroy(&sprite->gameObject());
      Frames(1);
    } else {
      float alpha = sprite->color.a;
      // Both tweens are found through the game object, though they were started on its renderer.
      EXPECT_EQ(Tweens::Kill(&sprite->gameObject()), 2);
      Frames(10);
      EXPECT_FLOAT_EQ(sprite->color.a, alpha) << "killed where it stood, not completed";
      Destroy(&sprite->gameObject());
    }
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(tint.IsActive());
    // Longer than either tween had left to run, so a completion that was still pending would show
    // in the count.
    Frames(90);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
}

}  // namespace
}  // namespace tf
