#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"

class Camera;
class RectTransform;

/// The engine's screen orientations, as far as the UI tells them apart.
enum class KivoEngineScreenOrientation : int32_t { Portrait = 1, LandscapeLeft = 3, AutoRotation = 5 };

/// Raises a portrait or a landscape event when the view's orientation flips.
class KivoOrientationChangeEvent : public Behaviour {
    CORVANE_OBJECT(KivoOrientationChangeEvent, Behaviour)
  public:
    Ref<Camera> mainCamera;
    Event<> changedToLandscape;
    Event<> changedToPortrait;

    KivoEngineScreenOrientation currentScreenOrientation() const { return currentScreenOrientation_; }
    int viewWidth();
    int viewHeight();

  protected:
    void OnCreated() override;
    void OnRectResized() override;

  private:
    Camera* FindCamera();
    KivoEngineScreenOrientation currentScreenOrientation_ = KivoEngineScreenOrientation::AutoRotation;
};

/// Sets its rectangle's anchors to one of four rectangles: phone or tablet, portrait or landscape.
class KivoOrientationAnchors : public Behaviour {
    CORVANE_OBJECT(KivoOrientationAnchors, Behaviour)
  public:
    float portraitXMinimum = 0, portraitYMinimum = 0, portraitXMaximum = 1, portraitYMaximum = 1;
    float landscapeXMinimum = 0, landscapeYMinimum = 0, landscapeXMaximum = 1, landscapeYMaximum = 1;
    bool useTabletPortraitValues = false;
    float tabletPortraitXMinimum = 0, tabletPortraitYMinimum = 0, tabletPortraitXMaximum = 1,
          tabletPortraitYMaximum = 1;
    bool useTabletLandscapeValues = false;
    float tabletLandscapeXMinimum = 0, tabletLandscapeYMinimum = 0, tabletLandscapeXMaximum = 1,
          tabletLandscapeYMaximum = 1;
    Ref<KivoOrientationChangeEvent> orientationReference;
    bool debugIsTabletOverride = false;

    bool isTablet();
    void UpdateOrientationAnchors();
    void SetLandscapeOrientation();
    void SetPortraitOrientation();

  protected:
    void OnCreated() override;
    void OnEnabled() override;

  private:
    bool tabletChecked = false;
    bool _isTablet = false;
    Ref<RectTransform> rectTransform;
};
