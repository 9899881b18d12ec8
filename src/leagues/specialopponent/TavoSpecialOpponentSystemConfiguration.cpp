/*
 * Holds the list of monthly opponents and works out from the server clock which one is running.
 * The calendar helpers turn a date and a start day into the month and year of a period, and the
 * searches compare those with each definition's month and yearToAppear. Where several definitions
 * share a month, an index kept by TavoSpecialOpponentManager picks among them, so that manager is
 * both read and written here. Lookups by id go through a map derived from the list.
 */
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"

#include "core/logging/KivoLogger.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/scene/Reflect.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoSpecialOpponentSystemConfiguration) {
    using C = TavoSpecialOpponentSystemConfiguration;
    r.Field("specialOpponentConfigurations", &C::specialOpponentConfigurations);
    r.Field("minimumLeaguesTierRequirement", &C::minimumLeaguesTierRequirement);
    r.Field("maxNumberOfFreeGamesPerDay", &C::maxNumberOfFreeGamesPerDay);
    r.Field("firstGameOfTheDayResetHour", &C::firstGameOfTheDayResetHour);
    r.Field("minutesBetweenServerTimeChecks", &C::minutesBetweenServerTimeChecks);
    r.Field("avatarRewardTooltipText", &C::avatarRewardTooltipText);
    r.Field("emoteRewardTooltipText", &C::emoteRewardTooltipText);
    r.Field("hatRewardTooltipText", &C::hatRewardTooltipText);
    r.Field("doubleXpRewardTooltipText", &C::doubleXpRewardTooltipText);
}

void TavoSpecialOpponentSystemConfiguration::OnLoaded() { LoadSpecialOpponentDefinitions(); }

DateTime TavoSpecialOpponentSystemConfiguration::CurrentTime() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTime() : DateTime::MinValue;
}

DateTime TavoSpecialOpponentSystemConfiguration::CurrentTimeUtc() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTimeUtc() : DateTime::MinValue;
}

bool TavoSpecialOpponentSystemConfiguration::HasRequiredServerTimeAccess() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time && time->IsServerTimeAvailableAndTrusted();
}

int TavoSpecialOpponentSystemConfiguration::numberHoursToWaitUntilNextSpecialOpponentMatch() const {
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    return manager ? manager->numberOfHoursBetweenMatchCooldown() : 4;
}

// Clearing first drops definitions no longer in the list. Null entries are skipped, and of two
// definitions with the same id the later one wins.
void TavoSpecialOpponentSystemConfiguration::LoadSpecialOpponentDefinitions() {
    specialOpponentDefinitionsById.clear();
    for (const auto& definition : specialOpponentConfigurations)
        if (definition) specialOpponentDefinitionsById[definition->uniqueId()] = definition;
}

Shared<TavoSpecialOpponentDefinition> TavoSpecialOpponentSystemConfiguration::GetConfigCorrespondingToUniqueID(
    int uniqueId) {
    // An empty map is taken to mean not built yet; once filled, it isn't refreshed by lookups.
    if (specialOpponentDefinitionsById.empty()) LoadSpecialOpponentDefinitions();
    auto found = specialOpponentDefinitionsById.find(uniqueId);
    return found == specialOpponentDefinitionsById.end() ? nullptr : found->second;
}

// ---- the calendar

int TavoSpecialOpponentSystemConfiguration::GetMonthOfConfiguredAppearance(const DateTime& time, int day) {
    // With day 15, 20 March gives 3, 10 March gives 2, and 10 January wraps round to 12.
    if (time.day() >= day) return time.month();
    return time.month() == 1 ? 12 : time.month() - 1;
}

int TavoSpecialOpponentSystemConfiguration::GetYearOfConfiguredAppearance(const DateTime& time, int day) {
    // The year steps back only where the month wraps to December: with day 15, 10 January 2025
    // gives 2024 and 10 March 2025 gives 2025.
    return time.day() < day && time.month() == 1 ? time.year() - 1 : time.year();
}

int TavoSpecialOpponentSystemConfiguration::GetMonthOfConfiguredAppearanceWithCurrentTime(int day) {
    return GetMonthOfConfiguredAppearance(CurrentTime(), day);
}

int TavoSpecialOpponentSystemConfiguration::GetYearOfConfiguredAppearanceWithCurrentTime(int day) {
    return GetYearOfConfiguredAppearance(CurrentTime(), day);
}

Shared<TavoSpecialOpponentDefinition>
TavoSpecialOpponentSystemConfiguration::FindSpecialOpponentConfigurationForCurrentTime(
    bool shouldUpdateRepeatingOpponentIndex) {
    if (specialOpponentConfigurations.empty()) return nullptr;
    const int month = GetMonthOfConfiguredAppearanceWithCurrentTime(FIFTEENTH_DAY_OF_THE_MONTH);
    const int year = GetYearOfConfiguredAppearanceWithCurrentTime(FIFTEENTH_DAY_OF_THE_MONTH);
    std::vector<Shared<TavoSpecialOpponentDefinition>> repeating;
    for (const auto& definition : specialOpponentConfigurations) {
        if (!definition || definition->month() != month) continue;
        // In a period of 2025, a definition for 2026 is skipped, one for 2025 is returned at once
        // without touching the rotation index, and one for 2023 becomes a repeating candidate.
        if (definition->isHidden || definition->yearToAppear > year) continue;
        if (definition->yearToAppear == year) return definition;
        repeating.push_back(definition);
    }
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    if (repeating.empty()) {
        KivoLogger::LogError("No repeating Special Opponent definitions found for month: " + std::to_string(month));
        // The fallback is the first entry of the list, whatever its month, and the rotation index
        // isn't moved.
        return specialOpponentConfigurations.front();
    }
    int index = manager ? manager->GetRepeatingSpecialOpponentIndexForMonth(month) : 0;
    // The stored index wraps here, not when it is written. With three candidates, index 2 returns
    // the last and passes 3 to the manager; if 3 comes back next time it is out of range, so index
    // 0 is used.
    if (index < 0 || index >= static_cast<int>(repeating.size())) index = 0;
    if (shouldUpdateRepeatingOpponentIndex && manager) manager->SetRepeatingSpecialOpponentIndex(month, index + 1);
    return repeating[static_cast<size_t>(index)];
}

Shared<TavoSpecialOpponentDefinition>
TavoSpecialOpponentSystemConfiguration::GetRecentSpecialOpponentWhichOtherLiveUsersMayHaveAchievedRewards() const {
    // Counting from the 22nd keeps the previous opponent for the first week of a new period: 18
    // March gives month 2, 22 March gives month 3.
    const int month = GetMonthOfConfiguredAppearanceWithCurrentTime(TWENTY_SECOND_DAY_OF_THE_MONTH);
    for (const auto& definition : specialOpponentConfigurations)
        if (definition && definition->month() == month && !definition->isHidden) return definition;
    return nullptr;
}

std::vector<Shared<TavoSpecialOpponentDefinition>>
TavoSpecialOpponentSystemConfiguration::GetNonRepeatingPastSpecialOpponentDefinitionsFromMonth(
    const DateTime& date) const {
    std::vector<Shared<TavoSpecialOpponentDefinition>> past;
    for (const auto& definition : specialOpponentConfigurations) {
        if (!definition || definition->isHidden) continue;
        // December is the month just before January.
        const int following = definition->month() == 12 ? 1 : definition->month() + 1;
        // A period runs into the following month, so for a date in April both the March and the
        // April definitions are left out.
        if (following == date.month() || definition->month() == date.month()) continue;
        // A month later in the year counts as past only through an earlier year: for April 2025, a
        // June definition with yearToAppear 2024 is kept and one with 2025 is dropped.
        if (date.month() < definition->month() && definition->yearToAppear >= date.year()) continue;
        past.push_back(definition);
    }
    return past;
}

std::string TavoSpecialOpponentSystemConfiguration::GetTooltipTextForReward(
    const TavoSpecialOpponentRewardDefinition* reward) const {
    if (!reward) return {};
    std::string kind;
    if (reward->rewardType == SpecialOpponentRewardType::XPBoost) {
        kind = doubleXpRewardTooltipText.Get();
    } else {
        TavoVisualCustomizationReward* option = reward->customizationOption.get();
        // dynamic_cast on a null pointer gives null, so a reward with no option, or one of another
        // type, passes all three tests and gets a tooltip with an empty kind.
        if (dynamic_cast<TavoEmoteReward*>(option))
            kind = emoteRewardTooltipText.Get();
        else if (dynamic_cast<TavoOfflineAvatarReward*>(option))
            kind = avatarRewardTooltipText.Get();
        else if (dynamic_cast<TavoOnlineHatsReward*>(option))
            kind = hatRewardTooltipText.Get();
    }
    return KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_REWARD_TOOLTIP"), kind, reward->numberRequiredWins);
}
