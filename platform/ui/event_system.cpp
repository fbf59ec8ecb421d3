/*
 * Turns pointer samples into calls on UI components. Process asks HasWork, notes the input's
 * pointer version and runs Route, which takes a sample, finds the graphic under it and looks for
 * handlers from there upwards. The handlers found at a press stay in the shared state until the
 * release, so drags go to them wherever the pointer has moved since. Within one routed frame the
 * press is handled first, then the drag, then the release.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_module.h"

namespace tf {
namespace {

struct State {
  std::function<PointerSample()> source;
  bool sourceFollowsInput = true;
  // The Input pointer the sample was taken from, and whether a press on a handler is under
  // way (a held drag is routed every frame, moved or not).
  std::uint64_t sampledVersion = 0;
  bool routingPress = false;
  PointerSample sample;
  Vector2 lastPosition;
  bool consumed = false;
  Ref<GameObject> selected;
  Ref<Component> pressTarget;
  Ref<Component> dragTarget;
  Vector2 pressPosition;
  bool dragging = false;
  bool eligibleForClick = false;
  std::vector<EventSystem*> instances;
} state;

// Nearest component, from the object up to the root, that is a PointerHandler and passes the test.
// A disabled behaviour is passed over and the search goes on, so its parent may take the event. A
// null object gives null.
template <class Test>
Component* FindUp(GameObject* object, Test&& test) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && test(*h)) {
        if (!c->IsBehaviour() || static_cast<Behaviour&>(*c).isActiveAndEnabled()) return c.get();
      }
  return nullptr;
}

PointerSample FromInput() {
  Vector3 p = Input::mousePosition();
  return {{p.x, p.y}, Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)};
}

PointerHandler* AsHandler(const Ref<Component>& c) { return c ? dynamic_cast<PointerHandler*>(c.get()) : nullptr; }

// The topmost graphic under the point; the last drawn element is on top.
GameObject* Raycast(Vector2 p) {
  // The list is shared storage that the next collection overwrites, so the object is returned
  // rather than a pointer to its element.
  const std::vector<UIElement>& elements = Canvas::CollectElements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->rect.Contains(p)) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    return &it->graphic->gameObject();
  }
  return nullptr;
}

}  // namespace

EventSystem::~EventSystem() {
  auto& list = state.instances;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
void EventSystem::OnEnable() { state.instances.push_back(this); }
void EventSystem::OnDisable() {
  auto& list = state.instances;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
EventSystem* EventSystem::current() { return state.instances.empty() ? nullptr : state.instances.back(); }

EventSystem* EventSystem::currentBesides(const EventSystem* excluded) {
  for (auto it = state.instances.rbegin(); it != state.instances.rend(); ++it)
    if (*it != excluded) return *it;
  return nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() { return state.selected.get(); }
void EventSystem::SetSelectedGameObject(GameObject* object) { state.selected = object; }

bool EventSystem::IsPointerOverUI(Vector2 screen) { return Raycast(screen) != nullptr || GUI::IsOverButton(screen); }
bool EventSystem::IsPointerOverGameObject() { return IsPointerOverUI(state.sample.position); }
bool EventSystem::PressConsumedByUI() { return state.consumed; }

void EventSystem::SetPointerSource(std::function<PointerSample()> source, bool followsInput) {
  // Decided before the move below, after which `source` can no longer be tested. With no source
  // the sample is read from Input, so it follows Input by definition.
  state.sourceFollowsInput = !source || followsInput;
  state.source = std::move(source);
  state.sampledVersion = 0;
  WakeUIModule();
}
const PointerSample& EventSystem::pointer() { return state.sample; }

// The installed source and the enabled instances are carried over: enabled components have already
// had their OnEnable and would not add themselves again. The rest returns to its defaults.
void EventSystem::Reset() {
  std::function<PointerSample()> source = std::move(state.source);
  const bool followsInput = state.sourceFollowsInput;
  std::vector<EventSystem*> instances = std::move(state.instances);
  state = State{};
  state.source = std::move(source);
  state.sourceFollowsInput = followsInput;
  state.instances = std::move(instances);
  WakeUIModule();
}

namespace {

// Takes this frame's sample and routes it; apart from Process, so that the frames with nothing
// to route do not pay for what routing needs.
[[gnu::noinline]] void Route() {
  // Saved before the new sample replaces it, for the delta: from x = 100 to x = 130 gives 30.
  state.lastPosition = state.sample.position;
  state.sample = state.source ? state.source() : FromInput();
  const PointerSample& s = state.sample;
  state.consumed = false;
  PointerEventData data{s.position, state.pressPosition, s.position - state.lastPosition};

  if (s.pressed) {
    GameObject* hit = Raycast(s.position);
    state.consumed = hit != nullptr || GUI::IsOverButton(s.position);
    state.pressPosition = data.pressPosition = s.position;
    state.pressTarget = FindUp(hit, [](PointerHandler&) { return true; });
    // May differ from the press target: a button inside a scroll view takes the press while the
    // view above it takes the drag.
    state.dragTarget = FindUp(hit, [](PointerHandler& h) { return h.HandlesDrag(); });
    state.dragging = false;
    state.eligibleForClick = true;
    // Pressing a label inside a button selects the button, not the label. A press that hits no
    // graphic leaves the selection as it was.
    if (hit) state.selected = state.pressTarget ? &state.pressTarget->gameObject() : hit;
    if (PointerHandler* h = AsHandler(state.pressTarget)) h->OnPointerDown(data);
  }

  if (s.down && !s.pressed && (state.pressTarget || state.dragTarget)) {
    EventSystem* current = EventSystem::current();
    float threshold = current ? current->pixelDragThreshold : 10.0f;
    // The distance is measured from the press, not from the last frame. Pressed at (100, 100) and
    // now at (106, 108), the pointer has gone exactly 10, which starts a drag at the default
    // threshold. OnDrag follows OnBeginDrag in the same frame.
    if (!state.dragging && state.dragTarget && Vector2::Distance(s.position, state.pressPosition) >= threshold) {
      state.dragging = true;
      state.eligibleForClick = false;  // a drag is not a click, as on a phone's list
      if (PointerHandler* h = AsHandler(state.dragTarget)) h->OnBeginDrag(data);
    }
    if (state.dragging)
      if (PointerHandler* h = AsHandler(state.dragTarget)) h->OnDrag(data);
  }

  // Comes after the press branch, so a press and release within one sample still gives down, up
  // and possibly a click.
  if (s.released) {
    if (PointerHandler* h = AsHandler(state.pressTarget)) {
      h->OnPointerUp(data);
      // Handlers are compared, not graphics: pressing a button's label and releasing on its
      // background is still a click.
      Component* under = FindUp(Raycast(s.position), [](PointerHandler&) { return true; });
      if (state.eligibleForClick && under == state.pressTarget.get()) h->OnPointerClick(data);
    }
    if (state.dragging)
      if (PointerHandler* h = AsHandler(state.dragTarget)) h->OnEndDrag(data);
    state.pressTarget = nullptr;
    state.dragTarget = nullptr;
    state.dragging = false;
  }
  // Keeps HasWork true while a handler is held, even if the pointer rests. After a release both
  // targets are null, so this turns false.
  state.routingPress = s.down && (state.pressTarget || state.dragTarget);
}

}  // namespace

void EventSystem::Process() {
  if (!HasWork()) return;
  // Noted before routing, so that a pointer change made while handlers run still counts as new
  // work next time.
  state.sampledVersion = Input::pointerVersion();
  Route();
}

// The same pointer as last frame, no press or release in it (either would have moved the
// version on) and no press on a handler under way: there is nothing to route.
bool EventSystem::HasWork() {
  return !state.sourceFollowsInput || Input::pointerVersion() != state.sampledVersion || state.routingPress;
}

TF_REGISTER(EventSystem) {
  type.Base<Behaviour>().Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace tf
