#pragma once
#include <map>
#include <string>

/// The in-process stand-in of the ghost-match server ("local://ghost-matches"), so that ghost
/// matches work offline. "request" answers a batch of recorded games on this table's cards, the
/// same batch for the same "seed"; "report" takes a won match and answers "OK".
class KivoGhostMatchesLocalService {
  public:
    static constexpr const char* SERVICE_NAME = "ghost-matches";
    static constexpr int MATCHES_PER_BATCH = 3;

    struct Answer {
        long status = 200;
        std::string body;
    };

    static Answer Reply(const std::string& method, const std::string& path,
                        const std::map<std::string, std::string>& query);
};
