#pragma once
#include "DriveShow.h"

/// Turns down whatever comes up over the game's results (the prompts after a game: an event
/// that ended, the reminders, a reward), as a user closes each, until the results have stood alone for five
/// seconds; fails when they stay covered.
bool ClearOverGameResults(DriveShowContext& c);
