/*
 * Runs the score bar on three levels. The controller passes names, scores, pictures and effects to
 * its layouts, a layout splits them between its left and right halves, and a half sets its own
 * widgets and runs its own fill tween. The slide, the height and the toolbar offset concern only
 * the layout on display, which is why a change of screen size has to place the layout again. The
 * controller owns the atlas of rendered names, the halves merely show its texture, and the atlas
 * is disposed when it is replaced, on cleanup and on destruction.
 */
#include "weekly/ghosts/KivoMultiplayerBarController.h"

#include <cmath>
#include <limits>

#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/atlas/KivoNativeText.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/ghosts/KivoMultiplayerManager.h"

REFLECT(KivoMultiplayerPlayerBar) {
    using B = KivoMultiplayerPlayerBar;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("nameLabelEditor", &B::nameLabelEditor);
    r.Field("nameLabelTexture", &B::nameLabelTexture);
    r.Field("scoreLabel", &B::scoreLabel);
    r.Field("fill", &B::fill);
    r.Field("fillImage", &B::fillImage);
    r.Field("playerAvatar", &B::playerAvatar);
    r.Field("barParticles", &B::barParticles);
}

REFLECT(KivoMultiplayerBarElements) {
    using E = KivoMultiplayerBarElements;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("barContainer", &E::barContainer);
    r.Field("heightReference", &E::heightReference);
    r.Field("offsetFromTopOfToolbar", &E::offsetFromTopOfToolbar);
    r.Field("winningPlayerMeterYOffset", &E::winningPlayerMeterYOffset);
    r.Field("losingPlayerMeterYOffset", &E::losingPlayerMeterYOffset);
    r.Field("leadChangeAnimationDuration", &E::leadChangeAnimationDuration);
    r.Field("leftPlayerBar", &E::leftPlayerBar);
    r.Field("rightPlayerBar", &E::rightPlayerBar);
    r.Field("centerParticleAnim", &E::centerParticleAnim);
}

REFLECT(KivoMultiplayerBarController) {
    using C = KivoMultiplayerBarController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
}

namespace {

constexpr float TABLET_NAME_FONT_SIZE = 40;
constexpr float PHONE_NAME_FONT_SIZE = 75;
constexpr float TABLET_NAME_MAX_WIDTH = 450;
constexpr float PHONE_NAME_MAX_WIDTH = 400;

// Gates the lead-change movement and both particle effects. The fill tween and the toolbar slide
// do not ask it.
bool ShowAllAnimations() {
    Ref<KivoMultiplayerManager> manager = KivoMultiplayerManager::instance();
    // Without the manager nothing says animations are reduced.
    return !manager || manager->ShowAllAnimations();
}

// Takes a plain pointer so that callers can hand over an unset reference's get() and have nothing
// happen.
void SetShown(Behaviour* part, bool shown) {
    if (part) part->node().SetActive(shown);
}

}  // namespace

// ---- one half

void KivoMultiplayerPlayerBar::UpdateScore(int score, float fillAmount, const Color& color, bool animate) {
    // The label and the colour are refreshed on every call; only the meter below depends on a
    // changed target.
    if (scoreLabel)
        scoreLabel->setText(
            Format(MULTIPLAYER_SCORE_FORMAT, Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", score)));
    if (fillImage) fillImage->setColor(color);
    // The comparison is with the target, not with the fill on display, so repeating the same score
    // while the meter is moving leaves the running tween alone.
    if (std::fabs(fillAmount - targetFillAmount) <= std::numeric_limits<float>::epsilon()) return;
    // A tween still running is stopped where it stands; the manager lets go of it later, so the
    // next animation takes a fresh one rather than restarting the one on its way out.
    if (fillTweener && fillTweener->tweenRunning()) {
        fillTweener->Remove(false, false);
        fillTweener = {};
    }
    targetFillAmount = fillAmount;
    if (!animate) {
        if (fill) fill->setFillAmount(targetFillAmount);
        previousFillAmount = targetFillAmount;
        return;
    }
    // Starting from the fill on display keeps the meter from jumping when the previous tween was
    // cut short. From 0.2 to a target of 0.6, a factor of 0.5 sets 0.4.
    previousFillAmount = fill ? fill->FillAmount() : 0.0f;
    // The callback reads both fill members through a bare this at each step, so they must be set
    // before Start, and the tween must not outlive this object.
    auto perform = [this](float factor, bool) {
        if (fill) fill->setFillAmount(previousFillAmount + (targetFillAmount - previousFillAmount) * factor);
    };
    // A tweener that ran to its end is still held and is reused after Reset; only an interrupted
    // one has been replaced by now.
    if (!fillTweener) fillTweener = MakeShared<KivoGenericTweener>();
    fillTweener->Reset();
    fillTweener->Init(perform, FILL_TWEEN_DURATION, 0, FILL_TWEEN_EASING);
    fillTweener->Start();
}

// The text label and the rendered picture exclude each other. This method and UpdateUserNameImage
// each show their own widget and hide the other, even when their own is missing.
void KivoMultiplayerPlayerBar::UpdateUsernameEditor(const std::string& name) {
    if (nameLabelEditor) {
        nameLabelEditor->setText(name);
        SetShown(nameLabelEditor.get(), true);
    }
    SetShown(nameLabelTexture.get(), false);
}

void KivoMultiplayerPlayerBar::UpdateUserNameImage(const Shared<Texture>& atlasTexture, const Rect& uvRect) {
    if (nameLabelTexture) {
        nameLabelTexture->setTexture(atlasTexture);
        nameLabelTexture->setUvRect(uvRect);
        // The rectangle is in fractions of the atlas, so multiplying by the texture's size gives
        // the label the sprite's size in pixels. A width of 0.5 in an atlas 512 wide makes the
        // label 256 wide.
        if (auto* rt = nameLabelTexture->node().transformAs<RectTransform>(); rt && atlasTexture)
            rt->setSizeDelta(
                {uvRect.width * float(atlasTexture->width()), uvRect.height * float(atlasTexture->height())});
        SetShown(nameLabelTexture.get(), true);
    }
    SetShown(nameLabelEditor.get(), false);
}

// Lets go of the atlas texture without hiding the widget or bringing back the text label.
void KivoMultiplayerPlayerBar::ClearUserNameImage() {
    if (!nameLabelTexture) return;
    nameLabelTexture->setTexture(nullptr);
    nameLabelTexture->setUvRect(Rect{});
}

void KivoMultiplayerPlayerBar::SetPlayerAvatar(const Shared<Texture>& picture) {
    if (!playerAvatar) return;
    playerAvatar->setTexture(picture);
    // Without a picture the frame stays empty rather than showing a blank square.
    SetShown(playerAvatar.get(), static_cast<bool>(picture));
}

// An effect already playing is left to run on instead of being restarted.
void KivoMultiplayerPlayerBar::FireParticles() {
    if (barParticles && !barParticles->isPlaying()) barParticles->Play();
}

void KivoMultiplayerPlayerBar::StopParticles() {
    if (barParticles) barParticles->Stop();
}

// Called when the half is disabled or destroyed, because the tween's callback works on this
// object. The tween is moved to a local first, so the member is already empty while Remove runs
// and a second call finds nothing to do.
void KivoMultiplayerPlayerBar::FinishFillTween() {
    if (!fillTweener) return;
    Shared<KivoGenericTweener> running = std::move(fillTweener);
    fillTweener = {};
    running->Remove(true, true);
}

void KivoMultiplayerPlayerBar::OnDisabled() { FinishFillTween(); }

void KivoMultiplayerPlayerBar::OnDestroyed() { FinishFillTween(); }

// ---- one layout

void KivoMultiplayerBarElements::UpdatePlayerNameLabels(const std::string& playerName,
                                                        const std::string& opponentName) {
    if (leftPlayerBar) leftPlayerBar->UpdateUsernameEditor(playerName);
    if (rightPlayerBar) rightPlayerBar->UpdateUsernameEditor(opponentName);
}

void KivoMultiplayerBarElements::UpdatePlayerNameImages(const Shared<Texture>& atlasTexture, const Rect& playerRect,
                                                        const Rect& opponentRect) {
    if (leftPlayerBar) leftPlayerBar->UpdateUserNameImage(atlasTexture, playerRect);
    if (rightPlayerBar) rightPlayerBar->UpdateUserNameImage(atlasTexture, opponentRect);
}

void KivoMultiplayerBarElements::UpdateScores(int playerScore, int opponentScore, bool animate, float playerFill,
                                              const Color& playerColor, float opponentFill,
                                              const Color& opponentColor) {
    if (leftPlayerBar) leftPlayerBar->UpdateScore(playerScore, playerFill, playerColor, animate);
    if (rightPlayerBar) rightPlayerBar->UpdateScore(opponentScore, opponentFill, opponentColor, animate);
    // Scores, colours and fills are up to date by this point; with reduced animations only the
    // vertical shift is left out.
    if (!ShowAllAnimations()) return;
    // A tie keeps both at 0 and so brings the meters level again. With the default offsets, 300
    // against 200 sends the left half to 30 and the right half to -30.
    float left = 0, right = 0;
    if (playerScore > opponentScore) {
        left = float(winningPlayerMeterYOffset);
        right = float(losingPlayerMeterYOffset);
    } else if (opponentScore > playerScore) {
        left = float(losingPlayerMeterYOffset);
        right = float(winningPlayerMeterYOffset);
    }
    MoveMeter(leftPlayerBar.get(), left);
    MoveMeter(rightPlayerBar.get(), right);
}

// Here y is an absolute local height, not a distance, so repeated updates with the same leader do
// not push the half any further. The other two coordinates are kept.
void KivoMultiplayerBarElements::MoveMeter(KivoMultiplayerPlayerBar* bar, float y) {
    if (!bar) return;
    Transform& transform = bar->node().transform();
    const Vector3 from = transform.localPosition();
    KivoPositionTweener::GetPooledTween(from, Vector3(from.x, y, from.z), Ref<Transform>(&transform), false,
                                        leadChangeAnimationDuration)
        ->Start();
}

void KivoMultiplayerBarElements::UpdatePlayerAvatars(const Shared<Texture>& playerPicture,
                                                     const Shared<Texture>& opponentPicture) {
    if (leftPlayerBar) leftPlayerBar->SetPlayerAvatar(playerPicture);
    if (rightPlayerBar) rightPlayerBar->SetPlayerAvatar(opponentPicture);
}

void KivoMultiplayerBarElements::FireParticles(bool left, bool right) {
    if (left && leftPlayerBar) leftPlayerBar->FireParticles();
    if (right && rightPlayerBar) rightPlayerBar->FireParticles();
}

void KivoMultiplayerBarElements::FireCenterParticles() {
    // The tween doubles as the busy flag: a burst asked for while one is running is dropped, and
    // the completion callback empties the member so that the next can start.
    if (centerAnimTween || !centerParticleAnim) return;
    SetShown(centerParticleAnim.get(), true);
    centerAnimTween = KivoEngineAnimationTweener::GetPooledTween(centerParticleAnim, centerParticleAnim->clip, 0,
                                                                 KivoITweener::TweenEasing::Linear,
                                                                 {this, [this] { centerAnimTween = {}; }});
    if (centerAnimTween) centerAnimTween->Start();
}

void KivoMultiplayerBarElements::CleanUpCenterAnim() {
    if (!centerAnimTween) return;
    // The local keeps the tween alive during Remove even if the completion callback runs and
    // clears the member, which could otherwise drop the last reference in the middle of the call.
    Shared<KivoTweenerBase> running = std::move(centerAnimTween);
    centerAnimTween = {};
    running->Remove(true, false);
}

void KivoMultiplayerBarElements::StopParticles() {
    if (leftPlayerBar) leftPlayerBar->StopParticles();
    if (rightPlayerBar) rightPlayerBar->StopParticles();
    // The tween is ended before its node is hidden, so it is no longer driving the clip when the
    // node goes inactive.
    CleanUpCenterAnim();
    SetShown(centerParticleAnim.get(), false);
}

// Drops only the texture references of names and avatars; names set as label text stay.
void KivoMultiplayerBarElements::ClearPlayerPictures() {
    for (KivoMultiplayerPlayerBar* bar : {leftPlayerBar.get(), rightPlayerBar.get()}) {
        if (!bar) continue;
        bar->ClearUserNameImage();
        bar->SetPlayerAvatar(nullptr);
    }
}

// ---- the bar

void KivoMultiplayerBarController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base call comes first so that the displayed layout is read after the change, not before
    // it.
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    KivoMultiplayerBarElements* current = currentlyDisplayedElement();
    if (!current) return;
    // A slide moves only the layout on display at that time, so one that comes up later may still
    // stand at an old height. It is placed at once, without a tween: with the toolbar hidden and a
    // travel distance of 120, at -120.
    Transform& transform = current->node().transform();
    const Vector3 at = transform.localPosition();
    transform.setLocalPosition(Vector3(at.x, isToolbarShowing_ ? 0.0f : -toggleTravelDistance, at.z));
}

void KivoMultiplayerBarController::UpdatePlayerNameLabels(const std::string& playerName,
                                                          const std::string& opponentName) {
    ForEachLayout([&](KivoMultiplayerBarElements& e) { e.UpdatePlayerNameLabels(playerName, opponentName); });
}

void KivoMultiplayerBarController::UpdatePlayerNameImages(const std::string& playerName,
                                                          const std::string& opponentName) {
    // The atlas is reused only if it holds both names. When just the opponent changes, both names
    // are rendered again into a new one.
    if (nameAtlas && nameAtlas->ContainsSprite(playerName) && nameAtlas->ContainsSprite(opponentName)) {
        ShowNamesFromAtlas(playerName, opponentName);
        return;
    }
    ReleaseNameAtlas();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a UI manager the phone's font size and width apply.
    const bool tablet = ui && ui->isTablet();
    KivoNativeTextHandler::RenderTextToAtlas(
        {playerName, opponentName}, tablet ? TABLET_NAME_FONT_SIZE : PHONE_NAME_FONT_SIZE,
        tablet ? TABLET_NAME_MAX_WIDTH : PHONE_NAME_MAX_WIDTH,
        {this,
         [this, playerName, opponentName](std::shared_ptr<KivoNativeTextAtlas> atlas) {
             // Another request may have stored its atlas since this one was started, so that atlas
             // is disposed before it is replaced. The comparison keeps an atlas that is already
             // stored from being disposed just before it is shown.
             if (nameAtlas && nameAtlas != atlas) nameAtlas->Dispose();
             nameAtlas = std::move(atlas);
             ShowNamesFromAtlas(playerName, opponentName);
         }},
        Color(0, 0, 0, 0));
}

// A name the atlas does not hold gets a default rectangle, so the other name can still be shown.
void KivoMultiplayerBarController::ShowNamesFromAtlas(const std::string& playerName, const std::string& opponentName) {
    if (!nameAtlas) return;
    const KivoAtlasSprite* player = nameAtlas->Item(playerName);
    const KivoAtlasSprite* opponent = nameAtlas->Item(opponentName);
    const Rect playerRect = player ? player->spriteRect : Rect{};
    const Rect opponentRect = opponent ? opponent->spriteRect : Rect{};
    Shared<Texture> texture = nameAtlas->atlasTexture;
    ForEachLayout([&](KivoMultiplayerBarElements& e) { e.UpdatePlayerNameImages(texture, playerRect, opponentRect); });
}

// Does nothing when no atlas is held, so destruction after CleanupBar does not dispose it twice.
void KivoMultiplayerBarController::ReleaseNameAtlas() {
    if (std::shared_ptr<KivoNativeTextAtlas> atlas = std::move(nameAtlas)) atlas->Dispose();
    nameAtlas.reset();
}

void KivoMultiplayerBarController::UpdatePlayerScores(int playerScore, int opponentScore, bool animate,
                                                      float playerFill, const Color& playerColor, float opponentFill,
                                                      const Color& opponentColor) {
    ForEachLayout([&](KivoMultiplayerBarElements& e) {
        // A layout that is not active takes its new fill at once instead of tweening, so it is
        // already correct when it comes up.
        e.UpdateScores(playerScore, opponentScore, animate && e.node().activeInHierarchy(), playerFill, playerColor,
                       opponentFill, opponentColor);
    });
}

void KivoMultiplayerBarController::UpdatePlayerAvatars(const Shared<Texture>& playerPicture,
                                                       const Shared<Texture>& opponentPicture) {
    ForEachLayout([&](KivoMultiplayerBarElements& e) { e.UpdatePlayerAvatars(playerPicture, opponentPicture); });
}

void KivoMultiplayerBarController::FireCenterParticles() {
    if (!ShowAllAnimations()) return;
    ForEachLayout([](KivoMultiplayerBarElements& e) { e.FireCenterParticles(); });
}

void KivoMultiplayerBarController::FireParticles(bool left, bool right) {
    if (!ShowAllAnimations()) return;
    ForEachLayout([&](KivoMultiplayerBarElements& e) { e.FireParticles(left, right); });
}

// Not gated by ShowAllAnimations, unlike the two methods that start effects, so effects still
// running can be stopped after animations have been reduced.
void KivoMultiplayerBarController::StopParticles() {
    ForEachLayout([](KivoMultiplayerBarElements& e) { e.StopParticles(); });
}

float KivoMultiplayerBarController::GetHeight() {
    KivoMultiplayerBarElements* current = currentlyDisplayedElement();
    if (!current || !current->barContainer || !current->heightReference) return 0;
    // The rect's height does not include the container's scale, so the scale is applied here: a
    // height of 200 at a scale of 0.8 gives 160.
    return current->barContainer->localScale().y * current->heightReference->rect().height;
}

float KivoMultiplayerBarController::GetToolbarOffset() {
    KivoMultiplayerBarElements* current = currentlyDisplayedElement();
    return current ? current->offsetFromTopOfToolbar : 0;
}

void KivoMultiplayerBarController::ToggleMultiplayerBar(bool toolbarShowing, std::function<void()> onComplete) {
    // A request during a running slide is dropped entirely: the recorded state stays as it was and
    // onComplete is not called.
    if (!CanToggleMultiplayerBar()) return;
    // Recorded before the layout is looked up, so that even with none on display
    // HandleScreenSizeChanged can later place one correctly.
    isToolbarShowing_ = toolbarShowing;
    KivoMultiplayerBarElements* current = currentlyDisplayedElement();
    if (!current) {
        if (onComplete) onComplete();
        return;
    }
    Transform& transform = current->node().transform();
    const Vector3 from = transform.localPosition();
    const Vector3 to(from.x, toolbarShowing ? 0.0f : -toggleTravelDistance, from.z);
    toggleAnimation = KivoPositionTweener::GetPooledTween(
        from, to, Ref<Transform>(&transform), false, TOGGLE_ANIMATION_DURATION, TOGGLE_ANIMATION_DELAY,
        KivoITweener::TweenEasing::IOSEaseInOut, {this, [this, onComplete] {
                                                      // Emptied before onComplete runs, so that the
                                                      // callback may itself toggle the bar again.
                                                      toggleAnimation = {};
                                                      if (onComplete) onComplete();
                                                  }});
    toggleAnimation->Start();
}

void KivoMultiplayerBarController::CleanupBar() {
    // The halves let go of the atlas texture before the atlas is disposed, so none of them is left
    // showing a disposed one.
    ForEachLayout([](KivoMultiplayerBarElements& e) { e.ClearPlayerPictures(); });
    ReleaseNameAtlas();
}

void KivoMultiplayerBarController::OnDestroyed() { ReleaseNameAtlas(); }
