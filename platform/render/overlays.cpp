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
  bool removed = false;
};

// Where a pass stands in the run: by order, then in the order added (ids grow as passes are
// added, also those queued while the list runs).
bool RunsBefore(const Pass& a, const Pass& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; }

// Painters sit in a list of their own, so a frame with no target open walks only the passes
// that keep logic; with a target open the two lists run merged by order.
struct PassList {
  std::vector<Pass> passes;
  std::vector<Pass> painters;
  // Passes added while the lists run wait here: inserting into a list could move the pass that
  // is running.
  std::vector<Pass> added, addedPainters;
  bool running = false;
  bool anyRemoved = false;
  std::uint64_t nextId = 1;
};

PassList& List() {
  static PassList list;
  return list;
}

void Insert(std::vector<Pass>& passes, Pass pass) {
  passes.insert(std::upper_bound(passes.begin(), passes.end(), pass, RunsBefore), std::move(pass));
}

std::uint64_t AddPass(Overlays::DrawFn draw, int order, bool paintsOnly) {
  PassList& list = List();
  const std::uint64_t id = list.nextId++;
  Pass pass{id, order, std::move(draw)};
  if (list.running)
    (paintsOnly ? list.addedPainters : list.added).push_back(std::move(pass));
  else
    Insert(paintsOnly ? list.painters : list.passes, std::move(pass));
  return id;
}

void Run(Pass& pass) {
  if (pass.removed || !pass.draw) return;
  try {
    pass.draw();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

// Flagged, not erased, while the lists run: the pass may be the one running.
void Flag(std::vector<Pass>& passes, std::uint64_t id, bool& anyRemoved) {
  for (Pass& p : passes)
    if (p.id == id) {
      p.removed = true;
      anyRemoved = true;
    }
}

// The passes and the painters in one run by order. Neither list changes size while it runs, so
// indices stay valid across the passes' code.
[[gnu::noinline]] void RunMerged(PassList& list) {
  size_t p = 0, q = 0;
  const size_t passCount = list.passes.size(), painterCount = list.painters.size();
  while (p < passCount || q < painterCount) {
    const bool painterNext = q < painterCount && (p == passCount || RunsBefore(list.painters[q], list.passes[p]));
    Run(painterNext ? list.painters[q++] : list.passes[p++]);
  }
}

void TakeAdded(std::vector<Pass>& added, std::vector<Pass>& into) {
  for (Pass& p : added) Insert(into, std::move(p));
  added.clear();
}

}  // namespace

std::uint64_t Overlays::Add(DrawFn draw, int order) { return AddPass(std::move(draw), order, false); }

std::uint64_t Overlays::AddPainter(DrawFn paint, int order) { return AddPass(std::move(paint), order, true); }

void Overlays::Remove(std::uint64_t id) {
  PassList& list = List();
  auto hasId = [id](const Pass& p) { return p.id == id; };
  std::erase_if(list.added, hasId);
  std::erase_if(list.addedPainters, hasId);
  if (!list.running) {
    std::erase_if(list.passes, hasId);
    std::erase_if(list.painters, hasId);
    return;
  }
  Flag(list.passes, id, list.anyRemoved);
  Flag(list.painters, id, list.anyRemoved);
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
    if (targetOpen)
      RunMerged(list);
    else
      for (Pass& pass : list.passes) Run(pass);  // passes added meanwhile wait outside the list
  }
  if (list.anyRemoved) [[unlikely]] {
    auto removed = [](const Pass& p) { return p.removed; };
    std::erase_if(list.passes, removed);
    std::erase_if(list.painters, removed);
    list.anyRemoved = false;
  }
  if (!list.added.empty() || !list.addedPainters.empty()) [[unlikely]] {
    TakeAdded(list.added, list.passes);
    TakeAdded(list.addedPainters, list.painters);
  }
}

}  // namespace tf
