/*
 * Holds the weekly event's content and answers lookups on it. The reflection blocks register the
 * fields by name, and the lookups then run over the filled lists. Objectives are reached by
 * objective type, an index into allEventObjectives, and each list getter goes through
 * GetEventObjectives and NonEmpty, so a bad type and an empty list both end in null. Badge sprites
 * and colours start from the config of a badge status, with a fallback for sprites but none for
 * colours. Deal texts are found only after LoadDealMetadata has filled dealMetadata from the
 * listed files.
 */
#include "weekly/events/data/KivoWeeklyEventsData.h"

#include <fstream>
#include <sstream>

#include "core/logging/KivoLogger.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"

REFLECT(KivoWeeklyEventsObjectives) {
    using T = KivoWeeklyEventsObjectives;
    r.Field("maxObjectivesPerWeek", &T::maxObjectivesPerWeek);
    r.Field("tutorialDealObjectives", &T::tutorialDealObjectives);
    r.Field("allDealObjectives", &T::allDealObjectives);
    r.Field("easyDealObjectives", &T::easyDealObjectives);
}

REFLECT_STRUCT(WeeklyEventsSagaMapBadgeConfig) {
    using T = WeeklyEventsSagaMapBadgeConfig;
    r.Field("badgeStatus", &T::badgeStatus);
    r.Field("mapBadgeBorderSprite", &T::mapBadgeBorderSprite);
    r.Field("mapBadgePathFillSprite", &T::mapBadgePathFillSprite);
    r.Field("mapBadgeLockedSprite", &T::mapBadgeLockedSprite);
    r.Field("mapBadgeBorderShadow", &T::mapBadgeBorderShadow);
    r.Field("badgeColor", &T::badgeColor);
    r.Field("badgeRecolorMode", &T::badgeRecolorMode);
    r.Field("shouldRecolorBorder", &T::shouldRecolorBorder);
}

REFLECT_STRUCT(WeeklyEventsSagaMapBadgeNodeConfig) {
    using T = WeeklyEventsSagaMapBadgeNodeConfig;
    r.Field("sagaMapBadgeConfigs", &T::sagaMapBadgeConfigs);
    r.Field("dimmerFadeInDuration", &T::dimmerFadeInDuration);
    r.Field("badgeFadeInDuration", &T::badgeFadeInDuration);
    r.Field("badgeAppearDuration", &T::badgeAppearDuration);
    r.Field("holdDuration", &T::holdDuration);
    r.Field("moveToTabDuration", &T::moveToTabDuration);
    r.Field("badgeFadeOutDuration", &T::badgeFadeOutDuration);
    r.Field("dimmerAlpha", &T::dimmerAlpha);
    r.Field("appearTweenElasticity", &T::appearTweenElasticity);
    r.Field("minimumBadgeScale", &T::minimumBadgeScale);
}

// dealMetadata is not registered here, because it is derived: LoadDealMetadata builds it from
// dealMetadataFilePaths. A new content field needs its own line in this block as well as its
// declaration.
REFLECT(KivoWeeklyEventsData) {
    using T = KivoWeeklyEventsData;
    r.Field("eventDefinitions", &T::eventDefinitions);
    r.Field("objectiveGoalsLibrary", &T::objectiveGoalsLibrary);
    r.Field("objectiveGoalsWithoutAutoComplete", &T::objectiveGoalsWithoutAutoComplete);
    r.Field("allEventObjectives", &T::allEventObjectives);
    r.Field("dealMetadataFilePaths", &T::dealMetadataFilePaths);
    r.Field("sagaMapBadgeNodeConfig", &T::sagaMapBadgeNodeConfig);
}

using Status = KivoWeeklyEventBadgeStatus;

// The pointer returned looks into sagaMapBadgeConfigs, so it holds only until that vector is
// changed. With two entries for one status the earlier one wins.
const WeeklyEventsSagaMapBadgeConfig* WeeklyEventsSagaMapBadgeNodeConfig::GetBadgeConfigForBadgeStatus(
    Status status) const {
    for (const WeeklyEventsSagaMapBadgeConfig& c : sagaMapBadgeConfigs)
        if (c.badgeStatus == status) return &c;
    if (status != Status::NONE)
        KivoLogger::LogErrorFormat(
            "Badge Config could not be found for badge status: {0}. Did you forget to assign it in the inspector?",
            EnumName(status));
    return nullptr;
}

// A negative id is turned away before the search, so it matches nothing even if a library goal
// carries it. Empty library slots are skipped, the first goal with the id wins, and a miss gives
// an empty result without a log.
Shared<KivoObjectiveGoal> KivoWeeklyEventsData::GetObjectiveGoalFromGoalID(int32_t goalId) const {
    if (goalId < 0) return {};
    for (const Shared<KivoObjectiveGoal>& g : objectiveGoalsLibrary)
        if (g && g->goalID() == goalId) return g;
    return {};
}

// The negative test comes first so that the cast to size_t cannot turn -1 into a huge index. With
// three entries, types 0 to 2 pass, while 3 and -1 are logged and give an empty result. A slot
// within range may itself be empty, which is why the callers test what they get.
Shared<KivoWeeklyEventsObjectives> KivoWeeklyEventsData::GetEventObjectives(int32_t dealType) const {
    if (dealType < 0 || size_t(dealType) >= allEventObjectives.size()) {
        KivoLogger::LogError("GetEventObjectives() failed because allEventObjectives is null.");
        return {};
    }
    return allEventObjectives[size_t(dealType)];
}

namespace {

// Folds a missing list and an empty one into a single null, so a caller that gets a pointer knows
// there is at least one objective behind it. For a type out of range two errors appear in the log,
// the one from GetEventObjectives and this one.
const std::vector<KivoDealObjective>* NonEmpty(const std::vector<KivoDealObjective>* list, const char* message) {
    if (!list || list->empty()) {
        KivoLogger::LogError(message);
        return nullptr;
    }
    return list;
}

}  // namespace

// The list belongs to the asset in allEventObjectives, not to the local o, which is gone on
// return. The pointer is therefore good only while that entry stays in place and its list is not
// changed. The same goes for the two getters below.
const std::vector<KivoDealObjective>* KivoWeeklyEventsData::GetTutorialDealObjectives(int32_t dealType) const {
    Shared<KivoWeeklyEventsObjectives> o = GetEventObjectives(dealType);
    return NonEmpty(o ? &o->tutorialDealObjectives : nullptr,
                    "GetTutorialDealObjectives() failed because tutorialDealObjectives is an empty list.");
}

const std::vector<KivoDealObjective>* KivoWeeklyEventsData::GetAllDealObjectives(int32_t dealType) const {
    Shared<KivoWeeklyEventsObjectives> o = GetEventObjectives(dealType);
    return NonEmpty(o ? &o->allDealObjectives : nullptr,
                    "GetAllDealObjectives() failed because allDealObjectives is an empty list.");
}

const std::vector<KivoDealObjective>* KivoWeeklyEventsData::GetEasyDealObjectives(int32_t dealType) const {
    Shared<KivoWeeklyEventsObjectives> o = GetEventObjectives(dealType);
    return NonEmpty(o ? &o->easyDealObjectives : nullptr,
                    "GetEasyDealObjectives() failed because easyDealObjectives is an empty list.");
}

// 0 is both the field's default and the answer for a missing type, so a caller must read it as no
// data and not as a week without deals.
int32_t KivoWeeklyEventsData::GetMaxObjectivesPerWeek(int32_t dealType) const {
    Shared<KivoWeeklyEventsObjectives> o = GetEventObjectives(dealType);
    if (!o) {
        KivoLogger::LogErrorFormat(
            "GetMaxObjectivesPerWeek() failed because KivoWeeklyEventsObjectives could not be found for deal type: "
            "{0}.",
            dealType);
        return 0;
    }
    if (o->maxObjectivesPerWeek == 0) {
        KivoLogger::LogError(
            "GetMaxObjectivesPerWeek() failed because maxObjectivesPerWeek was set to 0. Try reimporting the deal "
            "seed data.");
        return 0;
    }
    return o->maxObjectivesPerWeek;
}

// The first lookup logs a missing status even when the fallback then answers; NONE moves on to the
// fallback silently. Null comes back only when neither status has a config, so callers still test
// it.
const WeeklyEventsSagaMapBadgeConfig* KivoWeeklyEventsData::ConfigOrFallback(Status status, Status fallback) const {
    const WeeklyEventsSagaMapBadgeConfig* c = sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status);
    return c ? c : sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(fallback);
}

// The border, its shadow and the locked picture share the first badge as fallback. A node of
// status NONE without a config of its own is thus framed like one of the first badge.
Shared<Sprite> KivoWeeklyEventsData::GetBadgeBorderSpriteForStatus(Status status) const {
    const WeeklyEventsSagaMapBadgeConfig* c = ConfigOrFallback(status, Status::FirstBadge);
    return c ? c->mapBadgeBorderSprite : Shared<Sprite>();
}

Shared<Sprite> KivoWeeklyEventsData::GetBadgeBorderShadowForStatus(Status status) const {
    const WeeklyEventsSagaMapBadgeConfig* c = ConfigOrFallback(status, Status::FirstBadge);
    return c ? c->mapBadgeBorderShadow : Shared<Sprite>();
}

Shared<Sprite> KivoWeeklyEventsData::GetBadgeLockedImageForStatus(Status status) const {
    const WeeklyEventsSagaMapBadgeConfig* c = ConfigOrFallback(status, Status::FirstBadge);
    return c ? c->mapBadgeLockedSprite : Shared<Sprite>();
}

// Falls back to the fifth badge, unlike the border, shadow and locked sprites, so a status without
// a config can mix sprites of two configs.
Shared<Sprite> KivoWeeklyEventsData::GetBadgePathFillOutlineForStatus(Status status) const {
    const WeeklyEventsSagaMapBadgeConfig* c = ConfigOrFallback(status, Status::FifthBadge);
    return c ? c->mapBadgePathFillSprite : Shared<Sprite>();
}

// Uses the status's own config with no fallback: a status that borrows its sprites from another
// config does not borrow that config's recolouring.
bool KivoWeeklyEventsData::ShouldRecolorBadge(Status status, bool locked) const {
    const WeeklyEventsSagaMapBadgeConfig* c = sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status);
    if (!c) return false;
    switch (c->badgeRecolorMode) {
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

bool KivoWeeklyEventsData::ShouldRecolorBorder(Status status) const {
    const WeeklyEventsSagaMapBadgeConfig* c = sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status);
    return c && c->shouldRecolorBorder;
}

// White stands for no recolouring. The lookup in the return line needs no null test, since
// ShouldRecolorBadge is true only when the same lookup has just found a config; keep that check
// ahead of it.
Color KivoWeeklyEventsData::GetBadgeColorForStatus(Status status, bool locked) const {
    if (!ShouldRecolorBadge(status, locked)) return Color(1, 1, 1, 1);
    return sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status)->badgeColor;
}

// The border has no colour of its own and takes badgeColor. As above, ShouldRecolorBorder has
// already proved that the config exists.
Color KivoWeeklyEventsData::GetBorderColorForStatus(Status status) const {
    if (!ShouldRecolorBorder(status)) return Color(1, 1, 1, 1);
    return sagaMapBadgeNodeConfig.GetBadgeConfigForBadgeStatus(status)->badgeColor;
}

// The line "12<TAB>Draw three<CR>" becomes entry 12 with the text "Draw three". Fields after the
// second are ignored.
std::map<int32_t, std::string> KivoWeeklyEventsData::ParseDealMetadata(std::string_view text) {
    std::map<int32_t, std::string> out;
    for (const std::string& line : Str::Split(text, '\n')) {
        std::vector<std::string> fields = Str::Split(line, '\t');
        // A line without a text is not a record; a number given twice keeps the later text.
        if (fields.size() < 2) continue;
        std::optional<int32_t> number = ParseInt(fields[0]);
        if (!number) continue;
        std::string value = fields[1];
        // A file with Windows line ends leaves a carriage return on the text, because the split is
        // on the newline alone.
        if (!value.empty() && value.back() == '\r') value.pop_back();
        out[*number] = std::move(value);
    }
    return out;
}

// Clearing first lets this run again without adding a second set of dictionaries behind the first.
void KivoWeeklyEventsData::LoadDealMetadata() {
    dealMetadata.clear();
    for (const std::string& path : dealMetadataFilePaths) {
        std::optional<std::string> file = Resources::FindFileWithExtension(path, ".txt");
        if (!file) continue;
        // Binary mode hands over the bytes as they are on disk on each platform, so
        // ParseDealMetadata deals with line ends itself.
        std::ifstream in(*file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        dealMetadata.push_back(ParseDealMetadata(text.str()));
    }
}

// The range tests run before the indexing, and the sign test before the cast, so any pair of
// numbers may be asked for.
bool KivoWeeklyEventsData::HasMetadata(int32_t dealNumber, int32_t objectiveType) const {
    return objectiveType >= 0 && size_t(objectiveType) < dealMetadata.size() &&
           dealMetadata[size_t(objectiveType)].contains(dealNumber);
}

std::string KivoWeeklyEventsData::GetMetadata(int32_t dealNumber, int32_t objectiveType) const {
    if (!HasMetadata(dealNumber, objectiveType)) {
        KivoLogger::LogErrorFormat("Deal metadata not found for deal number {0} and deal type {1}", dealNumber,
                                   objectiveType);
        return {};
    }
    // at() cannot throw here because HasMetadata has confirmed the entry, and operator[] is no
    // option on a map in a const method.
    return dealMetadata[size_t(objectiveType)].at(dealNumber);
}
