#pragma once
// The matchmaker and the multiroom lookup as services inside the process ("local://matchmaker/...",
// "local://multiroom"), for play with no network: every login is accepted, a ticket is matched at its
// second poll, and the lookup opens the match's room in the stand-in room server that "local://rooms"
// reaches, with the player alone among computer seats.
#include <string>

struct HttpRequest;

class TavoOnlineLocalLobbyServices {
  public:
    static constexpr const char* MATCHMAKER_SERVICE = "matchmaker";
    static constexpr const char* MULTIROOM_SERVICE = "multiroom";
    /// The room address a local lookup leads to.
    static constexpr const char* LOCAL_ROOMS_ENDPOINT = "local://rooms";

    struct Answer {
        long status = 200;
        std::string body;
    };

    static bool Serves(const std::string& service);
    /// `path` is the part after the service's name, without its slashes.
    static Answer Reply(const std::string& service, const std::string& path, const HttpRequest& request);
    /// Forgets tickets and matches (tests).
    static void Reset();
};
