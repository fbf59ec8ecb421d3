#include "game/mechanics/joint_force/joint_force_reader.h"

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"
#include "platform/render/animation.h"
#include "sdk/core/number_text.h"

TF_REGISTER(JointForceReader) {
  type.Base<tf::Behaviour>()
      .Field("joint", &JointForceReader::joint)
      .Field("reactionForce", &JointForceReader::reactionForce);
}

bool JointForceReader::ReadForce() {
  if (!joint) return false;
  reactionForce = joint->reactionForce();
  return true;
}

void JointForceReader::LogForce() const {
  tf::Debug::Log(Monetization::FormatNumber(reactionForce.y) + " y value " + Monetization::FormatNumber(ForceLength()) +
                 " force value of " + gameObject().name());
}

void JointForceReader::PlayClipEntry(tf::Animation* player, const std::vector<std::string>& names, size_t entry,
                                     const char* field) {
  if (player && entry < names.size()) {
    player->Play(names[entry]);
    return;
  }
  // Level data short of a clip would otherwise read past the list on every stroke.
  if (reportedMissingClip_) return;
  reportedMissingClip_ = true;
  const std::string who = gameObject().name() + ": " + std::string(TypeName());
  tf::Debug::LogError(player ? who + " has no nameOfAnimations[" + std::to_string(entry) + "] to play"
                             : who + " has no " + field + " to play its clips on");
}
