/*
 * Sets the remote keys' defaults; before it runs, ShowToolsInSecondLevel reads false and
 * LevelManager drops the second level's tool panel.
 */
#include "game/flow/in_game_remote_settings.h"

void InGameRemoteSettings::RegisterDefaults() {
  RateUsLevelNo.SetDefault(3);
  ShowAdAfterLevel.SetDefault(3);
  HighTargetFrameRate.SetDefault(false);
  ANROperaton.SetDefault(true);
  DisableLevelTransitioning.SetDefault(true);
  ShowToolsInSecondLevel.SetDefault(true);
}
