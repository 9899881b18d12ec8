#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// The daily goals as the driver reports them: the refresh time, today's goals with their
/// state and progress, yesterday's, and the award counters; with the lifetime achievements on,
/// those too.
namespace DriveGoals {
/// False with a reason when the app has no daily goals. The option "achievements" first turns
/// the lifetime achievements on (OpenAchievements).
bool Read(const std::string& option, nlohmann::ordered_json& out, std::string& error);
/// Turns on the lifetime achievements that this game keeps off, as a game whose goals manager
/// offers them would: a card-game goals manager takes over the daily goals' saved state and the
/// achievements of the shipped library load beside it, and the goals screen becomes the tabbed one.
/// Does nothing when they are on already.
bool OpenAchievements(std::string& error);
}  // namespace DriveGoals
