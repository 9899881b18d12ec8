/*
 * Runs the popup for a won challenger game: it fills in texts and picture, plays a stamp animation
 * and routes two buttons to callbacks. The popup's setters write through ForEachLayout into the
 * layout objects, so a layout that appears after a screen change has the same content.
 * InitResultsInfo connects the buttons; a press then passes a one-time flag, plays a sound and
 * calls the stored callback. The stamp is a tweener held by the layout, and its completion starts
 * the idle clip. Dismissing the view ends a running stamp without that completion.
 */
#include "daily/challenger/ui/TavoDailyChallengerResultsWinController.h"

#include "daily/challenger/TavoDailyChallengerAudioHooks.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "daily/challenger/ui/TavoDailyChallengerController.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

// The names tie the layout's data to the members. Only the two buttons are marked required, so the
// setters below test the other widgets before they use them.
REFLECT(TavoDailyChallengerResultsWinElements) {
    using E = TavoDailyChallengerResultsWinElements;
    r.Field("titleText", &E::titleText);
    r.Field("mainImage", &E::mainImage);
    r.Field("mainImageConcussionStars", &E::mainImageConcussionStars);
    r.Field("mainText", &E::mainText);
    r.Field("buttonLeft", &E::buttonLeft).Required();
    r.Field("buttonRight", &E::buttonRight).Required();
    r.Field("nextButtonText", &E::nextButtonText);
    r.Field("winAnimation", &E::winAnimation);
    r.Field("winAnimationClipIdle", &E::winAnimationClipIdle);
    r.Field("winAnimationClipStamp", &E::winAnimationClipStamp);
    r.Field("winAnimationClipStampDelay", &E::winAnimationClipStampDelay);
}

REFLECT(TavoDailyChallengerResultsWinController) {
    using C = TavoDailyChallengerResultsWinController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("dimmer", &C::_dimmer);
    r.Field("onlyDimTablet", &C::_onlyDimTablet);
    r.Field("clickingDimmerDismissesView", &C::_clickingDimmerDismissesView);
}

namespace {
// The hook comes as a pointer to member, so the audio object is looked up anew for each sound. If
// there is none, the sound is skipped and the caller carries on.
void PlayHook(KivoAudioHook TavoDailyChallengerAudioHooks::*hook, float delay = 0) {
    if (TavoDailyChallengerAudioHooks* hooks = TavoDailyChallengerManager::GetAudioHooks())
        (hooks->*hook).Play(nullptr, delay);
}
// Play finds a clip by its name, so the clip has to be added first. That happens only when the
// player has no state of that name yet; later calls go straight to Play.
void PlayOn(const Ref<ClipPlayer>& player, const Shared<AnimationClip>& clip) {
    if (!player || !clip) return;
    if (!player->state(clip->name())) player->AddClip(clip);
    player->Play(clip->name());
}
}  // namespace

// ---- a layout

void TavoDailyChallengerResultsWinElements::InitResultsInfo(TavoDailyChallengerResultsWinController* owner) {
    controller = Ref<TavoDailyChallengerResultsWinController>(owner);
    // Right is next and left is menu. The pressed flags in the handlers also absorb a repeated
    // call, should a listener be connected twice.
    if (buttonRight)
        buttonRight->onClick.AddListener({this, &TavoDailyChallengerResultsWinElements::OnNextButtonPressed});
    if (buttonLeft)
        buttonLeft->onClick.AddListener({this, &TavoDailyChallengerResultsWinElements::OnMenuButtonPressed});
    // The same helper sets the avatar's brightness in the reveal widget, so a change to it shows
    // in both places.
    TavoDailyChallengerElements::SetImageBrightness(mainImage.get(), 0.5f);
}

// Acts once per layout object: the flag is set before the sound and the callback and is not
// cleared here, so a second tap, even one made during the callback, does nothing.
void TavoDailyChallengerResultsWinElements::OnNextButtonPressed() {
    if (alreadyPressedNextButton) return;
    alreadyPressedNextButton = true;
    PlayHook(&TavoDailyChallengerAudioHooks::dailyChallengerPlayNextButton);
    // The delegate is copied to a local, so the one being run stays intact if the callback
    // replaces the member or destroys this layout.
    if (Action callback = nextButtonClickCallback) callback();
}

// Has a flag of its own, so a menu press still gets through after a next press. It runs the
// layout's callback and leaves dismissing the popup to others.
void TavoDailyChallengerResultsWinElements::OnMenuButtonPressed() {
    if (alreadyPressedMenuButton) return;
    alreadyPressedMenuButton = true;
    PlayHook(&TavoDailyChallengerAudioHooks::dailyChallengerMenuButton);
    if (Action callback = doneButtonClickCallback) callback();
}

// The member is emptied before the tweener is touched, so code reached from the removal already
// sees a layout without a stamp. The local pointer keeps the tweener alive until the cleanup is
// done.
void TavoDailyChallengerResultsWinElements::StopStamp() {
    Shared<KivoEngineAnimationTweener> running = std::move(animationTweener);
    animationTweener = nullptr;
    if (!running) return;
    // Without a tween manager only the removal is left out; the cleanup below still runs.
    if (Ref<KivoTweenManager> tweens = KivoTweenManager::instance()) tweens->RemoveTweener(running, false, false);
    running->CleanupTweenForReuse();
}

// Ends an earlier stamp first, so two never run on the same player; the completion of the earlier
// one is dropped. A layout without player or stamp clip goes to idle and reports completion at
// once, so a caller waiting for onComplete is not left hanging.
void TavoDailyChallengerResultsWinElements::PlayWinAnimation(Action onComplete) {
    StopStamp();
    if (!winAnimation || !winAnimationClipStamp) {
        PlayIdle();
        if (onComplete) onComplete();
        return;
    }
    animationTweener = MakeShared<KivoEngineAnimationTweener>(winAnimation, winAnimationClipStamp, 0.0f,
                                                              KivoITweener::TweenEasing::Linear);
    // onComplete is captured by value because this call has returned by the time the stamp ends.
    // The listener is attached before Start, so an early completion cannot be missed.
    animationTweener->onTweenCompleted += {this, [this, onComplete] {
                                               PlayIdle();
                                               if (onComplete) onComplete();
                                           }};
    animationTweener->Start();
    // The tween starts without delay and only the sound waits, which lets the layout time it to a
    // point inside the clip.
    PlayHook(&TavoDailyChallengerAudioHooks::dailyChallengerStampDown, winAnimationClipStampDelay);
}

void TavoDailyChallengerResultsWinElements::PlayIdle() { PlayOn(winAnimation, winAnimationClipIdle); }

// ---- the popup

void TavoDailyChallengerResultsWinController::Init(const KivoLayout* currentLayout,
                                                   const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<TavoDailyChallengerResultsWinElements>::Init(currentLayout, supportedLayouts);
}

// The base adapts to the new size first. Idle is started afterwards, so that a layout which has
// just come up is not left standing still; one without player or idle clip is passed over.
void TavoDailyChallengerResultsWinController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<TavoDailyChallengerResultsWinElements>::HandleScreenSizeChanged(currentLayout);
    ForEachLayout([](TavoDailyChallengerResultsWinElements& element) { element.PlayIdle(); });
}

void TavoDailyChallengerResultsWinController::SetTitleText(const std::string& text) {
    ForEachLayout([&](TavoDailyChallengerResultsWinElements& element) {
        if (element.titleText) element.titleText->setText(text);
    });
}

void TavoDailyChallengerResultsWinController::SetMainText(const std::string& text) {
    ForEachLayout([&](TavoDailyChallengerResultsWinElements& element) {
        if (element.mainText) element.mainText->setText(text);
    });
}

void TavoDailyChallengerResultsWinController::SetMainImage(const Shared<Sprite>& sprite) {
    ForEachLayout([&](TavoDailyChallengerResultsWinElements& element) {
        if (element.mainImage) element.mainImage->setSprite(sprite);
    });
}

// Switches the whole node, so whatever hangs below it appears and disappears with it.
void TavoDailyChallengerResultsWinController::SetConcussionStarsVisibility(bool visible) {
    ForEachLayout([&](TavoDailyChallengerResultsWinElements& element) {
        if (element.mainImageConcussionStars) element.mainImageConcussionStars->SetActive(visible);
    });
}

void TavoDailyChallengerResultsWinController::SetNextButtonTextWithOnClickCallback(const std::string& text,
                                                                                   Action callback) {
    // Text and callback are captured by reference, which relies on ForEachLayout being done with
    // the lambda before this method returns.
    ForEachLayout([&](TavoDailyChallengerResultsWinElements& element) {
        if (element.nextButtonText) element.nextButtonText->setText(text);
        // Stored outside the label test, so the button works even in a layout that has no text for
        // it.
        element.nextButtonClickCallback = callback;
    });
}

// The callback is kept in two places because two routes need it: the popup's copy serves
// HandleCloseButtonClicked, the layouts' copies serve the menu button. Setting only one would
// leave the other route without effect.
void TavoDailyChallengerResultsWinController::SetDoneButtonOnClickCallback(Action callback) {
    menuButtonClickCallback = callback;
    ForEachLayout([&](TavoDailyChallengerResultsWinElements& element) { element.doneButtonClickCallback = callback; });
}

void TavoDailyChallengerResultsWinController::PlayStampAnimation(Action onComplete) {
    ForEachLayout([&](TavoDailyChallengerResultsWinElements& element) { element.PlayWinAnimation(onComplete); });
}

void TavoDailyChallengerResultsWinController::InitResultsInfo() {
    ForEachLayout([this](TavoDailyChallengerResultsWinElements& element) { element.InitResultsInfo(this); });
}

// Dismissal comes first and does not depend on the flag; only true goes on to the menu callback.
// That callback therefore runs when the dismissal has already been requested.
void TavoDailyChallengerResultsWinController::HandleCloseButtonClicked(bool userPressedCloseButton) {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    if (userPressedCloseButton)
        if (Action callback = menuButtonClickCallback) callback();
}

void TavoDailyChallengerResultsWinController::DoUpdate(KivoTimeVals) {}

// The two steps are independent: without a UI manager the toolbar stays as it is, but the win
// sound is still played.
void TavoDailyChallengerResultsWinController::ViewWillBeShown() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->SetToolbarShowing(false);
    PlayHook(&TavoDailyChallengerAudioHooks::dailyChallengerWinPopup);
}

// A stamp left running would complete after the dismissal and call onComplete for a popup that is
// on its way out.
void TavoDailyChallengerResultsWinController::ViewWillBeDismissed() {
    ForEachLayout([](TavoDailyChallengerResultsWinElements& element) { element.StopStamp(); });
}

// Passes false, so going back closes the popup without the menu callback, and reports the press as
// handled in any case.
bool TavoDailyChallengerResultsWinController::HandleBackButtonPressed() {
    HandleCloseButtonClicked(false);
    return true;
}

// Read from the layout on display at the time of the call, so the answer can change with the
// screen size. It is null while no layout is displayed.
KivoPresentationParams* TavoDailyChallengerResultsWinController::GetPresentationParams() {
    auto* element = currentlyDisplayedElement();
    return element ? element->presentationParams.get() : nullptr;
}

// Follows the displayed layout as the presentation parameters do, so the two belong together as
// long as the layout does not change between the calls.
Transform* TavoDailyChallengerResultsWinController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->presentationTarget.get() : nullptr;
}
