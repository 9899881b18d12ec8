#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/logic/TavoIGameLogic.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/rules/cards/CorvaneCard.h"
#include "game/rules/model/CorvaneIModelController.h"
#include "leagues/ladder/TavoILeaguesGameLogic.h"
#include "online/TavoIOnlineGameLogic.h"

class CorvaneBotBase;
class CorvaneCollectTrickAnimationParameters;
class CorvaneCollectTrickAnimationSequence;
class CorvaneBotDefinition;
class CorvaneBotGameState;
class CorvaneBotParameters;
class CorvaneBotRules;
class CorvaneCardList;
class CorvaneDealDataAsset;
class CorvaneDealerWeightParametersObject;
class CorvaneGameState;
class CorvaneModelPlayerBid;
class KivoCardStackBackgroundDefinition;
class KivoResultsController;
class KivoVictoryAnimation;
class CorvaneDeal;
class CorvaneGameLogicState;
class CorvaneGameSerializedData;
class CorvaneGameplayTimingParameters;
class CorvaneMatchmakingAnimationParameters;
class CorvaneMatchmakingAnimationSequence;
class CorvaneHandCardStack;
class TavoUnlockableReward;
class CorvaneHintManager;
class CorvaneModelAction;
class CorvaneModelActionChangeTurn;
class CorvaneModelActionMoveBid;
class CorvaneModelActionMoveDiscard;
class CorvaneModelActionWaitingForInput;
class CorvaneModelGame;
class CorvaneModelInput;
class CorvaneModelPlayer;
class CorvaneModelRound;
class CorvaneModelTrickRecord;
class CorvanePlayer;
class CorvanePlayfield;
class CorvaneRoundResultsAnimationParameters;
class CorvaneScore;
class CorvaneStatistics;
class CorvaneTeam;
struct KivoAudioHook;
class KivoBackgroundDefinition;
class KivoCard;
class KivoCardStack;
class KivoColorTweener;
class KivoCountdownTimer;
class KivoDealBase;
class KivoMoveData;
class KivoTimerBase;
class KivoTouchCardGroup;
class KivoTweenerBase;
class KivoVector3Tweener;
class Node;
class Template;
class TavoIModelAction;
class TavoOnlineAppAttachment;
enum class TeamType;

/// The four celebrated team moments, each with its own list of texts.
enum class CorvaneCelebrationTeamMoment { PlayerOrPartnerSave = 0, PlayerWin = 1, TeamWin = 2 };

/// The game's controller: it owns the rules model of the whole game, the four seats and the two
/// partnerships, and plays every action the model decides out on the table. Every move, the
/// user's and the computer players', enters through SendInput; each action's presentation ends in
/// TriggerNextAction, and the chain rests at a seat's turn or at the end of the round.
///
/// The pauses of the table (bot delays, the bidding steps, the trick collection, the glow) are
/// countdowns held in `tableTimers`, so that StopAllExecutionAndAnimations ends every one of them
/// and none acts on a later deal.
class CorvaneGameLogic : public TavoGameLogic,
                         public CorvaneIModelController,
                         public TavoIGameLogic,
                         public TavoILeaguesGameLogic,
                         public TavoILeaguesSuspendGameLogic,
                         public TavoIOnlineGameLogic {
    CORVANE_OBJECT(CorvaneGameLogic, TavoGameLogic)
  public:
    // ---- class values
    static constexpr std::array<int, 4> CORVANE_SUITS = {4, 3, 2, 1};
    static const Color CARD_HIGHLIGHT_COLOR;
    static const Color CARD_SHADED_COLOR;
    static const int Highlight;
    static constexpr const char* kTrumpIntro = "Intro";
    static constexpr int CORVANE_LAYOUT_ID = 1;
    static constexpr int MOVE_TYPE_SINGLE_MAPPED_CARD = 1;
    static constexpr float FRAME_LIMIT_CARD_PARTICLE_TIME = 1.75f;
    static constexpr float HUD_DISAPPEAR_DELAY_TIME = 1.75f;
    static constexpr int DEFAULT_PHONE_CARD_FACE_ID = 9;
    static constexpr int DEFAULT_TABLET_CARD_FACE_ID = 9;
    static constexpr int PARTNER_INDEX = 2;
    static constexpr const char* VFX_TRUMP_SWAP = "VFX_TrumpSwap";
    static constexpr int SHOW_DEALER_GETS_CARD_HINT_FOR_N_GAMES = 1;
    static constexpr int MAX_AMOUNT_OF_DEALS_BEFORE_DEAL_FILTER_STOPS = 100;
    static constexpr int NUM_ROUNDS_BETWEEN_PREMIUM_BOT_EMOTES = 2;
    static constexpr int SUPPRESS_CORVANE_MOMENT_TEXT_FOR_N_GAMES = 1;
    static constexpr int MINIMUM_GAMES_COMPLETE_FOR_AVATAR_POPUP = 3;
    static constexpr int MINIMUM_GAMES_WON_FOR_HARD_MODE_POPUP = 10;
    static constexpr int MINIMUM_GAMES_WON_FOR_LEAGUES_MODE_POPUP = 5;
    static constexpr int MINIMUM_GAMES_WON_FOR_ONLINE_MODE_POPUP = 4;
    /// Seconds a computer seat waits before its move when no timing asset is set.
    static constexpr float DEFAULT_BOT_MOVE_DELAY = 0.25f;
    static constexpr float DEFAULT_BOT_BID_DELAY = 0.1f;

    using Completion = std::function<void()>;

    CorvaneGameLogic();
    ~CorvaneGameLogic() override;

    // ---- the model, seats and partnerships
    Shared<CorvaneModelGame> model;
    std::array<Shared<CorvanePlayer>, 4> players;
    std::array<Shared<CorvaneTeam>, 2> teams;
    Shared<CorvaneGameLogicState> playerLogicState;
    Shared<CorvaneGameLogicState> replayLogicState;
    /// Kinds of model action that undo takes back.
    std::set<std::type_index> moveActionTypes;
    /// True while an undo is being played.
    bool isUndoRunning = false;

    // ---- editor assets
    Shared<CorvaneGameplayTimingParameters> gameplayTimingParameters;
    // The bidding's motion timings are the UI manager's `biddingAnimationParameters`, read where used.
    Shared<CorvaneMatchmakingAnimationParameters> matchmakingAnimationParameters;
    /// The partnerships' entrance before the first deal, made with the handlers.
    Shared<CorvaneMatchmakingAnimationSequence> matchmakingAnimationSequence;
    Shared<CorvaneCollectTrickAnimationParameters> collectTrickAnimationParameters;
    Shared<CorvaneRoundResultsAnimationParameters> roundResultsAnimationParameters;
    /// Made at the first update from its parameters.
    Shared<CorvaneCollectTrickAnimationSequence> collectTrickAnimationSequence;
    /// Made when the saved data is read; none before.
    Shared<CorvaneStatistics> statistics;
    /// Made with the saved game; none on a table without hints.
    Shared<CorvaneHintManager> hintManager;
    /// The effect instanced on every high card for the trump swap.
    Shared<Template> trumpSwapVFX;
    /// Loaded on first use from the lazy-loading definitions.
    Shared<Template> discardGlowVFX;
    Ref<Node> leftBowerHintCard;
    Ref<Node> rightBowerHintCard;

    // ---- table flow state
    /// Set when a round has been scored; the next frame runs the game-won path.
    bool gameWonPendingAnim = false;
    /// Set while an event game deals its next round, which goes on with that game.
    bool dealingNextRoundOfEventGame = false;
    /// Steps of play waiting for a blocking view to go.
    std::vector<Completion> viewBlockedCallback;
    /// False from the preparation of a deal until the upcard has been shown.
    bool upcardWasShown = false;
    /// Set when the dealer token has been presented; the deal animation waits for it.
    bool IntroAnimationFinished = false;
    /// The deal animation ran for the current deal.
    bool dealAnimationStarted = false;
    Shared<KivoTimerBase> bidCombineTimer;
    Shared<KivoTimerBase> collectTrickDelayTimer;
    /// Every pending countdown and zero-length tweener of the table.
    std::vector<Shared<KivoTimerBase>> tableTimers;
    std::vector<Shared<KivoTweenerBase>> tableTweeners;
    TaskHandle waitTwoFramesRoutine;
    /// The drawing layer of the background decal while it is lifted above the cards; -1 when none.
    int backgroundDecalLayer = -1;
    std::vector<Shared<KivoTweenerBase>> cardHighlightTweeners;
    std::map<KivoCard*, Ref<Node>> cardToTrumpSwapVFXMap;
    /// The trump the round named, kept past the round's reset of its trump for the readers of
    /// the finished round.
    int lastRoundTrumpSuit = 0;

    // ---- moments
    int prevSavedCelebrationTextIndex = -1;
    int prevPlayerWinCelebrationTextIndex = -1;
    int prevTeamWinCelebrationTextIndex = -1;
    bool playedEmoteForHumanLeadPartnerVoidSuit = false;
    bool playedEmoteForPartnerLeadHumanVoidSuit = false;

    // ---- the road of every move
    void SendInput(const Shared<CorvaneModelInput>& input);
    bool HandleReceivedInput(const Shared<CorvaneModelInput>& input);
    void HandleAction(const Shared<TavoIModelAction>& action, const KivoMoveData* move);
    void TriggerNextAction();
    void WaitingForInput(const CorvaneModelActionWaitingForInput& action);
    void HandlePlayerWaitingForInput(CorvanePlayer& player);
    void PlayAutomatedMove(CorvaneBotBase& bot);
    float GetBotMoveDelay() const;
    void AttemptViewBlockableCallback(Completion callback);
    void OnBlockingViewDismissed();
    void CancelViewBlockedCallbacks();
    void HandleTurnChanged(const CorvaneModelActionChangeTurn& change, const Completion& completion);
    void DiscardCard(const CorvaneModelActionMoveDiscard& action, Completion completion);
    void PlayCard(const KivoMoveData& move);
    std::optional<KivoMoveData> ConvertInputToMove(const CorvaneModelInput& input, float gameplayTime) const;
    Shared<CorvaneModelInput> ConvertMoveToInput(const KivoMoveData& move);
    bool CanCardsBeTouchedRightNow() override;
    bool IsUndoAvailableForCurrentState() override;
    bool IsUndoAvailable();
    int GetNumberOfMovesAvailableOnNextUndo() const;
    bool UndoAvailableForCurrentTrick() const;

    // ---- the deal and round to round
    void DealGame(Shared<KivoDealBase> deal, bool isReplay) override;
    void PrepareStateForNewRound(const Shared<KivoDealBase>& deal);
    void PrepareGameLogicForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) override;
    void PrepareGameLogicForNewDealLocalGame(const Shared<KivoDealBase>& deal, bool isReplay);
    void PrepareGameLogicForNewDealOnlineGame(const Shared<KivoDealBase>& deal, bool isReplay);
    void PrepareUIForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) override;
    void PreparePlayfieldForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) override;
    bool ShouldShowAdForDeal(const Shared<KivoDealBase>& deal, bool isReplay, std::string& reason) override;
    void LogAnalyticsForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) override;
    void LogStatisticsForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) override;
    void ResumeDeal() override;
    void HandleDealFinished() override;
    /// Ends what is left of the deal on the table before another is dealt over it.
    void EndDealBeingReplaced();
    void AnimateCardsIntoDealPosition() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
    /// An unlockable reward came or went: the user's avatar shows its trophy, or no longer does.
    void OnUnlockableRewardUnlockedOrExpired(TavoUnlockableReward* reward, bool unlocked);
    void DealNextGame() override;
    void DealNewRandomGame() override;
    bool HasGameBeenWon() override;
    void OnInitialCardConfigure(bool configured) override;
    int GetForcedDealerIndex(const CorvaneDeal* deal) const;
    void SetUpPlayfieldAndPlayers(int layoutId);
    void AttachPlayersToHands();
    void HandleMatchmakingAnimationFinished();
    void ContinueDeal();
    void DisplayKitty(bool animateFlip, Completion completion);
    void DismissKitty();
    void ScoreRound();
    void DealNextRound() override;
    void StartNewGameFromData(CorvaneGameSerializedData& record, bool isOnline);
    void PrepareStateForGameFromData(CorvaneGameSerializedData& record, bool isOnline);
    void SendReadyForNextRound();
    bool HasRoundBeenWon() const;
    bool IsRoundInProgress() const;
    void InitializeInGameAnimationsHandlers();
    /// Two frames on, the callback; used after a resumed round is rebuilt.
    Task WaitTwoFrames(Completion callback);

    // ---- card moves, tricks and trump effects
    using TavoGameLogic::AnimateCardIntoPosition;
    Shared<KivoVector3Tweener> AnimateCardIntoPosition(KivoCard& card, Vector3 from, int index, float duration,
                                                       float delay, Completion began);
    Vector3 GetDealFromPosition() const;
    void HandleCardMove(KivoCard* card, KivoCardStack* from, KivoCardStack* to, Completion completion, bool isUndo,
                        float moveTime, bool noSound);
    void MoveCardBetweenStacks(KivoCardStack& from, KivoCardStack& to, KivoCard& card, bool isUndo, float time,
                               Completion callback);
    void AnimateCardMoveBetweenStacks(KivoCard& card, int originIndex, KivoCardStack& origin, KivoCardStack& target,
                                      bool isUndo, float time, bool keepRotation, Completion callback);
    void ReparentCardToDeck(KivoCard* card);
    void PlayCardMoveSound();
    void PlayDiscardGlowAnim(KivoCard* card, KivoCardStack* from, KivoCardStack* to, Completion completion);
    /// The discard glow effect named by the lazy-loading definitions; none when they name none.
    static Shared<Template> LoadDiscardGlowTemplate();
    void AnimateAllHandsScrunching(bool animated);
    void AnimateHandScrunching(KivoCardStack* stack, bool animated);
    void RefreshHighlightingOfAllHandsByPlayableCards();
    void HighlightAllCardsInAppUserHand();
    void HighlightAllCards();
    void DimAllHandsIfFaceUp();
    void ClearAllHandsAnimations();
    void UpdateLeadingTrickHighlight(const CorvaneModelTrickRecord* trick = nullptr);
    void AnimateTrickHighlight(Color colour, KivoCard& card, bool skip);
    void StopAllHighlightTweeners();
    void OnTrickCardPlayed(const CorvaneCardSlot& card);
    void CheckForTrickCardLandingAnimations(const CorvaneModelTrickRecord& trick, const CorvaneCardSlot& card);
    void UpdateBowerVFXForTrick(const CorvaneModelTrickRecord* trick = nullptr);
    void EvaluateTrick(Completion completion);
    void OnCompleteCollectTrickAnimationSequence(Completion completion);
    void OnCompletePostTrickCollectionSpecialAnimationSequence(Completion completion);
    void FinishCollectTrickSequence(Completion completion);
    KivoAudioHook* GetVictorySoundAudioHook();
    bool CheckTrickAboutToWinGame() const;
    void ApplyTrumpCardTreatment(bool swap);
    /// Every card's face set again for the moment's trump, without sound or effect.
    void SetTrumpCardFaces();
    void ShowTrumpSwapVFX();
    std::vector<KivoCard*> GetAllTrumpSuitKivoCards(int suit) const;
    void InitTrumpSwapVFX();
    void StopAllExecutionAndAnimations();
    void HandleScreenSizeChanged() override;
    void BringCardGroupToFront(KivoTouchCardGroup&) override {}

    // ---- bidding on the table
    void HandleMoveBid(const CorvaneModelActionMoveBid& action, Completion completion);
    void SetPlayerBidText(int seatIndex, const CorvaneModelActionMoveBid& action);
    void AddUpcardToDealerHand(const CorvaneCard& upcard, Completion completion);
    void HandleExitBiddingPhaseState(Completion completion);
    void CancelBiddingPhase();
    void SetupBiddingScrim();
    bool IsInBidCombiningAnimation() const { return false; }
    /// The app user's choice in the bidding view, for the seat it was opened for.
    void OnAppUserBidChosen(int seatIndex, int rememberedBidCount, int suit);

    // ---- table moments and reaction emotes
    void CheckForCorvaneMoments(const CorvaneModelTrickRecord& trick, const CorvaneCardSlot& card);
    bool MarchOrCorvaneOccurredInCurrentTrick(const std::vector<Shared<CorvaneModelTrickRecord>>& tricks) const;
    std::string ChooseRandomTeamMomentText(CorvaneCelebrationTeamMoment moment);
    void PlayReactionEmoteForPlayer(int seatIndex, int emoteId);
    void PlayReactionEmoteForPlayers(const std::vector<int>& seatIndexes, int emoteId);
    void ResetEmotesForNewRound();
    void PlayOnBidEmotes(int, int, int) {}
    void TryPlayEmoteMenuFTUEWiggle();

    // ---- seats and queries
    CorvanePlayer* GetPlayer(int index, bool log = true) const;
    const std::array<Shared<CorvanePlayer>, 4>& GetPlayers() const { return players; }
    const std::array<Shared<CorvanePlayer>, 4>& GetAllPlayers() const { return players; }
    CorvanePlayer* GetHumanPlayer() const { return players[0].get(); }
    CorvanePlayer* GetHumansPartner() const { return players[PARTNER_INDEX].get(); }
    CorvaneTeam* GetAllyTeam() const { return teams[0].get(); }
    CorvaneTeam* GetOpponentTeam() const { return teams[1].get(); }
    int GetActivePlayerIndex() const;
    CorvanePlayer* GetActivePlayer() const;
    int GetActivePlayerSeat() const;
    CorvaneTeam* GetActiveOpponentTeam() const;
    static int GetIndexOfLeftOpponent(int index) { return (index + 1) % 4; }
    CorvanePlayer* GetCurrDealer() const;
    int GetPlayerIndex(const CorvanePlayer* player) const;
    int GetPlayerSeat(const CorvanePlayer* player) const;
    int GetPlayerSeat(int index) const;
    static int GetPlayerSeatPreDeal(int index, int dealer);
    static int Mod(int value, int modulus);
    Shared<CorvaneModelPlayer> GetModelForPlayerIndex(int index) const;
    /// A round resumed during bidding shows every seat's bid so far in its bubble; with onlyHidden,
    /// a bubble still showing is left as it is.
    void ShowResumedBidBubbles(bool onlyHidden = false);
    int GetTrickIndex() const;
    int GetLeadingPlayerIndex() const;
    int GetNumTricksTakenByPlayer(const CorvanePlayer* player) const;
    Shared<CorvaneModelTrickRecord> GetCurrTrickRecord() const;
    const std::vector<Shared<CorvaneModelTrickRecord>>* GetCurrRoundTrickHistory() const;
    Shared<CorvaneModelTrickRecord> GetLastTrickRecordInHistory() const;
    bool DidSomeoneGoAlone() const;
    int currentTrumpSuit() const;
    bool IsLeaguesTutorialDeal(int n) const;
    bool IsGameResultsShowing() const;
    void SetAvatarsHighlightingToSpecificPlayerIndex(int index);
    void UpdateAvatarHighlighting(int index, bool on);
    void ResetAllPlayersAvatarHighlighting();
    void UpdateAvatarDealerState(int index, bool on);
    void CancelBotMoveTimer();
    void CancelCorvaneBrokenAnimation();
    /// The round being played, or null.
    CorvaneModelRound* round() const;
    /// The active logic state: the replay's while a game is replayed, else the player's.
    CorvaneGameLogicState* logicState() const;
    CorvaneDeal* currDeal() const;
    /// The table of the running scene, or null (a headless game).
    CorvanePlayfield* playfield() const;
    /// The seat's hand as the table's hand stack, or null.
    static CorvaneHandCardStack* AsHand(KivoCardStack* stack);
    KivoCardStack* kittyStack() const;
    std::vector<KivoCardStack*> handStacks() const;
    std::vector<KivoCardStack*> trickStacks() const;
    std::vector<KivoCardStack*> collectedStacks() const;
    std::vector<KivoCardStack*> discardStacks() const;
    KivoCardStack* playerTempDiscardStack() const;
    /// The deck's card of a rank and suit, or null without a table.
    KivoCard* GetDeckCard(const CorvaneCard& card) const;
    std::vector<KivoCard*> deckCards() const;

    // ---- the model's way out
    int GetTotalGamesCompleted() const override;
    bool IsHumanPlayer(int playerIndex) const override;
    bool IsOneTapDiscardOn() const override;
    void ShowAltDiscardView() override;
    bool IsTutorialDeal() const override;
    CorvaneModelGame* GetModel() const override { return model.get(); }

    // ---- framework hooks
    std::vector<KivoCard::Suit> supportedSuits() const override;
    KivoPlayfield* playfieldBase() const override;
    KivoHintManager* hintManagerBase() const override;
    KivoStatistics* statisticsBase() const override;
    KivoGameLogicState* playerLogicStateBase() const override;
    void setPlayerLogicStateBase(Shared<KivoGameLogicState> state) override;
    KivoGameLogicState* replayLogicStateBase() const override;
    void setReplayLogicStateBase(Shared<KivoGameLogicState> state) override;
    bool bringCardToFrontOnInvalidMoveShake() const override { return false; }
    bool CanMoveBeMade(const KivoMoveData&) override { return true; }
    bool IsOutOfMoves() override { return false; }
    int CalculateGameScore() override { return 0; }
    void UpdateGameTimeLabel(bool) override {}
    void RecordMoveMade(const KivoMoveData& move, bool countAsMove) override;
    void OnMoveCannotBePerformed(const KivoMoveData& move, OnMoveAttempted onAttempted) override;
    void ChangeBackground(Shared<KivoBackgroundDefinition> background) override;
    void OnTouchStarted(Vector3 worldPosition) override;
    int GetAppUserIndex() override { return 0; }

    //==============================================================================================
    // Computer players' decisions (bots, deal filter, dealer choice)
    //==============================================================================================
    Shared<CorvaneBotDefinition> playerHintsDefinition;
    Shared<CorvaneBotDefinition> partnerDefinition;
    std::vector<Shared<CorvaneBotDefinition>> normalBotDefinitions;
    std::vector<Shared<CorvaneBotDefinition>> hardBotDefinitions;
    /// Every definition once, built at the first update.
    std::vector<Shared<CorvaneBotDefinition>> allBotDefinitions;
    // Holds the game's own definitions, each of them a TavoIBotDefinition.
    std::vector<Shared<CorvaneBotDefinition>> cachedBotDefinitionArray;
    /// Fixed when a game starts.
    CorvaneUserSettings::BotsDifficulty currentDealDifficulty = CorvaneUserSettings::BotsDifficulty::Normal;
    /// Candidates drawn for the leagues deal being made; 0 between deals.
    int numberOfDealsFiltered = 0;
    /// Leagues rounds in a row that gave the user a hand below the filter's bar.
    int currentDealsInARowBelowThreshold = 0;
    /// Only the first set is used.
    std::vector<Shared<CorvaneDealerWeightParametersObject>> currentDealerWeights;

    bool IsFirstRound() const;
    static bool IsHighScore(int teamScore) { return teamScore > 7; }
    static int SameColorSuit(int suit);
    static int LeftBowerSuit(int trumpSuit) { return SameColorSuit(trumpSuit); }
    double EvaluateHand(const CorvaneCardList& cards, int trumpSuit, bool preDeal) const;
    /// The hand score under explicit tuning values (the active seat's, or the user's for a deal).
    static double EvaluateHandWithParameters(const CorvaneBotParameters& params, const CorvaneCardList& cards,
                                             int trumpSuit);
    double EvaluateHandWithSeatBonuses(const CorvanePlayer& player, int trumpSuit, const CorvaneCardList* customHand,
                                       bool includeNextSuitBonus, bool forceFirstRound) const;
    double GetBidThreshold(int seat, bool isDealer, bool isPartner) const;
    static CorvaneCardSlot GetLowestCard(const CorvaneCardList& hand, int trumpSuit);
    /// Read under the current trump: the left bower counts with trump, not with its face suit.
    int GetSuitCountForCard(const CorvaneCard& card, const CorvaneCardList& cards) const;
    bool IsLowerValueCard(const CorvaneCard& a, const CorvaneCard& b) const;
    /// The active seat's bid: the suit (0 a pass) and whether it plays alone.
    std::pair<int, bool> AskBotToPlaceBid();
    CorvaneCardSlot PickADiscardCard();
    CorvaneCardSlot AskBotToPickATrickCard(CorvaneBotBase& bot);
    std::unique_ptr<CorvaneBotGameState> GenerateBotGameStateFromCurrState(bool logError);
    CorvaneCardList GenerateCorvaneCardListFromStack(const KivoCardStack* stack) const;
    std::vector<CorvaneCardList> GenerateCardListsFromHands() const;
    KivoCard* GetKivoCardFromCorvaneCard(const CorvaneCard& card) const;
    CorvaneDealDataAsset* GetCurrentScriptedDeal() const;
    std::vector<Shared<CorvaneBotDefinition>> ftueBotDefinitions() const;
    void MergeAllBotDefinitions();
    const std::vector<Shared<CorvaneBotDefinition>>& GetAllBotDefinitions();
    const Shared<CorvaneBotDefinition>& GetPlayerBotDefinition() const { return playerHintsDefinition; }
    const std::vector<Shared<CorvaneBotDefinition>>& GetBotDefinitionsForCurrDeal() const;
    /// Four new rules bots; for a new game they take their definitions.
    std::array<Shared<CorvaneBotRules>, 4> SetupRulesBots(bool isLoading);

    void DealNewLeaguesRound() override;
    bool FilterDeal(CorvaneBotBase& playerBot, CorvaneDeal& deal);
    double CalculatePlayerHandScoreForDeal(const CorvaneDeal& deal) const;
    bool IsDealFilterActive(const CorvaneBotBase& playerBot) const;
    static double GetDealFilterHandScoreThreshold(const CorvaneBotBase& bot);
    static int GetDealFilterStreakTrigger(const CorvaneBotBase& bot);
    int GetDealerBasedOnDealerWeightConfigs() const;
    /// "Filter" for a deal the active filter passed, else the framework's shuffle type.
    std::string GetShuffleTypeString(const Shared<KivoDealBase>& deal) override;
    using KivoGameLogic::GetShuffleTypeString;

    //==============================================================================================
    // Saving, loading and resuming
    //==============================================================================================
    static constexpr const char* CURRENT_DEALS_BELOW_THRESHOLD_KEY = "CURRENT_DEALS_BELOW_THRESHOLD_KEY";
    static constexpr const char* NEXT_TUTORIAL_DEAL_INDEX_KEY = "NextTutorialDealIndex";
    static constexpr const char* NEEDS_TO_SEE_HARD_MODE_POPUP_KEY = "NeedsToSeeHardModePopup";
    static constexpr const char* NEEDS_TO_SEE_HARD_MODE_FOLLOWUP_POPUP_KEY = "NeedsToSeeHardModeFollowupPopup";
    static constexpr const char* NEED_TO_SEE_LEAGUES_MODE_POPUP_KEY = "NeedToSeeLeaguesModePopup";
    static constexpr const char* NEED_TO_SEE_ONLINE_MODE_POPUP_KEY = "NeedToSeeOnlineModePopup";
    /// The record last written or read.
    Shared<CorvaneGameSerializedData> lastSerializedActiveGameData;
    Shared<CorvaneGameState> savedGameState;
    KivoGameState* savedGameStateBase() const override;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void LoadStatistics(KivoIStorageReader& reader) override;
    // The framework's own game-in-progress and deal keys are unused: the game record holds both.
    void LoadGameInProgress(KivoIStorageReader&) override {}
    void LoadDeal(KivoIStorageReader&) override {}
    void SaveGameInProgress(KivoIStorageWriter&) override {}
    void SaveGameState(KivoIStorageWriter&) override {}
    void ResumeSavedGame() override {}
    Shared<CorvaneGameSerializedData> CreateSerializedDataFromCurrentState();
    Shared<TavoSuspendedGame::TavoISuspendedGameData> GetSerializationData() override;
    void PopulateCurrentStateFromSerializedData(CorvaneGameSerializedData& record);
    bool ResumeGameFromSerializedData(const Shared<CorvaneGameSerializedData>& record);
    bool LoadGameIntoAppFromSerializedData(CorvaneGameSerializedData& record, bool isOnlineGame);
    /// False when the saved moves could not be replayed (the game is then forfeited).
    bool LoadModelAndPlayfieldForResume(const Shared<CorvaneGameState>& gameState);
    /// The round's inputs: the bids from the seat after the dealer, then the card moves oldest first.
    std::vector<Shared<CorvaneModelInput>> ConvertMovesToInput(int dealerIndex,
                                                               const std::map<int, CorvaneModelPlayerBid>& bids,
                                                               const std::vector<KivoMoveData>& moves);
    void CleanupStateBeforeResumingGame();
    void CleanGameLogicBeforeResumingSuspendedLeaguesGame() override { CleanupStateBeforeResumingGame(); }
    void CleanupStateForRoundIsNotInProgress();
    void CleanupGameToEmptyState() override;
    void ResumeSuspendedLeaguesGame() override;
    void SuspendLeaguesGame() override { TavoGameLogic::SuspendLeaguesGame(); }

    //==============================================================================================
    // Round and game end, results and round analytics
    //==============================================================================================
    enum class RoundCompleteType {
        RoundComplete = 0,
        ExcellentRound = 1,
        PerfectShutout = 2,
        PerfectShutoutGoingAlone = 3
    };
    enum class GameFlowState { NoGame = 0, Bidding = 1, Playing = 2, Results = 3 };
    Shared<KivoGameWonResult> gameWonResult;
    Shared<KivoGameWonResult> gameWonResultBase() const override { return gameWonResult; }
    void setGameWonResultBase(Shared<KivoGameWonResult> result) override { gameWonResult = std::move(result); }
    Shared<KivoTimerBase> hudDisappearCountdownTimer;

    void OnGameWon() override;
    // The won round is saved once, at the end of the game's own step, with the leagues' results in it.
    bool SavesAfterGameWon() override { return true; }
    void OnGameLost() override;
    // A replaced deal is never counted lost by the framework: forfeits are the game's own.
    void CheckForLostGame(KivoGameLogicState*, bool) override {}
    bool IsWaitingOnAnimationForGameWon() override { return gameWonPendingAnim; }
    void HandleDataForGameWon() override;
    Shared<KivoGameWonResult> GetGameWonResults(const Shared<KivoDealBase>& deal) override;
    void HandleUIForGameWon(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
                            const KivoDailyChallengeResults& dailyChallengeResults) override;
    void ReportGameWonAnalytics(const Shared<KivoDealBase>& deal, const Shared<KivoGameWonResult>& result,
                                const KivoDailyChallengeResults& dailyChallengeResults) override;
    bool ShouldReportGameWonEvent() override { return IsGameCompleted(); }
    /// An event deal is a whole game, won when the game ends with the user's side ahead.
    bool IsEventDealWon() override;
    void QueueWinningSequences(const Shared<KivoDealBase>& deal,
                               const KivoDailyChallengeResults& dailyChallengeResults) override;
    using KivoGameLogic::QueueWinningSequences;
    void ShowCongrats(const Shared<KivoGameWonResult>& result) override;
    void OnWinningSequenceStarted(const Shared<KivoIWinningSequence>& sequence) override;
    void OnWinningSequencesCompleted() override;
    void OnEndGameFlowFinished() override;
    bool ShowAfterGamePrompts() override;
    bool AttemptShowAfterGamePrompts();
    bool ShowPromptForDeal(bool adShown) override;
    void PlayVictorySound() override;
    bool ShouldPlayVictorySoundImmediately() override { return false; }
    bool ShouldGlowPlayButton() override;
    bool ShouldShowDailyStreakWinningSequence() override;
    std::string GetVictoryHeader(const Shared<KivoGameWonResult>& result) override;
    std::string GetQuickVictoryHeader(const Shared<KivoDealBase>& deal,
                                      const Shared<KivoGameWonResult>& result) override;
    std::string GetQuickVictorySubHeader(const Shared<KivoDealBase>& deal,
                                         const Shared<KivoGameWonResult>& result) override;
    std::string GetGameWonMessage(bool, const Shared<KivoGameWonResult>&) override { return {}; }
    std::string GetLeaderboardRankMessage(const Shared<KivoGameWonResult>&, const Shared<KivoDealBase>&) override {
        return {};
    }
    void ConfigureResultsScreen(const Shared<KivoGameWonResult>&, KivoResultsController&) override {}
    void ReportNewDealOrSolution(KivoGameLogicState*, const Shared<KivoGameWonResult>&) override {}
    void OnReplayCompleted(bool) override {}
    void SendDealCollectionReport(bool, const Shared<KivoDealBase>&) override {}
    void OnReplayCompleteNewDeal() override;
    ParamSet GameDealtAnalyticsParameters(const Shared<KivoDealBase>& deal, bool isReplay) override;
    ParamSet GameEndAnalyticsParameters(const Shared<KivoDealBase>& deal, const KivoGameWonResult* result) override;
    bool IsPlayfieldBannerAdFeatureSupported() override { return false; }
    int GetDefaultCardFaceId() override { return DEFAULT_PHONE_CARD_FACE_ID; }
    void LoadFirebaseRemoteConfigData() override;
    void ChangeCardSpotBackground(const Shared<KivoCardStackBackgroundDefinition>& definition);
    Shared<KivoDealBase> GetCurrentDealBase() const;
    const std::array<Shared<CorvanePlayer>, 4>& GetCurrentDealPlayers() const { return players; }

    bool IsGameCompleted() const override;
    void CheckForGameForfeit();
    void OnGameForfeited();
    RoundCompleteType GetAllyTeamRoundCompleteType() const;
    GameFlowState GetCurrGameFlowState() const;
    int GetHumanPlayerGamePlacement() const;
    bool DoesPlayerTeamWonTheGame() const;
    /// A won weekly or travel game shows its event's map in place of the results.
    bool OpensEventMapForResults();
    /// The deals that are a whole game of their own: the weekly and travel events'.
    static bool IsEventGameType(KivoDealBase::Type type);
    bool ShouldShowLastPlaceAnimation() const;
    Ref<KivoVictoryAnimation> GetCorvaneVictoryAnimation() const;
    void HideUIForGameWon();
    bool IsRoundResultsShowing() const override;
    void LogRoundEndEvent(const std::string& eventName);
    AnalyticsParams GetFTUERoundEndEventAnalyticParameters();
    void SendRoundResultsFTUEEvent();
    int CalculateOrderUpValueForAnalytics(const CorvanePlayer& player) const;
    CorvaneCardList GetPlayedCardsForCurrentRound(int playerIndex) const;
    int GetCombinedSecondBestMovesFromBots() const;
    AnalyticsParams GameBaseAnalyticsParameters(const KivoDealBase* deal, bool isReplay) const;
    void AddCorvaneExtraParams(AnalyticsParams* parameters) const;
    /// A seat's hand score of the round for analytics; 0 when its partner plays alone, unless asked.
    double GetHandScoreForAnalytics(const CorvanePlayer& player, bool evenWhenPartnerAlone) const;
    std::string FormatSuitToTMPLabel(KivoCard::Suit suit) override {
        return FormatSuitToTMPLabel(static_cast<int>(suit), true);
    }
    std::string FormatSuitToTMPLabel(int suit, bool useOutline) const;
    static std::string GetCardSuit2ColorDeckTMPColor(int suit);
    static std::string FormatTeamTypeToTMPLabel(TeamType teamType, bool isAllyTeam);
    static std::string GetTeamTypeTMPSpriteName(TeamType teamType, bool isAllyTeam);

    //==============================================================================================
    // New games, tutorial deals, leagues games and mode popups
    //==============================================================================================
    enum class GameMode { Relaxed = 0, Leagues = 1, Online = 2 };
    /// The game's target; a new one for every game.
    Shared<CorvaneScore> score;
    int nextTutorialDealIndex = 0;
    bool needsToSeeHardModePopup = true;
    bool needsToSeeHardModeFollowupPopup = false;
    bool needsToSeeLeaguesModePopup = true;
    bool needsToSeeOnlineModePopup = true;
    bool waitingForHowToPlayToShow = false;

    void DealNewGame() override;
    void OnCurrentDealCleared() override;
    void OnNewCorvaneGameStarted(GameMode mode, bool dontForfeitCurrentGame);
    void DealNewLeaguesGame() override;
    void OnNewLeaguesGameStarted();
    Shared<CorvaneBotRules> GetLeaguesPlayerBotRules(const Shared<CorvaneBotDefinition>& participant,
                                                     const CorvaneBotParameters* parameters);
    bool ShouldGiveTutorialDeal() const;
    void DealTutorialGame();
    bool IsLeaguesFTUEDeal() const;
    bool IsScriptedDeal() const;
    CorvaneDealDataAsset* GetCurrentTutorialDealParams();
    CorvaneDealDataAsset* GetNextTutorialDealParams() const;
    void UpdateTutorialDealToExitTutorial(bool wasGameCompleted);
    bool WillStartFirstTutorialGame() const;
    bool ShowFTUEOnStartupIfNeeded();
    void ShowFTUEHowToPlayTutorialView();
    void OnFTUEHowToPlayTutorialViewClosed();
    void ResetTutorialToBeginning();
    bool ShouldShowOnlineModePopup();
    void ShowOnlineModePopup(Completion onRejection);
    bool ShouldShowAvatarPopup() const;
    void ShowAvatarPopup();
    bool ShouldShowHardModePopup() const;
    void ShowHardModePopup();
    void ShowHardModeFollowupPopup();
    void HardModeFollowupChoiceMade(bool keepHardModeEnabled);
    void ShowHardModeDonePopup(Completion onDismissed);
    bool ShouldShowLeaguesModePopup();
    void ShowLeaguesModePopup(bool isDebugCall);
    void OnDifficultySettingChanged() { needsToSeeHardModePopup = false; }
    /// Whether one of the popups before a relaxed game is on screen, the game waiting for its answer.
    bool IsNewGamePopupShowing() const;
    /// The screen was swept with that popup up: an invitation swept unanswered is due again.
    void OnNewGamePopupSwept();
    /// Whether the game that the swept popup came before is still to be dealt: no game has been
    /// dealt since, nor another popup of the chain shown.
    bool IsSweptNewGamePopupStillDue() const;
    bool IsLeaguesDeal() const override;
    bool DoesCurrentDealSupportLeaguesPoints() const override;
    /// The game manager's tutorial deal list; empty without one.
    std::vector<Shared<CorvaneDealDataAsset>> GetTutorialDeals() const;

    //==============================================================================================
    // Online play: the server deals and orders the moves; the table plays each step out and then
    // asks the online attachment for the next one
    //==============================================================================================
    /// The attachment of the online game being played, or none.
    static TavoOnlineAppAttachment* OnlineAttachment();
    /// True while an online game is played on this table.
    static bool IsPlayingOnline();
    void StartTurnTimer(int appPlayerIndex, const TavoOnlineNetworkTimer& timer) override;
    void StopAllTurnTimers() override;
    void CallOnGameForfeited() override;
    bool DealNewOnlineGame(int seed) override;
    bool DealNewOnlineRound(int seed) override;
    TavoIModelGame* GetAppModelForOnline() override;
    bool HandleActionFromOnline(const Shared<TavoIModelAction>& action) override;
    bool HandleReceivedInputFromOnline(const Shared<TavoIModelInput>& input) override;
    void HandlePlayerWaitingForInputFromOnline(TavoIPlayer* player) override;
    void HandleReadyForRoundFromOnline(bool animate) override;
    bool ReloadRoundWithNewInputForOnline(const Shared<TavoIModelRoundInput>& roundInput,
                                          const Shared<TavoIModelGameInput>& gameInput,
                                          const TavoIModelInputList& moveInputs) override;
    unsigned int GetLevelNumberForOnline() override;
    void UpdateLevelNumbersForOnline() override;
    void RefreshReadyStatusVisualsForOnline(const std::vector<int>* appPlayerIndexes) override;
    TavoIPlayer* GetPlayerForOnline(int appPlayerIndex) override;
    TavoIPlayer* GetHumanPlayerForOnline() override;
    Shared<TavoIBotDefinition> GetBotDefinitionForOnline(bool isAppUserSeat) override;

    //==============================================================================================
    // Undo
    //==============================================================================================
    void PerformUndo() override;
    void CleanupBeforeUndo();
    bool UndoLastAppUserMove(int numberOfMoves);
    bool HandleUndoCardMoves(const std::map<KivoCard*, int>& startingPositions, float moveDuration);
    void CleanupAfterUndo();
    /// Whether an action counts as a move that undo takes back (exact kinds only).
    bool IsMoveAction(const TavoIModelAction& action) const;

  protected:
    void OnCreated() override;

  private:
    /// A countdown on real time held with the table's pending work.
    Shared<KivoTimerBase> StartTableTimer(float seconds, Completion onEnd);
    void StopTableTimers();
    /// A new round is being bid while the previous one's last trick is still being shown.
    bool NewRoundHasBegun() const;
    /// `round` is still the model's current round: no deal has replaced it.
    bool IsCurrentRound(const Shared<CorvaneModelRound>& round) const;
    void SortAppUserHand();
    void BeginRoundPresentation();
    /// The seat index the bidding view was opened for, or -1.
    int biddingViewSeat_ = -1;
    /// The popup before a relaxed game that is up, the deal at the table when it was shown, and how
    /// to make an invitation due again; the view is none once a game has been dealt.
    void NoteNewGamePopup(Component* view, std::function<void()> rearm);
    Ref<Component> newGamePopup_;
    Shared<KivoDealBase> newGamePopupDeal_;
    std::function<void()> rearmNewGamePopup_;
    bool newGamePopupSwept_ = false;
};
