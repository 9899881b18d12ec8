/*
 * Frames a target rect with four shades by turning its position and size into anchor fractions of
 * this object's own rect. Show and Dismiss run the same routine with the start and end values
 * swapped; each frame it sets the target's scale, colours the images and then lays out the shades.
 * The layout can also be refreshed by OnUpdate or by a check that repeats each second.
 */
#include "ui/tweens/Spotlight.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

REFLECT(Spotlight) {
    r.Field("Updates", &Spotlight::Updates);
    r.Field("LeftShade", &Spotlight::LeftShade);
    r.Field("TopShade", &Spotlight::TopShade);
    r.Field("RightShade", &Spotlight::RightShade);
    r.Field("BottomShade", &Spotlight::BottomShade);
    r.Field("CenterSpotlight", &Spotlight::CenterSpotlight);
    r.Field("TargetObject", &Spotlight::TargetObject);
    r.Field("AnimationDurationIn", &Spotlight::AnimationDurationIn);
    r.Field("AnimationDurationOut", &Spotlight::AnimationDurationOut);
    r.Field("StartingScale", &Spotlight::StartingScale);
    r.Field("EndingScale", &Spotlight::EndingScale);
    r.Field("StartingOpacity", &Spotlight::StartingOpacity);
    r.Field("EndingOpactiy", &Spotlight::EndingOpactiy);
    r.Field("Red", &Spotlight::Red);
    r.Field("Green", &Spotlight::Green);
    r.Field("Blue", &Spotlight::Blue);
    // Show has three overloads, so the cast is needed to pick the one without arguments.
    r.Op("Show", static_cast<void (Spotlight::*)()>(&Spotlight::Show));
    r.Op("Dismiss", &Spotlight::Dismiss);
}

namespace {
// Gives an empty reference when the image is missing or its transform is not a rect, which is why
// the layout tests each shade.
Ref<RectTransform> RectOf(const Ref<Image>& image) {
    if (!image) return nullptr;
    return Ref<RectTransform>(dynamic_cast<RectTransform*>(&image->node().transform()));
}
}  // namespace

// The shade rects are looked up once here. Assigning another image later changes what gets
// coloured but not which rect is laid out.
void Spotlight::OnCreated() {
    thisRectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(&node().transform()));
    _leftRT = RectOf(LeftShade);
    _topRT = RectOf(TopShade);
    _rightRT = RectOf(RightShade);
    _bottomRT = RectOf(BottomShade);
}

void Spotlight::OnEnabled() {
    thisRectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(&node().transform()));
    MyCanvas = Ref<Canvas>(GetComponentInParent<Canvas>(true));
}

void Spotlight::Show(Vector2 screenPoint) {
    // Dismiss leaves the node inactive, so it is switched on again before the routine starts.
    node().SetActive(true);
    if (TargetObject) TargetObject->setPosition(Vector3(screenPoint.x, screenPoint.y, 0));
    animate(true);
}

void Spotlight::Show(const Transform& target) {
    Vector3 p = target.position();
    Show(Vector2(p.x, p.y));
}

void Spotlight::Show() {
    node().SetActive(true);
    animate(true);
}

void Spotlight::Dismiss() {
    // The node stays active until the closing animation has run, since hiding it is the completion
    // step. The lambda holds its own reference and tests it before use.
    animate(false, [self = Ref<Spotlight>(this)] {
        if (self) self->node().SetActive(false);
    });
}

// With opacities 0 and 0.8, forward runs from 0 to 0.8 and backward from 0.8 to 0. Both begin at
// the configured values, not at what is currently on screen.
void Spotlight::animate(bool forward, std::function<void()> completion) {
    if (forward)
        StartRoutine(Animate(StartingOpacity, EndingOpactiy, StartingScale, EndingScale, AnimationDurationIn,
                             std::move(completion)));
    else
        StartRoutine(Animate(EndingOpactiy, StartingOpacity, EndingScale, StartingScale, AnimationDurationOut,
                             std::move(completion)));
}

void Spotlight::ApplyColours(float opacity) {
    Color centre(static_cast<float>(Red) / 255.0f, static_cast<float>(Green) / 255.0f,
                 static_cast<float>(Blue) / 255.0f, opacity);
    // Each shade channel is one minus the centre's: a Red of 51 gives 0.2 in the centre and 0.8 in
    // the shades. The default of 255 gives a white centre and black shades. Opacity is shared.
    Color shade(1 - centre.r, 1 - centre.g, 1 - centre.b, opacity);
    if (CenterSpotlight) CenterSpotlight->setColor(centre);
    for (auto* image : {&LeftShade, &TopShade, &RightShade, &BottomShade})
        if (*image) (*image)->setColor(shade);
}

Task Spotlight::Animate(float startOpacity, float endOpacity, float startScale, float endScale, float duration,
                        std::function<void()> completion) {
    if (TargetObject) TargetObject->setLocalScale(Vector3(startScale, startScale, 1));
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        // Time is added before the fraction is taken, and the clamp makes the last pass land on
        // the end values. With a duration of 1 and frames of 0.4, t is 0.4, 0.8 and then 1 instead
        // of 1.2.
        float t = Mathf::Clamp01(elapsed / duration);
        float scale = startScale + (endScale - startScale) * t;
        if (TargetObject) TargetObject->setLocalScale(Vector3(scale, scale, 1));
        ApplyColours(startOpacity + (endOpacity - startOpacity) * t);
        // Must come after the scale is set, because the layout reads it back from the target.
        updateSize();
        co_await NextFrame{};
    }
    if (completion) completion();
}

void Spotlight::updateSize() {
    if (!thisRectTransform || !TargetObject) return;
    // Scale, size and position are reset first because the rect measured below has to be the one
    // with these neutral values.
    thisRectTransform->setLocalScale(Vector3(1, 1, 1));
    thisRectTransform->setSizeDelta(Vector2(0, 0));
    thisRectTransform->setLocalPosition(Vector3(0, 0, 0));

    Vector3 position = TargetObject->localPosition();
    Rect opening = TargetObject->rect();
    Vector3 scale = TargetObject->localScale();
    Rect own = thisRectTransform->rect();
    float W = own.width, H = own.height;
    // Width and height are divisors below, so an empty rect keeps the previous anchors.
    if (W <= 0 || H <= 0) return;

    // Half the own size shifts the origin from the centre to the lower left corner. In a rect 1000
    // wide, a target at x 100 with width 200 and scale 1 gives cx 600 and hw 100, so left is 0.5
    // and right is 0.7.
    float cx = position.x + W / 2, hw = opening.width * scale.x / 2;
    float left = (cx - hw) / W, right = (cx + hw) / W;
    float cy = position.y + H / 2, hh = opening.height * scale.y / 2;
    float top = (cy + hh) / H, bottom = (cy - hh) / H;

    // The side shades take the full height and the top and bottom ones fill only the span between
    // them, so the four do not overlap. The outer anchors of the side shades are not touched here.
    if (_leftRT) _leftRT->setAnchorMax(Vector2(left, 1));
    if (_rightRT) _rightRT->setAnchorMin(Vector2(right, 0));
    if (_topRT) {
        _topRT->setAnchorMin(Vector2(left, top));
        _topRT->setAnchorMax(Vector2(right, 1));
    }
    if (_bottomRT) {
        _bottomRT->setAnchorMin(Vector2(left, 0));
        _bottomRT->setAnchorMax(Vector2(right, bottom));
    }
}

// Lays out once and schedules the next round. Once the object is inactive or disabled the chain
// ends, and it has to be called again to resume.
void Spotlight::rollingUpdateSize() {
    if (!isActiveAndEnabled()) return;
    updateSize();
    StartRoutine(RollAgain(), "rollingUpdateSize");
}

Task Spotlight::RollAgain() {
    co_await Seconds(1.0f);
    rollingUpdateSize();
}

void Spotlight::OnUpdate() {
    // Updates refreshes the layout every frame, while needsUpdate asks for a single refresh and is
    // then cleared.
    if (Updates || needsUpdate) {
        updateSize();
        needsUpdate = false;
    }
}
