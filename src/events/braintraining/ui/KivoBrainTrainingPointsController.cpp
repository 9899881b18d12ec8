/*
 * Flies brain icons from the spot where a point was won to an event button, which then pulses, or
 * shakes if no point was given. The card and mini game handlers both build their flight with
 * CreatePointAnimationSequence, which borrows an icon from the pool, then list it in
 * pointRewardSequences and start it. When a flight is cleaned up it leaves that list and its icon
 * goes back to the pool. The list also tells a card flight whether it is the last one running, and
 * so whether the playfield button may be reset, either at once or through
 * playfieldButtonDismissalTimer.
 */
#include "events/braintraining/ui/KivoBrainTrainingPointsController.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/braintraining/ui/KivoBrainTrainingAnimationConfig.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/minigames/KivoMiniGameBase.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoMotionTweeners.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoBrainTrainingPointIcon) {
    using T = KivoBrainTrainingPointIcon;
    r.OwnNode(false);
    r.Field("iconImage", &T::iconImage);
    r.Field("iconRectTransform", &T::iconRectTransform);
    r.Field("iconCanvasGroup", &T::iconCanvasGroup);
}

REFLECT(KivoBrainTrainingPointsController) { r.OwnNode(false); }

namespace {
using Step = BrainTrainingAnimationParams;

// Gives an empty Ref while the hub feature is unavailable, so callers need a single null test for
// both cases.
Ref<KivoEventsHubManager> Hub() {
    return KivoEventsHubManager::IsFeatureAvailable() ? KivoEventsHubManager::instance() : Ref<KivoEventsHubManager>();
}

Ref<KivoBrainTrainingEventsManager> Manager() { return KivoBrainTrainingEventsManager::instance(); }

// Walks from manager to active event to definition and gives null as soon as one link is missing.
// Both handlers then go on with a null sprite instead of dropping the flight.
Shared<KivoBrainTrainingEventAssets> ActiveAssets() {
    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    Shared<KivoBrainTrainingEventInstance> active = manager ? manager->activeEvent() : nullptr;
    Shared<KivoBrainTrainingEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    return definition ? definition->brainTrainingEventAssets() : nullptr;
}

// A missing config times every step at its defaults.
const KivoBrainTrainingAnimationConfig& Config(const KivoBrainTrainingAnimationConfig* config) {
    // Being a function-level static, the defaults outlive the call, so the returned reference
    // stays valid for the caller.
    static const KivoBrainTrainingAnimationConfig defaults;
    return config ? *config : defaults;
}
}  // namespace

// ---------------------------------------------------------------- an icon

void KivoBrainTrainingPointIcon::SetIconImage(const Shared<Sprite>& sprite) {
    if (iconImage) iconImage->setSprite(sprite);
}

// Prefers the field set on the icon and falls back to the transform of its own node.
RectTransform* KivoBrainTrainingPointIcon::GetIconRectTransform() const {
    return iconRectTransform ? iconRectTransform.get() : node().transformAs<RectTransform>();
}

// Looks the component up on the node when the field is unset. The lookup may find nothing, which
// is why PrepareBrainIconForAnimation tests the result.
CanvasGroup* KivoBrainTrainingPointIcon::GetIconCanvasGroup() const {
    return iconCanvasGroup ? iconCanvasGroup.get() : node().GetComponent<CanvasGroup>();
}

// ---------------------------------------------------------------- the flights

const KivoBrainTrainingAnimationConfig* KivoBrainTrainingPointsController::animationConfig() const {
    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    return manager ? manager->animationConfig.get() : nullptr;
}

// Launches the flight of a card game point towards the playfield button. animationStartCb runs
// when the sequence starts, so it is not called on the paths that return early.
void KivoBrainTrainingPointsController::HandleCardPointAwarded(Vector2 cardCanvasPosition, bool wasPointAwarded,
                                                               Action animationStartCb) {
    // The button is reached through the hub, so a non-null button also proves that the hub is
    // there. The code further down relies on this when it uses hub without another test.
    Ref<KivoEventsHubManager> hub = Hub();
    KivoEventsPlayfieldButtonController* button = hub ? hub->eventsPlayfieldButton() : nullptr;
    if (!button) {
        KivoLogger::LogError("Unable to animate brain training points - playfield button is null");
        return;
    }
    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    // Raised so that the button is in front while icons fly to it. ResetPlayfieldButtonState sends
    // it back again.
    if (manager && manager->activeEvent()) hub->BringEventsPlayfieldButtonToFront();
    Shared<KivoBrainTrainingEventAssets> assets = ActiveAssets();
    KivoEventsPlayfieldButtonElements* layout = button->currentlyDisplayedElement();
    // Stays null when no layout is displayed or it has no root. CreatePointAnimationSequence then
    // returns null and no flight is started.
    Transform* target = layout && layout->buttonRoot ? layout->buttonRoot.get() : nullptr;

    const KivoAudioHook* arrival = nullptr;
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance()) {
        const std::vector<KivoAudioHook>& sounds = hooks->cardGameCelebrationPoints;
        if (!sounds.empty()) {
            const int32_t collected = manager ? manager->cardPointsCollectedInCurrentDeal() : 0;
            // Each further point in a deal moves on to the next sound, and the last one repeats.
            // With five sounds, the first point takes index 0, the third index 2 and the ninth
            // index 4, while a count of 0 is lifted from -1 to 0. The empty test above is needed
            // because the upper bound would otherwise be -1, below the lower one.
            arrival = &sounds[size_t(std::clamp(collected - 1, 0, int32_t(sounds.size()) - 1))];
        }
    }
    Ref<KivoBrainTrainingPointsController> self(this);
    Shared<KivoTweenSequenceController> sequence = CreatePointAnimationSequence(
        cardCanvasPosition, &transform(), assets ? assets->playfieldPointSprite() : nullptr, target, wasPointAwarded,
        true, arrival, {this, [wasPointAwarded] {
                            // Runs from the flight's cleanup. The toast is shown just for a card
                            // that gave no point.
                            if (wasPointAwarded) return;
                            if (Ref<KivoBrainTrainingEventsManager> events = Manager())
                                events->ShowPlayfieldButtonToast();
                        }});
    if (!sequence) return;
    // Subscribed before StartSequence, so a start raised inside that call still reaches the
    // caller.
    sequence->onSequenceStarted +=
        Delegate<void()>{this, [animationStartCb] { DelegateExtensions::InvokeNullCheck(animationStartCb); }};
    // Listed before it starts, because the cleanup looks for the sequence here. An entry added
    // after its own cleanup would stay behind, and the button reset waits for an empty list.
    pointRewardSequences.push_back(sequence);
    sequence->StartSequence();
}

// Launches the flight of a mini game point. The caller supplies the icon's parent and the target,
// the target always pulses, and the playfield button is left alone by the cleanup.
void KivoBrainTrainingPointsController::HandleMiniGamePointAwarded(Vector2 canvasStartPosition,
                                                                   Transform* pointIconParent,
                                                                   Transform* eventButtonTransform,
                                                                   Action onAnimationComplete) {
    Shared<KivoBrainTrainingEventAssets> assets = ActiveAssets();
    // The mini game hands out the sound that ends this point's flight, one after another within a game.
    Ref<KivoBrainTrainingEventsManager> manager = Manager();
    KivoMiniGameBase* game = manager ? manager->GetMiniGame() : nullptr;
    const KivoAudioHook* arrival = game ? game->GetBrainPointAnimationEndedSound() : nullptr;
    Shared<KivoTweenSequenceController> sequence = CreatePointAnimationSequence(
        canvasStartPosition, pointIconParent, assets ? assets->miniGamePointSprite() : nullptr, eventButtonTransform,
        true, false, arrival, {});
    if (!sequence) {
        // With no flight to wait for, the caller is told at once, so that whatever it does after
        // the animation still happens.
        DelegateExtensions::InvokeNullCheck(onAnimationComplete);
        return;
    }
    pointRewardSequences.push_back(sequence);
    sequence->StartSequence();
    // A cancel completes the sequence too, so the caller hears of it either way.
    sequence->onSequenceCompleted = {
        this, [onAnimationComplete](bool, bool) { DelegateExtensions::InvokeNullCheck(onAnimationComplete); }};
}

// Builds one flight without starting it; the caller must list and start it. Returns null, without
// calling onAnimationComplete, when the parent, the target or an icon is missing. The stages are
// chained by absolute delays: grow, shrink, then flight with shrink-out and fade together, then
// the target's reaction. The audio hook is used just when pointAwarded is true.
Shared<KivoTweenSequenceController> KivoBrainTrainingPointsController::CreatePointAnimationSequence(
    Vector2 startingCanvasPosition, Transform* pointIconParent, const Shared<Sprite>& pointIconSprite,
    Transform* eventButtonTransform, bool pointAwarded, bool shouldCleanUpPlayfieldButton,
    const KivoAudioHook* onTweenBeganAudioHook, Action onAnimationComplete) {
    if (!pointIconParent || !eventButtonTransform) return nullptr;
    KivoBrainTrainingPointIcon* icon = FetchBrainIconFromPool();
    if (!icon) return nullptr;
    icon->node().SetParent(&pointIconParent->node(), true);
    icon->node().SetAsFirstSibling();
    icon->SetIconImage(pointIconSprite);
    // Must follow SetParent, since the positions it sets are relative to the parent.
    PrepareBrainIconForAnimation(*icon, startingCanvasPosition);

    const KivoBrainTrainingAnimationConfig& c = Config(animationConfig());
    // Both ends are read once, here. The start is right only after the icon has been placed above,
    // and a target that moves later does not bend the flight.
    const Vector3 end = eventButtonTransform->position();
    const Vector3 start = icon->transform().position();
    // Each stage begins after the full length of those before it, plus its own delay. With base
    // 0.1, g 0.3, h 0.2 and m 0.5, the shrink counts from 0.4, the flight from 0.6 and the
    // reaction from 1.1.
    const float base = c.sequenceDelay;
    const float g = c.spawnScaleUp.GetDurationDelaySum();
    const float h = c.spawnScaleDown.GetDurationDelaySum();
    // Takes the longest of the three parts that run side by side, so the target reacts once the
    // slowest has ended.
    const float m = std::max({c.iconToPlayfieldButtonPosition.GetDurationDelaySum(),
                              c.outroScaleDown.GetDurationDelaySum(), c.outroFadeOut.GetDurationDelaySum()});
    Ref<Transform> iconTransform(&icon->transform());
    Ref<Transform> target(eventButtonTransform);
    auto uniform = [](float s) { return Vector3{s, s, s}; };

    auto sequence = MakeShared<KivoTweenSequenceController>();
    // The target answers: a pulse with the arrival sound for a point, a shake for none.
    Shared<KivoTweenerBase> reaction;
    if (pointAwarded) {
        auto pulse = KivoScaleTweener::GetPooledTween(
            uniform(1), uniform(c.playfieldButtonScaleUpScale), target, true, c.playfieldButtonPulse.duration,
            base + g + h + m + c.playfieldButtonPulse.delay, KivoITweener::TweenEasing::Linear, nullptr,
            KivoITweener::PlayStyle::PingPongOnce);
        if (onTweenBeganAudioHook) {
            // The callback keeps a bare pointer, so the hook has to live until the pulse begins.
            KivoAudioHook* sound = const_cast<KivoAudioHook*>(onTweenBeganAudioHook);
            pulse->onTweenBegan +=
                KivoTweenerBase::OnTweenBeganCallback{this, [sound] { KivoAudioHookExtensions::PlayNullCheck(sound); }};
        }
        reaction = pulse;
    } else {
        reaction = KivoShakeTween::GetPooledTween(
            c.playfieldButtonShakeNumTimes, Vector3{c.playfieldButtonShakeDistance, 0, 0}, target,
            c.playfieldButtonShake.duration, base + g + h + m + c.playfieldButtonShake.delay);
    }
    auto grow = KivoScaleTweener::GetPooledTween(uniform(c.defaultScale), uniform(c.scaleUpScale), iconTransform, false,
                                                 c.spawnScaleUp.duration, base + c.spawnScaleUp.delay);
    // The take-off sound is tied to the end of the growth, just before the icon settles and
    // leaves. The hooks are looked up at that moment, so no pointer is held during the wait.
    grow->onTweenCompleted += KivoTweenerBase::OnTweenCompletedCallback{
        this, [] {
            if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
                KivoAudioHookExtensions::PlayNullCheck(&hooks->brainPointAnimatingToBrain);
        }};
    auto shrink = KivoScaleTweener::GetPooledTween(uniform(c.scaleUpScale), uniform(c.defaultScale), iconTransform,
                                                   false, c.spawnScaleDown.duration, base + g + c.spawnScaleDown.delay);
    // Sideways at its own height first, then onto the target.
    auto flight = KivoBezierCurvePositionTweener::GetPooledTween(
        start, Vector3{end.x, start.y, end.z}, end, iconTransform, true, c.iconToPlayfieldButtonPosition.duration,
        base + g + h + c.iconToPlayfieldButtonPosition.delay);
    // Shares its base time with the flight and the fade, so the icon can dwindle while still
    // moving; the configured delays decide how much they overlap.
    auto outro = KivoScaleTweener::GetPooledTween(uniform(c.defaultScale), uniform(0), iconTransform, false,
                                                  c.outroScaleDown.duration, base + g + h + c.outroScaleDown.delay);
    auto fade =
        KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, Ref<CanvasGroup>(icon->GetIconCanvasGroup()),
                                                    c.outroFadeOut.duration, base + g + h + c.outroFadeOut.delay);
    sequence->AddTweeners({reaction, grow, shrink, flight, outro, fade});

    Ref<KivoBrainTrainingPointIcon> flying(icon);
    KivoTweenSequenceController* raw = sequence.get();
    // The erase has to come before CleanUpPointsAnimation, which tests whether the list is empty.
    // raw is merely compared, never dereferenced; capturing the Shared pointer instead would make
    // the sequence hold itself alive.
    sequence->onSequenceCleanup = {
        this, [this, raw, flying, shouldCleanUpPlayfieldButton, onAnimationComplete](bool, bool) {
            DelegateExtensions::InvokeNullCheck(onAnimationComplete);
            std::erase_if(pointRewardSequences,
                          [raw](const Shared<KivoTweenSequenceController>& s) { return s.get() == raw; });
            CleanUpPointsAnimation(flying.get(), shouldCleanUpPlayfieldButton);
        }};
    return sequence;
}

// Takes the icon that has rested longest and discards entries whose icon no longer exists. An
// empty pool leads to a new icon, so the result is null only if making one fails.
KivoBrainTrainingPointIcon* KivoBrainTrainingPointsController::FetchBrainIconFromPool() {
    while (!pointsIconPool.empty()) {
        Ref<KivoBrainTrainingPointIcon> icon = pointsIconPool.front();
        pointsIconPool.erase(pointsIconPool.begin());
        if (icon) return icon.get();
    }
    return InstantiatePointIcon();
}

// A missing UI manager, path table, prefab or component all end in the same log line and a null
// result. The copy has no parent yet; CreatePointAnimationSequence attaches it.
KivoBrainTrainingPointIcon* KivoBrainTrainingPointsController::InstantiatePointIcon() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    Shared<Template> prefab =
        paths ? KivoLazyLoadingDefinitions::LoadTemplate(paths->brainTrainingPointIconPath) : nullptr;
    Node* copy = prefab ? Instantiate(prefab, nullptr) : nullptr;
    auto* icon = copy ? copy->GetComponent<KivoBrainTrainingPointIcon>() : nullptr;
    if (!icon) KivoLogger::LogError("The brain-training point icon could not be made from brainTrainingPointIconPath");
    return icon;
}

// Undoes what an earlier flight left on a pooled icon: inactive, alpha 0 and scale 0.
void KivoBrainTrainingPointsController::PrepareBrainIconForAnimation(KivoBrainTrainingPointIcon& icon,
                                                                     Vector2 startingPosition) {
    icon.node().SetActive(true);
    if (CanvasGroup* group = icon.GetIconCanvasGroup()) group->setAlpha(1);
    icon.transform().setLocalScale({1, 1, 1});
    // Comes before the anchored position, which it would otherwise overwrite. The anchored
    // position has just x and y, so this also clears a leftover depth.
    icon.transform().setLocalPosition({0, 0, 0});
    if (RectTransform* rect = icon.GetIconRectTransform()) rect->setAnchoredPosition(startingPosition);
}

void KivoBrainTrainingPointsController::CleanUpPointsAnimation(KivoBrainTrainingPointIcon* icon,
                                                               bool shouldCleanUpPlayfieldButton) {
    if (icon) {
        pointsIconPool.emplace_back(icon);
        icon->node().SetParent(nullptr, true);
        icon->node().SetActive(false);
    }
    // Of three overlapping card flights, the first two to end stop here and the third settles the
    // button.
    if (!shouldCleanUpPlayfieldButton || !pointRewardSequences.empty()) return;
    Ref<KivoEventsHubManager> hub = Hub();
    // If the hub wants the button shown anyway, it is reset at once. Otherwise it stays as it is
    // for playfieldButtonResetDelay first.
    if (hub && hub->ShouldShowPlayfieldButton()) {
        ResetPlayfieldButtonState();
        return;
    }
    // Stopping the earlier countdown keeps a single reset pending and restarts the wait from the
    // latest flight.
    if (playfieldButtonDismissalTimer) playfieldButtonDismissalTimer->Stop();
    playfieldButtonDismissalTimer.reset();
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    if (!timers) return;
    const float delay = Config(animationConfig()).playfieldButtonResetDelay;
    playfieldButtonDismissalTimer = timers->StartCountdownTimer(
        delay, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                          ResetPlayfieldButtonState();
                                                          playfieldButtonDismissalTimer.reset();
                                                      }});
}

void KivoBrainTrainingPointsController::ResetPlayfieldButtonState() {
    Ref<KivoEventsHubManager> hub = Hub();
    KivoEventsPlayfieldButtonController* button = hub ? hub->eventsPlayfieldButton() : nullptr;
    if (!button) return;
    hub->ResetPlayfieldButtonVisualState();
    hub->SendEventsPlayfieldButtonToBack();
    button->SetButtonVisible(true);
}

void KivoBrainTrainingPointsController::CancelAllAnimations() {
    // Each cancel cleans its flight up and drops it from the list.
    std::vector<Shared<KivoTweenSequenceController>> running = pointRewardSequences;
    // Walks a copy, since each cleanup erases from pointRewardSequences and would invalidate the
    // iteration. The erase in the loop also removes null entries, which have no cleanup of their
    // own.
    for (const Shared<KivoTweenSequenceController>& sequence : running) {
        if (sequence) sequence->CancelSequence(false, false, false);
        std::erase(pointRewardSequences, sequence);
    }
    // Has to follow the loop, because cleaning up the last card flight may have just started this
    // timer. The reset is then done directly, without the wait.
    if (playfieldButtonDismissalTimer) playfieldButtonDismissalTimer->Stop();
    playfieldButtonDismissalTimer.reset();
    ResetPlayfieldButtonState();
}
