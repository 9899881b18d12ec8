#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class AnimationClip;
class Button;
class CanvasGroup;
class ClipPlayer;
class Image;
class Label;
class Sprite;
class TavoEmoteButtonConfig;
class TavoEmoteMenuController;

/// A button of the emote menu: sends its emote or turns the page, and fades and grows in and out.
class TavoEmoteMenuButton : public Behaviour {
    CORVANE_OBJECT(TavoEmoteMenuButton, Behaviour)
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;
    using Callback = Delegate<void()>;

    Ref<Button> button;
    Ref<CanvasGroup> canvasGroup;
    Ref<Image> image;
    Shared<Sprite> menuNextPageImage;
    Ref<Label> optionalText;
    Ref<ClipPlayer> optionalAnimator;
    bool isAnimating = false;
    Ref<TavoEmoteMenuController> emoteMenuController;
    std::vector<Shared<KivoTweenerBase>> activeTweens;

    void Init(TavoEmoteMenuController* controller);
    void ConfigureEmoteButton(const Shared<TavoEmoteButtonConfig>& config);
    void EnableButton(const Shared<TavoEmoteButtonConfig>& config, Vector3 worldPosition);
    void EnableButtonWhileInvisible(const Shared<TavoEmoteButtonConfig>& config, Vector3 worldPosition);
    void DisableButton();
    void AnimateEnablingButton(const Shared<TavoEmoteButtonConfig>& config, Vector3 worldPosition, float duration,
                               float delay, TweenEasing easing, Callback onComplete = nullptr);
    void AnimateDisablingButton(float duration, float delay, TweenEasing easing, Callback onComplete = nullptr);
    void PlayAnimationClip(const Shared<AnimationClip>& clip, float delay, Callback onComplete);
    bool IsCurrentlyVisible() const;
    void CancelAnimations();

    /// The config the button was last configured with.
    const Shared<TavoEmoteButtonConfig>& config() const { return config_; }

  protected:
    void OnNextPageClicked();
    void OnEmoteClicked();
    // By identity: a completion that held its own tweens shared would keep them alive for ever.
    void RemoveTweens(const std::vector<const KivoTweenerBase*>& tweens);

  private:
    Shared<TavoEmoteButtonConfig> config_;
};
