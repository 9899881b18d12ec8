#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "util/localization/LocString.h"

class TavoSpecialOpponentDefinition;
class TavoSpecialOpponentRewardDefinition;

/// The monthly special opponents and the limits of the feature. An opponent's month runs from the
/// 15th of its month at 00:00 to the 14th of the next; every date rule reads the trusted server clock.
class TavoSpecialOpponentSystemConfiguration : public DataAsset {
    CORVANE_OBJECT(TavoSpecialOpponentSystemConfiguration, DataAsset)
  public:
    static constexpr int FIFTEENTH_DAY_OF_THE_MONTH = 15;
    static constexpr int TWENTY_SECOND_DAY_OF_THE_MONTH = 22;
    static constexpr int MINIMUM_SPECIAL_OPPONENT_UNIQUE_ID = 100000;
    static constexpr int MAXIMUM_SPECIAL_OPPONENT_UNIQUE_ID = 200000;
    static constexpr int SPECIAL_OPPONENT_REPLACEMENT_CANDIDATE_INDEX_RANGE_AMOUNT = 2;

    std::vector<Shared<TavoSpecialOpponentDefinition>> specialOpponentConfigurations;
    int minimumLeaguesTierRequirement = 2;
    int maxNumberOfFreeGamesPerDay = 2;
    int firstGameOfTheDayResetHour = 0;
    int minutesBetweenServerTimeChecks = 5;
    LocString avatarRewardTooltipText;
    LocString emoteRewardTooltipText;
    LocString hatRewardTooltipText;
    LocString doubleXpRewardTooltipText;
    /// By the participant's unique id; built on first use, not saved.
    std::map<int, Shared<TavoSpecialOpponentDefinition>> specialOpponentDefinitionsById;

    static DateTime CurrentTime();
    /// The same in UTC, for countdowns.
    static DateTime CurrentTimeUtc();
    static bool HasRequiredServerTimeAccess();
    int numberHoursToWaitUntilNextSpecialOpponentMatch() const;

    Shared<TavoSpecialOpponentDefinition> GetConfigCorrespondingToUniqueID(int uniqueId);
    bool IsUniqueIdASpecialOpponent(int uniqueId) { return GetConfigCorrespondingToUniqueID(uniqueId) != nullptr; }
    const std::vector<Shared<TavoSpecialOpponentDefinition>>& GetSpecialOpponentDefinitions() const {
        return specialOpponentConfigurations;
    }
    /// The month (1 to 12) and year of the period now running, for a period that starts on `day`.
    static int GetMonthOfConfiguredAppearanceWithCurrentTime(int day);
    static int GetYearOfConfiguredAppearanceWithCurrentTime(int day);
    static int GetMonthOfConfiguredAppearance(const DateTime& time, int day);
    static int GetYearOfConfiguredAppearance(const DateTime& time, int day);
    /// The opponent of the period now running; none only for an empty list.
    Shared<TavoSpecialOpponentDefinition> FindSpecialOpponentConfigurationForCurrentTime(
        bool shouldUpdateRepeatingOpponentIndex);
    Shared<TavoSpecialOpponentDefinition> GetRecentSpecialOpponentWhichOtherLiveUsersMayHaveAchievedRewards() const;
    std::vector<Shared<TavoSpecialOpponentDefinition>> GetNonRepeatingPastSpecialOpponentDefinitionsFromMonth(
        const DateTime& date) const;
    std::string GetTooltipTextForReward(const TavoSpecialOpponentRewardDefinition* reward) const;
    void LoadSpecialOpponentDefinitions();

  protected:
    void OnLoaded() override;
};
