#pragma once
#include <functional>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class AnimationClip;
class ClipPlayer;
class KivoButton;
class RectTransform;

/// One layout's reply bubble: a button over the user's seat that invites an answer.
class TavoReplyBubbleElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoReplyBubbleElement, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<KivoButton> button;
    Shared<AnimationClip> inAnim;
    Shared<AnimationClip> outAnim;
    Ref<ClipPlayer> replyBubbleAnimation;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void AnimateIn();
    /// Without an animation player nothing plays and nothing is called back.
    void AnimateOut(Delegate<void()> onComplete);
};

/// The reply bubble of every layout, shown and hidden only by the reply prompt.
class TavoReplyBubbleController : public KivoMultiLayoutUI<TavoReplyBubbleElement> {
    CORVANE_OBJECT(TavoReplyBubbleController, Behaviour)
  public:
    bool isShowing() const { return isShowing_; }

    void InitButtons(const Delegate<void()>& openEmoteMenuAction);
    void SetEmoteBubbleRectTransformState(const std::function<void(RectTransform&)>& bubblePositionFunction);
    void OpenReplyBubbleFtue();
    void CloseReplyBubbleFtue();

  private:
    bool isShowing_ = false;
};
