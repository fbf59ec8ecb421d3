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
  bool paintsOnly = false;
  bool removed = false;
};

struct PassList {
  std::vector<Pass> passes;
  // Passes added while the list runs wait here: inserting into `passes` could move the pass
  // that is running.
  std::vector<Pass> added;
  bool running = false;
  bool anyRemoved = false;
  std::uint64_t nextId = 1;
};

PassList& List() {
  static PassList list;
  return list;
}

void Insert(std::vector<Pass>& passes, Pass pass) {
  auto at = std::upper_bound(passes.begin(), passes.end(), pass.order,
                             [](int o, const Pass& p) { return o < p.order; });
  passes.insert(at, std::move(pass));
}

std::uint64_t AddPass(Overlays::DrawFn draw, int order, bool paintsOnly) {
  PassList& list = List();
  const std::uint64_t id = list.nextId++;
  Pass pass{id, order, std::move(draw), paintsOnly};
  if (list.running)
    list.added.push_back(std::move(pass));
  else
    Insert(list.passes, std::move(pass));
  return id;
}

}  // namespace

std::uint64_t Overlays::Add(DrawFn draw, int order) { return AddPass(std::move(draw), order, false); }

std::uint64_t Overlays::AddPainter(DrawFn paint, int order) { return AddPass(std::move(paint), order, true); }

void Overlays::Remove(std::uint64_t id) {
  PassList& list = List();
  std::erase_if(list.added, [id](const Pass& p) { return p.id == id; });
  if (!list.running) {
    std::erase_if(list.passes, [id](const Pass& p) { return p.id == id; });
    return;
  }
  // Flagged, not erased: the pass may be the one running.
  for (Pass& p : list.passes)
    if (p.id == id) {
      p.removed = true;
      list.anyRemoved = true;
    }
}

void Overlays::RunAll(bool targetOpen) {
  PassList& list = List();
  struct Running {
    PassList& list;
    explicit Running(PassList& l) : list(l) { list.running = true; }
    ~Running() { list.running = false; }
  };
  {
    Running running(list);
    for (Pass& pass : list.passes) {
      if (pass.removed || !pass.draw || (pass.paintsOnly && !targetOpen)) continue;
      try {
        pass.draw();
      } catch (const std::exception& e) {
        Debug::LogException(e);
      }
    }
  }
  if (list.anyRemoved) {
    std::erase_if(list.passes, [](const Pass& p) { return p.removed; });
    list.anyRemoved = false;
  }
  if (!list.added.empty()) {
    for (Pass& p : list.added) Insert(list.passes, std::move(p));
    list.added.clear();
  }
}

}  // namespace tf
