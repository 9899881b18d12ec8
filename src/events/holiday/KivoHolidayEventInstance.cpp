/*
 * Holds the state of one holiday week and moves it to and from storage: the map layout, the
 * blocker, the popup flags and the badge earned. A new instance takes its layout from the holiday
 * manager, or from the constants below when there is no manager. HandleEventStarted then replaces
 * it with the settled layout, or LoadMyData with the saved one. Level lists are stored as
 * comma-separated text. Challenge levels that overlap a badge or decoration stay in the stored
 * list and are filtered out when queried.
 */
#include "events/holiday/KivoHolidayEventInstance.h"

#include <algorithm>
#include <charconv>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Exception.h"
#include "events/holiday/KivoHolidayEventsManager.h"

namespace {
// The layout a week has when no holiday manager settles another.
constexpr int32_t DEFAULT_NUMBER_OF_NODES = 50;
// The last badge sits on level 50, the final node of the default layout. No level is in both this
// list and the decoration list, so the two defaults never claim the same node.
const std::vector<int32_t> DEFAULT_BADGE_LEVELS{3, 13, 25, 40, 50};
const std::vector<int32_t> DEFAULT_DECORATION_LEVELS{5, 17, 27, 38, 47};
constexpr const char* NO_LEVELS_TEXT = "empty";

// The manager is looked up on every call and its answer wins over the constant; nothing is cached.
int32_t DefaultNodeCount() {
    Ref<KivoHolidayEventsManager> manager = KivoHolidayEventsManager::instance();
    return manager ? manager->GetDefaultNumberOfDealsPerEvent() : DEFAULT_NUMBER_OF_NODES;
}

std::vector<int32_t> DefaultBadgeLevels() {
    Ref<KivoHolidayEventsManager> manager = KivoHolidayEventsManager::instance();
    return manager ? manager->GetDefaultBadgeLevels() : DEFAULT_BADGE_LEVELS;
}

std::vector<int32_t> DefaultDecorationLevels() {
    Ref<KivoHolidayEventsManager> manager = KivoHolidayEventsManager::instance();
    return manager ? manager->GetDefaultDecorationLevels() : DEFAULT_DECORATION_LEVELS;
}

// Challenge levels have no built-in default: without a manager the week simply has none.
std::vector<int32_t> NextChallengeLevels() {
    Ref<KivoHolidayEventsManager> manager = KivoHolidayEventsManager::instance();
    return manager ? manager->GetChallengeLevelsForNextEvent() : std::vector<int32_t>{};
}

// The comma goes before each level but the first, so {3, 13, 25} becomes "3,13,25" and an empty
// list becomes an empty string.
std::string JoinLevels(const std::vector<int32_t>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) text += (i ? "," : "") + std::to_string(levels[i]);
    return text;
}

bool Contains(const std::vector<int32_t>& levels, int32_t level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}
}  // namespace

void KivoHolidayEventRewardsStatus::SaveMyData(KivoIStorageWriter& writer) {
    // The tier is stored as its number, so the enum's values are part of the save format and
    // renumbering them would change what old saves mean.
    writer.SetInt(BADGE_STATUS_KEY, int32_t(badgeStatus));
    writer.SetBool(LEGACY_TRAVEL_BADGE_KEY, useLegacyTravelBadge);
    writer.SetBool(NEWLY_EARNED_BADGE_KEY, newlyEarnedBadge);
    writer.SetDateTime(BADGE_EARNED_DATE_KEY, earnedDate);
}

void KivoHolidayEventRewardsStatus::LoadMyData(KivoIStorageReader& reader) {
    // A save without this entry reads as 0 and passes through the same range test. The test runs
    // before any field is assigned, so a throw leaves the status as it was.
    int32_t status = reader.GetInt(BADGE_STATUS_KEY, 0);
    // The tier is summed into the hub's badge count; an unknown one would count wrongly.
    if (status < int32_t(KivoHolidayEventBadgeStatus::NONE) ||
        status > int32_t(KivoHolidayEventBadgeStatus::FifthBadge))
        throw FormatException(std::string("Unknown holiday badge status ") + std::to_string(status));
    badgeStatus = KivoHolidayEventBadgeStatus(status);
    useLegacyTravelBadge = reader.GetBool(LEGACY_TRAVEL_BADGE_KEY, false);
    newlyEarnedBadge = reader.GetBool(NEWLY_EARNED_BADGE_KEY, false);
    earnedDate = reader.GetDateTime(BADGE_EARNED_DATE_KEY, DateTime::MinValue);
}

KivoHolidayEventInstance::KivoHolidayEventInstance(Shared<KivoHolidayEventDefinition> definition)
    : KivoEventInstance(std::move(definition)) {
    TakeDefaultLayout();
}

// The defaults are taken here too, so the instance has a complete layout before LoadMyData
// replaces it.
KivoHolidayEventInstance::KivoHolidayEventInstance(TypedLookup lookup) : KivoEventInstance(std::move(lookup)) {
    TakeDefaultLayout();
}

void KivoHolidayEventInstance::TakeDefaultLayout() {
    Ref<KivoHolidayEventsManager> manager = KivoHolidayEventsManager::instance();
    numberOfNodes_ = DefaultNodeCount();
    badgeLevels_ = DefaultBadgeLevels();
    decorationLevels_ = DefaultDecorationLevels();
    // The manager fetched above serves only the blocker; the helpers look it up themselves.
    // Without one, the blocker is default-constructed.
    blockerDefinition_ = manager ? manager->GetDefaultBlockerDefinition() : KivoSagaMapBlockerDefinition();
    challengeLevels_ = NextChallengeLevels();
}

Shared<KivoHolidayEventRewardsStatus> KivoHolidayEventInstance::CreateRewardsStatus() {
    return MakeShared<KivoHolidayEventRewardsStatus>();
}

// Takes its own copies of the lists and replaces the whole layout at once. Progress and popup
// flags are untouched, and overlaps are not checked here but in IsChallengeLevel.
void KivoHolidayEventInstance::HandleEventStarted(int32_t nodeCount, const std::vector<int32_t>& badgeLevels,
                                                  const std::vector<int32_t>& decorationLevels,
                                                  const std::vector<int32_t>& challengeLevels,
                                                  const KivoSagaMapBlockerDefinition& blocker) {
    numberOfNodes_ = nodeCount;
    badgeLevels_ = badgeLevels;
    decorationLevels_ = decorationLevels;
    challengeLevels_ = challengeLevels;
    blockerDefinition_ = blocker;
}

// Membership is tested first, so an overlap is logged only for a listed level. With challenges
// {10, 13} and the default badge levels, 10 is a challenge, while 13 is logged and refused because
// it carries a badge.
bool KivoHolidayEventInstance::IsChallengeLevel(int32_t level) const {
    if (!Contains(challengeLevels_, level)) return false;
    if (Contains(badgeLevels_, level)) {
        KivoLogger::LogErrorFormat("Challenge level at Level {0} is set ot overlap a Badge node", level);
        return false;
    }
    if (Contains(decorationLevels_, level)) {
        KivoLogger::LogErrorFormat("Challenge level at Level {0} is set to overlap a Decoration node", level);
        return false;
    }
    return true;
}

// Applies IsChallengeLevel to each entry, so an override of that method decides here too.
// challengeLevels() returns the unfiltered list.
std::vector<int32_t> KivoHolidayEventInstance::GetChallengeLevels() const {
    std::vector<int32_t> out;
    for (int32_t level : challengeLevels_)
        if (IsChallengeLevel(level)) out.push_back(level);
    return out;
}

// The word for "no levels" lets LoadMyData tell a week whose challenges were cleared, as by
// DisableChallengeLevels, from a save with no entry, which would be given new ones.
std::string KivoHolidayEventInstance::FormatStringFromListOfLevels(const std::vector<int32_t>& levels) {
    return levels.empty() ? NO_LEVELS_TEXT : JoinLevels(levels);
}

std::vector<int32_t> KivoHolidayEventInstance::FormatListOfLevelsFromString(std::string_view text, char divider) {
    std::vector<int32_t> levels;
    // Must come before the split, or the word would be logged as a bad number.
    if (text == NO_LEVELS_TEXT) return levels;
    size_t start = 0;
    while (true) {
        size_t end = text.find(divider, start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // std::from_chars skips no spaces and accepts no plus sign, so both are removed first: "
        // +13 " is read as 13.
        std::string_view digits = part;
        while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Demanding that parsing reach the end refuses "12a", which would otherwise give 12. A
        // number too large for int32_t fails through ec. Either way only that part is lost:
        // "3,x,25" gives {3, 25}.
        if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty())
            levels.push_back(value);
        else
            KivoLogger::LogError("Failed to parse level number " + std::string(part));
        // With no divider left, this was the last part. Text ending in a divider, such as "3,",
        // has one more, empty part, which is logged.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return levels;
}

void KivoHolidayEventInstance::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventInstanceBase::SaveMyData(writer);
    writer.SetInt(NUMBER_OF_NODES_KEY, numberOfNodes_);
    writer.SetString(BADGE_LEVELS_KEY, JoinLevels(badgeLevels_));
    writer.SetString(DECORATION_LEVELS_KEY, JoinLevels(decorationLevels_));
    // Only this list is written with the word for "no levels"; the two above use the plain join.
    writer.SetString(CHALLENGE_LEVELS_KEY, FormatStringFromListOfLevels(challengeLevels_));
    writer.SetBool(HAS_SHOWN_NEW_EVENT_POPUP_KEY, hasSeenEventStartedPopup);
    writer.SetBool(HAS_SHOWN_ENDING_SOON_POPUP_KEY, hasSeenEventEndingSoonPopup);
    writer.SetBool(HAS_SHOWN_END_EVENT_POPUP_KEY, hasSeenEventEndedPopup);
    writer.SetBool(HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY, hasUserShownSignOfDisengagement);
    blockerDefinition_.SaveMyData(writer);
}

void KivoHolidayEventInstance::LoadMyData(KivoIStorageReader& reader) {
    // Has to run first: the progress check below tests the inherited value that this call loads.
    KivoEventInstanceBase::LoadMyData(reader);
    // The count waits in a local until both checks pass, so a throw leaves the layout unchanged,
    // although the base part has been loaded by then.
    int32_t nodes = reader.GetInt(NUMBER_OF_NODES_KEY, DefaultNodeCount());
    // A week with fewer than no levels would count as completed and cap its progress below zero.
    if (nodes < 0) throw FormatException("Negative holiday node count " + std::to_string(nodes));
    if (eventProgress < 0) throw FormatException("Negative holiday progress " + std::to_string(eventProgress));
    numberOfNodes_ = nodes;
    std::string badges = reader.GetString(BADGE_LEVELS_KEY, "");
    // Defaults apply only when the text is missing or blank. Text whose parts all fail to parse
    // gives an empty list, not the defaults.
    badgeLevels_ = badges.empty() ? DefaultBadgeLevels() : FormatListOfLevelsFromString(badges, ',');
    std::string decorations = reader.GetString(DECORATION_LEVELS_KEY, "");
    decorationLevels_ =
        decorations.empty() ? DefaultDecorationLevels() : FormatListOfLevelsFromString(decorations, ',');
    std::string challenges = reader.GetString(CHALLENGE_LEVELS_KEY, "");
    // A missing entry takes the manager's levels for the next event. The stored word for "no
    // levels" is not blank, so it goes to the parser and the list stays empty.
    challengeLevels_ = challenges.empty() ? NextChallengeLevels() : FormatListOfLevelsFromString(challenges, ',');
    // A flag missing from the save reads as false, so that popup counts as not yet shown.
    hasSeenEventStartedPopup = reader.GetBool(HAS_SHOWN_NEW_EVENT_POPUP_KEY, false);
    hasSeenEventEndingSoonPopup = reader.GetBool(HAS_SHOWN_ENDING_SOON_POPUP_KEY, false);
    hasSeenEventEndedPopup = reader.GetBool(HAS_SHOWN_END_EVENT_POPUP_KEY, false);
    hasUserShownSignOfDisengagement = reader.GetBool(HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY, false);
    blockerDefinition_.LoadMyData(reader);
}
