/*
 * Declares a scene component that holds the widgets of a challenger's reveal and offers single
 * steps on them, such as fading a group or hiding all of them. A caller typically hides the
 * groups, resets the silhouette, sets picture and name and then starts the fades it has asked for.
 */
#pragma once
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class CanvasGroup;
class Image;
class KivoCanvasGroupAlphaTweener;
class Label;
class RectTransform;
class Sprite;

/// The pieces of the challenger's reveal: a title, a silhouette that lights up into the avatar,
/// and the name. It sequences nothing itself.
class TavoDailyChallengerRevealAnimationWidget : public Behaviour {
    CORVANE_OBJECT(TavoDailyChallengerRevealAnimationWidget, Behaviour)
  public:
    static constexpr const char* CHALLENGER_SHADER_BRIGHTNESS_NAME = "_HsvBright";

    Ref<CanvasGroup> rootCanvasGroup;
    Ref<CanvasGroup> yourChallengerTitleCanvasGroup;
    Ref<CanvasGroup> challengerSilhouetteCanvasGroup;
    Ref<CanvasGroup> challengerNameCanvasGroup;
    Ref<RectTransform> challengerSilhouetteRectTransform;
    Ref<Image> challengerAvatarImage;
    Ref<Label> challengerAvatarName;
    // Together with the two fields below, the resting pose as found in OnCreated; nothing else in
    // the class writes them.
    Vector3 challengerSilhouetteOriginalPosition;
    // Starts at one and not at zero, because a zero scale would make the silhouette vanish if it
    // were ever applied.
    Vector3 challengerSilhouetteOriginalScale = Vector3::one();
    /// Degrees, each in 0-360.
    Vector3 challengerSilhouetteOriginalRotation;

    void SetChallengerAvatarImage(const Shared<Sprite>& sprite);
    void SetChallengerNameText(const std::string& text);
    void SetAvatarImageBrightnessValue(float value);
    /// Made, not started: the caller starts it.
    Shared<KivoCanvasGroupAlphaTweener> AlphaFadeInChallengerSilhouette(const Ref<CanvasGroup>& group, bool fadeIn,
                                                                        float duration, float delay,
                                                                        KivoITweener::TweenEasing easing);
    // Relies on OnCreated having recorded the pose.
    void ResetChallengerSilhouetteState();
    void HideAllCanvasGroups();

  protected:
    void OnCreated() override;
};
