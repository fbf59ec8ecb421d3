#pragma once
// CowScene: the cow of the story picture. Tapping it flashes the screen, swaps the story and
// play scenes for the cow's own play scene and reports the level's start to analytics.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class GameObject;
}

class CowScene : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> StoryScene;
  tf::Ref<tf::GameObject> PlayScene;
  tf::Ref<tf::GameObject> CowPlayScene;

  /// A press begun and released over the cow starts the switch; a second tap starts it again.
  void OnMouseUpAsButton() override;

 private:
  tf::Sequence SwitchToCowPlay();
};
