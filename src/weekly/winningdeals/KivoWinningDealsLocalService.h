#pragma once
#include <map>
#include <string>

/// The in-process stand-in of the winning-deal server ("local://winning-deals"), so that winning
/// deals work offline. "deal" answers a deal in the property-list form: the one asked for by
/// "game", or the next one of its own when the game is 0; "report" and "random" take a won game's
/// results. Every request needs a correct "signature" of its other parameters.
class KivoWinningDealsLocalService {
  public:
    static constexpr const char* SERVICE_NAME = "winning-deals";
    static constexpr const char* GAME_PARAMETER = "game";
    /// The first game id it hands out when any deal will do.
    static constexpr int FIRST_GAME_ID = 5001;

    struct Answer {
        long status = 200;
        std::string body;
    };

    static Answer Reply(const std::string& path, const std::map<std::string, std::string>& query);
    /// The same game id always gives the same deal.
    static std::string DeckForGame(int gameId);
};
