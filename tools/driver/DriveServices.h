#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// The in-process services made to fail, so that the features' offline, slow and broken-reply paths
/// can be driven: `service NAME down|slow SECONDS|status CODE|empty|half|up` (NAME "all" for every
/// one); `service` alone lists the faults set.
namespace DriveServices {
bool Command(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error);
}  // namespace DriveServices
