#include "daily/challenges/service/KivoDailyChallengesLocalService.h"

#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "util/core/KivoUtil.h"

namespace {

// The table's 24 cards, each as rank then suit digit.
std::vector<std::string> Deck() {
    std::vector<std::string> cards;
    for (char suit : {'1', '2', '3', '4'})
        for (char rank : {'1', '9', 'T', 'J', 'Q', 'K'}) cards.push_back(std::string{rank, suit});
    return cards;
}

}  // namespace

KivoDailyChallengesLocalService::Answer KivoDailyChallengesLocalService::Reply(
    const std::map<std::string, std::string>& query) {
    auto date = query.find(DATE_PARAMETER);
    auto signature = query.find("signature");
    if (date == query.end() || signature == query.end()) return {400, "<error>missing parameters</error>"};
    KivoUtil::RequestParameters signedPart;
    for (const auto& [key, value] : query)
        if (key != "signature") signedPart.Set(key, value);
    if (KivoUtil::CalcServerSignatureFromDictionary(signedPart, true, "") != signature->second)
        return {403, "<error>bad signature</error>"};
    std::optional<DateTime> day =
        DateTime::TryParseExact(date->second, "yyyy-MM-dd", Culture::Invariant(), DateTimeStyles::None);
    if (!day) return {400, "<error>bad date</error>"};

    const int id = GameIdForDate(day->year(), day->month(), day->day());
    std::vector<std::string> cards = Deck();
    Random random{uint64_t(id)};
    random.Shuffle(cards);
    std::string deck;
    for (const std::string& card : cards) deck += card;
    return {200,
            Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<deal><id>{0}</id><deck>{1}</deck><layout>1</layout>"
                   "<solution>{2}</solution><maxNumberOfScores>25</maxNumberOfScores></deal>",
                   id, deck, id)};
}
