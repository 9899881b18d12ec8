#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// League seasons and the season badges as the driver reports them.
namespace DriveSeasons {
/// False with a reason when the leagues have no seasons manager.
bool Read(nlohmann::ordered_json& out, std::string& error);
}  // namespace DriveSeasons
