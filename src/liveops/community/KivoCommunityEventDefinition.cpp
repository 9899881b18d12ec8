/*
 * Builds community event definitions from data assets and from ad parameter texts, checks them and
 * keeps them in a library by event id. An update is made on a copy: the variants and configuration
 * texts are parsed into it, and it is handed out only if the whole passes IsValid, so a bad text
 * leaves the definition in use untouched. Accepted texts are remembered and saved, which lets the
 * library rebuild the same events at the next load before new ad parameters arrive. Rewards are
 * turned into real resources only when first asked for, and the result is cached.
 */
#include "liveops/community/KivoCommunityEventDefinition.h"

#include "ads/KivoAdManager.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "liveops/community/KivoCommunityEventResourceDefinition.h"
#include "util/core/KivoUtil.h"

// The quoted names here and below are the field names in serialized data, so renaming one cuts the
// link to existing assets.
REFLECT_STRUCT(KivoCommunityEventTierRequirements) {
    r.Field("requirementCount", &KivoCommunityEventTierRequirements::requirementCount);
}

REFLECT_STRUCT(KivoCommunityEventTierReward) {
    r.Field("rewardID", &KivoCommunityEventTierReward::rewardID);
    r.Field("optionalResourcesPathName", &KivoCommunityEventTierReward::optionalResourcesPathName);
    r.Field("type", &KivoCommunityEventTierReward::type);
}

REFLECT_STRUCT(KivoCommunityEventTierRewards) { r.Field("tierRewards", &KivoCommunityEventTierRewards::tierRewards); }

REFLECT_STRUCT(KivoCommunityEventVariant) {
    r.Field("variantId", &KivoCommunityEventVariant::variantId);
    r.Field("displayName", &KivoCommunityEventVariant::displayName);
    r.Field("tierRewards", &KivoCommunityEventVariant::tierRewards);
}

// The start and end dates are not listed, because an asset supplies them as texts that
// GetDefinition converts. The remembered ad parameter texts are not listed either; they go through
// LoadMyData and SaveMyData.
REFLECT_STRUCT(KivoCommunityEventDefinition) {
    using D = KivoCommunityEventDefinition;
    // The address of an inherited member has the base class's pointer type. The cast turns it into
    // a member pointer of D, like those of the other fields.
    r.Field("eventId", static_cast<std::string D::*>(&D::eventId));
    r.Field("eventBeforePlayableDayCount", static_cast<int D::*>(&D::eventBeforePlayableDayCount));
    r.Field("eventAfterPlayableDayCount", static_cast<int D::*>(&D::eventAfterPlayableDayCount));
    r.Field("serverEventId", &D::serverEventId);
    r.Field("goalType", &D::goalType);
    r.Field("usesSharedPlatform", &D::usesSharedPlatform);
    r.Field("variants", &D::variants);
    r.Field("tierRequirements", &D::tierRequirements);
    r.Field("helperThresholdPerDay", &D::helperThresholdPerDay);
    r.Field("helperRankingTiers", &D::helperRankingTiers);
    r.Field("requiredBucket", &D::requiredBucket);
    r.Field("minimumVersionCode", &D::minimumVersionCode);
    r.Field("automaticallyActivatesFakeServer", &D::automaticallyActivatesFakeServer);
}

REFLECT(KivoCommunityEventDefinitionSO) {
    using D = KivoCommunityEventDefinitionSO;
    r.Field("startDateString", &D::startDateString);
    r.Field("endDateString", &D::endDateString);
    r.Field("debugStartEventRightAway", &D::debugStartEventRightAway);
    r.Field("definition", &D::definition);
}

REFLECT(KivoCommunityEventDefinitionLibrary) {
    r.Field("eventDefinitionDataAssets", &KivoCommunityEventDefinitionLibrary::eventDefinitionDataAssets);
}

// Gives an empty text when there is no ad manager or no such parameter. Callers treat both as no
// value and use their fallback.
std::string KivoCommunityEventAdParam(const std::string& key) {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    return ads ? ads->GetAdParamString(key, "") : std::string();
}

// ---------------------------------------------------------------- rewards

Shared<KivoCommunityEventResourceDefinition> KivoCommunityEventTierReward::GetResourceDefinitionForReward() {
    // Resolved once and then shared, so repeated calls hand out the same object.
    if (definition) return definition;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    // Null while the game or its logic does not exist. The cases below then find nothing and end
    // in the error path.
    const KivoCustomizationOptions* options = logic ? logic->playCustomizationOptions.get() : nullptr;
    Shared<KivoResourceDefinition> option;
    const char* missing = nullptr;
    switch (type) {
        case KivoVisualCustomizationRewardType::CardBack:
            missing =
                "Unable to find Card Back with ID: {0}.  Did you forget to update the VisualCustomizationOptions "
                "asset?";
            if (options) option = options->GetCardBackForId(rewardID);
            break;
        case KivoVisualCustomizationRewardType::Background:
            missing =
                "Unable to find Background with ID: {0}.  Did you forget to update the VisualCustomizationOptions "
                "asset?";
            if (options) option = options->GetBackgroundForId(rewardID);
            break;
        case KivoVisualCustomizationRewardType::CardFace:
            missing =
                "Unable to find Card Face with ID: {0}.  Did you forget to update the VisualCustomizationOptions "
                "asset?";
            if (options) option = options->GetCardFaceForId(rewardID);
            break;
        // The type may come from a JSON number that was cast without a check, so values outside
        // the three cases do occur here. They give no definition and no log entry.
        default:
            return {};
    }
    if (!option) {
        KivoLogger::LogError(Format(missing, rewardID));
        return {};
    }
    // Cached only on success. After a failure the member stays empty, and a later call looks the
    // id up again.
    definition = MakeShared<KivoCommunityEventResourceDefinition>(option, type, optionalResourcesPathName);
    return definition;
}

// Rewards that cannot be resolved are left out, so the list can be shorter than tierRewards and
// its indexes need not match.
void KivoCommunityEventTierRewards::BuildDefinitions() {
    definitions.emplace();
    for (KivoCommunityEventTierReward& reward : tierRewards)
        if (Shared<KivoCommunityEventResourceDefinition> resolved = reward.GetResourceDefinitionForReward())
            definitions->push_back(resolved);
}

const std::vector<Shared<KivoCommunityEventResourceDefinition>>&
KivoCommunityEventTierRewards::GetAllDefinitionsForRewards() {
    // Built on the first request and then kept. That request should wait until the game's
    // customization options exist, because a reward missing at that moment stays missing from this
    // list. The returned reference points into this object and must not outlive it.
    if (!definitions) BuildDefinitions();
    return *definitions;
}

Shared<KivoCommunityEventResourceDefinition> KivoCommunityEventTierRewards::GetPreviewDefinitionForRewards() {
    const auto& all = GetAllDefinitionsForRewards();
    // A tier has a preview only if exactly one reward was resolved. With none or several there is
    // no single picture to stand for it, and the result is null.
    return all.size() == 1 ? all[0] : Shared<KivoCommunityEventResourceDefinition>();
}

std::vector<Shared<KivoCommunityEventResourceDefinition>> KivoCommunityEventVariant::GetPreviewDefinitionsForRewards(
    bool includeNulls) {
    std::vector<Shared<KivoCommunityEventResourceDefinition>> out;
    for (KivoCommunityEventTierRewards& tier : tierRewards) {
        Shared<KivoCommunityEventResourceDefinition> preview = tier.GetPreviewDefinitionForRewards();
        // With includeNulls there is one entry per tier, so position i belongs to tier i. Without
        // it the list closes up and that link is lost.
        if (preview || includeNulls) out.push_back(preview);
    }
    return out;
}

std::vector<Shared<KivoCommunityEventResourceDefinition>> KivoCommunityEventVariant::GetAllDefinitionsForRewards() {
    std::vector<Shared<KivoCommunityEventResourceDefinition>> out;
    for (KivoCommunityEventTierRewards& tier : tierRewards)
        for (const auto& definition : tier.GetAllDefinitionsForRewards()) out.push_back(definition);
    return out;
}

// ---------------------------------------------------------------- the definition

std::string KivoCommunityEventDefinition::GetSaveLoadPrefix() const { return Format(COMMUNITY_EVENT_PREFIX, eventId); }

// The keys carry no event id themselves. The library calls this through LoadMyDataWithPrefix with
// GetSaveLoadPrefix, which keeps the events apart.
void KivoCommunityEventDefinition::LoadMyData(KivoIStorageReader& reader) {
    lastAdParamsConfigString = reader.GetString(AD_PARAMS_CONFIG_STRING_SAVE_KEY, "");
    lastAdParamsVariantsString = reader.GetString(AD_PARAMS_VARIANTS_ARRAY_SAVE_KEY, "");
}

void KivoCommunityEventDefinition::SaveMyData(KivoIStorageWriter& writer) {
    // Empty texts are not written, and loading reads a missing key as empty.
    if (!lastAdParamsConfigString.empty()) writer.SetString(AD_PARAMS_CONFIG_STRING_SAVE_KEY, lastAdParamsConfigString);
    if (!lastAdParamsVariantsString.empty())
        writer.SetString(AD_PARAMS_VARIANTS_ARRAY_SAVE_KEY, lastAdParamsVariantsString);
}

// Afterwards there is no fallback text, so an update succeeds only with fresh ad parameters.
void KivoCommunityEventDefinition::ClearAdParamsCache() {
    lastAdParamsConfigString.clear();
    lastAdParamsVariantsString.clear();
}

KivoCommunityEventDefinition::CommunityEventGoal KivoCommunityEventDefinition::GetGoalType() const {
    (void)goalType;
    return CommunityEventGoal::Wins;
}

// A non-empty ad parameter wins, otherwise the last accepted text is used. With useAdParams false
// the ad manager is not asked at all, as when the library loads.
std::string KivoCommunityEventDefinition::GetConfigString(bool useAdParams) const {
    if (useAdParams)
        if (std::string text = KivoCommunityEventAdParam(Format(AD_PARAMS_CONFIG, eventId)); !text.empty()) return text;
    return lastAdParamsConfigString;
}

std::string KivoCommunityEventDefinition::GetVariantsString(bool useAdParams) const {
    if (useAdParams)
        if (std::string text = KivoCommunityEventAdParam(Format(AD_PARAMS_VARIANT, eventId)); !text.empty())
            return text;
    return lastAdParamsVariantsString;
}

// Returns a new definition, or null when a text is missing, cannot be parsed or gives an invalid
// whole. A configuration text is required even when only the variants have changed. This object is
// not altered, so the caller can keep it when the result is null.
Shared<KivoCommunityEventDefinition> KivoCommunityEventDefinition::AttemptToGetAdParamsUpdatedDefinition(
    bool tryUpdateVariants, bool useAdParams) const {
    auto copy = MakeShared<KivoCommunityEventDefinition>();
    // The dates and the two day counts are not copied, since AttemptUpdateConfig sets all four or
    // fails. A field added to the class must be added here too, or updated definitions lose its
    // value.
    copy->eventId = eventId;
    copy->lastAdParamsConfigString = lastAdParamsConfigString;
    copy->lastAdParamsVariantsString = lastAdParamsVariantsString;
    copy->serverEventId = serverEventId;
    copy->goalType = goalType;
    copy->usesSharedPlatform = usesSharedPlatform;
    copy->variants = variants;
    copy->tierRequirements = tierRequirements;
    copy->helperThresholdPerDay = helperThresholdPerDay;
    copy->helperRankingTiers = helperRankingTiers;
    copy->requiredBucket = requiredBucket;
    copy->minimumVersionCode = minimumVersionCode;
    copy->automaticallyActivatesFakeServer = automaticallyActivatesFakeServer;
    if (tryUpdateVariants && !copy->AttemptUpdateVariants(GetVariantsString(useAdParams))) return {};
    if (!copy->AttemptUpdateConfig(GetConfigString(useAdParams))) return {};
    // Checked last because it compares the two texts with each other: a configuration with four
    // tiers is refused if the variants still have reward lists for three.
    return copy->IsValid() ? copy : Shared<KivoCommunityEventDefinition>();
}

// Fields are assigned as they are read, so a failure halfway leaves this object partly updated. It
// is therefore meant for a copy that can be thrown away, as in
// AttemptToGetAdParamsUpdatedDefinition.
bool KivoCommunityEventDefinition::AttemptUpdateConfig(const std::string& text) {
    if (text.empty()) return false;
    std::optional<KivoUtil::JSonObjectDictionary> config = KivoUtil::DeserializeJSonStringToDictionary(text);
    if (!config) return false;
    try {
        // The optional keys fall back to the current value, so a configuration need only name what
        // differs.
        minimumVersionCode = config->TryGetInt("minVersion", false, minimumVersionCode);
        requiredBucket = config->TryGetString("bucket", false, requiredBucket);
        serverEventId = config->TryGetInt("serverID", false, serverEventId);
        usesSharedPlatform = config->TryGetBool("usesSharedPlatform", false, usesSharedPlatform);
        // These two fall back to 1 and not to the current value, which in a fresh copy has not
        // been carried over.
        eventBeforePlayableDayCount = config->TryGetInt("beforePlayableDayCount", false, 1);
        eventAfterPlayableDayCount = config->TryGetInt("afterPlayableDayCount", false, 1);
        const int32_t goal = config->TryGetInt("goalType", false, goalType);
        // A number for any other goal is ignored without an error, and the earlier goal stays.
        if (goal == static_cast<int32_t>(CommunityEventGoal::Wins)) goalType = goal;
        // An absent list and an empty one are treated alike, and both keep the current values.
        if (std::vector<int32_t> thresholds = config->TryGetListOfInt("helperThresholds", false); !thresholds.empty())
            helperThresholdPerDay = thresholds;
        if (std::vector<int32_t> tiers = config->TryGetListOfInt("helperTiers", false); !tiers.empty())
            helperRankingTiers = tiers;
        // The dates and the tier requirements have no fallback value, unlike the keys above. Equal
        // dates are refused as well, so an event has some length.
        startDate = config->TryGetDate("startDate", true);
        endDate = config->TryGetDate("endDate", true);
        if (endDate <= startDate) throw Exception("End date is before start date");
        std::vector<int32_t> requirements = config->TryGetListOfInt("tierRequirements", true);
        tierRequirements.clear();
        for (int32_t count : requirements) tierRequirements.push_back({count});
    } catch (const std::exception& e) {
        KivoLogger::LogError(
            Format("Couldn't parse adparam config dictionary for {0}. \n Error: {1} \n\n Dictionary String: {2}",
                   eventId, e.what(), text));
        return false;
    }
    // Remembered only after everything has been read, so a broken text does not replace the last
    // good one in the save.
    lastAdParamsConfigString = text;
    return true;
}

// Expects an object with one member per variant. In each, rewards is a list of tiers and each tier
// a list of reward objects: [[a], [b, c]] means one reward for tier 0 and two for tier 1. Any
// wrong shape throws, is logged and gives false, possibly with variants half filled, so this too
// is meant for a copy.
bool KivoCommunityEventDefinition::AttemptUpdateVariants(const std::string& text) {
    if (text.empty()) return false;
    try {
        std::optional<JsonValue> parsed = JsonValue::TryParse(text);
        if (!parsed || !parsed->isObject()) throw Exception("The variants text is not a JSON object");
        // Moved into shared ownership before the loop, because each dictionary below gets this
        // root along with a pointer to a value inside it. Pointers taken before the move would not
        // lead into the shared object.
        auto root = MakeShared<const JsonValue>(std::move(*parsed));
        variants.clear();
        // The member name serves only for error messages. The variant's identity is its ID entry,
        // which is what the user's saved choice is compared with.
        for (const auto& [name, member] : root->object()) {
            (void)name;
            if (!member.isObject()) throw Exception(Format("Variant '{0}' is not a dictionary", name));
            KivoUtil::JSonObjectDictionary entry(root, &member);
            KivoCommunityEventVariant variant;
            variant.variantId = entry.TryGetString("ID", true);
            variant.displayName = entry.TryGetString("name", true);
            JsonValue::Array tiers = entry.TryGetValue<JsonValue::Array>("rewards", true);
            if (tiers.empty()) throw Exception(Format("List for '{0}' is empty or null", "rewards"));
            for (const JsonValue& tier : tiers) {
                if (!tier.isArray())
                    throw Exception(Format("List for '{0}' has an item of an incorrect type", "rewards"));
                // Empty tiers are refused here because IsValid compares only the number of tiers,
                // not what they contain.
                if (tier.empty())
                    throw Exception(Format("Variant '{0}' has a tier without rewards", variant.variantId));
                KivoCommunityEventTierRewards rewards;
                for (const JsonValue& element : tier.array()) {
                    if (!element.isObject())
                        throw Exception(Format("Variant '{0}' has non-dictionaries in one of its rewards lists",
                                               variant.variantId));
                    KivoUtil::JSonObjectDictionary reward(root, &element);
                    KivoCommunityEventTierReward tierReward;
                    tierReward.rewardID = reward.TryGetInt("resourceID", true);
                    // The number is not checked here. One that matches no known type surfaces
                    // later, when GetResourceDefinitionForReward gives no definition for it.
                    tierReward.type =
                        static_cast<KivoVisualCustomizationRewardType>(reward.TryGetInt("resourceType", true));
                    tierReward.optionalResourcesPathName = reward.TryGetString("resourcePath", false);
                    rewards.tierRewards.push_back(std::move(tierReward));
                }
                variant.tierRewards.push_back(std::move(rewards));
            }
            variants.push_back(std::move(variant));
        }
    } catch (const std::exception& e) {
        KivoLogger::LogError(
            Format("Couldn't parse adparam variants dictionary for {0}. \n Error: {1} \n\n Dictionary String: {2}",
                   eventId, e.what(), text));
        return false;
    }
    lastAdParamsVariantsString = text;
    return true;
}

namespace {
// True for 5, 10, 20 and false for 0, 5 or 5, 5, since the first value must exceed 0 and each
// later one its predecessor. An empty list passes, so IsValid tests for that separately
// beforehand.
bool StrictlyIncreasingAboveZero(const std::vector<int>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] <= (i == 0 ? 0 : values[i - 1])) return false;
    return true;
}
}  // namespace

// Stops at the first broken rule and logs it with the event id. The methods of
// KivoCommunityEventData lean on these rules, so loosening one means checking the calculations
// there.
bool KivoCommunityEventDefinition::IsValid() const {
    auto fail = [&](std::string_view message) {
        KivoLogger::LogError(Format(message, eventId));
        return false;
    };
    if (variants.empty()) return fail("Trying to build event '{0}' without variants");
    if (tierRequirements.empty()) return fail("Trying to build event '{0}' without tier requirements");
    if (helperThresholdPerDay.empty()) return fail("Trying to build event '{0}' without helper thresholds");
    if (helperRankingTiers.empty()) return fail("Trying to build event '{0}' without helper ranking tiers");
    if (serverEventId < 1) return fail("Trying to build event '{0}' with an invalid server ID");
    if (minimumVersionCode < 0) return fail("Trying to build event '{0}' with an invalid version number");
    if (eventBeforePlayableDayCount < 0)
        return fail("Trying to build event '{0}' with an invalid before playable day count");
    if (eventAfterPlayableDayCount < 0)
        return fail("Trying to build event '{0}' with an invalid after playable day count");
    // A default DateTime counts as not set, and the order is checked only when both dates are
    // present.
    if (startDate != DateTime() && endDate != DateTime() && endDate <= startDate)
        return fail("Trying to build event '{0}' with invalid dates");
    // Values above zero also mean that the helper percentage divides by a positive threshold.
    if (!StrictlyIncreasingAboveZero(helperThresholdPerDay))
        return fail("Trying to build event '{0}' with invalid helper thresholds");
    std::vector<int> requirements;
    for (const auto& tier : tierRequirements) requirements.push_back(tier.requirementCount);
    // Tier counting stops at the first unmet requirement, and progress is divided by the gap
    // between neighbours. Both need each requirement to be larger than the one before.
    if (!StrictlyIncreasingAboveZero(requirements))
        return fail("Trying to build event '{0}' with invalid tier requirements");
    // A tier index taken from the requirements is also used on a variant's reward lists, so the
    // two must have the same length.
    for (const auto& variant : variants)
        if (variant.tierRewards.size() != tierRequirements.size())
            return fail("Trying to build event '{0}' with inconsistent tier counts");
    return true;
}

// ---------------------------------------------------------------- assets and library

Shared<KivoCommunityEventDefinition> KivoCommunityEventDefinitionSO::GetDefinition() const {
    // A copy, so that loading saved texts and setting dates does not write into the asset. An
    // empty date text leaves the date that the definition already has.
    auto copy = MakeShared<KivoCommunityEventDefinition>(definition);
    if (!startDateString.empty()) copy->startDate = KivoUtil::DateFromMonthDayYearString(startDateString);
    if (!endDateString.empty()) copy->endDate = KivoUtil::DateFromMonthDayYearString(endDateString);
    return copy;
}

void KivoCommunityEventDefinitionLibrary::LoadMyData(KivoIStorageReader& reader) {
    lastAdParamsDynamicKeys = reader.GetString(EVENT_IDS_KEY, "");
    // Emptied first, so that loading again does not keep events from an earlier load. The data
    // assets come next and the remembered ids last, which means an event built from saved texts
    // replaces an asset with the same id.
    eventDefinitions = {};
    LoadEventDefinitionsFromDataAssets(reader);
    LoadEventDefinitionsFromStringArray(reader);
}

void KivoCommunityEventDefinitionLibrary::LoadEventDefinitionsFromDataAssets(KivoIStorageReader& reader) {
    for (const Shared<KivoCommunityEventDefinitionSO>& asset : eventDefinitionDataAssets) {
        if (!asset) continue;
        Shared<KivoCommunityEventDefinition> definition = asset->GetDefinition();
        // Must come before the update below, which takes its configuration from the texts loaded
        // here.
        reader.LoadMyDataWithPrefix(*definition, definition->GetSaveLoadPrefix());
        // The asset has to be valid by itself. A good saved configuration does not rescue a faulty
        // one.
        if (!definition->IsValid()) continue;
        // Neither the variants nor the ad parameters are consulted: the asset keeps its own
        // variants and only the saved configuration is applied. If there is none, the result is
        // null and the asset's definition is used as it is.
        Shared<KivoCommunityEventDefinition> updated = definition->AttemptToGetAdParamsUpdatedDefinition(false, false);
        // A second asset with the same id replaces the first.
        eventDefinitions.Set(definition->eventId, updated ? updated : definition);
    }
}

namespace {
/// The ids of a JSON array text; none when it does not parse (the error in `error`). Elements that
/// are not texts are skipped.
std::optional<std::vector<std::string>> ParseIds(const std::string& text, std::string& error) {
    std::optional<JsonValue> parsed = JsonValue::TryParse(text, &error);
    if (!parsed) return std::nullopt;
    std::vector<std::string> ids;
    // Valid JSON that is not an array gives an empty list and not an error, so callers log only
    // texts that fail to parse.
    if (!parsed->isArray()) return ids;
    for (const JsonValue& id : parsed->array())
        if (id.isString()) ids.push_back(id.AsString());
    return ids;
}
}  // namespace

void KivoCommunityEventDefinitionLibrary::LoadEventDefinitionsFromStringArray(KivoIStorageReader& reader) {
    if (lastAdParamsDynamicKeys.empty()) return;
    std::string error;
    std::optional<std::vector<std::string>> ids = ParseIds(lastAdParamsDynamicKeys, error);
    if (!ids) {
        KivoLogger::LogError(
            Format("Failure to deserialize ID Array string to array, possibly due to save data corruption- Exception: "
                   "{0} \nArray String: {1}",
                   error, lastAdParamsDynamicKeys));
        return;
    }
    for (const std::string& id : *ids) {
        if (id.empty()) continue;
        KivoCommunityEventDefinition fresh;
        // The id comes first because the prefix for loading is made from it.
        fresh.eventId = id;
        reader.LoadMyDataWithPrefix(fresh, fresh.GetSaveLoadPrefix());
        // Works from the saved texts alone. An event is restored only if both its variants and its
        // configuration were saved, and otherwise it is left out.
        if (Shared<KivoCommunityEventDefinition> built = fresh.AttemptToGetAdParamsUpdatedDefinition(true, false))
            eventDefinitions.Set(id, built);
    }
}

// Builds an event for each id in the ad parameter and returns those the library did not have yet.
// Events already known are replaced in the library but not returned, so the caller learns of them
// only by looking there.
std::vector<Shared<KivoCommunityEventDefinition>>
KivoCommunityEventDefinitionLibrary::HandleAdParamsAndReturnNewEvents() {
    std::vector<Shared<KivoCommunityEventDefinition>> added;
    // The same name serves as the ad parameter here and as the storage key in LoadMyData and
    // SaveMyData.
    const std::string text = KivoCommunityEventAdParam(std::string(EVENT_IDS_KEY));
    if (text.empty()) return added;
    std::string error;
    std::optional<std::vector<std::string>> ids = ParseIds(text, error);
    if (!ids) {
        KivoLogger::LogError(
            Format("Failure to deserialize ID Array string to array, ad params has been set up incorrectly- Exception: "
                   "{0} \nArray String: {1}",
                   error, text));
        return added;
    }
    // An empty list changes nothing, so the ids remembered earlier are kept and the events return
    // at the next load.
    if (ids->empty()) return added;
    for (const std::string& id : *ids) {
        KivoCommunityEventDefinition fresh;
        fresh.eventId = id;
        // The fresh definition has no remembered texts to fall back on, so both ad parameters must
        // be present. If the build fails, an entry already in the library stays as it was.
        Shared<KivoCommunityEventDefinition> built = fresh.AttemptToGetAdParamsUpdatedDefinition(true, true);
        if (!built) continue;
        // Has to be asked before Set, after which every id would look known.
        if (!eventDefinitions.TryGet(id)) added.push_back(built);
        eventDefinitions.Set(id, built);
    }
    // Remembered even if some ids could not be built. At the next load those are tried again from
    // whatever was saved for them.
    lastAdParamsDynamicKeys = text;
    return added;
}

// The id list is written under its plain key, and each definition writes its texts under its own
// prefix. LoadMyData needs both parts to rebuild an event that has no asset.
void KivoCommunityEventDefinitionLibrary::SaveMyData(KivoIStorageWriter& writer) {
    if (!lastAdParamsDynamicKeys.empty()) writer.SetString(EVENT_IDS_KEY, lastAdParamsDynamicKeys);
    for (auto& [id, definition] : eventDefinitions)
        if (definition) writer.SaveMyDataWithPrefix(*definition, definition->GetSaveLoadPrefix());
}
