/*
 * Turns the force on a dragged handle into alternating down and up strokes. Update picks the
 * stroke from the force's direction and size, and isDownAnimPlayed stops a push that lasts many
 * frames from repeating it. A down stroke takes the next water object and starts Pour, which
 * reveals the drops over later frames and then reports to finalCol.
 */
#include "game/mechanics/joint_force/hand_pump.h"

#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/goal_zones/final_col.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"
#include "platform/render/animation.h"
#include "platform/render/particle_system.h"

TF_REGISTER(HandPump) {
  type.Base<JointForceReader>()
      .Field("downwardThreshold", &HandPump::downwardThreshold)
      .Field("downBreakThreshold", &HandPump::downBreakThreshold)
      .Field("upThreshold", &HandPump::upThreshold)
      .Field("upBreakThreshold", &HandPump::upBreakThreshold)
      .Field("objDragger", &HandPump::objDragger)
      .Field("finalCol", &HandPump::finalCol)
      .Field("allWater", &HandPump::allWater)
      .Field("pumpAnimation", &HandPump::pumpAnimation)
      .Field("nameOfAnimations", &HandPump::nameOfAnimations)
      .Field("waterFalling", &HandPump::waterFalling)
      .Field("waterCounter", &HandPump::waterCounter)
      .Field("waterSound", &HandPump::waterSound)
      .Field("PumpSound", &HandPump::PumpSound)
      .Field("isDownAnimPlayed", &HandPump::isDownAnimPlayed)
      .Field("waterChildCount", &HandPump::waterChildCount)
      .Operation("upHandPump", &HandPump::upHandPump)
      .Check([](const HandPump& pump) {
        return JointForceReader::ClipsProblem(pump.pumpAnimation, "pumpAnimation", pump.nameOfAnimations);
      });
}

namespace {
constexpr float SecondsPerDrop = 0.08f;
}

void HandPump::OnEnable() {
  if (!joint) joint = GetComponent<tf::HingeJoint2D>();
}

void HandPump::Update() {
  if (!ReadForce()) return;
  if (!objDragger || !objDragger->Dragg) return;
  // With the defaults, a force of (0, -0.2) is a down stroke, as -0.2 < -0.1 and 0.2 > 0.1, while
  // (0, -0.05) is none. No length is below the default upBreakThreshold of -0.1, so direction
  // alone decides the up stroke.
  if (reactionForce.y < downwardThreshold && ForceLength() > downBreakThreshold)
    downHandPump();
  else if (reactionForce.y > upThreshold && ForceLength() > upBreakThreshold)
    upHandPump();
}

void HandPump::downHandPump() {
  if (isDownAnimPlayed) return;
  isDownAnimPlayed = true;
  PlayClipEntry(pumpAnimation.get(), nameOfAnimations, 0);
  if (waterFalling) waterFalling->Play();
  if (PumpSound) PumpSound->Play();
  // Strokes beyond the last water object still pump, but pour nothing.
  if (waterCounter >= 0 && waterCounter < static_cast<int>(allWater.size())) {
    if (tf::GameObject* water = allWater[waterCounter].get()) {
      // Activated before the pour, since drops under an inactive parent would stay hidden.
      water->SetActive(true);
      StartSequence(Pour(&water->transform()));
    }
  }
  ++waterCounter;
}

void HandPump::upHandPump() {
  // This is also a registered operation, so it can run without Update's drag and force tests; the
  // flag still keeps the strokes alternating.
  if (!isDownAnimPlayed) return;
  isDownAnimPlayed = false;
  PlayClipEntry(pumpAnimation.get(), nameOfAnimations, 1);
}

// Taken by value so that the sequence holds its own reference across the waits, after the caller's
// temporary is gone.
tf::Sequence HandPump::Pour(tf::Ref<tf::Transform> water) {
  if (waterSound) waterSound->Play();
  waterChildCount = water->childCount();
  for (int i = 0; i < waterChildCount; ++i) {
    // The water object may go with its level while it pours; a pour cut short counts nothing.
    if (!water || i >= water->childCount()) co_return;
    water->GetChild(i)->gameObject().SetActive(true);
    // The wait follows the last drop too, so five drops take about 0.4 seconds before the success
    // is counted.
    co_await tf::WaitSeconds(SecondsPerDrop);
  }
  // A water object without children skips the loop and counts at once.
  if (finalCol) finalCol->TriggerData();
}
