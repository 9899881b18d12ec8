/*
 * Declares a scroll indicator whose alpha follows a two-value state and a countdown.
 */
#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Image;
class ScrollView;

/// A scroll indicator that fades in while its scroll view moves and out a while after it stops.
class KivoFadingScrollbar : public Behaviour {
    CORVANE_OBJECT(KivoFadingScrollbar, Behaviour)
  public:
    enum class State : uint8_t { Showing = 0, Hiding = 1 };

    Ref<ScrollView> targetScrollingArea;
    Ref<Image> targetImage;
    Color colorVisible = Color::white();
    bool showOnEnable = false;
    // Seconds counted from the latest scroll event, fade-in included: at the defaults the bar is
    // opaque after about 0.33, starts fading at 0.5 and is gone a second later.
    float hideWaitDuration = 0.5f;
    float fadeInSpeed = 3;
    float fadeOutSpeed = 1;
    State curState = State::Hiding;
    Color curColor = Color::white();
    float timeUntilHide = 0;
    // Guards against adding the listener twice.
    bool hasSubscribed = false;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

  private:
    void OnScrolled(Vector2 value);
};
ENUM_NAMES(KivoFadingScrollbar::State, Showing, Hiding)
