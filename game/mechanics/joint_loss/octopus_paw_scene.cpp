#include "game/mechanics/joint_loss/octopus_paw_scene.h"

#include "game/mechanics/conventions.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(OctopusPawScene) {
  type.Base<tf::Behaviour>()
      .Field("totalPaw", &OctopusPawScene::totalPaw)
      .Field("currenOutPaw", &OctopusPawScene::currenOutPaw)
      .Operation("checkIfLevelIsDone", &OctopusPawScene::checkIfLevelIsDone)
      .Operation("CallLevelComplete", &OctopusPawScene::CallLevelComplete);
}

void OctopusPawScene::checkIfLevelIsDone() {
  // A switched-off counter ignores what level data wires to it, so it holds the win back.
  if (!enabled()) return;
  if (++currenOutPaw >= totalPaw) CallLevelComplete();
}

void OctopusPawScene::CallLevelComplete() { Mechanics::CompleteLevel(*this); }
