#pragma once
// What every tool-strike target shares: which entering object is the tool's striking part, how
// fast the tool moves, and the load-time limit on level-data lists that a target indexes by its
// counter.

#include <cstddef>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace tf {
class Behaviour;
class Collider2D;
class Rigidbody2D;
}  // namespace tf

namespace ToolStrikes {

/// Whether `entering` is the striking or inserting part of a tool: its object is named "DetCol".
bool IsStrikingPart(const tf::Collider2D& entering);
/// The tool body's linear velocity, world units per second; zero when level data gave no body
/// (so a speed test never passes). Main thread.
tf::Vector2 VelocityOf(const tf::Ref<tf::Rigidbody2D>& tool);
/// "" when a list of `count` entries reaches `needed`; otherwise the problem that refuses the
/// content, naming `field`: "expected at least <needed> entries in "<field>", found <count>".
std::string TooFew(const char* field, std::size_t count, std::size_t needed);

}  // namespace ToolStrikes
