/*
 * Supplies the steps from which a challenger's reveal is put together, leaving order and timing to
 * the caller. On creation it records the silhouette's scale, position and rotation, so that
 * ResetChallengerSilhouetteState can undo whatever an animation did to them. Fades are returned as
 * tweeners, while alpha, brightness, picture and name are set directly. Widgets that are not
 * assigned are skipped by the setters here.
 */
#include "daily/challenger/ui/TavoDailyChallengerRevealAnimationWidget.h"

#include <cmath>

#include "daily/challenger/ui/TavoDailyChallengerController.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoFloatTweeners.h"

REFLECT(TavoDailyChallengerRevealAnimationWidget) {
    using W = TavoDailyChallengerRevealAnimationWidget;
    r.Field("rootCanvasGroup", &W::rootCanvasGroup);
    r.Field("yourChallengerTitleCanvasGroup", &W::yourChallengerTitleCanvasGroup);
    r.Field("challengerSilhouetteCanvasGroup", &W::challengerSilhouetteCanvasGroup);
    r.Field("challengerNameCanvasGroup", &W::challengerNameCanvasGroup);
    r.Field("challengerSilhouetteRectTransform", &W::challengerSilhouetteRectTransform);
    r.Field("challengerAvatarImage", &W::challengerAvatarImage);
    r.Field("challengerAvatarName", &W::challengerAvatarName);
}

namespace {
// fmod keeps the sign of its input, hence the second step: -90 stays -90 and becomes 270, while
// 725 becomes 5 at once.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}
void SetAlpha(const Ref<CanvasGroup>& group, float alpha) {
    if (group) group->setAlpha(alpha);
}
}  // namespace

void TavoDailyChallengerRevealAnimationWidget::OnCreated() {
    // Without the transform the recorded values keep their defaults, which is harmless because the
    // reset tests the same reference and writes nothing.
    if (!challengerSilhouetteRectTransform) return;
    // These have to be read before an animation moves the silhouette, since the reset treats them
    // as the resting pose.
    challengerSilhouetteOriginalScale = challengerSilhouetteRectTransform->localScale();
    challengerSilhouetteOriginalPosition = challengerSilhouetteRectTransform->localPosition();
    const Vector3 euler = challengerSilhouetteRectTransform->eulerAngles();
    challengerSilhouetteOriginalRotation = Vector3(Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z));
}

void TavoDailyChallengerRevealAnimationWidget::SetChallengerAvatarImage(const Shared<Sprite>& sprite) {
    if (challengerAvatarImage) challengerAvatarImage->setSprite(sprite);
}

void TavoDailyChallengerRevealAnimationWidget::SetChallengerNameText(const std::string& text) {
    if (challengerAvatarName) challengerAvatarName->setText(text);
}

void TavoDailyChallengerRevealAnimationWidget::SetAvatarImageBrightnessValue(float value) {
    TavoDailyChallengerElements::SetImageBrightness(challengerAvatarImage.get(), value);
}

// The fade runs between fixed ends, 0 to 1 for fadeIn and 1 to 0 otherwise, and not from the
// group's present alpha: a group at 0.3 that is faded out starts from 1. It works on the group
// passed in, not just on the silhouette's.
Shared<KivoCanvasGroupAlphaTweener> TavoDailyChallengerRevealAnimationWidget::AlphaFadeInChallengerSilhouette(
    const Ref<CanvasGroup>& group, bool fadeIn, float duration, float delay, KivoITweener::TweenEasing easing) {
    return MakeShared<KivoCanvasGroupAlphaTweener>(fadeIn ? 0.0f : 1.0f, fadeIn ? 1.0f : 0.0f, group, duration, delay,
                                                   easing, nullptr, KivoITweener::PlayStyle::Once);
}

// Restores the pose only; alpha and brightness stay as the last animation left them.
void TavoDailyChallengerRevealAnimationWidget::ResetChallengerSilhouetteState() {
    if (!challengerSilhouetteRectTransform) return;
    challengerSilhouetteRectTransform->setLocalScale(challengerSilhouetteOriginalScale);
    challengerSilhouetteRectTransform->setLocalPosition(challengerSilhouetteOriginalPosition);
    challengerSilhouetteRectTransform->setEulerAngles(challengerSilhouetteOriginalRotation);
}

// The root is set to 0 along with the pieces, so raising a piece alone does not show it if it sits
// below the root. The caller has to bring up both.
void TavoDailyChallengerRevealAnimationWidget::HideAllCanvasGroups() {
    SetAlpha(rootCanvasGroup, 0);
    SetAlpha(yourChallengerTitleCanvasGroup, 0);
    SetAlpha(challengerSilhouetteCanvasGroup, 0);
    SetAlpha(challengerNameCanvasGroup, 0);
}
