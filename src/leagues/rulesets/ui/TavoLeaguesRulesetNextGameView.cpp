/*
 * Keeps the hub's ruleset line up to date: the name of the ruleset in force, a badge counting
 * recent unlocks, and the button that opens the selector. Populate does the initial setup through
 * OnRulesetChanged(true). A click either subscribes to the manager's change event and starts the
 * edit view's opening animation, or shows a tooltip that closes on a timer.
 * OnRulesetChanged(false) ends that subscription and starts the closing animation, so the view
 * listens for a change just between opening and closing.
 */
#include "leagues/rulesets/ui/TavoLeaguesRulesetNextGameView.h"

#include "analytics/KivoAnalyticsManager.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/popups/TavoTooltipView.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoLeaguesRulesetNextGameView) {
    using V = TavoLeaguesRulesetNextGameView;
    r.Field("rulesetDescription", &V::rulesetDescription);
    r.Field("rulesetMenuButton", &V::rulesetMenuButton);
    r.Field("badge", &V::badge);
    r.Field("tooltipView", &V::tooltipView);
    r.Field("tooltipBounds", &V::tooltipBounds);
    r.Field("sharedTooltipDimmer", &V::sharedTooltipDimmer);
    r.Field("badgeParent", &V::badgeParent);
    r.Op("OnClickRuleset", &V::OnClickRuleset);
}

namespace {
TavoLeaguesRulesetManager* Rulesets() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->rulesetManager.get() : nullptr;
}

void PlayHook(KivoAudioHook TavoLeaguesAudioHooks::*hook) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr) (hooks->*hook).Play();
}

/// The hub's elements shown now and their next-game card, either of them possibly none.
TavoLeaguesHubElements* ShownHub() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesUIManager* ui = leagues ? leagues->uiManager.get() : nullptr;
    // The displayed element is asked for only while the hub is showing; otherwise the result is
    // null and callers skip their work on the card.
    TavoLeaguesHubController* hub = ui && ui->IsLeaguesHubShowing() ? ui->leaguesHubController() : nullptr;
    return hub ? hub->currentlyDisplayedElement() : nullptr;
}

void RepopulateNextGameCard() {
    if (TavoLeaguesHubElements* hub = ShownHub())
        if (TavoLeaguesHubNextGameView* card = hub->GetLeaguesHubNextGameView()) card->Populate();
}
}  // namespace

void TavoLeaguesRulesetNextGameView::Populate() {
    OnRulesetChanged(true);
    DismissTooltip();
}

void TavoLeaguesRulesetNextGameView::OnRulesetChanged(bool onInit) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesRulesetManager* rulesets = Rulesets();
    TavoLeaguesHubElements* hub = ShownHub();
    // A real change closes the selector, so the subscription made on opening is dropped first. The
    // initial call skips this block and so plays no closing sound or animation.
    if (!onInit) {
        UnassignRulesetChanged();
        RepopulateNextGameCard();
        PlayHook(&TavoLeaguesAudioHooks::rulesetClose);
        if (TavoLeaguesHubNextGameView* card = hub ? hub->GetLeaguesHubNextGameView() : nullptr)
            card->StartAnimationsForRulesetEditView(false, false, nullptr);
    }
    if (!rulesets) return;
    Shared<TavoLeaguesRulesetDefinition> ruleset;
    // A running game's ruleset comes first, then that of a suspended game. The selected ruleset is
    // used when neither game exists or its ruleset is null, so the text names what is being played
    // rather than a later choice.
    if (leagues && leagues->IsLeaguesGameActive())
        ruleset = rulesets->GetActiveRuleset();
    else if (leagues && leagues->HasSuspendedLeaguesGameSaved())
        ruleset = rulesets->GetSuspendedGameActiveRuleset();
    if (!ruleset) ruleset = rulesets->GetSelectedRuleset(true);
    if (rulesetDescription)
        rulesetDescription->setText(KivoLocalization::Get(LocKey::TavoKey("LEAGUES_RULESET_FOOTER"),
                                                          ruleset ? ruleset->GetName() : std::string()));
    if (rulesetMenuButton) {
        // This runs on each refresh; clearing first keeps one click from calling the handler
        // several times.
        rulesetMenuButton->onClick.RemoveAllListeners();
        rulesetMenuButton->onClick.AddListener({this, &TavoLeaguesRulesetNextGameView::OnClickRuleset});
    }
    const int unlocked = rulesets->GetNumberOfRulesetsUnlockedRecently();
    TavoLeaguesHubNextGameView* card = hub ? hub->GetLeaguesHubNextGameView() : nullptr;
    if (unlocked < 1) {
        if (badge) {
            KivoBadge::Remove(badgeParent.get());
            // The cleared reference lets a later unlock attach a new badge, since attaching
            // depends on badge being null.
            badge = nullptr;
        }
        if (card) card->StopNewRulesetUnlockedAnimation();
        return;
    }
    if (!badge && badgeParent) badge = Ref<KivoBadge>(KivoBadge::Attach(badgeParent.get(), false));
    if (badge) badge->SetContent(std::to_string(unlocked));
    // The badge shows the count in either case, but the animation draws attention to the selector
    // just when it can be opened.
    if (card && rulesets->CanOpenRulesetSelector()) card->StartNewRulesetUnlockedAnimation();
}

// Has three outcomes: with the feature unavailable the card is repopulated and nothing is logged;
// with the selector available it opens; otherwise a tooltip explains the lock. The last two log
// the click, even when the tooltip is already up and nothing new is shown.
void TavoLeaguesRulesetNextGameView::OnClickRuleset() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesRulesetManager* rulesets = Rulesets();
    if (!rulesets || !leagues || !leagues->isRulesetCapabilityEnabled()) {
        RepopulateNextGameCard();
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (rulesets->CanOpenRulesetSelector()) {
        // Subscribes before the view opens, so a choice made there is already being listened for.
        AssignRulesetChanged();
        PlayHook(&TavoLeaguesAudioHooks::rulesetOpen);
        if (TavoLeaguesHubElements* hub = ShownHub())
            if (TavoLeaguesHubNextGameView* card = hub->GetLeaguesHubNextGameView())
                card->StartAnimationsForRulesetEditView(true, false, nullptr);
    } else if (ui && tooltipView && tooltipBounds && !ui->IsViewDisplayed(tooltipView.get())) {
        tooltipBounds->setAnchoredPosition({0, 150});
        tooltipView->Init(*tooltipBounds, sharedTooltipDimmer.get(), rulesetMenuButton.get(),
                          KivoLocalization::Get(LocKey::TavoKey("LEAGUES_RULESET_LOCKED_DURING_GAME")), nullptr, true,
                          true);
        ui->ShowView(tooltipView.get(), {}, {}, true, false, false);
        PlayHook(&TavoLeaguesAudioHooks::rulesetTooltip);
        // The countdown of 2 ends in DismissTooltip, the same path Populate uses to close the
        // tooltip early.
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            tooltipTimer_ = timers->StartCountdownTimer(
                2.0f, KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) { DismissTooltip(); }));
    }
    KivoAnalyticsManager::LogEvent(TreasureData, "RuleSetClicked", AnalyticsParams{});
}

void TavoLeaguesRulesetNextGameView::AssignRulesetChanged() {
    // AddUnique keeps repeated clicks from registering the handler twice, which would handle one
    // change two times.
    if (TavoLeaguesRulesetManager* rulesets = Rulesets())
        rulesets->onSelectedRulesetChanged.AddUnique({this, &TavoLeaguesRulesetNextGameView::HandleRulesetChanged});
}

void TavoLeaguesRulesetNextGameView::UnassignRulesetChanged() {
    if (TavoLeaguesRulesetManager* rulesets = Rulesets())
        rulesets->onSelectedRulesetChanged.Remove({this, &TavoLeaguesRulesetNextGameView::HandleRulesetChanged});
}

void TavoLeaguesRulesetNextGameView::OnRulesetEditClosed() {
    // The callback is taken out before it is called, so it runs once, and a new one set from
    // inside it is not wiped afterwards. The explicit null is needed because a moved-from object
    // need not be empty.
    Action closed = std::move(onRulesetClosed);
    onRulesetClosed = nullptr;
    DelegateExtensions::InvokeNullCheck(closed);
}

void TavoLeaguesRulesetNextGameView::DismissTooltip() {
    // Stopping the timer first keeps an old countdown from closing a tooltip opened later. With no
    // timer and no tooltip on screen the method changes nothing.
    if (tooltipTimer_) tooltipTimer_->Stop();
    tooltipTimer_ = nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && tooltipView && ui->IsViewDisplayed(tooltipView.get())) ui->DismissViewImmediately(tooltipView.get());
}

void TavoLeaguesRulesetNextGameView::OnDestroyed() {
    // The change event and the timer both hold callbacks into this view, so both are cut off
    // before it goes away.
    UnassignRulesetChanged();
    if (tooltipTimer_) tooltipTimer_->Stop();
}
