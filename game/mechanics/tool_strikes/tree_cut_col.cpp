/*
 * Takes a tree through two strokes with a reset between them. OnTriggerEnter2D accepts a stroke,
 * shuts down dragging and the marker, and uses currentCut to choose what follows: oneHit after the
 * first, levelComplete after the second. oneHit slides the axe back and then calls
 * ReadyForSecondStroke, which restores what the stroke switched off and sets onetime again.
 * Nothing re-arms the tree after the second stroke.
 */
#include "game/mechanics/tool_strikes/tree_cut_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animation.h"
#include "platform/render/render_tweens.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "sdk/core/number_text.h"

namespace {
constexpr float MinSpeed = 10;
constexpr int Cuts = 2;
constexpr int WoodPieces = 4;
constexpr float MarkerY = -3.2f;
// Where the handle waits for the second stroke; the axe, still hung on it, comes back there.
constexpr tf::Vector3 HandleRest{0, 6.684209f, 0};

// Null when there is no controller instance or it has no Dragger, so callers test the result.
tf::GameObject* Handle() { return _MainController::instance ? _MainController::instance->Dragger.get() : nullptr; }
}  // namespace

TF_REGISTER(TreeCutCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &TreeCutCol::onetime)
      .Field("treeResetPos", &TreeCutCol::treeResetPos)
      .Field("treeCutAnimation", &TreeCutCol::treeCutAnimation)
      .Field("allWoods", &TreeCutCol::allWoods)
      .Field("greenDetectort", &TreeCutCol::greenDetectort)
      .Field("secondWood", &TreeCutCol::secondWood)
      .Field("axe", &TreeCutCol::axe)
      .Field("_Col", &TreeCutCol::_Col)
      .Field("cutSound", &TreeCutCol::cutSound)
      .Field("PushIndi", &TreeCutCol::PushIndi)
      .Field("vilocity", &TreeCutCol::vilocity)
      .Field("currentCut", &TreeCutCol::currentCut)
      .Operation("oneHit", &TreeCutCol::oneHit)
      .Operation("levelComplete", &TreeCutCol::levelComplete)
      .Check([](const TreeCutCol& tree) {
        std::string problem = ToolStrikes::TooFew("treeCutAnimation", tree.treeCutAnimation.size(), Cuts);
        // Reports one problem at a time: allWoods is measured only when treeCutAnimation has its
        // two entries.
        return problem.empty() ? ToolStrikes::TooFew("allWoods", tree.allWoods.size(), WoodPieces) : problem;
      });
}

void TreeCutCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!ToolStrikes::IsStrikingPart(other)) return;
  const tf::Vector2 v = ToolStrikes::VelocityOf(vilocity);
  tf::Debug::Log(Monetization::FormatNumber(v.Magnitude()));
  // A velocity of (0, -12) cuts; (0, 12) fails on direction, and (6, -8) fails because its
  // magnitude is exactly 10.
  if (!onetime || !(v.Magnitude() > MinSpeed) || !(v.y < 0)) return;

  HapticPulse::IfEnabled(&gameObject());
  onetime = false;
  if (LevelManager::instance && LevelManager::instance->GamePlayDragSound)
    LevelManager::instance->GamePlayDragSound->Stop();
  // currentCut is still the number of earlier cuts here, so the first stroke plays entry 0 and the
  // second entry 1.
  if (currentCut < static_cast<int>(treeCutAnimation.size()) && treeCutAnimation[currentCut])
    treeCutAnimation[currentCut]->Play();
  if (cutSound) cutSound->Play();

  // Ends the drag in progress as well as disabling the behaviour; ReadyForSecondStroke enables the
  // axe again but leaves Dragg false.
  if (axe) {
    axe->SetEnabled(false);
    axe->Dragg = false;
  }
  if (greenDetectort) greenDetectort->SetActive(false);
  Mechanics::DeactivateDragger();
  if (_Col) _Col->SetEnabled(false);

  ++currentCut;
  // Now counts this stroke: 1 leads to the reset after 1 s, 2 to the win after 0.5 s.
  if (currentCut == 1) {
    Invoke("oneHit", 1.0f);
  } else if (currentCut >= Cuts) {
    if (greenDetectort) greenDetectort->SetActive(false);
    Invoke("levelComplete", 0.5f);
  }
}

void TreeCutCol::oneHit() {
  // With no axe there is no tween whose end could continue the reset, so it continues at once.
  if (!axe) {
    ReadyForSecondStroke();
    return;
  }
  // The tween moves the axe, not this tree, so its callback holds a Ref and tests it before
  // calling back.
  tf::Ref<TreeCutCol> self(this);
  tf::Tweens::LocalMoveY(axe->transform(), 0, 0.3f).OnComplete([self] {
    if (self) self->ReadyForSecondStroke();
  });
}

void TreeCutCol::ReadyForSecondStroke() {
  if (secondWood) secondWood->SetActive(false);
  // Indices 2 and 3 only; entries past the fourth are left as they are.
  for (int i = 2; i < WoodPieces && i < static_cast<int>(allWoods.size()); ++i)
    if (allWoods[i]) allWoods[i]->gameObject().SetActive(true);
  if (greenDetectort) {
    // Only the height changes; the marker keeps its x and z.
    tf::Vector3 at = greenDetectort->transform().position();
    at.y = MarkerY;
    greenDetectort->transform().SetPosition(at);
    greenDetectort->SetActive(true);
  }
  if (treeResetPos) transform().SetPosition(treeResetPos->position());
  tf::GameObject* handle = Handle();
  // The handle is moved while the axe is still disabled, and before the lines are reset and the
  // handle is shown again.
  if (handle) handle->transform().SetPosition(HandleRest);
  if (axe) axe->resetLines();
  onetime = true;
  if (axe) axe->SetEnabled(true);
  if (PushIndi) PushIndi->SetActive(true);
  if (handle) handle->SetActive(true);
  if (_Col) _Col->SetEnabled(true);
}

void TreeCutCol::levelComplete() {
  // The fades take 0.5 s and are not waited for; CompleteLevel is called in the same step.
  for (const auto& wood : allWoods)
    if (wood) tf::RenderTweens::Fade(*wood, 0, 0.5f);
  Mechanics::CompleteLevel(*this);
}
