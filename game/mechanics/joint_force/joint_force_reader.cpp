/*
 * Gives joint mechanics a stored force reading and helpers for their clips. ForceLength and
 * LogForce work from the stored value, so ReadForce has to come first in a frame.
 */
#include "game/mechanics/joint_force/joint_force_reader.h"

#include <fmt/format.h>

#include <string_view>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"
#include "platform/render/animation.h"

TF_REGISTER(JointForceReader) {
  type.Base<tf::Behaviour>()
      .Field("joint", &JointForceReader::joint)
      .Field("reactionForce", &JointForceReader::reactionForce);
}

bool JointForceReader::ReadForce() {
  // Without a joint, reactionForce keeps its old value instead of going to zero, so callers must
  // heed the result, not the field.
  if (!joint) return false;
  reactionForce = joint->reactionForce();
  return true;
}

void JointForceReader::LogForce() {
  // Readers write this line every frame: it is set on the stack, numbers included, so writing
  // it takes no memory.
  fmt::memory_buffer line;
  auto append = [&line](std::string_view part) { line.append(part.data(), part.data() + part.size()); };
  append(loggedY_.Of(reactionForce.y));
  append(" y value ");
  append(loggedLength_.Of(ForceLength()));
  append(" force value of ");
  append(gameObject().name());
  // The buffer has no terminating zero, so its length goes along; the view is valid only until
  // this function returns.
  tf::Debug::Log(std::string_view(line.data(), line.size()));
}

std::string JointForceReader::ClipsProblem(const tf::Ref<tf::Animation>& player, const char* playerField,
                                           const std::vector<std::string>& names) {
  // A missing player is reported ahead of missing names. More than two names are accepted.
  if (!player) return std::string("expected \"") + playerField + "\" to name an Animation";
  if (names.size() >= ClipsPlayed) return "";
  return "expected at least " + std::to_string(ClipsPlayed) + " entries in \"nameOfAnimations\", found " +
         std::to_string(names.size());
}

void JointForceReader::PlayClipEntry(tf::Animation* player, const std::vector<std::string>& names, size_t entry) {
  // The bound is tested before indexing, so asking for entry 1 of a single name plays nothing.
  if (player && entry < names.size()) player->Play(names[entry]);
}
