#pragma once
// Playable: one scene that holds several authored levels and shows one of them. The one shown is
// the stored "SelectedULevels"; the next button moves to the following one, after the last back
// to the first, and reloads the scene.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"

namespace tf {
class GameObject;
}

class Playable : public tf::Behaviour {
 public:
  /// The levels of the scene, authored inactive.
  std::vector<tf::Ref<tf::GameObject>> allLevels;
  /// The level chosen last by the next button.
  std::int32_t currentLevel = 0;

  /// Shows the stored level; a stored index the list no longer has shows the first.
  void Start() override;
  /// Stores the following level (wrapping to 0) and reloads the active scene. Main thread.
  void clickOnNextButton();

  /// Stored-setting key of the level shown.
  static constexpr const char* SelectedKey = "SelectedULevels";
};
