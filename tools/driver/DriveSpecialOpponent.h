#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// The month's special opponent and the experience boost as the driver reports them.
namespace DriveSpecialOpponent {
/// False with a reason when the leagues have no special opponent.
bool Read(nlohmann::ordered_json& out, std::string& error);
}  // namespace DriveSpecialOpponent
