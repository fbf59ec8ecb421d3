#include "game/mechanics/joint_loss/joint_break_check.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <iterator>
#include <string_view>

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
  // A line every physics step: it is set on the stack, so writing it takes no memory, and its
  // format is read once, when compiling.
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), FMT_COMPILE("{}  pos difference of {}"), moved, name());
  tf::Debug::Log(std::string_view(line.data(), line.size()));
  if (DiffValue < moved) DestroyOwnJoint();
}

void JointBreakCheck::OnJointLost() {
  PlayJointBreakSound();
  OnBreak.Invoke();
}
