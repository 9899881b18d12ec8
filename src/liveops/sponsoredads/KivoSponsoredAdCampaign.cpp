/*
 * Turns a campaign definition from the asset data into a run-time instance that answers whether
 * the campaign applies on a given date in a given country. The constructor parses the definition
 * once, and both checks refuse until that has succeeded. The two saved flags are independent of
 * the parsing and are only stored and restored here; whoever evaluates the campaign sets them.
 */
#include "liveops/sponsoredads/KivoSponsoredAdCampaign.h"

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Culture.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoSponsoredAdCampaignDefinition) {
    using D = KivoSponsoredAdCampaignDefinition;
    r.Field("definitionId", &D::definitionId);
    r.Field("startDateString", &D::startDateString);
    r.Field("endDateString", &D::endDateString);
    r.Field("eligibleCountriesCsv", &D::eligibleCountriesCsv);
    r.Field("rewardDefinitions", &D::rewardDefinitions);
    r.Field("prefabPath", &D::prefabPath);
    r.Field("editorOverridesEnabled", &D::editorOverridesEnabled);
    r.Field("editorOverrideCampaignConditionsMet", &D::editorOverrideCampaignConditionsMet);
}

KivoSponsoredAdCampaignInstance::KivoSponsoredAdCampaignInstance(Shared<KivoSponsoredAdCampaignDefinition> definition)
    : sponsoredAdCampaignDefinition(std::move(definition)) {
    // Without a definition isInitialized stays false, so the campaign matches no date and no
    // country.
    if (!sponsoredAdCampaignDefinition) return;
    const auto& d = *sponsoredAdCampaignDefinition;
    std::optional<DateTime> start =
        DateTime::TryParseExact(d.startDateString, "yyyy-MM-dd", Culture::Invariant(), DateTimeStyles::None);
    std::optional<DateTime> end =
        DateTime::TryParseExact(d.endDateString, "yyyy-MM-dd", Culture::Invariant(), DateTimeStyles::None);
    // One bad date rejects the whole campaign: the return comes before the rewards are created, so
    // dynamicRewards stays empty too.
    if (!start || !end) {
        KivoLogger::LogError("Start date or end date format is invalid.");
        return;
    }
    // Both bounds are midnights. With an end day of the 10th, the 10th at 00:00 still counts and
    // 00:01 that day is already past the end.
    startDate = start->date();
    endDate = end->date();
    for (const RewardDefinition& reward : d.rewardDefinitions)
        dynamicRewards.push_back(KivoDynamicReward::CreateReward(reward.type, reward.resourceId));
    isInitialized = true;
}

void KivoSponsoredAdCampaignInstance::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(HAS_SEEN_DYNAMIC_REWARD, hasSeenDynamicReward);
    writer.SetBool(IS_ACTIVE, isActive);
}

// A campaign with no saved entries loads as unseen and inactive.
void KivoSponsoredAdCampaignInstance::LoadMyData(KivoIStorageReader& reader) {
    hasSeenDynamicReward = reader.GetBool(HAS_SEEN_DYNAMIC_REWARD, false);
    isActive = reader.GetBool(IS_ACTIVE, false);
}

bool KivoSponsoredAdCampaignInstance::AreCampaignConditionsMet(const DateTime& date, const std::string& country) const {
    // The definition's override is for the engine's editor, where this app never runs.
    return IsDateWithinRange(date) && IsCountryEligible(country);
}

bool KivoSponsoredAdCampaignInstance::IsDateWithinRange(const DateTime& date) const {
    return isInitialized && startDate <= date && date <= endDate;
}

// Searches the list as plain text. Only the argument is upper-cased, so "us" finds "US" in
// "US,CA", while a lower-case entry in the list would never be found.
bool KivoSponsoredAdCampaignInstance::IsCountryEligible(const std::string& country) const {
    if (!isInitialized || !sponsoredAdCampaignDefinition) return false;
    // No country at all is no country of the list.
    if (country.empty()) return false;
    return sponsoredAdCampaignDefinition->eligibleCountriesCsv.find(Str::ToUpperInvariant(country)) !=
           std::string::npos;
}
