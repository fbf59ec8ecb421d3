#pragma once
// ArrowsOffset: scrolls a shared material's texture downwards, so every arrow drawn with that
// material moves together. At speed 1 the texture travels 1/15 of its repeat per second.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"

class ArrowsOffset : public tf::Behaviour {
 public:
  /// Repeats per 15 s of game time; negative scrolls upwards.
  float speed = 1;
  /// The material to scroll; shared by every renderer that uses it. Nothing scrolls without one.
  tf::Material* sharedMat = nullptr;

  /// Advances the offset by this frame's game time; it keeps its value across activations.
  void LateUpdate() override;

 private:
  tf::Vector2 offset;
  std::string texID = tf::Material::MainTex;
};
