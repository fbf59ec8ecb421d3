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

std::string JointForceReader::ClipsProblem(const tf::Ref<tf::Animation>& player, const char* playerField,
                                           const std::vector<std::string>& names) {
  if (!player) return std::string("expected \"") + playerField + "\" to name an Animation";
  if (names.size() >= ClipsPlayed) return "";
  return "expected at least " + std::to_string(ClipsPlayed) + " entries in \"nameOfAnimations\", found " +
         std::to_string(names.size());
}

void JointForceReader::PlayClipEntry(tf::Animation* player, const std::vector<std::string>& names, size_t entry) {
  if (player && entry < names.size()) player->Play(names[entry]);
}
