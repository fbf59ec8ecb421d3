#include "platform/render/overlays.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/engine/debug.h"

namespace tf {
namespace {

struct Pass {
  std::uint64_t id;
  int order;
  Overlays::DrawFn draw;
};
std::vector<Pass>& Passes() {
  static std::vector<Pass> passes;
  return passes;
}
std::uint64_t nextId = 1;

}  // namespace

std::uint64_t Overlays::Add(DrawFn draw, int order) {
  auto& passes = Passes();
  std::uint64_t id = nextId++;
  auto at = std::upper_bound(passes.begin(), passes.end(), order, [](int o, const Pass& p) { return o < p.order; });
  passes.insert(at, Pass{id, order, std::move(draw)});
  return id;
}

void Overlays::Remove(std::uint64_t id) {
  for (Pass& p : Passes())
    if (p.id == id) p.draw = nullptr;  // swept after the running pass list is done
}

void Overlays::RunAll() {
  auto& passes = Passes();
  // Passes may add or remove others while running; iterate by index over a snapshot of ids.
  for (size_t i = 0; i < passes.size(); ++i) {
    DrawFn draw = passes[i].draw;
    if (!draw) continue;
    try {
      draw();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  passes.erase(std::remove_if(passes.begin(), passes.end(), [](const Pass& p) { return !p.draw; }), passes.end());
}

}  // namespace tf
