#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// The league ladder as the driver reports it: the user's tier, points and rank, the tier's
/// standings in ranking order and the next game's seats (participant ids, seat 0 the user).
namespace DriveLeagues {
/// False with a reason when the app has no ladder.
bool Read(nlohmann::ordered_json& out, std::string& error);
}  // namespace DriveLeagues
