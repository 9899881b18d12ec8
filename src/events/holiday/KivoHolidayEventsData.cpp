/*
 * Serves the holiday event's authored data: objective sets looked up by set index, goals looked up
 * by ID, deal texts read from tab-separated files, and the sprites and colours of badge nodes. The
 * list getters go through GetEventObjectives and then NonEmpty, so a bad index or an empty list
 * ends in a log entry and a null pointer. Deal texts exist only after LoadDealMetadata has filled
 * dealMetadata, which HasMetadata and GetMetadata then read. Badge sprites fall back to another
 * status when theirs has no config, while the recolouring checks use no fallback.
 */
#include "events/holiday/KivoHolidayEventsData.h"

#include <fstream>
#include <sstream>

#include "core/logging/KivoLogger.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "goals/objective/KivoObjectiveGoal.h"

REFLECT(KivoHolidayEventsObjectives) {
    using T = KivoHolidayEventsObjectives;
    r.Field("maxObjectivesPerWeek", &T::maxObjectivesPerWeek);
    r.Field("tutorialDealObjectives", &T::tutorialDealObjectives);
    r.Field("allDealObjectives", &T::allDealObjectives);
    r.Field("easyDealObjectives", &T::easyDealObjectives);
    r.Field("challengeDealObjectives", &T::challengeDealObjectives);
}

REFLECT_STRUCT(KivoHolidayEventsObjectiveGroup) { r.Field("objectives", &KivoHolidayEventsObjectiveGroup::objectives); }

REFLECT(KivoHolidayEventsObjectiveGroups) {
    using T = KivoHolidayEventsObjectiveGroups;
    r.Field("objectivesBetweenDuplicates", &T::objectivesBetweenDuplicates);
    r.Field("objectiveGroups", &T::objectiveGroups);
}

// dealMetadata is left out because it is not authored: LoadDealMetadata builds it from the paths
// in dealMetadataFilePaths.
REFLECT(KivoHolidayEventsData) {
    using T = KivoHolidayEventsData;
    r.Field("objectiveGoalsLibrary", &T::objectiveGoalsLibrary);
    r.Field("objectiveGoalsWithoutAutoComplete", &T::objectiveGoalsWithoutAutoComplete);
    r.Field("objectiveGroups", &T::objectiveGroups);
    r.Field("allEventObjectives", &T::allEventObjectives);
    r.Field("dealMetadataFilePaths", &T::dealMetadataFilePaths);
    r.Field("sagaMapBadgeNodeConfig", &T::sagaMapBadgeNodeConfig);
}

using Status = KivoHolidayEventBadgeStatus;
using Objectives = std::vector<KivoHolidayEventDealObjective>;

bool KivoHolidayEventsObjectiveGroup::ContainsGoalID(int32_t goalId) const {
    // Empty slots in the list are skipped, so a group with a null goal can still be searched.
    for (const Shared<KivoGoal>& goal : objectives)
        if (goal && goal->goalID() == goalId) return true;
    return false;
}

// The result points into objectiveGroups and goes stale when that vector changes. A goal listed in
// two groups belongs to the earlier one.
const KivoHolidayEventsObjectiveGroup* KivoHolidayEventsObjectiveGroups::GetGroupForObjective(int32_t goalId) const {
    for (const KivoHolidayEventsObjectiveGroup& group : objectiveGroups)
        if (group.ContainsGoalID(goalId)) return &group;
    return nullptr;
}

// A slot inside the range may itself hold null, and that null is returned without a log entry, so
// callers test the result even for a valid index.
Shared<KivoHolidayEventsObjectives> KivoHolidayEventsData::GetEventObjectives(int32_t setIndex) const {
    if (setIndex < 0 || size_t(setIndex) >= allEventObjectives.size()) {
        KivoLogger::LogError("GetEventObjectives() failed because allEventObjectives is null.");
        return {};
    }
    return allEventObjectives[size_t(setIndex)];
}

namespace {
// A null list means that the set was not found. For an index out of range two errors are logged,
// one by GetEventObjectives and one here.
const Objectives* NonEmpty(const Objectives* list, const char* message) {
    if (list && !list->empty()) return list;
    KivoLogger::LogError(message);
    return nullptr;
}
}  // namespace

const Objectives* KivoHolidayEventsData::GetTutorialDealObjectives(int32_t setIndex) const {
    // The local handle is released on return, yet the returned pointer stays usable because
    // allEventObjectives also holds the set. It must not be kept past a change to that set.
    Shared<KivoHolidayEventsObjectives> set = GetEventObjectives(setIndex);
    return NonEmpty(set ? &set->tutorialDealObjectives : nullptr,
                    "GetTutorialDealObjectives() failed because tutorialDealObjectives is an empty list.");
}

const Objectives* KivoHolidayEventsData::GetAllDealObjectives(int32_t setIndex) const {
    Shared<KivoHolidayEventsObjectives> set = GetEventObjectives(setIndex);
    return NonEmpty(set ? &set->allDealObjectives : nullptr,
                    "GetAllDealObjectives() failed because allDealObjectives is an empty list.");
}

const Objectives* KivoHolidayEventsData::GetEasyDealObjectives(int32_t setIndex) const {
    Shared<KivoHolidayEventsObjectives> set = GetEventObjectives(setIndex);
    return NonEmpty(set ? &set->easyDealObjectives : nullptr,
                    "GetEasyDealObjectives() failed because easyDealObjectives is an empty list.");
}

// Returns a copy, unlike the getters above, so the caller may reorder or trim the list without
// touching the set.
Objectives KivoHolidayEventsData::GetChallengeDealObjectives(int32_t setIndex) const {
    Shared<KivoHolidayEventsObjectives> set = GetEventObjectives(setIndex);
    return set ? set->challengeDealObjectives : Objectives{};
}

int32_t KivoHolidayEventsData::GetMaxObjectivesPerWeek(int32_t setIndex) const {
    Shared<KivoHolidayEventsObjectives> set = GetEventObjectives(setIndex);
    // A limit of 0 counts as not configured and takes the same error path as a missing set.
    if (set && set->maxObjectivesPerWeek != 0) return set->maxObjectivesPerWeek;
    KivoLogger::LogErrorFormat(
        "GetMaxObjectivesPerWeek() failed because KivoHolidayEventsObjectives could not be found for deal type: {0}.",
        setIndex);
    return 0;
}

Shared<KivoObjectiveGoal> KivoHolidayEventsData::GetObjectiveGoalFromGoalID(int32_t goalId) const {
    // Negative IDs are refused before the search, so a library goal that carries one cannot be
    // found here.
    if (goalId < 0) return {};
    for (const Shared<KivoObjectiveGoal>& goal : objectiveGoalsLibrary)
        if (goal && goal->goalID() == goalId) return goal;
    return {};
}

std::map<int32_t, std::string> KivoHolidayEventsData::ParseDealMetadata(std::string_view text) {
    std::map<int32_t, std::string> out;
    for (const std::string& line : Str::Split(text, '\n')) {
        // For example, "7", a tab, "abc", a tab and "x" stores 7 with "abc"; fields after the
        // second are ignored. A line holding just "7" has one field and is skipped.
        std::vector<std::string> fields = Str::Split(line, '\t');
        if (fields.size() < 2) continue;
        std::optional<int32_t> number = ParseInt(fields[0]);
        // The text is kept as written, a carriage return included; a repeated number keeps its
        // first text.
        if (number) out.emplace(*number, fields[1]);
    }
    return out;
}

void KivoHolidayEventsData::LoadDealMetadata() {
    // Cleared first, so that a repeated call rebuilds the list instead of appending to it.
    dealMetadata.clear();
    for (const std::string& path : dealMetadataFilePaths) {
        std::optional<std::string> file = Resources::FindFileWithExtension(path, ".txt");
        if (!file) continue;
        // Binary mode keeps line endings exactly as stored on every platform.
        std::ifstream in(*file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        dealMetadata.push_back(ParseDealMetadata(text.str()));
    }
}

bool KivoHolidayEventsData::HasMetadata(int32_t dealNumber, int32_t setIndex) const {
    return setIndex >= 0 && size_t(setIndex) < dealMetadata.size() &&
           dealMetadata[size_t(setIndex)].contains(dealNumber);
}

std::string KivoHolidayEventsData::GetMetadata(int32_t dealNumber, int32_t setIndex) const {
    if (!HasMetadata(dealNumber, setIndex)) {
        KivoLogger::LogErrorFormat("Deal metadata not found for deal number {0} and deal type {1}", dealNumber,
                                   setIndex);
        return {};
    }
    // HasMetadata has checked both the index and the key, so neither lookup can miss. An override
    // of HasMetadata has to keep that promise.
    return dealMetadata[size_t(setIndex)].at(dealNumber);
}

// The fallback may have no config either, so the result can still be null.
const HolidayEventsSagaMapBadgeConfig* KivoHolidayEventsData::ConfigOrFallback(Status status, Status fallback) const {
    const HolidayEventsSagaMapBadgeConfig* config = sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status);
    return config ? config : sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(fallback);
}

Shared<Sprite> KivoHolidayEventsData::GetBadgeBorderSpriteForStatus(Status status) const {
    const HolidayEventsSagaMapBadgeConfig* config = ConfigOrFallback(status, Status::FirstBadge);
    return config ? config->mapBadgeBorderSprite : Shared<Sprite>();
}

Shared<Sprite> KivoHolidayEventsData::GetBadgeBorderShadowForStatus(Status status) const {
    const HolidayEventsSagaMapBadgeConfig* config = ConfigOrFallback(status, Status::FirstBadge);
    return config ? config->mapBadgeBorderShadow : Shared<Sprite>();
}

Shared<Sprite> KivoHolidayEventsData::GetBadgeLockedImageForStatus(Status status) const {
    const HolidayEventsSagaMapBadgeConfig* config = ConfigOrFallback(status, Status::FirstBadge);
    return config ? config->mapBadgeLockedSprite : Shared<Sprite>();
}

Shared<Sprite> KivoHolidayEventsData::GetBadgePathFillOutlineForStatus(Status status) const {
    // Falls back to the fifth badge, where the other three sprite getters fall back to the first.
    const HolidayEventsSagaMapBadgeConfig* config = ConfigOrFallback(status, Status::FifthBadge);
    return config ? config->mapBadgePathFillSprite : Shared<Sprite>();
}

bool KivoHolidayEventsData::ShouldRecolorBadge(Status status, bool locked) const {
    // Looked up without a fallback: a status that borrows another's sprites is not recoloured.
    // With RecolorLocked, locked = true gives true and locked = false gives false.
    const HolidayEventsSagaMapBadgeConfig* config = sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status);
    if (!config) return false;
    switch (config->badgeRecolorMode) {
        case BadgeRecolorMode::RecolorBoth:
            return true;
        case BadgeRecolorMode::RecolorLocked:
            return locked;
        case BadgeRecolorMode::RecolorUnlocked:
            return !locked;
        default:
            return false;
    }
}

bool KivoHolidayEventsData::ShouldRecolorBorder(Status status) const {
    const HolidayEventsSagaMapBadgeConfig* config = sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status);
    return config && config->shouldRecolorBorder;
}

Color KivoHolidayEventsData::GetBadgeColorForStatus(Status status, bool locked) const {
    if (!ShouldRecolorBadge(status, locked)) return Color(1, 1, 1, 1);
    // The lookup needs no null test, because ShouldRecolorBadge returns true only when this same
    // status has a config.
    return sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status)->badgeColor;
}

Color KivoHolidayEventsData::GetBorderColorForStatus(Status status) const {
    // The border has its own switch, shouldRecolorBorder, but shares badgeColor with the badge. So
    // a border can be tinted while its badge stays white, and the other way round.
    if (!ShouldRecolorBorder(status)) return Color(1, 1, 1, 1);
    return sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status)->badgeColor;
}
