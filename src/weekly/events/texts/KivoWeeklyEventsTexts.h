#pragma once
#include "util/localization/LocKey.h"

/// The text keys of the weekly event's manager, prompts and message boxes.
namespace kivo_weekly_events_texts {
// The label before the time left, while the week runs and once it is done.
constexpr LocKey::Kivo RUNNING_LABEL = LocKey::KivoKey("WEEKLY_EVENTS_ENDS_IN");
constexpr LocKey::Kivo COMPLETED_LABEL = LocKey::KivoKey("WEEKLY_EVENTS_NEXT_EVENT_IN");
constexpr LocKey::Kivo EVENT_OVER = LocKey::KivoKey("WEEKLY_EVENTS_EVENT_OVER");
/// {0} seconds.
constexpr LocKey::Kivo TIME_SECONDS = LocKey::KivoKey("WEEKLY_EVENTS_TIME_SECONDS");
/// {0} minutes, {1} seconds.
constexpr LocKey::Kivo TIME_MINUTES_SECONDS = LocKey::KivoKey("WEEKLY_EVENTS_TIME_MINUTES_SECONDS");
/// {0} hours, {1} minutes.
constexpr LocKey::Kivo TIME_HOURS_MINUTES = LocKey::KivoKey("WEEKLY_EVENTS_TIME_HOURS_MINUTES");
/// {0} days, {1} hours.
constexpr LocKey::Kivo TIME_DAYS_HOURS = LocKey::KivoKey("WEEKLY_EVENTS_TIME_DAYS_HOURS");

// The soft-fail popup's body: why the objective is out of reach, then what the retry brings.
constexpr LocKey::Kivo SOFT_FAIL_NO_MOVES = LocKey::KivoKey("DEAL_OBJECTIVE_SOFT_FAIL_NO_MOVES");
constexpr LocKey::Kivo SOFT_FAIL_OUT_OF_REACH = LocKey::KivoKey("DEAL_OBJECTIVE_SOFT_FAIL_OUT_OF_REACH");
constexpr LocKey::Kivo SOFT_FAIL_REPLAY_HINT = LocKey::KivoKey("DEAL_OBJECTIVE_SOFT_FAIL_REPLAY_HINT");
constexpr LocKey::Kivo SOFT_FAIL_EASIER_HINT = LocKey::KivoKey("DEAL_OBJECTIVE_SOFT_FAIL_EASIER_HINT");

// The weekly map's play button: the level reached ({0}), a level behind the blocker, a finished week.
constexpr LocKey::Kivo MAP_PLAY_LEVEL = LocKey::KivoKey("WEEKLY_EVENTS_MAP_PLAY_LEVEL");
constexpr LocKey::Kivo MAP_PLAY_BLOCKED = LocKey::KivoKey("WEEKLY_EVENTS_MAP_PLAY_BLOCKED");
constexpr LocKey::Kivo MAP_PLAY_COMPLETED = LocKey::KivoKey("WEEKLY_EVENTS_MAP_PLAY_COMPLETED");
}  // namespace kivo_weekly_events_texts
