#include "platform/engine/delayed_calls.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/debug.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {
struct Call {
  Ref<Behaviour> target;
  const Behaviour* targetRaw;
  const OperationInfo* operation;
  double due;
  float repeat;  // 0 for a single call
  std::uint64_t order;
  bool cancelled = false;
};
std::vector<Call> calls;
// The calls of the running Tick that have not run yet. A call made earlier in the batch may
// cancel them, so cancelling marks these too and each is checked just before it runs.
std::vector<Call> dueNow;
std::uint64_t nextOrder = 0;

template <class Match>
void Cancel(Match&& match) {
  for (Call& c : calls)
    if (match(c)) c.cancelled = true;
  for (Call& c : dueNow)
    if (match(c)) c.cancelled = true;
}

bool Pending(const Call& c) { return !c.cancelled && c.target; }

// False when the operation cannot be called (logged).
bool Schedule(Behaviour& b, std::string_view operation, float seconds, float repeat) {
  const TypeInfo* info = TypeRegistry::Find(typeid(b));
  const OperationInfo* op = info ? info->FindOperation(operation) : nullptr;
  if (!op || !op->argumentKind.empty()) {
    Debug::LogError("Trying to Invoke method: " + std::string(info ? info->name : "?") + "." +
                    std::string(operation) + " couldn't be called.");
    return false;
  }
  calls.push_back({Ref<Behaviour>(&b), &b, op, Time::time() + seconds, repeat, nextOrder++});
  return true;
}
}  // namespace

void Behaviour::Invoke(std::string_view operation, float seconds) {
  if (Schedule(*this, operation, seconds, 0))
    DelayedCalls::earliestDue_ = std::min(DelayedCalls::earliestDue_, Time::time() + seconds);
}

void Behaviour::InvokeRepeating(std::string_view operation, float seconds, float repeatSeconds) {
  if (Schedule(*this, operation, seconds, std::max(repeatSeconds, 1e-4f)))
    DelayedCalls::earliestDue_ = std::min(DelayedCalls::earliestDue_, Time::time() + seconds);
}

void Behaviour::CancelInvoke() {
  Cancel([&](const Call& c) { return c.targetRaw == this; });
}

void Behaviour::CancelInvoke(std::string_view operation) {
  Cancel([&](const Call& c) { return c.targetRaw == this && c.operation->name == operation; });
}

bool Behaviour::IsInvoking(std::string_view operation) const {
  auto mine = [&](const Call& c) { return c.targetRaw == this && Pending(c) && c.operation->name == operation; };
  return std::any_of(calls.begin(), calls.end(), mine) || std::any_of(dueNow.begin(), dueNow.end(), mine);
}

void DelayedCalls::RunDue() {
  double now = Time::time();
  // The batch is gathered in dueNow itself, which keeps its memory from one frame to the next:
  // a repeating call costs no allocation when it comes round.
  for (Call& c : calls)
    if (!c.cancelled && c.target && c.due <= now + 1e-9) dueNow.push_back(c);
  std::sort(dueNow.begin(), dueNow.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // Single calls leave the list before they run, so a call may schedule itself again.
  calls.erase(std::remove_if(calls.begin(), calls.end(),
                             [&](const Call& c) {
                               return c.cancelled || !c.target || (c.repeat == 0 && c.due <= now + 1e-9);
                             }),
              calls.end());
  earliestDue_ = std::numeric_limits<double>::infinity();
  for (Call& c : calls) {
    if (c.repeat > 0)
      while (c.due <= now + 1e-9) c.due += c.repeat;
    earliestDue_ = std::min(earliestDue_, c.due);
  }
  // Indexing, not iterators: a call may schedule others, which go to `calls`, not here.
  for (size_t i = 0; i < dueNow.size(); ++i) {
    if (!Pending(dueNow[i])) continue;
    dueNow[i].cancelled = true;  // taken: no longer pending
    Behaviour* target = dueNow[i].target.get();
    const OperationInfo* operation = dueNow[i].operation;
    try {
      operation->call(*target, OperationArgument{});
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
  dueNow.clear();
}

size_t DelayedCalls::PendingCount() {
  // A due repeating call is still in `calls` too; count it once.
  auto single = [](const Call& c) { return Pending(c) && c.repeat == 0; };
  return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), Pending) +
                             std::count_if(dueNow.begin(), dueNow.end(), single));
}

void DelayedCalls::Reset() {
  calls.clear();
  dueNow.clear();
  earliestDue_ = std::numeric_limits<double>::infinity();
}

}  // namespace tf
