#pragma once
// What the two hair-line behaviours share: drawing a line through a chain of moving points, and
// the content limit that a line is authored with one point per joint.

#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace tf {
class Behaviour;
class LineRenderer;
class Transform;
}  // namespace tf

namespace HairLines {

/// Hairs are drawn one unit towards the camera from the points they follow.
inline constexpr float Depth = -1;

/// Sets point i of `line` to the world (x, y) of joint i at Depth. A joint that is gone keeps
/// its point where it was last drawn.
void Follow(const std::vector<tf::Ref<tf::Transform>>& joints, tf::LineRenderer& line);
/// The same for two lines drawn through the same joints, reading each joint once for both.
void Follow(const std::vector<tf::Ref<tf::Transform>>& joints, tf::LineRenderer& first, tf::LineRenderer& second);

/// What breaks the limit that the line named `field` is set and has one point per entry of
/// "HairJoints", none of them empty; "" when the content keeps it.
std::string LineProblem(const std::string& field, const tf::LineRenderer* line,
                        const std::vector<tf::Ref<tf::Transform>>& joints);

/// "Level/PlayScene/Hair": the names from the root down, for error lines.
std::string PathOf(const tf::Behaviour& owner);

}  // namespace HairLines
