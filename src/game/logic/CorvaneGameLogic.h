#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "cardtable/logic/TavoGameLogic.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "game/rules/cards/CorvaneCard.h"
#include "game/rules/model/CorvaneIModelController.h"

class CorvaneBotBase;
class CorvaneDeal;
class CorvaneGameLogicState;
class CorvaneGameSerializedData;
class CorvaneGameplayTimingParameters;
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
class CorvaneScore;
class CorvaneTeam;
class KivoAudioHook;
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
class CorvaneGameLogic : public TavoGameLogic, public CorvaneIModelController {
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
    // TODO(game): biddingAnimationParameters, matchmakingAnimationParameters and
    // collectTrickAnimationParameters, with the sequences they make, once the table presentation exists
    /// The effect instanced on every high card for the trump swap.
    Shared<Template> trumpSwapVFX;
    /// Loaded on first use from the lazy-loading definitions.
    Shared<Template> discardGlowVFX;
    Ref<Node> leftBowerHintCard;
    Ref<Node> rightBowerHintCard;

    // ---- table flow state
    /// Set when a round has been scored; the next frame runs the game-won path.
    bool gameWonPendingAnim = false;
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
    bool IsUndoAvailableForCurrentState();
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
    void AnimateCardsIntoDealPosition() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override;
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
    void DealNextRound();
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

    //==============================================================================================
    // Saving, loading and resuming
    //==============================================================================================

    //==============================================================================================
    // Round and game end, results and round analytics
    //==============================================================================================

    //==============================================================================================
    // New games, tutorial deals, leagues games and mode popups
    //==============================================================================================

    //==============================================================================================
    // Undo
    //==============================================================================================

  protected:
    void OnCreated() override;

  private:
    /// A countdown on real time held with the table's pending work.
    Shared<KivoTimerBase> StartTableTimer(float seconds, Completion onEnd);
    void StopTableTimers();
    /// The seat index the bidding view was opened for, or -1.
    int biddingViewSeat_ = -1;
};
