#pragma once
#include "events/braintraining/KivoBrainTrainingEventsManager.h"

/// The brain-training event as a game would make it concrete: a won deal earns one card point and
/// each pair found in the memory game one memory point.
class DriveBrainTrainingEventsManager : public KivoBrainTrainingEventsManager {
    CORVANE_OBJECT(DriveBrainTrainingEventsManager, KivoBrainTrainingEventsManager)
  public:
    KivoMiniGameBase* GetMiniGame() override;
    /// One card point for a deal the user's side won; false when it did not count.
    bool AwardWonDeal();
    /// The flights' layer over the whole UI, made once the UI exists.
    void EnsurePointsController();
};
