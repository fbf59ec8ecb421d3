/*
 * Parses JSON while a callback watches its nesting depth.
 */
#include "platform/engine/bounded_json.h"

namespace tf {

nlohmann::json ParseBoundedJson(std::string_view text, int maxDepth) {
  bool tooDeep = false;
  nlohmann::json::parser_callback_t measure = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > maxDepth) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json parsed = nlohmann::json::parse(text, measure, false);
  // Needed because a root rejected by the callback comes back as null, not as discarded.
  if (tooDeep) return nlohmann::json(nlohmann::json::value_t::discarded);
  return parsed;
}

}  // namespace tf
