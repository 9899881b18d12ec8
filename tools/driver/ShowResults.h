#pragma once
#include "DriveShow.h"

/// Turns down whatever comes up over the game's results (the prompts after a game, a popup that
/// the event bar opened), as a user closes each, until the results have stood alone for two
/// seconds; fails when they stay covered.
bool ClearOverGameResults(DriveShowContext& c);
