#include "game/flow/hint_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"

void HintManager::Start() {
  if (!Hand || !startpos) return;
  startpos->SetPosition(Hand->position());
  Pass();
}

void HintManager::Pass() {
  if (!Hand) return;
  std::vector<tf::Vector3> path;
  for (const auto& point : points)
    if (point) path.push_back({point->position().x, point->position().y, -6});
  tf::Tweens::Scale(*Hand, 0.6f, Timer);
  tf::PathOptions options;
  options.type = tf::PathType::Linear;
  options.mode = tf::PathMode::TopDown2D;
  options.resolution = 10;
  tf::Ref<HintManager> self = this;
  tf::Tweens::Path(*Hand, path, Timer, options).OnComplete([self] {
    if (!self || !self->Hand || !self->startpos) return;
    if (auto* sprite = self->Hand->gameObject().GetComponent<tf::SpriteRenderer>()) sprite->SetEnabled(true);
    tf::Vector3 start = self->startpos->position();
    self->Hand->SetPosition(start);
    self->Hand->SetLocalScale({0.5f, 0.5f, 0.5f});
    self->Hand->SetPosition({start.x, start.y, -6});
    self->Pass();
  });
}

TF_REGISTER(HintManager) {
  type.Base<tf::Behaviour>()
      .Field("Hand", &HintManager::Hand)
      .Field("points", &HintManager::points)
      .Field("Timer", &HintManager::Timer)
      .Field("startpos", &HintManager::startpos);
}
