#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// Card celebrations on demand, to look at one without winning a game for it.
namespace DriveCelebrations {
/// Plays the catalogue's celebration of that name over the table as it stands, through the
/// table's end-of-game queue; false with a reason without a table, with a step already playing,
/// or for a name the catalogue lacks.
bool Celebrate(const std::string& name, nlohmann::ordered_json& out, std::string& error);
}  // namespace DriveCelebrations
