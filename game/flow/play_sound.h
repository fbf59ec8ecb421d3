#pragma once
// PlaySound: a press sound that stays silent while the level's tool panel is offered.

#include "platform/engine/component.h"

namespace tf {
class AudioSource;
}

class PlaySound : public tf::Behaviour {
 public:
  tf::Ref<tf::AudioSource> soundEffect;
  void OnMouseDown() override;
  void OnMouseUp() override;
};
