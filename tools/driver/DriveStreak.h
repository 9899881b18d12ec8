#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// The daily win streak as the driver reports it: the run, its days this week, the freezes.
namespace DriveStreak {
/// False with a reason when the app has no daily streak.
bool Read(nlohmann::ordered_json& out, std::string& error);
}  // namespace DriveStreak
