#pragma once
#include <string_view>

#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "dynamicevents/ui/TavoDynamicEventScreenControllerBase.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedElementBase.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"

class KivoButton;
class Label;
class Node;
class Template;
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
    /// Whether this layout, closed, may be shown again: it stayed on its main page and nothing it
    /// started is still under way.
    bool CanBeShownAgain() const;
    /// Closes the page shown without giving up the layout.
    void DismissKeepingLayout();
    /// Puts a closed layout back as its template made it, before it is initialised again.
    void ResetForReuse();

  protected:
    void PopulateContentViewsAndFooter() override;
    void OnCloseButtonPressed() override;
    void OnBackButtonPressed() override;
    void ConfigureFooterForPage(TavoDynamicEventScreenPagedContentView* page) override;
    void ConfigureFooterForMainScreen() override;
    void OnViewShown() override;

  private:
    bool leftMainPage_ = false;
    bool historyLayoutPending_ = false;
    /// Whether each page stood switched on as the template made it, taken at the first initialisation.
    struct TemplatePages {
        bool taken = false, mainShown = false, historyShown = false;
    } templatePages_;
};

/// The podium screen; it waits for the curtains before its animations when opened behind them.
class TavoPodiumCompetitionScreenController
    : public TavoDynamicEventScreenPagedControllerBase<TavoPodiumCompetitionScreenElement> {
    CORVANE_OBJECT(TavoPodiumCompetitionScreenController, Behaviour)
  public:
    bool openedWithCurtainTransition = false;
    /// The template it was built from, and where.
    Shared<Template> builtFrom;
    Ref<Node> builtUnder;

    void ViewWasShown() override;
    void DismissEventScreen() override;
    void ViewWasShownAfterCurtains();
    /// A screen closed after an ordinary showing is kept, hidden, by its manager for the next one.
    void ViewWasDismissed() override;
    bool CanBeShownAgain() const;
    /// Brings a kept screen back as a new one starts: over the views built since, in the layout of now.
    void PrepareForReuse();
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
