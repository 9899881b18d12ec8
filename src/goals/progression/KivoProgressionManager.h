/*
 * Turns won games and login bonuses into experience, levels and titles through one shared manager.
 * A won game passes through virtual steps that fill a KivoGameWonExpResult, so a game layer can
 * replace a single step; TavoProgressionManager does this for the day's win count and the day
 * bonuses. AddExpToPlayer hands back a KivoProgressionDelta, which can also wait in a queue for
 * display. The profile is attached from outside with SetProgressionProfile, while the new-title
 * ids, the queue and the login-bonus state belong to the manager itself.
 */
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoSingletonManagerBehaviour.h"
#include "core/player/KivoPlayerProfile.h"
#include "engine/base/DateTime.h"
#include "goals/progression/KivoGameWonExpResult.h"
#include "goals/progression/KivoProgressionDelta.h"
#include "goals/progression/KivoProgressionEvent.h"
#include "goals/progression/KivoProgressionLevelData.h"
#include "goals/progression/KivoProgressionTitleData.h"
#include "util/localization/LocString.h"

// Used here only behind Shared and a plain pointer, so forward declarations are enough and the
// deal headers stay out of this widely included one.
class KivoDealBase;
struct KivoDailyChallengeResults;

/// Experience and levels: adds experience and levels up, keeps the queue of deltas that the
/// award animations consume, titles, the won-game bonuses, the login bonus, the experience event
/// and restore links. Level and experience live in the attached progression profile.
class KivoProgressionManager : public KivoSingletonManagerBehaviour<KivoProgressionManager> {
    CORVANE_OBJECT(KivoProgressionManager, KivoSingletonManagerBehaviour<KivoProgressionManager>)
  public:
    static constexpr char NEW_TITLE_VALUE_SEPARATOR = ',';
    static constexpr const char* NEW_TITLE_SAVE_KEY = "PROGRESSION_NEW_TITLES";
    static constexpr const char* SHOULD_USE_GENDER_NEUTRAL_TITLES_KEY = "ShouldUseGenderNeutralTitles";
    static constexpr const char* LAST_FIRST_WIN_OF_THE_DAY_TIME_KEY = "LastFirstWinOfTheDayTime";
    static constexpr const char* NUM_WINS_FOR_CURRENT_DAY = "numWinsForCurrentDay";
    static constexpr const char* PROGRESSION_EVENT_KEY_PREFIX = "ProgressionEvent";
    static constexpr const char* PROGRESSION_LOGIN_BONUS_DATE_SAVE_KEY = "Progression_LastLoginDate";
    static constexpr const char* PROGRESSION_LOGIN_BONUS_CONSECUTIVE_DAYS_SAVE_KEY = "Progression_ConsecutiveDays";

    // ---- set in content
    Shared<KivoProgressionLevelData> levelData;
    Shared<KivoProgressionTitleData> titles;
    bool canUseGenderNeutralTitles = false;
    // Has an effect on AreGenderNeutralTitlesSupported only together with
    // canUseGenderNeutralTitles: the flag without a table, or a table without the flag, counts as
    // unsupported.
    Shared<KivoProgressionTitleData> genderNeutralTitles;
    Shared<KivoDailyLoginBonusData> dailyLoginBonuses;
    /// Mixed into the restore-link check: the settings' `salts.progressionRestore` (16 hexadecimal
    /// digits where links are issued); empty refuses every link.
    static std::string RESTORE_MD5_SALT();

    // ---- state
    Shared<KivoIProgressionProfile> progressionProfile;
    // Ids of titles the player has not looked at yet. As a set it holds an id once however often
    // it is added, so GetNumNewTitles counts distinct titles, and iteration runs in ascending id
    // order.
    std::set<int32_t> newTitleIDs;
    // Shares ownership of its deltas, so one that a caller still holds outlives its removal from
    // the queue.
    std::deque<Shared<KivoProgressionDelta>> progressionDeltaQueue;
    bool isUsingGenderNeutralTitles = false;
    // Has three states: true, false and no answer held. Test has_value() before reading it, since
    // an empty optional is not the same as false.
    std::optional<bool> areTitlesGenderNeutral;
    DateTime lastFirstWinOfTheDayTime = DateTime::MinValue;
    // Created with the manager, so the pointer is set before loading or content setup runs.
    Shared<KivoProgressionEvent> progressionEvent = MakeShared<KivoProgressionEvent>();
    DateTime lastDateLoginBonusAwarded = DateTime::MinValue;
    int32_t numConsecutiveDaysLoggedIn = 0;

    KivoGender fallbackGender() const { return fallbackGender_; }
    void setFallbackGender(KivoGender gender) { fallbackGender_ = gender; }
    int32_t numWinsForCurrentDay() const { return numWinsForCurrentDay_; }
    bool newLevelGained() const { return newLevelGained_; }

    // ---- manager hooks
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    // ---- won games, in slot order
    virtual Shared<KivoGameWonExpResult> AddExpForGameWon(const Shared<KivoDealBase>& deal,
                                                          const KivoDailyChallengeResults* dailyChallengeResults);
    virtual Shared<KivoGameWonExpResult> CreateGameWonXPResultForGameWon(const Shared<KivoDealBase>& deal);
    // Changes `result` in place instead of returning a new one. An override that skips the base
    // call leaves the bonuses out while the rest of the result stands.
    virtual void AddBonusExpForGameWon(const Shared<KivoDealBase>& deal,
                                       const KivoDailyChallengeResults* dailyChallengeResults,
                                       KivoGameWonExpResult& result);
    // Kept apart from the bonus step, so an override that limits one of them has to limit the
    // other as well, or the win count and the bonuses drift apart.
    virtual void UpdateNumberOfWinsToday();
    virtual uint32_t GetExpEarnedOnGameWon(const Shared<KivoDealBase>& deal);
    // ---- titles
    virtual KivoGender GetTitleGenderSelected();
    /// The level-up sequence's title line for reaching `level` from `previousLevel`; none without a title.
    virtual std::optional<std::string> GetRewardTextForPlayerLevel(uint32_t level, uint32_t previousLevel);
    // ---- availability and reporting
    virtual bool IsProgressionAvailable() { return true; }
    // Does nothing by default; a game with a leaderboard overrides it.
    virtual void ReportProgressionLeaderboardData() {}

    uint32_t GetExpEarnedOnCurrGameWon();
    void AddNthWinOfDayBonus(KivoGameWonExpResult& result);
    bool QualifiesForFirstWinOfTheDay() const;
    static constexpr int firstWinOfTheDayResetHour = 0;

    // ---- levels
    uint32_t GetPlayerLevel() const;
    uint32_t GetExpForCurrentPlayerLevel() const;
    uint32_t GetExpThresholdForLevel(uint32_t level) const;
    // A sum over levels, hence 64 bits, where the threshold of one level fits in 32. Storing the
    // sum in a uint32_t would cut it off above 4,294,967,295.
    uint64_t GetTotalExperiencePointsNeededForLevel(uint32_t level) const;
    uint32_t GetExpThresholdForNextPlayerLevel() const;
    uint32_t GetRemainingExpThresholdForNextPlayerLevel() const;
    uint64_t GetTotalPlayerExp() const;
    /// False for an interval of 0.
    bool GetIsOnSignificantLevel() const;
    static bool IsInitialized();
    static bool IsProgressionEnabled();
    // Swaps the profile and nothing else. The delta queue and the new-title ids keep their
    // contents, so entries gathered under the previous profile stay until they are cleared or
    // loaded anew.
    void SetProgressionProfile(Shared<KivoIProgressionProfile> profile) { progressionProfile = std::move(profile); }

    /// Adds experience, levelling up as far as it reaches; the delta is queued when asked.
    Shared<KivoProgressionDelta> AddExpToPlayer(uint32_t expToAdd, bool queueDelta, bool updateNewTitles);

    // ---- the delta queue
    Shared<KivoProgressionDelta> PeekProgressionDeltaQueue() const;
    /// Advances the selected title across the delta's levels, then removes it.
    Shared<KivoProgressionDelta> DequeueProgressionDeltaQueue();
    // Drops waiting deltas without the title advance that DequeueProgressionDeltaQueue performs
    // for each one it removes.
    void ClearProgressionDeltaQueue() { progressionDeltaQueue.clear(); }
    uint32_t GetDeltaExpSinceLevel() const;
    uint32_t GetDeltaCurrentLevel() const;
    uint32_t GetDeltaNextLevel() const;
    bool GetDeltaWillLevel() const;

    // ---- analytics
    std::map<std::string, std::string> GetProgressionEventInformation();
    /// The analytics player data; nothing for none.
    void PopulatePlayerData(AnalyticsEvent* playerData) const;

    // ---- titles
    KivoProgressionTitleData* GetTitles() const;
    bool AreGenderNeutralTitlesSupported() const { return canUseGenderNeutralTitles && genderNeutralTitles; }
    // Reports the stored choice alone; whether a neutral table is there to serve it is a separate
    // question for AreGenderNeutralTitlesSupported.
    bool ShouldUseGenderNeutralTitles() const { return isUsingGenderNeutralTitles; }
    const KivoTitleData* GetTitleForLevel(uint32_t level, bool includeLooping) const;
    std::vector<const KivoTitleData*> GetTitlesAvailableForLevel(uint32_t level) const;
    const KivoTitleData* GetNewestTitleForLevel(uint32_t level) const;
    // Returns copies, unlike the lookups that return pointers, so the caller can keep or reorder
    // the list without touching the table.
    std::vector<KivoTitleData> GetAllTitles() const;
    const KivoTitleData* GetTitleWithTitleID(int32_t id) const;
    void SetTitleGenderSelected(KivoGender gender);
    int32_t GetSelectedTitleID() const;
    /// Stores the choice and reports it.
    void SetSelectedTitleID(int32_t id);
    LocString GetPlayerTitle();
    std::string GetPlayerTitleWithLevel(bool english);
    std::string GetPlayerTitleForData(const KivoTitleData& title);
    std::string GetPlayerTitleForData(const KivoTitleData& title, KivoGender gender);
    uint32_t GetTitleLevel();
    uint32_t GetTitleLevel(int32_t id);
    // Goes by id alone, so two entries that share a titleID are new or seen together.
    bool IsTitleNew(const KivoTitleData& title) const { return IsTitleNew(title.titleID); }
    bool IsTitleNew(int32_t id) const { return newTitleIDs.contains(id); }
    // Harmless for an id that is not in the set: erasing a missing key changes nothing.
    void MarkTitleAsSeen(int32_t id) { newTitleIDs.erase(id); }
    void MarkAllTitlesAsSeen() { newTitleIDs.clear(); }
    int32_t GetNumNewTitles() const { return int32_t(newTitleIDs.size()); }
    static bool TitlesForLevelAreGenderNeutral(const KivoTitleData& title);
    // The optional leaves room for a level that gives no answer, a case the overload taking a
    // title does not have.
    std::optional<bool> TitlesForLevelAreGenderNeutral(uint32_t level) const;
    bool AreAllTitlesGenderNeutral();
    void AutoLevelTitleIfNeeded(uint32_t oldLevel, uint32_t newLevel);

    // ---- login bonus
    bool DoesUserHaveLoginBonusAvailable() const;
    Shared<KivoProgressionDelta> AwardLoginBonusIfAvailable();
    int32_t GetNumConsecutiveDaysLoggedIn() const { return numConsecutiveDaysLoggedIn; }

    // ---- other
    void ResetAllProgression();
    void AttemptRestoreFromUrl(const std::string& levelText, const std::string& hashText);
    /// The saved form of the new-title set: every id followed by a comma.
    std::string NewTitlesText() const;
    // Reads the form NewTitlesText writes. Ids 3 and 7 are saved as "3,7,", so splitting at the
    // comma leaves an empty last piece that is not an id.
    void ReadNewTitlesText(const std::string& text);

  private:
    std::string TitleTextWithNumeral(const LocString& text, uint32_t titleLevel, bool english) const;
    bool UsesMaleText(KivoGender gender) const;
    // Private with a public getter and setter, whereas the two fields below have a getter only and
    // change through the manager's own methods.
    KivoGender fallbackGender_ = KivoGender::Male;
    int32_t numWinsForCurrentDay_ = 0;
    bool newLevelGained_ = false;
};
