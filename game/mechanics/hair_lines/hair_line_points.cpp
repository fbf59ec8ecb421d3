#include "game/mechanics/hair_lines/hair_line_points.h"

#include "platform/engine/component.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/line_renderer.h"

namespace HairLines {

void Follow(const std::vector<tf::Ref<tf::Transform>>& joints, tf::LineRenderer& line) {
  int count = std::min(static_cast<int>(joints.size()), line.positionCount());
  for (int i = 0; i < count; ++i)
    if (tf::Transform* joint = joints[i].get()) {
      tf::Vector3 p = joint->position();
      line.SetPosition(i, {p.x, p.y, Depth});
    }
}

bool Fits(const tf::Behaviour& owner, const std::string& field, const tf::LineRenderer* line,
          const std::vector<tf::Ref<tf::Transform>>& joints) {
  std::string problem;
  if (!line)
    problem = "is not set";
  else if (line->positionCount() != static_cast<int>(joints.size()))
    problem = "has " + std::to_string(line->positionCount()) + " points for " + std::to_string(joints.size()) +
              " HairJoints";
  if (problem.empty()) return true;
  tf::Debug::LogError(PathOf(owner) + ": " + field + " " + problem + "; the hair is not drawn");
  return false;
}

std::string PathOf(const tf::Behaviour& owner) {
  std::string path;
  for (const tf::Transform* t = &owner.transform(); t; t = t->parent())
    path = t->gameObject().name() + (path.empty() ? "" : "/" + path);
  return path;
}

}  // namespace HairLines
