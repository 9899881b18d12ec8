/*
 * Shows a winner or loser banner by setting its title, hiding the subtitle and playing the
 * matching animation. ShowState picks the variant and both variants go through Show, which passes
 * the completion callback to the animator. PlaceOver lines the ribbon up with another element.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyBannerView.h"

#include "dynamicevents/tourney/ui/TavoTimedTourneyZoomedBracketView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoTimedTourneyBannerView) {
    r.Field("titleLabel", &TavoTimedTourneyBannerView::titleLabel);
    r.Field("subTitleLabel", &TavoTimedTourneyBannerView::subTitleLabel);
    r.Field("ribbon", &TavoTimedTourneyBannerView::ribbon);
}

void TavoTimedTourneyBannerView::OnCreated() {
    // An animator that is already set is kept; otherwise the component is looked up here.
    if (!animator.animator) animator.animator = Ref<KivoAnimatorComponent>(GetComponent<KivoAnimatorComponent>());
}

void TavoTimedTourneyBannerView::ShowState(State state, Callback onCompletion) {
    switch (state) {
        case State::Loser:
            ShowLoserState(std::move(onCompletion));
            return;
        case State::Winner:
            ShowWinnerState(std::move(onCompletion));
            return;
    }
    // Reached only for a value that is neither state; the callback still runs, so a caller waiting
    // for it can go on.
    TavoTimedTourneyGuardedCall(onCompletion);
}

void TavoTimedTourneyBannerView::ShowWinnerState(Callback onCompletion) {
    Show("CONGRATULATIONS", BannerAnimation::ANIM_WINNER, std::move(onCompletion));
}

void TavoTimedTourneyBannerView::ShowLoserState(Callback onCompletion) {
    Show("LOSSES", BannerAnimation::ANIM_LOSER, std::move(onCompletion));
}

void TavoTimedTourneyBannerView::Show(const char* titleKey, const char* stateName, Callback onCompletion) {
    if (titleLabel) titleLabel->setText(KivoLocalization::Get(LocKey::KivoKey(titleKey)));
    if (subTitleLabel) {
        subTitleLabel->setText("");
        subTitleLabel->node().SetActive(false);
    }
    // The lambda keeps its own copy of the callback, since the animation may end after Show has
    // returned.
    animator.PlayWithExit(stateName, {this, [onCompletion] { TavoTimedTourneyGuardedCall(onCompletion); }});
}

void TavoTimedTourneyBannerView::ClearAllAnimations(bool ignoreCallbacks) {
    animator.CancelAnimations(ignoreCallbacks);
}

void TavoTimedTourneyBannerView::PlaceOver(const RectTransform& target) {
    if (!ribbon) return;
    // Only its height follows the target; across, the ribbon keeps its place.
    const auto corners = target.GetWorldCorners();
    Vector3 at = ribbon->position();
    // Halfway between the heights of the first two corners: 100 and 180 give 140.
    at.y = (corners[0].y + corners[1].y) / 2;
    ribbon->setPosition(at);
}
