#pragma once
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class Sprite;
class KivoBackgroundDimmer;
class KivoCanvasGroupAlphaTweener;
class KivoPresentationParams;

/// A small popup (text and an optional icon) next to the button that opened it, kept inside an
/// area; it fades in and out and can sit above a full-screen dimmer with a live copy of its button.
class TavoTooltipView : public Behaviour, public KivoIPresentableUIView, public KivoIDimmableView {
    CORVANE_OBJECT(TavoTooltipView, Behaviour)
  public:
    Ref<CanvasGroup> tooltipGroup;
    Ref<Label> label;
    Ref<Image> rewardIcon;
    Ref<RectTransform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<KivoBackgroundDimmer> _dimmer;
    Ref<Node> originalDimmerParent;
    Ref<Node> tooltipOriginalParent;
    Ref<Button> originalTooltipSource;
    Ref<Node> aboveDimmerCopy;
    bool renderAboveEverything = false;
    Shared<KivoCanvasGroupAlphaTweener> alphaTweener;

    void Init(RectTransform& bounds, KivoBackgroundDimmer* dimmer, Button* source, std::string_view text,
              Shared<Sprite> icon, bool renderAboveEverything, bool extendUpward);
    /// Shifts the tooltip sideways (and by what the box asks vertically) to stay inside `bounds`.
    static void MoveTooltipInBounds(TavoTooltipView& tooltip, RectTransform& bounds, bool extendUpward);
    void ClearTweens();
    void ResetDimmerUI();

    // The view stack's side.
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override { return presentationParams.get(); }
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override;

  protected:
    void OnDestroyed() override;

  private:
    void Fade(float from, float to, float duration, int easing);
};
