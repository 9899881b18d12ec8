/*
 * Shows the versus banner and drives it through intro, idle and outro. ShowPlayfieldState stores
 * two callbacks, fills in the labels and faces, then plays the intro. Both the intro's end and
 * Skip lead to ReachIdle, which runs onIdle, plays the outro and then runs onCompletion. A caller
 * waiting on these callbacks is let go at once when there is no focused event.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyVSView.h"

#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyBracketViews.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyZoomedBracketView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TeamView) { r.Field("participants", &TeamView::participants); }

REFLECT(TavoTimedTourneyVSView) {
    using V = TavoTimedTourneyVSView;
    // The animator and the two callbacks are not listed: OnCreated looks up the animator
    // component, and ShowPlayfieldState sets the callbacks.
    r.Field("_layoutType", &V::_layoutType);
    r.Field("titleLabel", &V::titleLabel);
    r.Field("subTitleLabel", &V::subTitleLabel);
    r.Field("participantsByTeam", &V::participantsByTeam);
    r.Field("qualifierOnlyObjects", &V::qualifierOnlyObjects);
    r.Field("finalOnlyObjects", &V::finalOnlyObjects);
    r.Field("skipButton", &V::skipButton);
}

void TavoTimedTourneyVSView::OnCreated() {
    if (!animator.animator) animator.animator = Ref<KivoAnimatorComponent>(GetComponent<KivoAnimatorComponent>());
}

void TavoTimedTourneyVSView::OnStart() {
    if (skipButton) skipButton->onClick.AddListener({this, &TavoTimedTourneyVSView::Skip});
}

void TavoTimedTourneyVSView::ShowPlayfieldState(Callback argOnIdle, Callback argOnCompletion) {
    // Stored before the check for an event, because the early exit below runs the members, not the
    // arguments.
    onIdle = std::move(argOnIdle);
    onCompletion = std::move(argOnCompletion);
    TavoTimedTourneyManager* manager = TavoTimedTourneyManager::instance();
    TavoTimedTourneyEventInstance* focused = manager ? manager->focusedEvent() : nullptr;
    if (!focused) {
        TavoTimedTourneyGuardedCall(onIdle);
        TavoTimedTourneyGuardedCall(onCompletion);
        return;
    }
    const bool isFinal = focused->GetTypedProgressArchive().IsPlayingOrWillPlayFinalMatch();
    PopulateContent(isFinal);
    if (auto d = focused->GetTypedEventDefinition())
        TavoTimedTourneyAudioHooks::PlayIfSet(isFinal ? d->tourneyAudioHooks.vsFinal
                                                      : d->tourneyAudioHooks.vsQualifier);
    // The delegate's owner is this view: once it is gone the rest of the banner never runs.
    animator.PlayWithExit(VSAnimation::ANIM_INTRO, {this, [this] {
                                                        // From here on a press would cancel the outro and
                                                        // run onIdle a second time, so the button is
                                                        // switched off before idle is reached.
                                                        if (skipButton) skipButton->setInteractable(false);
                                                        ReachIdle();
                                                    }});
}

void TavoTimedTourneyVSView::ReachIdle() {
    TavoTimedTourneyGuardedCall(onIdle);
    animator.PlayWithExit(VSAnimation::ANIM_OUTRO, {this, [this] { TavoTimedTourneyGuardedCall(onCompletion); }});
}

void TavoTimedTourneyVSView::PopulateContent(bool isFinal) {
    TavoTimedTourneyManager* manager = TavoTimedTourneyManager::instance();
    TavoTimedTourneyEventInstance* focused = manager ? manager->focusedEvent() : nullptr;
    if (titleLabel)
        titleLabel->setText(KivoLocalization::Get(
            LocKey::TavoKey(isFinal ? "Tavo_TTO_TOURNAMENT_FINAL" : "Tavo_TTO_TOURNAMENT_QUALIFIER")));
    // Without a manager the text becomes empty, yet the node is still switched on.
    if (subTitleLabel) {
        subTitleLabel->setText(manager ? manager->GetPlayfieldBannerSubText() : std::string());
        subTitleLabel->node().SetActive(true);
    }
    // Teams and faces are paired by index, and both loops stop at the shorter list. With three
    // avatars and two participants, the third avatar is not touched.
    if (focused)
        if (Match* match = focused->GetTypedProgressArchive().GetInProgressOrNextMatch())
            for (size_t i = 0; i < participantsByTeam.size() && i < match->teams.size(); ++i) {
                const Shared<Team>& team = match->teams[i];
                if (!team) continue;
                if (!participantsByTeam[i]) continue;
                const auto& faces = participantsByTeam[i]->participants;
                for (size_t j = 0; j < faces.size() && j < team->participants.size(); ++j)
                    if (faces[j]) faces[j]->Populate(team->participants[j]);
            }
    for (const Ref<Node>& n : finalOnlyObjects)
        if (n) n->SetActive(isFinal);
    for (const Ref<Node>& n : qualifierOnlyObjects)
        if (n) n->SetActive(!isFinal);
}

void TavoTimedTourneyVSView::Skip() {
    // The intro's exit callback is dropped here. If it also ran, ReachIdle would be entered twice:
    // once from the intro and once from the idle state played below.
    animator.CancelAnimations(true);
    if (skipButton) skipButton->setInteractable(false);
    animator.PlayWithExit(VSAnimation::ANIM_IDLE, {this, [this] { ReachIdle(); }});
}

void TavoTimedTourneyVSView::ClearAllAnimations(bool ignoreCallbacks) { animator.CancelAnimations(ignoreCallbacks); }
