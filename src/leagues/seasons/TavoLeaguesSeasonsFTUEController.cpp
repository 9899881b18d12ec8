/*
 * Runs the popup that introduces seasons, from its texts to its removal. The controller's Init
 * hands every layout a callback to Dismiss, and a layout fills its labels from the user's current
 * tier. A press on the close button plays a sound and calls back into Dismiss, which asks the UI
 * manager to take the popup away and then runs the completion. Once the view is gone,
 * ViewWasDismissed destroys the node, so a popup object serves for one showing.
 */
#include "leagues/seasons/TavoLeaguesSeasonsFTUEController.h"

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoLeaguesSeasonsFTUEElements) {
    using E = TavoLeaguesSeasonsFTUEElements;
    r.OwnNode(false);
    r.Field("layoutType", &E::_layoutType);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("popupHeaderText", &E::popupHeaderText);
    r.Field("popupSubHeaderText", &E::popupSubHeaderText);
    r.Field("popupBodyText", &E::popupBodyText);
    r.Field("closeButton", &E::closeButton);
    // Exposes the click handler by name; the code here does not attach it to closeButton itself.
    r.Op("HandleCloseButtonClicked", &E::HandleCloseButtonClicked);
}

REFLECT(TavoLeaguesSeasonsFTUEController) {
    using C = TavoLeaguesSeasonsFTUEController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

namespace {
// Takes a pointer to member so that callers name the hook without having the hooks object. Without
// a manager or hooks it stays silent.
void PlaySeasonsHook(KivoAudioHook TavoLeaguesAudioHooks::*hook) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr) (hooks->*hook).Play();
}

void SetText(const Ref<Label>& label, const std::string& text) {
    // A layout may leave out a label; its text is then skipped.
    if (label) label->setText(text);
}
}  // namespace

// ---------------------------------------------------------------- layout

void TavoLeaguesSeasonsFTUEElements::Init(Action onCompletion) {
    // Everything below copes with a missing manager: the tier names become empty strings and the
    // ordinary body text is used.
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    Shared<TavoLeaguesTierDefinition> current = leagues ? leagues->GetCurrentLeagueTier() : nullptr;
    SetText(popupHeaderText, KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_FTUE_HEADER")));
    SetText(popupSubHeaderText, KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_FTUE_SUBHEADER"),
                                                      current ? current->gemTierName.Get() : std::string()));
    // The tests run from left to right, so the tier is looked up only once both manager and
    // configuration are known to exist.
    const bool finalGroup =
        leagues && leagues->leaguesConfiguration &&
        leagues->leaguesConfiguration->IsLeaguesTierInTheFinalGemTier(leagues->GetHumanPlayerCurrentLeagueTier());
    if (finalGroup) {
        // This text takes no tier name, so the milestone is looked up only in the other branch.
        SetText(popupBodyText, KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_FTUE_GRANDMASTER_BODY_TEXT")));
    } else {
        Shared<TavoLeaguesTierDefinition> milestone = leagues ? leagues->GetLeaguesMilestoneTierDefinition() : nullptr;
        SetText(popupBodyText, KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_FTUE_BODY"),
                                                     milestone ? milestone->gemTierName.Get() : std::string()));
    }
    onClose_ = std::move(onCompletion);
}

void TavoLeaguesSeasonsFTUEElements::HandleCloseButtonClicked() {
    // The sound comes before the callback because the callback starts the dismissal. Repeated
    // presses are stopped in Dismiss, not here, so the sound can play again.
    PlaySeasonsHook(&TavoLeaguesAudioHooks::seasonsFtuePopupDone);
    DelegateExtensions::InvokeNullCheck(onClose_);
}

// ---------------------------------------------------------------- controller

void TavoLeaguesSeasonsFTUEController::Init(Action argOnCompletion) {
    onCompletion = std::move(argOnCompletion);
    // All layouts get the callback, not just the displayed one, so closing still works after the
    // screen changes to another layout.
    ForEachLayout([this](TavoLeaguesSeasonsFTUEElements& element) { element.Init([this] { Dismiss(); }); });
}

void TavoLeaguesSeasonsFTUEController::Dismiss() {
    // Once only: a second press while the popup leaves runs nothing.
    if (dismissing_) return;
    // Never set back to false: an instance can be dismissed once, and another showing needs a new
    // one.
    dismissing_ = true;
    // Moved into a local first, so the completion no longer depends on this object while it runs.
    // The member is then set to null because a moved-from std::function is left in an unspecified
    // state.
    Action done = std::move(onCompletion);
    onCompletion = nullptr;
    // A missing UI manager does not stop the completion. The completion also does not wait for
    // ViewWasDismissed, so the popup may still be leaving when it runs.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    DelegateExtensions::InvokeNullCheck(done);
}

void TavoLeaguesSeasonsFTUEController::ViewWillBeShown() {
    PlaySeasonsHook(&TavoLeaguesAudioHooks::seasonsFtuePopupAppear);
}

void TavoLeaguesSeasonsFTUEController::ViewWillBeDismissed() {
    ForEachLayout([](TavoLeaguesSeasonsFTUEElements& element) { element.OnViewWillBeDismissed(); });
}

void TavoLeaguesSeasonsFTUEController::ViewWasDismissed() {
    // Cleared before the node is destroyed, while the reference to the dimmer can still be reached
    // through this object.
    if (bgDim) bgDim->Clear(false);
    Destroy(&node());
}

KivoPresentationParams* TavoLeaguesSeasonsFTUEController::GetPresentationParams() {
    TavoLeaguesSeasonsFTUEElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesSeasonsFTUEController::GetPresentationTarget() {
    TavoLeaguesSeasonsFTUEElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
