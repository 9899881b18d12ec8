#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/deals/KivoMoveData.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"

class KivoCountupTimer;
class KivoDealBase;
class KivoMultiplayerGhostMatch;

/// The play state of one deal: the deal, whether it runs and is a replay, the counters, the two
/// move stacks (newest at the back) and the gameplay stopwatch. Derived states hold the deal.
class KivoGameLogicState : public KivoISaveable {
  public:
    static constexpr std::string_view GAME_IN_PROGRESS_KEY = "GameInProgress";
    static constexpr std::string_view GAMEPLAY_TIMER_KEY = "GameplayTimer";
    static constexpr std::string_view MOVES_MADE_KEY = "MovesMade";
    static constexpr std::string_view HINTS_USED_KEY = "HintsUsed";
    static constexpr std::string_view UNDOS_USED_KEY = "UndosUsed";
    static constexpr std::string_view IS_CURR_GAME_REPLAY_KEY = "IsCurrGameReplay";
    static constexpr std::string_view PREVIOUS_DEAL_DESCRIPTION_KEY = "PreviousDealDescription";

    bool gameInProgress = false;
    bool isCurrGameReplay = false;
    int movesMade = 0;
    int undosUsed = 0;
    int hintsUsed = 0;
    /// Moves that can be undone; undo records never enter it.
    std::vector<KivoMoveData> moveDataStack;
    /// Every recorded move, undo records included.
    std::vector<KivoMoveData> totalMovesDataStack;
    /// Real-time stopwatch of play on this deal; never completes.
    Shared<KivoCountupTimer> gameplayTimer;
    std::string previousDealDescription;

    KivoGameLogicState();
    ~KivoGameLogicState() override;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    virtual Shared<KivoDealBase> currDealBase() const = 0;
    /// The current deal lent, without a copy of its handle: it lives while the state holds it.
    virtual KivoDealBase* currDealBaseLent() const { return currDealBase().get(); }
    virtual void setCurrDealBase(Shared<KivoDealBase> deal) = 0;

    /// Keeps the current description, forgets the deal, then ResetToBeginning.
    virtual void ResetState();
    /// Empties counters and stacks and stops the stopwatch at 0, keeping the deal.
    virtual void ResetToBeginning();
    /// Readable text of the deal ("Replay of Winning #12"); empty without a deal.
    virtual std::string GetCurrentDealDescription() const;
    virtual void PrepareForNewDeal(Shared<KivoDealBase> deal, bool isReplay);
    virtual Shared<KivoMultiplayerGhostMatch> ToGhostMatch();

    /// One character per undoable move, oldest first: '0' plus the from-stack index.
    std::string GetEncodedMoves() const;
    /// The stopwatch's seconds; 0 without one.
    float gameplayTime() const;

  protected:
    static Shared<KivoCountupTimer> NewGameplayTimer(float startSeconds);
};
