#pragma once
#include <functional>

#include "DriveShow.h"

/// Plays on by real taps at a user's pace until `reached` holds, looking before every tap so that the
/// moment is not answered; fails after `seconds` of the game's time without it.
bool PlayUntil(DriveShowContext& c, const std::function<bool()>& reached, int seconds, const char* what);

/// Turns down whatever comes up over the game's results (the prompts after a game: an event
/// that ended, the reminders, a reward), as a user closes each, until the results have stood alone for five
/// seconds; fails when they stay covered.
bool ClearOverGameResults(DriveShowContext& c);
