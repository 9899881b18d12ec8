/*
 * Declares the abstract base of a card table game: its constants, its mutable state and the
 * virtual steps of a deal from start to celebration. A concrete game supplies the pure virtual
 * accessors for playfield, hints, statistics and the two logic states, and the shared code works
 * through these. On each update DoUpdate drives the playfield, hints, winning sequences and
 * replayers, guided by one-shot flags such as animateDealNextUpdate. While a replay is active,
 * questions about the current game answer for the replay and not for the player. A subclass that
 * overrides one of several overloads of a name hides the others unless it adds a using
 * declaration.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoMoveData.h"
#include "cardtable/end/KivoDailyChallengeResults.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

// The class needs no more than the names of these types, because it mentions them through
// pointers, references and smart pointers. A type held by value, such as
// KivoDailyChallengeResults, or one whose nested names are used, such as KivoDealBase, needs its
// full header above.
class KivoBackgroundDefinition;
class KivoCardBackDefinition;
class KivoCardFaceDefinition;
class KivoCardShadowDefinition;
class KivoCardStack;
class KivoCardLoader;
class KivoCardStackBackgroundDefinition;
class KivoCountdownTimer;
class KivoCustomizationOptions;
struct KivoDealDescription;
class KivoDealReplayer;
class KivoDeck;
class KivoGameLogicState;
class KivoGameState;
class KivoGameWonExpResult;
class KivoGameWonResult;
class KivoGoal;
class KivoProgressionDelta;
class KivoHintManager;
class KivoHoldUndoBehavior;
class KivoIntervalTimer;
class KivoLayout;
class KivoIWinningSequence;
class KivoLocalLeaderboardResult;
class KivoMessageBoxController;
class KivoMultiplayerGhostMatch;
class KivoMultiplayerGhostMatches;
class KivoMultiplayerGhostMatchReplayer;
class KivoPlayfield;
class KivoResultsController;
class KivoStatistics;
class KivoTimerBase;
class KivoTouchCardGroup;
class KivoWinningAnimations;
class KivoWinningAnimationsList;
class KivoWinningSequenceQueue;
class Material;
class KivoTweenerBase;

/// The centre of the card table: it owns or reaches the playfield, hints, statistics, the two
/// logic states, the replayer and the end-of-game queue, and runs every deal through one road of
/// template hooks that the card-game layer and the game override.
class KivoGameLogic : public Behaviour, public KivoIUpdatable, public KivoISaveable {
    CORVANE_OBJECT(KivoGameLogic, Behaviour)
  public:
    // Cards take touches only in Normal. A screen size change that finds a running game in
    // Dealing, with its cards no longer waiting, calls HandleDealFinished before placing them.
    enum class State { Normal = 0, Dealing = 1 };

    using OnMoveAttempted = Delegate<void()>;
    using OnCardFlipped = Multicast<void(KivoCard&)>;
    using OnNewDealCallback = Multicast<void(const Shared<KivoDealBase>&, bool)>;
    using DealtCallback = Delegate<void(bool)>;
    using DealLoadedCallback = Delegate<void(const Shared<KivoDealBase>&)>;
    using ParamSet = AnalyticsParams;
    /// A results-screen button: its text and what a tap does.
    using ResultScreenButtonConfig = std::pair<std::string, Delegate<void()>>;

    /// Where the user started a deal; the deal records it and analytics report it.
    struct DealEntryPoint {
        // SetLastKnownEntryPoint takes any text, so nothing but the spelling ties a call to one of
        // these names. None is the text "None", which is not the same as the empty text that
        // pendingDealEntryPoint starts with.
        static constexpr std::string_view None = "None";
        static constexpr std::string_view Goal = "Goal";
        static constexpr std::string_view NextDeal = "NextDeal";
        static constexpr std::string_view TryNow = "TryNow";
        static constexpr std::string_view PlayMenu = "PlayMenu";
        static constexpr std::string_view OutOfMovesPrompt = "OutOfMovesPrompt";
        static constexpr std::string_view DailyChallengePrompt = "DailyChallengePrompt";
        static constexpr std::string_view DailyChallengeScreen = "DailyChallengeScreen";
        static constexpr std::string_view ShowMeHowToWin = "ShowMeHowToWin";
        static constexpr std::string_view CalendarPlayDC = "CalendarPlayDC";
        static constexpr std::string_view CalendarRedealDC = "CalendarRedealDC";
        static constexpr std::string_view CalendarPlayFutureDC = "CalendarPlayFutureDC";
        static constexpr std::string_view ResultsPlayDC = "ResultsPlayDC";
        static constexpr std::string_view ResultsRedealDC = "ResultsRedealDC";
        static constexpr std::string_view ResultsPlayFutureDC = "ResultsPlayFutureDC";
        static constexpr std::string_view PlayLevelXButtonNoRVIcon = "PlayLevelXButtonNoRVIcon";
        static constexpr std::string_view PlayLevelXButtonHasRVIcon = "PlayLevelXButtonHasRVIcon";
        static constexpr std::string_view CurrentActiveLevelNode = "CurrentActiveLevelNode";
        static constexpr std::string_view BlockerPromptUnlockLevelsButton = "BlockerPromptUnlockLevelsButton";
        static constexpr std::string_view EventHubPlayButton = "EventHubPlayButton";
        static constexpr std::string_view ObjectiveIncompletePromptRetryButton = "ObjectiveIncompletePromptRetryButton";
        static constexpr std::string_view ObjectiveIncompletePromptNewDealButton =
            "ObjectiveIncompletePromptNewDealButton";
        static constexpr std::string_view ObjectiveNoMoreMovePromptRetryButton = "ObjectiveNoMoreMovePromptRetryButton";
        static constexpr std::string_view ObjectiveNoMoreMovePromptNewDealButton =
            "ObjectiveNoMoreMovePromptNewDealButton";
        static constexpr std::string_view DailyStreakFirstPrompt = "DailyStreakFirstPrompt";
    };

    // ---- constants

    static constexpr std::string_view LAST_GAME_INFO_WON = "Won";
    static constexpr std::string_view LAST_GAME_INFO_LOST = "lost";
    static constexpr std::string_view AD_PARAMS_KEY_RANDOM_SEED_ENABLED = "RandomSeedEnabled";
    static constexpr std::string_view AD_PARAMS_KEY_RANDOM_SEED_MIN_VALUE = "RandomSeedMinValue";
    static constexpr std::string_view AD_PARAMS_KEY_RANDOM_SEED_MAX_VALUE = "RandomSeedMaxValue";
    static constexpr std::string_view AD_PARAMS_KEY_DEAL_COLLECTION_ENABLED = "DealCollection_Enabled";
    // SaveGameInProgress puts this in front of the saved deal's keys, so whoever reads the deal
    // back has to use the same prefix.
    static constexpr std::string_view CURR_DEAL_PREFIX_KEY = "CurrDeal";
    // A storage key: with another text here LoadMyData would no longer find an already saved score
    // and would fall back to empty.
    static constexpr std::string_view LAST_GAME_SCORE_INFO_KEY = "LastGameScoreInfo";
    // The depth of the first card in a touched group; the offset below is taken off once per
    // further card, so the fourth lies at 2.7.
    static constexpr float TOUCH_CARD_Z = 3.0f;
    static constexpr float CARDS_Z_ORDER_OFFSET = 0.1f;
    static constexpr float SHAKE_CARD_Z = 5.0f;
    static constexpr float SHOW_SURVEY_AT_RESULTS_SCREEN_DELAY = 0.9f;
    // In seconds. GetDealAnimationFailSafeDuration returns this unless a game overrides it.
    static constexpr float FAIL_SAFE_TIMER_DURATION = 2.0f;
    static constexpr float QUICK_VICTORY_ANIM_DURATION = 5.0f;
    static constexpr float QUICK_VICTORY_SKIP_WINNING_ANIM_DURATION = 4.0f;
    // The customization keys below spell this prefix out again, so changing it here does not
    // change them.
    static constexpr std::string_view RAW_DATA_SERIALIZE_PREFIX = "KivoGameLogic.";
    static constexpr std::string_view CURRENT_BACKGROUND_CHOICE = "KivoGameLogic.CurrentBackgroundID";
    static constexpr std::string_view CURRENT_CARD_FACE_CHOICE = "KivoGameLogic.CurrentCardFaceID";
    static constexpr std::string_view CURRENT_CARD_BACK_CHOICE = "KivoGameLogic.CurrentCardBackID";
    static constexpr std::string_view CURRENT_CARDSPOT_CHOICE = "KivoGameLogic.CurrentCardSpotID";
    static constexpr std::string_view LAST_BACKGROUND_CHOICE = "KivoGameLogic.LastBackgroundID";
    static constexpr std::string_view LAST_CARD_FACE_CHOICE = "KivoGameLogic.LastCardFaceID";
    static constexpr std::string_view LAST_CARD_BACK_CHOICE = "KivoGameLogic.LastCardBackID";
    static constexpr float WINNING_ANIM_COLLECT_OVERLAP_TIME = 2.0f;
    static constexpr float WINNING_ANIM_COLLECT_TOTAL_LENGTH = 3.0f;
    /// The restore-link salt comes from the settings (`salts.winningAnimPacksRestore`), never the code.
    static std::string WINNING_ANIM_PACKS_RESTORE_MD5_SALT();
    // Stores numHoldUndoPromptsShown, the count that lasts between runs;
    // holdUndoPromptedThisSession is not written with it.
    static constexpr std::string_view NUM_PROMPTS_TO_USER = "NUM_HOLD_UNDO_PROMPTS";
    static constexpr float AUTOCOMPLETE_INTERVAL_TIME = 0.15f;
    // The count and the time under the next key make sense only as a pair: UpdateTapToSkipDate
    // zeroes the count when the stored time is of another day.
    static constexpr std::string_view TAP_TO_SKIP_DAILY_USES_KEY = "TapToSkipDailyUses";
    static constexpr std::string_view TAP_TO_SKIP_LAST_TIME_KEY = "TapToSkipLastTime";
    static constexpr std::string_view LAST_PLAY_MENU_OPENED_DATE_KEY = "LastPlayMenuOpenedDate";
    static constexpr int DEFAULT_PHONE_FACE_ID = 6;
    static constexpr int DEFAULT_TABLET_FACE_ID = 1;
    static constexpr int DEFAULT_BACKGROUND_ID = 0;
    static constexpr float DEBUG_TIME_SCALE = 0.25f;
    static constexpr float DEBUG_FAST_TIME_SCALE = 4.0f;
    static constexpr std::string_view AD_PARAMS_KEY_LOW_MEMORY_FEATURE_THRESHOLD = "LowMemoryFeatureThreshold";
    static constexpr float DEFAULT_LOW_MEMORY_FEATURE_THRESHOLD = 4.0f;
    static constexpr std::string_view AFTER_GAME_NOTIFICATION_PROMPT_KEY = "AfterGameNotificationPrompt";

    // ---- fields, in declaration order

    Shared<KivoCustomizationOptions> playCustomizationOptions;
    // Filled in OnStart from playCustomizationOptions. It stays empty, with a logged error, when
    // there are no options or they hold no faces.
    std::vector<Shared<KivoCardFaceDefinition>> cardFaceDefinitions;
    // The card loader and the deck receive only the bare pointer; this member holds the share that
    // keeps the chosen face alive.
    Shared<KivoCardFaceDefinition> currentCardFace;
    std::vector<Shared<KivoCardBackDefinition>> cardBackDefinitions;
    // The back used for hint cards. The deck instead gets what GetCurrentCardBackForPlayfield
    // answers, which may be another one.
    Shared<KivoCardBackDefinition> currentCardBack;
    std::vector<Shared<KivoCardShadowDefinition>> cardShadowDefinitions;
    Shared<KivoCardShadowDefinition> currentCardShadow;
    std::vector<Shared<KivoBackgroundDefinition>> backgroundDefinitions;
    Shared<KivoBackgroundDefinition> currentBackground;
    bool _revertedBgToDefault = false;
    bool _revertedCardBackToDefault = false;
    std::vector<Shared<KivoCardStackBackgroundDefinition>> cardSpotDefinitions;
    Shared<KivoCardStackBackgroundDefinition> currentCardSpot;
    // The three last saved choices belong together: if one of them is null when the cards are
    // configured, CacheCurrentCustomizationOptions is called.
    Shared<KivoBackgroundDefinition> _lastSavedBackground;
    Shared<KivoCardFaceDefinition> _lastSavedCardFace;
    Shared<KivoCardBackDefinition> _lastSavedCardBack;
    Shared<Material> hintGlowMaterial;
    Shared<KivoWinningAnimationsList> winningAnimationsList;
    // Null until LoadMyData creates it, and replaced by a new object at each load, so a copy kept
    // elsewhere may be an old one.
    Shared<KivoWinningAnimations> winningAnimations;
    bool showingCollectionPopupFlag = false;
    bool tappedToSkipGoalAnimations = false;
    OnCardFlipped onCardFlipped;
    OnNewDealCallback onNewDeal;
    // Null before OnStart, so readers test it first. Its IsActive decides whether logicStateBase
    // answers with the replay's or the player's state.
    Shared<KivoDealReplayer> replayer;
    // Being set is itself the sign that a multiplayer match is on: IsPlayingMultiplayerMatch tests
    // nothing else, so it has to be null outside a match.
    Shared<KivoMultiplayerGhostMatchReplayer> multiplayerReplayer;
    // Set this to have the deal animation start on the next DoUpdate, which clears it before the
    // playfield is updated.
    bool animateDealNextUpdate = false;
    // Marks cards whose deal animation has not started. While it is set, a new screen size
    // prepares the deal again instead of placing the cards where they would end.
    bool cardsWaitingToAnimate = false;
    State _gameState = State::Normal;
    Shared<KivoCountdownTimer> dealAnimationFailSafeTimer;
    bool showedAfterGamePrompt = false;
    // Read together with cardsWaitingToAnimate on a size change: either one is enough to keep the
    // cards prepared for the deal.
    bool delayResumeDeal = false;
    Shared<KivoTimerBase> outOfMovesCheckTimer;
    float outOfMovesDelay = 5.0f;
    KivoDailyChallengeResults dailyChallengeResults;
    // Created in the constructor, so it exists before OnStart. It can still have no current step,
    // so currWinningSequence has to be tested before use.
    Shared<KivoWinningSequenceQueue> _winningSequencesQueue;
    /// What the playing end-of-game run stands for: the game it celebrates and the goal awards it is to
    /// show, so that a run replacing it gives back these and no later game's.
    struct WinningRunClaims {
        // Weak, so that this record does not keep a finished game's result alive; it may be empty
        // by the time it is read.
        WeakShared<KivoGameWonResult> game;
        /// The award its experience bar or quick banner takes.
        Shared<KivoProgressionDelta> experience;
        WeakShared<KivoIWinningSequence> quickBanner;
        size_t goalDeltas = 0;
        // Weak references, so a goal removed during the celebration is not kept alive by this
        // list; an entry can be empty when the awards are given back.
        std::vector<WeakShared<KivoGoal>> awardedGoals;
    };
    WinningRunClaims _winningRunClaims;
    Shared<KivoIWinningSequence> victorySequenceInstance;
    Shared<KivoHoldUndoBehavior> holdUndoBehavior;
    float holdUndoTimeUntilNextTrigger = 0.0f;
    // Starts at -1, which no elapsed time can be, whereas the time until the next trigger starts
    // at 0.
    float holdUndoTotalTime = -1.0f;
    bool isPerformingHoldUndo = false;
    Shared<KivoCountdownTimer> stopUndoCountdownTimer;
    int numIndividualUndosPerformInRow = 0;
    int numHoldUndoPromptsShown = 0;
    // Not part of SaveMyData, so it is false again in each new object; the count above is the one
    // that lasts.
    bool holdUndoPromptedThisSession = false;
    bool currReplayFromSMHTW = false;
    Shared<KivoIntervalTimer> autoCompleteMoveTimer;
    // While true, CanCardsBeTouchedRightNow refuses touches, so it has to turn false whenever
    // auto-complete ends, or the cards would stay locked.
    bool isAutoCompleteRunning = false;
    // Turning this off makes CacheWinningAnimation return at once without touching
    // winningAnimations.
    bool _cacheWinningAnimation = true;
    bool declinedAutoComplete = false;
    // Belongs to the day in lastTapToSkipTime and may be stale until UpdateTapToSkipDate has run;
    // GetDailyTapToSkips does that before it answers.
    int tapToSkipDailyUses = 0;
    DateTime lastTapToSkipTime;
    DateTime lastPlayMenuOpenedDate;
    bool wasDebugWin = false;
    bool _allowAllMoves = false;
    KivoDealBase::Type analyticsComparisonDealType = KivoDealBase::Type::Invalid;
    std::string lastGameScoreInfo;
    int lastGameWonScreenType = 0;
    std::optional<DateTime> currGameWonDateTime;
    // Kept as its own string, so the view passed to SetLastKnownEntryPoint need not outlive the
    // call.
    std::string pendingDealEntryPoint;
    // Stays set until ResetDontShowNextInterstitial is called; asking ShouldShowNextInterstitial
    // does not use it up.
    bool dontShowNextInterstitialAd = false;

    KivoGameLogic();
    ~KivoGameLogic() override;

    // ---- properties over the active state

    /// The replay's state while a replay runs, else the player's.
    KivoGameLogicState* logicStateBase() const;
    // Returns a share, so the deal stays alive with the caller even if the state moves on to
    // another. Null without a state or a deal.
    Shared<KivoDealBase> currDealBase() const;
    /// The current deal lent, for a question asked every frame: kept no longer than the state keeps it.
    KivoDealBase* currDealBaseLent() const;
    int totalMovesMade() const;
    int totalMovesMadeNoUndos() const;
    float gameplayTime() const;
    int totalUndosUsed() const;
    std::string currDealDescription() const;
    std::string previousDealDescription() const;
    KivoDeck* deck() const;
    State gameState() const { return _gameState; }
    // Goes through the virtual SetGameState, so a game that overrides it sees changes made here
    // too.
    void setGameState(State state) { SetGameState(state); }
    bool debugAllowAllMoves() const { return _allowAllMoves; }
    void setDebugAllowAllMoves(bool allow) { _allowAllMoves = allow; }
    bool darkModeAvailable() const;
    bool revertedBgToDefault() const { return _revertedBgToDefault; }
    bool revertedCardBackToDefault() const { return _revertedCardBackToDefault; }
    const Shared<KivoCardFaceDefinition>& CurrentCardFace() const { return currentCardFace; }
    const Shared<KivoCardBackDefinition>& CurrentCardBack() const { return currentCardBack; }
    const Shared<KivoCardShadowDefinition>& CurrentCardShadow() const { return currentCardShadow; }
    const Shared<KivoBackgroundDefinition>& CurrentBackground() const { return currentBackground; }
    const Shared<KivoCardStackBackgroundDefinition>& CurrentCardSpot() const { return currentCardSpot; }
    const Shared<KivoBackgroundDefinition>& lastSavedBackground() const { return _lastSavedBackground; }
    // Taken by value and moved in, so a caller that moves its pointer here saves a reference count
    // change. Null is accepted, and makes the next card configuration cache the current choices
    // again.
    void setLastSavedBackground(Shared<KivoBackgroundDefinition> d) { _lastSavedBackground = std::move(d); }
    const Shared<KivoCardFaceDefinition>& lastSavedCardFace() const { return _lastSavedCardFace; }
    void setLastSavedCardFace(Shared<KivoCardFaceDefinition> d) { _lastSavedCardFace = std::move(d); }
    const Shared<KivoCardBackDefinition>& lastSavedCardBack() const { return _lastSavedCardBack; }
    void setLastSavedCardBack(Shared<KivoCardBackDefinition> d) { _lastSavedCardBack = std::move(d); }

    // ---- 1. table parts

    virtual std::vector<KivoCard::Suit> supportedSuits() const = 0;
    // All ranks unless a game overrides it. The deck is initialized from this list and
    // supportedSuits, both asked afresh at each configuration.
    virtual std::vector<KivoCard::Rank> supportedRanks() const;
    // May answer null, which OnStart reports; the shared methods test for it and leave out their
    // playfield part.
    virtual KivoPlayfield* playfieldBase() const = 0;
    // ShakeCard passes this on with each shake, so a game can turn it off without overriding the
    // shake itself.
    virtual bool bringCardToFrontOnInvalidMoveShake() const { return true; }
    virtual KivoHintManager* hintManagerBase() const = 0;
    virtual std::vector<KivoCardStack*> allStacks() const;
    virtual KivoStatistics* statisticsBase() const = 0;
    // Saving the deal, the last move and goals read this state directly, so they stay on the
    // player's game while a replay is active.
    virtual KivoGameLogicState* playerLogicStateBase() const = 0;
    virtual void setPlayerLogicStateBase(Shared<KivoGameLogicState> state) = 0;
    // Has to be in place before the replayer turns active, since logicStateBase answers with it
    // from then on. If it is null, the counts read 0 and the game counts as not in progress.
    virtual KivoGameLogicState* replayLogicStateBase() const = 0;
    virtual void setReplayLogicStateBase(Shared<KivoGameLogicState> state) = 0;
    virtual KivoGameState* savedGameStateBase() const = 0;
    virtual Shared<KivoGameWonResult> gameWonResultBase() const = 0;
    virtual void setGameWonResultBase(Shared<KivoGameWonResult> result) = 0;

    // ---- 2. life cycle

    virtual void CreateReplayer();
    // May be run more than once, so a step added here has to bear repeating, as the atlas listener
    // does by being removed before it is added.
    void DoFirstUpdate() override;
    virtual void LoadFirebaseRemoteConfigData() {}
    // May return before the table is ready: OnInitialCardConfigure does the rebuilding from the
    // loader's callback, whenever that comes.
    virtual void ResetGame();
    virtual void OnInitialCardConfigure(bool configured);
    // An override should call the base version, which advances the playfield, hints, winning
    // queue, replayers and undo button. It is also called by AdjustGameplayTimerForResumedFocus,
    // with less than a second of catch-up time, so a call does not always stand for a frame.
    void DoUpdate(KivoTimeVals timeVals) override;
    virtual void ConfigureCardLoader();
    // The callback may be empty, and it may run before this method returns, so a caller must
    // finish its own preparation first.
    virtual void LoadForLayout(std::function<void(bool)> onConfigured);
    virtual void UpdateUndoButton(KivoTimeVals timeVals);
    virtual void UpdateGameTimeLabel(bool force) = 0;

    // ---- 3. visuals

    virtual void ChangeCardVisuals(Shared<KivoCardFaceDefinition> face, Shared<KivoCardBackDefinition> back,
                                   bool forceReload);
    virtual void ChangeCardShadow(Shared<KivoCardShadowDefinition> shadow);
    // Returned by value: a bare pointer taken from the result is sure to last only to the end of
    // the full expression, so pass it straight on and do not keep it in a variable.
    virtual Shared<KivoCardBackDefinition> GetCurrentCardBackForPlayfield();
    virtual void ChangeBackground(Shared<KivoBackgroundDefinition> background);
    virtual void TransitionBackground(Shared<KivoBackgroundDefinition> background);
    virtual void BringCardGroupToFront(KivoTouchCardGroup& group);

    // ---- 4. undo, hints, out of moves

    virtual void PerformUndo();
    virtual void CheckHoldUndoMessage();
    virtual void PerformHints();
    virtual bool HasGameBeenWon() = 0;
    virtual bool HasDealBeenCompletedWithoutWin() { return false; }
    virtual bool IsOutOfMoves() = 0;
    virtual void OnOutOfMoves();
    virtual bool AttemptToShowOutOfMovesMessage();
    virtual bool ShouldShowOutOfMovesMessage();
    virtual bool ShouldShowOutOfMovesMessageForDeal(const Shared<KivoDealBase>& deal);
    virtual void ShowOutOfMovesMessage();
    virtual bool CanUserDisableOutOfMovesDetection() { return false; }
    virtual int CalculateGameScore() = 0;
    // Also reached through UpdateLayout. It can finish a deal, complete a won game or cut a
    // celebration short, so it is more than a layout call.
    virtual void HandleScreenSizeChanged();
    // The ends of the range for a random seed. GetRandomSeedInRange leaves the upper end out, so
    // the default pair gives 0 to 99999.
    virtual std::pair<int, int> GetRandomSeedDefaultRange() { return {0, 100000}; }

    // ---- 5. deal entry points

    virtual void DealNextGame() = 0;
    virtual void DealNewRandomGame() = 0;
    // Does nothing by default, unlike the two calls above it, which a concrete game must
    // implement.
    virtual void DealNewWinningGame() {}
    virtual void DealNextDailyChallenge(const DateTime& currentChallengeDate, DealtCallback callback);
    virtual void DealDailyChallengeAfterRV(const DateTime& challengeDay, const std::string& rvEntryPoint,
                                           DealtCallback callback);
    virtual void DealDailyChallenge(const DateTime& challengeDay, DealtCallback callback);
    virtual void OnLoadDailyChallengeFailed(DealtCallback callback);
    /// The daily challenge's network message, whose random-deal button deals a new game; at once without it.
    void OfferRandomDealForDailyChallenge(DealtCallback callback);
    // Answers through callbacks and not by its return value: loaded receives the deal, failed
    // receives nothing.
    virtual void LoadChallengeForDay(const DateTime& challengeDay, DealLoadedCallback loaded, Delegate<void()> failed);
    virtual void DealWinningGame(int gameNumber, DealtCallback finished, bool cancellable);
    virtual void DealGameForDealDescriptions(const std::vector<KivoDealDescription>& descriptions);
    virtual void DealGameForDealDescription(const KivoDealDescription& description);
    virtual void DealDailyChallengeBasedOnDescriptionDate(const KivoDealDescription& description,
                                                          bool replayLatestIfAllComplete);
    virtual void DealGameForSpecialEvent() {}
    virtual void DealClassicGameForSpecialEvent() {}
    virtual void DealHolidayEventGame();
    virtual void DealTravelEventGame();
    virtual void DealTravelSouvenirEventGame();
    virtual void DealWeeklyEventGame();
    virtual bool DealMatchesDescription(const Shared<KivoDealBase>& deal, const KivoDealDescription& description);
    virtual void RequestMultiplayerMatch();
    /// None, or a batch without matches, shows the network-not-available message.
    virtual void OnMultiplayerMatchRequestCompleted(const Shared<KivoMultiplayerGhostMatches>& matches);
    virtual void DoStartMultiplayerMatch(const Shared<KivoMultiplayerGhostMatches>& matches) { (void)matches; }
    virtual void OnMultiplayerMatchEnded();
    virtual void OnMultiplayerEnded();
    virtual void OnMultiplayerMatchForfeited(bool silent);
    virtual Shared<KivoMultiplayerGhostMatch> GetGhostMatchFromCurrentGame();
    virtual void DealReplay(bool fromShowMeHowToWin);
    // Takes its own share of the deal, so the caller may let go of it as soon as the call is made.
    virtual void DealGame(Shared<KivoDealBase> deal, bool isReplay);
    /// An event has taken its deal off the table under a running game (its occurrence ended or the
    /// next one began): the stacks are empty and the state is back at its beginning.
    virtual void OnCurrentDealCleared() {}

    // ---- 6. the deal pipeline

    /// Seconds between interstitials that this table asks for; none keeps the ad manager's own.
    virtual std::function<float()> GetTimeBetweenAdsOverride() { return {}; }
    virtual bool IsPlayfieldBannerAdFeatureSupported();
    // Answers true for any deal, null included, until a game overrides it.
    virtual bool CanNewGameBeDealt(const Shared<KivoDealBase>& deal) {
        (void)deal;
        return true;
    }
    virtual ParamSet GameDealtAnalyticsParameters(const Shared<KivoDealBase>& deal, bool isReplay);
    virtual ParamSet GameEndAnalyticsParameters(const Shared<KivoDealBase>& deal, const KivoGameWonResult* result);
    virtual void LogAnalyticsForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay);
    // Works on the set passed in, which belongs to the caller, while GameDealtAnalyticsParameters
    // returns a new one.
    virtual void AddCustomTreasureDataDealParameters(ParamSet& parameters, const Shared<KivoDealBase>& deal,
                                                     bool isReplay);
    virtual void AddCustomTreasureDataEndGameParameters(ParamSet& parameters, const Shared<KivoDealBase>& deal,
                                                        const KivoGameWonResult* result);
    virtual void LogStatisticsForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay);
    virtual void PrepareGameLogicForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay);
    virtual void SetGameState(State state);
    virtual void PrepareUIForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) = 0;
    virtual void PreparePlayfieldForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay);
    /// Answers whether an interstitial comes before the deal; otherwise `suppressionReason` says why.
    virtual bool ShouldShowAdForDeal(const Shared<KivoDealBase>& deal, bool isReplay, std::string& suppressionReason);
    virtual void ResumeDealAfterAd();
    virtual void ResumeDeal();
    // DoUpdate calls this once per animateDealNextUpdate request, with cardsWaitingToAnimate
    // already false.
    virtual void AnimateCardsIntoDealPosition();
    // A game whose deal animation runs longer than the default 2 seconds should return a larger
    // value here.
    virtual float GetDealAnimationFailSafeDuration() { return FAIL_SAFE_TIMER_DURATION; }
    virtual Shared<KivoTweenerBase> AnimateCardIntoPosition(KivoCard& card, float depth, bool showFront, float duration,
                                                            float startDelay);
    // A screen size change can call this in the middle of a deal, so it must not assume that the
    // cards have arrived.
    virtual void HandleDealFinished();

    // ---- 7. card feedback, gameplay timer, touches

    virtual void ShakeCard(KivoCard& card, bool playSound);
    // Accepts null and then does nothing; ShakeCard above takes a reference and needs a real card.
    virtual void PulseCard(KivoCard* card);
    // Does nothing while WillAnyViewBeShowing answers true, without a stopwatch, or when the
    // stopwatch stands at zero, so a game not yet begun is not moved forward.
    virtual void AdjustGameplayTimerForResumedFocus();
    virtual void StartGameplayTimerIfNeeded();
    virtual void PauseGameplayTimerIfNeeded();
    virtual void OnTouch(Vector3 worldPosition);
    virtual void OnTouchStarted(Vector3 worldPosition);
    virtual void OnTouchEnded(Vector3 worldPosition);

    // ---- 8. save and load

    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual void SaveCustomizationData(KivoIStorageWriter& writer);
    virtual void SaveGameInProgress(KivoIStorageWriter& writer);
    // The base SaveMyData does not call this, so the concrete game decides when its state is
    // written.
    virtual void SaveGameState(KivoIStorageWriter& writer) = 0;
    // Calls the pure virtual loaders in a fixed order: game in progress, deal, statistics. A later
    // one may rely on what an earlier one restored, but not the other way round.
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual void CreateWinningAnimations();
    virtual void LoadCustomizationData(KivoIStorageReader& reader);
    virtual Shared<KivoBackgroundDefinition> LoadBackground(std::string_view key, KivoIStorageReader& reader);
    virtual Shared<KivoCardFaceDefinition> LoadCardFace(std::string_view key, KivoIStorageReader& reader,
                                                        bool returnDefault);
    virtual Shared<KivoCardBackDefinition> LoadCardBack(std::string_view key, KivoIStorageReader& reader,
                                                        bool returnDefault);
    virtual int GetDefaultCardFaceId();
    virtual int GetDefaultBackgroundId() { return DEFAULT_BACKGROUND_ID; }
    virtual void LoadCardSpot(KivoIStorageReader& reader);
    virtual void LoadGameInProgress(KivoIStorageReader& reader) = 0;
    virtual void LoadDeal(KivoIStorageReader& reader) = 0;
    virtual void LoadStatistics(KivoIStorageReader& reader) = 0;
    virtual void ResumeSavedGame() = 0;

    // ---- 9. game lost and won (bodies with the end-of-game flow)

    virtual void CheckForLostGame(KivoGameLogicState* state, bool replayingSameDeal);
    virtual bool CanGameBeLost(KivoGameLogicState* state);
    virtual void LoseGame(bool isReplay);
    virtual void OnGameLost();
    virtual ParamSet AddCustomGameLostParams(ParamSet parameters);
    // While this is true, a save and a size change that finds a running game each call OnGameWon
    // at once. It has to turn false when the win is handled, or the same game would be won a
    // second time.
    virtual bool IsWaitingOnAnimationForGameWon() = 0;
    // May run from SaveMyData, before anything is written, so it can come earlier than the end of
    // the last animation.
    virtual void OnGameWon();
    virtual bool ShouldAttemptToAwardPuzzlePieces();
    virtual bool ShouldSendDealCollectionReportOnReplay() { return true; }
    virtual void SendDealCollectionReport(bool won, const Shared<KivoDealBase>& deal);
    virtual void PlayVictorySound();
    virtual bool ShouldDoWinningSequence();
    virtual bool ShouldPlayVictorySoundImmediately() { return true; }
    virtual bool ShouldGlowPlayButton() { return false; }
    virtual void HandleDataForGameWon();
    virtual void HandleDataForGameLost();
    virtual Shared<KivoGameWonResult> GetGameWonResults(const Shared<KivoDealBase>& deal) = 0;
    virtual void HandleGameWonForAdditionalGameFeatures() {}
    virtual void HandleUIForGameWon(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
                                    const KivoDailyChallengeResults& dailyChallengeResults);
    virtual void ReportGameWonAnalytics(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
                                        const KivoDailyChallengeResults& dailyChallengeResults);
    virtual void ReportGameWonAnalyticConversionEvent();
    virtual ParamSet GetParamsForGameWonAnalyticEvent(const Shared<KivoDealBase>& deal,
                                                      const Shared<KivoGameWonResult>& result);
    virtual bool ShouldReportGameWonEvent() { return true; }
    virtual bool ShouldReportMilestoneGameWonEvents() { return true; }
    virtual bool ShouldReportNewDealsOrSolutions(KivoGameLogicState* state);
    virtual int GetUserSolutionLength(KivoGameLogicState* state);
    virtual void ReportNewDealOrSolution(KivoGameLogicState* state, const Shared<KivoGameWonResult>& result) = 0;
    virtual void UpdateLocalLeaderboardsOnGameWon(const Shared<KivoDealBase>& deal,
                                                  const Shared<KivoGameWonResult>& result);
    virtual void UpdateWinningDealLeaderboardOnGameWon(const Shared<KivoDealBase>& deal,
                                                       const Shared<KivoGameWonResult>& result);
    virtual bool HasWinningDealLeaderboards(const Shared<KivoDealBase>& deal);
    virtual KivoDailyChallengeResults GetGameWonDailyChallengeResults(const Shared<KivoDealBase>& deal,
                                                                      const Shared<KivoGameWonResult>& result);
    virtual KivoDailyChallengeStatus GetDailyChallengeStatusForResult(const Shared<KivoDealBase>& deal,
                                                                      const Shared<KivoGameWonResult>& result);

    // ---- 10. end-of-game sequences and victory texts

    virtual void QueueWinningSequences(const Shared<KivoDealBase>& deal,
                                       const KivoDailyChallengeResults& dailyChallengeResults);
    virtual std::vector<Shared<KivoIWinningSequence>> GetWinningSequences(
        const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
        const KivoDailyChallengeResults& dailyChallengeResults, bool skipGoalAnimations);
    virtual bool IsCollectingWinningAnimations() { return false; }
    virtual bool ShouldShowWinningAnimationPopup() { return false; }
    virtual void PrepareCardsForWinningAnimationPreview();
    virtual void ResetCardsAfterWinningAnimationPreview();
    virtual std::vector<Shared<KivoIWinningSequence>> GetFeaturesWinningSequences(
        const KivoDailyChallengeResults& dailyChallengeResults);
    virtual bool ShouldShowDailyStreakWinningSequence();
    virtual std::vector<Shared<KivoIWinningSequence>> GetProgressionWinningSequences(
        const KivoGameWonExpResult* xpResult, const Shared<KivoIWinningSequence>& victorySequence);
    virtual std::string GetGameWonMessage(bool personalBest, const Shared<KivoGameWonResult>& result) = 0;
    virtual std::string GetLeaderboardRankMessage(const Shared<KivoGameWonResult>& result,
                                                  const Shared<KivoDealBase>& deal) = 0;
    virtual std::string GetVictoryHeader(const Shared<KivoGameWonResult>& result);
    virtual std::string GetQuickVictoryHeader(const Shared<KivoDealBase>& deal,
                                              const Shared<KivoGameWonResult>& result);
    virtual std::string GetVictorySubHeader(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result);
    virtual std::string GetQuickVictorySubHeader(const Shared<KivoDealBase>& deal,
                                                 const Shared<KivoGameWonResult>& result);
    virtual bool ShouldUseAlternateVictoryColor(const Shared<KivoGameWonResult>& result);
    virtual void OnWinningSequenceStarted(const Shared<KivoIWinningSequence>& sequence) { (void)sequence; }
    virtual void OnWinningSequenceEnded(const Shared<KivoIWinningSequence>& sequence);
    virtual void OnWinningSequencesCompleted();
    virtual bool ShouldSkipResultsScreen() { return false; }
    virtual bool ShouldLogStatisticsOnGameWon() { return true; }
    /// Whether a subclass's own game-won step saves once it is done, so the step here need not save
    /// the same won game a moment before.
    virtual bool SavesAfterGameWon() { return false; }
    /// Whether the event deal in play is won at this game-won step: a game of several rounds wins it
    /// only at its end.
    virtual bool IsEventDealWon() { return true; }
    // A touch calls this when tapping to skip is off, and a size change does too, so it has to
    // cope with nothing being played.
    virtual void CancelWinningAnimations();
    virtual bool IsDoingWinningSequence();

    // ---- 11. results screen and prompts

    virtual void ShowCongrats(const Shared<KivoGameWonResult>& result);
    virtual std::pair<ResultScreenButtonConfig, ResultScreenButtonConfig> GetResultScreenButtonConfigs(
        const Shared<KivoDealBase>& deal);
    virtual void OnEndGameFlowFinished();
    virtual void OnResultScreenCalendarButtonPressed();
    virtual void OnResultScreenDailyNextButtonPressed();
    virtual void OnResultsScreenMenuButtonPressed();
    virtual void OnResultScreenDoneButtonPressed();
    virtual void OnResultScreenNewDealButtonPressed();
    virtual void ConfigureResultsScreen(const Shared<KivoGameWonResult>& result, KivoResultsController& screen) = 0;
    virtual void OnCongratsScreenShown();
    virtual void OnResultsScreenSkipped(bool showPlayMenu);
    virtual bool ShowPromptForDeal(bool adShown);
    virtual bool CheckForEndGamePrompts();
    virtual bool CheckForNicknamePromptOnGameWon();
    virtual bool ShowAfterGamePrompts();
    virtual bool AttemptToShowFeatureIntroPrompts();
    virtual int GetNumGamesWonRequiredForAndroidNotificationPrompt() { return 10; }
    /// The daily-challenges manager for a daily deal, the winning-deals manager for a winning one;
    /// the abstract winning-deal manager type stays opaque here.
    virtual Lifetime* GetWinningDealManagerForDeal(const Shared<KivoDealBase>& deal);

    // ---- 12. analytics texts

    virtual void PopulatePlayerData(AnalyticsEvent& playerData);
    virtual std::string GetShuffleTypeString();
    virtual std::string GetShuffleTypeString(const Shared<KivoDealBase>& deal);
    virtual std::string GetGameModeTypeString(const Shared<KivoDealBase>& deal);

    // ---- 13. moves

    virtual void HandleMoveMade(const KivoMoveData& move);
    virtual void HandleMoveMade(const KivoMoveData& move, OnMoveAttempted onAttempted);
    virtual void HandleMoveMade(const KivoMoveData& move, OnMoveAttempted onAttempted, bool countAsMove);
    virtual bool CanMoveBeMade(const KivoMoveData& move) = 0;
    virtual void RecordMoveMade(const KivoMoveData& move, bool countAsMove);
    virtual void RecordMoveMadeAnalytics(const KivoMoveData& move, bool countAsMove);
    virtual void PerformMoveMade(const KivoMoveData& move, OnMoveAttempted onAttempted);
    // The default drops onAttempted without running it, so a game whose caller waits for it has to
    // override this and call it.
    virtual void OnMoveCannotBePerformed(const KivoMoveData& move, OnMoveAttempted onAttempted) {
        (void)move;
        (void)onAttempted;
    }

    // ---- 14. auto-complete and replay

    virtual bool IsGameReadyForAutoComplete() { return false; }
    virtual bool AttemptToShowAutoCompletePopUp();
    virtual void OnAutoCompleteReady();
    virtual void StartAutoComplete();
    virtual void StopAutoComplete();
    virtual void SetDeclinedAutoComplete(bool declined);
    virtual void RevalidateAutoComplete();
    virtual void AdvanceAutoComplete();
    virtual bool IsCurrGameReplay() const;
    // Answers false during a replay, an auto-complete or an open view. An override that adds a
    // condition should combine it with the base answer, or these locks are lost.
    virtual bool CanCardsBeTouchedRightNow();
    virtual void ReplaySolutionForDeal(const Shared<KivoDealBase>& deal);
    /// Shows or hides an event's own playfield elements; this table has none.
    virtual void ShowSpecialEventPlayfieldUI(bool show) { (void)show; }
    // Runs when the loader reports a new atlas. It is registered by a pointer to this virtual
    // method, so an override is what gets called.
    virtual void HandleCardAtlasChanged();
    virtual void OnReplayCompleted(bool stopped);
    virtual void OnReplayCompleteNewDeal() = 0;
    virtual void OnReplayCompleteRedeal();
    virtual void StopReplay();
    virtual bool IsGameInProgress() const;
    // Overriding this also changes what logicStateBase returns, and through it the move counts,
    // the time and the current deal.
    virtual bool IsGameBeingReplayed() const;
    virtual bool IsPlayingMultiplayerMatch() const;
    // True for a replay or a multiplayer match; the type of the deal plays no part.
    virtual bool IsSpecialGameDealt() const;
    virtual std::string FormatSuitToTMPLabel(KivoCard::Suit suit);

    // ---- non-virtual operations

    KivoGameLogicState* GetLogicStateForGoal() const { return playerLogicStateBase(); }
    /// The newest recorded move of the player, or null.
    const KivoMoveData* GetLastMoveMadeData() const;
    void UpdateLayout() { HandleScreenSizeChanged(); }
    void UpdatePlayMenuOpenedDate();
    using Behaviour::OnPause;
    // The using line above keeps the base class's OnPause overloads visible, which this
    // declaration would otherwise hide.
    void OnPause();
    void OnResume();
    void SetLastKnownEntryPoint(std::string_view entryPoint) { pendingDealEntryPoint = std::string(entryPoint); }

    // Forwards to the virtual overload, so both forms end in the same place. In a subclass that
    // overrides DealReplay(bool) this short form is hidden unless a using declaration brings it
    // back.
    void DealReplay() { DealReplay(false); }
    void ResumeDealAfterNoAd(const std::string& reason);
    /// The interstitial before a deal begins: nothing may stay on screen over it.
    void OnAdShowStartedBeforeDeal();
    void PlayShuffleSound(Delegate<void()> onComplete);
    void FlipAllCards(const std::vector<KivoCard*>& cards, KivoCard::Side side, bool animate);
    int32_t GetRandomSeedFromAdParams();
    /// A seed drawn uniformly from [min, max) of the configured ends over the default range.
    int32_t GetRandomSeedInRange(std::optional<int> minValue, std::optional<int> maxValue);
    bool DoesDeviceMeetMemoryFeatureThreshold();
    void SetDontShowNextInterstitial() { dontShowNextInterstitialAd = true; }
    void ResetDontShowNextInterstitial() { dontShowNextInterstitialAd = false; }
    bool ShouldShowNextInterstitial() const { return !dontShowNextInterstitialAd; }
    // Takes the winning, camera and card rectangles as they are at the moment of the call, so the
    // cached result fits the layout of that moment.
    void CacheWinningAnimation();

    void StartHoldUndoBehavior();
    void StopHoldUndoBehavior();
    bool IsPerformingChainUndo() const { return isPerformingHoldUndo; }
    void ScheduleOutOfMovesCheck(float delaySeconds);
    void CancelOutOfMovesCheckTimer();
    void CheckOutOfMoves();
    void ShowOutOfMovesMessageWithGameOverYesAction(Delegate<void()> yesAction, Delegate<void()> onDismissed);
    KivoMessageBoxController* CreateOutOfMovesMessage(Delegate<void()> yesAction, Delegate<void()> onDismissed);

    // During a replay currDealBase is the deal being replayed, since it comes from the active
    // state. It may also be null, which ReplaySolutionForDeal then receives.
    void ReplaySolutionForCurentDeal() { ReplaySolutionForDeal(currDealBase()); }

    void ChangeToRandomBackground();
    void CacheCurrentCustomizationOptions();
    void RestoreCachedCustomizationOptions();
    void ReportAnalyticsForVisuals();
    void LoadBackground(KivoIStorageReader& reader);
    void LoadCardFace(KivoIStorageReader& reader);
    void LoadCardBack(KivoIStorageReader& reader);
    void LoadLastSavedBackground(KivoIStorageReader& reader);
    void LoadLastSavedCardFace(KivoIStorageReader& reader);
    void LoadLastSavedCardBack(KivoIStorageReader& reader);
    void UpdateDarkModeSettingState();

    bool AttemptToSkipEndGameAnimations();
    // Pass true for a changed screen and false for a touch. A call while the current step is not a
    // puzzle piece award is ignored.
    void AdvancePuzzlePieceAwardSequence(bool screenSizeChanged);
    void UpdateTapToSkipDate();
    // Adds one and applies no limit of its own; a caller that wants a daily limit has to compare
    // GetDailyTapToSkips first.
    void RecordTapToSkip();
    int GetDailyTapToSkips();

    // The end-of-game flow's own non-virtual steps.
    void QueueWinningSequences(const std::vector<Shared<KivoIWinningSequence>>& sequences, Delegate<void()> onComplete);
    void QueueWinningSequences(const std::vector<Shared<KivoIWinningSequence>>& sequences, Delegate<void()> onComplete,
                               Delegate<void(const Shared<KivoIWinningSequence>&)> onStart,
                               Delegate<void(const Shared<KivoIWinningSequence>&)> onEnd);
    void ForceCancelWinningSequences(bool showPlayMenu);
    /// For a run about to be cut short: its waiting steps that would have taken progression deltas (the
    /// experience bar, the quick banner, the goal awards) give them back.
    void SettleUnplayedWinningSequences();
    bool ShouldSendDealCollectionReport();
    bool DidUserBeatSolutionMoves(KivoGameLogicState* state);
    Shared<KivoIWinningSequence> ConfigureVictorySequenceInstance(const std::string& header,
                                                                  const std::string& subheader, bool gotNewRecord,
                                                                  const std::string& collectionName,
                                                                  float collectionDelay);
    void AddGoalWinningSequences(std::vector<Shared<KivoIWinningSequence>>& list);
    bool ShouldShowPersonalBest(const Shared<KivoGameWonResult>& result);
    std::string GetLocalLeaderboardRankMessage(const std::vector<KivoLocalLeaderboardResult>& results);
    bool GetWinningSequenceClip(const KivoGameWonExpResult* xpResult);
    void ShowAndroidNotificationPromptIfNeeded();
    bool CheckForAnimationCollectionPopupOnGameWon();
    void ReportMilestoneGameWonEvents();
    bool AttemptWinningAnimPackRestoreFromUrl(const std::string& packs, const std::string& hash);

  protected:
    // An override that leaves out the base call is left with empty definition lists and a null
    // replayer.
    void OnStart() override;
    // An override has to call the base version, or the screen size and atlas listeners would keep
    // pointing at a destroyed object.
    void OnDestroyed() override;
    // An adapter with the signature of the UI manager's event: it drops the layout and calls the
    // virtual HandleScreenSizeChanged, which is the place to override.
    void OnScreenSizeChanged(const KivoLayout& layout);

    /// The game manager's card loader, or null.
    static KivoCardLoader* cardLoader();
};
