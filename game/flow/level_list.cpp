/*
 * Decodes a level order, checking each type before reading it, so malformed text comes back as
 * nullopt with a reason.
 */
#include "game/flow/level_list.h"

#include <nlohmann/json.hpp>

std::optional<LevelList> LevelList::FromJson(const std::string& text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<LevelList> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The false turns parse exceptions off; a syntax error gives a discarded value instead.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("expected a JSON object");
  LevelList list;
  if (auto it = j.find("caseNumber"); it != j.end()) {
    // An absent caseNumber keeps its default of 1, but a present one of another type, null
    // included, rejects the whole text.
    if (!it->is_number_integer()) return fail("field 'caseNumber': expected an integer");
    list.caseNumber = it->get<std::int32_t>();
  }
  if (auto it = j.find("levels"); it != j.end()) {
    if (!it->is_array()) return fail("field 'levels': expected an array of strings");
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_string()) return fail("field 'levels[" + std::to_string(i) + "]': expected a string");
      list.levels.push_back((*it)[i].get<std::string>());
    }
  }
  return list;
}
