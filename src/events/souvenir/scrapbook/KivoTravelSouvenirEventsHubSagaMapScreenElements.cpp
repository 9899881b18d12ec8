/*
 * Creates one layout's scrapbook and plays the animations around it: the badge flying from its map
 * node, the completion banner with its confetti, and the dismissal. CreateScrapbook has to come
 * first, as the flight and the slide-in complete at once without a scrapbook. Each running
 * animation is kept in a field, so that CancelScrapbookAnimations can end it early; the cleanup
 * callbacks clear those fields and report completion. The scrapbook reference doubles as the
 * record of whether a scrapbook is showing.
 */
#include "events/souvenir/scrapbook/KivoTravelSouvenirEventsHubSagaMapScreenElements.h"

#include "core/timers/KivoTimerManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirScrapbookAnimationConfig.h"
#include "events/souvenir/scrapbook/KivoTravelSouvenirScrapbookElements.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTravelSouvenirEventsHubSagaMapScreenElements) {
    using T = KivoTravelSouvenirEventsHubSagaMapScreenElements;
    r.Field("scrapbookPrefab", &T::scrapbookPrefab);
    r.Field("scrapbookParent", &T::scrapbookParent);
    r.Field("badgeCollectionButtonCenter", &T::badgeCollectionButtonCenter);
    r.Field("eventCompletedContainer", &T::eventCompletedContainer);
    r.Field("eventCompletedParticles", &T::eventCompletedParticles);
    r.Field("eventCompletedText", &T::eventCompletedText);
    r.Field("eventCompletedCanvasGroup", &T::eventCompletedCanvasGroup);
}

namespace {
void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&((*hooks).*hook));
}

// The defaults let the banner play and fade in a layout that has no scrapbook. They are static
// because a reference to them is returned.
const KivoTravelSouvenirScrapbookAnimationConfig& ConfigOf(const KivoTravelSouvenirScrapbookElements* scrapbook) {
    static const KivoTravelSouvenirScrapbookAnimationConfig defaults;
    return scrapbook ? scrapbook->animationConfig() : defaults;
}
}  // namespace

void KivoTravelSouvenirEventsHubSagaMapScreenElements::Configure(
    const std::string& title, const KivoEventsHubSagaMapScreenThemeConfig& theme,
    KivoIProgressionElementsDataSource* progressionDataSource) {
    KivoEventsHubSagaMapScreenElements::Configure(title, theme, progressionDataSource);
    // The banner stays hidden until AnimateEventCompletedSequence turns it on.
    if (eventCompletedContainer) eventCompletedContainer->SetActive(false);
}

// If the prefab, the parent or the expected component is missing, no reference is stored, so
// IsScrapbookShowing stays false and the later steps take their paths without a scrapbook.
void KivoTravelSouvenirEventsHubSagaMapScreenElements::CreateScrapbook(int32_t badgeStatus) {
    Shared<Template> prefab = scrapbookPrefab.LoadFromResources<Template>();
    if (!prefab || !scrapbookParent) return;
    Node* made = Instantiate(prefab, &scrapbookParent->node());
    auto* scrapbook = made ? made->GetComponent<KivoTravelSouvenirScrapbookElements>() : nullptr;
    if (!scrapbook) {
        // The instance is already in the scene under the parent, so it has to be destroyed and not
        // merely forgotten.
        if (made) Destroy(made);
        return;
    }
    scrapbookInstance_ = Ref<KivoTravelSouvenirScrapbookElements>(scrapbook);
    // The reference is set although the node is hidden, so the screen counts the scrapbook as
    // showing before it slides in.
    made->SetActive(false);
    scrapbook->Configure(badgeStatus);
}

// Moves the real badge slot, not a copy, from the map node to its place in the scrapbook while it
// grows from nothing to its full scale. Without a slot it completes at once.
void KivoTravelSouvenirEventsHubSagaMapScreenElements::StartTravelSouvenirBadgeToScrapbookAnimation(
    KivoEventsHubSagaMapLevelNode& mapNode, Camera* camera, Action onComplete) {
    KivoTravelSouvenirScrapbookElements* scrapbook = scrapbookInstance();
    Node* slotNode = scrapbook ? scrapbook->GetNewBadgeTransform() : nullptr;
    auto* slot = slotNode ? dynamic_cast<RectTransform*>(&slotNode->transform()) : nullptr;
    if (!slot) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    const KivoTravelSouvenirScrapbookAnimationConfig& config = scrapbook->animationConfig();
    // The slot leaves the scrapbook for this layout before its position and scale are read, so
    // that the flight's start and end are in the same space. It stays here after landing until
    // DismissScrapbook attaches it again.
    slot->SetParent(&transform(), true);
    const Vector3 targetPosition = slot->localPosition();
    const Vector3 targetScale = slot->localScale();
    // The souvenir starts right over the shop it was won at.
    const Vector3 viewport =
        camera ? camera->WorldToViewportPoint(mapNode.transform().position()) : Vector3{0.5f, 0.5f, 0};
    slot->setAnchorMin({viewport.x, viewport.y});
    slot->setAnchorMax({viewport.x, viewport.y});
    slot->setAnchoredPosition({0, 0});
    // With the anchors moved and the offset at zero, the slot now sits over the node. Its local
    // position is read back because the flight interpolates local positions, not anchors.
    const Vector3 startPosition = slot->localPosition();
    slot->setLocalScale(Vector3::zero());
    Ref<RectTransform> target(slot);
    const AnimationCurve& curve = scrapbook->IsKeychainBadge() ? config.badgeToScrapbookKeychainScaleCurve
                                                               : config.badgeToScrapbookStampedScaleCurve;
    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweener(MakeShared<KivoGenericTweener>(
        [target, startPosition, targetPosition](float f, bool) {
            // Unclamped, so an easing that overshoots shows: at f = 1.1 the badge is a tenth of
            // the way past its target.
            if (target) target->setLocalPosition(Vector3::LerpUnclamped(startPosition, targetPosition, f));
        },
        config.badgeFlyToScrapbookDuration, 0, config.badgeFlyEasing));
    sequence->AddTweener(MakeShared<KivoGenericTweener>(
        [target, targetScale, curve](float f, bool) {
            // An empty curve falls back to plain linear growth, half the target scale at f = 0.5.
            // The lambda holds its own copy of the curve and does not depend on the scrapbook's
            // configuration staying alive.
            if (target) target->setLocalScale(targetScale * (curve.length() > 0 ? curve.Evaluate(f) : f));
        },
        config.badgeScaleDuration, 0));
    // A plain pointer, used only for comparison. Capturing the shared pointer in the sequence's
    // own callback would make the sequence keep itself alive.
    KivoTweenSequenceController* raw = sequence.get();
    sequence->onSequenceCleanup = KivoTweenSequenceController::SequenceCallback{
        this, [this, raw, target, targetPosition, targetScale, onComplete](bool, bool) {
            // Sets the exact end pose, whatever value the curve or easing finished on or wherever
            // the flight was cut short.
            if (target) {
                target->setLocalPosition(targetPosition);
                target->setLocalScale(targetScale);
            }
            // Clears the field only if it still holds this sequence, so a later flight is not
            // dropped. onComplete comes last and finds the field already cleared.
            if (badgeToScrapbookSequenceController.get() == raw) badgeToScrapbookSequenceController = nullptr;
            DelegateExtensions::InvokeNullCheck(onComplete);
        }};
    // Stored before the start: if the sequence finished at once, its cleanup would otherwise run
    // first and the finished sequence would then be left in the field.
    badgeToScrapbookSequenceController = sequence;
    sequence->StartSequence();
}

void KivoTravelSouvenirEventsHubSagaMapScreenElements::AnimateScrapbookIn(Action onComplete) {
    if (KivoTravelSouvenirScrapbookElements* scrapbook = scrapbookInstance())
        scrapbook->AnimateScrapbookIn(std::move(onComplete));
    else
        DelegateExtensions::InvokeNullCheck(onComplete);
}

bool KivoTravelSouvenirEventsHubSagaMapScreenElements::CanPlayEventCompleted() const {
    return eventCompletedText && eventCompletedContainer && eventCompletedCanvasGroup &&
           !hasPlayedEventCompletedAnimation;
}

// Returns without calling onComplete when the banner cannot play, so a caller that waits for it
// should ask CanPlayEventCompleted first.
void KivoTravelSouvenirEventsHubSagaMapScreenElements::AnimateEventCompletedSequence(Action onComplete) {
    if (!CanPlayEventCompleted()) return;
    // Set at the start and not at the end, so a second call during the animation or after a cancel
    // does nothing.
    hasPlayedEventCompletedAnimation = true;
    const KivoTravelSouvenirScrapbookAnimationConfig& config = ConfigOf(scrapbookInstance());
    // Confetti and sound hang on this timer alone; without a timer manager the banner still
    // appears, silently and without particles.
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        eventCompletedParticlesDelay = timers->StartCountdownTimer(
            config.eventCompletedConfettiDelay, {this, [this](KivoTimerBase&) {
                                                     eventCompletedParticlesDelay = nullptr;
                                                     if (eventCompletedParticles) eventCompletedParticles->Play();
                                                     // Every layout plays the banner; the one on screen is heard.
                                                     if (node().activeInHierarchy())
                                                         PlayCore(&KivoCoreAudioHooks::travelSouvenirEventCompleted);
                                                 }});
    eventCompletedContainer->SetActive(true);
    eventCompletedText->SetActive(true);
    eventCompletedContainer->SetAsLastSibling();
    Ref<Node> text = eventCompletedText;
    Ref<CanvasGroup> group = eventCompletedCanvasGroup;
    // The start values are set by hand because the tweens begin only after a delay, during which
    // the text could otherwise be seen at full size.
    text->transform().setLocalScale(Vector3::zero());
    group->setAlpha(0);
    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweener(MakeShared<KivoGenericTweener>(
        [text](float f, bool) {
            if (text) text->transform().setLocalScale(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), f));
        },
        config.eventCompletedTextInDuration, config.eventCompletedTextInDelay, config.eventCompletedTextEasing));
    // Runs with the same duration and delay as the scaling, but without its easing, so the text
    // fades in while it grows.
    sequence->AddTweener(MakeShared<KivoGenericTweener>(
        [group](float f, bool) {
            if (group) group->setAlpha(f);
        },
        config.eventCompletedTextInDuration, config.eventCompletedTextInDelay));
    KivoTweenSequenceController* raw = sequence.get();
    sequence->onSequenceCleanup =
        KivoTweenSequenceController::SequenceCallback{this, [this, raw, onComplete](bool, bool) {
                                                          if (eventCompletedSequenceController.get() == raw)
                                                              eventCompletedSequenceController = nullptr;
                                                          DelegateExtensions::InvokeNullCheck(onComplete);
                                                      }};
    eventCompletedSequenceController = sequence;
    sequence->StartSequence();
}

// Fades the banner out on its own, so it can outlast the scrapbook that is being dismissed.
void KivoTravelSouvenirEventsHubSagaMapScreenElements::DismissEventCompleted() {
    if (!eventCompletedText || !eventCompletedContainer || !eventCompletedCanvasGroup) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The parent has to be remembered before the move below, or the cleanup would put the banner
    // back under the UI root. With no UI root it stays where it is and only comes to the front.
    eventCompletedParent_ = Ref<Node>(eventCompletedContainer->parent());
    if (RectTransform* root = ui ? ui->GetUiRoot() : nullptr) eventCompletedContainer->SetParent(&root->node(), true);
    eventCompletedContainer->SetAsLastSibling();
    Ref<CanvasGroup> group = eventCompletedCanvasGroup;
    // The fade starts from full opacity even if the banner was still fading in.
    group->setAlpha(1);
    auto fade = KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, group,
                                                            ConfigOf(scrapbookInstance()).eventCompletedTextOutDuration,
                                                            0, KivoTweenerBase::TweenEasing::Linear);
    KivoTweenerBase* raw = fade.get();
    fade->onTweenCleanup += KivoTweenerBase::OnTweenCleanupCallback{this, [this, raw](KivoTweenerBase&) {
                                                                        if (eventCompletedContainer) {
                                                                            // Hidden before it goes back to its layout, so it
                                                                            // does not show there again after the fade.
                                                                            eventCompletedContainer->SetActive(false);
                                                                            if (eventCompletedParent_)
                                                                                eventCompletedContainer->SetParent(
                                                                                    eventCompletedParent_.get(), true);
                                                                        }
                                                                        if (eventCompleteFadeOut.get() == raw)
                                                                            eventCompleteFadeOut = nullptr;
                                                                    }};
    eventCompleteFadeOut = fade;
    fade->Start();
}

void KivoTravelSouvenirEventsHubSagaMapScreenElements::DismissScrapbook(bool animate, Action onDismissed) {
    KivoTravelSouvenirScrapbookElements* scrapbook = scrapbookInstance();
    if (!scrapbook) return;
    // The flight leaves the badge as a child of this layout. It has to rejoin the scrapbook first,
    // or it would stay behind on the map when the scrapbook is destroyed or shrinks away.
    scrapbook->AttachEarnedBadgeToScrapbook();
    // Comes before the reference is cleared, because the fade takes its duration from the
    // scrapbook's configuration and would otherwise use the default.
    DismissEventCompleted();
    // The immediate path never calls onDismissed; the controller passes an empty callback for it.
    if (!animate) {
        Destroy(&scrapbook->node());
        scrapbookInstance_ = {};
        return;
    }
    scrapbook->AnimateScrapbookToBadgeButton(GetRewardsButtonRectTransform(), badgeCollectionButtonCenter.get(),
                                             {this, [this, onDismissed] {
                                                  // Cleared only once the scrapbook has reached the
                                                  // button. Until then IsScrapbookShowing stays true,
                                                  // which keeps settings and goals inert during the
                                                  // animation.
                                                  scrapbookInstance_ = {};
                                                  DelegateExtensions::InvokeNullCheck(onDismissed);
                                              }});
}

bool KivoTravelSouvenirEventsHubSagaMapScreenElements::IsScrapbookShowing() const {
    return static_cast<bool>(scrapbookInstance_);
}

void KivoTravelSouvenirEventsHubSagaMapScreenElements::CancelScrapbookAnimations() {
    if (KivoTravelSouvenirScrapbookElements* scrapbook = scrapbookInstance()) {
        scrapbook->CancelAnimations();
        // A scrapbook that was still hidden becomes visible here, so a cancel before the slide-in
        // leaves it showing.
        scrapbook->node().SetActive(true);
    }
    // A copy, not a move: the cleanup clears the field while EndTweeners is still running, and
    // this copy keeps the sequence alive until it returns.
    if (Shared<KivoTweenSequenceController> flight = badgeToScrapbookSequenceController)
        flight->EndTweeners(true, true, true, false);
    // Moved out of the fields first, so the layout no longer refers to these animations while they
    // end, and callbacks that run during the ending see empty fields.
    if (Shared<KivoTweenSequenceController> banner = std::move(eventCompletedSequenceController))
        banner->EndTweeners(true, true, true, false);
    if (Shared<KivoCountdownTimer> timer = std::move(eventCompletedParticlesDelay)) timer->Stop();
    if (Shared<KivoTweenerBase> fade = std::move(eventCompleteFadeOut)) fade->EndTween(true, true);
}

void KivoTravelSouvenirEventsHubSagaMapScreenElements::UpdateScrapbookSizing() {
    if (KivoTravelSouvenirScrapbookElements* scrapbook = scrapbookInstance()) scrapbook->UpdateSizing();
}
