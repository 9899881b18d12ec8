#pragma once
#include <map>
#include <string>

/// The in-process stand-in of the community-event server ("local://community"): it checks the
/// signature with the configured salt, keeps one total per game, event, platform, dates and stat
/// in the data folder, adds the sent value and answers the totals.
class KivoCommunityEventLocalService {
  public:
    static constexpr const char* SERVICE_NAME = "community";
    static constexpr const char* TOTALS_FILE = "community-events.json";

    struct Answer {
        long status = 200;
        std::string body;
    };

    static Answer Reply(const std::map<std::string, std::string>& query);
};
