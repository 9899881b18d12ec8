/*
 * Passes the award of a won piece on to the progress view that the puzzle manager holds. The view
 * is looked up afresh on each call and may be absent, so just the puzzle result is kept between
 * calls.
 */
#include "weekly/puzzles/KivoPuzzlePieceAwardSequence.h"

#include "cardtable/deals/KivoGameWonResult.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzleProgressView.h"

namespace {
KivoPuzzleProgressView* View() {
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    return manager ? manager->puzzleProgressView.get() : nullptr;
}
}  // namespace

KivoPuzzlePieceAwardSequence::KivoPuzzlePieceAwardSequence(const KivoGameWonResult& result)
    : puzzleUpdateResult(result.puzzleResult) {}

void KivoPuzzlePieceAwardSequence::StartSequence(Action argOnComplete) {
    KivoPuzzleProgressView* view = View();
    // A win without a puzzle result ends here too; otherwise nothing would report the step as
    // done.
    if (!view || !puzzleUpdateResult) {
        argOnComplete();
        return;
    }
    view->StartPieceAwardAnimationSequence(puzzleUpdateResult, std::move(argOnComplete));
}

float KivoPuzzlePieceAwardSequence::GetDuration() const {
    KivoPuzzleProgressView* view = View();
    return view ? view->GetPuzzleAwardAnimationDuration() : 0;
}

void KivoPuzzlePieceAwardSequence::AdvanceAnimation(bool screenSizeChanged) {
    if (KivoPuzzleProgressView* view = View()) view->AdvanceAnimation(screenSizeChanged);
}
