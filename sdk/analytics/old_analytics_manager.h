#pragma once
// OldAnalyticsManager: four fixed level milestones, reported to Firebase (when it is ready) and
// as Adjust events:
//   level 1 "Level_x10" "k3tmzp"   level 2 "Level_x20" "vq8hdx"
//   level 3 "Level_x30" "p2jwno"   level 4 "Level_x40" "ug5kre"

class OldAnalyticsManager {
 public:
  /// Reports the milestone of the level just completed (its stored number); any other number
  /// sends nothing. Main thread.
  static void ReportAdditional_ProgressionData(int LevelNum);
};
