/*
 * Gives strike targets three stateless helpers, two for trigger time and one for checking level
 * data.
 */
#include "game/mechanics/tool_strikes/tool_strike.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace ToolStrikes {

// The whole name must match, case included: "detcol" or "DetCol (1)" is not a striking part.
bool IsStrikingPart(const tf::Collider2D& entering) { return entering.gameObject().name() == "DetCol"; }

tf::Vector2 VelocityOf(const tf::Ref<tf::Rigidbody2D>& tool) { return tool ? tool->velocity() : tf::Vector2{}; }

std::string TooFew(const char* field, std::size_t count, std::size_t needed) {
  if (count >= needed) return "";
  return "expected at least " + std::to_string(needed) + " entries in \"" + field + "\", found " +
         std::to_string(count);
}

}  // namespace ToolStrikes
