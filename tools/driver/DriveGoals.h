#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// The daily goals as the driver reports them: the refresh time, today's goals with their
/// state and progress, yesterday's, and the award counters.
namespace DriveGoals {
/// False with a reason when the app has no daily goals.
bool Read(nlohmann::ordered_json& out, std::string& error);
}  // namespace DriveGoals
