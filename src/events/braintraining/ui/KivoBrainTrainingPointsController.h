#pragma once
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class CanvasGroup;
class Image;
struct KivoAudioHook;
class KivoBrainTrainingAnimationConfig;
class KivoCountdownTimer;
class KivoTweenSequenceController;
class RectTransform;
class Sprite;
class Transform;

/// One flying point: a brain picture that the points controller reuses.
class KivoBrainTrainingPointIcon : public Behaviour {
    CORVANE_OBJECT(KivoBrainTrainingPointIcon, Behaviour)
  public:
    Ref<Image> iconImage;
    Ref<RectTransform> iconRectTransform;
    Ref<CanvasGroup> iconCanvasGroup;

    void SetIconImage(const Shared<Sprite>& sprite);
    /// Unset, the icon's own rectangle and group.
    RectTransform* GetIconRectTransform() const;
    CanvasGroup* GetIconCanvasGroup() const;
};

/// Flies the event's points to where they count: a card point to the table's events button, a
/// mini-game point to the mini game's brain. Icons are pooled; the events button is brought to the
/// front while it is a target and put back once the last flight ends.
class KivoBrainTrainingPointsController : public Behaviour {
    CORVANE_OBJECT(KivoBrainTrainingPointsController, Behaviour)
  public:
    using Action = Delegate<void()>;

    std::vector<Ref<KivoBrainTrainingPointIcon>> pointsIconPool;
    std::vector<Shared<KivoTweenSequenceController>> pointRewardSequences;
    Shared<KivoCountdownTimer> playfieldButtonDismissalTimer;

    const KivoBrainTrainingAnimationConfig* animationConfig() const;

    /// `wasPointAwarded` is false when the tier's card points were already full.
    virtual void HandleCardPointAwarded(Vector2 cardCanvasPosition, bool wasPointAwarded, Action animationStartCb);
    void HandleMiniGamePointAwarded(Vector2 canvasStartPosition, Transform* pointIconParent,
                                    Transform* eventButtonTransform, Action onAnimationComplete);
    /// Mini-game flights count too.
    bool IsAnimatingCardPoints() const { return !pointRewardSequences.empty(); }
    void HandleScreenSizeChanged() { CancelAllAnimations(); }
    void CancelAllAnimations();

    Shared<KivoTweenSequenceController> CreatePointAnimationSequence(
        Vector2 startingCanvasPosition, Transform* pointIconParent, const Shared<Sprite>& pointIconSprite,
        Transform* eventButtonTransform, bool pointAwarded, bool shouldCleanUpPlayfieldButton,
        const KivoAudioHook* onTweenBeganAudioHook, Action onAnimationComplete);
    KivoBrainTrainingPointIcon* FetchBrainIconFromPool();
    KivoBrainTrainingPointIcon* InstantiatePointIcon();
    void PrepareBrainIconForAnimation(KivoBrainTrainingPointIcon& icon, Vector2 startingPosition);
    void CleanUpPointsAnimation(KivoBrainTrainingPointIcon* icon, bool shouldCleanUpPlayfieldButton);
    void ResetPlayfieldButtonState();
};
