#pragma once
// The selection path of autoplay: what a returning player does with the level list. With the
// progress at level 5 it opens the selection screen, picks the third button as a press would,
// wins that level with its solution in selection mode, and checks what the flow owes that
// level: the "Selection" level events for "Level_3" (Sim_Screen, Start, Complete), the
// "LevelSelect" interstitial, no progression report and unmoved counters (an older level), and
// main progression again afterwards. One line, as autoplay prints per level.
//
// The caller has booted the game to its game scene (autoplay does, before or after its levels).

#include <iosfwd>

struct AutoplayLimits;

/// 0 when every check holds, 1 otherwise (the line says what differs). Main thread.
int RunSelectionPath(std::ostream& out, const AutoplayLimits& limits);
