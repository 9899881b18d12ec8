/*
 * Shows the result of a champions week in every layout of a popup, with one branch for a promotion
 * and one for staying put. The controller's Init stores the completion and hands each element the
 * placement, the outcome and an action that calls Dismiss. The next button and the back key both
 * go through Dismiss, which only asks the UI manager to close the view. The completion runs later,
 * from ViewWillBeDismissed, and the node is destroyed in ViewWasDismissed. Tier and series are
 * read from the leagues manager during Init, so the ladder has to be up to date before that call.
 */
#include "leagues/champions/ui/TavoLeaguesChampionsTimeEndedController.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioHook.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto HEADER_PROMOTE = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_TIME_ENDED_HEADER_PROMOTE");
constexpr auto HEADER_NOT_PROMOTE = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_TIME_ENDED_HEADER_NOT_PROMOTE");
constexpr auto PROMOTED_TEXT = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_PROMOTED_TEXT");
constexpr auto NOT_PROMOTE_TEXT = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_NOT_PROMOTE_TEXT");
constexpr auto SERIES_TEXT = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_SERIES");
constexpr auto AWESOME = LocKey::KivoKey("AWESOME");
constexpr auto CLOSE = LocKey::KivoKey("CLOSE");

// Takes a pointer to a member of the hooks object, so callers name a sound without fetching the
// hooks themselves. Without a leagues manager or its hooks nothing is played.
void PlayHook(KivoAudioHook TavoLeaguesAudioHooks::*hook) {
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (TavoLeaguesAudioHooks* hooks = leagues->GetAudioHooks()) (hooks->*hook).Play();
}
}  // namespace

REFLECT(TavoLeaguesChampionsPromotionElement) {
    using E = TavoLeaguesChampionsPromotionElement;
    r.OwnNode(false);
    // The registered name has no leading underscore, unlike the member it is bound to.
    r.Field("layoutType", &E::_layoutType);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("headerLabel", &E::headerLabel);
    r.Field("championTierBadge", &E::championTierBadge);
    r.Field("godRaysEffectContainer", &E::godRaysEffectContainer);
    r.Field("championsPlacementText", &E::championsPlacementText);
    r.Field("championsNewTierText", &E::championsNewTierText);
    r.Field("confettiParticles", &E::confettiParticles);
    r.Field("nextButton", &E::nextButton);
}

REFLECT(TavoLeaguesChampionsTimeEndedController) {
    using C = TavoLeaguesChampionsTimeEndedController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

// ---------------------------------------------------------------- element

void TavoLeaguesChampionsPromotionElement::Init(int playerPlacement, bool shouldPromote, Action dismissAction) {
    SetHeaderLabel(KivoLocalization::GetTranslatedValue(shouldPromote ? HEADER_PROMOTE : HEADER_NOT_PROMOTE));
    // The manager may be absent: the badge is then left as it is and the tier name stays empty,
    // while header, placement and button are still filled in.
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The ladder has already moved a promoted user, so the badge shows the new tier.
    if (championTierBadge && leagues)
        championTierBadge->SetUpLeagueBadgeIcon(leagues, leagues->GetHumanPlayerCurrentLeagueTier(),
                                                leagues->GetChampionsSeries(), true);
    // Every layout is set up; only the one on screen is heard.
    const bool shown = node().activeSelf();
    // Both branches set the visibility of the tier text and the light container, so the state
    // those had beforehand never shows through.
    if (shouldPromote) {
        if (shown) PlayHook(&TavoLeaguesAudioHooks::championsPromotedPopup);
        std::string tierName;
        if (leagues)
            if (Shared<TavoLeaguesTierDefinition> tier = leagues->GetCurrentLeagueTier())
                tierName = tier->tierTitle.Get();
        // The series is added to the name only from the second one on. In series 1 the label is
        // the bare tier title; in series 3 it is the title, a comma and the localized series text
        // formatted with 3.
        if (leagues && leagues->IsInChampionsTier() && leagues->GetChampionsSeries() >= 2)
            tierName += ", " + KivoLocalization::Get(SERIES_TEXT, leagues->GetChampionsSeries());
        SetChampionsNewTierLabel(tierName);
        SetChampionsNewTierTextActive(true);
        SetGodraysEffectsContainerActive(true);
        SetChampionsPlacementLabel(KivoLocalization::Get(PROMOTED_TEXT, playerPlacement));
        SetNextButtonLabel(KivoLocalization::GetTranslatedValue(AWESOME));
    } else {
        if (shown) PlayHook(&TavoLeaguesAudioHooks::championsNotPromotedPopup);
        SetChampionsNewTierTextActive(false);
        SetGodraysEffectsContainerActive(false);
        SetChampionsPlacementLabel(KivoLocalization::Get(NOT_PROMOTE_TEXT, playerPlacement));
        SetNextButtonLabel(KivoLocalization::GetTranslatedValue(CLOSE));
    }
    // The wrapping lambda gives the button something callable even when dismissAction is empty,
    // since SetNextButtonCallback invokes its action unchecked.
    SetNextButtonCallback([dismiss = std::move(dismissAction)] { DelegateExtensions::InvokeNullCheck(dismiss); });
}

void TavoLeaguesChampionsPromotionElement::EmitCelebrationConfettiParticles() {
    if (confettiParticles) confettiParticles->Emit(CONFETTI_BURST);
}

void TavoLeaguesChampionsPromotionElement::SetHeaderLabel(std::string_view text) {
    if (headerLabel) headerLabel->setText(text);
}

void TavoLeaguesChampionsPromotionElement::SetChampionsNewTierLabel(std::string_view text) {
    if (championsNewTierText) championsNewTierText->setText(text);
}

void TavoLeaguesChampionsPromotionElement::SetChampionsNewTierTextActive(bool active) {
    if (championsNewTierText) championsNewTierText->node().SetActive(active);
}

void TavoLeaguesChampionsPromotionElement::SetGodraysEffectsContainerActive(bool active) {
    if (godRaysEffectContainer) godRaysEffectContainer->node().SetActive(active);
}

void TavoLeaguesChampionsPromotionElement::SetChampionsPlacementLabel(std::string_view text) {
    if (championsPlacementText) championsPlacementText->setText(text);
}

void TavoLeaguesChampionsPromotionElement::SetNextButtonLabel(std::string_view text) {
    // The button and its label are separate references, and either one may be unset.
    if (nextButton && nextButton->label) nextButton->label->setText(text);
}

void TavoLeaguesChampionsPromotionElement::SetNextButtonCallback(Action action) {
    // The action is moved into the listener, which owns it from then on. It must not be empty,
    // because calling an empty std::function throws.
    if (nextButton) nextButton->onClick.AddListener({this, [action = std::move(action)] { action(); }});
}

// ---------------------------------------------------------------- controller

void TavoLeaguesChampionsTimeEndedController::Init(int playerPlacement, bool shouldPromote, Action argOnCompletion) {
    // Only stored here: the buttons are given Dismiss, not the completion, so the caller hears
    // back through the dismissal itself. The layouts must already have been built by the inherited
    // Init, or the loop below has nothing to fill.
    onCompletion = std::move(argOnCompletion);
    ForEachLayout([this, playerPlacement, shouldPromote](TavoLeaguesChampionsPromotionElement& element) {
        element.Init(playerPlacement, shouldPromote, [this] { Dismiss(); });
    });
    // The burst comes after every element is set up and goes to the displayed layout alone. A
    // layout that takes over later, after a change of screen size, doesn't repeat it.
    if (shouldPromote)
        if (TavoLeaguesChampionsPromotionElement* shown = currentlyDisplayedElement())
            shown->EmitCelebrationConfettiParticles();
}

void TavoLeaguesChampionsTimeEndedController::Dismiss() {
    // Nothing is torn down here; sound, completion and destruction follow in the two dismissal
    // callbacks below.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

void TavoLeaguesChampionsTimeEndedController::ViewWillBeDismissed() {
    // The closing sound is the same for both outcomes and comes before the completion, so whatever
    // the completion does cannot delay it.
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        leagues->PlayAudio(TavoLeaguesAudioType::NewTierClosePopupSound);
    // Emptying the member before the call makes the completion run at most once, even if it leads
    // back into this method. The node still exists at this point, as it is destroyed only in
    // ViewWasDismissed.
    Action done = std::move(onCompletion);
    onCompletion = nullptr;
    DelegateExtensions::InvokeNullCheck(done);
}

void TavoLeaguesChampionsTimeEndedController::ViewWasDismissed() {
    // The dimmer is cleared before the node is destroyed, while this view still holds a usable
    // reference to it.
    if (bgDim) bgDim->Clear(true);
    Destroy(&node());
}

bool TavoLeaguesChampionsTimeEndedController::HandleBackButtonPressed() {
    // Takes the same route as the next button, so the completion is not skipped when the user
    // leaves with the back key.
    Dismiss();
    return true;
}

KivoPresentationParams* TavoLeaguesChampionsTimeEndedController::GetPresentationParams() {
    // Null while no layout is displayed; otherwise the parameters are those of the current layout.
    TavoLeaguesChampionsPromotionElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesChampionsTimeEndedController::GetPresentationTarget() {
    TavoLeaguesChampionsPromotionElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
