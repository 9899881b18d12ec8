/*
 * Tracks where every piece of a jigsaw event is and turns placements into progress, rewards and
 * saved state. An award puts a piece on a puzzle's pending list, a transfer moves it into a
 * holding slot, and a placement inserts it into the completed set, after which UpdateEventProgress
 * refreshes the rewards record. HandleRewardCollected then moves currentPuzzleIndex_ on, and most
 * methods work through that index. Slots and their counter are shared state that must change
 * together. A run must be started or loaded first, because the slot vector is empty until then.
 */
#include "events/jigsaw/KivoJigsawEventInstance.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsTexts.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/ListExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
// Lets the icon getters pass on the result of an asset lookup untested: no assets simply means no
// icon.
Shared<Sprite> EventIconOf(const Shared<KivoJigsawPuzzleAssets>& assets) {
    return assets ? assets->eventIcon() : nullptr;
}
}  // namespace

KivoJigsawEventInstance::KivoJigsawEventInstance(Shared<KivoJigsawEventDefinition> definition)
    : KivoEventInstance(std::move(definition)) {}

KivoJigsawEventInstance::KivoJigsawEventInstance(TypedLookup lookup) : KivoEventInstance(std::move(lookup)) {}

Shared<KivoJigsawEventRewardsStatus> KivoJigsawEventInstance::CreateRewardsStatus() {
    return MakeShared<KivoJigsawEventRewardsStatus>();
}

// Gives a plain pointer into the shared record without taking ownership. It can be null, so
// callers test it before each use.
KivoJigsawEventRewardsStatus* KivoJigsawEventInstance::Rewards() const { return rewardsStatus().get(); }

// ---------------------------------------------------------------- life cycle

void KivoJigsawEventInstance::HandleEventStarted(std::vector<Shared<KivoJigsawPuzzleData>> puzzles,
                                                 int32_t piecesPerAward) {
    callbacksConfigured = false;
    currentPuzzleIndex_ = 0;
    puzzleData = std::move(puzzles);
    // The reset has to come after the new puzzles are in place and before the award. It clears
    // whatever state the passed puzzles carry and creates the empty slots, while running it after
    // the award would wipe the first pieces again.
    ResetAllActiveEventPieces();
    AwardNewPieces(piecesPerAward);
    numPiecesToAward = piecesPerAward;
}

void KivoJigsawEventInstance::Configure(TransferPiecesHandler onTransfer, Notification onReadyToStart,
                                        Notification onCountChanged) {
    // The += below adds to the handlers already bound, so without this test a repeated call would
    // make each notification run its handler twice.
    if (callbacksConfigured) return;
    OnTransferPiecesToHoldingArea += std::move(onTransfer);
    OnTransferPiecesToHoldingReadyToStart += std::move(onReadyToStart);
    OnAwardedPieceCountChanged += std::move(onCountChanged);
    callbacksConfigured = true;
    badgeNumberOffset = 0;
}

// ---------------------------------------------------------------- awards and placement

KivoJigsawEventInstance::AwardedPieces KivoJigsawEventInstance::AwardNewPieces(int32_t count) {
    // Entry k of the result belongs to puzzle currentPuzzleIndex_ + k, so a puzzle that gets
    // nothing still adds an empty list. With 5 pieces to award, room for 3 in the current puzzle
    // and 9 in the next, the lists hold 3 and 2 pieces. Pieces left over after the last puzzle are
    // dropped.
    AwardedPieces awarded;
    for (int32_t p = currentPuzzleIndex_; p < numPuzzles(); ++p) {
        std::vector<int32_t> pieces;
        // Room is measured once, before the inner loop, because each AwardNewPiece call raises the
        // awarded count. Testing i against a freshly computed room would count every award twice
        // and stop about halfway.
        const int32_t room = GetNumberOfPiecesForPuzzleIndex(p) - GetNumPiecesAwardedForPuzzleIndex(p);
        for (int32_t i = 0; i < room && count > 0; ++i) {
            const int32_t piece = AwardNewPiece(p);
            if (piece == -1) continue;
            pieces.push_back(piece);
            --count;
        }
        awarded.push_back(std::move(pieces));
    }
    return awarded;
}

// Draws one piece that is not yet placed, pending or held, and appends it to the puzzle's pending
// list. It changes nothing and returns -1 for an index outside the run or a puzzle with no piece
// left to give.
int32_t KivoJigsawEventInstance::AwardNewPiece(int32_t puzzleIndex) {
    Shared<KivoJigsawPuzzleData> puzzle = GetPuzzleDataForIndex(puzzleIndex);
    if (!puzzle) return -1;
    const int32_t pieces = puzzle->GetNumberOfPieces();
    const int32_t awardedBefore = GetNumPiecesAwardedForPuzzleIndex(puzzleIndex);
    if (awardedBefore >= pieces) return -1;

    const bool current = puzzleIndex == currentPuzzleIndex_;
    const std::vector<int32_t>& pending = puzzle->pendingAwardedPieces();
    std::vector<int32_t> interior, edge;
    for (int32_t piece = 0; piece < pieces; ++piece) {
        if (puzzle->completedPieceList().contains(piece)) continue;
        if (std::find(pending.begin(), pending.end(), piece) != pending.end()) continue;
        // Slots hold piece indexes of the current puzzle only. Piece 4 in a slot says nothing
        // about piece 4 of a later puzzle, so the test is left out for those.
        if (current && IsInHoldingArea(piece)) continue;
        (puzzle->IsEdgePiece(piece) ? edge : interior).push_back(piece);
    }
    if (interior.empty() && edge.empty()) return -1;

    int32_t chosen;
    // The count includes placed, pending and, for the current puzzle, held pieces, so this branch
    // is taken only while the puzzle has received nothing at all.
    if (awardedBefore == 0 && !interior.empty()) {
        chosen = ListExtensions::SelectRandom(interior);
    } else {
        // A grid below 3 × 3 has no interior piece: its first piece is drawn like any other.
        const int32_t k = Random::shared().Range(0, int32_t(interior.size() + edge.size()));
        // The two lists are treated as one run, interior first. With 4 interior and 12 edge
        // candidates, k = 2 picks interior[2] and k = 6 picks edge[2].
        chosen = k < int32_t(interior.size()) ? interior[size_t(k)] : edge[size_t(k) - interior.size()];
    }
    puzzle->pendingAwardedPieces().push_back(chosen);
    // Raised once per piece rather than once per award, and after the push, so a handler that
    // reads the counts already sees the new piece.
    OnAwardedPieceCountChanged();
    return chosen;
}

// Fills free slots from the back of the current puzzle's pending list. With pending {4, 7} and
// only slot 0 taken, slot 0 refuses the piece, 7 goes into slot 1 and 4 into slot 2. Pieces that
// find no slot stay pending for a later call.
std::vector<int32_t> KivoJigsawEventInstance::TransferPiecesToHoldingArea(bool animated,
                                                                          std::function<void(int32_t)> onComplete) {
    std::vector<int32_t> moved;
    Shared<KivoJigsawPuzzleData> puzzle = GetCurrentPuzzleData();
    if (!puzzle) return moved;
    std::vector<int32_t>& pending = puzzle->pendingAwardedPieces();
    const size_t count = std::min(pending.size(), holdingAreaPieces_.size());
    // Taken before the loop pops anything, so each handler call of one transfer gets the same
    // starting total. It covers all puzzles, not just the current one.
    const int32_t pendingAtStart = GetTotalPendingAwardedPieces();
    for (int32_t slot = 0; size_t(slot) < holdingAreaPieces_.size() && moved.size() < count; ++slot) {
        // The piece is only looked at here and is popped after a slot has accepted it, so an
        // occupied slot cannot lose it. The list is not empty at this point, since count is at
        // most its starting size and one piece is popped per move.
        const int32_t piece = pending.back();
        if (!AddHoldingAreaPiece(slot, piece)) continue;
        pending.pop_back();
        moved.push_back(piece);
        const bool last = moved.size() == count;
        if (animated) {
            // The captures are copies, so a handler may keep this callback for the end of an
            // animation and run it after this method has returned.
            ArrivalCallback arrival = [onComplete, piece, last] {
                if (last && onComplete) onComplete(piece);
            };
            OnTransferPiecesToHoldingArea(piece, slot, pendingAtStart, std::move(arrival));
        } else if (last && onComplete) {
            onComplete(piece);
        }
    }
    // Raised after the handlers have been given every moved piece, so a listener can start the
    // whole group at once. It stays silent when nothing moved.
    if (animated && !moved.empty()) OnTransferPiecesToHoldingReadyToStart();
    return moved;
}

// Refuses a slot that is out of range or already occupied, so a held piece is never overwritten.
// The slot and holdingAreaPieceCount_ change together here and in RemoveHoldingAreaPiece, because
// the awarded and badge counts read the counter and not the slots.
bool KivoJigsawEventInstance::AddHoldingAreaPiece(int32_t slot, int32_t piece) {
    if (slot < 0 || size_t(slot) >= holdingAreaPieces_.size() || holdingAreaPieces_[size_t(slot)] >= 0) return false;
    holdingAreaPieces_[size_t(slot)] = piece;
    ++holdingAreaPieceCount_;
    return true;
}

int32_t KivoJigsawEventInstance::RemoveHoldingAreaPiece(int32_t slot) {
    if (slot < 0 || size_t(slot) >= holdingAreaPieces_.size() || holdingAreaPieces_[size_t(slot)] < 0) return -1;
    const int32_t piece = holdingAreaPieces_[size_t(slot)];
    holdingAreaPieces_[size_t(slot)] = -1;
    --holdingAreaPieceCount_;
    return piece;
}

bool KivoJigsawEventInstance::PlacePieceByPuzzleIndex(int32_t piece) {
    auto found = std::find(holdingAreaPieces_.begin(), holdingAreaPieces_.end(), piece);
    // The negative test is needed because -1 marks an empty slot: a search for -1 would find the
    // first free one and report it as a held piece.
    if (piece < 0 || found == holdingAreaPieces_.end()) return false;
    return PlacePieceByHoldingAreaIndex(int32_t(found - holdingAreaPieces_.begin()));
}

// Moves a held piece into the completed set. True means the piece was placed, whatever happens
// afterwards with the manager and the prompt counters.
bool KivoJigsawEventInstance::PlacePieceByHoldingAreaIndex(int32_t slot) {
    Shared<KivoJigsawPuzzleData> puzzle = GetCurrentPuzzleData();
    // Checked before the slot is emptied; the other way round, a missing puzzle would cost the
    // user the piece.
    if (!puzzle) return false;
    const int32_t piece = RemoveHoldingAreaPiece(slot);
    if (piece == -1) return false;
    puzzle->completedPieceList().insert(piece);
    // Must follow the insert, since it recounts the completed sets.
    UpdateEventProgress();
    Ref<KivoJigsawEventsManager> manager = KivoJigsawEventsManager::instance();
    if (!manager) return true;
    if (manager->ShouldTrackEngagement()) {
        // While engagement is tracked, the first two pieces on the current puzzle leave the prompt
        // settings alone. The count already includes the piece just placed, so the third placement
        // is the first to clear the checkbox and reset the ignored counter. Without tracking, each
        // placement resets the counter.
        if (GetNumPiecesCompletedForCurrentPuzzle() < 3) return true;
        manager->eventPopupSuppression().SetDoNotShowEventPromptsChecked(false);
    }
    manager->eventPopupSuppression().ResetEventIgnoredCounter();
    return true;
}

void KivoJigsawEventInstance::UpdateEventProgress() {
    KivoJigsawEventRewardsStatus* rewards = Rewards();
    const int32_t total = GetTotalCompletedPieces();
    if (rewards) rewards->SetTotalNumPiecesCompleted(total);
    // With nothing placed the record still receives its zero total, but the event does not count
    // as attempted.
    if (total == 0) return;
    MarkEventAttempted();
    SetEventProgress(GetNumPiecesCompletedForCurrentPuzzle());
    // Puzzles before the current one are taken as finished and collected. Puzzle status counts
    // from 1 while i counts from 0: with currentPuzzleIndex_ 2, puzzles 0 and 1 are marked
    // collected and the status is raised to at least 2. A higher status is left as it is.
    for (int32_t i = 0; i < currentPuzzleIndex_ && i < numPuzzles(); ++i) {
        puzzleData[size_t(i)]->SetRewardCollectedStatus(true);
        if (rewards && int32_t(rewards->puzzleStatus()) < i + 1) rewards->setPuzzleStatus(i + 1);
    }
    Shared<KivoJigsawPuzzleData> current = GetCurrentPuzzleData();
    // A full puzzle alone is not enough here; its reward must also be marked as collected before
    // the record is stamped as newly earned.
    if (rewards && current && current->IsPuzzleCompleted() && current->rewardCollected()) {
        rewards->SetNewlyEarned(true);
        rewards->setPuzzleStatus(currentPuzzleIndex_ + 1);
        rewards->SetRewardEarnedDateTime(KivoDateTime::Now());
    }
    if (IsEventCompleted()) {
        AnalyticsParams params;
        if (Ref<KivoJigsawEventsManager> manager = KivoJigsawEventsManager::instance())
            params = manager->CreateJigsawAnalyticsParams();
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "CompletedPassiveEvent", &params);
    }
}

void KivoJigsawEventInstance::HandleRewardCollected() {
    Shared<KivoJigsawPuzzleData> current = GetCurrentPuzzleData();
    KivoJigsawEventRewardsStatus* rewards = Rewards();
    // This and the status below describe the puzzle just finished, so both must run before
    // currentPuzzleIndex_ moves on.
    if (current) current->SetRewardCollectedStatus(true);
    if (rewards) rewards->setPuzzleStatus(currentPuzzleIndex_ + 1);
    LogRewardEarnedToHub();
    if (rewards) {
        rewards->SetNewlyEarned(true);
        rewards->SetTotalNumPiecesCompleted(GetTotalCompletedPieces());
    }
    // The index stops at the last puzzle. In a run of three, index 1 becomes 2, and a further call
    // leaves it at 2 while the status is set to 3. The inner max keeps the upper bound at 0 for an
    // empty run, since std::clamp requires the bounds to be in order.
    currentPuzzleIndex_ = std::clamp(currentPuzzleIndex_ + 1, 0, std::max(0, numPuzzles() - 1));
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->UpdatePlayfieldButton();
}

// Pays puzzles out of one pool of pieces instead of looking at which puzzle each piece belongs to.
// The stored total is the whole pool, before any puzzle is taken off it.
void KivoJigsawEventInstance::UpdatePuzzleCompletionState(bool allPiecesCompleted) {
    KivoJigsawEventRewardsStatus* rewards = Rewards();
    if (!rewards) return;
    int32_t pool = GetTotalCompletedPieces();
    if (allPiecesCompleted) pool += GetTotalPendingAwardedPieces() + holdingAreaPieceCount_;
    rewards->SetTotalNumPiecesCompleted(pool);
    // Pieces are earned in play order: a puzzle the pool cannot cover ends the count, so a later,
    // smaller puzzle is never paid with an earlier one's pieces, and an earned status never drops.
    for (int32_t i = 1; i <= numPuzzles(); ++i) {
        // With puzzles of 9, 16 and 4 pieces and a pool of 14, the first is covered and leaves 5.
        // Since 5 is less than 16 the loop ends there, although 5 would cover the third.
        const int32_t pieces = puzzleData[size_t(i - 1)]->GetNumberOfPieces();
        if (pool < pieces) break;
        // Subtracted before the status test, so a puzzle that was earned earlier still uses up its
        // share and its pieces cannot pay for the next one.
        pool -= pieces;
        if (int32_t(rewards->puzzleStatus()) >= i) continue;
        rewards->setPuzzleStatus(i);
        LogRewardEarnedToHub();
        rewards->SetNewlyEarned(true);
    }
}

void KivoJigsawEventInstance::LogRewardEarnedToHub() const {
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->LogRewardEarnedAnalytics();
}

void KivoJigsawEventInstance::SetEventProgress(int progress) {
    badgeNumberOffset = 0;
    const int32_t pieces = GetNumberOfPiecesForCurrentPuzzle();
    // Without a current puzzle there is no upper bound to apply, so the value is stored as given.
    // GetEventProgress does not return this stored value but recounts the placed pieces.
    if (pieces > 0) progress = std::clamp(progress, 0, pieces);
    eventProgress = progress;
}

// Clears piece state and the collected flags, but neither currentPuzzleIndex_ nor the rewards
// record. HandleEventStarted sets the index itself.
void KivoJigsawEventInstance::ResetAllActiveEventPieces() {
    ResetPendingPieces();
    ResetHoldingAreaPieces();
    ResetCompletedPieces();
    ResetPuzzleRewardStatus();
}

void KivoJigsawEventInstance::ResetPendingPieces() {
    for (const Shared<KivoJigsawPuzzleData>& puzzle : puzzleData) puzzle->ResetPendingPieces();
}

void KivoJigsawEventInstance::ResetHoldingAreaPieces() {
    // Creates the slots as well as emptying them: the vector has no elements before this or a
    // load, and a transfer would then find nowhere to put a piece.
    holdingAreaPieces_.assign(HOLDING_AREA_CAPACITY, -1);
    holdingAreaPieceCount_ = 0;
}

void KivoJigsawEventInstance::ResetCompletedPieces() {
    for (const Shared<KivoJigsawPuzzleData>& puzzle : puzzleData) puzzle->ResetCompletedPieces();
}

void KivoJigsawEventInstance::ResetPuzzleRewardStatus() {
    for (const Shared<KivoJigsawPuzzleData>& puzzle : puzzleData) puzzle->SetRewardCollectedStatus(false);
}

// Matches lists to puzzles by position and ignores surplus entries on either side, so puzzles
// without a list keep their pieces. Progress and the rewards record are not recomputed here.
void KivoJigsawEventInstance::SyncCompletedPieces(const std::vector<std::set<int32_t>>& pieces) {
    for (size_t i = 0; i < pieces.size() && i < puzzleData.size(); ++i)
        puzzleData[i]->SetCompletedPuzzlePieces(pieces[i]);
}

void KivoJigsawEventInstance::SyncCurrentPuzzleState(int32_t puzzleIndex, bool rewardCollected) {
    // Stored first, because GetCurrentPuzzleData on the next line selects the puzzle by this
    // index.
    currentPuzzleIndex_ = puzzleIndex;
    if (Shared<KivoJigsawPuzzleData> puzzle = GetCurrentPuzzleData()) puzzle->SetRewardCollectedStatus(rewardCollected);
}

bool KivoJigsawEventInstance::IsInHoldingArea(int32_t piece) const {
    return std::find(holdingAreaPieces_.begin(), holdingAreaPieces_.end(), piece) != holdingAreaPieces_.end();
}

// ---------------------------------------------------------------- queries

Shared<KivoJigsawPuzzleData> KivoJigsawEventInstance::GetCurrentPuzzleData() const {
    // Returns null without logging, unlike GetPuzzleDataForIndex, so code that can meet a run with
    // no current puzzle should ask here.
    if (currentPuzzleIndex_ < 0 || currentPuzzleIndex_ >= numPuzzles()) return nullptr;
    return puzzleData[size_t(currentPuzzleIndex_)];
}

Shared<KivoJigsawPuzzleData> KivoJigsawEventInstance::GetPuzzleDataForIndex(int32_t index) const {
    if (index < 0 || index >= numPuzzles()) {
        KivoLogger::LogErrorFormat("Unable to get puzzle at index {0}! ", index);
        return nullptr;
    }
    return puzzleData[size_t(index)];
}

Shared<KivoJigsawPuzzleAssets> KivoJigsawEventInstance::GetCurrentPuzzleAssets() const {
    return GetPuzzleAssetsForIndex(currentPuzzleIndex_);
}

Shared<KivoJigsawPuzzleAssets> KivoJigsawEventInstance::GetPuzzleAssetsForIndex(int32_t index) const {
    Shared<KivoJigsawEventDefinition> definition = eventDefinition();
    return definition ? definition->GetPuzzleAssetsForIndex(index) : nullptr;
}

int32_t KivoJigsawEventInstance::GetNumberOfPiecesForCurrentPuzzle() const {
    Shared<KivoJigsawPuzzleData> puzzle = GetCurrentPuzzleData();
    return puzzle ? puzzle->GetNumberOfPieces() : 0;
}

int32_t KivoJigsawEventInstance::GetNumberOfPiecesForPuzzleIndex(int32_t index) const {
    if (index < 0 || index >= numPuzzles()) return 0;
    return puzzleData[size_t(index)]->GetNumberOfPieces();
}

int32_t KivoJigsawEventInstance::GetTotalNumberOfPieces() const {
    int32_t total = 0;
    for (const Shared<KivoJigsawPuzzleData>& puzzle : puzzleData) total += puzzle->GetNumberOfPieces();
    return total;
}

int32_t KivoJigsawEventInstance::GetNumPiecesCompletedForCurrentPuzzle() const {
    Shared<KivoJigsawPuzzleData> puzzle = GetCurrentPuzzleData();
    return puzzle ? int32_t(puzzle->completedPieceList().size()) : 0;
}

int32_t KivoJigsawEventInstance::GetNumPiecesCompletedForPuzzleIndex(int32_t index) const {
    Shared<KivoJigsawPuzzleData> puzzle = GetPuzzleDataForIndex(index);
    return puzzle ? int32_t(puzzle->completedPieceList().size()) : 0;
}

int32_t KivoJigsawEventInstance::GetNumPiecesAwardedForCurrentPuzzle() const {
    // The test comes first so that an empty run gives 0 quietly instead of logging an index error.
    return GetCurrentPuzzleData() ? GetNumPiecesAwardedForPuzzleIndex(currentPuzzleIndex_) : 0;
}

int32_t KivoJigsawEventInstance::GetNumPiecesAwardedForPuzzleIndex(int32_t index) const {
    Shared<KivoJigsawPuzzleData> puzzle = GetPuzzleDataForIndex(index);
    if (!puzzle) return 0;
    int32_t awarded = int32_t(puzzle->completedPieceList().size() + puzzle->pendingAwardedPieces().size());
    // With 5 pieces placed, 2 pending and 3 held, the current puzzle has 10 awarded. For any other
    // puzzle the held pieces must stay out, or its room in AwardNewPieces would come out too
    // small.
    if (index == currentPuzzleIndex_) awarded += holdingAreaPieceCount_;
    return awarded;
}

int32_t KivoJigsawEventInstance::GetTotalCompletedPieces() const {
    int32_t total = 0;
    for (const Shared<KivoJigsawPuzzleData>& puzzle : puzzleData) total += int32_t(puzzle->completedPieceList().size());
    return total;
}

int32_t KivoJigsawEventInstance::GetTotalPendingAwardedPieces() const {
    int32_t total = 0;
    for (const Shared<KivoJigsawPuzzleData>& puzzle : puzzleData)
        total += int32_t(puzzle->pendingAwardedPieces().size());
    return total;
}

int32_t KivoJigsawEventInstance::GetTotalNumPiecesAwarded() const {
    return GetTotalCompletedPieces() + GetTotalPendingAwardedPieces() + holdingAreaPieceCount_;
}

int32_t KivoJigsawEventInstance::GetTotalAvailableToAwardPieces() const {
    int32_t total = 0;
    for (const Shared<KivoJigsawPuzzleData>& puzzle : puzzleData) total += puzzle->GetNumberPiecesAvailableToAward();
    return total;
}

int32_t KivoJigsawEventInstance::GetNumPiecesNotPlaced() const {
    return GetTotalPendingAwardedPieces() + holdingAreaPieceCount_;
}

std::vector<int32_t> KivoJigsawEventInstance::GetPiecesInHoldingArea() const {
    std::vector<int32_t> pieces;
    for (int32_t piece : holdingAreaPieces_)
        if (piece >= 0) pieces.push_back(piece);
    return pieces;
}

std::vector<std::set<int32_t>> KivoJigsawEventInstance::GetCompletedPiecesList() const {
    std::vector<std::set<int32_t>> lists;
    for (const Shared<KivoJigsawPuzzleData>& puzzle : puzzleData) lists.push_back(puzzle->completedPieceList());
    return lists;
}

// ---------------------------------------------------------------- the framework's

Shared<Sprite> KivoJigsawEventInstance::GetEventHubIcon() const { return EventIconOf(GetCurrentPuzzleAssets()); }

Shared<Sprite> KivoJigsawEventInstance::GetPlayfieldButtonIcon() const { return EventIconOf(GetCurrentPuzzleAssets()); }

// Uses the first puzzle of the run however far the user has got, whereas the hub and playfield
// icons follow the current one.
Shared<Sprite> KivoJigsawEventInstance::GetEventPromptIcon() const { return EventIconOf(GetPuzzleAssetsForIndex(0)); }

Shared<Sprite> KivoJigsawEventInstance::GetEventHubIconShadow() const {
    Ref<KivoJigsawEventsManager> manager = KivoJigsawEventsManager::instance();
    return manager ? manager->GetPuzzleIconShadow() : nullptr;
}

Shared<Sprite> KivoJigsawEventInstance::GetEventHubIconLockedOverlay() const {
    Ref<KivoJigsawEventsManager> manager = KivoJigsawEventsManager::instance();
    return manager ? manager->GetPuzzleIconLockedOverlay() : nullptr;
}

Shared<Sprite> KivoJigsawEventInstance::GetEventHubBackground() const {
    Ref<KivoJigsawEventsManager> manager = KivoJigsawEventsManager::instance();
    return manager ? manager->GetSharedEventHubBackground() : nullptr;
}

const KivoEventHubWidgetThemeDefinition* KivoJigsawEventInstance::GetEventHubTheme() const {
    Ref<KivoJigsawEventsManager> manager = KivoJigsawEventsManager::instance();
    return manager ? manager->GetEventHubTheme() : nullptr;
}

Shared<Sprite> KivoJigsawEventInstance::GetEventHubBarIcon(int) const {
    Ref<KivoJigsawEventsManager> manager = KivoJigsawEventsManager::instance();
    return manager ? manager->GetEventHubIconBarIcon() : nullptr;
}

std::string KivoJigsawEventInstance::GetEventCardButtonText() const {
    return KivoLocalization::GetTranslatedValue(kivo_jigsaw_events_texts::EVENT_CARD_BUTTON);
}

// The card stays usable after the last piece is placed until that puzzle's reward is collected, so
// that the reward remains reachable.
bool KivoJigsawEventInstance::IsEventCardInteractable() const {
    if (!IsEventInProgress()) return false;
    if (!IsEventCompleted()) return true;
    Shared<KivoJigsawPuzzleData> current = GetCurrentPuzzleData();
    return current && !current->rewardCollected();
}

bool KivoJigsawEventInstance::IsEventCompleted() const {
    // std::all_of is true for an empty range, so without this line a run with no puzzles would
    // count as completed. Completion looks at the puzzles' pieces and not at whether rewards were
    // collected.
    if (puzzleData.empty()) return false;
    return std::all_of(puzzleData.begin(), puzzleData.end(),
                       [](const Shared<KivoJigsawPuzzleData>& puzzle) { return puzzle->IsPuzzleCompleted(); });
}

int KivoJigsawEventInstance::GetEventProgress() const { return GetNumPiecesCompletedForCurrentPuzzle(); }

float KivoJigsawEventInstance::GetEventProgressPercentage() const {
    const int32_t pieces = GetNumberOfPiecesForCurrentPuzzle();
    // Avoids dividing by zero when there is no current puzzle or its grid is empty. Otherwise 3 of
    // 12 pieces placed gives 0.25.
    if (pieces <= 0) return 0.0f;
    return std::clamp(float(GetEventProgress()) / float(pieces), 0.0f, 1.0f);
}

bool KivoJigsawEventInstance::ShouldShowPlayfieldButtonDuringSuppression() const {
    // Asked at every frame while new users' features are held back: the manager looked up once, and
    // the flag before whether the feature is on and the deal.
    KivoJigsawEventsManager* manager = KivoJigsawEventsManager::current();
    return manager && manager->hasViewedPuzzleMenu && manager->IsFeatureEnabled() && manager->IsPlayingEventDeal();
}

bool KivoJigsawEventInstance::ShouldShowPlayfieldButtonDuringFTUE() const {
    return ShouldShowPlayfieldButtonDuringSuppression();
}

bool KivoJigsawEventInstance::ShouldShowPlayfieldButtonForWinSequence() const {
    return KivoJigsawEventsManager::IsFeatureAvailable() &&
           KivoJigsawEventsManager::instance()->IsJigsawPieceEarnedSequencePlaying();
}

int KivoJigsawEventInstance::GetPlayfieldButtonBadgeNumber() const {
    // The offset shifts only the displayed number, not the piece counts. SetEventProgress clears
    // it, so each placement brings the badge back to the real count of pending and held pieces.
    return GetNumPiecesNotPlaced() + badgeNumberOffset;
}

int KivoJigsawEventInstance::GetEventHubBadgeNumber() const { return GetNumPiecesNotPlaced() + badgeNumberOffset; }

// A load that finds no usable puzzle can end without an exception; this is where such an instance
// is told apart.
bool KivoJigsawEventInstance::IsValid() const { return KivoEventInstanceBase::IsValid() && numPuzzles() > 0; }

// ---------------------------------------------------------------- saving

void KivoJigsawEventInstance::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventInstanceBase::SaveMyData(writer);
    writer.SetInt(PUZZLE_INDEX_KEY, currentPuzzleIndex_);
    writer.SetBool(HAS_SHOWN_STARTED_POPUP_KEY, hasSeenEventStartedPopup);
    writer.SetBool(ENGAGED_WITH_STARTED_PROMPT_KEY, engagedWithEventStartedPrompt_);
    writer.SetInt(NUM_PUZZLES_KEY, numPuzzles());
    for (int32_t i = 0; i < numPuzzles(); ++i)
        writer.SaveMyDataWithPrefix(*puzzleData[size_t(i)], Format(PUZZLE_PREFIX, i));
    // The empty slots are written too, as -1, so each held piece returns to the same slot after a
    // load. The piece counter is not saved.
    writer.SetString(HOLDING_AREA_PIECES_KEY, KivoUtil::SerializeIntArrayToString(holdingAreaPieces_));
    writer.SetInt(PIECES_TO_AWARD_KEY, numPiecesToAward);
}

void KivoJigsawEventInstance::LoadMyData(KivoIStorageReader& reader) {
    KivoEventInstanceBase::LoadMyData(reader);
    currentPuzzleIndex_ = reader.GetInt(PUZZLE_INDEX_KEY, 0);
    hasSeenEventStartedPopup = reader.GetBool(HAS_SHOWN_STARTED_POPUP_KEY, false);
    engagedWithEventStartedPrompt_ = reader.GetBool(ENGAGED_WITH_STARTED_PROMPT_KEY, false);
    const int32_t count = reader.GetInt(NUM_PUZZLES_KEY, 0);
    // Cleared before the count is tested, so a damaged count does not leave the puzzles of an
    // earlier state behind.
    puzzleData.clear();
    // A damaged count, grid or index would have the first award walk billions of pieces or
    // puzzles: the week is left out instead, and the manager goes on without it.
    if (count < 0 || count > MAX_SAVED_PUZZLES)
        throw FormatException("Damaged jigsaw puzzle count " + std::to_string(count));
    if (count != 0) {
        for (int32_t i = 0; i < count; ++i) {
            auto puzzle = MakeShared<KivoJigsawPuzzleData>();
            reader.LoadMyDataWithPrefix(*puzzle, Format(PUZZLE_PREFIX, i));
            CheckSavedGrid(*puzzle);
            puzzleData.push_back(puzzle);
        }
    } else if (currentPuzzleIndex_ == 0) {
        // Reached only when no puzzle count is stored and the index is 0, the one index a single
        // puzzle can have.
        LoadSinglePuzzleLayout(reader);
    }
    // With 3 puzzles, indexes 0 to 2 pass and 3 throws. With a count of 0 only a negative index is
    // rejected here, since the single-puzzle layout carries no count to compare with.
    if (currentPuzzleIndex_ < 0 || (count > 0 && currentPuzzleIndex_ >= count))
        throw FormatException(Format("Damaged jigsaw puzzle index {0} of {1}", currentPuzzleIndex_, count));
    holdingAreaPieces_ = KivoUtil::DeserializeStringToIntArray(reader.GetString(HOLDING_AREA_PIECES_KEY, ""));
    // Recounted from the slots instead of being read, so the counter agrees with what was actually
    // loaded.
    holdingAreaPieceCount_ = int32_t(
        std::count_if(holdingAreaPieces_.begin(), holdingAreaPieces_.end(), [](int32_t piece) { return piece >= 0; }));
    numPiecesToAward = reader.GetInt(PIECES_TO_AWARD_KEY, 1);
    // Handlers are not part of a save, so the next Configure call has to be let through to bind
    // them.
    callbacksConfigured = false;
}

// Bounds each side, and with them the number of pieces that the award loop walks. A side of 0
// passes, so an empty grid is not treated as damage.
void KivoJigsawEventInstance::CheckSavedGrid(const KivoJigsawPuzzleData& puzzle) {
    const int32_t rows = puzzle.eventPuzzleRows(), cols = puzzle.eventPuzzleCols();
    if (rows < 0 || cols < 0 || rows > KivoJigsawEventsManager::MAX_PUZZLE_SIZE ||
        cols > KivoJigsawEventsManager::MAX_PUZZLE_SIZE)
        throw FormatException(Format("Damaged jigsaw puzzle grid {0} x {1}", rows, cols));
}

void KivoJigsawEventInstance::LoadSinglePuzzleLayout(KivoIStorageReader& reader) {
    // The older layout kept its one puzzle's keys under the instance's own prefix.
    auto puzzle = MakeShared<KivoJigsawPuzzleData>();
    puzzle->LoadMyData(reader);
    CheckSavedGrid(*puzzle);
    // A grid out of range has already thrown above, while a zero side or an empty layout just adds
    // no puzzle. puzzleData then stays empty and IsValid returns false.
    if (puzzle->eventPuzzleRows() > 0 && puzzle->eventPuzzleCols() > 0 && !puzzle->eventPuzzleLayout().empty())
        puzzleData.push_back(puzzle);
}
