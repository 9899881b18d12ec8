#pragma once
#include "core/app/KivoTimeVals.h"
#include "engine/base/Ref.h"
#include "goals/screens/KivoGoalsElements.h"
#include "goals/screens/toggle/TavoGoalsScreenToggleMenuView.h"

class KivoLayout;
class Node;
class TavoAchievementsScreenPageView;
class TavoGoalsScreenController;
class TavoSpecialGoalsTabView;

/// One layout of the card-game goals screen: the daily goals, the achievements page and the
/// Special tab, behind a row of tabs. Only content that is configured here and switched on gets a
/// tab; with one kind the row goes and that content stands alone.
class TavoGoalsScreenElements : public KivoGoalsElements {
    CORVANE_OBJECT(TavoGoalsScreenElements, KivoGoalsElements)
  public:
    using Options = TavoGoalsScreenToggleMenuView::Options;

    Ref<TavoGoalsScreenToggleMenuView> toggleMenuView;
    Ref<Node> dailyGoalsParent;
    Ref<TavoAchievementsScreenPageView> achievementParent;
    Ref<TavoSpecialGoalsTabView> specialParent;
    Ref<Node> onlyValidContentWithoutToggle;
    Options onlyValidContentWithoutToggleContentType = Options::Daily;
    Ref<TavoGoalsScreenController> controller;

    bool dailyGoalsImplemented() const;
    bool achievementsImplemented() const;
    bool specialOpponentsImplemented() const;
    bool dynamicEventsImplemented() const;
    bool specialsImplemented() const { return specialOpponentsImplemented() || dynamicEventsImplemented(); }

    void InitToggleAndPages(TavoGoalsScreenController* screen);
    void DoUpdate(KivoTimeVals timeVals);
    void HandleScreenSizeChanged(const KivoLayout& layout);
    Options GetOnlyContentWhenToggleIsDisabled() const { return onlyValidContentWithoutToggleContentType; }
};
