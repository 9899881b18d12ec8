/*
 * Runs the souvenir map screen by passing scrapbook and banner requests on to the souvenir
 * layouts, each of which holds its own scrapbook. For the badge flight, the slide-in and the
 * dismissal only the layout in use animates; the others go straight to a matching state. Whether a
 * scrapbook is showing is not stored here but asked of the displayed layout, and that answer
 * decides what the screen's buttons do. Music calls go to the souvenir events manager and are
 * skipped when there is none.
 */
#include "events/souvenir/map/KivoTravelSouvenirEventsHubSagaMapScreenController.h"

#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scrollview/KivoEventsHubSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirEventsHubSagaMapScreenElements.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirScrapbookElements.h"
#include "ui/manager/KivoUIManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTravelSouvenirEventsHubSagaMapScreenController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
}

namespace {
using Elements = KivoTravelSouvenirEventsHubSagaMapScreenElements;

// Taking a pointer to member lets one helper play any hook of the shared set; without a hooks
// instance nothing sounds.
void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}

bool ActiveAndEnabled(const Elements& element) { return element.isActiveAndEnabled(); }

// Souvenir layouts only: a layout of another kind has no scrapbook to work on.
void ForEachSouvenirLayout(KivoEventsHubSagaMapScreenController& screen, const std::function<void(Elements&)>& action) {
    screen.ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) {
        if (auto* souvenir = dynamic_cast<Elements*>(&layout)) action(*souvenir);
    });
}
}  // namespace

// Calls the multi-layout base by name, so an override in the direct parent class would not run
// here. Sizing comes before the cancel, which ends flights and banners in every souvenir layout,
// not just the displayed one.
void KivoTravelSouvenirEventsHubSagaMapScreenController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoEventsHubSagaMapScreenElements>::HandleScreenSizeChanged(currentLayout);
    LayOutMap();
    UpdateScrollAreaMask();
    UpdateScrapbookSizing();
    CancelScrapbookAnimations();
}

// OnEnabled asks for the music too, so HandlePlayMusic can be called more than once for a single
// showing.
void KivoTravelSouvenirEventsHubSagaMapScreenController::ViewWasShown() {
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->HandlePlayMusic();
    KivoEventsHubSagaMapScreenController::ViewWasShown();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::ViewWillBeDismissed() {
    // Cancelled before the base class starts its own dismissal, so completion callbacks set off by
    // ending the animations run while the screen is still up.
    CancelScrapbookAnimations();
    KivoEventsHubSagaMapScreenController::ViewWillBeDismissed();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::ViewWasDismissed() {
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance()) {
        souvenir->HandleStopMusic();
        souvenir->AttemptStopSagaMapBadgeTweeners();
    }
    KivoEventsHubSagaMapScreenController::ViewWasDismissed();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::OnEnabled() {
    KivoEventsHubSagaMapScreenController::OnEnabled();
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->HandlePlayMusic();
}

// Only pauses, so a screen that is switched off and on again can resume; the full stop belongs to
// ViewWasDismissed.
void KivoTravelSouvenirEventsHubSagaMapScreenController::OnDisabled() {
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance())
        souvenir->HandlePauseMusic();
    KivoEventsHubSagaMapScreenController::OnDisabled();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::ShowSettings() {
    if (!IsScrapbookShowing()) KivoEventsHubSagaMapScreenController::ShowSettings();
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::ShowGoals() {
    if (!IsScrapbookShowing()) KivoEventsHubSagaMapScreenController::ShowGoals();
}

// The same button has two jobs: with no scrapbook it opens the rewards, with one it asks the
// manager to dismiss it. The request goes through the manager and not to DismissScrapbook below,
// which needs a completion callback. The availability check comes before the manager instance is
// used without a null check.
void KivoTravelSouvenirEventsHubSagaMapScreenController::ShowRewardsScreen() {
    if (!IsScrapbookShowing()) {
        KivoEventsHubSagaMapScreenController::ShowRewardsScreen();
        return;
    }
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        KivoTravelSouvenirEventsManager::instance()->DismissScrapbook();
}

// ---- the scrapbook in every layout

bool KivoTravelSouvenirEventsHubSagaMapScreenController::IsScrapbookShowing() const {
    // A null displayed element or a layout of another kind gives a null cast and so false. The
    // answer is true from the moment the scrapbook is created, even while it is still hidden,
    // until its dismissal has finished.
    auto* element = dynamic_cast<const Elements*>(currentlyDisplayedElement());
    return element && element->IsScrapbookShowing();
}

// Each souvenir layout gets its own copy, so a change of layout during the show finds a scrapbook
// already there.
void KivoTravelSouvenirEventsHubSagaMapScreenController::CreateScrapbook(int32_t badgeStatus) {
    ForEachSouvenirLayout(*this, [badgeStatus](Elements& element) { element.CreateScrapbook(badgeStatus); });
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::StartShopBadgeToScrapbookAnimation(
    Action onRewardAnimationComplete, int32_t highestUnlockedLevel) {
    KivoEventsHubSagaMapWorldSpaceController* map = sagaMapWorldSpaceController();
    // The badge was won on the level before the highest unlocked one: with highestUnlockedLevel 8
    // the node looked up is that of level 7. A missing map, scroll view or node, or a node whose
    // button is no souvenir badge, completes at once and without sound.
    Ref<KivoEventsHubSagaMapLevelNode> node =
        map && map->sagaMapWorldSpaceScrollView
            ? map->sagaMapWorldSpaceScrollView->GetNodeForLevel(highestUnlockedLevel - 1)
            : Ref<KivoEventsHubSagaMapLevelNode>();
    if (!node || !node->activeButton.As<KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge>()) {
        DelegateExtensions::InvokeNullCheck(onRewardAnimationComplete);
        return;
    }
    Elements* shown = dynamic_cast<Elements*>(currentlyDisplayedElement());
    // map needs no further check in here, because a node can only have come from an existing map.
    // Only the displayed layout receives the callback, so one flight means one completion.
    ForEachSouvenirLayout(*this, [&](Elements& element) {
        if (&element == shown) {
            element.StartTravelSouvenirBadgeToScrapbookAnimation(*node, map->sagaMapCamera.get(),
                                                                 onRewardAnimationComplete);
        } else if (KivoTravelSouvenirScrapbookElements* scrapbook = element.scrapbookInstance()) {
            // A layout that is not displayed has no flight to play; turning on the slot's parent
            // is enough to have the new badge's place active if that layout comes up later.
            if (Node* slot = scrapbook->GetNewBadgeTransform())
                if (Node* holder = slot->parent()) holder->SetActive(true);
        }
    });
    PlayCore(&KivoCoreAudioHooks::travelSouvenirBadgeMovesUp);
}

// Unlike the flight, the banner starts in every souvenir layout that can play it, all with the
// same callback. onCompleted may therefore run once per playing layout, and not at all if none can
// play.
void KivoTravelSouvenirEventsHubSagaMapScreenController::StartEventCompletedAnimation(Action onCompleted) {
    ForEachSouvenirLayout(*this, [&](Elements& element) { element.AnimateEventCompletedSequence(onCompleted); });
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::AnimateScrapbookSlideIn(Action onRewardAnimationComplete) {
    ForEachLayout([&](KivoEventsHubSagaMapScreenElements& layout) {
        auto* element = dynamic_cast<Elements*>(&layout);
        if (element) {
            // The callback goes only to an active layout. An inactive one just has its scrapbook
            // switched on, so it is already in view after a turn of the device.
            if (ActiveAndEnabled(*element))
                element->AnimateScrapbookIn(onRewardAnimationComplete);
            else if (KivoTravelSouvenirScrapbookElements* scrapbook = element->scrapbookInstance())
                scrapbook->node().SetActive(true);
        } else if (layout.isActiveAndEnabled()) {
            KivoLogger::LogError(
                "KivoTravelSouvenirEventsHubSagaMapScreenController's layout is not "
                "KivoTravelSouvenirEventsHubSagaMapScreenElements");
        }
        // Held sideways the home button stays above the scrapbook.
        if (layout.layoutType().orientation == 2)
            if (Button* home = layout.GetHomeButton()) {
                home->node().SetParent(&layout.node(), true);
                home->node().SetAsLastSibling();
            }
    });
}

// The sound plays whether or not a layout holds a scrapbook. Inactive layouts drop theirs at once
// with an empty callback, so onDismissed is left to the active layout's animation.
void KivoTravelSouvenirEventsHubSagaMapScreenController::DismissScrapbook(Action onDismissed) {
    PlayCore(&KivoCoreAudioHooks::travelSouvenirSagamapScrapbookSlideOut);
    ForEachSouvenirLayout(*this, [&](Elements& element) {
        if (ActiveAndEnabled(element))
            element.DismissScrapbook(true, onDismissed);
        else
            element.DismissScrapbook(false, {});
    });
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::CancelScrapbookAnimations() {
    ForEachSouvenirLayout(*this, [](Elements& element) { element.CancelScrapbookAnimations(); });
}

void KivoTravelSouvenirEventsHubSagaMapScreenController::UpdateScrapbookSizing() {
    auto* element = dynamic_cast<Elements*>(currentlyDisplayedElement());
    // Without a showing scrapbook the play button and the input state are left alone, so an
    // ordinary resize of the map does not switch on input that something else has disabled.
    if (!element || !element->IsScrapbookShowing()) return;
    element->UpdateScrapbookSizing();
    // A turn of the device ends the show's animations: the map is usable again.
    SetPlayButtonEnabled(true, true, false);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->EnableInput();
}
