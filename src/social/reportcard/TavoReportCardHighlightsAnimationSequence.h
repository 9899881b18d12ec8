/*
 * Declares an end-of-game step whose end comes from its popup and not from a timer, so the
 * per-frame updates are empty.
 */
#pragma once
#include <vector>

#include "cardtable/end/KivoIWinningSequence.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class TavoReportCardHighlightsController;
class TavoReportCardStatisticDefinition;

/// The end-of-game step of the highlights popup: it lasts until the popup is closed.
class TavoReportCardHighlightsAnimationSequence : public Lifetime, public KivoIWinningSequence {
  public:
    std::vector<Shared<TavoReportCardStatisticDefinition>> statsToBeShown;
    // When set, the progression bar is hidden after the completion callback has run.
    bool shouldHideProgressionBarOnComplete = false;
    // Emptied on completion, so it runs once per start.
    Action onSequenceComplete;
    // Set while the popup is open and emptied on completion, or null if none could be made.
    Ref<TavoReportCardHighlightsController> reportCardController;

    TavoReportCardHighlightsAnimationSequence(std::vector<Shared<TavoReportCardStatisticDefinition>> stats,
                                              bool hideProgressionBarOnComplete)
        : statsToBeShown(std::move(stats)), shouldHideProgressionBarOnComplete(hideProgressionBarOnComplete) {}

    // Neither kind of skipping is allowed, which goes with SkipSequence being empty.
    bool canBeSkipped() const override { return false; }
    bool canBeAutoSkipped() const override { return false; }
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void SkipSequence() override {}
    float GetDuration() const override;
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}

    /// Makes and shows the popup; false when its template is missing.
    bool ShowReportCardHighlightsPopup();

  private:
    void OnAnimationComplete();
};
