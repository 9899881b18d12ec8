/*
 * Picks the event that the table's button shows, decides whether the button may be visible,
 * handles its press and moves it between the front and the back of the UI. The button is created
 * at most once while its handle in eventsPlayfieldButton_ stays set, and the methods that touch it
 * return early when that handle is empty. Choosing an event and deciding visibility are separate
 * steps: the first hands an event to the button, the second reads back whichever event the button
 * holds.
 */
#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/collection/KivoAnimationCollectionMenuController.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "events/framework/model/KivoIEventManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"

namespace {
KivoGameLogic* GameLogic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

bool IsLandscape(const KivoLayout& layout) {
    return layout.IsOrientationMatch(static_cast<int32_t>(LayoutOrientations::Landscape));
}

bool IsPortrait(const KivoLayout& layout) {
    return layout.IsOrientationMatch(static_cast<int32_t>(LayoutOrientations::Portrait));
}
}  // namespace

// ---------------------------------------------------------------- what the button shows

Shared<KivoIEventInstance> KivoEventsHubManager::GetEventToShowOnPlayfieldButton() {
    // An unfinished event whose own deal is on the table wins over the end-time order below. The
    // first manager that offers one decides.
    for (KivoIEventManager* manager : eventManagers()) {
        if (!manager->IsPlayingEventDeal()) continue;
        Shared<KivoIEventInstance> playing = manager->GetEventForCurrentDeal();
        if (playing && !playing->IsEventCompleted()) return playing;
    }
    EventList active = GetActiveEvents();
    // The event that ends soonest comes first, and equal end times are settled by the shorter
    // duration. With A ending at 10:00 after 3 days, B at 10:00 after 1 day and C at 9:00, the
    // order is C, B, A. The stable sort keeps the order of GetActiveEvents for full ties.
    std::stable_sort(active.begin(), active.end(), [](const auto& a, const auto& b) {
        if (a->GetEventEndTime() != b->GetEventEndTime()) return a->GetEventEndTime() < b->GetEventEndTime();
        return a->GetEventDuration().ticks() < b->GetEventDuration().ticks();
    });
    // A completed event is passed over even when it ends soonest. If all are completed, the empty
    // result makes UpdatePlayfieldButton leave the button alone.
    for (const Shared<KivoIEventInstance>& instance : active)
        if (!instance->IsEventCompleted()) return instance;
    return {};
}

// Each check can only veto, so the button shows when none of them objects and the final line finds
// an unfinished event.
bool KivoEventsHubManager::ShouldShowPlayfieldButton() {
    KivoEventsPlayfieldButtonController* button = eventsPlayfieldButton_.get();
    if (!button) return false;
    const Shared<KivoIEventInstance>& shown = button->eventToShow();
    if (!shown) return false;
    // The table asks this at most of its frames: the game manager is taken without a handle copied
    // for it, and the two flags are asked before the clock.
    KivoGameManagerBase* game = KivoGameManagerBase::current();
    // Without a game manager the user counts as new here; the settings pointer is then null too,
    // so the answer ends up false either way.
    const bool existingUser = game && game->isExistingUser;
    // New users don't get the button before suppressFeaturesDate_, unless the event it holds opts
    // out of that suppression.
    if (!existingUser && !shown->ShouldShowPlayfieldButtonDuringSuppression() &&
        KivoDateTime::Now() < suppressFeaturesDate_)
        return false;
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    if (!IsFeatureAvailable() || !settings || !settings->eventsEnabled) return false;
    EventList active = GetActiveEvents();
    if (active.empty()) return false;
    // One manager is enough to hide the button, even if the event on the button belongs to another
    // manager.
    for (KivoIEventManager* manager : eventManagers())
        if (manager->ShouldHidePlayfieldButton()) return false;
    KivoGameLogic* logic = GameLogic();
    // With no game logic or no current deal, the tutorial check is skipped rather than failed.
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : Shared<KivoDealBase>();
    if (deal && deal->type == KivoDealBase::Type::Tutorial && !shown->ShouldShowPlayfieldButtonDuringFTUE())
        return false;
    // An open cross-promo tray hides the button except in layouts that match landscape. Without a
    // UI manager this check and the collection menu check are both skipped.
    KivoUIManager* ui = kivoUIManager();
    if (ui && !ui->IsCrossPromoTrayClosed() &&
        !ShouldShowPlayfieldButtonWithCrossPromo(KivoUIManagerBase::currentLayout()))
        return false;
    if (logic && (logic->IsGameBeingReplayed() || logic->IsPlayingMultiplayerMatch())) return false;
    if (ui && ui->IsShowingUI<KivoAnimationCollectionMenuController>()) return false;
    if (logic && logic->IsDoingWinningSequence() && !shown->ShouldShowPlayfieldButtonForWinSequence()) return false;
    // The event held by the button may itself be completed, since the button keeps its last one;
    // what counts here is that at least one active event is unfinished.
    return std::any_of(active.begin(), active.end(), [](const auto& e) { return !e->IsEventCompleted(); });
}

void KivoEventsHubManager::UpdatePlayfieldButton() {
    KivoEventsPlayfieldButtonController* button = eventsPlayfieldButton_.get();
    if (!button) return;
    // Without an event to show, the button keeps what it shows.
    if (Shared<KivoIEventInstance> event = GetEventToShowOnPlayfieldButton()) button->SetEvent(event);
}

void KivoEventsHubManager::RefreshPlayfieldButtonBadge() {
    if (KivoEventsPlayfieldButtonController* button = eventsPlayfieldButton_.get()) button->RefreshBadge();
}

void KivoEventsHubManager::HandlePlayfieldButtonPressed() {
    Ref<KivoTouchInputManager> input = KivoTouchInputManager::instance();
    // A press while a card group is being touched, or during the winning sequence below, is
    // dropped before the analytics call, so only presses that go on to open the hub are logged.
    if (input && input->IsTouchingCardGroup()) return;
    KivoGameLogic* logic = GameLogic();
    if (logic && logic->IsDoingWinningSequence()) return;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ClickedEventHubInGame");
    ShowEventsHub(false, {});
}

void KivoEventsHubManager::OnEventsPlayfieldButtonPressed() { HandlePlayfieldButtonPressed(); }

void KivoEventsHubManager::CreateEventsPlayfieldButton() {
    KivoUIManager* ui = kivoUIManager();
    // The handle test makes repeated calls harmless: a second button is not made while the first
    // exists.
    if (!IsFeatureAvailable() || !ui || eventsPlayfieldButton_) return;
    KivoLazyLoadingDefinitions* definitions = ui->prefabDefs();
    if (!definitions) return;
    auto* button = ui->InstantiateMultiLayoutUI<KivoEventsPlayfieldButtonController>(
        KivoLazyLoadingDefinitions::LoadTemplate(definitions->eventPlayfieldButtonPath));
    if (!button) return;
    // The handle must be stored before the calls below, because ShouldShowPlayfieldButton and
    // UpdatePlayfieldButton both find the button through it and would return early without it.
    eventsPlayfieldButton_ = Ref<KivoEventsPlayfieldButtonController>(button);
    button->node().SetSiblingIndex(1);
    button->SetButtonVisible(ShouldShowPlayfieldButton());
    button->SetEventButtonPressedCallback({this, &KivoEventsHubManager::OnEventsPlayfieldButtonPressed});
    UpdatePlayfieldButton();
}

void KivoEventsHubManager::OnGameDealt(const Shared<KivoDealBase>&, bool) { UpdatePlayfieldButton(); }

void KivoEventsHubManager::BringEventsPlayfieldButtonToFront() {
    KivoEventsPlayfieldButtonController* button = eventsPlayfieldButton_.get();
    KivoUIManager* ui = kivoUIManager();
    if (!button || !ui || !ui->uiRoot) return;
    button->node().SetParent(&ui->uiRoot->node(), false);
    // The children are counted after the move, so the button is included: with 6 children it gets
    // index 5, the last place under the root.
    button->node().SetSiblingIndex(static_cast<int>(ui->uiRoot->node().children().size()) - 1);
}

void KivoEventsHubManager::SendEventsPlayfieldButtonToBack() {
    KivoEventsPlayfieldButtonController* button = eventsPlayfieldButton_.get();
    KivoUIManager* ui = kivoUIManager();
    if (!button || !ui || !ui->UIBackgroundCanvas) return;
    button->node().SetParent(&ui->UIBackgroundCanvas->node(), false);
    // Index 1 under the background canvas is the same sibling index the button gets when it is
    // created.
    button->node().SetSiblingIndex(1);
}

// The container is returned even while it is inactive, so a caller has to look at `visible` as
// well as at the pointer. Any missing link from button to container gives null and false.
RectTransform* KivoEventsHubManager::GetPlayfieldButtonRectTransform(bool& visible) const {
    visible = false;
    KivoEventsPlayfieldButtonController* button = eventsPlayfieldButton_.get();
    KivoEventsPlayfieldButtonElements* layout = button ? button->currentlyDisplayedElement() : nullptr;
    RectTransform* container = layout ? layout->currentButtonContainer() : nullptr;
    if (!container) return nullptr;
    visible = container->node().activeInHierarchy();
    return container;
}

void KivoEventsHubManager::ResetPlayfieldButtonVisualState() {
    KivoEventsPlayfieldButtonController* button = eventsPlayfieldButton_.get();
    if (!button) return;
    // The scale is reset in every layout, not just the displayed one, so a leftover scale does not
    // reappear when the layout changes. The layout update follows once all roots are back at 1.
    button->ForEachLayout([](KivoEventsPlayfieldButtonElements& layout) {
        if (layout.buttonRoot) layout.buttonRoot->setLocalScale({1, 1, 1});
    });
    button->UpdateLayout();
}

// ---------------------------------------------------------------- where it sits

bool KivoEventsHubManager::ShouldShowPlayfieldButtonOnRight(const KivoLayout&, bool rightHandedMode) {
    return rightHandedMode;
}

bool KivoEventsHubManager::ShouldShowPlayfieldButtonWithCrossPromo(const KivoLayout& layout) {
    return IsLandscape(layout);
}

bool KivoEventsHubManager::ShouldPlayfieldButtonMatchToolbarHeight(const KivoLayout& layout) {
    KivoUIManager* ui = kivoUIManager();
    const bool tablet = ui && ui->isTablet();
    // Tablets, and layouts that do not match landscape, are decided by portrait alone; the aspect
    // test below is for landscape on other devices.
    if (!IsLandscape(layout) || tablet) return IsPortrait(layout);
    const float height = static_cast<float>(Camera::screenHeight());
    // A screen height of 0 gives an aspect of 0 instead of a division by zero. Otherwise a 2000 by
    // 1000 screen gives 2.0, which is compared with the overlap ratio.
    const float aspect = height > 0 ? static_cast<float>(Camera::screenWidth()) / height : 0;
    return aspect < PLAYFIELD_BUTTON_LANDSCAPE_TOOLBAR_OVERLAP_RATIO || IsPortrait(layout);
}

bool KivoEventsHubManager::ShouldAllowPlayfieldButtonOverlap(const KivoLayout&) { return false; }

Vector2 KivoEventsHubManager::CalculatePlayfieldButtonGroupContainerAnchoredPosition(
    KivoEventsPlayfieldButtonElements& layout, bool toolbarShowing) {
    // The toolbar counts towards the height only if it is showing and this layout is one that must
    // match it; the horizontal offset stays 0.
    return {0, layout.GetTargetHeightWithToolbar(toolbarShowing &&
                                                 ShouldPlayfieldButtonMatchToolbarHeight(layout.layoutType()))};
}
