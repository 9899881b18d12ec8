/*
 * Drives the widgets of one layout of the jigsaw event screen: its buttons, thumbnail row, puzzle
 * box and the animation shown for an earned puzzle. Most state comes from the active event,
 * fetched again on each refresh, while clicks and toggle changes go out through delegates supplied
 * from outside. Running sequences are kept in jigsawEventPageSequences, and the box flight and its
 * sounds in members of their own, so that the cancel methods can end them. OnCreated has to run
 * before the box is moved, because it stores the position to which the idle state returns. Widget
 * references are tested before use, so a layout lacking an optional part skips that step.
 */
#include "events/jigsaw/ui/KivoJigsawScreenElements.h"
#include "engine/ui/controls/Button.h"

#include <algorithm>
#include <functional>
#include <limits>
#include "engine/ui/controls/Button.h"

#include "engine/animation/Animator.h"
#include "engine/base/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LinearLayout.h"
#include "events/jigsaw/KivoJigsawEventInstance.h"
#include "events/jigsaw/KivoJigsawEventRewardsStatus.h"
#include "events/jigsaw/KivoJigsawEventsData.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/KivoJigsawPuzzleData.h"
#include "events/jigsaw/ui/KivoEventHubPuzzleWidget.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "events/jigsaw/ui/KivoJigsawScreenSupport.h"
#include "events/jigsaw/ui/KivoJigsawThumbnailToggle.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/audio/KivoAudioRequest.h"
#include "util/extensions/DelegateExtensions.h"

// Binds the layout's widgets and the toggle handler by name. Required marks the references a
// layout is expected to supply, yet the code below still tests those it uses for null.
REFLECT(KivoJigsawScreenElements) {
    using E = KivoJigsawScreenElements;
    r.Field("headerText", &E::headerText);
    r.Field("textCountdownTimer", &E::textCountdownTimer);
    r.Field("puzzleLayoutGroup", &E::puzzleLayoutGroup);
    r.Field("puzzleAreaRect", &E::puzzleAreaRect).Required();
    r.Field("holdingAreaRect", &E::holdingAreaRect).Required();
    r.Field("holdingAreaRows", &E::holdingAreaRows);
    r.Field("puzzleContainerLayoutElement", &E::puzzleContainerLayoutElement);
    r.Field("maxPuzzleAreaSpace", &E::maxPuzzleAreaSpace);
    r.Field("jigsawScreenCanvasGroup", &E::jigsawScreenCanvasGroup).Required();
    r.Field("settingsButton", &E::settingsButton).Required();
    r.Field("ftueButton", &E::ftueButton).Required();
    r.Field("badgeButton", &E::badgeButton).Required();
    r.Field("puzzleBoxButton", &E::puzzleBoxButton).Required();
    r.Field("newDealButtonFlasher", &E::newDealButtonFlasher);
    r.Field("puzzleBoxUIPosition", &E::puzzleBoxUIPosition).Required();
    r.Field("puzzleBoxAwardedBadgeOptions", &E::puzzleBoxAwardedBadgeOptions);
    r.Field("buttonHome", &E::buttonHome).Required();
    r.Field("buttonPlay", &E::buttonPlay).Required();
    r.Field("puzzleCompleteLabel", &E::puzzleCompleteLabel).Required();
    r.Field("puzzleToggleGroup", &E::puzzleToggleGroup);
    r.Field("puzzleToggleLayoutGroup", &E::puzzleToggleLayoutGroup);
    r.Field("autoPlacementToggle", &E::autoPlacementToggle);
    r.Field("puzzleBoxAnimator", &E::puzzleBoxAnimator);
    r.Field("puzzleBoxObject", &E::puzzleBoxObject).Required();
    r.Op("OnAutoPlacementToggleValueChanged", &E::OnAutoPlacementToggleValueChanged);
}

namespace {
using Easing = KivoTweenerBase::TweenEasing;

constexpr float kFramesPerSecond = 60.0f;
// Both times are derived from the animation's frame constants, so the flight stays in step with
// the box animation. For example, a start frame of 90 and a stop frame of 150 would give a delay
// of 1.5 s and a flight of 1 s.
constexpr float kBoxLeaves = KivoJigsawScreenElements::PUZZLE_BOX_ANIMATION_FLYING_START_FRAME_TIME / kFramesPerSecond;
constexpr float kBoxMove = (KivoJigsawScreenElements::PUZZLE_BOX_ANIMATION_FLYING_STOP_FRAME_TIME -
                            KivoJigsawScreenElements::PUZZLE_BOX_ANIMATION_FLYING_START_FRAME_TIME) /
                           kFramesPerSecond;

Shared<KivoJigsawEventInstance> Active() { return KivoJigsawScreenSupport::ActiveEvent(); }

void RemoveBadge(Button* button) {
    if (button) KivoBadge::Remove(&button->node().transform());
}

// Duration comes before delay, and both are plain floats, so swapping them compiles without
// complaint. The function is called with the tween's current value and decides itself what to
// change.
Shared<KivoGenericTweener> Tween(KivoGenericTweener::PerformTweenFunction fn, float duration, float delay,
                                 Easing easing) {
    return MakeShared<KivoGenericTweener>(std::move(fn), duration, delay, easing);
}
}  // namespace

// ---------------------------------------------------------------- creation and buttons

void KivoJigsawScreenElements::OnCreated() {
    KivoMultiLayoutElementBase::OnCreated();
    // Taken before any animation moves the box. SetPuzzleBoxAnimationToIdleState puts the box back
    // here, and the reward flight ends here when no puzzleBoxUIPosition is set.
    if (puzzleBoxObject) puzzleBoxStartLocalPosition = puzzleBoxObject->transform().localPosition();
    puzzleBoxSounds.clear();
    if (autoPlacementToggle) {
        // Clearing first means a repeated call does not register the handler twice, which would
        // report each change twice.
        autoPlacementToggle->onValueChanged.RemoveAllListeners();
        autoPlacementToggle->onValueChanged.AddListener(
            {this, &KivoJigsawScreenElements::OnAutoPlacementToggleValueChanged});
    }
}

// Connects the screen's actions to its buttons and puts the box badge and complete label into
// their first state. Listeners are added without clearing earlier ones, so a second call would
// make each click run its action again.
void KivoJigsawScreenElements::ConfigureButtons(Action play, Action home, Action settings, Action rewards, Action info,
                                                Action box) {
    if (buttonPlay) {
        if (auto* image = buttonPlay->node().GetComponent<Image>(); image && image->material()) {
            // The button gets its own copy of the material, because GleamPlayButton changes a
            // material property and would otherwise change it for everything that shares the
            // material. Without an image or material the copy stays null and gleaming does
            // nothing.
            playButtonMaterial_ = Material::Copy(*image->material());
            image->setMaterial(playButtonMaterial_);
        }
        buttonPlay->onClick.AddListener(play);
    }
    if (buttonHome) buttonHome->onClick.AddListener(home);
    if (settingsButton) settingsButton->onClick.AddListener(settings);
    if (ftueButton) ftueButton->onClick.AddListener(info);
    if (puzzleBoxButton) puzzleBoxButton->onClick.AddListener(box);
    AttemptToAttachPuzzleBoxBadge();
    DisablePuzzleCompleteLabel();
    if (badgeButton)
        badgeButton->onClick.AddListener({this, [this, rewards] {
                                              // The badge goes away before the rewards action
                                              // runs, so the action may attach a new one without
                                              // losing it here.
                                              RemoveRewardsButtonBadge();
                                              DelegateExtensions::InvokeNullCheck(rewards);
                                          }});
}

// ---------------------------------------------------------------- thumbnails

KivoJigsawThumbnailToggle* KivoJigsawScreenElements::ThumbnailAt(int32_t index) const {
    if (!puzzleToggleGroup) return nullptr;
    // The cast gives null both for an empty place and for a toggle of another type, so callers
    // have to test the result.
    return dynamic_cast<KivoJigsawThumbnailToggle*>(puzzleToggleGroup->GetToggleAtIndex(index));
}

void KivoJigsawScreenElements::InitializeBadgeThumbnail() {
    if (!puzzleToggleGroup) return;
    // Populated before the callback is set, so a selection made while filling the row is not
    // reported through OnPuzzleChanged as if the player had made it.
    puzzleToggleGroup->Populate({"Left", "Center", "Right"}, 0);
    puzzleToggleGroup->onSelectionChanged = {this, &KivoJigsawScreenElements::OnPuzzleChanged};
}

// Gives the row its pictures and then its progress state. A place whose picture cannot be found is
// switched off instead of showing an empty frame.
void KivoJigsawScreenElements::ConfigurePuzzleToggleThumbnails() {
    Shared<KivoJigsawEventInstance> event = Active();
    if (!event || !puzzleToggleGroup) return;
    const int rowSize = puzzleToggleGroup->GetActiveToggleSize();
    // The row has one thumbnail per place; further puzzles have none.
    const int count = std::min(event->numPuzzles(), rowSize);
    for (int i = 0; i < count; ++i) {
        KivoToggle* toggle = puzzleToggleGroup->GetToggleAtIndex(i);
        auto* thumbnail = dynamic_cast<KivoJigsawThumbnailToggle*>(toggle);
        Shared<Sprite> sprite = KivoJigsawScreenSupport::PuzzleThumbnail(event, i);
        if (thumbnail && sprite)
            thumbnail->SetPuzzleImage(sprite);
        else if (toggle)
            toggle->node().SetActive(false);
    }
    UpdatePuzzleToggleProgress();
}

// Derives each thumbnail's state from its place relative to the current puzzle. With three puzzles
// and current index 1, place 0 is complete at 1.0, place 1 shows the real progress, and place 2 is
// neither complete nor in progress at 0.
void KivoJigsawScreenElements::UpdatePuzzleToggleProgress() {
    Shared<KivoJigsawEventInstance> event = Active();
    if (!event || !puzzleToggleGroup) return;
    const int current = event->currentPuzzleIndex();
    // May be null; the current place then counts as in progress with a progress of 0.
    Shared<KivoJigsawPuzzleData> puzzle = event->GetCurrentPuzzleData();
    for (int j = 0; j < puzzleToggleGroup->GetActiveToggleSize(); ++j) {
        if (j < current)
            UpdatePuzzleToggleProgress(j, true, false, 1.0f);
        else if (j == current)
            UpdatePuzzleToggleProgress(j, puzzle && puzzle->IsPuzzleCompleted(),
                                       !(puzzle && puzzle->IsPuzzleCompleted()),
                                       puzzle ? puzzle->GetPuzzleProgress() : 0.0f);
        else
            UpdatePuzzleToggleProgress(j, false, false, 0.0f);
    }
}

void KivoJigsawScreenElements::UpdatePuzzleToggleProgress(int32_t index, bool complete, bool inProgress,
                                                          float progress) {
    Shared<KivoJigsawEventInstance> event = Active();
    if (!event || !puzzleToggleGroup) return;
    // The row can have more places than the event has puzzles, so a place without a puzzle is
    // hidden and gets no progress.
    if (index >= event->numPuzzles()) {
        if (KivoToggle* toggle = puzzleToggleGroup->GetToggleAtIndex(index)) toggle->node().SetActive(false);
        return;
    }
    if (KivoJigsawThumbnailToggle* thumbnail = ThumbnailAt(index))
        thumbnail->SetProgress(complete, inProgress, progress);
}

void KivoJigsawScreenElements::SetPuzzleToggleIndex(int32_t index) {
    // A request made while input is disabled is dropped, not queued, so the caller must repeat it
    // if it still matters.
    if (!KivoJigsawScreenSupport::IsInputEnabled() || !puzzleToggleGroup) return;
    puzzleToggleGroup->SetToggleActive(index);
}

void KivoJigsawScreenElements::OnPuzzleChanged(int32_t index) {
    // Invokes a copy, so a handler that replaces or clears puzzleChanged does not destroy the
    // delegate while it is running. OnAutoPlacementToggleValueChanged does the same.
    PuzzleToggleChanged changed = puzzleChanged;
    DelegateExtensions::InvokeNullCheck(changed, index);
}

void KivoJigsawScreenElements::OnAutoPlacementToggleValueChanged(bool state) {
    OnAutoPlacementToggleChanged changed = autoPlacementToggleChanged;
    DelegateExtensions::InvokeNullCheck(changed, state);
}

// Ends tweens on the thumbnails and on the row itself. Both are needed, since the slide-in of the
// next thumbnail moves the row and scales the thumbnail with separate tweens.
void KivoJigsawScreenElements::CancelLayoutGroupToggleAnimations() {
    Ref<KivoTweenManager> tweens = KivoTweenManager::instance();
    if (!tweens || !puzzleToggleGroup) return;
    for (const Ref<KivoToggle>& toggle : puzzleToggleGroup->activeToggles)
        if (toggle) tweens->RemoveTweenersForTarget<Transform>(&toggle->node().transform(), true, true);
    if (puzzleToggleLayoutGroup)
        tweens->RemoveTweenersForTarget<Transform>(&puzzleToggleLayoutGroup->node().transform(), true, true);
}

// ---------------------------------------------------------------- switch, buttons, badges, labels

void KivoJigsawScreenElements::SetAutoPlacementToggleAvailable(bool available) {
    if (autoPlacementToggle) autoPlacementToggle->node().SetActive(available);
}

void KivoJigsawScreenElements::UpdateAutoPlacementToggleState(bool on) {
    if (autoPlacementToggle) autoPlacementToggle->setIsOn(on);
}

void KivoJigsawScreenElements::SetPlayButtonText(const std::string& text) {
    if (buttonPlay && buttonPlay->label) buttonPlay->label->setText(text);
}

void KivoJigsawScreenElements::EnablePlayButton(bool enabled, bool gleaming) {
    if (!buttonPlay) return;
    buttonPlay->setInteractable(enabled);
    // Gleaming is set independently of the enabled state, so a disabled button still gleams if the
    // caller asks for it.
    GleamPlayButton(gleaming);
}

void KivoJigsawScreenElements::GleamPlayButton(bool pulse) {
    // A speed of 0 stops the effect; the material stays in place, so gleaming can be switched on
    // again at any time.
    if (playButtonMaterial_) playButtonMaterial_->SetFloat("_GleamSpeed", pulse ? PLAY_BUTTON_GLEAM_SPEED : 0.0f);
}

void KivoJigsawScreenElements::SetPlayButtonFlashing(bool flashing) {
    if (newDealButtonFlasher)
        newDealButtonFlasher->SetFlashing(flashing, 0.8f, 1.5f, 0.2f, true, std::numeric_limits<float>::max());
}

// Attaches the badge with the number of pending pieces, at most once. An existing badge is left as
// it is, even if the number has changed; SetAwardedPiecesNotifications updates it.
void KivoJigsawScreenElements::AttemptToAttachPuzzleBoxBadge() {
    Shared<KivoJigsawEventInstance> event = Active();
    Ref<KivoJigsawEventsManager> manager = KivoJigsawScreenSupport::Manager();
    const int pending = event ? event->GetTotalPendingAwardedPieces() : 0;
    if (!puzzleBoxObject || puzzleBoxButtonAwardedBadge || pending < 1) return;
    // While the box animation is still due, the badge is held back, so this has to be called again
    // after the animation for the badge to appear.
    if (manager && manager->ShouldShowPuzzleBoxAnimation()) return;
    puzzleBoxButtonAwardedBadge = KivoBadge::Attach(&puzzleBoxObject->transform(), true);
    if (!puzzleBoxButtonAwardedBadge) return;
    if (puzzleBoxAwardedBadgeOptions) puzzleBoxButtonAwardedBadge->ApplyOptions(*puzzleBoxAwardedBadgeOptions);
    puzzleBoxButtonAwardedBadge->SetContent(Format("{0}", pending));
}

// Changes or removes an existing badge but does not create one. With no badge attached a count of
// 3 has no effect; with one attached it shows 3, and a count of 0 removes it.
void KivoJigsawScreenElements::SetAwardedPiecesNotifications(int32_t count) {
    if (!puzzleBoxButtonAwardedBadge) return;
    if (count < 1) {
        if (puzzleBoxObject) KivoBadge::Remove(&puzzleBoxObject->transform());
        // Clearing the reference lets AttemptToAttachPuzzleBoxBadge attach a new badge later,
        // since it returns early while this is set.
        puzzleBoxButtonAwardedBadge.reset();
        return;
    }
    puzzleBoxButtonAwardedBadge->SetContent(Format("{0}", count));
}

void KivoJigsawScreenElements::BadgeRewardsButton() {
    if (badgeButton) KivoBadge::Attach(&badgeButton->node().transform(), true);
}

void KivoJigsawScreenElements::RemoveRewardsButtonBadge() { RemoveBadge(badgeButton.get()); }

void KivoJigsawScreenElements::SetTimeLeftString(const std::string& text) {
    if (textCountdownTimer) textCountdownTimer->setText(text);
}

void KivoJigsawScreenElements::Configure(const std::string& eventName) {
    if (headerText) headerText->setText(eventName);
}

void KivoJigsawScreenElements::SetCanvasGroupInteractable(bool interactable) {
    if (jigsawScreenCanvasGroup) jigsawScreenCanvasGroup->setInteractable(interactable);
}

void KivoJigsawScreenElements::EnablePuzzleCompleteLabel(bool animate) {
    if (!puzzleCompleteLabel) return;
    puzzleCompleteLabel->node().SetActive(true);
    // Without animation the label is only switched on and keeps whatever alpha and scale it had.
    if (!animate) return;
    Ref<Label> label = puzzleCompleteLabel;
    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweener(Tween(
        [label](float v, bool) {
            if (!label) return;
            // The colour is read again at each step and only its alpha replaced, so a colour
            // change made during the fade is kept.
            Color c = label->color();
            c.a = v;
            label->setColor(c);
        },
        0.3f, 0, Easing::IOSEaseIn));
    // The scale runs for 0.6 s against 0.3 s for the fade, so the label is fully opaque while it
    // is still springing. The tween itself is linear because ElasticOut already shapes the value.
    sequence->AddTweener(Tween(
        [label](float v, bool) {
            if (label) label->node().transform().setLocalScale(Vector3::one() * KivoTweenerBase::ElasticOut(v, 2));
        },
        0.6f, 0, Easing::Linear));
    // The current thumbnail's own text fades out in the same sequence, so cancelling the sequence
    // covers it as well.
    if (Shared<KivoJigsawEventInstance> event = Active())
        if (KivoJigsawThumbnailToggle* thumbnail = ThumbnailAt(event->currentPuzzleIndex()))
            if (Shared<KivoGenericTweener> fade = thumbnail->GetTextFadeOutTweener(0)) sequence->AddTweener(fade);
    // Stored in the same list as the earned-puzzle sequences, so CancelPuzzleEarnedAnimation
    // cancels this one too.
    jigsawEventPageSequences.push_back(sequence);
    sequence->StartSequence();
}

void KivoJigsawScreenElements::DisablePuzzleCompleteLabel() {
    if (puzzleCompleteLabel) puzzleCompleteLabel->node().SetActive(false);
}

// ---------------------------------------------------------------- puzzle box

void KivoJigsawScreenElements::SetPuzzleBoxAnimationToIdleState() {
    if (puzzleBoxAnimator && puzzleBoxAnimator->node().activeInHierarchy()) {
        // Jumps to the idle frame and then sets the speed to 0, which holds the box in that pose.
        // Whoever plays the animation afterwards must set the speed again.
        puzzleBoxAnimator->Play(PUZZLE_BOX_ANIMATION_LAYER_NAME, 0, PUZZLE_BOX_ANIMATION_IDLE_FRAME_TIME);
        puzzleBoxAnimator->speed = 0;
    }
    if (!puzzleBoxObject) return;
    puzzleBoxObject->transform().setLocalPosition(puzzleBoxStartLocalPosition);
    puzzleBoxObject->transform().setLocalScale(Vector3::one());
}

void KivoJigsawScreenElements::SetPuzzleBoxAnimationToEventFirstAwardPieceState() {
    // The box is enabled first, because the animator is only played while it is active in the
    // hierarchy.
    EnablePuzzleBoxObject(true);
    if (puzzleBoxAnimator && puzzleBoxAnimator->node().activeInHierarchy()) {
        // The idle state leaves the speed at 0, so without this line the animation would stay on
        // its first frame.
        puzzleBoxAnimator->speed = 1;
        puzzleBoxAnimator->Play(PUZZLE_BOX_ANIMATION_LAYER_NAME, 0, 0);
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Starts the box at the position of the UI root; the reward flight reads its starting point
    // from here.
    if (puzzleBoxObject && ui && ui->GetUiRoot()) puzzleBoxObject->transform().setPosition(ui->GetUiRoot()->position());
}

// Plays the box animation at the UI root, then moves the box to its place and runs the completion
// when the move ends. Without a box object the completion runs at once, so a caller waiting for it
// is not left hanging.
void KivoJigsawScreenElements::AnimatePuzzleBoxRewardSequence(Action completion) {
    SetPuzzleBoxAnimationToEventFirstAwardPieceState();
    if (!puzzleBoxObject) {
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    Transform* box = &puzzleBoxObject->transform();
    // The target is read as a local position and applied to the box's local position, so
    // puzzleBoxUIPosition and the box need the same parent space.
    const Vector3 to = puzzleBoxUIPosition ? puzzleBoxUIPosition->localPosition() : puzzleBoxStartLocalPosition;
    puzzleBoxToFooterCornerPositionTweener =
        MakeShared<KivoPositionTweener>(box->localPosition(), to, Ref<Transform>(box), false, kBoxMove, kBoxLeaves,
                                        Easing::Linear, nullptr, KivoTweenerBase::PlayStyle::Once);
    puzzleBoxToFooterCornerPositionTweener->SetOnTweenCompleted(
        {this, [completion] { DelegateExtensions::InvokeNullCheck(completion); }});
    // The second sound takes the same kBoxLeaves value as the flight's delay, while the landing
    // sound has a fixed number that does not follow the frame constants. The requests are kept so
    // that cancelling can stop them.
    for (auto request : {KivoJigsawAudio::Play(&KivoCoreAudioHooks::puzzleBoxAppears),
                         KivoJigsawAudio::Play(&KivoCoreAudioHooks::puzzleBoxMovesDownToBottomRight, kBoxLeaves),
                         KivoJigsawAudio::Play(&KivoCoreAudioHooks::puzzleBoxLands, 3.1333334f)})
        if (request) puzzleBoxSounds.push_back(request);
    puzzleBoxToFooterCornerPositionTweener->Start();
}

void KivoJigsawScreenElements::CancelPuzzleBoxToFooterCornerPositionTweener() {
    if (Shared<KivoPositionTweener> move = puzzleBoxToFooterCornerPositionTweener) {
        // The member is cleared before the tween is ended, so a completion that starts a new
        // flight is not overwritten afterwards. The local reference keeps the tween alive during
        // EndTween.
        puzzleBoxToFooterCornerPositionTweener = nullptr;
        move->EndTween(true, true);
    }
    for (const auto& request : puzzleBoxSounds) KivoJigsawAudio::Stop(request);
    puzzleBoxSounds.clear();
}

void KivoJigsawScreenElements::EnablePuzzleBoxObject(bool enabled) {
    if (puzzleBoxObject) puzzleBoxObject->SetActive(enabled);
}

Transform* KivoJigsawScreenElements::GetPuzzleBoxObjectTransform() const {
    return puzzleBoxObject ? &puzzleBoxObject->transform() : nullptr;
}

// ---------------------------------------------------------------- layout

float KivoJigsawScreenElements::BoardSide(Vector2 space, Vector2 maxShare) {
    // The board is square, so the tighter direction decides. A space of 1000 by 600 with shares of
    // 0.5 and 0.9 allows 500 and 540, giving a side of 500.
    return std::min(space.x * maxShare.x, space.y * maxShare.y);
}

// Rebuilds from the outside inwards, since each step reads sizes set by the one before. The board
// side depends on the layout group's size, so the screen is rebuilt first, and the group again
// once the preferred size is set.
void KivoJigsawScreenElements::RebuildLayout() {
    if (auto* own = node().transformAs<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(own);
    if (puzzleLayoutGroup) {
        const float side = BoardSide(puzzleLayoutGroup->size(), maxPuzzleAreaSpace);
        if (puzzleContainerLayoutElement) {
            puzzleContainerLayoutElement->setPreferredWidth(side);
            puzzleContainerLayoutElement->setPreferredHeight(side);
        }
        LayoutRebuilder::ForceRebuildLayoutImmediate(puzzleLayoutGroup.get());
    }
    if (puzzleToggleLayoutGroup)
        if (auto* row = puzzleToggleLayoutGroup->node().transformAs<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // The parent is rebuilt, not the puzzle area itself, because the parent's layout is what gives
    // the area its size and place.
    if (puzzleAreaRect && puzzleAreaRect->node().parent())
        if (auto* parent = puzzleAreaRect->node().parent()->transformAs<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}

// ---------------------------------------------------------------- puzzle-earned animation

void KivoJigsawScreenElements::ShowPuzzleEarnedAnimation(const Shared<KivoJigsawEventInstance>& event,
                                                         const KivoJigsawEventsData* eventsData, Transform* parent,
                                                         Action completion) {
    // Nothing in this method enables the button again, so that is up to the caller, for instance
    // in the completion.
    EnablePlayButton(false, false);
    const KivoJigsawEventsData defaults;
    // Falls back to default values if no data is given. The tweens below copy the numbers they
    // need, so nothing refers to this local object after the method returns.
    const KivoJigsawEventsData& data = eventsData ? *eventsData : defaults;
    const Vector3 badgeSize{data.puzzleScale, data.puzzleScale, 1};
    const int current = event ? event->currentPuzzleIndex() : 0;

    Shared<Texture> picture = KivoJigsawScreenSupport::PuzzlePicture(event, current);
    Shared<Sprite> sprite = picture ? Sprite::Create(picture) : Shared<Sprite>();

    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* paths = ui ? ui->prefabDefs() : nullptr;
    Shared<Template> prefab =
        paths ? KivoLazyLoadingDefinitions::LoadTemplate(paths->jigsawEventPuzzleWidget) : nullptr;
    Node* made = prefab ? Instantiate(prefab, parent ? &parent->node() : nullptr) : nullptr;
    KivoEventHubPuzzleWidget* widget = made ? made->GetComponent<KivoEventHubPuzzleWidget>() : nullptr;
    // If the widget cannot be made, a half-made node is destroyed and the completion still runs,
    // so the caller's flow goes on without the animation.
    if (!widget) {
        if (made) Destroy(made);
        KivoLogger::LogError("The puzzle-earned widget could not be made from jigsawEventPuzzleWidget");
        DelegateExtensions::InvokeNullCheck(completion);
        return;
    }
    // Only the layout on screen shows its widget, but the sequence starts either way.
    // UpdatePuzzleEarnedAnimationVisibility repeats this test after a layout change.
    made->SetActive(node().activeInHierarchy());
    widget->SetBadgeContainer(KivoJigsawEventPuzzleStatus::FirstPuzzle);
    widget->SetBadgeContainerActive(KivoJigsawEventPuzzleStatus::FirstPuzzle);
    earnedPuzzleWidget = widget;
    puzzleContainerImageTransform = widget->containerImage ? &widget->containerImage->transform() : nullptr;
    if (puzzleContainerImageTransform) puzzleContainerImageTransform->setLocalScale(badgeSize);
    widget->SetImage(sprite, 0);
    widget->ToggleGleamEffect(true, 0);
    if (widget->godrays) widget->godrays->SetActive(true);
    if (widget->badgeEarnedDimmerImage) widget->badgeEarnedDimmerImage->setEnabled(true);

    const float d0 = data.dimmerFadeInDuration, d1 = data.fadeInDuration, d2 = data.appearDuration;
    const float h = data.holdDuration, d3 = data.moveToTabDuration, d4 = data.fadeOutDuration;
    const float a = data.dimmerAlpha, e = data.appearTweenElasticity, m = data.minimumBadgeScale;

    Ref<KivoEventHubPuzzleWidget> widgetRef = widget;
    Ref<CanvasGroup> dimmer = widget->dimmerCanvasGroup;
    auto* widgetGroup = made->GetComponent<CanvasGroup>();
    Ref<CanvasGroup> group = widgetGroup;
    // The dimmer fades run outside the sequence but use the same phase lengths. Confetti and its
    // sound hang on the end of this fade, so a widget without a dimmer group has neither.
    if (dimmer) {
        auto fadeIn = MakeShared<KivoCanvasGroupAlphaTweener>(0.0f, a, dimmer, d0, 0.0f, Easing::IOSEaseInOut);
        fadeIn->SetOnTweenCompleted({this, [this, dimmer, widgetRef, a] {
                                         if (dimmer) dimmer->setAlpha(a);
                                         if (widgetRef && widgetRef->badgeCompleteConfetti)
                                             widgetRef->badgeCompleteConfetti->Play();
                                         PlayIfShown(&KivoCoreAudioHooks::weeklyEventFinalConfettiFlutter);
                                     }});
        fadeIn->Start();
    }

    // The delays count from a common start, each being the sum of the phases before it. With d2 =
    // 1, h = 2, d3 = 0.5 and d4 = 0.5, the flight starts at 3 s, the fade-out at 3.5 s, and the
    // widget is gone at 4 s. Changing one phase means changing each later sum.
    auto sequence = MakeShared<KivoTweenSequenceController>();
    sequence->AddTweener(Tween(
        [group](float v, bool) {
            if (group) group->setAlpha(v);
        },
        d1, 0, Easing::IOSEaseIn));
    Ref<Transform> widgetTransform = &made->transform();
    sequence->AddTweener(Tween(
        [widgetTransform, e](float v, bool) {
            if (widgetTransform) widgetTransform->setLocalScale(Vector3::one() * KivoTweenerBase::ElasticOut(v, e));
        },
        d2, 0, Easing::Linear));

    // The badge flies to the rewards button: its corner, in the container's parent space.
    Ref<Transform> image = puzzleContainerImageTransform;
    // Stays zero without a button or image parent; the badge then shrinks where it is, as the
    // flight also starts at local zero.
    Vector3 target{};
    if (badgeButton && image && image->parent()) {
        auto* rect = badgeButton->node().transformAs<RectTransform>();
        const Vector3 world = badgeButton->node().transform().position();
        const Vector2 size = rect ? rect->size() : Vector2{};
        // For a button centred at (900, 100) and 80 by 60 in size, the point is (940, 70), its
        // lower right corner.
        target = image->parent()->InverseTransformPoint(Vector3{world.x + size.x / 2, world.y - size.y / 2, 0});
    }
    const Vector3 small{m, m, m};
    auto move = Tween(
        [image, badgeSize, small, target](float v, bool) {
            if (!image) return;
            image->setLocalScale(Vector3::LerpUnclamped(badgeSize, small, v));
            // The position is clamped so that the badge cannot fly past its target, while the
            // scale may follow an easing value outside 0 to 1. Halfway, a scale of 1 shrinking to
            // 0.2 is 0.6.
            image->setLocalPosition(Vector3::Lerp(Vector3{}, target, Mathf::Clamp01(v)));
        },
        d3, d2 + h, Easing::CubeIn);
    move->onTweenBegan +=
        KivoTweenerBase::OnTweenBeganCallback{this, [this] { PlayIfShown(&KivoCoreAudioHooks::weeklyEventBadgeMove); }};
    move->SetOnTweenCompleted({this, [this] {
                                   PlayIfShown(&KivoCoreAudioHooks::weeklyEventCompleteBadgeLand);
                                   // The rewards button gets its badge only now, so that it seems
                                   // to come from the badge that has just landed.
                                   BadgeRewardsButton();
                               }});
    sequence->AddTweener(move);
    sequence->AddTweener(Tween(
        [group](float v, bool) {
            if (group) group->setAlpha(1 - v);
        },
        d4, d2 + h + d3, Easing::CubeIn));

    if (dimmer) {
        auto fadeOut = MakeShared<KivoCanvasGroupAlphaTweener>(a, 0.0f, dimmer, d4, d2 + h + d3, Easing::IOSEaseInOut);
        fadeOut->SetOnTweenCompleted({this, [dimmer, widgetRef] {
                                          if (dimmer && widgetRef) dimmer->setAlpha(0);
                                      }});
        fadeOut->Start();
    }

    // Beyond the row's three thumbnails there is nothing to slide in.
    const int next = current + 1;
    const int rowSize = puzzleToggleGroup ? puzzleToggleGroup->GetActiveToggleSize() : 0;
    std::function<void()> restoreRow;
    // With three puzzles and three places, finishing puzzle 0 slides in thumbnail 1; after puzzle
    // 2, next is 3 and restoreRow stays empty, which the completion handler tests for.
    if (event && next < event->numPuzzles() && next < rowSize)
        restoreRow = StartNextThumbnailSlideIn(sequence, next, d2 + h + d3 + d4);

    Ref<Node> widgetNode = made;
    // A plain pointer, used only for comparison. Capturing the shared pointer in the sequence's
    // own handler would make the sequence keep itself alive.
    const KivoTweenSequenceController* self = sequence.get();
    sequence->onSequenceCompleted = {
        this, [this, completion, widgetNode, restoreRow, self](bool, bool) {
            // The row is put back before the completion runs, so code that lays out the screen
            // there starts from the resting position. The widget is destroyed last and is still
            // present during the completion.
            if (restoreRow) restoreRow();
            DelegateExtensions::InvokeNullCheck(completion);
            auto& list = jigsawEventPageSequences;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [self](const Shared<KivoTweenSequenceController>& s) { return s.get() == self; }),
                       list.end());
            if (widgetNode) Destroy(widgetNode);
        }};
    sequence->StartSequence();
    jigsawEventPageSequences.push_back(sequence);
}

void KivoJigsawScreenElements::PlayIfShown(KivoJigsawAudio::Hook hook) {
    // Every layout plays the animation; the one on screen is heard.
    if (node().activeInHierarchy()) KivoJigsawAudio::Play(hook);
}

// Adds two tweens to the sequence: the row moves left, then the next thumbnail grows into the gap.
// Returns a function that puts the row back at its resting position, or an empty one if the
// thumbnail or row is missing.
std::function<void()> KivoJigsawScreenElements::StartNextThumbnailSlideIn(
    const Shared<KivoTweenSequenceController>& sequence, int32_t nextIndex, float afterWidget) {
    KivoJigsawThumbnailToggle* thumbnail = ThumbnailAt(nextIndex);
    auto* row = puzzleToggleLayoutGroup ? puzzleToggleLayoutGroup->node().transformAs<RectTransform>() : nullptr;
    auto* rect = thumbnail ? thumbnail->node().transformAs<RectTransform>() : nullptr;
    if (!thumbnail || !row || !rect) return {};
    Ref<KivoJigsawEventsManager> manager = KivoJigsawScreenSupport::Manager();
    const KivoJigsawAnimationParameters defaults;
    const KivoJigsawAnimationParameters& p =
        manager && manager->animationParameters ? *manager->animationParameters : defaults;

    thumbnail->node().SetActive(true);
    // The thumbnail has only just been switched on, so the layout must be brought up to date
    // before the row's position and the thumbnail's size are read.
    Canvas::ForceUpdateCanvases();
    const Vector2 a0 = row->anchoredPosition();
    // Half the room that one more thumbnail takes up: a width of 100 and spacing of 20 give a
    // shift of 60.
    const float shift = rect->size().x / 2 + puzzleToggleLayoutGroup->spacing() / 2;
    // If the widget ends at 4 s, with a general delay of 0.5 and a slide delay of 0.25, the slide
    // starts at 4.75 s. With a slide duration of 0.5, the growth starts at 5.25 s plus its own
    // delay.
    const float delay = afterWidget + p.toggleAnimationDelay + p.toggleSlideLeft.delay;
    Ref<RectTransform> rowRef = row;
    // Both tweens target the row and the thumbnail, so that a new layout can end them where they go.
    auto slide = MakeShared<KivoAnchoredPositionTweener>(
        a0, a0 - Vector2{shift, 0}, rowRef, p.toggleSlideLeft.duration, delay, Easing::Linear, nullptr,
        KivoTweenerBase::PlayStyle::Once, p.toggleSlideLeft.animationCurve);

    // Out of the row's layout while it grows, so that the row does not move it.
    const Vector2 size = rect->size();
    const Vector2 pivot = rect->pivot();
    rect->setPivot({0, 0});
    // Moves the position to the old lower left corner to match the new pivot, so the thumbnail
    // keeps its place and grows from that corner. A pivot of (0.5, 0.5) and a size of 100 by 80
    // give a move of (-50, -40).
    rect->setLocalPosition(rect->localPosition() - Vector3{pivot.x * size.x, pivot.y * size.y, 0});
    rect->SetParent(&node().transform(), true);
    // Read after the change of parent, since the local scale depends on the parent, and before it
    // is set to zero. The zero scale hides the thumbnail until its delayed tween starts.
    const Vector3 s0 = rect->localScale();
    rect->setLocalScale(Vector3{});
    Ref<RectTransform> thumb = rect;
    auto grow =
        MakeShared<KivoScaleTweener>(Vector3{}, s0, Ref<Transform>(rect), false, p.newToggleScaleUp.duration,
                                     delay + p.toggleSlideLeft.duration + p.newToggleScaleUp.delay, Easing::Linear,
                                     nullptr, KivoTweenerBase::PlayStyle::Once, p.newToggleScaleUp.animationCurve);
    // The progress is read from the event when the growth begins, not when the animation is set
    // up, so a change of the current puzzle in the meantime is shown.
    grow->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{this, [this] { UpdatePuzzleToggleProgress(); }};
    Ref<Transform> rowNode = row;
    grow->SetOnTweenCompleted({this, [thumb, rowNode, rowRef, a0, nextIndex] {
                                   if (thumb && rowNode) {
                                       thumb->SetParent(rowNode.get(), true);
                                       // Puts the thumbnail back at its own index, because a
                                       // changed parent would otherwise leave it out of order in
                                       // the row.
                                       thumb->SetSiblingIndex(nextIndex);
                                   }
                                   // With the thumbnail back in the row, the layout makes room for
                                   // it, so the temporary shift is taken away.
                                   if (rowRef) rowRef->setAnchoredPosition(a0);
                               }});
    sequence->AddTweener(slide);
    sequence->AddTweener(grow);
    return [rowRef, a0] {
        if (rowRef) rowRef->setAnchoredPosition(a0);
    };
}

void KivoJigsawScreenElements::CancelPuzzleEarnedAnimation() {
    // Works on a copy, because the completion handler of an earned-puzzle sequence erases it from
    // the list, which would invalidate a loop over the list itself. The copy also keeps each
    // sequence alive while it is being cancelled.
    std::vector<Shared<KivoTweenSequenceController>> copy = jigsawEventPageSequences;
    for (const Shared<KivoTweenSequenceController>& sequence : copy) {
        if (sequence) sequence->CancelSequence(false, true, true);
        auto& list = jigsawEventPageSequences;
        // Also covers sequences without an erasing handler, such as that of the complete label; if
        // the entry is already gone, this does nothing.
        list.erase(std::remove(list.begin(), list.end(), sequence), list.end());
    }
}

// To be called after this layout is shown or hidden, since the widget may sit under another parent
// and does not follow this node by itself.
void KivoJigsawScreenElements::UpdatePuzzleEarnedAnimationVisibility() {
    if (earnedPuzzleWidget) earnedPuzzleWidget->node().SetActive(node().activeInHierarchy());
}
