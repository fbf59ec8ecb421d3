/*
 * Moves line points onto joints, checks that content pairs them one to one, and builds object
 * paths for error lines. The check demands equal counts, yet Follow still clamps to the shorter
 * side, so a later change in either cannot push an index out of range.
 */
#include "game/mechanics/hair_lines/hair_line_points.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/line_renderer.h"

namespace HairLines {

void Follow(const std::vector<tf::Ref<tf::Transform>>& joints, tf::LineRenderer& line) {
  const int count = std::min(static_cast<int>(joints.size()), line.positionCount());
  for (int i = 0; i < count; ++i)
    if (tf::Transform* joint = joints[i].get()) {
      const tf::Vector3 p = joint->position();
      line.SetPosition(i, {p.x, p.y, Depth});
    }
}

void Follow(const std::vector<tf::Ref<tf::Transform>>& joints, tf::LineRenderer& first, tf::LineRenderer& second) {
  const int jointCount = static_cast<int>(joints.size());
  const int firstCount = std::min(jointCount, first.positionCount());
  const int secondCount = std::min(jointCount, second.positionCount());
  // Runs to the longer of the two clamped counts while each line guards its own. With 6 joints and
  // lines of 4 and 6 points, joints 4 and 5 move the second line alone.
  for (int i = 0, count = std::max(firstCount, secondCount); i < count; ++i)
    if (tf::Transform* joint = joints[i].get()) {
      const tf::Vector3 p = joint->position();
      const tf::Vector3 at{p.x, p.y, Depth};
      if (i < firstCount) first.SetPosition(i, at);
      if (i < secondCount) second.SetPosition(i, at);
    }
}

std::string LineProblem(const std::string& field, const tf::LineRenderer* line,
                        const std::vector<tf::Ref<tf::Transform>>& joints) {
  // Empty joints are reported ahead of a missing line, by zero-based index. An empty list passes
  // here and then needs a line with zero points.
  for (size_t i = 0; i < joints.size(); ++i)
    if (!joints[i]) return "expected no empty entry in \"HairJoints\", found one at " + std::to_string(i);
  if (!line) return "expected \"" + field + "\" to name a LineRenderer";
  if (line->positionCount() != static_cast<int>(joints.size()))
    return "expected \"" + field + "\" to have " + std::to_string(joints.size()) +
           " points, one per entry of \"HairJoints\", found " + std::to_string(line->positionCount());
  return "";
}

std::string PathOf(const tf::Behaviour& owner) {
  std::string path;
  // Climbing from the owner and prepending gives "Hair", then "PlayScene/Hair", then
  // "Level/PlayScene/Hair".
  for (const tf::Transform* t = &owner.transform(); t; t = t->parent())
    path = t->gameObject().name() + (path.empty() ? "" : "/" + path);
  return path;
}

}  // namespace HairLines
