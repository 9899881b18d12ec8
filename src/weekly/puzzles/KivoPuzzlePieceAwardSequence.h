#pragma once
#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Shared.h"

class KivoGameWonResult;
class KivoPuzzleUpdateResult;

/// The end-of-game step that plays the arrival of the puzzle piece a won game placed. It cannot be
/// skipped; a tap hurries it through `AdvanceAnimation` instead.
class KivoPuzzlePieceAwardSequence : public KivoIWinningSequence {
  public:
    explicit KivoPuzzlePieceAwardSequence(const KivoGameWonResult& result);

    Shared<KivoPuzzleUpdateResult> puzzleUpdateResult;

    bool canBeSkipped() const override { return false; }
    bool canBeAutoSkipped() const override { return false; }
    /// Without the manager's view it completes at once.
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool, bool) override {}
    void SkipSequence() override {}
    /// The length for an unfinished puzzle.
    float GetDuration() const override;
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    void AdvanceAnimation(bool screenSizeChanged);
};
