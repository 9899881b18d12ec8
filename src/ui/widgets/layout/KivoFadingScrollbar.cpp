/*
 * Drives an image's alpha from scroll events. OnScrolled only sets the state and restarts the
 * countdown; OnUpdate runs the countdown down, switches to Hiding when it expires and moves the
 * alpha towards the state's end. The subscription lasts from OnEnabled to OnDisabled.
 */
#include "ui/widgets/layout/KivoFadingScrollbar.h"

#include <algorithm>

#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/ScrollView.h"

REFLECT(KivoFadingScrollbar) {
    r.OwnNode(false);
    r.Field("targetScrollingArea", &KivoFadingScrollbar::targetScrollingArea);
    r.Field("targetImage", &KivoFadingScrollbar::targetImage);
    r.Field("colorVisible", &KivoFadingScrollbar::colorVisible);
    r.Field("showOnEnable", &KivoFadingScrollbar::showOnEnable);
    r.Field("hideWaitDuration", &KivoFadingScrollbar::hideWaitDuration);
    r.Field("fadeInSpeed", &KivoFadingScrollbar::fadeInSpeed);
    r.Field("fadeOutSpeed", &KivoFadingScrollbar::fadeOutSpeed);
}

void KivoFadingScrollbar::OnEnabled() {
    curColor = colorVisible;
    // Only the colour of colorVisible is used; its alpha is replaced here and then runs between 0
    // and 1.
    curColor.a = 0;
    if (targetImage) targetImage->setColor(curColor);
    curState = State::Hiding;
    if (!hasSubscribed && targetScrollingArea) {
        targetScrollingArea->onValueChanged.AddListener({this, &KivoFadingScrollbar::OnScrolled});
        hasSubscribed = true;
    }
    if (showOnEnable) {
        curState = State::Showing;
        timeUntilHide = hideWaitDuration;
    }
}

void KivoFadingScrollbar::OnDisabled() {
    if (hasSubscribed && targetScrollingArea)
        targetScrollingArea->onValueChanged.RemoveListener({this, &KivoFadingScrollbar::OnScrolled});
    // Cleared even if the scroll view is gone, so the next OnEnabled can subscribe again.
    hasSubscribed = false;
}

void KivoFadingScrollbar::OnScrolled(Vector2) {
    curState = State::Showing;
    timeUntilHide = hideWaitDuration;
}

void KivoFadingScrollbar::OnUpdate() {
    // Unscaled time keeps the fade running while game time is slowed or paused.
    float dt = Time::unscaledDeltaTime();
    if (timeUntilHide > 0) {
        timeUntilHide -= dt;
        if (timeUntilHide <= 0) curState = State::Hiding;
    }
    float speed = curState == State::Showing ? fadeInSpeed : -fadeOutSpeed;
    float alpha = std::clamp(curColor.a + dt * speed, 0.0f, 1.0f);
    // Once the alpha rests at a limit, the image is no longer touched each frame.
    if (!Mathf::Approximately(alpha, curColor.a)) {
        curColor.a = alpha;
        if (targetImage) targetImage->setColor(curColor);
    }
}
