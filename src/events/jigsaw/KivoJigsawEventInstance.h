#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "events/framework/model/KivoEventInstance.h"
#include "events/jigsaw/KivoJigsawEventDefinition.h"
#include "events/jigsaw/KivoJigsawEventRewardsStatus.h"
#include "events/jigsaw/KivoJigsawPuzzleData.h"

class KivoJigsawPuzzleAssets;

/// One jigsaw event: its run of puzzles, the one being built, and where each awarded piece is:
/// pending (awarded, not yet handed out), in one of the holding slots beside the board, or
/// placed. Pieces of later puzzles can be pending; only the current puzzle has holding slots.
class KivoJigsawEventInstance
    : public KivoEventInstance<KivoJigsawEventDefinition, KivoJigsawEventRewards, KivoJigsawEventRewardsStatus> {
  public:
    using ArrivalCallback = std::function<void()>;
    /// (piece, holding slot, pending pieces of all puzzles at the start, arrival).
    using TransferPiecesHandler = Delegate<void(int32_t, int32_t, int32_t, ArrivalCallback)>;
    using Notification = Delegate<void()>;
    /// The pieces of one award, one list per puzzle from the current one to the last.
    using AwardedPieces = std::vector<std::vector<int32_t>>;

    static constexpr int32_t HOLDING_AREA_CAPACITY = 6;
    static constexpr const char* PUZZLE_INDEX_KEY = "PuzzleIndex";
    static constexpr const char* HAS_SHOWN_STARTED_POPUP_KEY = "HasShownPuzzleEventStartedPopup";
    static constexpr const char* ENGAGED_WITH_STARTED_PROMPT_KEY = "engagedWithEventStartedPrompt";
    static constexpr const char* NUM_PUZZLES_KEY = "NumPuzzlesInEvent";
    static constexpr const char* PUZZLE_PREFIX = "PuzzleEventPuzzle{0}.";
    static constexpr const char* HOLDING_AREA_PIECES_KEY = "HoldingAreaPieces";
    static constexpr const char* PIECES_TO_AWARD_KEY = "PiecesToAward";
    /// More puzzles than a week ever runs; a larger saved count is damage.
    static constexpr int32_t MAX_SAVED_PUZZLES = 100;

    explicit KivoJigsawEventInstance(Shared<KivoJigsawEventDefinition> definition);
    explicit KivoJigsawEventInstance(TypedLookup lookup);

    std::vector<Shared<KivoJigsawPuzzleData>> puzzleData;
    int32_t numPiecesToAward = 1;
    bool callbacksConfigured = false;
    int32_t badgeNumberOffset = 0;
    Multicast<void(int32_t, int32_t, int32_t, ArrivalCallback)> OnTransferPiecesToHoldingArea;
    Multicast<void()> OnTransferPiecesToHoldingReadyToStart;
    Multicast<void()> OnAwardedPieceCountChanged;

    int32_t currentPuzzleIndex() const { return currentPuzzleIndex_; }
    /// Piece indexes of the current puzzle, -1 for an empty slot.
    const std::vector<int32_t>& holdingAreaPieces() const { return holdingAreaPieces_; }
    int32_t holdingAreaPieceCount() const { return holdingAreaPieceCount_; }
    bool engagedWithEventStartedPrompt() const { return engagedWithEventStartedPrompt_; }
    void setEngagedWithEventStartedPrompt(bool engaged) { engagedWithEventStartedPrompt_ = engaged; }

    // ---- life cycle
    /// A fresh run: puzzle 0, every piece state cleared, six empty slots and the first award.
    void HandleEventStarted(std::vector<Shared<KivoJigsawPuzzleData>> puzzles, int32_t piecesPerAward);
    /// Binds the three notifications once.
    void Configure(TransferPiecesHandler onTransfer, Notification onReadyToStart, Notification onCountChanged);
    void MarkEventStartedPopupSeen() { hasSeenEventStartedPopup = true; }
    void SetBadgeNumberOffset(int32_t offset) { badgeNumberOffset = offset; }

    // ---- awards and placement
    /// Fills the current puzzle first and hands what it cannot hold to the next ones.
    AwardedPieces AwardNewPieces(int32_t count);
    /// The piece the award brings to the puzzle (its first always an inner one), or -1.
    int32_t AwardNewPiece(int32_t puzzleIndex);
    /// Moves the most recent pending pieces of the current puzzle into the empty slots, last
    /// awarded into the first slot; `onComplete` gets the last piece moved.
    std::vector<int32_t> TransferPiecesToHoldingArea(bool animated, std::function<void(int32_t)> onComplete);
    bool AddHoldingAreaPiece(int32_t slot, int32_t piece);
    /// The piece the slot held, or -1.
    int32_t RemoveHoldingAreaPiece(int32_t slot);
    bool PlacePieceByHoldingAreaIndex(int32_t slot);
    bool PlacePieceByPuzzleIndex(int32_t piece);
    /// After every placement: the pieces count, attempts, progress and earned puzzles.
    void UpdateEventProgress();
    /// The user took the finished current puzzle.
    void HandleRewardCollected();
    /// Settles the puzzles earned when the event ends, pending and held pieces counting as placed
    /// when `allPiecesCompleted`.
    void UpdatePuzzleCompletionState(bool allPiecesCompleted);
    void ResetAllActiveEventPieces();
    void ResetPendingPieces();
    void ResetHoldingAreaPieces();
    void ResetCompletedPieces();
    void ResetPuzzleRewardStatus();
    void SyncCompletedPieces(const std::vector<std::set<int32_t>>& pieces);
    void SyncCurrentPuzzleState(int32_t puzzleIndex, bool rewardCollected);

    // ---- queries
    int32_t numPuzzles() const { return int32_t(puzzleData.size()); }
    int32_t MAX_TIER() const { return numPuzzles(); }
    Shared<KivoJigsawPuzzleData> GetCurrentPuzzleData() const;
    /// None, logged, for an index outside the run.
    Shared<KivoJigsawPuzzleData> GetPuzzleDataForIndex(int32_t index) const;
    Shared<KivoJigsawPuzzleAssets> GetCurrentPuzzleAssets() const;
    Shared<KivoJigsawPuzzleAssets> GetPuzzleAssetsForIndex(int32_t index) const;
    int32_t GetNumberOfPiecesForCurrentPuzzle() const;
    int32_t GetNumberOfPiecesForPuzzleIndex(int32_t index) const;
    int32_t GetTotalNumberOfPieces() const;
    int32_t GetNumPiecesCompletedForCurrentPuzzle() const;
    int32_t GetNumPiecesCompletedForPuzzleIndex(int32_t index) const;
    int32_t GetNumPiecesAwardedForCurrentPuzzle() const;
    /// Placed and pending, and for the current puzzle the held pieces.
    int32_t GetNumPiecesAwardedForPuzzleIndex(int32_t index) const;
    int32_t GetTotalCompletedPieces() const;
    int32_t GetTotalPendingAwardedPieces() const;
    int32_t GetTotalNumPiecesAwarded() const;
    /// Neither placed nor pending, over all puzzles; held pieces are not taken off.
    int32_t GetTotalAvailableToAwardPieces() const;
    int32_t GetNumPiecesNotPlaced() const;
    std::vector<int32_t> GetPiecesInHoldingArea() const;
    std::vector<std::set<int32_t>> GetCompletedPiecesList() const;

    // ---- the framework's
    Shared<Sprite> GetEventHubIcon() const override;
    Shared<Sprite> GetEventHubIconShadow() const override;
    Shared<Sprite> GetEventHubIconLockedOverlay() const override;
    Shared<Sprite> GetEventHubBackground() const override;
    Shared<Sprite> GetPlayfieldButtonIcon() const override;
    Shared<Sprite> GetEventPromptIcon() const override;
    const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const override;
    Shared<Sprite> GetEventHubBarIcon(int index) const override;
    bool ShouldShowIconProgressBarInEventsHub() const override { return true; }
    int GetMaxNumberOfIconsToDisplayInEventsHub() const override { return numPuzzles(); }
    std::string GetEventCardButtonText() const override;
    bool IsEventCardInteractable() const override;
    bool IsEventCompleted() const override;
    /// Placed pieces of the current puzzle.
    int GetEventProgress() const override;
    float GetEventProgressPercentage() const override;
    int GetNumberOfLevelsInEvent() const override { return GetNumberOfPiecesForCurrentPuzzle(); }
    /// Clears the badge offset; kept within the current puzzle's pieces.
    void SetEventProgress(int progress) override;
    bool ShouldShowPlayfieldButtonDuringSuppression() const override;
    bool ShouldShowPlayfieldButtonDuringFTUE() const override;
    bool ShouldShowPlayfieldButtonForWinSequence() const override;
    int GetPlayfieldButtonBadgeNumber() const override;
    int GetEventHubBadgeNumber() const override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// Reads the single-puzzle layout of older saves when the run has no puzzle count.
    void LoadMyData(KivoIStorageReader& reader) override;
    bool IsValid() const override;

  protected:
    Shared<KivoJigsawEventRewardsStatus> CreateRewardsStatus() override;

  private:
    /// The rewards record, made on first use; none for an instance whose load failed.
    KivoJigsawEventRewardsStatus* Rewards() const;
    bool IsInHoldingArea(int32_t piece) const;
    void LoadSinglePuzzleLayout(KivoIStorageReader& reader);
    /// Throws for a loaded grid no schedule makes.
    static void CheckSavedGrid(const KivoJigsawPuzzleData& puzzle);
    void LogRewardEarnedToHub() const;

    int32_t currentPuzzleIndex_ = 0;
    std::vector<int32_t> holdingAreaPieces_;
    int32_t holdingAreaPieceCount_ = 0;
    bool engagedWithEventStartedPrompt_ = false;
};
