/*
 * Tracks the enabled renderers and hands them out in drawing order, and settles which material
 * each one draws with. OnEnable lists a renderer under a fresh serial; OnDisable and the
 * destructor take it off, so an override of either hook has to call the base one. The list itself
 * stays in enabling order, because Sorted orders a copy.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"

namespace tf {
namespace {

std::vector<Renderer*>& Enabled() {
  static std::vector<Renderer*> list;
  return list;
}
std::uint64_t serial = 0;

}  // namespace

Vector2 RenderView::ToDraw(Vector3 world) const {
  Vector3 s = camera->WorldToScreenPoint(world);
  return Graphics::ToDraw({s.x, s.y});
}

Renderer::~Renderer() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::OnEnable() {
  // Enabling again gives a higher serial, which moves the renderer behind its equals in drawing
  // order.
  enableSerial_ = ++serial;
  Enabled().push_back(this);
}

void Renderer::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::SetSharedMaterial(Material* material) {
  sharedMaterial = material;
  // Pointers handed out earlier by material() dangle after this.
  instance_.reset();
}

Material* Renderer::material() {
  if (!instance_) {
    // A copy, so later edits to the shared material do not reach this renderer once its instance
    // exists.
    instance_ = sharedMaterial ? std::make_unique<Material>(*sharedMaterial) : std::make_unique<Material>();
  }
  return instance_.get();
}

Material* Renderer::activeMaterial() const { return instance_ ? instance_.get() : sharedMaterial; }

float Renderer::SortDepth() const { return transform().position().z; }

std::vector<Renderer*> Renderer::Sorted() {
  std::vector<Renderer*> out = Enabled();
  // Two renderers of order 0 at z 5 and z 1 draw in that sequence, and one of order 1 follows both
  // whatever its z.
  std::stable_sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    float da = a->SortDepth(), db = b->SortDepth();
    if (da != db) return da > db;
    return a->enableSerial_ < b->enableSerial_;
  });
  return out;
}

TF_REGISTER(Renderer) {
  type.Base<Behaviour>().Field("sortingOrder", &Renderer::sortingOrder).Field("material", &Renderer::sharedMaterial);
}

}  // namespace tf
