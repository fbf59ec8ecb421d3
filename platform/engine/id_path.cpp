/*
 * Walks an id path one dot at a time through nested scopes: each segment must name an object, and
 * if more follows, also a placement, whose inner scope takes the next segment. So a prefab needs
 * both Add and AddPlacement under one id before a path can pass through it.
 */
#include "platform/engine/id_path.h"

namespace tf {

bool IdScope::IsValidId(std::string_view id) { return !id.empty() && id.find('.') == std::string_view::npos; }

bool IdScope::Add(const std::string& id, GameObject& object) { return objects_.emplace(id, &object).second; }

void IdScope::AddPlacement(const std::string& id, std::string prefabPath, std::shared_ptr<const IdScope> inner) {
  placements_[id] = {std::move(prefabPath), std::move(inner)};
}

GameObject* IdScope::Resolve(std::string_view path, std::string* why) const {
  auto fail = [why](std::string text) -> GameObject* {
    if (why) *why = std::move(text);
    return nullptr;
  };
  const IdScope* scope = this;
  const Placement* via = nullptr;  // the placement whose inside `scope` is, none at the top
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    const size_t end = dot == std::string_view::npos ? path.size() : dot;
    const std::string segment(path.substr(start, end - start));
    // For "shell.play" the second pass has start 6, so this is "shell" without its dot.
    const std::string reached(path.substr(0, start == 0 ? 0 : start - 1));
    // Also catches a trailing dot: start then equals path.size(), which substr still accepts.
    if (segment.empty()) return fail("expected ids joined by \".\", like \"shell.play\"");
    auto found = scope->objects_.find(segment);
    // An entry whose Ref has become null counts as missing, though its id stays taken for Add.
    if (found == scope->objects_.end() || !found->second) {
      if (!via) return fail("no object with that id in this file");
      return fail("\"" + reached + "\" (a placed " + via->prefabPath + ") has no inner id \"" + segment + "\"");
    }
    if (dot == std::string_view::npos) return found->second.get();
    auto placement = scope->placements_.find(segment);
    if (placement == scope->placements_.end() || !placement->second.inner)
      return fail("\"" + std::string(path.substr(0, dot)) + "\" is not a placed prefab, so it has no inner ids");
    via = &placement->second;
    scope = placement->second.inner.get();
    start = dot + 1;
  }
}

}  // namespace tf
