/*
 * Plays the reply bubble in and out for whichever layout is on display, and wires the button and
 * position in all layouts. Opening activates the controller's node before it starts the in clip;
 * closing plays the out clip, and a countdown as long as that clip then switches the node off. The
 * button and position callbacks are passed in by the caller, so standard exceptions they throw are
 * logged here and go no further.
 */
#include "social/emotes/TavoReplyBubbleController.h"

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/buttons/KivoButton.h"

REFLECT(TavoReplyBubbleElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using E = TavoReplyBubbleElement;
    r.Field("_layoutType", &E::_layoutType);
    r.Field("button", &E::button);
    r.Field("inAnim", &E::inAnim);
    r.Field("outAnim", &E::outAnim);
    r.Field("replyBubbleAnimation", &E::replyBubbleAnimation);
}

REFLECT(TavoReplyBubbleController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &TavoReplyBubbleController::layoutPrefabs);
}

namespace {
// Clips are played by name, so one the player doesn't know yet is added under its own name first.
// A null clip leaves the player as it was.
void PlayNow(ClipPlayer& player, const Shared<AnimationClip>& clip) {
    if (!clip) return;
    if (!player.state(clip->name())) player.AddClip(clip);
    player.Play(clip->name());
}
}  // namespace

void TavoReplyBubbleElement::AnimateIn() {
    if (replyBubbleAnimation) PlayNow(*replyBubbleAnimation, inAnim);
}

void TavoReplyBubbleElement::AnimateOut(Delegate<void()> onComplete) {
    if (!replyBubbleAnimation) return;
    PlayNow(*replyBubbleAnimation, outAnim);
    const float length = outAnim ? outAnim->length() : 0.0f;
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return;
    timers->StartCountdownTimer(length, {this, [onComplete](KivoTimerBase&) {
                                             try {
                                                 onComplete();
                                             } catch (const std::exception& e) {
                                                 KivoLogger::LogException(e);
                                             }
                                         }});
}

void TavoReplyBubbleController::InitButtons(const Delegate<void()>& openEmoteMenuAction) {
    ForEachLayout([&](TavoReplyBubbleElement& e) {
        if (!e.button) return;
        // Clearing first makes a repeated call replace the action instead of stacking it, so one
        // tap runs it once.
        e.button->onClick.RemoveAllListeners();
        e.button->onClick.AddListener({this, [openEmoteMenuAction] {
                                           try {
                                               openEmoteMenuAction();
                                           } catch (const std::exception& ex) {
                                               KivoLogger::LogException(ex);
                                           }
                                       }});
    });
}

void TavoReplyBubbleController::SetEmoteBubbleRectTransformState(
    const std::function<void(RectTransform&)>& bubblePositionFunction) {
    if (!bubblePositionFunction) return;
    ForEachLayout([&](TavoReplyBubbleElement& e) {
        if (auto* rect = e.node().transformAs<RectTransform>()) {
            // Caught inside the loop, so a failure in one layout doesn't keep the others from
            // being placed.
            try {
                bubblePositionFunction(*rect);
            } catch (const std::exception& ex) {
                KivoLogger::LogException(ex);
            }
        }
    });
}

void TavoReplyBubbleController::OpenReplyBubbleFtue() {
    node().SetActive(true);
    if (TavoReplyBubbleElement* element = currentlyDisplayedElement()) element->AnimateIn();
    isShowing_ = true;
}

void TavoReplyBubbleController::CloseReplyBubbleFtue() {
    // Drops at once, while the node stays active until the countdown ends, so isShowing() is
    // already false during the out clip.
    isShowing_ = false;
    if (TavoReplyBubbleElement* element = currentlyDisplayedElement())
        element->AnimateOut({this, [this] { node().SetActive(false); }});
}
