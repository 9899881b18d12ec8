/*
 * Holds the saved state of one travel occurrence and of the badge it reached, and moves both to
 * and from storage under the keys in the header. An instance is filled with the manager's defaults
 * when it is built. Those values are then replaced either by HandleEventStarted, with what was
 * chosen for the start, or by LoadMyData, with what was saved. Badge levels are stored as one
 * comma-separated text, so JoinLevels and FormatListOfLevelsFromString have to agree on the
 * divider.
 */
#include "events/travel/KivoTravelEventInstance.h"

#include <charconv>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "events/travel/KivoTravelEventsManager.h"

namespace {
// The levels 5, 12 and 20 become "5,12,20". No divider follows the last level, because the parser
// would read the part after it as another level of 0.
std::string JoinLevels(const std::vector<int32_t>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) text += (i ? "," : "") + std::to_string(levels[i]);
    return text;
}
}  // namespace

void KivoTravelEventRewardsStatus::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(BADGE_STATUS_KEY, int32_t(badgeStatus));
    writer.SetBool(NEWLY_EARNED_BADGE_KEY, newlyEarnedBadge);
    writer.SetDateTime(BADGE_EARNED_DATE_KEY, earnedDate);
}

void KivoTravelEventRewardsStatus::LoadMyData(KivoIStorageReader& reader) {
    badgeStatus = KivoTravelEventBadgeStatus(reader.GetInt(BADGE_STATUS_KEY, 0));
    newlyEarnedBadge = reader.GetBool(NEWLY_EARNED_BADGE_KEY, false);
    earnedDate = reader.GetDateTime(BADGE_EARNED_DATE_KEY, DateTime::MinValue);
}

KivoTravelEventInstance::KivoTravelEventInstance(Shared<KivoTravelEventDefinition> definition)
    : KivoEventInstance(std::move(definition)) {
    TakeManagerDefaults();
}

KivoTravelEventInstance::KivoTravelEventInstance(TypedLookup lookup) : KivoEventInstance(std::move(lookup)) {
    TakeManagerDefaults();
}

// After this call blockerDefinition_ is set, and SaveMyData and LoadMyData rely on that by using
// it without a null check. Both constructors must therefore keep calling it.
void KivoTravelEventInstance::TakeManagerDefaults() {
    // Without a manager the code defaults stand in for its own.
    Ref<KivoTravelEventsManager> manager = KivoTravelEventsManager::instance();
    numberOfNodes =
        manager ? manager->GetDefaultNumberOfDealsPerEvent() : KivoTravelEventsManager::DEFAULT_NUMBER_OF_NODES;
    badgeLevels_ = manager ? manager->GetDefaultBadgeLevels() : KivoTravelEventsManager::DefaultBadgeLevels();
    blockerDefinition_ = MakeShared<KivoSagaMapBlockerDefinition>(manager ? manager->GetDefaultBlockerDefinition()
                                                                          : KivoSagaMapBlockerDefinition());
}

Shared<KivoTravelEventRewardsStatus> KivoTravelEventInstance::CreateRewardsStatus() {
    return MakeShared<KivoTravelEventRewardsStatus>();
}

void KivoTravelEventInstance::HandleEventStarted(int32_t numNodes, const std::vector<int32_t>& levels,
                                                 const KivoSagaMapBlockerDefinition& blocker) {
    numberOfNodes = numNodes;
    badgeLevels_ = levels;
    // Replaces the object instead of changing it. A map configuration built before the start would
    // go on holding the former blocker.
    blockerDefinition_ = MakeShared<KivoSagaMapBlockerDefinition>(blocker);
}

// With ',' as divider, "5,,x,12" gives 5, 0, 0, 12. A bad part keeps its place because a level's
// position decides its badge. Spaces, a leading plus sign and numbers too large for int32 also
// read as 0, and an empty text gives a single 0.
std::vector<int32_t> KivoTravelEventInstance::FormatListOfLevelsFromString(std::string_view text, char divider) {
    std::vector<int32_t> levels;
    size_t start = 0;
    while (true) {
        size_t end = text.find(divider, start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        levels.push_back(ec == std::errc() && ptr == part.data() + part.size() && !part.empty() ? value : 0);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return levels;
}

void KivoTravelEventInstance::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventInstanceBase::SaveMyData(writer);
    writer.SetInt(NUMBER_OF_NODES_KEY, numberOfNodes);
    writer.SetString(BADGE_LEVELS_KEY, JoinLevels(badgeLevels_));
    writer.SetBool(HAS_SHOWN_NEW_EVENT_POPUP_KEY, hasSeenEventStartedPopup);
    writer.SetBool(HAS_SHOWN_ENDING_SOON_POPUP_KEY, hasSeenEventEndingSoonPopup);
    writer.SetBool(HAS_SHOWN_END_EVENT_POPUP_KEY, hasSeenEventEndedPopup);
    writer.SetBool(HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY, hasUserShownSignOfDisengagement);
    blockerDefinition_->SaveMyData(writer);
}

void KivoTravelEventInstance::LoadMyData(KivoIStorageReader& reader) {
    KivoEventInstanceBase::LoadMyData(reader);
    Ref<KivoTravelEventsManager> manager = KivoTravelEventsManager::instance();
    // A save without this key takes the manager's default as it is at load time.
    numberOfNodes = reader.GetInt(NUMBER_OF_NODES_KEY, manager ? manager->GetDefaultNumberOfDealsPerEvent()
                                                               : KivoTravelEventsManager::DEFAULT_NUMBER_OF_NODES);
    std::string badges = reader.GetString(BADGE_LEVELS_KEY, "");
    // Checked before parsing, since the parser would turn an empty text into one level of 0
    // instead of the default levels.
    if (badges.empty())
        badgeLevels_ = manager ? manager->GetDefaultBadgeLevels() : KivoTravelEventsManager::DefaultBadgeLevels();
    else
        badgeLevels_ = FormatListOfLevelsFromString(badges, ',');
    hasSeenEventStartedPopup = reader.GetBool(HAS_SHOWN_NEW_EVENT_POPUP_KEY, false);
    hasSeenEventEndingSoonPopup = reader.GetBool(HAS_SHOWN_ENDING_SOON_POPUP_KEY, false);
    hasSeenEventEndedPopup = reader.GetBool(HAS_SHOWN_END_EVENT_POPUP_KEY, false);
    hasUserShownSignOfDisengagement = reader.GetBool(HAS_USER_SHOWN_SIGN_OF_DISENGAGEMENT_KEY, false);
    // Loads into the existing object, so holders of the shared blocker see the loaded values.
    blockerDefinition_->LoadMyData(reader);
}
