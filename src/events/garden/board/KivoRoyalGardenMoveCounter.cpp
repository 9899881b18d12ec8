/*
 * Shows the number of watering cans left, answers taps on that number with a tooltip, and builds
 * the wiggle tween for the counter. Init wires the button to the press handler, so it has to run
 * before taps are answered. The displayed number is only what SetMoveCount was last given, while
 * the press handler asks the events manager for the current count.
 */
#include "events/garden/board/KivoRoyalGardenMoveCounter.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/render/Camera.h"
#include "engine/text/TextMesh.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/KivoWorldSpaceButton2D.h"

REFLECT(KivoRoyalGardenMoveCounter) {
    using T = KivoRoyalGardenMoveCounter;
    r.Field("moveCounter", &T::moveCounter);
    r.Field("animationController", &T::animationController);
    r.Field("moveCounterButton", &T::moveCounterButton);
    r.Op("OnMoveCounterButtonPressed", &T::OnMoveCounterButtonPressed);
}

void KivoRoyalGardenMoveCounter::Init() {
    if (moveCounterButton)
        moveCounterButton->AddOnClickListener({this, &KivoRoyalGardenMoveCounter::OnMoveCounterButtonPressed});
}

void KivoRoyalGardenMoveCounter::SetMoveCount(int32_t count) {
    // The label never shows a negative number: a count of -2 is stored and displayed as 0. The
    // stored value is updated even when there is no label.
    currentlyDisplayedMoveCount = count < 0 ? 0 : count;
    if (moveCounter) moveCounter->setText(Format("{0}", currentlyDisplayedMoveCount));
}

Shared<KivoEngineAnimationTweener> KivoRoyalGardenMoveCounter::GetMoveCounterWiggle(float delay,
                                                                                    Delegate<void()> onComplete) {
    auto tween = MakeShared<KivoEngineAnimationTweener>(animationController, delay);
    // The listener is attached only for a set callback; the caller gets a usable tween either way.
    if (onComplete.isSet())
        tween->onTweenCompleted += {this, [onComplete] { DelegateExtensions::InvokeNullCheck(onComplete); }};
    return tween;
}

void KivoRoyalGardenMoveCounter::OnMoveCounterButtonPressed(Vector2) {
    auto screen = KivoRoyalGardenScreen::instance();
    if (!screen) return;
    auto manager = KivoRoyalGardenEventsManager::instance();
    // The week can end under the open garden; without one there is no can to count.
    const bool noCans = !manager || !manager->activeEvent() || manager->GetCurrentWateringCanCount() < 1;
    screen->TryShowTooltipForTouchInput(KivoLocalization::Get(noCans ? kivo_royal_garden_texts::NO_WATERING_CANS
                                                                     : kivo_royal_garden_texts::MOVE_COUNTER_HELP));
}

// The hit test goes through the garden screen's own camera, so a missing button, screen or camera
// counts as a miss.
bool KivoRoyalGardenMoveCounter::DoesMoveCounterButtonContainScreenPoint(Vector2 screenPoint) {
    auto screen = KivoRoyalGardenScreen::instance();
    if (!moveCounterButton || !screen || !screen->screenCamera) return false;
    return moveCounterButton->ContainsScreenPoint(screenPoint, *screen->screenCamera);
}
