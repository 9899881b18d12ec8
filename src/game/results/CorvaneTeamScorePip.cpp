/*
 * Shows one marker's points as text and picks the animator flag that fills it; SetPoints goes
 * before PlayFillAnimation, which reads the stored points.
 */
#include "game/results/CorvaneTeamScorePip.h"

#include "engine/base/Format.h"
#include "engine/ui/Label.h"

REFLECT(CorvaneTeamScorePip) {
    r.Field("pointsText", &CorvaneTeamScorePip::pointsText);
    r.Field("animator", &CorvaneTeamScorePip::animator);
}

void CorvaneTeamScorePip::SetPoints(int value) {
    points_ = value;
    if (pointsText) pointsText->setText(value >= 1 ? Format("+{0}", value) : std::string());
}

void CorvaneTeamScorePip::PlayFillAnimation(bool forceSpecial) {
    if (!animator) return;
    if (points_ > 0 || forceSpecial)
        animator->SetBool(ANIM_SPECIAL, true);
    else
        animator->SetBool(ANIM_ON, true);
}

// Leaves points_ and its text alone, so the container pairs it with SetPoints(0).
void CorvaneTeamScorePip::Reset() {
    if (!animator) return;
    animator->SetBool(ANIM_ON, false);
    animator->SetBool(ANIM_SPECIAL, false);
}
