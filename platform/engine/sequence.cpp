#include "platform/engine/sequence.h"

#include <algorithm>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"

namespace tf {
namespace {
std::vector<std::unique_ptr<SequenceState>> running;
// States of ended sequences, cleared, for the next starts to reuse.
std::vector<std::unique_ptr<SequenceState>> idleStates;
std::uint64_t nextId = 1;
int ticking = 0;
// Some sequence has stopped and may wait to be freed: a frame in which none stopped skips the
// sweep over the running list.
bool stoppedSinceCollect = false;

bool IsOver(const SequenceState& s) {
  if (Time::frameCount() <= s.suspendedFrame) return false;
  switch (s.wait.kind) {
    case SequenceWait::Kind::NextFrame: return true;
    case SequenceWait::Kind::GameTime: return Time::time() >= s.wait.until - 1e-9;
    case SequenceWait::Kind::Realtime: return Time::unscaledTime() >= s.wait.until - 1e-9;
    case SequenceWait::Kind::Predicate: return s.wait.predicate();
  }
  return true;
}
}  // namespace

void SequenceScheduler::Release(SequenceState& s) {
  if (s.root) {
    s.root.destroy();
    s.root = {};
  }
  if (Behaviour* owner = s.owner.get()) --owner->runningSequences_;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (h.promise().continuation) return h.promise().continuation;
  return std::noop_coroutine();
}

void SequenceState::Suspend(std::coroutine_handle<> at, SequenceWait what) {
  resumePoint = at;
  wait = std::move(what);
  suspendedFrame = Time::frameCount();
  SequenceScheduler::Expect(wait);
}

void SequenceScheduler::Expect(const SequenceWait& wait) {
  switch (wait.kind) {
    case SequenceWait::Kind::GameTime: nextGameDue_ = std::min(nextGameDue_, wait.until - 1e-9); break;
    case SequenceWait::Kind::Realtime: nextRealDue_ = std::min(nextRealDue_, wait.until - 1e-9); break;
    case SequenceWait::Kind::NextFrame:
    case SequenceWait::Kind::Predicate: nextGameDue_ = -std::numeric_limits<double>::infinity(); break;
  }
}

detail::WaitAwaiter WaitSeconds(float seconds) {
  return {{SequenceWait::Kind::GameTime, Time::time() + seconds, {}}};
}
detail::WaitAwaiter WaitRealtime(float seconds) {
  return {{SequenceWait::Kind::Realtime, Time::unscaledTime() + seconds, {}}};
}
detail::WaitAwaiter NextFrame() { return {{SequenceWait::Kind::NextFrame, 0, {}}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{SequenceWait::Kind::Predicate, 0, std::move(predicate)}};
}
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
  return WaitUntil([op = std::move(operation)] { return op->isDone(); });
}

void SequenceScheduler::Resume(SequenceState& s) {
  s.executing = true;
  std::coroutine_handle<> point = std::exchange(s.resumePoint, {});
  point.resume();
  s.executing = false;
  if (s.root.done()) {
    if (s.root.promise().error) {
      try {
        std::rethrow_exception(s.root.promise().error);
      } catch (const std::exception& e) {
        Debug::LogException(e);
      } catch (...) {
        Debug::LogError("A timed sequence ended with an unknown exception");
      }
    }
    s.stopped = true;
    stoppedSinceCollect = true;
  }
}

SequenceHandle SequenceScheduler::Start(Behaviour& owner, Sequence sequence) {
  if (!sequence.handle_) return {};
  std::unique_ptr<SequenceState> state;
  if (idleStates.empty()) {
    state = std::make_unique<SequenceState>();
  } else {
    state = std::move(idleStates.back());
    idleStates.pop_back();
  }
  SequenceState& s = *state;
  s.id = nextId++;
  s.owner = &owner;
  s.ownerRaw = &owner;
  s.root = std::exchange(sequence.handle_, {});
  s.root.promise().state = &s;
  s.resumePoint = s.root;
  ++owner.runningSequences_;
  running.push_back(std::move(state));
  const SequenceHandle handle{s.id};
  Resume(s);
  if (s.stopped && ticking == 0) Collect();  // frees `s`
  return handle;
}

void SequenceScheduler::Stop(Behaviour& owner, SequenceHandle handle) {
  for (auto& s : running)
    if (s->id == handle.id && s->ownerRaw == &owner) s->stopped = stoppedSinceCollect = true;
  if (ticking == 0) Collect();
}

void SequenceScheduler::StopOwnedBy(Behaviour& owner) {
  for (auto& s : running)
    if (s->ownerRaw == &owner) s->stopped = stoppedSinceCollect = true;
  if (ticking == 0) Collect();
}

void SequenceScheduler::RunDue() {
  ++ticking;
  // The bounds are gathered again from what still waits after this pass: the sequences left
  // waiting below, and those that suspend meanwhile (resumed or started), through Suspend.
  nextGameDue_ = nextRealDue_ = std::numeric_limits<double>::infinity();
  // Sequences started during this pass have suspendedFrame == now and wait for the next frame.
  for (size_t i = 0; i < running.size(); ++i) {
    SequenceState& s = *running[i];
    if (s.stopped || !s.owner) {
      s.stopped = stoppedSinceCollect = true;
      continue;
    }
    if (IsOver(s))
      Resume(s);
    else
      Expect(s.wait);
  }
  --ticking;
  Collect();
}

void SequenceScheduler::Collect() {
  // A sequence that stops itself is freed once it has suspended, never from inside its body.
  if (!stoppedSinceCollect) return;
  stoppedSinceCollect = false;
  // The list of what is freed keeps its storage between sweeps; a sweep started by a sequence's
  // teardown below finds it taken and makes its own.
  static std::vector<std::unique_ptr<SequenceState>> spare;
  std::vector<std::unique_ptr<SequenceState>> freed = std::move(spare);
  freed.clear();
  for (auto& s : running) {
    if (!s->stopped && s->owner) continue;
    s->stopped = true;
    if (s->executing) {
      stoppedSinceCollect = true;  // freed by a later sweep, once it has suspended
      nextGameDue_ = -std::numeric_limits<double>::infinity();
    } else
      freed.push_back(std::move(s));
  }
  if (!freed.empty()) {
    running.erase(std::remove(running.begin(), running.end(), nullptr), running.end());
    for (auto& s : freed) {
      Release(*s);
      *s = SequenceState{};
      idleStates.push_back(std::move(s));
    }
    freed.clear();
  }
  spare = std::move(freed);
}

size_t SequenceScheduler::RunningCount() { return running.size(); }

void SequenceScheduler::Reset() {
  for (auto& s : running) s->stopped = true;
  stoppedSinceCollect = true;
  ticking = 0;
  Collect();
  running.clear();
  nextGameDue_ = nextRealDue_ = std::numeric_limits<double>::infinity();
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
  if (!gameObject().activeInHierarchy()) {
    Debug::LogError("Sequence couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  return SequenceScheduler::Start(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) { SequenceScheduler::Stop(*this, handle); }

void Behaviour::StopAllSequences() {
  if (runningSequences_ > 0) SequenceScheduler::StopOwnedBy(*this);
}

}  // namespace tf
