#include "game/mechanics/joint_loss/joint_break_check.h"

#include <fmt/format.h>

#include "platform/engine/debug.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(JointBreakCheck) {
  type.Base<JointLossWatcher>()
      .Field("initialPos", &JointBreakCheck::initialPos)
      .Field("OnBreak", &JointBreakCheck::OnBreak)
      .Field("DiffValue", &JointBreakCheck::DiffValue);
}

void JointBreakCheck::Arm() { initialPos = transform().position(); }

void JointBreakCheck::BeforeLossCheck() {
  float moved = tf::Vector3::Distance(transform().position(), initialPos);
  tf::Debug::Log(fmt::format("{}  pos difference of {}", moved, name()));
  if (DiffValue < moved) DestroyOwnJoint();
}

void JointBreakCheck::OnJointLost() {
  PlayJointBreakSound();
  OnBreak.Invoke();
}
