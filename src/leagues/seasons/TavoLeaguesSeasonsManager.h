/*
 * Declares the manager that runs league play as dated seasons, along with the result object a
 * season change produces. One date, currentSeasonStartedForUserDate, decides whether seasons are
 * running: the inline queries compare it with DateTime::MinValue, and no second flag has to be
 * kept in step. Virtual getters hold the switches and defaults that a subclass can replace, and
 * some of them build on others. ChangeSeasons hands back a result that
 * AttemptToDisplaySeasonsAnimations takes as input, so changing the data and presenting the change
 * are separate steps. The popups and animations report their end through callbacks, which is how
 * one step leads to the next.
 */
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "services/notifications/KivoINotificationProvider.h"

class KivoIStorageReader;
class KivoIStorageWriter;
class TavoLeaguesSeasonsBadgeArchives;
class KivoLayout;
class TavoLeaguesBadge;
class TavoLeaguesSeasonsMonthArchive;
class TavoLeaguesSeasonsStartEndController;
class TavoLeaguesSeasonsSummaryTextAnimationController;
class TavoLeaguesTravelAnimationLeaguesBadge;

/// What a season change did. All fields at their defaults: the first season has just begun.
class TavoLeaguesSeasonsChangeResult {
  public:
    // Points and tier default to 0, which a real season can also hold, so a date still at MinValue
    // is the field to test when telling a first season from a change.
    DateTime previousSeasonDate = DateTime::MinValue;
    int previousSeasonPoints = 0;
    int previousLeaguesTier = 0;
    DateTime newSeasonDate = DateTime::MinValue;
    int newLeaguesTier = 0;
};

/// League seasons: calendar months of the ladder. A season that saw a finished league game earns
/// its month a badge; at the change the tier falls back to the first of its gem group.
class TavoLeaguesSeasonsManager : public KivoINotificationProvider {
  public:
    using Action = std::function<void()>;

    // The text of a key counts, not the name of its constant, and the two differ here: this value
    // has no KEY_ prefix, while the starting tier's value keeps it. Data stored under one string
    // is not found under another, so leave the strings alone when renaming constants.
    static constexpr const char* KEY_LEAGUES_SEASONS_CURRENT_STARTED_DATE = "LEAGUES_SEASONS_CURRENT_STARTED_DATE";
    static constexpr const char* KEY_LEAGUES_SEASONS_NUMBER_OF_FUTURE_RESETS =
        "LEAGUES_SEASONS_NUMBER_OF_FUTURE_RESETS";
    static constexpr const char* KEY_LEAGUES_SEASONS_HAS_PLAYED_A_GAME_THIS_SEASON =
        "LEAGUES_SEASONS_HAS_PLAYED_A_GAME_THIS_SEASON";
    static constexpr const char* KEY_LEAGUES_SEASONS_STARTING_TIER = "KEY_LEAGUES_SEASONS_STARTING_TIER";
    static constexpr const char* KEY_LEAGUES_SEASONS_STARTING_POINTS = "KEY_LEAGUES_SEASONS_STARTING_POINTS";
    static constexpr const char* KEY_HIGHEST_LEAGUE_POINTS_SINGLE_EARNINGS_SEASONS =
        "KEY_HIGHEST_LEAGUE_POINTS_SINGLE_EARNINGS_SEASONS";
    static constexpr const char* KEY_HIGHEST_LEAGUE_POINTS_EARNED_SEASONS = "KEY_HIGHEST_LEAGUE_POINTS_EARNED_SEASONS";
    static constexpr const char* ARCHIVES_KEY = "SeasonsBadgeArchives";
    static constexpr const char* KEY_HAS_SEEN_FTUE_SEASONS_POPUP = "KEY_HAS_SEEN_FTUE_SEASONS_POPUP";
    static constexpr const char* KEY_NEEDS_TO_SEE_SEASONS_RESET_REMOVAL_POPUP =
        "KEY_NEEDS_TO_SEE_SEASONS_RESET_REMOVAL_POPUP";
    static constexpr const char* KEY_FIREBASE_SEASONS_ENABLED = "leagues_seasons_enabled";
    static constexpr const char* KEY_FIREBASE_SEASONS_TIER_REQUIREMENT = "leagues_seasons_tier_requirement";
    static constexpr const char* NOTIFICATION_CHANNEL_ID = "LeaguesSeasonsNotificationChannelID";

    // MinValue lies before any real time, so until this is set a bare comparison with the clock
    // reads as a season already over. Check HasStartedASeason() before relying on it.
    DateTime currentSeasonEndsDate = DateTime::MinValue;
    /// MinValue while no season has started; seasons are active exactly when it is set.
    DateTime currentSeasonStartedForUserDate = DateTime::MinValue;
    int numberOfFutureResets = 0;
    bool hasPlayedAGameThisSeason = false;
    // In this field and the three below, -1 means nothing recorded yet. Zero could not say that,
    // since it can be a real tier or point total. Code that displays one of them has to lift -1 to
    // 0 first, as the season summary does for the best score.
    int leaguesTierAtStartOfSeason = -1;
    int leaguesPointsAtStartOfSeason = -1;
    // The summary shows this record when resets are suppressed, and
    // highestLeaguesPointsEverEarnedInASeason when they are not.
    int highestLeaguesPointsSingleEarningsInASeason = -1;
    int highestLeaguesPointsEverEarnedInASeason = -1;
    /// A saved start further ahead of the clock than this was made under a clock set back.
    int maximumFutureOffsetHours = 360;
    bool hasSeenFTUESeasonsPopup = false;
    bool needsToSeeSeasonsResetRemovalPopup = false;
    // Starts false, so isSeasonsCapabilityEnabled() answers false until this is set, even though
    // defaultInAppSeasonsValue() answers true.
    bool firebaseAppSupportsSeasons = false;
    /// The badge that flies into the collection; the hub cancels and destroys it when it closes.
    Ref<TavoLeaguesTravelAnimationLeaguesBadge> leaguesAnimatedLeaguesBadge;
    // Starts at 0, not at the 4 of defaultInAppTierRequirement(), and
    // requestUserLeaguesTierRequirement() returns it as it stands. A read before it has been
    // filled therefore sees a requirement of 0.
    int firebaseTierRequirement = 0;

    TavoLeaguesSeasonsManager();
    ~TavoLeaguesSeasonsManager() override;

    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;
    virtual int notificationHourSeasonStarts() const { return 10; }
    virtual int notificationHourSeasonEnds() const { return 10; }
    virtual bool isSeasonsCapabilityEnabled() const { return firebaseAppSupportsSeasons; }
    virtual bool suppressLeaguesSeasonsFTUEPrompt() const { return false; }
    // Changes the summary screen too: when true, the milestone tile and the lifetime points are
    // hidden and a different best score is shown.
    virtual bool suppressLeaguesSeasonsResets() const { return false; }
    // Follows the reset switch, so a subclass that suppresses resets also turns this on unless it
    // overrides both.
    virtual bool supportsResetRemovalMigrationPopup() const { return suppressLeaguesSeasonsResets(); }
    virtual bool defaultInAppSeasonsValue() const { return true; }
    virtual int defaultInAppTierRequirement() const { return 4; }
    virtual std::string restoreBadgeCountKey() const { return "badges"; }
    virtual std::string restoreBadgeTierKey() const { return "tier"; }
    virtual std::string GetLeaguesSeasonsStartedHasGameNotificationBody() const;
    virtual std::string GetLeaguesSeasonsStartedNoGameNotificationBody() const;

    // Not virtual, unlike the two badge keys above: a subclass can rename those but not this one.
    std::string restoreSeasonsSeriesKey() const { return "seasonsseries"; }
    bool isUserEligibleToExperienceNewSeasons() const;
    int requestUserLeaguesTierRequirement() const { return firebaseTierRequirement; }
    // Looks at the start date alone. Turning isSeasonsCapabilityEnabled() off does not by itself
    // make this false.
    bool areSeasonsActive() const { return HasStartedASeason(); }
    bool HasStartedASeason() const { return currentSeasonStartedForUserDate != DateTime::MinValue; }
    bool HasAtLeastOneBadge() const;

    // Returns a reference although _archives is a pointer that can be null, so an object has to be
    // in place by the time this returns.
    TavoLeaguesSeasonsBadgeArchives& archives();

    void DoFirstUpdate();
    void InitUI();
    void LoadFirebaseRemoteCallback(bool isFirstRun);
    void LoadMyData(KivoIStorageReader& reader);
    void SaveMyData(KivoIStorageWriter& writer);
    void PopulatePlayerData(AnalyticsEvent* playerData) const;
    bool AttemptBadgeRestoreFromUrl(const std::map<std::string, std::string>* parameters);

    /// The seasons step of the hub's chain: true when a flow started that calls onContinue when done.
    bool CheckForAnyAnimationsAfterWaitingForPlayersAnimationFinished(const Action& onContinueHubAnimations);
    void AttemptToMarkGameAsCompletedThisSeason();
    bool WasAGameCompletedThisSeason() const { return hasPlayedAGameThisSeason; }

    bool IsReadyToChangeSeasons() const;
    /// Null when the user is below the requirement or no change is due.
    Shared<TavoLeaguesSeasonsChangeResult> ChangeSeasons();
    void DeactivateSeason();
    void StartFirstSeason();
    void GenerateSeasonDates();
    // Being const, it cannot write the manager's own fields: it works out a result and leaves
    // applying it to the caller.
    Shared<TavoLeaguesSeasonsChangeResult> GenerateNewSeasonInformation(int minimumLeaguesTier) const;
    // Static, like the gem lookup below, so neither can read the manager's state. The starting
    // indexes and the lower bound have to come in as arguments.
    static int CalculateNewLeaguesTierAfterSeason(int previousLeaguesTier, const std::vector<int>& startingGemIndexes,
                                                  int minimumLeaguesTier);
    static int FindStartingGemTierOfGivenTier(int givenLeaguesTier, const std::vector<int>& startingGemIndexes);
    bool AwardBadgeIfNeeded(const DateTime& month, int tier, int points, int series);
    int UpdateHighestLeaguesPointsSingleEarningsForSeason(int points);
    int UpdateHighestLeaguesPointsEverEarnedForSeason(int points);
    // Drops the message, but the caller still builds the string, so an expensive one costs its
    // time all the same.
    void Log(const std::string&) {}

    /// True when a presentation started that runs the handler when it ends.
    bool AttemptToDisplaySeasonsAnimations(const Shared<TavoLeaguesSeasonsChangeResult>& seasonsChangeResult,
                                           const Action& onAnimationCompletedHandler);
    // Stays false before the first season, even for a user who has not seen the popup. It does not
    // ask suppressLeaguesSeasonsFTUEPrompt(), so a caller that honours that switch tests it
    // separately.
    bool NeedsToSeeFTUEPopup() const { return HasStartedASeason() && !hasSeenFTUESeasonsPopup; }
    void ShowSeasonsFTUEPopup(const Action& onCompletion);
    void ShowSeasonMonthCompletedTextSummary(const DateTime& month, const Action& onComplete);
    void ShowSeasonsSummary(const Shared<TavoLeaguesSeasonsMonthArchive>& seasonMonthArchive, int year,
                            bool isShowingSummaryFromBadgeCollection, const Action& onCompletion);
    bool DisplaySeasonsBadgeAnimation(const DateTime& month, const Action& onAnimationCompletedHandler);
    void ShowSeasonsBadgeAwardedPopup(const Shared<TavoLeaguesSeasonsMonthArchive>& month,
                                      const std::function<void(TavoLeaguesBadge*)>& onCompletion);
    virtual void OnSeasonsBadgeAwardedPopupCompleted(TavoLeaguesBadge* badge,
                                                     const Shared<TavoLeaguesSeasonsMonthArchive>& lastEarnedMonth,
                                                     int year, const Action& onAnimationCompletedHandler);
    void HandleScreenResize(const KivoLayout& layout);
    TavoLeaguesSeasonsStartEndController* leaguesSeasonsStartEndController();
    /// The month-completed popup, made when missing; forgotten once it has been dismissed.
    TavoLeaguesSeasonsSummaryTextAnimationController* leaguesSeasonsSummaryTextAnimationController();

    void ShowSeasonsRemovedPopup(const Action& onContinue);
    void ShowSeasonsTierRebalancePopup(const Action& onContinue);
    void ShowLeaguesResetRemovalPrompt(const Action& onContinue);

  private:
    Shared<TavoLeaguesSeasonsBadgeArchives> _archives;
    // This popup destroys its own node once dismissed, so the object behind the reference lasts
    // for one showing.
    Ref<TavoLeaguesSeasonsStartEndController> _startEndController;
    Ref<TavoLeaguesSeasonsSummaryTextAnimationController> _summaryTextController;
    bool registeredForNotifications = false;

    static void RefreshNotifications();
    static void RefreshHub();
};
