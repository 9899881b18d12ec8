/*
 * Runs one pooled button of the emote menu through its life: it is given a config, shown at once
 * or with a fade and growth, clicked, and hidden again. The config decides both the picture and
 * which click handler is attached, and the handlers read it back from config_ when the click
 * comes. Each fade in or out is a group of three tweens kept in activeTweens, which is also where
 * CancelAnimations finds what to end. Clicks are ignored while isAnimating is set.
 */
#include "social/emotes/TavoEmoteMenuButton.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "social/emotes/TavoEmoteAudioHooks.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoEmoteTextBanterConfiguration.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"

REFLECT(TavoEmoteMenuButton) {
    r.RequireTransform<RectTransform>();
    using B = TavoEmoteMenuButton;
    r.Field("button", &B::button);
    r.Field("canvasGroup", &B::canvasGroup);
    r.Field("image", &B::image);
    r.Field("menuNextPageImage", &B::menuNextPageImage);
    r.Field("optionalText", &B::optionalText);
    r.Field("optionalAnimator", &B::optionalAnimator);
}

namespace {
// Keeps an exception from a caller's callback out of the tween code, so the cleanup after the call
// still runs. Only exceptions derived from std::exception are caught; others pass through.
void InvokeGuarded(const Delegate<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}
}  // namespace

void TavoEmoteMenuButton::Init(TavoEmoteMenuController* controller) {
    emoteMenuController = Ref<TavoEmoteMenuController>(controller);
}

void TavoEmoteMenuButton::ConfigureEmoteButton(const Shared<TavoEmoteButtonConfig>& config) {
    // Stored even when null. A null config returns before touching picture, text or listeners, so
    // the old ones stay, but both click handlers test config_ and then do nothing.
    config_ = config;
    if (!config) return;
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    if (image) {
        // The next-page picture belongs to the button and needs no manager; an emote's picture
        // comes from the manager by id, and without a manager the image is set to null.
        Shared<Sprite> sprite = config->isNextPageButton ? menuNextPageImage
                                : manager                ? manager->GetEmoteSprite(config->id)
                                                         : nullptr;
        image->setSprite(sprite);
    }
    if (optionalText && manager && manager->configuration) {
        std::string text;
        // When the id has no banter text, the label keeps what it showed before, as nothing here
        // clears it.
        if (manager->configuration->TryGetTextForUserBanterOption(config->id, text)) optionalText->setText(text);
    }
    if (!button) return;
    // Buttons are reused, so the previous handler must go first, or one click would run a handler
    // for every time the button was configured. This also drops listeners that other code added.
    button->onClick.RemoveAllListeners();
    if (config->isNextPageButton)
        button->onClick.AddListener({this, &TavoEmoteMenuButton::OnNextPageClicked});
    else
        button->onClick.AddListener({this, &TavoEmoteMenuButton::OnEmoteClicked});
}

void TavoEmoteMenuButton::OnNextPageClicked() {
    if (isAnimating || !config_) return;
    // A local reference keeps this config alive and unchanged through the calls below, since
    // displaying another page can reconfigure this very button and replace config_.
    Shared<TavoEmoteButtonConfig> config = config_;
    if (Ref<TavoEmoteManager> manager = TavoEmoteManager::instance()) manager->ReportEmoteButtonClicked(*config);
    if (emoteMenuController) emoteMenuController->DisplayPage(config->goToNextPageIndex, true);
    if (Shared<TavoEmoteAudioHooks> hooks = TavoEmoteAudioHooks::Find()) hooks->changeEmoteMenuPage.Play();
}

void TavoEmoteMenuButton::OnEmoteClicked() {
    if (isAnimating || !config_) return;
    Shared<TavoEmoteButtonConfig> config = config_;
    Ref<TavoEmoteManager> manager = TavoEmoteManager::instance();
    if (!manager) return;
    manager->ReportEmoteButtonClicked(*config);
    // The config id plays two parts: it is an emote id by default, but when banter is supported
    // and the id is a known trigger, the plain request is replaced by a text request for that
    // trigger.
    Shared<TavoEmoteRequest> request = TavoEmoteRequest::GetDefaultRequest(config->id);
    if (TavoEmoteManager::Static_IsBanterSupportedByApp() && manager->banterConfiguration()->HasTriggerId(config->id))
        request = TavoEmoteRequest::GetTextRequest(config->id, TavoEmoteConfiguration::EmoteText_PlayerText);
    // A text button whose trigger has no line sends nothing and leaves the menu open.
    if (!request) return;
    const int seat = manager->configuration ? manager->configuration->appUserPlayerIndex : 0;
    // The menu is dismissed only when the manager accepts the emote; otherwise it stays open for
    // another try. The click has been reported in either case.
    if (manager->PlayEmoteAndSendEmoteRequestSignal(seat, request)) manager->DismissEmoteMenu(true);
}

void TavoEmoteMenuButton::EnableButtonWhileInvisible(const Shared<TavoEmoteButtonConfig>& config,
                                                     Vector3 worldPosition) {
    node().transform().setPosition(worldPosition);
    // A button hidden by AnimateDisablingButton is left at scale zero, so the full scale must be
    // restored before it is shown without a growth tween. Alpha and the active state are left to
    // the caller.
    node().transform().setLocalScale({1, 1, 1});
    ConfigureEmoteButton(config);
}

void TavoEmoteMenuButton::EnableButton(const Shared<TavoEmoteButtonConfig>& config, Vector3 worldPosition) {
    EnableButtonWhileInvisible(config, worldPosition);
    // Opaque before the node is activated, because DisableButton and the fade out both leave the
    // alpha at 0.
    if (canvasGroup) canvasGroup->setAlpha(1);
    node().SetActive(true);
}

void TavoEmoteMenuButton::DisableButton() {
    if (button) button->onClick.RemoveAllListeners();
    if (canvasGroup) canvasGroup->setAlpha(0);
    node().SetActive(false);
}

void TavoEmoteMenuButton::RemoveTweens(const std::vector<const KivoTweenerBase*>& tweens) {
    // Matches by address and erases just the tweens of the finished group, so others still running
    // on the button stay in the list.
    std::erase_if(activeTweens,
                  [&](const Shared<KivoTweenerBase>& t) { return std::ranges::find(tweens, t.get()) != tweens.end(); });
}

void TavoEmoteMenuButton::AnimateEnablingButton(const Shared<TavoEmoteButtonConfig>& config, Vector3 worldPosition,
                                                float duration, float delay, TweenEasing easing, Callback onComplete) {
    node().transform().setPosition(worldPosition);
    ConfigureEmoteButton(config);
    node().SetActive(true);
    // The tweens may start after a delay, and the node is already active by then, so the button
    // has to be transparent to stay unseen while it waits. With a delay of 0.2 and a duration of
    // 0.3, it is fully shown after 0.5.
    if (canvasGroup) canvasGroup->setAlpha(0);
    // This tween changes nothing on screen. It shares duration, delay and easing with the other
    // two, and its completion stands for the whole group.
    auto timing = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{}, duration, delay, easing);
    auto alpha = MakeShared<KivoCanvasGroupAlphaTweener>(0.0f, 1.0f, canvasGroup, duration, delay, easing);
    auto scale = MakeShared<KivoScaleTweener>(Vector3{0, 0, 0}, Vector3{1, 1, 0}, Ref<Transform>(&node().transform()),
                                              true, duration, delay, easing);
    const std::vector<Shared<KivoTweenerBase>> tweens{timing, alpha, scale};
    const std::vector<const KivoTweenerBase*> ids{timing.get(), alpha.get(), scale.get()};
    timing->onTweenCompleted += Callback(this, [this, onComplete, ids] {
        // The caller's callback runs while the group is still listed in activeTweens; the group is
        // removed afterwards.
        InvokeGuarded(onComplete);
        RemoveTweens(ids);
    });
    isAnimating = true;
    for (const auto& t : tweens) {
        // CancelAnimations ends only what is in this list, so each tween has to be recorded as
        // well as started.
        activeTweens.push_back(t);
        t->Start();
    }
}

void TavoEmoteMenuButton::AnimateDisablingButton(float duration, float delay, TweenEasing easing, Callback onComplete) {
    // Listeners go at the start rather than the end, so a button that is fading out can no longer
    // send its emote or turn the page.
    if (button) button->onClick.RemoveAllListeners();
    auto timing = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction{}, duration, delay, easing);
    auto alpha = MakeShared<KivoCanvasGroupAlphaTweener>(1.0f, 0.0f, canvasGroup, duration, delay, easing);
    auto scale = MakeShared<KivoScaleTweener>(Vector3{1, 1, 0}, Vector3{0, 0, 0}, Ref<Transform>(&node().transform()),
                                              true, duration, delay, easing);
    const std::vector<Shared<KivoTweenerBase>> tweens{timing, alpha, scale};
    const std::vector<const KivoTweenerBase*> ids{timing.get(), alpha.get(), scale.get()};
    timing->onTweenCompleted += Callback(this, [this, onComplete, ids] {
        InvokeGuarded(onComplete);
        node().SetActive(false);
        RemoveTweens(ids);
    });
    isAnimating = true;
    for (const auto& t : tweens) {
        activeTweens.push_back(t);
        t->Start();
    }
}

void TavoEmoteMenuButton::PlayAnimationClip(const Shared<AnimationClip>& clip, float delay, Callback onComplete) {
    // Without an animator or a clip nothing is started and onComplete is not called, so a caller
    // must not wait for it in that case.
    if (!optionalAnimator || !clip) return;
    auto tween = MakeShared<KivoEngineAnimationTweener>(optionalAnimator, clip, clip->length(), delay);
    tween->onTweenCompleted += Callback(this, [onComplete] { InvokeGuarded(onComplete); });
    tween->Start();
    activeTweens.push_back(tween);
}

bool TavoEmoteMenuButton::IsCurrentlyVisible() const {
    // Judges by alpha alone, not by whether the node is active. A button waiting out the delay of
    // its fade in has alpha 0 and counts as not visible, as does one without a canvas group.
    return canvasGroup && !Mathf::Approximately(canvasGroup->alpha(), 0.0f);
}

void TavoEmoteMenuButton::CancelAnimations() {
    if (!isAnimating) return;
    // Ending a tween can run a completion handler, which erases from activeTweens through
    // RemoveTweens. Walking a separate list keeps that from invalidating the loop.
    std::vector<Shared<KivoTweenerBase>> tweens = std::move(activeTweens);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    activeTweens.clear();
    for (const auto& t : tweens) t->EndTween(true, false);
    if (optionalAnimator) optionalAnimator->Stop();
}
