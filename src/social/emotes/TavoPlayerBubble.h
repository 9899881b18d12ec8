#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "social/emotes/TavoIEmoteMenuBlockedUI.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class AnimationClip;
class ClipPlayer;
class Image;
class Label;
class LayoutElement;
class RectTransform;
class KivoFrameTimer;
class KivoTweenSequenceController;
class TavoEmoteRequest;

/// One seat's speech bubble: an emote picture or banter line for a while, or a bid text until
/// hidden. At most one request waits; it shows on the next tick.
class TavoPlayerBubble : public Behaviour, public TavoIEmoteMenuBlockedUI {
    CORVANE_OBJECT(TavoPlayerBubble, Behaviour)
  public:
    Ref<Image> emoteImage;
    Ref<Label> emoteText;
    Shared<AnimationClip> inAnim;
    Shared<AnimationClip> outAnim;
    Ref<ClipPlayer> emoteAnimation;
    Ref<LayoutElement> textEmoteMultilineComponent;
    Shared<KivoTweenSequenceController> emoteTweenSequence;
    Shared<TavoEmoteRequest> pendingEmoteRequest;
    bool shouldBeShowing = false;
    Shared<KivoFrameTimer> showEmoteNextFrameTimer;

    void OnEmoteMenuShown() override;
    void OnEmoteMenuHid() override;
    virtual void PlayQueuedEmote();
    virtual void PlayQueuedGameSpecificEmote() { PlayQueuedEmote(); }
    virtual void CancelCurrentEmote(bool isUndoCancel);
    void OnDestroyed() override;

    /// Queues the request; refused for emote 0, while an emote shows, or against a pending one of
    /// equal or higher priority.
    bool TryPlayEmote(const Shared<TavoEmoteRequest>& request);
    void ShowText(const std::string& text);
    void Hide();
    bool IsVisible() const { return shouldBeShowing; }
    bool IsAnimationPlaying() const;
    float GetInAndOutAnimationTime() const;

    /// The emote's sound from the emote sound table, in shuffled order for a list.
    static void PlayDefaultSoundForEmote(int emoteId);
    /// Long texts wrap: the multi-line component is on when the text is longer than the limit.
    void UpdateMultilineComponent(const std::string& text, int maxChars);

  protected:
    void QueueClip(const Shared<AnimationClip>& clip);
    static float ClipLength(const Shared<AnimationClip>& clip);
    void StopFrameTimer();
    /// Lets the shown emote's sequence go from inside its last step. The sequence still has to see
    /// that step end, finish and call back, so it is kept until the next one is let go.
    void ReleaseEndedTweenSequence();

  private:
    Shared<KivoTweenSequenceController> endedTweenSequence_;
};

/// One layout's bubbles, indexed by seat.
class TavoPlayerBubblesElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoPlayerBubblesElement, Behaviour)
  public:
    using BubblePositionFunction = std::function<void(RectTransform&)>;

    KivoLayout _layoutType;
    std::vector<Ref<TavoPlayerBubble>> playerBubbles;

    const KivoLayout& layoutType() const override { return _layoutType; }
    /// Makes the bubbles.
    virtual void Init() = 0;

    /// Null for a seat outside the bubbles.
    TavoPlayerBubble* GetBubble(int seat) const;
    bool TryPlayEmote(int seat, const Shared<TavoEmoteRequest>& request);
    void CancelCurrentEmote(int seat, bool isUndoCancel);
    void ShowText(int seat, const std::string& text);
    void Hide(int seat);
    float GetInAndOutAnimationTime(int seat) const;
    void HideAllBubbles();
    void SetEmoteBubbleRectTransformState(int bubbleIndex, const BubblePositionFunction& bubblePositionFunction);
};

/// The seats' bubbles of every layout; plays in the shown layout, hides and cancels in all.
class TavoPlayerBubblesController : public KivoMultiLayoutUI<TavoPlayerBubblesElement> {
    CORVANE_OBJECT(TavoPlayerBubblesController, Behaviour)
  public:
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    bool TryPlayEmote(int seat, const Shared<TavoEmoteRequest>& request);
    void CancelCurrentEmote(int seat, bool isUndoCancel);
    void ShowBidText(int seat, const std::string& text);
    void HideBubble(int seat);
    void HideAllBubbles();
    void SetEmoteBubbleRectTransformState(
        int index, const TavoPlayerBubblesElement::BubblePositionFunction& bubblePositionFunction);
    float GetInAndOutAnimationTime(int seat) const;
    std::vector<TavoPlayerBubble*> GetBubblesAssociatedWithPlayerIndex(int seat) const;
    TavoPlayerBubble* GetActiveLayoutBubbleOfSpecificPlayer(int seat) const;
};
