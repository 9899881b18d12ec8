/*
 * Answers winning-deal requests inside the process, with status codes and bodies like those of a
 * web server. Reply checks the signature first, then the path, then the game id, and builds the
 * deal from DeckForGame and three fixed score boards. The deck depends only on the game id. The
 * one thing kept between calls is the counter behind NextGameId.
 */
#include "weekly/winningdeals/KivoWinningDealsLocalService.h"

#include <initializer_list>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "util/core/KivoUtil.h"

namespace {

// Returns a reference, so the caller's ++ moves the counter on: the first open request gets 5001,
// the next 5002.
int& NextGameId() {
    static int next = KivoWinningDealsLocalService::FIRST_GAME_ID;
    // A static initializer runs once, so the reset is registered on the first call only; the comma
    // expression just gives the bool its value.
    static const bool resets =
        (StaticReset::Register([] { next = KivoWinningDealsLocalService::FIRST_GAME_ID; }), true);
    (void)resets;
    return next;
}

bool Signed(const std::map<std::string, std::string>& query) {
    auto signature = query.find("signature");
    if (signature == query.end()) return false;
    // The signature can't cover itself, so it is left out before the rest is signed again and
    // compared.
    KivoUtil::RequestParameters signedPart;
    for (const auto& [key, value] : query)
        if (key != "signature") signedPart.Set(key, value);
    return KivoUtil::CalcServerSignatureFromDictionary(signedPart, true, "") == signature->second;
}

struct Score {
    const char* alias;
    int score, moves, time;
};

// One board's entries, best first, each alias, score, moves and time.
std::string Board(const char* key, std::initializer_list<Score> scores) {
    std::string board = Format("<key>{0}</key><array>", key);
    for (const Score& s : scores)
        board += Format(
            "<array><string>{0}</string><integer>{1}</integer><integer>{2}</integer>"
            "<integer>{3}</integer></array>",
            s.alias, s.score, s.moves, s.time);
    return board + "</array>";
}

}  // namespace

std::string KivoWinningDealsLocalService::DeckForGame(int gameId) {
    std::vector<std::string> cards;
    // Four suits of six ranks give 24 cards, each written as rank then suit, such as T3, so the
    // deck is a string of 48 characters.
    for (char suit : {'1', '2', '3', '4'})
        for (char rank : {'1', '9', 'T', 'J', 'Q', 'K'}) cards.push_back(std::string{rank, suit});
    // Seeding with the game id is what makes the shuffle repeatable; the order in which the cards
    // were pushed matters for the same reason.
    Random random{uint64_t(gameId)};
    random.Shuffle(cards);
    std::string deck;
    for (const std::string& card : cards) deck += card;
    return deck;
}

KivoWinningDealsLocalService::Answer KivoWinningDealsLocalService::Reply(
    const std::string& path, const std::map<std::string, std::string>& query) {
    // Comes before the path checks, so an unsigned request for an unknown path gets 403, not 404.
    if (!Signed(query)) return {403, "<error>bad signature</error>"};
    if (path == "report" || path == "random") return {200, "<ok/>"};
    if (path != "deal") return {404, "<error>not found</error>"};
    int gameId = 0;
    // A missing game leaves 0, which asks for the next deal. Text that isn't a number becomes -1
    // and is refused with 400, as is a negative id.
    if (auto game = query.find(GAME_PARAMETER); game != query.end())
        gameId = ParseInt(game->second, Culture::Invariant()).value_or(-1);
    if (gameId < 0) return {400, "<error>bad game</error>"};
    if (gameId == 0) gameId = NextGameId()++;
    // Every board of the deal has its players, the first plays too: a game that shows one board
    // alone shows that one.
    return {200, Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>id</key><integer>{0}</integer><key>deck</key><string>{1}</string>"
                        "<key>layout</key><integer>1</integer><key>solution</key><string>{0}</string>"
                        "<key>maxNumberOfScores</key><integer>10</integer>{2}{3}{4}</dict></plist>",
                        gameId, DeckForGame(gameId), Board("scores", {{"Rook", 180, 40, 310}, {"Wren", 150, 44, 355}}),
                        Board("bestmoves", {{"Rook", 180, 40, 310}, {"Wren", 150, 44, 355}}),
                        Board("firstplayscores", {{"Wren", 150, 44, 355}, {"Rook", 120, 52, 420}}))};
}
