#pragma once
#include <string_view>

#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "dynamicevents/ui/TavoDynamicEventScreenControllerBase.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedElementBase.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"

class KivoButton;
class Label;
class Node;
class TavoDynamicEventScreenPagedButtonView;
class TavoPodiumCompetitionEventInstance;
class TavoPodiumCompetitionHistoryScreenContentView;
class TavoPodiumCompetitionScreenController;

/// One layout of the podium screen: the standings page, the history page and their footer.
class TavoPodiumCompetitionScreenElement : public TavoDynamicEventScreenPagedElementBase {
    CORVANE_OBJECT(TavoPodiumCompetitionScreenElement, TavoDynamicEventScreenPagedElementBase)
  public:
    Ref<TavoDynamicEventScreenPagedButtonView> historyButton;
    Ref<TavoPodiumCompetitionHistoryScreenContentView> historyView;
    TavoPodiumCompetitionScreenController* podiumController = nullptr;

    bool isHistorySupported() const;
    bool isFinishing() const;

    using TavoDynamicEventScreenPagedElementBase::Init;
    void Init(const TypeInfo& pageType, TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance,
              std::string_view argEntryPoint, TavoIDynamicEventScreenPagedController* pagedController) override;
    void ToggleHistoryScreenOnOffIfNeeded();
    void OnHistoryButtonPressed();

  protected:
    void PopulateContentViewsAndFooter() override;
    void OnCloseButtonPressed() override;
    void OnBackButtonPressed() override;
    void ConfigureFooterForPage(TavoDynamicEventScreenPagedContentView* page) override;
    void ConfigureFooterForMainScreen() override;
    void OnViewShown() override;
};

/// The podium screen; it waits for the curtains before its animations when opened behind them.
class TavoPodiumCompetitionScreenController
    : public TavoDynamicEventScreenPagedControllerBase<TavoPodiumCompetitionScreenElement> {
    CORVANE_OBJECT(TavoPodiumCompetitionScreenController, Behaviour)
  public:
    bool openedWithCurtainTransition = false;

    void ViewWasShown() override;
    void DismissEventScreen() override;
    void ViewWasShownAfterCurtains();
};

/// The header of the podium pages: the time left and the info button.
class TavoPodiumCompetitionScreenHeaderView : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoPodiumCompetitionScreenHeaderView, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<KivoButton> infoButton;
    Ref<Node> timerContainer;
    Ref<Label> timerLabel;
    TavoServerTimerTextUpdater timerTextUpdater;
    TavoPodiumCompetitionEventInstance* optionalEventInstance = nullptr;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* instance,
              TavoDynamicEventScreenPagedElementBase* element);
    void UpdateTimer();
    void DoUpdate();

  protected:
    void OnUpdate() override { DoUpdate(); }
};
