#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoMoveData.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "goals/model/KivoGoal.h"
#include "util/localization/LocString.h"

class KivoCard;
class KivoGameLogic;
class KivoObjectiveHeaderDisplayBaseSO;

/// A condition to meet while winning one deal of a timed event. Beyond counting like any goal,
/// its stats steer play: whether the objective can still be met, which cards a quick play may
/// move, what a tap or a revealed card means, and which moves help.
class KivoObjectiveGoal : public KivoGoal {
    CORVANE_OBJECT(KivoObjectiveGoal, KivoGoal)
  public:
    using CardGroup = std::vector<Ref<KivoCard>>;

    LocString trackedStatDisplayName;
    /// Chooses the header display that shows this objective.
    Shared<KivoObjectiveHeaderDisplayBaseSO> objectiveHeaderDisplaySO;

    /// The localised stat name, or none when no valid key is set.
    std::optional<std::string> GetTrackedStatDisplayName() const;
    bool CanBeAchievedThisDeal(KivoGameLogic* gameLogic);
    bool IsCardEligibleForQuickPlay(KivoGameLogic* gameLogic, KivoCard* card);

    // ---- in slot order
    virtual bool AttemptOverrideTapToMoveLogic(KivoGameLogic* gameLogic, const CardGroup& tapped);
    virtual bool OnCardRevealed(KivoGameLogic* gameLogic, KivoCard* card);
    virtual std::optional<std::vector<KivoMoveData>> GetUsefulObjectiveMoves(KivoGameLogic* gameLogic,
                                                                             const std::vector<KivoMoveData>& moves);
    /// The deal's recorded solution, or none (logged) when the metadata does not read as moves.
    virtual std::optional<std::vector<KivoMoveData>> ParseSolutionFromMetadata(const std::string& metadata,
                                                                               int dealSeed);
    /// Compact moves as moves; an undo takes back the last kept move instead of being kept.
    virtual std::vector<KivoMoveData> FilterMoveData(const std::vector<KivoMiniMoveData>& moves);
};
