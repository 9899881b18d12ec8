#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"

class Graphic;
class KivoIDimmableViewShared;
class KivoUIGraphicColorTweener;

/// The full-screen translucent graphic behind a popup; a tap on it is reported to the view.
class KivoBackgroundDimmer : public Behaviour, public PointerClickHandler {
    CORVANE_OBJECT(KivoBackgroundDimmer, Behaviour)
  public:
    using OnBackgroundDimmerClicked = Delegate<void(KivoBackgroundDimmer*)>;

    static constexpr float OVER_SIZE_DIM_SCALE = 2.0f;
    static Color DEFAULT_GLOBAL_END_COLOR;

    OnBackgroundDimmerClicked onClicked;
    Ref<Graphic> target;
    bool useCustomEndColor = false;
    Color endColor{0, 0, 0, 0.5f};
    float tweenDuration = 0.2f;
    float tweenDelay = 0;
    /// Framework easings by value; 20 is IOSEaseOut.
    int32_t tweenEasingTypeIn = 20;
    int32_t tweenEasingTypeOut = 20;
    bool isFirstDim = true;
    /// Made at start and reused for every fade.
    Shared<KivoUIGraphicColorTweener> tweener;

    bool isVisible() const;
    void Dim(bool instant);
    void Clear(bool instant);
    /// The look of a full-screen cover: opaque black, slower, cubic.
    void SetupSpecialFullscreenDim();
    Color GetEndColor() const;
    virtual void OnEventTriggerClicked();

    void OnPointerClick(PointerEvent& e) override;

  protected:
    void OnStart() override;
    void OnDisabled() override;
    void EnsureTweener();
    void Fade(Color from, Color to, int32_t easing);
    void FadeFinished();
};

/// One dimmer for every shared-dimmable view: it sits directly under the topmost user.
class KivoBackgroundDimmerShared : public KivoBackgroundDimmer {
    CORVANE_OBJECT(KivoBackgroundDimmerShared, KivoBackgroundDimmer)
  public:
    struct DimUser {
        KivoIDimmableViewShared* user = nullptr;
        int32_t uiDepth = 0;
        OnBackgroundDimmerClicked delOnTouch;
    };
    std::vector<DimUser> users;

    void AddUser(KivoIDimmableViewShared* user, OnBackgroundDimmerClicked onTouch, bool forceInstantDim);
    void RemoveUser(KivoIDimmableViewShared* user);
    void OnEventTriggerClicked() override;
};
