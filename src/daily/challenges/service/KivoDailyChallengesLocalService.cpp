/*
 * Answers daily-challenge requests inside the process, either storing a reported result or
 * building the deal for a date. Reply checks the parameters, then the signature, then the date,
 * and only after that looks at the path. Reports go through Keep into sorted boards held per day
 * in a static map, and deal answers write those boards out as XML through Section. The deck comes
 * from a shuffle seeded with the date's id, so it needs no storage.
 */
#include "daily/challenges/service/KivoDailyChallengesLocalService.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/base/Xml.h"
#include "util/core/KivoUtil.h"

namespace {

// The table's 24 cards, each as rank then suit digit.
std::vector<std::string> Deck() {
    // The starting order matters as much as the seed: the shuffle works from it, so reordering
    // suits or ranks would change the deck of a given date.
    std::vector<std::string> cards;
    for (char suit : {'1', '2', '3', '4'})
        for (char rank : {'1', '9', 'T', 'J', 'Q', 'K'}) cards.push_back(std::string{rank, suit});
    return cards;
}

struct Result {
    std::string alias;
    int score = 0, time = 0, moves = 0;
};

// What the players reported on each day, one entry a player and board, best first.
struct DayBoards {
    std::vector<Result> scores, moves, firstPlays;
};

std::mutex& BoardsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold BoardsMutex for as long as they use the returned map or a reference into it. The
// second static exists only to register the reset once, on the first call.
std::map<std::string, DayBoards>& Boards() {
    static std::map<std::string, DayBoards> boards;
    static const bool resets = (StaticReset::Register([] { boards.clear(); }), true);
    (void)resets;
    return boards;
}

// Keeps the player's better result of the two: `better` orders two results best first.
void Keep(std::vector<Result>& board, const Result& result,
          const std::function<bool(const Result&, const Result&)>& better) {
    // A player has at most one entry, so a better result removes the old one before it is inserted
    // in order. An equal result changes nothing, because better is a strict comparison. Between
    // players, upper_bound puts a newcomer behind equal entries: a new 500 lands after an existing
    // 500 and before a 400.
    auto mine = std::find_if(board.begin(), board.end(), [&](const Result& r) { return r.alias == result.alias; });
    if (mine != board.end()) {
        if (!better(result, *mine)) return;
        board.erase(mine);
    }
    board.insert(std::upper_bound(board.begin(), board.end(), result, better), result);
}

std::string Section(const char* name, const std::vector<Result>& board) {
    std::string section = Format("<{0}>", name);
    for (const Result& r : board)
        section += Format("<i><alias>{0}</alias><score>{1}</score><time>{2}</time><moves>{3}</moves></i>",
                          XmlEscape(r.alias), r.score, r.time, r.moves);
    return section + Format("</{0}>", name);
}

int IntOf(const std::map<std::string, std::string>& query, const char* key) {
    auto it = query.find(key);
    // Missing and unreadable numbers both become -1, which the report check refuses along with
    // negative input.
    return it == query.end() ? -1 : ParseInt(it->second, Culture::Invariant()).value_or(-1);
}

}  // namespace

KivoDailyChallengesLocalService::Answer KivoDailyChallengesLocalService::Reply(
    const std::map<std::string, std::string>& query, const std::string& path) {
    auto date = query.find(DATE_PARAMETER);
    auto signature = query.find("signature");
    if (date == query.end() || signature == query.end()) return {400, "<error>missing parameters</error>"};
    KivoUtil::RequestParameters signedPart;
    // The signature covers each parameter but itself, so an extra parameter also has to be part of
    // what the sender signed.
    for (const auto& [key, value] : query)
        if (key != "signature") signedPart.Set(key, value);
    if (KivoUtil::CalcServerSignatureFromDictionary(signedPart, true, "") != signature->second)
        return {403, "<error>bad signature</error>"};
    std::optional<DateTime> day =
        DateTime::TryParseExact(date->second, "yyyy-MM-dd", Culture::Invariant(), DateTimeStyles::None);
    if (!day) return {400, "<error>bad date</error>"};

    const std::string dayKey = day->ToString("yyyy-MM-dd");
    if (path == REPORT_PATH) {
        Result result;
        if (auto alias = query.find("alias"); alias != query.end()) result.alias = alias->second;
        result.score = IntOf(query, "score");
        result.time = IntOf(query, "time");
        result.moves = IntOf(query, "moves");
        // A result without a name, or with a number missing, lists nobody.
        if (result.alias.empty() || result.alias == "." || result.score < 0 || result.time < 0 || result.moves < 0)
            return {400, "<error>bad result</error>"};
        std::lock_guard lock(BoardsMutex());
        DayBoards& boards = Boards()[dayKey];
        // The two boards are kept apart: a replay with fewer moves but a lower score improves the
        // moves board and leaves the player's score entry as it was.
        Keep(boards.scores, result, [](const Result& a, const Result& b) { return a.score > b.score; });
        Keep(boards.moves, result, [](const Result& a, const Result& b) { return a.moves < b.moves; });
        // Only the first play counts there: a later one never replaces it.
        const bool listed = std::any_of(boards.firstPlays.begin(), boards.firstPlays.end(),
                                        [&](const Result& r) { return r.alias == result.alias; });
        // Without this test Keep would let a later, better result flagged as first replace the
        // listed one. A report with no "first" reads as -1 and is not listed here.
        if (IntOf(query, "first") == 1 && !listed)
            Keep(boards.firstPlays, result, [](const Result& a, const Result& b) { return a.score > b.score; });
        return {200, "<ok/>"};
    }

    std::string sections;
    {
        // The lock covers only the copying of the boards into text; the deck is built from local
        // data after it is released. A day without reports gets no board elements at all.
        std::lock_guard lock(BoardsMutex());
        if (auto boards = Boards().find(dayKey); boards != Boards().end())
            sections = Section("scores", boards->second.scores) + Section("bestmoves", boards->second.moves) +
                       Section("firstplayscores", boards->second.firstPlays);
    }
    // The id serves as deal id, shuffle seed and solution text: 5 March 2024 gives 20240305 in all
    // three places.
    const int id = GameIdForDate(day->year(), day->month(), day->day());
    std::vector<std::string> cards = Deck();
    Random random{uint64_t(id)};
    random.Shuffle(cards);
    std::string deck;
    for (const std::string& card : cards) deck += card;
    return {200,
            Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<deal><id>{0}</id><deck>{1}</deck><layout>1</layout>"
                   "<solution>{2}</solution><maxNumberOfScores>25</maxNumberOfScores>{3}</deal>",
                   id, deck, id, sections)};
}
