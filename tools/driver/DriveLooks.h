#pragma once
#include <string>

#include <nlohmann/json.hpp>

/// How the user's table looks, as the driver reports it: the chosen background, card face and card
/// back, the user's and the partner's portraits, the user's name and the emotes in the menu.
namespace DriveLooks {
/// False with a reason when the app has no game logic.
bool Read(nlohmann::ordered_json& out, std::string& error);
}  // namespace DriveLooks
