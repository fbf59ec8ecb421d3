/*
 * Counts a teat when milk contact and a held press come together. OnMouseDown and OnMouseUp keep
 * isThanPressed in step with the press and drive the spray and sound; OnTriggerEnter2D accepts a
 * Sticky contact only while that flag is set, then marks the teat in the bucket and asks for a
 * fill step.
 */
#include "game/mechanics/scripted/milk_down_three.h"

#include <string>

#include "game/mechanics/scripted/milk_out_bucket.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/particle_system.h"

TF_REGISTER(MilkDownThree) {
  type.Base<tf::Behaviour>()
      .Field("MilkPar", &MilkDownThree::MilkPar)
      .Field("MilkSound", &MilkDownThree::MilkSound)
      .Field("milkOutBucket", &MilkDownThree::milkOutBucket)
      .Field("isMilkOut", &MilkDownThree::isMilkOut)
      .Field("isThanPressed", &MilkDownThree::isThanPressed)
      .Field("thanNumber", &MilkDownThree::thanNumber)
      .Check([](const MilkDownThree& teat) {
        // A teat without a bucket passes, as it has no list to index. With three entries listed,
        // numbers 0 to 2 pass and 3 is refused.
        if (!teat.milkOutBucket) return std::string();
        const size_t listed = teat.milkOutBucket->isMilkOutFromAllThan.size();
        if (teat.thanNumber >= 0 && static_cast<size_t>(teat.thanNumber) < listed) return std::string();
        return "expected \"thanNumber\" " + std::to_string(teat.thanNumber) +
               " to name an entry of its bucket's \"isMilkOutFromAllThan\", which has " + std::to_string(listed);
      });
}

void MilkDownThree::OnMouseDown() {
  if (MilkPar) {
    // Activated before Play, so a spray object that starts out inactive still shows.
    MilkPar->gameObject().SetActive(true);
    MilkPar->Play();
  }
  if (MilkSound && !MilkSound->isPlaying() && MilkSound->isActiveAndEnabled()) MilkSound->Play();
  isThanPressed = true;
}

void MilkDownThree::OnMouseUp() {
  isThanPressed = false;
  if (MilkPar) MilkPar->Stop();
  if (MilkSound) MilkSound->Stop();
}

void MilkDownThree::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Sticky") || !isThanPressed || isMilkOut) return;
  // Raised on the first contact that counts, so more milk from the same teat adds no second fill
  // step.
  isMilkOut = true;
  if (!milkOutBucket) return;
  // Content whose teat number the bucket does not list is refused at load; a teat made in code
  // with one is reported and fills nothing.
  if (milkOutBucket->MarkMilked(thanNumber)) milkOutBucket->makeFillBucket();
}
