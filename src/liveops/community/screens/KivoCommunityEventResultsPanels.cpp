/*
 * Fills two modular sections of the results screen from the event that is active when each
 * section's Init runs. The header passes that event to a reward group, animates the group to the
 * latest progress once its container is shown, and unloads it after dismissal. The details section
 * keeps the event, starts a countdown and fills the ranking once.
 */
#include "liveops/community/screens/KivoCommunityEventResultsPanels.h"

#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "liveops/community/KivoCommunityEventManager.h"
#include "liveops/community/screens/KivoCommunityEventRewardViews.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoCommunityEventResultsScreenHeaderComponentView) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &KivoCommunityEventResultsScreenHeaderComponentView::_layoutType);
    r.Field("rewardView", &KivoCommunityEventResultsScreenHeaderComponentView::rewardView);
}

REFLECT(KivoCommunityEventResultsScreenDetailsComponentView) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &KivoCommunityEventResultsScreenDetailsComponentView::_layoutType);
    r.Field("countdownTimer", &KivoCommunityEventResultsScreenDetailsComponentView::countdownTimer);
    r.Field("rankingView", &KivoCommunityEventResultsScreenDetailsComponentView::rankingView);
}

namespace {
// Gives an empty pointer both when there is no manager and when the manager has no active event,
// so callers need just one check.
Shared<KivoCommunityEventData> ActiveCommunityEvent() {
    KivoCommunityEventManager* manager = KivoCommunityEventManager::Find();
    return manager ? manager->activeEvent : Shared<KivoCommunityEventData>();
}
}  // namespace

void KivoCommunityEventResultsScreenHeaderComponentView::Init(KivoResultsController& controller) {
    controller.SetPuzzlePieceTimerEnabled(false);
    // The event may be empty here; the reward group's Init accepts that and creates no items.
    if (rewardView) rewardView->Init(ActiveCommunityEvent());
}

void KivoCommunityEventResultsScreenHeaderComponentView::ContainerWasShown(KivoResultsController&) {
    // Must follow Init, which creates the items. Nothing waits for the end of the animation, hence
    // the empty callback.
    if (rewardView) rewardView->AnimateToLatestServerValue([] {});
}

void KivoCommunityEventResultsScreenHeaderComponentView::ContainerWasDismissed(KivoResultsController&) {
    if (rewardView) rewardView->Unload();
}

void KivoCommunityEventResultsScreenDetailsComponentView::Init(KivoResultsController&) {
    eventData = ActiveCommunityEvent();
    // Without an event neither the countdown nor the ranking is initialised.
    if (!eventData) return;
    // The trailing space sits outside the bold tags: a text "Left" becomes "<b>Left</b> ", ready
    // for the time to follow.
    countdownTimer.Init(*eventData, Format("<b>{0}</b> ", KivoLocalization::Get(LocKey::Kivo(TIME_LEFT_TEXT))));
    if (rankingView) rankingView->Init(eventData);
}
