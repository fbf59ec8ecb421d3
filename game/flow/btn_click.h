#pragma once
// BtnClick: the story scene's tap target, which starts play early ("Start_Click").

#include "platform/engine/component.h"
#include "platform/engine/wired_event.h"

class BtnClick : public tf::Behaviour {
 public:
  tf::WiredEvent OnClick;
  bool onetime = true;

  void OnEnable() override;
  void OnMouseDown() override;
};
