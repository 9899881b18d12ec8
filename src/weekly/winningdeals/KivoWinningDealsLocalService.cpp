#include "weekly/winningdeals/KivoWinningDealsLocalService.h"

#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "util/core/KivoUtil.h"

namespace {

int& NextGameId() {
    static int next = KivoWinningDealsLocalService::FIRST_GAME_ID;
    static const bool resets =
        (StaticReset::Register([] { next = KivoWinningDealsLocalService::FIRST_GAME_ID; }), true);
    (void)resets;
    return next;
}

bool Signed(const std::map<std::string, std::string>& query) {
    auto signature = query.find("signature");
    if (signature == query.end()) return false;
    KivoUtil::RequestParameters signedPart;
    for (const auto& [key, value] : query)
        if (key != "signature") signedPart.Set(key, value);
    return KivoUtil::CalcServerSignatureFromDictionary(signedPart, true, "") == signature->second;
}

}  // namespace

std::string KivoWinningDealsLocalService::DeckForGame(int gameId) {
    std::vector<std::string> cards;
    for (char suit : {'1', '2', '3', '4'})
        for (char rank : {'1', '9', 'T', 'J', 'Q', 'K'}) cards.push_back(std::string{rank, suit});
    Random random{uint64_t(gameId)};
    random.Shuffle(cards);
    std::string deck;
    for (const std::string& card : cards) deck += card;
    return deck;
}

KivoWinningDealsLocalService::Answer KivoWinningDealsLocalService::Reply(
    const std::string& path, const std::map<std::string, std::string>& query) {
    if (!Signed(query)) return {403, "<error>bad signature</error>"};
    if (path == "report" || path == "random") return {200, "<ok/>"};
    if (path != "deal") return {404, "<error>not found</error>"};
    int gameId = 0;
    if (auto game = query.find(GAME_PARAMETER); game != query.end())
        gameId = ParseInt(game->second, Culture::Invariant()).value_or(-1);
    if (gameId < 0) return {400, "<error>bad game</error>"};
    if (gameId == 0) gameId = NextGameId()++;
    return {200, Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>id</key><integer>{0}</integer><key>deck</key><string>{1}</string>"
                        "<key>layout</key><integer>1</integer><key>solution</key><string>{0}</string>"
                        "<key>maxNumberOfScores</key><integer>10</integer><key>scores</key><array>"
                        "<array><string>Rook</string><integer>180</integer><integer>40</integer><integer>310</integer>"
                        "</array><array><string>Wren</string><integer>150</integer><integer>44</integer>"
                        "<integer>355</integer></array></array></dict></plist>",
                        gameId, DeckForGame(gameId))};
}
