/*
 * Builds a batch of made-up recorded games from a seed and returns it as JSON text with a status
 * code. Reply settles the "report" path first, then turns away everything but a POST to "request",
 * and only after that generates matches. One random generator is made per call and nothing is kept
 * between calls, so equal seeds give equal move timings.
 */
#include "weekly/ghosts/KivoGhostMatchesLocalService.h"

#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"
#include "weekly/winningdeals/KivoWinningDealsLocalService.h"

namespace {

constexpr const char* NAMES[] = {"Rook", "Wren", "Finch"};

}  // namespace

KivoGhostMatchesLocalService::Answer KivoGhostMatchesLocalService::Reply(
    const std::string& method, const std::string& path, const std::map<std::string, std::string>& query) {
    if (path == "report") {
        if (method != "GET" || !query.contains("mi") || !query.contains("d")) return {400, "ERROR missing parameters"};
        return {200, "OK"};
    }
    if (path != "request" || method != "POST") return {404, "ERROR not found"};
    // A missing seed and one that does not parse both end up as 1.
    int seed = 1;
    if (auto given = query.find("seed"); given != query.end())
        seed = ParseInt(given->second, Culture::Invariant()).value_or(1);
    Random random{uint64_t(seed)};
    KivoMultiplayerGhostMatches batch;
    // Seed 7 gives the ids 70, 71 and 72, and each id in turn picks its deck.
    for (int i = 0; i < MATCHES_PER_BATCH; ++i) {
        auto match = MakeShared<KivoMultiplayerGhostMatch>();
        // The seed comes from the query and may be any int: the id wraps rather than overflows.
        match->matchId = static_cast<int32_t>(static_cast<uint32_t>(seed) * 10u + static_cast<uint32_t>(i));
        match->opponentDisplayName = NAMES[i % 3];
        match->deckString = KivoWinningDealsLocalService::DeckForGame(match->matchId);
        match->source = "multiplayer";
        match->platform = "android";
        // A steady recorded pace: a card every few seconds, the whole deal's 24 plays.
        std::vector<KivoMiniMoveData> moves;
        float stamp = 0;
        for (int m = 0; m < 24; ++m) {
            // The stamp is a running total, not the gap between two moves, so the last one also
            // serves as the playTime.
            stamp += 2.0f + float(random.Range(0, 300)) / 100.0f;
            KivoMiniMoveData move;
            move.f = m % 4;
            move.o = 4;
            move.c = 1;
            move.s = Format(Culture::Invariant(), "{0:F2}", stamp);
            moves.push_back(move);
        }
        match->playTime = stamp;
        match->opponentMiniMoves = std::move(moves);
        batch.matches.push_back(match);
    }
    return {200, batch.ToJsonText()};
}
