#pragma once
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

/// Keeps its rectangle inside the screen's safe area (away from notches and rounded corners) by
/// setting its anchors to the safe area's fraction of the screen. Its parent should fill the canvas.
class SafeArea : public Behaviour {
    CORVANE_OBJECT(SafeArea, Behaviour)
  public:
    bool applyLeft = true, applyRight = true, applyTop = true, applyBottom = true;

    /// The safe area in screen pixels (origin bottom-left); the whole screen until the host sets one.
    static Rect screenSafeArea();
    static void SetScreenSafeArea(const Rect& pixels);
    static void ResetStatics();

    void Apply();

  protected:
    void OnEnabled() override;
    void OnLateUpdate() override;

  private:
    Rect applied_{-1, -1, -1, -1};
    Vector2 appliedScreen_{-1, -1};
};
