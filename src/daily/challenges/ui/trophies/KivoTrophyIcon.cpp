/*
 * Hands one trophy stage's state to its picture, effects node, crown label and clip, skipping
 * whichever is not set. KivoTrophyMeterView works out the values and calls SetState first, then
 * the earned animation when it is due, then the crown requirement.
 */
#include "daily/challenges/ui/trophies/KivoTrophyIcon.h"

#include <string>

#include "daily/challenges/ui/trophies/KivoTrophyMonthView.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"

REFLECT(KivoTrophyIcon) {
    r.OwnNode(false);
    r.Field("trophyType", &KivoTrophyIcon::trophyType);
    r.Field("trophyView", &KivoTrophyIcon::trophyView).Required();
    r.Field("decorativeEffects", &KivoTrophyIcon::decorativeEffects);
    r.Field("crownRequirementLabel", &KivoTrophyIcon::crownRequirementLabel);
    r.Field("stateTransitionAnimation", &KivoTrophyIcon::stateTransitionAnimation);
}

// The icon's own trophyType picks the colour; a value other than Bronze, Silver or Gold logs an
// error in the conversion and loads as Invalid.
void KivoTrophyIcon::SetState(int monthId, bool isDecorated, bool disabled) {
    if (trophyView)
        trophyView->LoadTrophy(static_cast<Month>(monthId),
                               KivoTrophyMonthView::ConvertTrophyTypeToViewType(trophyType), isDecorated, disabled);
    if (decorativeEffects) decorativeEffects->SetActive(isDecorated);
}

void KivoTrophyIcon::SetCrownRequirement(int crownRequirement) {
    if (crownRequirementLabel) crownRequirementLabel->setText(std::to_string(crownRequirement));
}

void KivoTrophyIcon::PlayEarnedAnimation() {
    if (stateTransitionAnimation) stateTransitionAnimation->Play();
}
