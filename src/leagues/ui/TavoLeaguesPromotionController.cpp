/*
 * Fills the promotion popup, plays its confetti and sees it through to its close. The controller's
 * Init prepares every layout and gives each button an action that leads to Dismiss. Dismiss only
 * asks the UI manager to close the view; the follow-up work happens in the view callbacks, first
 * the continuation in ViewWillBeDismissed and then the destruction in ViewWasDismissed. Texts and
 * badge come from the leagues manager, and the steps that depend on it are skipped when there is
 * none.
 */
#include "leagues/ui/TavoLeaguesPromotionController.h"

#include <string>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto PROMOTED_HEADER = LocKey::TavoKey("LEAGUES_PROMOTED_HEADER");
constexpr auto PROMOTED_BUTTON = LocKey::TavoKey("LEAGUES_PROMOTED_BUTTON");
constexpr auto CHAMPION_SERIES = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_SERIES");
}  // namespace

REFLECT(TavoLeaguesPromotionElement) {
    using E = TavoLeaguesPromotionElement;
    r.OwnNode(false);
    r.Field("_layoutType", &E::_layoutType);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("headerLabel", &E::headerLabel);
    r.Field("leagueInfoLabel", &E::leagueInfoLabel);
    r.Field("optionalLeagueDescriptionLabel", &E::optionalLeagueDescriptionLabel);
    r.Field("holletLeaguesBadge", &E::holletLeaguesBadge);
    r.Field("confettiParticles", &E::confettiParticles);
    r.Field("nextButton", &E::nextButton);
    // Registers the click handler under a string name next to the fields. The compiler does not
    // compare the string with the method, so keep both in step when renaming.
    r.Op("HandleNextButtonClicked", &E::HandleNextButtonClicked);
}

REFLECT(TavoLeaguesPromotionController) {
    using C = TavoLeaguesPromotionController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

// ---------------------------------------------------------------- element

void TavoLeaguesPromotionElement::Init(Action dismissAction) {
    SetHeaderLabel(KivoLocalization::GetTranslatedValue(PROMOTED_HEADER));
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Both the badge and the manager are needed here. If either is missing the badge keeps
    // whatever it showed before, and the rest of the popup is still filled in.
    if (holletLeaguesBadge && leagues)
        holletLeaguesBadge->SetUpLeagueBadgeIcon(leagues, leagues->GetHumanPlayerCurrentLeagueTier(),
                                                 leagues->GetChampionsSeries(), true);
    // A champions tier past its first series names the series after the title.
    if (leagues)
        if (Shared<TavoLeaguesTierDefinition> tier = leagues->GetCurrentLeagueTier()) {
            std::string info = tier->tierTitle.Get();
            // In the champions tier, series 1 shows the title alone, while series 3 adds a comma
            // and the translated series text built with 3. Outside that tier the series is
            // ignored.
            if (leagues->IsInChampionsTier() && leagues->GetChampionsSeries() > 1)
                info += ", " + KivoLocalization::Get(CHAMPION_SERIES, leagues->GetChampionsSeries());
            SetLeagueInfoLabel(info);
        }
    // The 0 is only a placeholder for a missing manager. The method looks the manager up again,
    // finds none and hides the label, so no text is ever requested for that 0.
    SetOptionalLeaguePointsLabel(leagues ? leagues->GetHumanPlayerCurrentLeagueTier() : 0);
    SetNextButtonLabel(KivoLocalization::GetTranslatedValue(PROMOTED_BUTTON));
    SetNextButtonCallback(std::move(dismissAction));
}

void TavoLeaguesPromotionElement::EmitCelebrationConfettiParticles() {
    if (confettiParticles) confettiParticles->Emit(CONFETTI_BURST);
}

void TavoLeaguesPromotionElement::SetOptionalLeaguePointsLabel(int leaguesTier) {
    if (!optionalLeagueDescriptionLabel) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    std::string text;
    // The text stays empty unless points allocation is supported, and the allocation manager is
    // touched only after that check.
    if (leagues && leagues->IsPointsAllocationSupported())
        text = leagues->pointsAllocationManager->GetOptionalLeaguesPointsPromotionText(leaguesTier);
    // The label's whole node is switched off when there is no text, so no blank line is left
    // active. A later call that does have text switches it on again.
    optionalLeagueDescriptionLabel->node().SetActive(!text.empty());
    if (!text.empty()) optionalLeagueDescriptionLabel->setText(text);
}

void TavoLeaguesPromotionElement::SetNextButtonCallback(Action action) { nextAction_ = std::move(action); }

void TavoLeaguesPromotionElement::HandleNextButtonClicked() { DelegateExtensions::InvokeNullCheck(nextAction_); }

void TavoLeaguesPromotionElement::SetHeaderLabel(std::string_view text) {
    if (headerLabel) headerLabel->setText(text);
}

void TavoLeaguesPromotionElement::SetLeagueInfoLabel(std::string_view text) {
    if (leagueInfoLabel) leagueInfoLabel->setText(text);
}

void TavoLeaguesPromotionElement::SetNextButtonLabel(std::string_view text) {
    // The button and its label are separate references, and either may be unset, so both are
    // checked before the text is written.
    if (nextButton && nextButton->label) nextButton->label->setText(text);
}

// ---------------------------------------------------------------- controller

void TavoLeaguesPromotionController::Init(Action argOnCompletion) {
    // The continuation is stored before any button gets its action, so no layout can start a close
    // while the continuation is still missing.
    onCompletion = std::move(argOnCompletion);
    // Every layout is prepared, not just the visible one, so the popup has its texts and a working
    // button after a layout change. The button action captures this controller and must not be
    // called once the controller is destroyed.
    ForEachLayout([this](TavoLeaguesPromotionElement& element) { element.Init([this] { Dismiss(); }); });
    // Only the layout on screen emits confetti, and only at this point. If no layout is displayed
    // yet, the burst is skipped and not made up for here.
    if (TavoLeaguesPromotionElement* shown = currentlyDisplayedElement()) shown->EmitCelebrationConfettiParticles();
}

void TavoLeaguesPromotionController::Dismiss() {
    // Without a UI manager this does nothing and the popup stays up. The continuation is not
    // called here, because it belongs to the dismissal callback.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this, {}, {}, true, true, true);
}

void TavoLeaguesPromotionController::ViewWillBeDismissed() {
    // Logged for the dismissal as such, so closing with the back button counts just like a press
    // on the next button.
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "LeaguesLevelUpClick");
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        leagues->PlayAudio(TavoLeaguesAudioType::NewTierClosePopupSound);
    // The action is moved into a local and the member cleared before the call. If the continuation
    // causes this callback to run again, it finds an empty member and is not repeated. The
    // explicit nullptr is needed because a moved-from std::function is not guaranteed to be empty.
    Action done = std::move(onCompletion);
    onCompletion = nullptr;
    DelegateExtensions::InvokeNullCheck(done);
}

void TavoLeaguesPromotionController::ViewWasDismissed() {
    // The dimmer is cleared before the node is destroyed, while this object can still reach it.
    if (bgDim) bgDim->Clear(false);
    Destroy(&node());
}

bool TavoLeaguesPromotionController::HandleBackButtonPressed() {
    Dismiss();
    // Reports the press as handled even if Dismiss found no UI manager to close the view.
    return true;
}

KivoPresentationParams* TavoLeaguesPromotionController::GetPresentationParams() {
    TavoLeaguesPromotionElement* e = currentlyDisplayedElement();
    // The parameters belong to the layout on display, so the answer can change with the layout and
    // is null while none is displayed.
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesPromotionController::GetPresentationTarget() {
    TavoLeaguesPromotionElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
