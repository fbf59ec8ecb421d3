#include "platform/input/input.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/input/input_script.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/engine/module_wakers.h"

namespace tf {
namespace {

struct State {
  std::mutex queueMutex;
  std::vector<PointerEvent> queue;
  Vector2 queuedScroll;
  // Something was fed since the last take, so a frame without input skips the lock. Set under
  // the lock; an event fed while a frame tests it is taken the next frame.
  std::atomic<bool> fed{false};
  Vector2 scroll;
  // The events taken from the queue for this frame; it trades storage with `queue`, so feeding
  // and applying events takes no memory once both have grown.
  std::vector<PointerEvent> batch;
  // What this frame applied, in order, for the pointer phase, and the copy the pointer phase
  // walks (a callback may feed or apply more).
  std::vector<PointerEvent> frameEvents;
  std::vector<PointerEvent> dispatching;
  Vector2 position;
  // Moved on by every applied event and by the end of a frame's down or up flag.
  std::uint64_t version = 1;
  bool held = false;
  bool down = false;
  bool up = false;
  long long pointerFinger = -1;
  // Fingers on the screen, a handful: a list that keeps its storage as fingers come and go.
  std::vector<long long> fingers;
  Ref<Collider2D> pressed;
  std::function<bool(Vector2)> overUi;
  std::function<int(const Collider2D&)> sortingOrder;
  std::function<void(const PointerEvent&)> observer;
  // Storage for the receivers of one press callback, kept from one press to the next.
  std::vector<Ref<Behaviour>> receivers;
} state;
constinit ModuleWakers pointerWakers;

void MovePointerVersionOn() {
  ++state.version;
  pointerWakers.WakeAll();
}

void Apply(const PointerEvent& e) {
  if (e.finger >= 0) {
    auto& fingers = state.fingers;
    if (e.phase == PointerPhase::Down && std::find(fingers.begin(), fingers.end(), e.finger) == fingers.end())
      fingers.push_back(e.finger);
    if (e.phase == PointerPhase::Up) fingers.erase(std::remove(fingers.begin(), fingers.end(), e.finger), fingers.end());
    // Only the finger that went down first drives the pointer; the others only count.
    bool ownsPointer = state.held && e.finger == state.pointerFinger;
    if (e.phase == PointerPhase::Down ? state.held : !ownsPointer) return;
  }
  if (e.phase == PointerPhase::Up && !state.held) return;
  MovePointerVersionOn();
  state.position = e.position;
  if (e.phase == PointerPhase::Down && state.held) return;
  if (e.phase == PointerPhase::Down) {
    state.held = true;
    state.down = true;
    state.pointerFinger = e.finger;
  } else if (e.phase == PointerPhase::Up) {
    state.held = false;
    state.up = true;
  }
  state.frameEvents.push_back(e);
  if (state.observer) state.observer(e);
}

template <class Call>
void Guarded(Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

// Sends a press callback to the behaviours of the collider's object whose type overrides it.
template <class Hook>
void SendToObject(Collider2D& collider, std::uint16_t callback, Hook hook) {
  // The receivers as they were when the callback began: hooks may add or remove parts. The
  // list is taken out of the kept storage while it is walked, so a nested send finds its own.
  std::vector<Ref<Behaviour>> receivers = std::move(state.receivers);
  receivers.clear();
  for (const auto& c : collider.gameObject().components())
    if (c->Receives(callback)) receivers.emplace_back(static_cast<Behaviour*>(c.get()));
  for (const Ref<Behaviour>& ref : receivers)
    if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) Guarded([&] { hook(*b); });
  receivers.clear();
  state.receivers = std::move(receivers);
}

void Dispatch(const PointerEvent& e) {
  if (e.phase == PointerPhase::Down) {
    state.pressed = nullptr;
    if (state.overUi && state.overUi(e.position)) return;
    if (Collider2D* c = Input::ColliderUnderPointer(e.position)) {
      state.pressed = c;
      SendToObject(*c, Component::kMouseDownCallback, [](Behaviour& b) { b.OnMouseDown(); });
    }
  } else if (e.phase == PointerPhase::Up) {
    Ref<Collider2D> pressed = state.pressed;
    state.pressed = nullptr;
    Collider2D* c = pressed.get();
    if (!c) return;
    bool over = Input::ColliderUnderPointer(e.position) == c;
    SendToObject(*c, Component::kMouseUpCallback, [](Behaviour& b) { b.OnMouseUp(); });
    if (over && pressed) SendToObject(*pressed.get(), Component::kMouseUpAsButtonCallback,
                                         [](Behaviour& b) { b.OnMouseUpAsButton(); });
  }
}

// Runs late in the platform-events phase so that the window's event pump has fed this frame.
class InputModule final : public EngineModule {
 public:
  InputModule() : EngineModule(1000, PhasesOf<InputModule>()) {}
  void Startup() override { Input::Reset(); }
  void Shutdown() override {
    InputScript::Stop();
    Input::Reset();
  }
  void PlatformEvents() override {
    // Asleep while nothing was fed, no frame flag or event of the last frame is left to clear
    // and no script plays; Feed, FeedScroll and a script's Play wake it.
    if (Idle()) return SleepIfIdle(&Idle);
    if (state.down || state.up) {
      state.down = state.up = false;
      MovePointerVersionOn();
    }
    state.frameEvents.clear();
    InputScript::FeedFrame();
    state.scroll = {};
    if (state.fed.load(std::memory_order_acquire)) ApplyFed();
  }
  void Pointer() override {
    if (!state.frameEvents.empty()) DispatchFrameEvents();
  }

 private:
  static bool Idle() {
    return !state.fed.load(std::memory_order_acquire) && !state.down && !state.up && state.frameEvents.empty() &&
           state.scroll == Vector2{} && !InputScript::IsLoaded();
  }
  // Out of line, as is the take below, so that the frames without input (most) pay a test.
  [[gnu::noinline]] static void DispatchFrameEvents() {
    state.dispatching.clear();
    state.dispatching.swap(state.frameEvents);
    for (const PointerEvent& e : state.dispatching) Dispatch(e);
  }
  [[gnu::noinline]] static void ApplyFed() {
    state.batch.clear();
    {
      std::lock_guard lock(state.queueMutex);
      state.batch.swap(state.queue);
      state.scroll = state.queuedScroll;
      state.queuedScroll = {};
      state.fed.store(false, std::memory_order_relaxed);
    }
    for (const PointerEvent& e : state.batch) Apply(e);
  }
};
InputModule inputModule;

}  // namespace

Vector3 Input::mousePosition() { return {state.position.x, state.position.y, 0}; }
bool Input::GetMouseButton(int button) { return button == 0 && state.held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && state.down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state.up; }
std::uint64_t Input::pointerVersion() { return state.version; }
void Input::WakeOnPointerChange(EngineModule& module) { pointerWakers.Add(module); }

Vector2 Input::mouseScrollDelta() { return state.scroll; }

int Input::touchCount() {
  int fingers = static_cast<int>(state.fingers.size());
  return fingers > 0 ? fingers : (state.held ? 1 : 0);
}

void Input::Feed(const PointerEvent& event) {
  {
    std::lock_guard lock(state.queueMutex);
    state.queue.push_back(event);
    state.fed.store(true, std::memory_order_release);
  }
  inputModule.Wake();
}

void Input::FeedScroll(Vector2 notches) {
  {
    std::lock_guard lock(state.queueMutex);
    state.queuedScroll = state.queuedScroll + notches;
    state.fed.store(true, std::memory_order_release);
  }
  inputModule.Wake();
}

void Input::WakeModule() { inputModule.Wake(); }

void Input::SetPointerOverUiTest(std::function<bool(Vector2)> test) { state.overUi = std::move(test); }
void Input::SetSortingOrderProvider(std::function<int(const Collider2D&)> provider) {
  state.sortingOrder = std::move(provider);
}
void Input::SetAppliedEventObserver(std::function<void(const PointerEvent&)> observer) {
  state.observer = std::move(observer);
}

Collider2D* Input::ColliderUnderPointer(Vector2 screen) {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  std::vector<Collider2D*> hits = Physics2D::OverlapPointAll({world.x, world.y});
  if (hits.empty()) return nullptr;
  auto order = [&](const Collider2D* c) { return state.sortingOrder ? state.sortingOrder(*c) : 0; };
  return *std::min_element(hits.begin(), hits.end(), [&](const Collider2D* a, const Collider2D* b) {
    float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) return za < zb;
    int oa = order(a), ob = order(b);
    if (oa != ob) return oa > ob;
    return a->serial() > b->serial();
  });
}

Collider2D* Input::pressedCollider() { return state.pressed.get(); }

void Input::Reset() {
  {
    std::lock_guard lock(state.queueMutex);
    state.queue.clear();
    state.queuedScroll = {};
    state.fed.store(false, std::memory_order_relaxed);
  }
  state.scroll = {};
  state.frameEvents.clear();
  state.position = {};
  state.held = state.down = state.up = false;
  MovePointerVersionOn();
  state.pointerFinger = -1;
  state.fingers.clear();
  state.pressed = nullptr;
}

}  // namespace tf
