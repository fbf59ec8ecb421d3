#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/renderer.h"
#include "platform/render/animation_clip.h"
#include "platform/render/graphics.h"
#include "platform/render/overlays.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/label_cache.h"
#include "platform/ui/toast.h"
#include "platform/ui/ui_module.h"

namespace tf {
namespace {

std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}

void Remove(Canvas* c) {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// The component as a Graphic, or nullptr. Whether a type is a Graphic depends on the type alone,
// so the answer is remembered per type: dynamic_cast to a base with subclasses searches the class
// hierarchy every time, and the walk asks it of every component under every canvas.
Graphic* AsGraphic(Component* component) {
  struct Known {
    const std::type_info* type;
    bool graphic;
  };
  static std::vector<Known> known;  // the handful of component types that sit in a UI
  const std::type_info* type = &typeid(*component);
  for (const Known& k : known)
    if (k.type == type) return k.graphic ? static_cast<Graphic*>(component) : nullptr;
  Graphic* graphic = dynamic_cast<Graphic*>(component);
  known.push_back({type, graphic != nullptr});
  return graphic;
}

// Lays the hierarchy out on the way down: each element's rectangle is placed in its parent's,
// which the walk has just computed, as RectTransform::ScreenRect would place it from the top.
struct WalkFrame {
  UIRect rect;
  float scale = 1;
  bool clipped = false;
  UIRect clip;
};

void Walk(const Transform& node, bool isCanvas, WalkFrame parent, std::vector<UIElement>& out) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  const RectTransform* own = object.GetComponent<RectTransform>();
  WalkFrame here = parent;
  // The canvas itself covers the screen whatever its own rectangle says.
  auto layOut = [&] {
    if (!isCanvas && own) here.rect = own->RectIn(parent.rect, parent.scale, here.scale);
  };
  layOut();
  // A graphic or mask without a rectangle gets a default one, as it would on first use.
  auto ensureRect = [&] {
    if (own) return;
    own = &RectTransform::Of(object);
    layOut();
  };
  // Indexing: adding the rectangle extends the list being walked.
  const auto& components = object.components();
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* g = AsGraphic(components[i].get()); g && g->isActiveAndEnabled()) {
      ensureRect();
      out.push_back({g, here.rect, parent.clipped, parent.clip});
    }
  if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
    ensureRect();
    here.clip = parent.clipped ? parent.clip.Intersect(here.rect) : here.rect;
    here.clipped = true;
  }
  for (int i = 0; i < node.childCount(); ++i) {
    const Transform& child = *node.GetChild(i);
    // A nested canvas draws in its own turn.
    if (child.gameObject().GetComponent<Canvas>()) continue;
    Walk(child, false, here, out);
  }
}

}  // namespace

Canvas::~Canvas() { Remove(this); }
void Canvas::OnEnable() { Enabled().push_back(this); }
void Canvas::OnDisable() { Remove(this); }

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float byWidth = std::log2(Screen::width() / referenceResolution.x);
  float byHeight = std::log2(Screen::height() / referenceResolution.y);
  return std::pow(2.0f, byWidth + (byHeight - byWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

const std::vector<Canvas*>& Canvas::Sorted() {
  static std::vector<Canvas*> out;
  out.assign(Enabled().begin(), Enabled().end());
  // A handful of canvases: an insertion sort keeps equal orders as they were and, unlike
  // std::stable_sort, needs no scratch memory.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
  return out;
}

void Canvas::Collect(std::vector<UIElement>& out) const {
  // Pixels per unit come from the object's first canvas, as they do for its elements' layout.
  const Canvas* first = gameObject().GetComponent<Canvas>();
  WalkFrame screen{{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                   first ? first->scaleFactor() : scaleFactor()};
  Walk(transform(), true, screen, out);
}

void Canvas::CollectAll(std::vector<UIElement>& out) {
  out.clear();
  for (Canvas* c : Sorted()) c->Collect(out);
}

const std::vector<UIElement>& Canvas::CollectElements() {
  static std::vector<UIElement> elements;
  CollectAll(elements);
  return elements;
}

void Canvas::DrawAll() {
  if (!Graphics::IsOpen()) return;
  // Storage of its own: a graphic's Draw may test the pointer against the UI.
  static std::vector<UIElement> elements;
  CollectAll(elements);
  for (const UIElement& e : elements) {
    if (e.clipped) {
      if (e.clip.width <= 0 || e.clip.height <= 0) continue;
      Graphics::SetClip(e.clip.x, Screen::height() - e.clip.y - e.clip.height, e.clip.width, e.clip.height);
    }
    e.graphic->Draw(e.rect);
    if (e.clipped) Graphics::ClearClip();
  }
}

namespace {

// The UI module lives beside Canvas so that any program drawing a canvas links it in.
// It routes the pointer to the UI in the pointer phase, ahead of the world's pointer handling
// (lower module order), and adds the UI's screen passes: canvases, then every OnGUI, then
// the toast above everything else.

// Clips animate a UI element's colour and sprite as they do a world sprite's.
AnimatedLook FindLook(GameObject& object) {
  AnimatedLook look;
  if (auto* g = object.GetComponent<Graphic>()) look.color = &g->color;
  if (auto* image = object.GetComponent<Image>()) look.sprite = &image->sprite;
  return look;
}

class UIModule final : public EngineModule {
 public:
  UIModule() : EngineModule(-500, PhasesOf<UIModule>()) {
    Input::WakeOnPointerChange(*this);
    SetAnimatedLookFinder(&FindLook);
    Overlays::AddPainter([] { Canvas::DrawAll(); }, Overlays::CanvasOrder);
    Overlays::Add([] { GUI::RunPass(); }, Overlays::GuiOrder);
    Overlays::Add([] { Toast::RunPass(); }, Overlays::ToastOrder);
  }
  void Startup() override {
    // Presses the UI takes never reach the world's colliders, and a collider's sorting order is
    // that of the renderer on its object.
    Input::SetPointerOverUiTest([](Vector2 screen) { return EventSystem::IsPointerOverUI(screen); });
    Input::SetSortingOrderProvider([](const Collider2D& collider) {
      auto* r = collider.gameObject().GetComponent<Renderer>();
      return r ? r->sortingOrder : 0;
    });
    EventSystem::Reset();
    GUI::Reset();
    Toast::Clear();
  }
  void Shutdown() override { LabelCache::Clear(); }
  void Pointer() override { EventSystem::Process(); }
  void EndOfFrame() override {
    LabelCache::Sweep();
    // Asleep, in the pointer phase too, while nothing is left to route and no caption to
    // sweep; a pointer change, a new pointer source or a cached caption wakes it.
    if (Idle()) SleepIfIdle(&Idle);
  }

 private:
  static bool Idle() { return !EventSystem::HasWork() && LabelCache::Size() == 0; }
};
UIModule module;

}  // namespace

void WakeUIModule() { module.Wake(); }

TF_REGISTER(Canvas) {
  type.Base<Behaviour>()
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

TF_REGISTER(RectMask2D) { type.Base<Behaviour>(); }

}  // namespace tf
