#pragma once
#include <vector>

#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "goals/screens/TavoSpecialGoalsUICard.h"

class Label;
class TavoLeaguesBadge;
class TavoSpecialOpponentDefinition;
class TavoSpecialOpponentProgressArchive;
class TavoSpecialOpponentProgressionContentView;

/// The month's special opponent on the goals screen's Special tab: its progress card once the user
/// may meet it, otherwise the league tier that unlocks it; with the month, its name and the time
/// left until it leaves.
class TavoSpecialGoalsUICardSpecialOpponents : public TavoSpecialGoalsUICard {
    CORVANE_OBJECT(TavoSpecialGoalsUICardSpecialOpponents, TavoSpecialGoalsUICard)
  public:
    Ref<TavoSpecialOpponentProgressionContentView> lockedSpecialOpponentWidget;
    Ref<TavoSpecialOpponentProgressionContentView> longSpecialOpponentWidget;
    Ref<Label> monthHeaderText;
    Ref<Label> nameHeaderText;
    Ref<Label> headerTimerText;
    Ref<Label> bodyText;
    Ref<Label> lockedLeagueName;
    Ref<TavoLeaguesBadge> lockedLeagueBadge;
    std::vector<Ref<Node>> unlockedScreenOnlyItems;
    std::vector<Ref<Node>> lockedScreenOnlyItems;

    /// The opponent's record, or a fresh one for display while the user may meet it; empty below the
    /// tier that unlocks it.
    const Shared<TavoSpecialOpponentProgressArchive>& archive() const { return archive_; }
    Shared<TavoSpecialOpponentDefinition> specialOpponentDefinition;
    TavoServerTimerTextUpdater specialOpponentTimer;

    int GetFixedPriority() const override { return SPECIAL_OPPONENTS_PRIORITY; }
    DateTime GetExpirationDate() const override;
    void Init() override;
    void Populate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;

  private:
    Shared<TavoSpecialOpponentProgressArchive> archive_;
};
