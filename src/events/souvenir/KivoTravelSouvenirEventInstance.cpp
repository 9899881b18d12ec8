/*
 * Keeps the state of one souvenir event occurrence, its badge status and its archive, and moves
 * them to and from storage. A new instance takes the manager's node count, an empty badge level
 * list and a fresh blocker definition. After that, HandleEventStarted sets the values of a
 * starting occurrence, or LoadMyData restores saved ones. Badge levels are stored as one
 * comma-separated string. An archive copies the instance's progress, and the archive collection
 * adds those numbers up.
 */
#include "events/souvenir/KivoTravelSouvenirEventInstance.h"

#include <charconv>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "events/souvenir/KivoTravelSouvenirEventArchive.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"

namespace {
// Writes 5, 10 and 15 as "5,10,15", with no comma before the first. An empty list becomes an empty
// string, which LoadMyData treats as no saved levels.
std::string JoinLevels(const std::vector<int32_t>& levels) {
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) text += (i ? "," : "") + std::to_string(levels[i]);
    return text;
}

// Falls back to the constant when there is no manager, so an instance can be built or loaded
// before one exists.
int32_t ManagerDefaultNodes() {
    Ref<KivoTravelSouvenirEventsManager> manager = KivoTravelSouvenirEventsManager::instance();
    return manager ? manager->GetDefaultNumberOfDealsPerEvent()
                   : KivoTravelSouvenirEventsManager::DEFAULT_NUMBER_OF_NODES;
}
}  // namespace

void KivoTravelSouvenirEventRewardsStatus::SaveMyData(KivoIStorageWriter& writer) {
    // Stored as the enum's number, so renumbering the statuses would change the meaning of
    // existing saves.
    writer.SetInt(BADGE_STATUS_KEY, int32_t(badgeStatus));
    writer.SetBool(NEWLY_EARNED_BADGE_KEY, newlyEarnedBadge);
    writer.SetDateTime(BADGE_EARNED_DATE_KEY, earnedDate);
}

void KivoTravelSouvenirEventRewardsStatus::LoadMyData(KivoIStorageReader& reader) {
    // A missing key reads as 0. The cast accepts whatever number was stored, so code that uses the
    // status has to cope with values outside the enum, as GetBadgeSpriteForStatus does with its
    // default case.
    badgeStatus = KivoTravelSouvenirEventBadgeStatus(reader.GetInt(BADGE_STATUS_KEY, 0));
    newlyEarnedBadge = reader.GetBool(NEWLY_EARNED_BADGE_KEY, false);
    earnedDate = reader.GetDateTime(BADGE_EARNED_DATE_KEY, DateTime::MinValue);
}

KivoTravelSouvenirEventInstance::KivoTravelSouvenirEventInstance(Shared<KivoTravelSouvenirEventDefinition> definition)
    : KivoEventInstance(std::move(definition)) {
    TakeManagerDefaults();
}

KivoTravelSouvenirEventInstance::KivoTravelSouvenirEventInstance(TypedLookup lookup)
    : KivoEventInstance(std::move(lookup)) {
    TakeManagerDefaults();
}

void KivoTravelSouvenirEventInstance::TakeManagerDefaults() {
    // Badge levels stay empty until the occurrence starts.
    numberOfNodes = ManagerDefaultNodes();
    badgeLevels_.clear();
    // LoadMyData fills this object in place and creates none itself, so without it saved blocker
    // rules would not be read back.
    blockerDefinition_ = MakeShared<KivoTravelSouvenirSagaMapBlockerDefinition>();
}

Shared<KivoTravelSouvenirEventRewardsStatus> KivoTravelSouvenirEventInstance::CreateRewardsStatus() {
    return MakeShared<KivoTravelSouvenirEventRewardsStatus>();
}

// Copies field by field and leaves everything else in the result at its defaults. A rule added to
// the blocker definition reaches a started event only once it is copied here too.
KivoTravelSouvenirSagaMapBlockerDefinition KivoTravelSouvenirEventInstance::CopyBlockerRules(
    const KivoTravelSouvenirSagaMapBlockerDefinition& source) {
    KivoTravelSouvenirSagaMapBlockerDefinition copy;
    copy.blockedLevels = source.blockedLevels;
    copy.blockerLevelsDistance = source.blockerLevelsDistance;
    copy.blockerExclusionMode = source.blockerExclusionMode;
    copy.excludedBlockerLevels = source.excludedBlockerLevels;
    return copy;
}

void KivoTravelSouvenirEventInstance::HandleEventStarted(int32_t numNodes, const std::vector<int32_t>& levels,
                                                         const KivoTravelSouvenirSagaMapBlockerDefinition& blocker) {
    numberOfNodes = numNodes;
    badgeLevels_ = levels;
    // The instance gets its own copy, so later changes to the caller's definition do not affect a
    // running event. The old object is replaced, not edited, so a handle taken earlier still shows
    // the old rules.
    blockerDefinition_ = MakeShared<KivoTravelSouvenirSagaMapBlockerDefinition>(CopyBlockerRules(blocker));
}

// Yields one number per part and puts 0 for a part it cannot read, so later levels keep their
// positions: "5,x,15" gives 5, 0, 15. Empty text gives a single 0 rather than an empty list, which
// is why LoadMyData tests for empty text first.
std::vector<int32_t> KivoTravelSouvenirEventInstance::FormatListOfLevelsFromString(std::string_view text,
                                                                                   char divider) {
    std::vector<int32_t> levels;
    size_t start = 0;
    while (true) {
        size_t end = text.find(divider, start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be a number. For "12a" the parse succeeds with 12 but stops at the
        // letter, so 0 is stored; a leading space or a value too large for 32 bits also gives 0.
        levels.push_back(ec == std::errc() && ptr == part.data() + part.size() && !part.empty() ? value : 0);
        // Tested after the push so that the last part, which has no divider behind it, is still
        // counted.
        if (end == std::string_view::npos) break;
        // For "5," this becomes 2, the length of the text. substr accepts that and returns an
        // empty part, so the result is 5, 0.
        start = end + 1;
    }
    return levels;
}

void KivoTravelSouvenirEventInstance::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventInstanceBase::SaveMyData(writer);
    writer.SetInt(NUMBER_OF_NODES_KEY, numberOfNodes);
    writer.SetString(BADGE_LEVELS_KEY, JoinLevels(badgeLevels_));
    writer.SetBool(HAS_SHOWN_NEW_EVENT_POPUP_KEY, hasSeenEventStartedPopup);
    writer.SetBool(HAS_SHOWN_ENDING_SOON_POPUP_KEY, hasSeenEventEndingSoonPopup);
    writer.SetBool(HAS_SHOWN_END_EVENT_POPUP_KEY, hasSeenEventEndedPopup);
    // Written to the same writer as the values above, so the blocker's keys must differ from the
    // instance's own.
    if (blockerDefinition_) blockerDefinition_->SaveMyData(writer);
}

void KivoTravelSouvenirEventInstance::LoadMyData(KivoIStorageReader& reader) {
    KivoEventInstanceBase::LoadMyData(reader);
    Ref<KivoTravelSouvenirEventsManager> manager = KivoTravelSouvenirEventsManager::instance();
    numberOfNodes = reader.GetInt(NUMBER_OF_NODES_KEY, ManagerDefaultNodes());
    std::string badges = reader.GetString(BADGE_LEVELS_KEY, "");
    // Empty text means either a missing key or a list that was empty when saved. An instance saved
    // before its start therefore comes back with the default levels.
    if (badges.empty())
        badgeLevels_ =
            manager ? manager->GetDefaultBadgeLevels() : KivoTravelSouvenirEventsManager::DefaultBadgeLevels();
    else
        badgeLevels_ = FormatListOfLevelsFromString(badges, ',');
    hasSeenEventStartedPopup = reader.GetBool(HAS_SHOWN_NEW_EVENT_POPUP_KEY, false);
    hasSeenEventEndingSoonPopup = reader.GetBool(HAS_SHOWN_ENDING_SOON_POPUP_KEY, false);
    hasSeenEventEndedPopup = reader.GetBool(HAS_SHOWN_END_EVENT_POPUP_KEY, false);
    if (blockerDefinition_) blockerDefinition_->LoadMyData(reader);
}

// ---- archives

void KivoTravelSouvenirEventArchive::SetDataTyped(const KivoTravelSouvenirEventInstance& instance) {
    KivoEventArchive::SetDataTyped(instance);
    // A copy taken at this moment; progress made on the instance afterwards does not reach the
    // archive.
    eventProgress_ = instance.GetEventProgress();
}

// Makes the same status type as the instance does, so both store the badge under the same keys.
Shared<KivoIEventRewardsStatus> KivoTravelSouvenirEventArchive::CreateEventRewardStatus() {
    return MakeShared<KivoTravelSouvenirEventRewardsStatus>();
}

void KivoTravelSouvenirEventArchive::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventArchiveBase::SaveMyData(writer);
    writer.SetInt(EVENT_PROGRESS_KEY, eventProgress_);
}

void KivoTravelSouvenirEventArchive::LoadMyData(KivoIStorageReader& reader) {
    KivoEventArchiveBase::LoadMyData(reader);
    // An archive saved without this key counts as 0 and adds nothing to the collection's total.
    eventProgress_ = reader.GetInt(EVENT_PROGRESS_KEY, 0);
}

// Adds the stored progress of the archives, so 3, 0 and 5 give 8 and an empty collection gives 0.
// An event that is not archived yet is not included. Records are dereferenced directly, so the
// list must hold no null entries.
int KivoTravelSouvenirEventArchiveCollection::GetNumDealsCompleted() const {
    int total = 0;
    for (const auto& record : eventArchives) total += record->eventProgress();
    return total;
}
