/*
 * Holds the saved state of a podium competition and builds, ranks, stores and restores its field
 * of fifteen. A new field starts from the user's recent average, which picks a score range; that
 * range feeds the bots' trackers, and the trackers go to the bots. Ranks exist only as a result of
 * GetSortedParticipants, so both generating and loading end with a forced sort. Each of them also
 * raises fieldGeneration and drops the previous ranking before filling the field again.
 */
#include "dynamicevents/podium/TavoPodiumCompetitionProgressArchive.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "cardtable/deals/TavoStatistics.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "dynamicevents/podium/TavoPodiumCompetitionScoreTracker.h"

namespace {
constexpr std::string_view kHasShownStartPopup = "HAS_SHOWN_START_POPUP";
constexpr std::string_view kCollectionAmount = "COLLECTION_AMT";
constexpr std::string_view kBotRangeMax = "BOT_RANGE_MAX";

// The key does double duty: P_3 itself stores the participant's type letter, and it is also the
// prefix under which that participant's own values are saved.
std::string ParticipantKey(size_t index) { return "P_" + std::to_string(index); }

// Works on views and copies nothing, so the result is valid only as long as the text passed in.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Accepts a number only if it fills the whole text, so "12x" and an empty text fail.
// std::from_chars takes neither leading blanks nor a plus sign, hence the trimming before it. A
// value too large for 32 bits is reported as an error and fails too.
bool ParseInt(std::string_view text, int32_t& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// Empty pieces are kept, and there is at least one piece even for empty text. A trailing separator
// therefore yields an extra empty entry, which the range parser then rejects as not having three
// parts.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Logs and returns the empty result together, so the parser can leave with a single return at each
// bad entry.
std::optional<std::vector<TavoPodiumCompetitionProgressArchive::TargetScoreRange>> Reject(std::string_view message,
                                                                                          std::string_view text) {
    KivoLogger::LogError(std::string(message) + std::string(text));
    return std::nullopt;
}
}  // namespace

// The rows must ascend by avgMax because the first one above the user's average wins. The limit is
// exclusive: an average of exactly 2.0 passes over the second row and gets the third, 0 to 9000.
// The huge last limit catches the averages from 4.0 upwards.
const std::array<TavoPodiumCompetitionProgressArchive::TargetScoreRange, 5>
    TavoPodiumCompetitionProgressArchive::defaultScoreRanges = {{
        {1.0f, 0, 2500},
        {2.0f, 0, 5500},
        {3.0f, 0, 9000},
        {4.0f, 0, 12000},
        {std::numeric_limits<float>::max(), 0, 15000},
    }};

// Null when there is no event instance or it is of another kind. Participants accept a null event,
// and the range lookup then falls back to the defaults.
TavoPodiumCompetitionEventInstance* TavoPodiumCompetitionProgressArchive::GetPodiumInstance() const {
    return dynamic_cast<TavoPodiumCompetitionEventInstance*>(eventInstance);
}

int TavoPodiumCompetitionProgressArchive::GetEventHistoryChartProgress() {
    // 0 stands for no place, as real ranks start at 1.
    return humanParticipant ? humanParticipant->rank : 0;
}

// ---- score ranges

std::optional<std::vector<TavoPodiumCompetitionProgressArchive::TargetScoreRange>>
TavoPodiumCompetitionProgressArchive::ParseOverrideTargetScoreRanges(std::string_view text) {
    // Entries are separated by % and their average, minimum and maximum by &. For example
    // "2&0&3000%5&100&8000" gives 0 to 3000 below an average of 2 and 100 to 8000 below 5. One bad
    // entry discards the whole text, so a half-read table is not used.
    if (text.empty()) return std::nullopt;
    std::vector<TargetScoreRange> ranges;
    // Starting from 0 also rules out a negative first average. Equal neighbours pass the test,
    // since only a drop is refused.
    int32_t previousAverage = 0;
    for (std::string_view entry : Split(text, '%')) {
        const std::vector<std::string_view> parts = Split(entry, '&');
        if (parts.size() != 3) return Reject("Bot Range Target: & is not formatted properly ", text);
        int32_t average = 0, minimum = 0, maximum = 0;
        if (!ParseInt(parts[0], average) || average < previousAverage)
            return Reject("Bot Range Target: Avg must be ascending ", text);
        // The maximum is read before the minimum because the minimum is checked against it. An
        // unreadable maximum counts as 0 for that check, so "2&5&x" is logged as a bad minimum
        // while "2&0&x" gets through to the maximum's own message.
        const bool maximumParsed = ParseInt(parts[2], maximum);
        if (!maximumParsed) maximum = 0;
        if (!ParseInt(parts[1], minimum) || minimum < 0 || minimum > maximum)
            return Reject("Bot Range Target: Min is not formatted properly ", text);
        if (!maximumParsed || maximum <= 0) return Reject("Bot Range Target: Max is not formatted properly ", text);
        previousAverage = average;
        ranges.push_back({static_cast<float>(average), minimum, maximum});
    }
    if (ranges.empty()) return Reject("Bot Range Target: no entries", text);
    return ranges;
}

std::optional<std::vector<TavoPodiumCompetitionProgressArchive::TargetScoreRange>>
TavoPodiumCompetitionProgressArchive::CalculateOverrideTargetScoreRanges() const {
    TavoPodiumCompetitionEventInstance* instance = GetPodiumInstance();
    TavoPodiumCompetitionManager* manager = instance ? instance->GetTypedManager() : nullptr;
    if (!manager) return std::nullopt;
    return ParseOverrideTargetScoreRanges(manager->firebaseAppDynamicEventsCTCBotRangeOverride);
}

std::vector<TavoPodiumCompetitionProgressArchive::TargetScoreRange>
TavoPodiumCompetitionProgressArchive::GetScoreRanges() const {
    // The override is parsed afresh on each call, so a changed remote value applies to the next
    // field drawn but leaves an existing field alone.
    if (auto ranges = CalculateOverrideTargetScoreRanges(); ranges && !ranges->empty()) return *ranges;
    return {defaultScoreRanges.begin(), defaultScoreRanges.end()};
}

// ---- the field

void TavoPodiumCompetitionProgressArchive::GenerateParticipants(DateTime now) {
    TavoPodiumCompetitionEventInstance* instance = GetPodiumInstance();
    // Raised before the old field is cleared, so anyone comparing generations can tell that
    // results from the earlier field no longer hold.
    ++fieldGeneration;
    participants.clear();
    lastSortedParticipants.clear();

    // Without statistics the average stays 0, which selects the first range with a limit above 0;
    // with the defaults that is 0 to 2500.
    float average = 0.0f;
    if (TavoGameManager* game = TavoGameManager::tavoInstance())
        if (TavoStatistics* statistics = game->GetStatistics())
            average = statistics->GetRollingTwoWeekCompletedGameAvg();

    const std::vector<TargetScoreRange> ranges = GetScoreRanges();
    // Begins with the last range in case no limit exceeds the average. An override whose highest
    // limit is 5 would otherwise leave a user averaging 7 without a range.
    TargetScoreRange range = ranges.back();
    for (const TargetScoreRange& candidate : ranges) {
        if (candidate.avgMax > average) {
            range = candidate;
            break;
        }
    }
    botRangeMaximum = range.rangeMax;

    std::vector<Shared<TavoPodiumCompetitionScoreTracker>> trackers;
    for (int botNumber = 1; botNumber < kParticipantCount; ++botNumber) {
        auto tracker = MakeShared<TavoPodiumCompetitionScoreTracker>();
        // Each tracker sees those made before it so that it can avoid their targets, which is why
        // it joins the list only after it has been generated.
        tracker->Generate(now, botNumber, trackers, range.rangeMin, range.rangeMax);
        trackers.push_back(std::move(tracker));
    }

    // The user's object is new, so its viewed ranks start over, while the crowns in
    // collectionAmount are untouched.
    humanParticipant = MakeShared<TavoPodiumCompetitionParticipantHuman>(instance, 0);
    participants.push_back(humanParticipant);
    for (int id = 1; id < kParticipantCount; ++id) {
        auto bot = MakeShared<TavoPodiumCompetitionParticipantBot>(instance, id);
        // Participant n takes the tracker made for bot n + 1; the last one, short of a tracker, the first.
        const size_t index = static_cast<size_t>(id) < trackers.size() ? static_cast<size_t>(id) : 0;
        bot->GenerateBotData(trackers[index]);
        participants.push_back(std::move(bot));
    }
    // Until this sort each new participant has rank 0, and the throttle test and the widget check
    // both read the rank.
    GetSortedParticipants(true);
}

const std::vector<Shared<TavoPodiumCompetitionParticipant>>&
TavoPodiumCompetitionProgressArchive::GetSortedParticipants(bool alwaysSort) {
    // A cached order ignores crowns won since the last sort; pass true when the current standing
    // matters. The returned reference is to the member itself, so a later sort or a new field
    // changes what the caller is holding.
    if (!lastSortedParticipants.empty() && !alwaysSort) return lastSortedParticipants;
    lastSortedParticipants = participants;
    // The sort is stable, so bots that compare equal keep their order in the field and do not swap
    // places from one sort to the next.
    std::stable_sort(lastSortedParticipants.begin(), lastSortedParticipants.end(),
                     [](const Shared<TavoPodiumCompetitionParticipant>& a,
                        const Shared<TavoPodiumCompetitionParticipant>& b) { return a->CompareTo(*b) < 0; });
    // Ranks run from 1 without gaps or sharing, so two participants with equal crowns still get
    // different ranks.
    for (size_t i = 0; i < lastSortedParticipants.size(); ++i)
        lastSortedParticipants[i]->rank = static_cast<int32_t>(i + 1);
    return lastSortedParticipants;
}

int32_t TavoPodiumCompetitionProgressArchive::GetHighestBotScore() const {
    int32_t highest = 0;
    // Reads the bots' crowns directly, so it needs no sort first; the result is 0 when there are
    // no bots.
    for (const auto& participant : participants)
        if (participant && !participant->IsHuman()) highest = std::max(highest, participant->GetCollectionAmount());
    return highest;
}

std::vector<Shared<TavoPodiumCompetitionParticipant>>
TavoPodiumCompetitionProgressArchive::GetParticipantsAdjacentToHuman() {
    // Forces a sort, so calling this also renumbers the ranks of the whole field.
    const auto& sorted = GetSortedParticipants(true);
    auto found = std::find_if(sorted.begin(), sorted.end(), [](const auto& p) { return p->IsHuman(); });
    if (found == sorted.end()) return {};
    const ptrdiff_t count = static_cast<ptrdiff_t>(sorted.size());
    ptrdiff_t first = (found - sorted.begin()) - 1;
    // Shifts the window of three so it stays inside the list. A user at index 0 gives -1, raised
    // to 0, so places 1 to 3 are returned. At index 14 of fifteen, 13 is lowered to 12, giving
    // places 13 to 15.
    first = std::clamp<ptrdiff_t>(first, 0, std::max<ptrdiff_t>(0, count - 3));
    std::vector<Shared<TavoPodiumCompetitionParticipant>> neighbours;
    for (ptrdiff_t i = first; i < std::min(count, first + 3); ++i) neighbours.push_back(sorted[static_cast<size_t>(i)]);
    return neighbours;
}

bool TavoPodiumCompetitionProgressArchive::ShouldShowNotificationOnEventWidget() {
    if (!TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents()) return false;
    // Once the event is over only one thing matters: whether the finished event has been viewed, a
    // default date meaning it has not.
    if (TavoDynamicEventCollectionConfiguration::CurrentServerTime() > scheduledEndDate)
        return viewedFinishedEvent == DateTime();
    if (!hasShownStartPopup) return true;
    // Shows when the user has slipped since the last look, such as from 4 to 6; a climb does not
    // trigger it. A user who has not opened the screen has 0 stored, which is below any real rank.
    return humanParticipant && humanParticipant->lastScreenViewedRank < humanParticipant->rank;
}

// ---- saving

void TavoPodiumCompetitionProgressArchive::SaveMyData(KivoIStorageWriter& writer) {
    TavoDynamicEventProgressArchiveBase::SaveMyData(writer);
    writer.SetBool(kHasShownStartPopup, hasShownStartPopup);
    writer.SetInt(kCollectionAmount, collectionAmount);
    writer.SetInt(kBotRangeMax, botRangeMaximum);
    // Entries are written in field order, not ranking order, because the index becomes the
    // participant's id on loading.
    for (size_t i = 0; i < participants.size(); ++i) {
        const std::string key = ParticipantKey(i);
        writer.SetString(key, participants[i]->IsHuman() ? TavoPodiumCompetitionParticipantHuman::Type()
                                                         : TavoPodiumCompetitionParticipantBot::Type());
        writer.SaveMyDataWithPrefix(*participants[i], key);
    }
}

void TavoPodiumCompetitionProgressArchive::LoadMyData(KivoIStorageReader& reader) {
    TavoDynamicEventProgressArchiveBase::LoadMyData(reader);
    hasShownStartPopup = reader.GetBool(kHasShownStartPopup, false);
    // Read ahead of the field, since the sort at the end takes the user's crowns from the event's
    // archive.
    collectionAmount = reader.GetInt(kCollectionAmount, 0);
    botRangeMaximum = reader.GetInt(kBotRangeMax, 0);

    TavoPodiumCompetitionEventInstance* instance = GetPodiumInstance();
    ++fieldGeneration;
    participants.clear();
    lastSortedParticipants.clear();
    humanParticipant.reset();
    // Entries collect in a local list first, so participants is either a complete field or empty.
    std::vector<Shared<TavoPodiumCompetitionParticipant>> loaded;
    for (int i = 0; i < kParticipantCount; ++i) {
        const std::string key = ParticipantKey(static_cast<size_t>(i));
        const std::string type = reader.GetString(key, "");
        Shared<TavoPodiumCompetitionParticipant> participant;
        // A second user record does not match here and falls through to the damaged case, so a
        // loaded field cannot hold two users.
        if (type == TavoPodiumCompetitionParticipantHuman::Type() && !humanParticipant) {
            humanParticipant = MakeShared<TavoPodiumCompetitionParticipantHuman>(instance, i);
            participant = humanParticipant;
        } else if (type == TavoPodiumCompetitionParticipantBot::Type()) {
            participant = MakeShared<TavoPodiumCompetitionParticipantBot>(instance, i);
        } else {
            // A damaged field is dropped whole; the instance draws a new one.
            loaded.clear();
            humanParticipant.reset();
            break;
        }
        // The type letter has to be known before this, as it decides which class reads the
        // remaining values.
        reader.LoadMyDataWithPrefix(*participant, key);
        loaded.push_back(std::move(participant));
    }
    if (loaded.size() == kParticipantCount) {
        participants = std::move(loaded);
        // Ranks are not part of the save, so they are worked out again from the loaded crowns.
        GetSortedParticipants(true);
    }
}
