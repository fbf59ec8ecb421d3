#include "game/flow/hint_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"

void HintManager::Start() {
  if (!Hand || !startpos) return;
  startpos->SetPosition(Hand->position());
  PlayPasses();
}

// Every pass runs the same path from the same start with the same pulse, so one looping pair
// of tweens plays them all: a looped tween restarts from its start values, which are the hand at
// startpos and its first scale, and the passes take no new memory however long the hint shows.
void HintManager::PlayPasses() {
  if (!Hand) return;
  std::vector<tf::Vector3> path;
  for (const auto& point : points)
    if (point) path.push_back({point->position().x, point->position().y, -6});
  tf::Tweens::Scale(*Hand, 0.6f, Timer).SetLoops(-1, tf::LoopType::Restart);
  tf::PathOptions options;
  options.type = tf::PathType::Linear;
  options.mode = tf::PathMode::TopDown2D;
  options.resolution = 10;
  tf::Tweens::Path(*Hand, std::move(path), Timer, options).SetLoops(-1, tf::LoopType::Restart);
  Invoke("ShowHand", Timer);
}

void HintManager::ShowHand() {
  if (!Hand) return;
  if (auto* sprite = Hand->gameObject().GetComponent<tf::SpriteRenderer>()) sprite->SetEnabled(true);
}

TF_REGISTER(HintManager) {
  type.Base<tf::Behaviour>()
      .Field("Hand", &HintManager::Hand)
      .Field("points", &HintManager::points)
      .Field("Timer", &HintManager::Timer)
      .Field("startpos", &HintManager::startpos)
      .Operation("ShowHand", &HintManager::ShowHand);
}
