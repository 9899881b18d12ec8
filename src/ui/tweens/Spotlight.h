#pragma once
#include <functional>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Task.h"
#include "engine/scene/Behaviour.h"

class Canvas;
class Image;
class RectTransform;
class Transform;

/// Darkens the screen around one rectangular opening: four shades around the target and an image
/// in it. Showing fades and scales the opening in; dismissing plays it backward, then hides.
/// It runs its own routine on the frame clock, not on tweens.
class Spotlight : public Behaviour {
    CORVANE_OBJECT(Spotlight, Behaviour)
  public:
    bool Updates = false;
    Ref<Image> LeftShade, TopShade, RightShade, BottomShade;
    Ref<Image> CenterSpotlight;
    Ref<RectTransform> TargetObject;
    Ref<Canvas> MyCanvas;
    float AnimationDurationIn = 1;
    float AnimationDurationOut = 1;
    float StartingScale = 1, EndingScale = 1;
    float StartingOpacity = 1, EndingOpactiy = 1;
    // Channels on a 0..255 scale: the centre takes them, the shades their complement.
    int Red = 255, Green = 255, Blue = 255;
    bool needsUpdate = false;

    void Show(Vector2 screenPoint);
    void Show(const Transform& target);
    void Show();
    void Dismiss();
    void animate(bool forward = true, std::function<void()> completion = nullptr);
    void updateSize();
    void rollingUpdateSize();

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnUpdate() override;

  private:
    Task Animate(float startOpacity, float endOpacity, float startScale, float endScale, float duration,
                 std::function<void()> completion);
    Task RollAgain();
    void ApplyColours(float opacity);

    Ref<RectTransform> thisRectTransform;
    Ref<RectTransform> _leftRT, _topRT, _rightRT, _bottomRT;
};
