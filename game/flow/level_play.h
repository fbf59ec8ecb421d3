#pragma once
// What autoplay, a run of one level and the level tests agree on about the level in play: when
// play starts (solution steps count from there), which object is the level and what it is
// called. Main thread only.

#include <string>

namespace tf {
class GameObject;
}

namespace LevelPlay {

/// The level's LevelManager reports play and no full-screen ad covers the game.
bool Started();
/// The game scene's level object, or nullptr.
tf::GameObject* Root();
/// The level's resource name (the level object's name without the "(Clone)" of its copy); ""
/// without a level.
std::string Name();
/// Whether content/Resources/Levels/<name>.json exists, listed in the catalogue or not.
bool HasResource(const std::string& name);

}  // namespace LevelPlay
