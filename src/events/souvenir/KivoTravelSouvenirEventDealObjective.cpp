/*
 * Implements the souvenir deals whose goal is to turn up certain token cards. An objective carries
 * the card ids as text; RetrieveBackingGoal builds a runtime goal from the manager's template and
 * hands the parsed ids through the goal to its stat. The stat matches the ids to cards in the
 * deck, and each Evaluate compares which of them lie face up with the set found so far, telling
 * the listeners about changes. Listeners reach the stat by the same path, so they can be set only
 * once the backing goal exists.
 */
#include "events/souvenir/KivoTravelSouvenirEventDealObjective.h"

#include <charconv>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "goals/model/KivoGoalLibrary.h"

// No fields are listed for the stat or the goal: the stat's ids arrive through SetTokenCards or
// from storage.
REFLECT(KivoDealObjectiveStatFindTravelTokens) {}
REFLECT(KivoDealObjectiveFindTravelTokenGoal) {}

// The backing goal is not listed, as RetrieveBackingGoal creates it at run time.
REFLECT_STRUCT(KivoTravelSouvenirEventDealObjective) {
    using T = KivoTravelSouvenirEventDealObjective;
    r.Field("name", &T::name);
    r.Field("dealNumber", &T::dealNumber);
    r.Field("goalId", &T::goalId);
    r.Field("tokenCardsValue", &T::tokenCardsValue);
}

REFLECT_STRUCT(KivoTravelSouvenirWeeksEventObjectives) {
    // The data's weekObjectives go into listedObjectives, which holds plain values. OnLoaded then
    // builds the member named weekObjectives from them.
    r.Field("weekObjectives", &KivoTravelSouvenirWeeksEventObjectives::listedObjectives);
}
REFLECT_STRUCT(KivoTravelSouvenirYearsEventObjectives) {
    r.Field("yearObjectives", &KivoTravelSouvenirYearsEventObjectives::yearObjectives);
}
REFLECT(KivoTravelSouvenirEventObjectives) {
    r.Field("scheduledObjectives", &KivoTravelSouvenirEventObjectives::scheduledObjectives);
}

void KivoTravelSouvenirEventObjectives::OnLoaded() {
    for (KivoTravelSouvenirYearsEventObjectives& year : scheduledObjectives)
        for (KivoTravelSouvenirWeeksEventObjectives& week : year.yearObjectives) {
            // Cleared first so that loading again does not add each objective twice. The shared
            // objectives are copies, so later edits to listedObjectives do not reach them.
            week.weekObjectives.clear();
            for (const KivoTravelSouvenirEventDealObjective& objective : week.listedObjectives)
                week.weekObjectives.push_back(MakeShared<KivoTravelSouvenirEventDealObjective>(objective));
        }
}

namespace {
// Splits at the separator, dropping empty parts; each part that is no whole int32 goes to `onBad`.
template <class F>
std::set<int32_t> SplitIds(std::string_view text, F&& onBad) {
    // For example, "12,,x7,12" gives the set {12} and one onBad call with "x7": the empty part is
    // dropped and the duplicate merges.
    std::set<int32_t> ids;
    size_t start = 0;
    // With <=, empty text still makes one pass, whose empty part is dropped. After the last part,
    // start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        if (!part.empty()) {
            int32_t value = 0;
            auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
            // Both checks are needed: the error code catches text without a number and values
            // beyond int32, and the pointer check catches trailing characters, as in "12a". A
            // leading space is refused too, since from_chars skips none.
            if (ec == std::errc() && ptr == part.data() + part.size())
                ids.insert(value);
            else
                onBad(part);
        }
        start = end + 1;
    }
    return ids;
}
}  // namespace

// ---- the find-token stat

std::string KivoDealObjectiveStatFindTravelTokens::JoinIds(const std::optional<std::set<int32_t>>& ids) {
    std::string text;
    if (!ids) return text;
    // The separator must stay the comma that SplitIds cuts at, or saved ids could not be read
    // back. The set is ordered, so ids are written in ascending order.
    for (int32_t id : *ids) text += (text.empty() ? "" : TOKEN_CARD_SEPARATOR) + std::to_string(id);
    return text;
}

// An unreadable part is logged and left out; the other ids are still used.
std::set<int32_t> KivoDealObjectiveStatFindTravelTokens::ParseIds(std::string_view text) {
    return SplitIds(text, [](std::string_view part) {
        KivoLogger::LogError("Travel Event Error: Failed to parse card " + std::string(part));
    });
}

void KivoDealObjectiveStatFindTravelTokens::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(TOKEN_CARDS_KEY, JoinIds(tokenCards));
    writer.SetString(TOKEN_CARDS_FOUND_KEY, JoinIds(tokenCardsFound));
}

void KivoDealObjectiveStatFindTravelTokens::LoadMyData(KivoIStorageReader& reader) {
    tokenCards = ParseIds(reader.GetString(TOKEN_CARDS_KEY, ""));
    tokenCardsFound = ParseIds(reader.GetString(TOKEN_CARDS_FOUND_KEY, ""));
}

int KivoDealObjectiveStatFindTravelTokens::progressMaxVal() const { return tokenCards ? int(tokenCards->size()) : 0; }

int KivoDealObjectiveStatFindTravelTokens::progressCurVal() const {
    if (!tokenCardsFound) return 0;
    int found = int(tokenCardsFound->size());
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        found -= KivoTravelSouvenirEventsManager::instance()->GetNumTokenAnimationsInProgress();
    return found;
}

void KivoDealObjectiveStatFindTravelTokens::ResetGoalStatProgress() {
    // Only the found set is emptied; the ids to find remain, and the hidden listener is not
    // called.
    if (tokenCardsFound) tokenCardsFound->clear();
}

const std::map<int32_t, Ref<KivoCard>>& KivoDealObjectiveStatFindTravelTokens::GetTokenCards() {
    // Evaluate asks for this map each time, so the deck is walked once and the result kept.
    if (tokenCardInstances) return *tokenCardInstances;
    tokenCardInstances.emplace();
    if (!tokenCards) return *tokenCardInstances;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    KivoDeck* deck = logic ? logic->deck() : nullptr;
    Ref<KivoTravelSouvenirEventsManager> manager = KivoTravelSouvenirEventsManager::instance();
    if (!deck) return *tokenCardInstances;
    for (const Ref<KivoCard>& card : deck->myCards) {
        if (!card) continue;
        // The ids computed here must follow the same numbering as those in tokenCards, or no card
        // would match.
        const int32_t id = manager ? manager->GetUniqueCardId(*card)
                                   : KivoTravelSouvenirEventsManager::CardIdOf(card->rank, card->suit);
        // If two cards share an id, the first one in the deck is kept.
        if (tokenCards->contains(id)) tokenCardInstances->try_emplace(id, card);
    }
    return *tokenCardInstances;
}

bool KivoDealObjectiveStatFindTravelTokens::Evaluate(KivoGameLogic*) {
    // An id without a matching card is not in this map, yet it still counts towards the total
    // below.
    const std::map<int32_t, Ref<KivoCard>>& cards = GetTokenCards();
    if (!tokenCardsFound) tokenCardsFound.emplace();
    const int32_t total = tokenCards ? int32_t(tokenCards->size()) : 0;
    for (const auto& [id, card] : cards) {
        if (!card) continue;
        if (card->sideShown() == KivoCard::Side::Back) {
            // The erase comes first so that the set is updated even without a listener. Its result
            // limits the call to cards that were found before: with two of three found, turning
            // one face down reports 1 and 3.
            if (tokenCardsFound->erase(id) && onTokenCardHidden)
                onTokenCardHidden(id, int32_t(tokenCardsFound->size()), total);
        } else if (card->IsMoving()) {
            // A card counts as face up from the move that sends it somewhere face up, while it still
            // lies where it was held (a seat's card on its way to the trick): it is found once it lands.
            continue;
        } else if (tokenCardsFound->insert(id).second && onTokenCardRevealed) {
            // The insert succeeds only the first time, so a card that stays face up is reported
            // once. The count already includes it: the first of three tokens reports 1 and 3.
            onTokenCardRevealed(id, int32_t(tokenCardsFound->size()), total);
        }
    }
    return IsAchieved();
}

bool KivoDealObjectiveStatFindTravelTokens::IsAchieved() {
    // Comparing sizes is enough because Evaluate inserts only ids taken from tokenCards.
    return tokenCards && tokenCardsFound && tokenCardsFound->size() >= tokenCards->size();
}

void KivoDealObjectiveStatFindTravelTokens::SetTokenCards(std::set<int32_t> cards) {
    saveGoalStatData = true;
    tokenCards = std::move(cards);
    // A new set of tokens starts with none found, whatever was found before.
    tokenCardsFound.emplace();
}

void KivoDealObjectiveStatFindTravelTokens::SetTokenListeners(OnTokenCardFlipped revealed, OnTokenCardFlipped hidden) {
    // Each call replaces both listeners. Tokens already found are not reported to the new ones.
    onTokenCardRevealed = std::move(revealed);
    onTokenCardHidden = std::move(hidden);
}

// ---- the find-token goal

KivoDealObjectiveStatFindTravelTokens* KivoDealObjectiveFindTravelTokenGoal::tokenStat() {
    // The stat is looked up once and remembered; while there is none, the next call looks again.
    if (!_tokenStat) _tokenStat = GetGoalStatOfType<KivoDealObjectiveStatFindTravelTokens>();
    return _tokenStat;
}

void KivoDealObjectiveFindTravelTokenGoal::SetTokenCards(std::set<int32_t> cards) {
    // Without a find-token stat the ids are dropped silently.
    if (KivoDealObjectiveStatFindTravelTokens* stat = tokenStat()) stat->SetTokenCards(std::move(cards));
}

void KivoDealObjectiveFindTravelTokenGoal::SetTokenListeners(
    KivoDealObjectiveStatFindTravelTokens::OnTokenCardFlipped revealed,
    KivoDealObjectiveStatFindTravelTokens::OnTokenCardFlipped hidden) {
    if (KivoDealObjectiveStatFindTravelTokens* stat = tokenStat())
        stat->SetTokenListeners(std::move(revealed), std::move(hidden));
}

std::map<int32_t, Ref<KivoCard>> KivoDealObjectiveFindTravelTokenGoal::GetTokenCards() {
    KivoDealObjectiveStatFindTravelTokens* stat = tokenStat();
    // Returned by value, so a caller's map does not change with the stat.
    return stat ? stat->GetTokenCards() : std::map<int32_t, Ref<KivoCard>>{};
}

std::set<int32_t> KivoDealObjectiveFindTravelTokenGoal::GetFoundTokens() {
    KivoDealObjectiveStatFindTravelTokens* stat = tokenStat();
    return stat ? stat->GetFoundTokens() : std::set<int32_t>{};
}

// ---- the objective

KivoTravelSouvenirEventDealObjective::KivoTravelSouvenirEventDealObjective(
    const KivoTravelSouvenirEventDealObjective& other)
    : KivoDealObjectiveBase(other), tokenCardsValue(other.tokenCardsValue) {}

KivoTravelSouvenirEventDealObjective& KivoTravelSouvenirEventDealObjective::operator=(
    const KivoTravelSouvenirEventDealObjective& other) {
    // Without this check, assigning an objective to itself would discard its backing goal.
    if (this == &other) return *this;
    name = other.name;
    dealNumber = other.dealNumber;
    goalId = other.goalId;
    tokenCardsValue = other.tokenCardsValue;
    // The old goal was built for the previous goal id and token cards. Emptying it lets
    // RetrieveBackingGoal build a matching one.
    backingGoal = {};
    return *this;
}

KivoTravelSouvenirEventDealObjective::KivoTravelSouvenirEventDealObjective(int32_t deal, int32_t goal,
                                                                           std::string tokenCards)
    : KivoDealObjectiveBase(deal, goal), tokenCardsValue(std::move(tokenCards)) {
    // Set in the body because ToString reads the deal and goal that the base constructor stores:
    // goal 5 and deal 2 give "Goal ID: 5, Deal #2".
    name = ToString();
}

KivoTravelSouvenirEventDealObjective::~KivoTravelSouvenirEventDealObjective() = default;

bool KivoTravelSouvenirEventDealObjective::Equals(const KivoDealObjectiveBase& other) const {
    auto* souvenir = dynamic_cast<const KivoTravelSouvenirEventDealObjective*>(&other);
    // The name and the token cards do not count: two objectives with the same goal and deal are
    // equal even if their cards differ.
    return souvenir && souvenir->goalId == goalId && souvenir->dealNumber == dealNumber;
}

std::string KivoTravelSouvenirEventDealObjective::ToString() const {
    return Format("Goal ID: {0}, Deal #{1}", goalId, dealNumber);
}

void KivoTravelSouvenirEventDealObjective::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(TOKEN_CARDS_KEY, tokenCardsValue);
    KivoDealObjectiveBase::SaveMyData(writer);
}

void KivoTravelSouvenirEventDealObjective::LoadMyData(KivoIStorageReader& reader) {
    tokenCardsValue = reader.GetString(TOKEN_CARDS_KEY, "");
    KivoDealObjectiveBase::LoadMyData(reader);
}

std::unique_ptr<KivoDealObjectiveBase> KivoTravelSouvenirEventDealObjective::Clone() const {
    return std::make_unique<KivoTravelSouvenirEventDealObjective>(*this);
}

std::unique_ptr<KivoDealObjectiveBase> KivoTravelSouvenirEventDealObjective::Parse(std::string_view json) const {
    try {
        JsonValue value = JsonValue::Parse(json);
        // Thrown inside the try, so JSON of the wrong kind ends like malformed JSON: it is logged
        // and the result is null.
        if (!value.isObject()) throw FormatException("A souvenir objective is a JSON object");
        auto parsed = std::make_unique<KivoTravelSouvenirEventDealObjective>();
        // A member missing from the JSON leaves the default of the new objective in place.
        if (const JsonValue* member = value.Find("name")) parsed->name = member->AsString(parsed->name);
        if (const JsonValue* member = value.Find("dealNumber")) parsed->dealNumber = member->AsInt(parsed->dealNumber);
        if (const JsonValue* member = value.Find("goalId")) parsed->goalId = member->AsInt(parsed->goalId);
        if (const JsonValue* member = value.Find("tokenCardsValue"))
            parsed->tokenCardsValue = member->AsString(parsed->tokenCardsValue);
        return parsed;
    } catch (const std::exception& error) {
        KivoLogger::LogException("Exception", "Failed to parse Travel Souvenir Objective", &error, false);
        return nullptr;
    }
}

void KivoTravelSouvenirEventDealObjective::RetrieveBackingGoal(bool) {
    // An existing goal is kept, so repeated calls do not throw away its progress.
    if (!KivoTravelSouvenirEventsManager::IsFeatureAvailable() || backingGoal) return;
    Shared<KivoObjectiveGoal> goalTemplate =
        KivoTravelSouvenirEventsManager::instance()->GetObjectiveGoalFromGoalID(goalId);
    if (!goalTemplate) return;
    backingGoal =
        KivoGoalLibrary::CreateRuntimeGoalFromTemplate(Shared<KivoGoal>(goalTemplate)).As<KivoObjectiveGoal>();
    // The ids are parsed only for a find-token goal, so an objective with another kind of goal
    // logs no error about missing token cards.
    if (KivoDealObjectiveFindTravelTokenGoal* goal = tokenGoal()) goal->SetTokenCards(ParseTokenCards());
}

KivoDealObjectiveFindTravelTokenGoal* KivoTravelSouvenirEventDealObjective::tokenGoal() const {
    // Null both before the backing goal exists and when it is of another kind.
    return dynamic_cast<KivoDealObjectiveFindTravelTokenGoal*>(backingGoal.get());
}

std::set<int32_t> KivoTravelSouvenirEventDealObjective::ParseTokenCards() const {
    std::set<int32_t> ids = SplitIds(tokenCardsValue, [this](std::string_view part) {
        KivoLogger::LogErrorFormat("Travel Events Objective Error: Failed to parse token card ID \"{0}\" for deal {1}",
                                   std::string(part), dealNumber);
    });
    // An empty result is logged but still returned, so callers must cope with an empty set.
    if (ids.empty())
        KivoLogger::LogErrorFormat("Travel Events Objective Error: No token cards defined for deal {0}", dealNumber);
    return ids;
}

void KivoTravelSouvenirEventDealObjective::SetTokenListeners(
    KivoDealObjectiveStatFindTravelTokens::OnTokenCardFlipped revealed,
    KivoDealObjectiveStatFindTravelTokens::OnTokenCardFlipped hidden) {
    // Before RetrieveBackingGoal has made a find-token goal, the listeners are dropped and not
    // kept for later, so call this afterwards.
    if (KivoDealObjectiveFindTravelTokenGoal* goal = tokenGoal())
        goal->SetTokenListeners(std::move(revealed), std::move(hidden));
}
