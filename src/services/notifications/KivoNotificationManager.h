/*
 * Keeps the app's local notifications in one place, between the features that want them and the
 * platform service that posts them. Providers register themselves, a refresh collects what they
 * offer together with the come-back reminders, and the result goes to the device under numeric
 * request codes and channel ids. The service has to be in place before OnCreated runs. Permission
 * prompts follow a path of their own: one can be stored under a key and shown at a later moment. A
 * record of reminders already handed over stops a repeated clock hour from showing the same one
 * twice.
 */
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/EnumNames.h"
#include "services/notifications/KivoLocalNotificationServiceBase.h"
#include "services/notifications/KivoNotification.h"

class KivoINotificationProvider;
class KivoNotificationReceivedHistoryArchive;
class KivoSmartNotificationScheduler;
class KivoSmartNotificationSystemConfiguration;
class KivoMessageBoxController;
class Random;

/// The app's local notifications. Every refresh rebuilds the device's whole schedule: all is
/// cancelled, then every provider's notifications and the three come-back reminders go on again.
/// A subclass sets the platform service before the framework's creation step runs.
class KivoNotificationManager : public KivoSingletonManagerBehaviour<KivoNotificationManager> {
    // Repeats the class and base named on the class line; the two must change together.
    CORVANE_OBJECT(KivoNotificationManager, KivoSingletonManagerBehaviour<KivoNotificationManager>)
  public:
    /// The kinds of notification; a kind is also the notification's identity on the device.
    enum class KivoRequestCodes : int32_t {
        // The numbers are written out because each one is an identity: two kinds sharing a value
        // could not be told apart on the device. The further daily challenge kinds count downwards
        // from 0, since 1 and up belong to other kinds, so a code may be zero or negative and
        // neither can serve as a "no code" mark.
        DailyChallenge = 0,
        DailyChallenge_2 = -1,
        DailyChallenge_3 = -2,
        DailyChallenge_4 = -3,
        DailyChallenge_5 = -4,
        DailyChallengeBadge = -5,
        NewGoals = 1,
        GoalsLeft = 2,
        RetentionTwoDays = 3,
        RetentionThreeDays = 4,
        RetentionSevenDays = 5,
        RetentionThirtyDays = 6,
        ComeBack_1 = 7,
        ComeBack_2 = 8,
        ComeBack_3 = 9,
        PuzzlePiece = 10,
        PuzzlePiece_2 = 11,
        PuzzlePiece_3 = 12,
        PuzzlePiece_4 = 13,
        PuzzlePiece_5 = 14,
        SpecialEvents = 15,
        DailyStreak_DayAfterLosingStreak_1 = 16,
        DailyStreak_DayAfterLosingStreak_2 = 17,
        DailyStreak_DaysAfterLosingStreak_1 = 18,
        DailyStreak_DaysAfterLosingStreak_2 = 19,
        DailyStreak_DaysAfterLosingStreak_3 = 20,
        DailyStreak_DaysAfterLosingStreak_4 = 21,
        DailyStreak_Generic_1 = 22,
        DailyStreak_Generic_2 = 23,
        DailyStreak_Generic_3 = 24,
        DailyStreak_Generic_4 = 25,
        DailyStreak_Generic_5 = 26,
        DailyStreak_Generic_6 = 27,
        DailyStreak_Generic_7 = 28,
        DailyStreak_Generic_Winter = 29,
        DailyStreak_Milestone_7_1 = 30,
        DailyStreak_Milestone_7_2 = 31,
        DailyStreak_Milestone_10 = 32,
        DailyStreak_Milestone_15th = 33,
        DailyStreak_Milestone_30_1 = 34,
        DailyStreak_Milestone_30_2 = 35,
        DailyStreak_Milestone_100_1 = 36,
        DailyStreak_Milestone_100_2 = 37,
        DailyStreak_MilestoneAlmostPerfectWeek = 38,
        DailyStreak_MilestoneLongestStreak = 39,
        DailyStreak_Badge = 40,
        BrainTrainEvent = 41,
        DailyStreak_Used_Freeze_1 = 42,
        DailyStreak_Used_Freeze_2 = 43,
        DailyStreak_Used_Freeze_3 = 44,
        DailyStreak_Freezes_Empty = 45,
        DailyStreak_Used_Freeze_4 = 46,
        DailyStreak_Used_Freeze_5 = 47,
        DailyStreak_Used_Freeze_6 = 48,
        // The values jump from 48 to 100 here, and 110 is skipped further down. Code that needs
        // every kind should walk AllRequestCodes rather than count from the lowest value to the
        // highest; RequestCodeName(110), for example, gives an empty name.
        AlmostCompletedAchievements = 100,
        SeasonsOneDayLeft = 101,
        SeasonHasStartedHasGame = 102,
        SeasonHasStartedNoGame = 103,
        CaptureTheCrownsHasStarted = 104,
        CaptureTheCrownsFinalDay = 105,
        ChampionPromoteZoneLoss = 106,
        TimedTourneyContinue = 107,
        TimedTourneyStartedPreviouslyWon = 108,
        TimedTourneyStartedPreviouslyLost = 109,
        SpecialOpponent_Announcement = 111,
        SpecialOpponent_AlmostReward = 112,
        SpecialOpponent_PostVictory = 113,
        SpecialOpponent_PostLoss = 114,
        SpecialOpponent_NextMatchGeneric_1 = 115,
        SpecialOpponent_NextMatchGeneric_2 = 116,
        SpecialOpponent_NextMatchCustomized = 117,
        TavoGame_GameInProgress_Generic_1 = 118,
        TavoGame_GameInProgress_Generic_2 = 119,
        TavoGame_GameInProgress_Generic_3 = 120,
        TavoGame_GameInProgress_Specific_1 = 121,
        TavoGame_GameInProgress_Specific_2 = 122,
        TavoGame_GameInProgress_Specific_3 = 123,
        OnlineGame_PostVictory = 124,
        OnlineGame_Available = 125,
        Leagues_AlmostReward = 126,
        Leagues_PostVictory = 127,
        // A kind added here also has to go into the ENUM_NAMES list at the end of the header,
        // which repeats the kinds by hand in this same order.
        Leagues_PostLoss = 128
    };
    /// Every kind, in declaration order: what a cancel-all walks.
    static const std::vector<KivoRequestCodes>& AllRequestCodes();
    /// The kind's name ("ComeBack_1"); empty for a value outside the kinds.
    static std::string RequestCodeName(int32_t requestCode);

    // These groups hold plain int32_t values, the type that RequestCodeName and
    // ScheduleComeBackNotification take, so their entries pass without a cast while a
    // KivoRequestCodes value needs one. The size is part of each type: a longer group means
    // changing it here as well as in the definition. Five places cannot hold all six daily
    // challenge kinds, the five numbered ones and the badge.
    static const std::array<int32_t, 5> dailyChallengeRequestCodes;
    // Three places, in step with the three androidComebackNotificationMessage methods; a fourth
    // reminder would need a code and a text as well.
    static const std::array<int32_t, 3> comeBackRequestCodes;
    static const std::array<int32_t, 5> newGoalsRequestCodes;
    static const std::array<int32_t, 5> newPuzzlePieceRequestCodes;
    static const std::array<int32_t, 1> specialEventRequestCodes;
    static const std::array<int32_t, 1> achievementsRequestCodes;
    static const std::array<int32_t, 1> brainTrainEventRequestCodes;

    // On Android the user's choices for sound, importance and blocking belong to the channel id. A
    // changed string is a new channel there, and the choices made for the old one do not follow.
    static constexpr const char* NOTIFICATION_CHANNEL_ID_DAILY_CHALLENGE = "DailyNotificationChannelID";
    // The daily streak constant below holds this same text, so AreChannelNotificationsEnabled
    // cannot answer differently for the two. Changing only one of them would split the channel.
    static constexpr const char* NOTIFICATION_CHANNEL_ID_COME_BACK = "ComeBackNotificationChannelID";
    static constexpr const char* NOTIFICATION_CHANNEL_ID_NEW_GOALS = "NewGoalsNotificationChannelID";
    static constexpr const char* NOTIFICATION_CHANNEL_ID_PUZZLE_PIECE = "PuzzlePieceNotificationChannelID";
    static constexpr const char* NOTIFICATION_CHANNEL_ID_SPECIAL_EVENTS = "SpecialEventsNotificationChannelID";
    static constexpr const char* NOTIFICATION_CHANNEL_ID_CHAMPIONS = "ChampionsNotificationChannelID";
    static constexpr const char* NOTIFICATION_CHANNEL_ID_BRAIN_TRAIN_EVENT = "BrainTrainingEventNotificationChannelID";
    /// The daily streak posts in the come-back channel.
    static constexpr const char* NOTIFICATION_CHANNEL_ID_DAILY_STREAK = "ComeBackNotificationChannelID";

    static constexpr const char* KEY_COME_BACK_NOTIFICATION_DAY = "comeBackNotificationDay";
    static constexpr const char* KEY_NOTIFICATION_ID = "parameter_notification_id";
    static constexpr const char* KEY_NOTIFICATION_TIME_INTERVAL = "parameter_notification_time_interval";
    static constexpr const char* KEY_NOTIFICATION_RECEIVED_ARCHIVE_PREFIX = "NoteReceived_";
    static constexpr const char* AFTER_GAME_NOTIFICATION_PROMPT = "AfterGameNotificationPrompt";

    KivoNotificationManager();
    // Defined out of line because two unique_ptr members point to types that are only forward
    // declared here. Destroying them needs the complete types, so a defaulted body in this header
    // would not compile.
    ~KivoNotificationManager() override;

    // ---- state
    std::unique_ptr<KivoLocalNotificationServiceBase> localNotificationService;
    bool showOSNotificationPromptAtFirstLaunch = false;
    std::unique_ptr<KivoNotificationReceivedHistoryArchive> notificationReceivedArchive;
    Shared<KivoSmartNotificationSystemConfiguration> smartNotificationConfiguration;
    // Declared after the configuration, so it is destroyed first; a scheduler that still uses the
    // configuration in its destructor finds it alive. Keep this order.
    std::unique_ptr<KivoSmartNotificationScheduler> smartNotificationsScheduler;
    std::vector<KivoNotification> previouslyScheduledNotifications;
    bool adParamsReady = false;

    // ---- hooks
    void DoFirstUpdate() override;
    // Nothing happens per update: the schedule changes through explicit calls such as
    // RefreshLocalNotifications, so time passing does not by itself rebuild it.
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    // ---- virtual operations, in slot order
    virtual std::string androidComebackNotificationMessage1();
    virtual std::string androidComebackNotificationMessage2();
    virtual std::string androidComebackNotificationMessage3();
    virtual bool useNotificationReceivedTracking() { return false; }
    // False here, so purging is something a subclass opts into.
    virtual bool usesSameDateTimeNotificationPurging() { return false; }
    // The caller owns the returned scheduler. It is asked for in OnCreated and not in the
    // constructor, because a virtual call made while the base is being constructed would not reach
    // a subclass's override.
    virtual std::unique_ptr<KivoSmartNotificationScheduler> MakeSmartNotificationScheduler(
        const Shared<KivoSmartNotificationSystemConfiguration>& configuration);
    virtual std::string DefaultSmallIconName() { return "notification_icon"; }
    virtual std::string DefaultIconName() { return {}; }
    // The cancel has to come before the scheduling, or it would remove what was just put on. Since
    // everything is rebuilt, a notification that its provider no longer offers disappears with the
    // next refresh without being cancelled on its own.
    virtual std::vector<KivoNotification> RefreshLocalNotifications();
    // A subclass that returns false does without the three come-back reminders.
    virtual bool ShouldScheduleComeBackNotifications() { return true; }
    virtual std::string GetDefaultNotificationIcon();
    virtual std::string GetDefaultSmallNotificationIconName();
    virtual bool AttemptToShowPendingNotificationPermissionPrompt(const std::string& key);
    // The callback is taken by value, so it can be kept after this call returns while the prompt
    // waits for an answer. Whatever it captures by reference must live that long.
    virtual bool AttemptToShowGenericNotificationPermissionPrompt(const std::string& channel, const std::string& title,
                                                                  const std::string& mainText,
                                                                  const std::string& imageUrl,
                                                                  std::function<void()> callback);

    // ---- providers and the schedule
    void RegisterNotificationProvider(KivoINotificationProvider* provider);
    // A provider that is not a Lifetime must call this before it is destroyed. Otherwise its raw
    // pointer stays in the list and the next refresh would call into freed memory.
    void UnRegisterNotificationProvider(KivoINotificationProvider* provider);
    // A notification scheduled here directly, and not offered by a provider, lasts only until the
    // next refresh, which cancels everything and knows nothing of it.
    void ScheduleLocalNotification(const KivoNotification* notification);
    // Goes through AllRequestCodes, so a notification posted under a number outside the enum is
    // not reached and would stay on the device.
    void CancelAllLocalNotifications();
    void ClearAllLocalNotifications();
    // The outcome comes through the callback, as the system may first have to ask the user. Do not
    // rely on the permission being settled when this returns.
    void RegisterForLocalNotifications(NotificationRequestCallback callback);
    // Leaves its input alone and returns a new list, so the caller must go on with the result. The
    // choice uses draws from random, so the same input can give different survivors; set a
    // generator of your own for repeatable results.
    std::vector<KivoNotification> PurgeSameDateTimeNotifications(const std::vector<KivoNotification>& notifications);
    std::vector<KivoNotification> ScheduleComeBackNotifications();
    // Three int32_t parameters stand in a row, so swapped arguments compile silently. The first is
    // the number of a kind, such as 8 for ComeBack_2, and days is a separate count, not a code.
    KivoNotification ScheduleComeBackNotification(int32_t requestCode, int32_t dayId, int32_t days,
                                                  const std::string& message);
    void OnAdParamsReady();

    // ---- questions for the platform service
    bool localNotificationsEnabled();
    // Not simply the opposite of localNotificationsEnabled: where the system has not asked the
    // user yet, notifications can be off without having been denied.
    bool localNotificationsDenied();
    std::string notificationStatus();
    bool AreChannelNotificationsEnabled(const std::string& channelId);
    bool AreLocalNotificationsAllowedByDefault();
    int receivedLocalNotificationCount();
    int scheduledLocalNotificationCount();
    bool isSmartNotificationCapabilityEnabled() const;

    // Writes into the caller's map instead of returning one, so the keys used must not clash with
    // those already in it.
    void AddOnStartParameters(std::map<std::string, std::string>& parameters);
    void OnAppPause();
    void OnAppResume();
    void OnAppQuit();

    // Takes what AttemptToShowGenericNotificationPermissionPrompt takes, plus the key under which
    // the prompt waits. AttemptToShowPendingNotificationPermissionPrompt must later be given
    // exactly the same key.
    void SetPendingNotificationPermissionPrompt(const std::string& key, const std::string& channel,
                                                const std::string& title, const std::string& mainText,
                                                const std::string& imageUrl, std::function<void()> callback);

    /// The registered providers that are still alive, in registration order.
    std::vector<KivoINotificationProvider*> notificationProviders() const;
    /// The draws of same-date-time purging; the engine's generator when none is set.
    Random* random = nullptr;

  protected:
    /// Registers the singleton and asks for the smart scheduler; a subclass sets the service first.
    void OnCreated() override;

  private:
    // The prompt handlers take no arguments, and genericPrompt_ holds a single prompt, so two
    // generic prompts cannot be tracked at the same time.
    void HandleGenericPromptClose();
    void HandleGenericPromptEnable();
    void DismissPrompt();

    /// The generic permission prompt while it is shown.
    Ref<KivoMessageBoxController> genericPrompt_;
    static bool OptInRefreshNotificationsOnPause();

    /// A provider that is also a Lifetime is dropped once it dies; any other must unregister itself.
    struct ProviderEntry {
        // Not owned. Check life before following this pointer, because the provider's memory may
        // already be gone.
        KivoINotificationProvider* provider = nullptr;
        // Shared, so the token can outlive the provider and still be asked about it. It stays null
        // for a provider that is not a Lifetime; null therefore means "cannot tell", not "dead".
        std::shared_ptr<LifeToken> life;
    };
    // notificationProviders() copies the live pointers into a new vector, so registering or
    // unregistering during a loop over that copy does not disturb the loop. A provider destroyed
    // meanwhile still leaves a dangling pointer in the copy.
    std::vector<ProviderEntry> notificationProviders_;
    // Holds at most one waiting prompt per key. Look keys up with find: operator[] would insert an
    // empty function for an unknown key, and calling that throws std::bad_function_call.
    std::map<std::string, std::function<bool()>> pendingNotificationPrompts_;

    /// A reminder for a time of day handed to the device, and the moment it was to come then. Once that
    /// moment is behind it has been shown, though the clock may show its time again (the hour the clocks
    /// go back runs twice): it is not handed over again.
    struct HandedReminder {
        int32_t requestCode = 0;
        // The clock time the reminder was set for. It is ambiguous in the hour that runs twice,
        // which is why the moment is kept beside it.
        int64_t fireDate = 0;  // binary form
        DateTime moment;
    };
    // Must not be emptied along with the cancel-all of a refresh, because the scheduling that
    // follows needs it to know what has already been shown.
    std::vector<HandedReminder> handedReminders_;
    // Say the clocks go back from 2:00 to 1:00 and a reminder is set for 1:30. It comes at the
    // first 1:30; a refresh at the second 1:10 sees 1:30 ahead on the clock, but the recorded
    // moment is 40 minutes behind, so the reminder counts as shown. The same kind on the next day
    // has another fire date and must not be held back by this entry. Being const, the check itself
    // neither adds nor drops entries.
    bool WasShown(const KivoNotification& notification) const;
};
// Stands outside the class because it names the nested enum by its qualified name. It lists names
// without values, so renumbering a kind needs no change here, but adding, removing or renaming one
// does.
ENUM_NAMES(KivoNotificationManager::KivoRequestCodes, DailyChallenge, DailyChallenge_2, DailyChallenge_3,
           DailyChallenge_4, DailyChallenge_5, DailyChallengeBadge, NewGoals, GoalsLeft, RetentionTwoDays,
           RetentionThreeDays, RetentionSevenDays, RetentionThirtyDays, ComeBack_1, ComeBack_2, ComeBack_3, PuzzlePiece,
           PuzzlePiece_2, PuzzlePiece_3, PuzzlePiece_4, PuzzlePiece_5, SpecialEvents,
           DailyStreak_DayAfterLosingStreak_1, DailyStreak_DayAfterLosingStreak_2, DailyStreak_DaysAfterLosingStreak_1,
           DailyStreak_DaysAfterLosingStreak_2, DailyStreak_DaysAfterLosingStreak_3,
           DailyStreak_DaysAfterLosingStreak_4, DailyStreak_Generic_1, DailyStreak_Generic_2, DailyStreak_Generic_3,
           DailyStreak_Generic_4, DailyStreak_Generic_5, DailyStreak_Generic_6, DailyStreak_Generic_7,
           DailyStreak_Generic_Winter, DailyStreak_Milestone_7_1, DailyStreak_Milestone_7_2, DailyStreak_Milestone_10,
           DailyStreak_Milestone_15th, DailyStreak_Milestone_30_1, DailyStreak_Milestone_30_2,
           DailyStreak_Milestone_100_1, DailyStreak_Milestone_100_2, DailyStreak_MilestoneAlmostPerfectWeek,
           DailyStreak_MilestoneLongestStreak, DailyStreak_Badge, BrainTrainEvent, DailyStreak_Used_Freeze_1,
           DailyStreak_Used_Freeze_2, DailyStreak_Used_Freeze_3, DailyStreak_Freezes_Empty, DailyStreak_Used_Freeze_4,
           DailyStreak_Used_Freeze_5, DailyStreak_Used_Freeze_6, AlmostCompletedAchievements, SeasonsOneDayLeft,
           SeasonHasStartedHasGame, SeasonHasStartedNoGame, CaptureTheCrownsHasStarted, CaptureTheCrownsFinalDay,
           ChampionPromoteZoneLoss, TimedTourneyContinue, TimedTourneyStartedPreviouslyWon,
           TimedTourneyStartedPreviouslyLost, SpecialOpponent_Announcement, SpecialOpponent_AlmostReward,
           SpecialOpponent_PostVictory, SpecialOpponent_PostLoss, SpecialOpponent_NextMatchGeneric_1,
           SpecialOpponent_NextMatchGeneric_2, SpecialOpponent_NextMatchCustomized, TavoGame_GameInProgress_Generic_1,
           TavoGame_GameInProgress_Generic_2, TavoGame_GameInProgress_Generic_3, TavoGame_GameInProgress_Specific_1,
           TavoGame_GameInProgress_Specific_2, TavoGame_GameInProgress_Specific_3, OnlineGame_PostVictory,
           OnlineGame_Available, Leagues_AlmostReward, Leagues_PostVictory, Leagues_PostLoss)
