/*
 * Ties one tagged placement to the cross-promotion manager. Init hides the button, subscribes to
 * the manager's ready event and sets the button up if a promotion is already there; a later event
 * for the same tag runs the set-up again. The picture is either a still texture or a video drawn
 * into a render target, and both share the same image and label. Enabling and disabling drive the
 * video and the frame-rate blocker, and destruction ends the subscription.
 */
#include "connected/crosspromo/ui/KivoCrossPromoButton.h"

#include <cmath>

#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

REFLECT(KivoCrossPromoButton) {
    using B = KivoCrossPromoButton;
    r.OwnNode(false);
    r.Field("crossPromoTag", &B::crossPromoTag);
    r.Field("button", &B::button).Required();
    r.Field("image", &B::image).Required();
    r.Field("animatedImageVideoPlayer", &B::animatedImageVideoPlayer);
    r.Field("buttonImageTransform", &B::buttonImageTransform);
    r.Op("ClickAction", &B::ClickAction);
}

namespace {
constexpr int DEFAULT_RENDER_TEXTURE_SIZE = 160;

KivoUIRectTransformSnapshotData* SnapshotUnder(Node& node) {
    return node.GetComponentInChildren<KivoUIRectTransformSnapshotData>(true);
}
}  // namespace

void KivoCrossPromoButton::Init() {
    if (image) {
        buttonImageTransform = Ref<RectTransform>(image->node().transformAs<RectTransform>());
        // Remembered before a video promotion can put its mask material on the image.
        // SetImageAndTitle restores it when a still picture follows.
        originalMaterial = image->material();
    }
    SetButtonVisible(false);
    // A ready button still listens: a later reassignment of the tags must reach
    // it.
    ListenForPromotions();
    if (IsCrossPromoButtonReady()) SetupCrossPromoButton();
}

void KivoCrossPromoButton::ListenForPromotions() {
    // A second subscription would run the set-up twice for each event. Without a manager the flag
    // stays false, so a later call can still subscribe.
    if (listening_) return;
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance()) {
        manager->CrossPromoAdReady.Subscribe({this, &KivoCrossPromoButton::CrossPromoAdReady});
        listening_ = true;
    }
}

void KivoCrossPromoButton::StopListening() {
    if (!listening_) return;
    // Cleared even when the manager is already gone, since there is then nothing left to
    // unsubscribe from.
    listening_ = false;
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance())
        manager->CrossPromoAdReady.Unsubscribe({this, &KivoCrossPromoButton::CrossPromoAdReady});
}

void KivoCrossPromoButton::CrossPromoAdReady(std::string tag) {
    // The event carries the tag of whichever promotion became ready. It is compared with the tag
    // held now, so a tag changed after Init needs no new subscription.
    if (tag == crossPromoTag) SetupCrossPromoButton();
}

bool KivoCrossPromoButton::IsCrossPromoButtonReady() {
    Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
    return manager && manager->IsCrossPromoAdReady(crossPromoTag);
}

void KivoCrossPromoButton::SetupCrossPromoButton() {
    // The test runs again here because the set-up is also reached from the event, and the
    // promotion may not be ready at that moment. A button shown earlier is then hidden.
    if (!IsCrossPromoButtonReady()) {
        SetButtonVisible(false);
        return;
    }
    SetButtonVisible(true);
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance())
        manager->PopulateCrossPromoButton(*this);
    if (button) {
        // The set-up can run many times in the button's life; without this a single tap would
        // report several clicks.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener({this, &KivoCrossPromoButton::ClickAction});
    }
}

void KivoCrossPromoButton::SetButtonVisible(bool visible) {
    if (button) button->node().SetActive(visible);
}

void KivoCrossPromoButton::ClickAction() {
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance())
        manager->CrossPromoAdClick(crossPromoTag);
}

void KivoCrossPromoButton::ImpressionAction() {
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance())
        manager->CrossPromoSpotImpression(crossPromoTag);
}

Vector2 KivoCrossPromoButton::GetCrossPromoImageSize() const {
    if (!image) return {};
    const auto* snapshot = image->node().GetComponent<KivoUIRectTransformSnapshotData>();
    if (!snapshot) return {};
    return {snapshot->width(), snapshot->height()};
}

void KivoCrossPromoButton::SetImageAndTitle(const Shared<Texture>& texture, const std::string& title) {
    if (image) {
        image->node().SetActive(true);
        image->setTexture(texture);
        // The image may still wear the mask of an earlier video.
        image->setMaterial(originalMaterial);
    }
    if (button && button->label) {
        button->label->node().SetActive(true);
        button->label->setText(title);
    }
}

void KivoCrossPromoButton::SetAnimatedImageAndTitle(const std::string& videoPath, const std::string& title,
                                                    const Shared<Material>& maskMaterial) {
    // The player is looked up on first need, so a placement with still pictures works without one.
    if (!animatedImageVideoPlayer)
        animatedImageVideoPlayer = Ref<VideoPlayer>(node().GetComponentInChildren<VideoPlayer>(true));
    if (!animatedImageVideoPlayer) {
        KivoLogger::LogErrorFormat("Attempted to setup '{0}' as an animated promo without a video player",
                                   crossPromoTag);
        return;
    }
    if (image) image->node().SetActive(true);
    if (button && button->label) button->label->node().SetActive(true);
    // The render target is made once and reused by later videos. Its size is the recorded size cut
    // to whole pixels, so 200.7 by 99.5 gives 200 by 99; without a record it is a 160 by 160
    // square.
    if (!animatedImageRenderTexture) {
        int width = DEFAULT_RENDER_TEXTURE_SIZE;
        int height = DEFAULT_RENDER_TEXTURE_SIZE;
        if (const auto* snapshot = SnapshotUnder(node())) {
            width = static_cast<int>(snapshot->width());
            height = static_cast<int>(snapshot->height());
        }
        animatedImageRenderTexture = RenderTarget::Create(width, height, 0, TextureFormat::RGBA32);
        animatedImageRenderTexture->name = "rt_" + crossPromoTag;
    }
    if (image) {
        image->setTexture(animatedImageRenderTexture->texture());
        if (maskMaterial) image->setMaterial(maskMaterial);
    }
    if (button && button->label) button->label->setText(title);
    VideoPlayer& player = *animatedImageVideoPlayer;
    player.setEnabled(true);
    player.targetTexture = animatedImageRenderTexture;
    player.url = videoPath;
    // The handler is attached before Prepare is called, so a quick completion is not missed. While
    // the button is inactive, preparing is left to OnEnabled.
    PlayWhenPrepared(player);
    if (isActiveAndEnabled()) player.Prepare();
}

void KivoCrossPromoButton::PlayWhenPrepared(VideoPlayer& player) {
    // Drops this button's own earlier handler, so that repeated set-ups do not stack several Play
    // calls.
    player.prepareCompleted.RemoveOwner(this);
    player.prepareCompleted.Add({this, [this](VideoPlayer& p) {
                                     // Preparing takes time, and the button may have been disabled
                                     // meanwhile; the video must not start out of sight.
                                     if (isActiveAndEnabled()) p.Play();
                                 }});
}

bool KivoCrossPromoButton::CrossPromoButtonFrameRateBlocker() {
    // A still picture or a stopped video gives false, so the blocker can stay registered for as
    // long as the button is enabled.
    return isActiveAndEnabled() && animatedImageVideoPlayer && animatedImageVideoPlayer->isPlaying();
}

void KivoCrossPromoButton::OnEnabled() {
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->AddFrameRateLimiterBlocker({this, &KivoCrossPromoButton::CrossPromoButtonFrameRateBlocker});
    if (!animatedImageVideoPlayer) return;
    // An unprepared video starts through the handler from PlayWhenPrepared; a prepared one gets no
    // new completion to wait for and is started directly.
    if (!animatedImageVideoPlayer->isPrepared())
        animatedImageVideoPlayer->Prepare();
    else if (!animatedImageVideoPlayer->isPlaying())
        animatedImageVideoPlayer->Play();
}

void KivoCrossPromoButton::OnDisabled() {
    // Takes back the blocker that OnEnabled registered, so the two calls must keep naming the same
    // method.
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoCrossPromoButton::CrossPromoButtonFrameRateBlocker});
    if (animatedImageVideoPlayer && animatedImageVideoPlayer->isPlaying()) animatedImageVideoPlayer->Stop();
    if (animatedImageRenderTexture) animatedImageRenderTexture->Release();
}

void KivoCrossPromoButton::OnDestroyed() { StopListening(); }

void KivoCrossPromoButton::AnimateButtonPulse(KivoTweenSequenceController& sequence, float pulseHeight1,
                                              float pulseHeight2, float dropHeight, float upDuration1,
                                              float upDuration2, float dropDuration, float delay, TweenEasing easing) {
    if (!buttonImageTransform) return;
    // The resting place is read now, so the picture must be standing still when this is called; a
    // place in mid-hop would become its new rest.
    const Vector2 p = buttonImageTransform->anchoredPosition();
    const Vector2 up1 = p + Vector2(0, pulseHeight1);
    const Vector2 down = p - Vector2(0, dropHeight);
    const Vector2 up2 = p + Vector2(0, pulseHeight2);
    Ref<RectTransform> target = buttonImageTransform;
    const auto add = [&](Vector2 from, Vector2 to, float duration, float start) {
        sequence.AddTweener(KivoAnchoredPositionTweener::GetPooledTween(from, to, target, duration, start, easing,
                                                                        nullptr, KivoTweenerBase::PlayStyle::Once));
    };
    // Each move starts when the one before it ends, and both falls share dropDuration. With a
    // delay of 0.5, hops of 0.2 and 0.15 and a drop of 0.1, the moves start at 0.5, 0.7, 0.8 and
    // 0.95 and end at 1.05. Heights are relative to the rest: 20, 10 and a drop of 5 give 0, 20,
    // -5, 10, 0.
    add(p, up1, upDuration1, delay);
    add(up1, down, dropDuration, delay + upDuration1);
    add(down, up2, upDuration2, delay + upDuration1 + dropDuration);
    add(up2, p, dropDuration, delay + upDuration1 + dropDuration + upDuration2);
    // Several buttons may pulse in one sequence: each keeps the cleanup that was
    // there before it.
    KivoTweenSequenceController::SequenceCallback previous = std::move(sequence.onSequenceCleanup);
    // A sequence cancelled halfway would leave the picture off its place, so the cleanup sets the
    // rest position directly. The target is tested because it may be gone by then.
    sequence.onSequenceCleanup = {this, [previous, target, p](bool cancelled, bool undo) {
                                      if (target) target->setAnchoredPosition(p);
                                      if (previous) previous(cancelled, undo);
                                  }};
}
