/*
 * Switches a rectangle's anchors between portrait and landscape values. KivoOrientationChangeEvent
 * compares the camera's pixel width and height whenever its rectangle is resized, remembers the
 * orientation and invokes an event when it changes. KivoOrientationAnchors reads that orientation
 * through orientationReference, or is told directly through its registered operations, and writes
 * the matching anchors. It applies them again each time it is enabled, because its setters do
 * nothing while it is inactive.
 */
#include "ui/views/KivoOrientationAnchors.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoOrientationChangeEvent) {
    r.OwnNode(false);
    r.Field("mainCamera", &KivoOrientationChangeEvent::mainCamera);
    r.Field("changedToLandscape", &KivoOrientationChangeEvent::changedToLandscape);
    r.Field("changedToPortrait", &KivoOrientationChangeEvent::changedToPortrait);
}

REFLECT(KivoOrientationAnchors) {
    r.OwnNode(false);
    r.Field("portraitXMinimum", &KivoOrientationAnchors::portraitXMinimum);
    r.Field("portraitYMinimum", &KivoOrientationAnchors::portraitYMinimum);
    r.Field("portraitXMaximum", &KivoOrientationAnchors::portraitXMaximum);
    r.Field("portraitYMaximum", &KivoOrientationAnchors::portraitYMaximum);
    r.Field("landscapeXMinimum", &KivoOrientationAnchors::landscapeXMinimum);
    r.Field("landscapeYMinimum", &KivoOrientationAnchors::landscapeYMinimum);
    r.Field("landscapeXMaximum", &KivoOrientationAnchors::landscapeXMaximum);
    r.Field("landscapeYMaximum", &KivoOrientationAnchors::landscapeYMaximum);
    r.Field("useTabletPortraitValues", &KivoOrientationAnchors::useTabletPortraitValues);
    r.Field("tabletPortraitXMinimum", &KivoOrientationAnchors::tabletPortraitXMinimum);
    r.Field("tabletPortraitYMinimum", &KivoOrientationAnchors::tabletPortraitYMinimum);
    r.Field("tabletPortraitXMaximum", &KivoOrientationAnchors::tabletPortraitXMaximum);
    r.Field("tabletPortraitYMaximum", &KivoOrientationAnchors::tabletPortraitYMaximum);
    r.Field("useTabletLandscapeValues", &KivoOrientationAnchors::useTabletLandscapeValues);
    r.Field("tabletLandscapeXMinimum", &KivoOrientationAnchors::tabletLandscapeXMinimum);
    r.Field("tabletLandscapeYMinimum", &KivoOrientationAnchors::tabletLandscapeYMinimum);
    r.Field("tabletLandscapeXMaximum", &KivoOrientationAnchors::tabletLandscapeXMaximum);
    r.Field("tabletLandscapeYMaximum", &KivoOrientationAnchors::tabletLandscapeYMaximum);
    r.Field("orientationReference", &KivoOrientationAnchors::orientationReference);
    r.Op("UpdateOrientationAnchors", &KivoOrientationAnchors::UpdateOrientationAnchors);
    r.Op("SetLandscapeOrientation", &KivoOrientationAnchors::SetLandscapeOrientation);
    r.Op("SetPortraitOrientation", &KivoOrientationAnchors::SetPortraitOrientation);
}

// ---- orientation change

Camera* KivoOrientationChangeEvent::FindCamera() {
    // Looked up again as long as the reference is empty, so a main camera that appears after
    // OnCreated is still found.
    if (!mainCamera) mainCamera = Ref<Camera>(Camera::main());
    return mainCamera.get();
}

void KivoOrientationChangeEvent::OnCreated() { FindCamera(); }

int KivoOrientationChangeEvent::viewWidth() {
    Camera* c = FindCamera();
    // With no camera both sizes are 0, which OnRectResized takes as neither wider nor taller.
    return c ? c->pixelWidth() : 0;
}

int KivoOrientationChangeEvent::viewHeight() {
    Camera* c = FindCamera();
    return c ? c->pixelHeight() : 0;
}

void KivoOrientationChangeEvent::OnRectResized() {
    // A resize while inactive is dropped, and the stored orientation stays as it was until the
    // next resize that arrives while active.
    if (!isActiveAndEnabled()) return;
    const int w = viewWidth(), h = viewHeight();
    // Leaves when the shape still agrees with the stored orientation. Going from 1080x1920 to
    // 1920x1080 with Portrait stored passes both tests and goes on to the landscape branch; a
    // further resize to 1920x1000 stops here.
    if ((h < w && currentScreenOrientation_ == KivoEngineScreenOrientation::LandscapeLeft) ||
        (w < h && currentScreenOrientation_ == KivoEngineScreenOrientation::Portrait))
        return;
    if (w < h) {
        // Stored before the event is invoked, so a listener that reads the orientation, as
        // UpdateOrientationAnchors does, gets the new one.
        currentScreenOrientation_ = KivoEngineScreenOrientation::Portrait;
        changedToPortrait.Invoke();
    } else {
        // LandscapeLeft stands for landscape either way round, as only the sizes are compared.
        // Equal sides end up here too.
        currentScreenOrientation_ = KivoEngineScreenOrientation::LandscapeLeft;
        changedToLandscape.Invoke();
    }
}

// ---- anchors

void KivoOrientationAnchors::OnCreated() { rectTransform = Ref<RectTransform>(node().transformAs<RectTransform>()); }

// Catches up with an orientation change that came while this was disabled.
void KivoOrientationAnchors::OnEnabled() { UpdateOrientationAnchors(); }

// The device is asked once per component and the answer kept, so later anchor updates cost only a
// flag test.
bool KivoOrientationAnchors::isTablet() {
    if (!tabletChecked) {
        tabletChecked = true;
        _isTablet = KivoUtil::IsDeviceTablet();
    }
    return _isTablet;
}

void KivoOrientationAnchors::UpdateOrientationAnchors() {
    // Portrait is the fallback: it is used with no reference and for every orientation other than
    // LandscapeLeft.
    if (orientationReference &&
        orientationReference->currentScreenOrientation() == KivoEngineScreenOrientation::LandscapeLeft)
        SetLandscapeOrientation();
    else
        SetPortraitOrientation();
}

void KivoOrientationAnchors::SetLandscapeOrientation() {
    if (!isActiveAndEnabled()) return;
    // Covers a call that comes before OnCreated has filled the reference. If there is still no
    // RectTransform, the anchors are left alone.
    if (!rectTransform) rectTransform = Ref<RectTransform>(node().transformAs<RectTransform>());
    if (!rectTransform) return;
    // A tablet without its own landscape values uses the common ones. The choice is made once for
    // both corners, so the minimum and maximum come from the same set. With X from 0.25 to 0.75,
    // the anchors span the middle half of the parent's width.
    const bool tablet = isTablet() && useTabletLandscapeValues;
    rectTransform->setAnchorMin(tablet ? Vector2{tabletLandscapeXMinimum, tabletLandscapeYMinimum}
                                       : Vector2{landscapeXMinimum, landscapeYMinimum});
    rectTransform->setAnchorMax(tablet ? Vector2{tabletLandscapeXMaximum, tabletLandscapeYMaximum}
                                       : Vector2{landscapeXMaximum, landscapeYMaximum});
}

void KivoOrientationAnchors::SetPortraitOrientation() {
    if (!isActiveAndEnabled()) return;
    if (!rectTransform) rectTransform = Ref<RectTransform>(node().transformAs<RectTransform>());
    if (!rectTransform) return;
    // Has its own switch, so a tablet may use special values in portrait and the common ones in
    // landscape.
    const bool tablet = isTablet() && useTabletPortraitValues;
    rectTransform->setAnchorMax(tablet ? Vector2{tabletPortraitXMaximum, tabletPortraitYMaximum}
                                       : Vector2{portraitXMaximum, portraitYMaximum});
    rectTransform->setAnchorMin(tablet ? Vector2{tabletPortraitXMinimum, tabletPortraitYMinimum}
                                       : Vector2{portraitXMinimum, portraitYMinimum});
}
