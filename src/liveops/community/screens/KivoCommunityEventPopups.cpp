/*
 * Fills the community event's popups from the active event and carries their button taps back to
 * the community manager. A controller's Init makes the layout and runs the layout's own Init,
 * which finds the event through ActiveEvent and sets labels, timers, previews and listeners. When
 * the screen turns, a further layout is made and InitLayoutMadeLater copies into it what the shown
 * one holds. Closing goes through WillClosePopup, and dismissal unloads the layouts before the
 * node is destroyed. The end and reward popups also mark the event as they open, so the order of
 * reading and marking matters there.
 */
#include "liveops/community/screens/KivoCommunityEventPopups.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "liveops/community/KivoCommunityEventData.h"
#include "liveops/community/KivoCommunityEventManager.h"
#include "liveops/community/screens/KivoCommunityEventRewardViews.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoCommunityEventChoiceItemView) {
    r.OwnNode(false);
    using V = KivoCommunityEventChoiceItemView;
    r.Field("resources", &V::resources);
    r.Field("checkMark", &V::checkMark);
    r.Field("button", &V::button);
    r.Field("text", &V::text);
}
REFLECT(KivoCommunityEventChoiceElements) { r.Field("choiceViews", &KivoCommunityEventChoiceElements::choiceViews); }
REFLECT(KivoCommunityEventChoiceController) { COMMUNITY_EVENT_CONTROLLER_FIELDS(KivoCommunityEventChoiceController); }
REFLECT(KivoCommunityEventStartingSoonElements) {
    r.Field("countdownTimer", &KivoCommunityEventStartingSoonElements::countdownTimer);
    r.Field("resources", &KivoCommunityEventStartingSoonElements::resources);
}
REFLECT(KivoCommunityEventStartingSoonController) {
    COMMUNITY_EVENT_CONTROLLER_FIELDS(KivoCommunityEventStartingSoonController);
}
REFLECT(KivoCommunityEventTimeToPlayElements) {
    r.Field("titleText", &KivoCommunityEventTimeToPlayElements::titleText);
    r.Field("hubButton", &KivoCommunityEventTimeToPlayElements::hubButton);
    r.Field("resources", &KivoCommunityEventTimeToPlayElements::resources);
}
REFLECT(KivoCommunityEventTimeToPlayController) {
    COMMUNITY_EVENT_CONTROLLER_FIELDS(KivoCommunityEventTimeToPlayController);
}
REFLECT(KivoCommunityEventHubElements) {
    r.Field("titleLabel", &KivoCommunityEventHubElements::titleLabel);
    r.Field("rewardView", &KivoCommunityEventHubElements::rewardView);
    r.Field("countdownTimer", &KivoCommunityEventHubElements::countdownTimer);
    r.Field("rankingView", &KivoCommunityEventHubElements::rankingView);
}
REFLECT(KivoCommunityEventHubController) { COMMUNITY_EVENT_CONTROLLER_FIELDS(KivoCommunityEventHubController); }
REFLECT(KivoCommunityEventEndElements) {
    r.Field("titleText", &KivoCommunityEventEndElements::titleText);
    r.Field("bodyText", &KivoCommunityEventEndElements::bodyText);
    r.Field("rankingText", &KivoCommunityEventEndElements::rankingText);
    r.Field("resources", &KivoCommunityEventEndElements::resources);
    r.Field("customizeButton", &KivoCommunityEventEndElements::customizeButton);
}
REFLECT(KivoCommunityEventEndController) { COMMUNITY_EVENT_CONTROLLER_FIELDS(KivoCommunityEventEndController); }
REFLECT(KivoCommunityEventRewardUnlockedElements) {
    r.Field("previewButton", &KivoCommunityEventRewardUnlockedElements::previewButton);
    r.Field("resources", &KivoCommunityEventRewardUnlockedElements::resources);
}
REFLECT(KivoCommunityEventRewardUnlockedController) {
    COMMUNITY_EVENT_CONTROLLER_FIELDS(KivoCommunityEventRewardUnlockedController);
}

namespace {
/// The community manager and its active event; none of either when there is none.
Shared<KivoCommunityEventData> ActiveEvent(KivoCommunityEventManager** manager = nullptr) {
    // The caller's pointer is written even when no manager is found, so it does not keep an old
    // value.
    KivoCommunityEventManager* found = KivoCommunityEventManager::Find();
    if (manager) *manager = found;
    return found ? found->activeEvent : Shared<KivoCommunityEventData>();
}

void SetLabel(const Ref<Label>& label, std::string_view text) {
    if (label) label->setText(text);
}
}  // namespace

// ---------------------------------------------------------------- choice

void KivoCommunityEventChoiceItemView::Init(const KivoCommunityEventVariant& argVariant,
                                            std::function<void()> onClicked) {
    variant = argVariant;
    SetLabel(text, variant->displayName);
    onClicked_ = std::move(onClicked);
    if (button) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener({this, &KivoCommunityEventChoiceItemView::Clicked});
    }
    // The active state of the check mark is itself the selection, so it is cleared here whatever
    // state the prefab was saved in.
    Toggle(false);
    resources.Load(variant->GetPreviewDefinitionsForRewards(false));
}

void KivoCommunityEventChoiceItemView::Clicked() {
    if (onClicked_) onClicked_();
}

void KivoCommunityEventChoiceItemView::Toggle(bool selected) {
    if (checkMark) checkMark->SetActive(selected);
}

// An item without a check mark can never count as selected, so each tap on it asks to select it.
bool KivoCommunityEventChoiceItemView::IsSelected() const { return checkMark && checkMark->activeSelf(); }

void KivoCommunityEventChoiceElements::Init() {
    popupType = KivoCommunityEventPopupType::Choice;
    // Runs before the event is looked up, so Done can close the popup even when there is no event.
    KivoCommunityEventElementsBase::Init();
    eventData = ActiveEvent();
    if (!eventData) return;
    std::vector<KivoCommunityEventVariant>* variants = eventData->GetVariants();
    size_t made = 0;
    // Variants and views are paired by index up to the shorter list, and an empty view slot uses
    // up its variant. With three variants and the views A, none, C, A shows variant 0, C shows
    // variant 2, and made ends at 2.
    for (size_t i = 0; variants && i < variants->size() && i < choiceViews.size(); ++i) {
        if (!choiceViews[i]) continue;
        KivoCommunityEventChoiceItemView* item = choiceViews[i].get();
        const int index = static_cast<int>(i);
        Ref<KivoCommunityEventChoiceItemView> itemRef = choiceViews[i];
        // The second argument is the state wanted after the tap, worked out when the tap comes: a
        // ticked item sends false, an unticked one true. The item does not tick itself; the
        // controller does that for all layouts.
        item->Init((*variants)[i],
                   [this, index, itemRef] { onVariantClicked.Trigger(index, !(itemRef && itemRef->IsSelected())); });
        ++made;
    }
    // With nothing to choose, Done closes the popup at once.
    SetDoneButtonInteractable(made == 0);
}

// Keeps at most one item ticked, since each other one is cleared in the same pass. An index that
// fits no view, such as -1, clears them all.
void KivoCommunityEventChoiceElements::SetSelectedVariant(int index) {
    for (size_t i = 0; i < choiceViews.size(); ++i)
        if (choiceViews[i]) choiceViews[i]->Toggle(static_cast<int>(i) == index);
}

void KivoCommunityEventChoiceElements::SetDoneButtonInteractable(bool interactable) {
    if (_buttonDone) _buttonDone->setInteractable(interactable);
}

// Called from the base class's Done handler, this replaces the default tap sound rather than
// adding to it.
void KivoCommunityEventChoiceElements::PlayDoneButtonAudio() {
    if (KivoCommunityEventManager* manager = KivoCommunityEventManager::Find())
        manager->PlayAudio(KivoCommunityEventAudioType::PickChoiceConfirmation);
}

void KivoCommunityEventChoiceElements::HandleDoneButtonClicked() {
    // Reports the tap, plays the sound and asks for the close. The check marks are read only after
    // this, so closing must leave them as they are until this handler returns.
    KivoCommunityEventElementsBase::HandleDoneButtonClicked();
    KivoCommunityEventManager* manager = nullptr;
    if (!ActiveEvent(&manager) || !manager) return;
    std::string chosen;
    // The id stays empty when nothing is ticked, as when no variant was there to choose, and is
    // still handed to the manager.
    for (const Ref<KivoCommunityEventChoiceItemView>& item : choiceViews)
        if (item && item->IsSelected() && item->variant) chosen = item->variant->variantId;
    // The choice is handed over before the queue is asked for the next popup, so that popup can
    // depend on it.
    manager->OnVariantChosen(chosen);
    manager->AttemptToShowNextPopupInQueue(true);
}

// Reached for each layout made once the view was dismissed, just before the controller's node is
// destroyed.
void KivoCommunityEventChoiceElements::Unload() {
    for (const Ref<KivoCommunityEventChoiceItemView>& item : choiceViews)
        if (item) item->Unload();
}

void KivoCommunityEventChoiceController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // Must come first, because ForEachLayout finds only layouts already made. One made later is
    // subscribed in InitLayoutMadeLater instead.
    KivoCommunityEventControllerBase::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoCommunityEventChoiceElements& element) {
        element.onVariantClicked.Subscribe({this, &KivoCommunityEventChoiceController::HandleVariantClicked});
    });
}

void KivoCommunityEventChoiceController::InitLayoutMadeLater(KivoCommunityEventChoiceElements& element) {
    element.onVariantClicked.Subscribe({this, &KivoCommunityEventChoiceController::HandleVariantClicked});
    // The base class switches the display only after this call, so the shown layout is still the
    // old one, which holds the user's choice.
    const KivoCommunityEventChoiceElements* shown = currentlyDisplayedElement();
    if (!shown || shown == &element) return;
    int selected = -1;
    for (size_t i = 0; i < shown->choiceViews.size(); ++i)
        if (shown->choiceViews[i] && shown->choiceViews[i]->IsSelected()) selected = static_cast<int>(i);
    // If item 1 was ticked before the turn, selected is 1 and item 1 is ticked here; with nothing
    // ticked it stays -1 and all are cleared.
    element.SetSelectedVariant(selected);
    // The new layout's Init has just disabled Done if it had variants to show, so the old button's
    // state is carried over. Without this a choice already made could not be confirmed after a
    // turn.
    if (shown->_buttonDone) element.SetDoneButtonInteractable(shown->_buttonDone->interactable());
}

void KivoCommunityEventChoiceController::HandleVariantClicked(int index, bool select) {
    KivoCommunityEventManager* manager = KivoCommunityEventManager::Find();
    // One tap, one tick, however many layouts show the choice.
    if (manager)
        manager->PlayAudio(select ? KivoCommunityEventAudioType::PickChoiceCheckboxOn
                                  : KivoCommunityEventAudioType::PickChoiceCheckboxOff);
    // Each layout made is updated, not just the shown one, so a turn of the screen finds the same
    // choice. Tapping the ticked item 1 arrives as (1, false): every tick is cleared and Done is
    // disabled until something is chosen again.
    ForEachLayout([&](KivoCommunityEventChoiceElements& element) {
        element.SetSelectedVariant(select ? index : -1);
        if (element._buttonDone) element._buttonDone->setInteractable(select);
    });
}

// ---------------------------------------------------------------- starting soon and time to play

void KivoCommunityEventStartingSoonElements::Init() {
    popupType = KivoCommunityEventPopupType::StartingSoon;
    // Without an active event the popup stays unfilled, but its Done button already works because
    // this ran first.
    KivoCommunityEventElementsBase::Init();
    Shared<KivoCommunityEventData> event = ActiveEvent();
    if (!event) return;
    countdownTimer.Init(*event, "");
    resources.Load(event->GetPreviewDefinitionsForSelectedVariants(false));
}

void KivoCommunityEventTimeToPlayElements::Init() {
    // Read when Done is tapped, to tell the analytics which popup it was.
    popupType = KivoCommunityEventPopupType::TimeToPlay;
    KivoCommunityEventElementsBase::Init();
    Shared<KivoCommunityEventData> event = ActiveEvent();
    if (!event) return;
    resources.Load(event->GetPreviewDefinitionsForSelectedVariants(false));
    SetLabel(titleText, KivoLocalization::Get(LocKey::Kivo(TITLE_TEXT), event->GetSelectedVariantName()));
    if (hubButton) {
        hubButton->onClick.RemoveAllListeners();
        hubButton->onClick.AddListener({this, &KivoCommunityEventTimeToPlayElements::HubClicked});
    }
}

void KivoCommunityEventTimeToPlayElements::HubClicked() {
    KivoCommunityEventManager* manager = KivoCommunityEventManager::Find();
    // The second argument is true for this button, where the base class passes false for Done.
    if (manager) manager->GetAnalytics().DidClickPopupButton(KivoCommunityEventPopupType::TimeToPlay, true);
    // The close is asked for before the hub is shown, so the hub is not opened while this popup
    // has yet to be told to go.
    WillClosePopup();
    if (manager) manager->ShowHub();
}

// ---------------------------------------------------------------- hub

void KivoCommunityEventHubElements::Init() {
    popupType = KivoCommunityEventPopupType::Hub;
    KivoCommunityEventElementsBase::Init();
    eventData = ActiveEvent();
    if (!eventData) return;
    SetLabel(titleLabel, eventData->GetSelectedVariantName());
    if (rewardView) rewardView->Init(eventData);
    countdownTimer.Init(*eventData, "");
    if (rankingView) rankingView->Init(eventData);
}

void KivoCommunityEventHubElements::Unload() {
    if (rewardView) rewardView->Unload();
}

void KivoCommunityEventHubController::ViewWasShown() {
    // The animation waits until the popup stands, and only the layout on screen runs it.
    if (KivoCommunityEventHubElements* shown = currentlyDisplayedElement())
        if (shown->rewardView) shown->rewardView->AnimateToLatestServerValue();
}

// ---------------------------------------------------------------- end

void KivoCommunityEventEndElements::Init() {
    popupType = KivoCommunityEventPopupType::End;
    KivoCommunityEventElementsBase::Init();
    // The setting up is a method of its own because the controller may repeat it with another
    // event for a layout made after a turn.
    SetUp(ActiveEvent());
}

// With no event this only clears eventData and leaves labels and listeners as they were.
void KivoCommunityEventEndElements::SetUp(Shared<KivoCommunityEventData> event) {
    eventData = std::move(event);
    if (!eventData) return;
    resources.Load(eventData->GetPreviewDefinitionsForSelectedVariants(false));
    // The flag is still false while the popup opens for the first time, which picks the first-view
    // texts.
    SetTextForState(!eventData->hasShownEventEndPopup);
    SetLabel(rankingText,
             KivoLocalization::Get(LocKey::Kivo(RANKING_TEXT), eventData->GetHelperRankingTopPlayersNumberText(true)));
    if (customizeButton) {
        // SetUp can run twice on one layout, from Init and again after a turn. Without the
        // clearing, one tap would open the previewer twice.
        customizeButton->onClick.RemoveAllListeners();
        customizeButton->onClick.AddListener({this, &KivoCommunityEventEndElements::CustomizeClicked});
    }
}

void KivoCommunityEventEndElements::SetTextForState(bool firstView) {
    if (!eventData) return;
    const std::string name = eventData->GetSelectedVariantName();
    SetLabel(titleText, KivoLocalization::Get(LocKey::Kivo(firstView ? FIRST_TITLE_TEXT : LATER_TITLE_TEXT)));
    SetLabel(bodyText, KivoLocalization::Get(LocKey::Kivo(firstView ? FIRST_BODY_TEXT : LATER_BODY_TEXT), name));
    // The button's text is a label somewhere beneath it; a button without one keeps working and
    // just gets no text.
    if (customizeButton)
        if (Label* label = customizeButton->node().GetComponentInChildren<Label>())
            label->setText(
                KivoLocalization::Get(LocKey::Kivo(firstView ? FIRST_CUSTOMIZE_TEXT : LATER_CUSTOMIZE_TEXT)));
}

void KivoCommunityEventEndElements::CustomizeClicked() {
    if (KivoCommunityEventManager* manager = KivoCommunityEventManager::Find())
        manager->PlayAudio(KivoCommunityEventAudioType::EndPopupCustomize);
    // Held here: closing the popup may let go of the last other hold on the event.
    Shared<KivoCommunityEventData> event = eventData;
    // Closes directly rather than through the Done handler, so neither the Done report nor the
    // default tap sound is made. The previewer opens only after the close was asked for.
    WillClosePopup();
    if (event) PreviewEntireUnlockedTheme(*event);
}

void KivoCommunityEventEndElements::PreviewEntireUnlockedTheme(const KivoCommunityEventData& event) {
    KivoCommunityEventVariant* variant = event.GetSelectedVariant();
    if (!variant) return;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!logic || !ui) return;
    // The preview starts from what the user has in play, so a kind that the event does not reward
    // keeps the user's own look.
    const KivoCardBackDefinition* back = logic->CurrentCardBack().get();
    const KivoCardFaceDefinition* face = logic->CurrentCardFace().get();
    const KivoBackgroundDefinition* background = logic->CurrentBackground().get();
    // Later rewards replace earlier ones of the same kind. With card backs in tiers 0 and 2 and a
    // background in tier 1, the preview shows the back of tier 2, that background and the user's
    // current card face.
    for (KivoCommunityEventTierRewards& tier : variant->tierRewards)
        for (const auto& reward : tier.GetAllDefinitionsForRewards()) {
            // A reward whose resource is missing or not active is passed over and leaves the pick
            // made so far.
            if (!reward || !reward->resource || !reward->resource->IsActive()) continue;
            if (auto* b = dynamic_cast<const KivoBackgroundDefinition*>(reward->resource.get())) background = b;
            if (auto* c = dynamic_cast<const KivoCardBackDefinition*>(reward->resource.get())) back = c;
            if (auto* f = dynamic_cast<const KivoCardFaceDefinition*>(reward->resource.get())) face = f;
        }
    ui->ShowCustomizePreviewer(static_cast<int32_t>(KivoCustomizePreviewController::PreviewType::CommunityEvent),
                               background, face, back, "CommunityEvent", {}, {});
}

void KivoCommunityEventEndController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The texts are chosen before the end popup counts as seen.
    if (Shared<KivoCommunityEventData> event = ActiveEvent()) firstView_ = !event->hasShownEventEndPopup;
    // The layouts read hasShownEventEndPopup in here, so the marking below must not move ahead of
    // this call.
    KivoCommunityEventControllerBase::Init(currentLayout, supportedLayouts);
    KivoCommunityEventManager* manager = nullptr;
    if (Shared<KivoCommunityEventData> event = ActiveEvent(&manager); event && manager)
        manager->MarkDidSeeEventEndPopupForEvent(*event);
}

void KivoCommunityEventEndController::InitLayoutMadeLater(KivoCommunityEventEndElements& element) {
    // Opening the popup may have ended its event: the new layout shows the one it opened for.
    const KivoCommunityEventEndElements* shown = currentlyDisplayedElement();
    // The new layout's Init has already set itself up with whatever event is active now, which may
    // be none or another one. It is set up again only when that differs from the shown layout's
    // event.
    if (shown && shown != &element && shown->eventData != element.eventData) element.SetUp(shown->eventData);
    // Comes last because SetUp picks texts by the flag, which opening the popup may have changed.
    // On a first view firstView_ is true, so the first-view texts are put back even if SetUp chose
    // the later ones.
    element.SetTextForState(firstView_);
}

void KivoCommunityEventEndController::ViewWasShown() {
    if (KivoCommunityEventManager* manager = KivoCommunityEventManager::Find())
        manager->PlayAudio(KivoCommunityEventAudioType::EndPopupWindowIn);
}

// ---------------------------------------------------------------- reward unlocked

void KivoCommunityEventRewardUnlockedElements::Init() {
    popupType = KivoCommunityEventPopupType::RewardUnlocked;
    // The rewards are not known yet: the controller hands them over through SetRewardsToPreview
    // after the layouts were made.
    KivoCommunityEventElementsBase::Init();
    if (!ActiveEvent()) return;
    if (previewButton) {
        previewButton->onClick.RemoveAllListeners();
        previewButton->onClick.AddListener({this, &KivoCommunityEventRewardUnlockedElements::PreviewClicked});
    }
}

void KivoCommunityEventRewardUnlockedElements::PreviewClicked() {
    // Until rewards were handed over there is nothing to preview, and a tap does nothing.
    if (!rewards) return;
    // The callbacks run after this method has returned, when the popup may be gone, so they test
    // this reference before closing it.
    Ref<KivoCommunityEventRewardUnlockedElements> self(this);
    auto close = [self] {
        if (self) self->WillClosePopup();
    };
    KivoCommunityEventManager::PreviewRewards(&*rewards, close, close);
}

void KivoCommunityEventRewardUnlockedElements::SetRewardsToPreview(const KivoCommunityEventTierRewards& tierRewards) {
    // Lets go of the earlier preview before loading the next, since a layout can be given rewards
    // more than once.
    resources.Unload();
    rewards = tierRewards;
    resources.Load({rewards->GetPreviewDefinitionForRewards()});
}

void KivoCommunityEventRewardUnlockedController::Init(const KivoLayout* currentLayout,
                                                      const KivoLayout* supportedLayouts) {
    KivoCommunityEventControllerBase::Init(currentLayout, supportedLayouts);
    // Needs the layouts made by the call above, because the rewards are handed to each of them.
    if (SetupForNextUnlock()) return;
    // Made to be shown: a dismissal asked before the popup stands is refused, so it is asked again then.
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // Stays true when there is no UI manager or it refuses the dismissal; ViewWasShown then asks
    // again. An accepted dismissal leaves it false, so there is no second request.
    closeWhenShown_ = !ui || !ui->DismissView(this, {}, {}, true, true, true);
}

void KivoCommunityEventRewardUnlockedController::ViewWasShown() {
    if (!closeWhenShown_) return;
    // Cleared before the request, so the dismissal is repeated once at most.
    closeWhenShown_ = false;
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

// Returns false without changing the event or the layouts when there is no unlock to show; the
// caller then closes the popup.
bool KivoCommunityEventRewardUnlockedController::SetupForNextUnlock() {
    Shared<KivoCommunityEventData> event = ActiveEvent();
    if (!event) return false;
    const int tier = event->GetTierForNextUnlockPopup();
    KivoCommunityEventVariant* variant = event->GetSelectedVariant();
    // A negative tier means that no popup is due. With three tiers, 0 to 2 pass, while -1 and 3
    // are turned down before the index is used.
    if (tier < 0 || !variant || variant->tierRewards.empty() ||
        static_cast<size_t>(tier) >= variant->tierRewards.size())
        return false;
    ForEachLayout([&](KivoCommunityEventRewardUnlockedElements& element) {
        element.SetRewardsToPreview(variant->tierRewards[static_cast<size_t>(tier)]);
    });
    // Marked as the popup is set up, not when it closes, so the search for the next unlock made at
    // dismissal already finds this tier flagged.
    event->SetFlagAt(event->hasShownUnlockedPopupForTier, tier);
    didInitializeProperly = true;
    return true;
}

void KivoCommunityEventRewardUnlockedController::InitLayoutMadeLater(
    KivoCommunityEventRewardUnlockedElements& element) {
    const KivoCommunityEventRewardUnlockedElements* shown = currentlyDisplayedElement();
    // Copies the rewards on show instead of asking for the next unlock, because their tier is
    // already flagged and a new search could land on a different one.
    if (shown && shown != &element && shown->rewards) element.SetRewardsToPreview(*shown->rewards);
}

void KivoCommunityEventRewardUnlockedController::ViewWasDismissed() {
    // Copied first because the base class destroys this popup's node in the next call, and the
    // member should not be read after that.
    const bool followOn = didInitializeProperly;
    KivoCommunityEventControllerBase::ViewWasDismissed();
    // Leads on to the next unlocked tier, one popup after another, until none is due. A popup that
    // found nothing to show does not ask, which keeps empty popups from calling up one another.
    if (followOn)
        if (KivoCommunityEventManager* manager = KivoCommunityEventManager::Find())
            manager->ShowNextUnlockedPopupIfNeeded();
}
