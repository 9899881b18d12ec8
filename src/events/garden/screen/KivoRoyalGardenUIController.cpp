/*
 * Runs the garden screen's header and footer: buttons, timer, piece progress views, flower pots,
 * the completion message and the final award. The controller owns no visuals of its own; it passes
 * each call on to the header element of each layout, so that the hidden layouts hold the same
 * state as the one on screen. Animation, sound and completion callbacks mostly go to the displayed
 * element only, while the others jump straight to the end state. Game state is read afresh from
 * the events manager whenever a view syncs. Init has to come first, since it wires up the buttons
 * and makes the play button's own material.
 */
#include "events/garden/screen/KivoRoyalGardenUIController.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "events/framework/hub/badges/KivoEventHubBadgeWidget.h"
#include "events/garden/KivoRoyalGardenAudioHooks.h"
#include "events/garden/KivoRoyalGardenEventDefinition.h"
#include "events/garden/KivoRoyalGardenEventInstance.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/board/KivoRoyalGardenBoardPieceProgressView.h"
#include "events/garden/board/KivoRoyalGardenBoardView.h"
#include "events/garden/screen/KivoRoyalGardenFlowerComposition.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocString.h"

// Parts marked Required are those a layout has to supply. The others may be absent, such as the
// three section containers that only landscape sizes, and the methods below test for null before
// they use them. The strings are separate from the member names, so renaming a member does not
// rename its entry.
REFLECT(KivoRoyalGardenScreenHeaderElements) {
    using E = KivoRoyalGardenScreenHeaderElements;
    r.Field("fullAreaContainer", &E::fullAreaContainer);
    r.Field("headerContainer", &E::headerContainer).Required();
    r.Field("footerContainer", &E::footerContainer).Required();
    r.Field("titleContainer", &E::titleContainer);
    r.Field("leftSectionContainer", &E::leftSectionContainer);
    r.Field("middleSectionContainer", &E::middleSectionContainer);
    r.Field("rightSectionContainer", &E::rightSectionContainer);
    r.Field("settingsButton", &E::settingsButton).Required();
    r.Field("exitButton", &E::exitButton).Required();
    r.Field("badgeButton", &E::badgeButton).Required();
    r.Field("infoButton", &E::infoButton).Required();
    r.Field("playButton", &E::playButton).Required();
    r.Field("headerText", &E::headerText).Required();
    r.Field("headerTextShadow", &E::headerTextShadow);
    r.Field("timerText", &E::timerText).Required();
    r.Field("timerCanvasGroup", &E::timerCanvasGroup).Required();
    r.Field("rewardDimmerCanvasGroup", &E::rewardDimmerCanvasGroup);
    r.Field("dimmerFadeDuration", &E::dimmerFadeDuration);
    r.Field("boardPieceProgressViewContainer", &E::boardPieceProgressViewContainer);
    r.Field("boardPieceProgressViewsCanvasGroup", &E::boardPieceProgressViewsCanvasGroup).Required();
    r.Field("boardPieceProgressViews", &E::boardPieceProgressViews);
    r.Field("rewardFlowerPots", &E::rewardFlowerPots);
    r.Field("rewardText", &E::rewardText);
    r.Field("inactiveTierBackerSprite", &E::inactiveTierBackerSprite);
    r.Field("activeTierBackerSprite", &E::activeTierBackerSprite);
    r.Field("tierTextBgImages", &E::tierTextBgImages);
    r.Field("sparkleEffects", &E::sparkleEffects);
    r.Field("sparkleTarget", &E::sparkleTarget);
    r.Field("eventCompleteMessageCanvasGroup", &E::eventCompleteMessageCanvasGroup).Required();
    r.Field("eventCompleteMessageText", &E::eventCompleteMessageText).Required();
    r.Field("eventCompleteParticleBurst", &E::eventCompleteParticleBurst).Required();
    r.Field("eventCompleteMessageFadeInDuration", &E::eventCompleteMessageFadeInDuration);
    r.Field("eventCompleteMessageFadeInTweenEasing", &E::eventCompleteMessageFadeInTweenEasing);
}

REFLECT(KivoRoyalGardenUIController) {
    using C = KivoRoyalGardenUIController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("canvasGroup", &C::canvasGroup);
}

namespace {
using namespace kivo_royal_garden_texts;
using Easing = KivoTweenerBase::TweenEasing;

// May be null, so callers test the result before they use it.
Ref<KivoRoyalGardenEventsManager> Manager() { return KivoRoyalGardenEventsManager::instance(); }

// Returns null both when there is no manager and when no event is active, so callers need only one
// test.
Shared<KivoRoyalGardenEventInstance> Active() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    return manager ? manager->activeEvent() : nullptr;
}

// Takes a pointer to a member, so that callers can name a hook without first fetching the hooks
// object. It stays silent if the audio manager or the hooks are not there.
void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    if (audio && hooks) audio->PlayAudioHook(&((*hooks).*hook), nullptr, 0);
}

// Accepts null, which lets callers pass optional parts without a test of their own.
void SetActive(Node* node, bool active) {
    if (node) node->SetActive(active);
}

// Only builds the tweener. The caller must start it or add it to a sequence, and sets its
// callbacks before that.
Shared<KivoGenericTweener> Tween(KivoGenericTweener::PerformTweenFunction fn, float duration, float delay,
                                 Easing easing) {
    return MakeShared<KivoGenericTweener>(std::move(fn), duration, delay, easing);
}

// Empties the caller's field before it ends the tween. A cleanup handler that runs during EndTween
// then finds the field no longer pointing at its tween and leaves it alone. An empty field is
// simply skipped, so this can be called at any time.
void EndTweener(Shared<KivoGenericTweener>& tweener) {
    if (Shared<KivoGenericTweener> running = std::move(tweener)) {
        tweener = nullptr;
        running->EndTween(false, false);
    }
}
}  // namespace

// ================================================================ header element

bool KivoRoyalGardenScreenHeaderElements::isLandscape() const {
    return layoutType().IsOrientationMatch(int32_t(LayoutOrientations::Landscape));
}

// Falls back to a default-built set when the manager or its asset is missing, so callers never
// need a null test. The reference may point into the manager's asset, which is why the tweens
// below capture the single values and not the reference.
const KivoRoyalGardenScreenAnimationParameters& KivoRoyalGardenScreenHeaderElements::animationParameters() const {
    static const KivoRoyalGardenScreenAnimationParameters defaults;
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    return manager && manager->screenAnimationParams() ? *manager->screenAnimationParams() : defaults;
}

// Null if the layout has no such button, or if its transform is not a RectTransform.
RectTransform* KivoRoyalGardenScreenHeaderElements::GetExitButtonRectTransform() const {
    return exitButton ? exitButton->node().transformAs<RectTransform>() : nullptr;
}

RectTransform* KivoRoyalGardenScreenHeaderElements::GetPlayButtonRectTransform() const {
    return playButton ? playButton->node().transformAs<RectTransform>() : nullptr;
}

// Puts one layout into its starting state: texts, progress views, pots, listeners, and all effects
// hidden. It works without an active event too; the title is then empty and the progress views get
// no shapes.
void KivoRoyalGardenScreenHeaderElements::Init() {
    Shared<KivoRoyalGardenEventInstance> active = Active();
    Shared<KivoRoyalGardenEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    const std::string title = definition ? definition->GetEventName().Get() : std::string();
    if (headerText) headerText->setText(title);
    if (headerTextShadow) headerTextShadow->setText(title);
    // Labels count from 1 while the list counts from 0, so the first pot's text is formatted with
    // 1.
    for (size_t i = 0; i < rewardText.size(); ++i)
        if (rewardText[i]) rewardText[i]->setText(KivoLocalization::Get(POT_LABEL, int32_t(i + 1)));
    // The gleam is set by writing to the material, so the button gets a copy of its own; otherwise
    // each image that shares the material would gleam as well. The test on the field keeps a
    // second call from copying the copy.
    if (playButton && !playButtonMaterial_) {
        if (auto* image = playButton->node().GetComponent<Image>(); image && image->material()) {
            playButtonMaterial_ = Material::Copy(*image->material());
            image->setMaterial(playButtonMaterial_);
        }
    }
    InitBoardPieceProgressViews();
    InitRewardViews();
    if (settingsButton)
        settingsButton->onClick.AddListener({this, &KivoRoyalGardenScreenHeaderElements::OnSettingsClicked});
    if (infoButton) infoButton->onClick.AddListener({this, &KivoRoyalGardenScreenHeaderElements::OnInfoClicked});
    if (badgeButton) badgeButton->onClick.AddListener({this, &KivoRoyalGardenScreenHeaderElements::OnBadgeClicked});
    if (exitButton) exitButton->onClick.AddListener({this, &KivoRoyalGardenScreenHeaderElements::OnExitClicked});
    if (playButton) playButton->onClick.AddListener({this, &KivoRoyalGardenScreenHeaderElements::OnPlayClicked});
    if (Ref<KivoRoyalGardenEventsManager> manager = Manager()) SetPlayButtonText(manager->GetGardenUIPlayButtonText());
    // Hides the message at once and brings the timer back. With no text given the default wording
    // is filled in, and the audio flag has no effect here because only the animated path plays a
    // sound.
    SetEventCompleteMessageVisible(false, false, nullptr, true);
    if (eventCompleteParticleBurst) eventCompleteParticleBurst->node().SetActive(false);
    SetActive(sparkleEffects.get(), false);
}

// True while the board shows its pointer tutorial. Without a board nothing is blocked.
bool KivoRoyalGardenScreenHeaderElements::IsHeaderInputBlocked() const {
    Ref<KivoRoyalGardenBoardView> board = KivoRoyalGardenBoardView::instance();
    return board && board->isShowingPointerFTUE();
}

// Settings, info and badge are ignored during the pointer tutorial. The buttons stay interactable,
// so the test has to be made here at the click.
void KivoRoyalGardenScreenHeaderElements::OnSettingsClicked() {
    if (!IsHeaderInputBlocked()) DelegateExtensions::InvokeNullCheck(onSettingsButtonPressed);
}
void KivoRoyalGardenScreenHeaderElements::OnInfoClicked() {
    if (!IsHeaderInputBlocked()) DelegateExtensions::InvokeNullCheck(onInfoButtonPressed);
}
void KivoRoyalGardenScreenHeaderElements::OnBadgeClicked() {
    if (!IsHeaderInputBlocked()) DelegateExtensions::InvokeNullCheck(onBadgeButtonPressed);
}
// Exit and play skip the tutorial test, so both keep working while the pointer is shown.
void KivoRoyalGardenScreenHeaderElements::OnExitClicked() { DelegateExtensions::InvokeNullCheck(onExitButtonPressed); }
void KivoRoyalGardenScreenHeaderElements::OnPlayClicked() { DelegateExtensions::InvokeNullCheck(onPlayButtonPressed); }

// ---------------------------------------------------------------- progress views and pots

void KivoRoyalGardenScreenHeaderElements::InitBoardPieceProgressViews() {
    // Pairs views and shapes by position. Views beyond the last shape get -1: with five views and
    // three shapes, views 3 and 4 receive -1. With no active event or no game data that goes for
    // all of them. Shapes beyond the last view are not shown. Call it again when the board
    // changes, since the shapes are those of the current board.
    Shared<KivoRoyalGardenEventInstance> active = Active();
    std::vector<int32_t> shapes;
    if (active && active->gardenGameData) shapes = active->gardenGameData->GetAllGamePieceShapeIndicesForCurrentBoard();
    for (size_t i = 0; i < boardPieceProgressViews.size(); ++i)
        if (KivoRoyalGardenBoardPieceProgressView* view = boardPieceProgressViews[i].get())
            view->Init(i < shapes.size() ? shapes[i] : -1);
}

void KivoRoyalGardenScreenHeaderElements::SyncBoardPieceProgressViews() {
    for (const auto& view : boardPieceProgressViews)
        if (view) view->SyncState();
}

// Matches by shape and does not stop at the first hit, so if two views carry the same shape both
// of them play.
void KivoRoyalGardenScreenHeaderElements::PlayPieceFullyRevealedTween(const KivoRoyalGardenMiniGamePiece& piece) {
    for (const auto& view : boardPieceProgressViews)
        if (view && view->pieceShapeIndex == piece.shapeIndex) view->PlayFullyRevealedTween();
}

void KivoRoyalGardenScreenHeaderElements::InitRewardViews() {
    Shared<KivoRoyalGardenEventInstance> active = Active();
    Shared<KivoRoyalGardenEventDefinition> definition = active ? active->eventDefinition() : nullptr;
    const KivoRoyalGardenEventAssets* assets = definition ? definition->royalGardenEventAssets() : nullptr;
    // Garden statuses count from 1, so pot 0 is given status 1 and pot 2 status 3. The assets may
    // be null when there is no definition, and are passed on as they are.
    for (size_t i = 0; i < rewardFlowerPots.size(); ++i)
        if (rewardFlowerPots[i])
            rewardFlowerPots[i]->SetComposition(KivoRoyalGardenEventGardenStatus(int32_t(i) + 1), assets);
}

void KivoRoyalGardenScreenHeaderElements::SetOnFlowerPotButtonPressed(GardenAction callback) {
    for (const auto& pot : rewardFlowerPots)
        if (pot) pot->SetOnFlowerPotButtonPressed(callback);
}

// Chooses between a delayed and an immediate redraw. The delay is used only when the tier has
// really changed from one already shown, and the new tier is neither the first nor past the last
// pot. With three pots, going from 0 to 1 waits, while going from 2 to 3 redraws at once.
void KivoRoyalGardenScreenHeaderElements::SyncRewardViews(bool animate) {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (!manager || !manager->activeEvent()) return;
    // The tier now reached, which may equal the number of pots once the last one is done.
    const int32_t a = manager->currentTierIndex();
    const int32_t pots = int32_t(rewardFlowerPots.size());
    if (animate && a > 0 && a < pots && a != displayedCurrentTierIndex && displayedCurrentTierIndex >= 0) {
        // A newer request replaces a waiting one, so the redraw and its sound happen once for the
        // latest change.
        if (delayedRewardsSyncTimer) delayedRewardsSyncTimer->Stop();
        // The callback captures no tier. RefreshRewardViews asks the manager again when the timer
        // fires, so it shows the state of that moment. The field is cleared first, which marks
        // that nothing is pending any more.
        delayedRewardsSyncTimer = MakeShared<KivoCountdownTimer>(
            animationParameters().flowerPotGrowthDelay(),
            KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                       delayedRewardsSyncTimer = nullptr;
                                                       RefreshRewardViews();
                                                       KivoRoyalGardenAudioHooks::Play(
                                                           &KivoRoyalGardenAudioHooks::royalGardenNewChestHighlighted);
                                                   }});
        delayedRewardsSyncTimer->Start();
        return;
    }
    RefreshRewardViews();
}

// Brings the pots in line with the manager without any delay. It is the only place that records
// which tier is on display, and SyncRewardViews relies on that record to tell a change from a
// repeat.
void KivoRoyalGardenScreenHeaderElements::RefreshRewardViews() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    if (!manager || !manager->activeEvent()) return;
    const int32_t a = manager->currentTierIndex();
    // When the current garden is complete, the mark stays on the pot just finished instead of
    // moving on. With a = 2, pots 0 and 1 are open either way, but pot 2 is marked current in
    // normal play and pot 1 after completion. The max keeps the index at 0 when a is 0.
    const int32_t c = manager->IsCurrentGardenCompleted() ? std::max(a - 1, 0) : a;
    for (size_t j = 0; j < rewardFlowerPots.size(); ++j) {
        KivoRoyalGardenFlowerComposition* pot = rewardFlowerPots[j].get();
        if (!pot) continue;
        pot->SetOpen(int32_t(j) < a);
        pot->SetCurrent(int32_t(j) == c);
    }
    Ref<KivoRoyalGardenScreen> screen = KivoRoyalGardenScreen::instance();
    // The highlight follows the active tier only while the player looks at the active garden. For
    // another garden it is left as it was, since SetActiveGardenRewardBackground can be called
    // with that garden's index.
    if (screen && screen->isViewingActiveGarden) SetActiveGardenRewardBackground(a);
    // Stored last, once the pots show this tier, so that a later animated sync can compare against
    // it.
    displayedCurrentTierIndex = a;
}

// Opens a single pot straight away. The current mark and the recorded tier stay as they were, so a
// later sync still sees the tier change. An index outside the list does nothing.
void KivoRoyalGardenScreenHeaderElements::GrowFlowerForTierIndex(int32_t index) {
    if (index >= 0 && index < int32_t(rewardFlowerPots.size()) && rewardFlowerPots[size_t(index)])
        rewardFlowerPots[size_t(index)]->SetOpen(true);
}

void KivoRoyalGardenScreenHeaderElements::SetActiveGardenRewardBackground(int32_t activeIndex) {
    // The two lists may differ in length, so only the positions present in both are touched. An
    // index that matches none of them, such as one past the last pot, leaves all of these backers
    // inactive.
    const size_t n = std::min(rewardFlowerPots.size(), tierTextBgImages.size());
    for (size_t i = 0; i < n; ++i)
        if (tierTextBgImages[i])
            tierTextBgImages[i]->setSprite(int32_t(i) == activeIndex ? activeTierBackerSprite
                                                                     : inactiveTierBackerSprite);
}

// ---------------------------------------------------------------- buttons and texts

void KivoRoyalGardenScreenHeaderElements::SetPlayButtonText(const std::string& text) {
    if (playButton && playButton->label) playButton->label->setText(text);
}

void KivoRoyalGardenScreenHeaderElements::SetTimerText(const std::string& text) {
    if (timerText) timerText->setText(text);
}

// The play button goes through EnablePlayButton and not straight to the button, so that disabling
// it also stops its gleam.
void KivoRoyalGardenScreenHeaderElements::EnableHeaderButtons(bool enabled) {
    if (settingsButton) settingsButton->setInteractable(enabled);
    if (infoButton) infoButton->setInteractable(enabled);
    if (badgeButton) badgeButton->setInteractable(enabled);
    if (exitButton) exitButton->setInteractable(enabled);
    EnablePlayButton(enabled);
}

void KivoRoyalGardenScreenHeaderElements::EnablePlayButton(bool enabled) {
    if (playButton) playButton->setInteractable(enabled);
    // Only disabling touches the gleam. Enabling does not bring it back, because whether to gleam
    // depends on the watering cans; the controller's SetPlayButtonEnabled works that out
    // afterwards.
    if (!enabled) GleamPlayButton(false);
}

// A speed of 0 stops the effect. This writes to the copy made in Init, so before Init, or for a
// button without a material, nothing happens.
void KivoRoyalGardenScreenHeaderElements::GleamPlayButton(bool pulse) {
    if (playButtonMaterial_) playButtonMaterial_->SetFloat("_GleamSpeed", pulse ? PLAY_BUTTON_GLEAM_SPEED : 0.0f);
}

void KivoRoyalGardenScreenHeaderElements::AttachRewardsButtonBadge() {
    if (badgeButton) KivoBadge::Attach(&badgeButton->node().transform(), false);
}

void KivoRoyalGardenScreenHeaderElements::RemoveRewardsButtonBadge() {
    if (badgeButton) KivoBadge::Remove(&badgeButton->node().transform());
}

// ---------------------------------------------------------------- the completion message

void KivoRoyalGardenScreenHeaderElements::SetEventCompleteMessageVisible(bool visible, bool animate,
                                                                         const std::string* text, bool playAudio) {
    if (eventCompleteMessageText)
        eventCompleteMessageText->setText(text ? *text : KivoLocalization::Get(EVENT_COMPLETE));
    // A later request wins over a message still fading in.
    if (auto running = std::move(completeMessageSequence_)) running->CancelSequence(false, false, false);
    Node* message = eventCompleteMessageCanvasGroup ? &eventCompleteMessageCanvasGroup->node() : nullptr;
    Node* timer = timerCanvasGroup ? &timerCanvasGroup->node() : nullptr;
    if (visible && animate) {
        // Values are copied from these parameters into the tweens below, so the reference is not
        // needed after this call.
        const KivoRoyalGardenScreenAnimationParameters& params = animationParameters();
        Ref<CanvasGroup> messageGroup = eventCompleteMessageCanvasGroup;
        Ref<CanvasGroup> timerGroup = timerCanvasGroup;
        // Cross-fades the two groups: at 0.25 the message has alpha 0.25 and the timer 0.75. The
        // clamp keeps an easing that overshoots from giving an alpha outside 0 to 1.
        auto fade = Tween(
            [messageGroup, timerGroup](float f, bool) {
                const float v = Mathf::Clamp01(f);
                if (messageGroup) messageGroup->setAlpha(v);
                if (timerGroup) timerGroup->setAlpha(1 - v);
            },
            eventCompleteMessageFadeInDuration, 0, eventCompleteMessageFadeInTweenEasing);
        // The message node is switched on only when the fade begins, together with the sound and
        // the particle burst, so the three stay in step.
        fade->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{
            this, [this, playAudio] {
                if (eventCompleteMessageCanvasGroup) eventCompleteMessageCanvasGroup->node().SetActive(true);
                if (playAudio)
                    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenEventCompletePopupAppear);
                if (eventCompleteParticleBurst) {
                    eventCompleteParticleBurst->node().SetActive(true);
                    eventCompleteParticleBurst->Play();
                }
            }};
        // The timer is switched off at the end and not at the start, since it has to stay active
        // to be seen fading out.
        fade->onTweenCleanup +=
            KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase&) {
                                                        if (timerCanvasGroup) timerCanvasGroup->node().SetActive(false);
                                                    }};
        Ref<Transform> textTransform = eventCompleteMessageText ? &eventCompleteMessageText->transform() : nullptr;
        const float from = params.eventCompleteMessageTextScaleInAmount();
        // Shrinks the text from the starting scale down to 1. The unclamped lerp lets the easing
        // overshoot: with a start of 2, f = 1.1 gives 2 - 1.1 = 0.9, and the text then springs
        // back to 1. A clamped lerp would lose that bounce.
        auto scale = Tween(
            [textTransform, from](float f, bool) {
                if (textTransform)
                    textTransform->setLocalScale(Vector3::LerpUnclamped(Vector3::one() * from, Vector3::one(), f));
            },
            params.eventCompleteMessageTextScaleInDuration(), 0, params.eventCompleteMessageTextScaleInTweenEasing());
        auto sequence = MakeShared<KivoTweenSequenceController>();
        sequence->AddTweener(fade);
        sequence->AddTweener(scale);
        // Kept in the field so that the next call can cancel it; stored before the start, so it is
        // already in place when callbacks run.
        completeMessageSequence_ = sequence;
        sequence->StartSequence();
        return;
    }
    // The direct path sets both the active state and the alpha of each group. Setting only one
    // would leave a faded group invisible although active, after an earlier animation was cut
    // short.
    SetActive(message, visible);
    if (eventCompleteMessageCanvasGroup) eventCompleteMessageCanvasGroup->setAlpha(visible ? 1.0f : 0.0f);
    SetActive(timer, !visible);
    if (timerCanvasGroup) timerCanvasGroup->setAlpha(visible ? 0.0f : 1.0f);
}

// ---------------------------------------------------------------- layout

void KivoRoyalGardenScreenHeaderElements::HandleLayoutChanged(const KivoLayout&) {
    UpdateSafeAreaContainerLayout();
    CancelAllAnimations();
    if (boardPieceProgressViewsCanvasGroup) boardPieceProgressViewsCanvasGroup->setAlpha(1);
    SyncRewardViews(false);
}

// Fits the element to the safe area, then sizes its sections from the screen's computed layout.
// Until the screen has such values the method stops after the first step and leaves the section
// sizes alone. It is called on its own as well as from HandleLayoutChanged.
void KivoRoyalGardenScreenHeaderElements::UpdateSafeAreaContainerLayout() {
    if (auto* rect = node().transformAs<RectTransform>()) KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*rect);
    Ref<KivoRoyalGardenScreen> screen = KivoRoyalGardenScreen::instance();
    const KivoRoyalGardenScreenLayoutValues* values = screen ? screen->currentLayoutValuesOrNull() : nullptr;
    if (!values) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const float canvasWidth = ui ? ui->GetCanvasSize().x : 0;
    const float left = KivoUIManagerBase::safeAreaLeftOffset(), right = KivoUIManagerBase::safeAreaRightOffset();
    // Both helpers change one side and keep the other, and skip a container the layout does not
    // have.
    auto setWidth = [](RectTransform* r, float w) {
        if (r) r->setSizeDelta(Vector2{w, r->sizeDelta().y});
    };
    auto setHeight = [](RectTransform* r, float h) {
        if (r) r->setSizeDelta(Vector2{r->sizeDelta().x, h});
    };
    // Splits the width inside the insets. With a canvas of 2000, insets of 50 on each side and a
    // side panel width of 600, left and right get 300 each and the middle gets 2000 - 100 - 600 =
    // 1300. Portrait keeps the widths of its prefab.
    if (isLandscape()) {
        setWidth(leftSectionContainer.get(), values->sidePanelAreaWidth * 0.5f);
        setWidth(rightSectionContainer.get(), values->sidePanelAreaWidth * 0.5f);
        setWidth(middleSectionContainer.get(), canvasWidth - left - right - values->sidePanelAreaWidth);
    }
    setHeight(headerContainer.get(), values->totalHeaderSafeAreaHeight);
    setHeight(footerContainer.get(), values->footerAreaHeight);
    // Sized by the top inset and shifted by half of it: an inset of 40 gives a height delta of 40
    // and a y of 20. With no inset both are 0.
    if (RectTransform* full = fullAreaContainer.get()) {
        const float top = KivoUIManagerBase::safeAreaTopOffset();
        full->setSizeDelta(Vector2{full->sizeDelta().x, top});
        full->setAnchoredPosition(Vector2{full->anchoredPosition().x, top * 0.5f});
    }
}

// Ends the progress views' fade only. The reward dimmer has a cancel of its own.
void KivoRoyalGardenScreenHeaderElements::CancelAllAnimations() { CancelProgressViewsFadeAnimations(); }

void KivoRoyalGardenScreenHeaderElements::CancelProgressViewsFadeAnimations() { EndTweener(progressViewsFadeTweener); }

void KivoRoyalGardenScreenHeaderElements::CancelRewardScreenDimmerAnimations() {
    EndTweener(rewardScreenDimmerFadeTweener);
}

// Ends a fade in progress first, so that a show and a hide never write the same alpha in turn. The
// node is switched on before the fade, as an inactive group would not be seen. The fade begins at
// 0 whatever the alpha was before.
void KivoRoyalGardenScreenHeaderElements::ShowProgressViews(bool animate) {
    CancelProgressViewsFadeAnimations();
    CanvasGroup* group = boardPieceProgressViewsCanvasGroup.get();
    if (!group) return;
    group->node().SetActive(true);
    if (!animate) {
        group->setAlpha(1);
        return;
    }
    Ref<CanvasGroup> ref = group;
    progressViewsFadeTweener = Tween(
        [ref](float f, bool) {
            if (ref) ref->setAlpha(Mathf::Clamp01(f));
        },
        dimmerFadeDuration, 0, Easing::Linear);
    // Finishing calls the direct version of the same method, which sets the exact end state and
    // clears the field.
    progressViewsFadeTweener->SetOnTweenCompleted({this, [this] { ShowProgressViews(false); }});
    progressViewsFadeTweener->onTweenCleanup +=
        KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase& t) {
                                                    // Clears the field only if it still holds this
                                                    // tween. Without the test, a late cleanup of an old
                                                    // fade would drop the newer one that has taken its
                                                    // place, and that one could no longer be cancelled.
                                                    if (progressViewsFadeTweener.get() == &t)
                                                        progressViewsFadeTweener = nullptr;
                                                }};
    progressViewsFadeTweener->Start();
}

// The reverse of ShowProgressViews. The node has to stay active while it fades, so it is switched
// off only in the direct path, which the completed fade calls as well.
void KivoRoyalGardenScreenHeaderElements::HideProgressViews(bool animate) {
    CancelProgressViewsFadeAnimations();
    CanvasGroup* group = boardPieceProgressViewsCanvasGroup.get();
    if (!group) return;
    if (!animate) {
        group->setAlpha(0);
        group->node().SetActive(false);
        return;
    }
    Ref<CanvasGroup> ref = group;
    progressViewsFadeTweener = Tween(
        [ref](float f, bool) {
            if (ref) ref->setAlpha(1 - Mathf::Clamp01(f));
        },
        PROGRESS_VIEWS_HIDE_DURATION, 0, Easing::Linear);
    progressViewsFadeTweener->SetOnTweenCompleted({this, [this] { HideProgressViews(false); }});
    progressViewsFadeTweener->onTweenCleanup +=
        KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase& t) {
                                                    if (progressViewsFadeTweener.get() == &t)
                                                        progressViewsFadeTweener = nullptr;
                                                }};
    progressViewsFadeTweener->Start();
}

// Works like ShowProgressViews, but on the dimmer and with a tweener field of its own, so the two
// fades can run at the same time without ending each other.
void KivoRoyalGardenScreenHeaderElements::ShowRewardScreenDimmer(bool animate) {
    CancelRewardScreenDimmerAnimations();
    CanvasGroup* group = rewardDimmerCanvasGroup.get();
    if (!group) return;
    group->node().SetActive(true);
    if (!animate) {
        group->setAlpha(1);
        return;
    }
    Ref<CanvasGroup> ref = group;
    rewardScreenDimmerFadeTweener = Tween(
        [ref](float f, bool) {
            if (ref) ref->setAlpha(Mathf::Clamp01(f));
        },
        dimmerFadeDuration, 0, Easing::Linear);
    rewardScreenDimmerFadeTweener->SetOnTweenCompleted({this, [this] { ShowRewardScreenDimmer(false); }});
    rewardScreenDimmerFadeTweener->onTweenCleanup +=
        KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase& t) {
                                                    if (rewardScreenDimmerFadeTweener.get() == &t)
                                                        rewardScreenDimmerFadeTweener = nullptr;
                                                }};
    rewardScreenDimmerFadeTweener->Start();
}

void KivoRoyalGardenScreenHeaderElements::HideRewardScreenDimmer(bool animate) {
    CancelRewardScreenDimmerAnimations();
    CanvasGroup* group = rewardDimmerCanvasGroup.get();
    if (!group) return;
    if (!animate) {
        group->setAlpha(0);
        group->node().SetActive(false);
        return;
    }
    Ref<CanvasGroup> ref = group;
    // Starts from the present alpha, so a dimmer that was still fading in does not jump to full
    // first. From 0.4, the halfway point gives 0.4 * 0.5 = 0.2.
    const float from = group->alpha();
    rewardScreenDimmerFadeTweener = Tween(
        [ref, from](float f, bool) {
            if (ref) ref->setAlpha(from * (1 - Mathf::Clamp01(f)));
        },
        PROGRESS_VIEWS_HIDE_DURATION, 0, Easing::Linear);
    rewardScreenDimmerFadeTweener->SetOnTweenCompleted({this, [this] { HideRewardScreenDimmer(false); }});
    rewardScreenDimmerFadeTweener->onTweenCleanup +=
        KivoTweenerBase::OnTweenCleanupCallback{this, [this](KivoTweenerBase& t) {
                                                    if (rewardScreenDimmerFadeTweener.get() == &t)
                                                        rewardScreenDimmerFadeTweener = nullptr;
                                                }};
    rewardScreenDimmerFadeTweener->Start();
}

// Adds up the title and the progress view container, with a missing one counted as 0. The footer
// and the other sections are not part of it.
float KivoRoyalGardenScreenHeaderElements::GetHeightForRewardScreen() const {
    float h = 0;
    if (titleContainer) h += titleContainer->size().y;
    if (boardPieceProgressViewContainer) h += boardPieceProgressViewContainer->size().y;
    return h;
}

// ---------------------------------------------------------------- sparkles and the final award

void KivoRoyalGardenScreenHeaderElements::AnimateSparkleToBadge(int32_t startIndex, Action onCompleted) {
    if (!sparkleEffects || !sparkleTarget || startIndex < 0 || startIndex >= int32_t(rewardFlowerPots.size()) ||
        !rewardFlowerPots[size_t(startIndex)]) {
        // With nothing to animate the callback still runs, at once, so that a caller waiting for
        // it can go on.
        DelegateExtensions::InvokeNullCheck(onCompleted);
        return;
    }
    const KivoRoyalGardenScreenAnimationParameters& params = animationParameters();
    KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenSparklesAppear);
    // The start point is fixed here, while the tween reads the target's position at each step. If
    // the button moves in the meantime, the sparkles still arrive at it.
    const Vector3 from = rewardFlowerPots[size_t(startIndex)]->transform().position();
    sparkleEffects->SetActive(true);
    sparkleEffects->transform().setPosition(from);
    Ref<Transform> sparkles = &sparkleEffects->transform();
    Ref<Transform> target = sparkleTarget;
    // The intro time is passed as the delay, so the sparkles stand at the pot before they set off.
    auto move = Tween(
        [sparkles, target, from](float f, bool) {
            if (sparkles && target) sparkles->setPosition(Vector3::LerpUnclamped(from, target->position(), f));
        },
        params.sparkleMovementDuration(), params.sparkleMovementIntroDelay(), Easing::Linear);
    move->SetOnTweenCompleted(
        {this, [] { KivoRoyalGardenAudioHooks::Play(&KivoRoyalGardenAudioHooks::royalGardenSparklesLand); }});
    // Does nothing but last as long as the whole effect, 0.5 + 0.75 + 0.5 = 1.75 with the
    // defaults, against 1.25 for the move with its delay. It keeps the sequence open for the rest
    // after landing.
    auto wait = MakeShared<KivoGenericTweener>(params.sparkleMovementIntroDelay() + params.sparkleMovementDuration() +
                                               params.sparkleMovementFinishedDelay());
    badgeSparkleSequence = MakeShared<KivoTweenSequenceController>();
    badgeSparkleSequence->AddTweener(move);
    badgeSparkleSequence->AddTweener(wait);
    // Attaches the badge, hides the sparkles and calls back, whatever the two flags say. The
    // callback comes last, so the caller finds the header already in its final state.
    badgeSparkleSequence->onSequenceCleanup = {this, [this, onCompleted](bool, bool) {
                                                   AttachRewardsButtonBadge();
                                                   SetActive(sparkleEffects.get(), false);
                                                   DelegateExtensions::InvokeNullCheck(onCompleted);
                                               }};
    badgeSparkleSequence->StartSequence();
}

// Shows the earned badge large in the middle of the screen, holds it, then moves it into the badge
// button. The steps are timed by delays computed from the parameters and not by chained callbacks.
// The play button is disabled first, and neither this method nor FinishFinalAward enables it
// again, so that is left to the caller.
void KivoRoyalGardenScreenHeaderElements::ShowFinalFlowerEarnedAnimation(
    const Shared<KivoRoyalGardenEventInstance>& event, Transform* parent, Action onComplete) {
    EnablePlayButton(false);
    const KivoRoyalGardenScreenAnimationParameters& p = animationParameters();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    Shared<Template> prefab = defs && defs->eventHubBadgeWidget.IsSet()
                                  ? KivoLazyLoadingDefinitions::LoadTemplate(defs->eventHubBadgeWidget)
                                  : nullptr;
    // Each of these steps may yield null, and the single widget test below covers them all: no UI
    // manager, no prefab set, no template loaded, or a prefab without the component.
    Node* made = prefab ? Instantiate(prefab, parent ? &parent->node() : nullptr) : nullptr;
    KivoEventHubBadgeWidget* widget = made ? made->GetComponent<KivoEventHubBadgeWidget>() : nullptr;
    if (!widget) {
        // Without the widget the award cannot show; finishing at once keeps input from staying blocked.
        if (made) Destroy(made);
        KivoLogger::LogWarning("The garden's final award has no badge widget to show");
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    // The award is visible only if this header itself is.
    made->SetActive(node().activeInHierarchy());
    earnedBadgeWidget = widget;
    // Node, widget and callback are kept in fields because FinishFinalAward needs them long after
    // this method has returned.
    finalAwardWidgetNode_ = made;
    finalAwardComplete_ = std::move(onComplete);
    badgeContainerImageTransform = widget->containerImage ? &widget->containerImage->transform() : nullptr;
    // Scales x and y only and leaves z at 1. The move tween starts from the same value, so there
    // is no jump when it begins.
    const Vector3 startScale{p.finalBadgeFlowerScale(), p.finalBadgeFlowerScale(), 1};
    if (badgeContainerImageTransform) badgeContainerImageTransform->setLocalScale(startScale);
    Shared<KivoRoyalGardenEventDefinition> definition = event ? event->eventDefinition() : nullptr;
    const KivoRoyalGardenEventAssets* assets = definition ? definition->royalGardenEventAssets() : nullptr;
    widget->SetEvent(assets ? assets->finishedBadgeSprite() : nullptr, nullptr, Color::white(), Color::white(), "");
    widget->ToggleGleamEffect(true);
    if (widget->godrays) widget->godrays->SetActive(true);
    if (widget->badgeEarnedDimmerImage) widget->badgeEarnedDimmerImage->setEnabled(true);

    // Times and amounts are read once here, so the whole animation uses one consistent set.
    const float d0 = p.finalBadgeDimmerFadeInDuration(), d1 = p.finalBadgeFadeInDuration();
    const float d2 = p.finalBadgeAppearDuration(), h = p.finalBadgeHoldDuration();
    const float d3 = p.finalBadgeMoveToTabDuration(), d4 = p.finalBadgeFadeOutDuration();
    const float a = p.finalBadgeDimmerAlpha(), e = p.finalBadgeAppearTweenElasticity();
    const float m = p.finalBadgeMinimumBadgeScale();
    // The lambdas hold Refs and test them on each step, so a widget that is gone by then is
    // skipped.
    Ref<KivoEventHubBadgeWidget> w = widget;
    Ref<CanvasGroup> dimmer = widget->dimmerCanvasGroup;

    auto sequence = MakeShared<KivoTweenSequenceController>();
    auto dimIn = Tween(
        [dimmer, a](float f, bool) {
            if (dimmer) dimmer->setAlpha(a * Mathf::Clamp01(f));
        },
        d0, 0, Easing::IOSEaseInOut);
    // Sets the dimmer to its exact final alpha, then starts the confetti together with its sound.
    dimIn->SetOnTweenCompleted({this, [dimmer, w, a] {
                                    if (dimmer) dimmer->setAlpha(a);
                                    if (w && w->badgeCompleteConfetti) w->badgeCompleteConfetti->Play();
                                    PlayCore(&KivoCoreAudioHooks::weeklyEventFinalConfettiFlutter);
                                }});
    sequence->AddTweener(dimIn);
    sequence->AddTweener(Tween(
        [w](float f, bool) {
            if (w) w->SetAlpha(Mathf::Clamp01(f));
        },
        d1, 0, Easing::IOSEaseIn));
    Ref<Transform> widgetTransform = &made->transform();
    // The easing is linear because the curve is applied inside: ElasticOut turns plain progress
    // into the springy scale. Another easing on top would bend it twice.
    sequence->AddTweener(Tween(
        [widgetTransform, e](float f, bool) {
            if (widgetTransform) widgetTransform->setLocalScale(Vector3::one() * KivoTweenerBase::ElasticOut(f, e));
        },
        d2, 0, Easing::Linear));

    Ref<Transform> image = badgeContainerImageTransform;
    // Stays at zero if there is no badge button or no image parent; the image then shrinks without
    // travelling.
    Vector3 target{};
    if (badgeButton && image && image->parent()) {
        auto* rect = badgeButton->node().transformAs<RectTransform>();
        const Vector3 world = badgeButton->node().transform().position();
        const Vector2 size = rect ? rect->sizeDelta() : Vector2{};
        // Takes the button's position shifted by half its size, right and down: a position of
        // (100, 200) with a size of 40 by 40 gives (120, 180). The tween sets a local position, so
        // the point is converted into the space of the image's parent.
        target = image->parent()->InverseTransformPoint(Vector3{world.x + size.x / 2, world.y - size.y / 2, 0});
    }
    const Vector3 small{m, m, m};
    // Scale and position change together. With the defaults the scale goes from 0.3 to 0.05, so f
    // = 0.5 gives 0.175 on x and y. The delay is the appear time plus the hold time, 0.6 + 1.35 =
    // 1.95.
    auto move = Tween(
        [image, startScale, small, target](float f, bool) {
            if (!image) return;
            image->setLocalScale(Vector3::LerpUnclamped(startScale, small, f));
            image->setLocalPosition(Vector3::Lerp(Vector3{}, target, Mathf::Clamp01(f)));
        },
        d3, d2 + h, Easing::CubeIn);
    move->onTweenBegan +=
        KivoTweenerBase::OnTweenBeganCallback{this, [] { PlayCore(&KivoCoreAudioHooks::weeklyEventBadgeMove); }};
    move->SetOnTweenCompleted({this, [] { PlayCore(&KivoCoreAudioHooks::weeklyEventCompleteBadgeLand); }});
    sequence->AddTweener(move);
    // Badge and dimmer fade out with the same delay and duration, starting when the move is due to
    // end, 1.95 + 0.6 = 2.55 with the defaults.
    sequence->AddTweener(Tween(
        [w](float f, bool) {
            if (w) w->SetAlpha(1 - Mathf::Clamp01(f));
        },
        d4, d2 + h + d3, Easing::CubeIn));
    auto dimOut = Tween(
        [dimmer, a](float f, bool) {
            if (dimmer) dimmer->setAlpha(a * (1 - Mathf::Clamp01(f)));
        },
        d4, d2 + h + d3, Easing::IOSEaseInOut);
    dimOut->SetOnTweenCompleted({this, [dimmer, w] {
                                     if (dimmer && w) dimmer->setAlpha(0);
                                 }});
    sequence->AddTweener(dimOut);
    // The award is wrapped up on completion of the whole sequence, after the last fade, because
    // FinishFinalAward destroys the widget that the tweens draw on.
    sequence->onSequenceCompleted = {this, [this](bool, bool) { FinishFinalAward(); }};
    finalFlowerAwardedSequence = sequence;
    sequence->StartSequence();
}

// The callback is taken out and all fields are cleared before it is called. It then sees a header
// with no award in progress, and a new award started from inside it is not wiped by lines that
// follow.
void KivoRoyalGardenScreenHeaderElements::FinishFinalAward() {
    Action done = std::move(finalAwardComplete_);
    finalAwardComplete_ = nullptr;
    finalFlowerAwardedSequence = nullptr;
    if (finalAwardWidgetNode_) Destroy(finalAwardWidgetNode_.get());
    finalAwardWidgetNode_ = nullptr;
    earnedBadgeWidget = nullptr;
    DelegateExtensions::InvokeNullCheck(done);
}

// ================================================================ controller

void KivoRoyalGardenUIController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoRoyalGardenScreenHeaderElements& e) {
        e.Init();
        e.SetOnFlowerPotButtonPressed({this, &KivoRoyalGardenUIController::OnFlowerPotButtonPressed});
    });
    UpdatePlayButtonGleam();
}

// The base class reacts first, then each element refits itself, hidden ones included, so a change
// of orientation finds them ready.
void KivoRoyalGardenUIController::HandleScreenSizeChanged(const KivoLayout& layout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    ForEachLayout([&layout](KivoRoyalGardenScreenHeaderElements& e) { e.HandleLayoutChanged(layout); });
}

void KivoRoyalGardenUIController::DoUpdate(KivoTimeVals) { UpdateTimeLeftLabel(); }

void KivoRoyalGardenUIController::UpdateTimeLeftLabel() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    Shared<KivoRoyalGardenEventInstance> active = manager ? manager->activeEvent() : nullptr;
    if (!active) return;
    const int32_t s = int32_t(active->GetTimeRemainingInEvent().totalSeconds());
    if (s == prevTimeLeftSeconds) return;
    prevTimeLeftSeconds = s;
    const std::string text = manager->GetTimeRemainingStringForCurrentEvent(true);
    ForEachLayout([&text](KivoRoyalGardenScreenHeaderElements& e) { e.SetTimerText(text); });
}

// Null while no layout is displayed; the same goes for the target below.
KivoPresentationParams* KivoRoyalGardenUIController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoRoyalGardenUIController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

void KivoRoyalGardenUIController::OnFlowerPotButtonPressed(int32_t gardenIndex) {
    if (Ref<KivoRoyalGardenEventsManager> manager = Manager()) manager->OnFlowerPotTapped(gardenIndex);
}

// The callback setters hand the same callback to each layout, so the buttons work the same after a
// change of orientation.
void KivoRoyalGardenUIController::SetOnExitButtonPressed(Action callback) {
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.SetOnExitButtonPressed(callback); });
}
void KivoRoyalGardenUIController::SetOnPlayButtonPressed(Action callback) {
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.SetOnPlayButtonPressed(callback); });
}
void KivoRoyalGardenUIController::SetOnBadgeButtonPressed(Action callback) {
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.SetOnBadgeButtonPressed(callback); });
}
void KivoRoyalGardenUIController::SetOnInfoButtonPressed(Action callback) {
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.SetOnInfoButtonPressed(callback); });
}
void KivoRoyalGardenUIController::SetOnSettingsButtonPressed(Action callback) {
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.SetOnSettingsButtonPressed(callback); });
}

void KivoRoyalGardenUIController::SetPlayButtonText(const std::string& text) {
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.SetPlayButtonText(text); });
}

// Disabling also stops the play button's gleam in each layout; enabling leaves the gleam as it is.
void KivoRoyalGardenUIController::SetHeaderButtonsEnabled(bool enabled) {
    ForEachLayout([enabled](KivoRoyalGardenScreenHeaderElements& e) { e.EnableHeaderButtons(enabled); });
}

void KivoRoyalGardenUIController::SetPlayButtonEnabled(bool enabled) {
    ForEachLayout([enabled](KivoRoyalGardenScreenHeaderElements& e) { e.EnablePlayButton(enabled); });
    // Disabling has stopped the gleam, so it is worked out again on enabling. This has to follow
    // the loop above.
    if (enabled) UpdatePlayButtonGleam();
}

void KivoRoyalGardenUIController::UpdatePlayButtonGleam() {
    Ref<KivoRoyalGardenEventsManager> manager = Manager();
    // The button gleams when an event is active and not a single watering can is left. A count of
    // 1 already stops it.
    const bool pulse = manager && manager->activeEvent() && manager->GetCurrentWateringCanCount() < 1;
    ForEachLayout([pulse](KivoRoyalGardenScreenHeaderElements& e) { e.GleamPlayButton(pulse); });
}

void KivoRoyalGardenUIController::RemoveAllBadges() {
    ForEachLayout([](KivoRoyalGardenScreenHeaderElements& e) { e.RemoveRewardsButtonBadge(); });
}

void KivoRoyalGardenUIController::UpdateSafeAreaContainerLayout() {
    ForEachLayout([](KivoRoyalGardenScreenHeaderElements& e) { e.UpdateSafeAreaContainerLayout(); });
}

void KivoRoyalGardenUIController::SetCanvasGroupInteractable(bool interactable) {
    if (canvasGroup) canvasGroup->setInteractable(interactable);
}

void KivoRoyalGardenUIController::SetEventCompleteMessageVisible(bool visible, bool animate, const std::string* text,
                                                                 bool playAudio) {
    // Every layout shows the message; only the one on screen is heard.
    auto* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) {
        // The test on the address picks out the displayed element, so the sound plays once and not
        // once per layout.
        e.SetEventCompleteMessageVisible(visible, animate, text, playAudio && &e == shown);
    });
}

void KivoRoyalGardenUIController::InitBoardPieceProgressViews() {
    ForEachLayout([](KivoRoyalGardenScreenHeaderElements& e) { e.InitBoardPieceProgressViews(); });
}

void KivoRoyalGardenUIController::SyncBoardPieceProgressViews() {
    ForEachLayout([](KivoRoyalGardenScreenHeaderElements& e) { e.SyncBoardPieceProgressViews(); });
}

void KivoRoyalGardenUIController::PlayProgressViewFullyRevealedTweenForGamePiece(
    const KivoRoyalGardenMiniGamePiece& piece) {
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.PlayPieceFullyRevealedTween(piece); });
}

// Only the displayed element may use the delayed redraw with its sound. The hidden ones refresh at
// once, even when animate is true.
void KivoRoyalGardenUIController::SyncRewardViews(bool animate) {
    auto* shown = currentlyDisplayedElement();
    ForEachLayout(
        [animate, shown](KivoRoyalGardenScreenHeaderElements& e) { e.SyncRewardViews(animate && &e == shown); });
}

void KivoRoyalGardenUIController::GrowFlowerForGardenIndex(int32_t index) {
    ForEachLayout([index](KivoRoyalGardenScreenHeaderElements& e) { e.GrowFlowerForTierIndex(index); });
}

void KivoRoyalGardenUIController::SetActiveGardenRewardBackground(int32_t index) {
    ForEachLayout([index](KivoRoyalGardenScreenHeaderElements& e) { e.SetActiveGardenRewardBackground(index); });
}

// Hidden layouts get the badge immediately, since they play no effect that would attach it at the
// end. The displayed one attaches it when its sparkles are done. The callback is handed to that
// one element only, so it is not called once per layout.
void KivoRoyalGardenUIController::AnimateSparkleToBadge(int32_t startIndex, Action onCompleted) {
    auto* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) {
        if (&e != shown) e.AttachRewardsButtonBadge();
    });
    if (shown)
        shown->AnimateSparkleToBadge(startIndex, onCompleted);
    else
        DelegateExtensions::InvokeNullCheck(onCompleted);
}

// Runs on the displayed element alone, so there is one award widget and one completion call. With
// no layout displayed the callback runs at once, and it is still intact there because the move
// happens only in the other branch.
void KivoRoyalGardenUIController::ShowFinalFlowerEarnedAnimation(const Shared<KivoRoyalGardenEventInstance>& event,
                                                                 Transform* parent, Action onComplete) {
    if (auto* shown = currentlyDisplayedElement())
        shown->ShowFinalFlowerEarnedAnimation(event, parent, std::move(onComplete));
    else
        DelegateExtensions::InvokeNullCheck(onComplete);
}

// As with the other fades below, only the displayed element animates. The rest take the direct
// path and are in their end state right away.
void KivoRoyalGardenUIController::ShowProgressViews(bool animate) {
    auto* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.ShowProgressViews(animate && &e == shown); });
}

void KivoRoyalGardenUIController::HideProgressViews(bool animate) {
    auto* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.HideProgressViews(animate && &e == shown); });
}

void KivoRoyalGardenUIController::ShowRewardScreenDimmer(bool animate) {
    auto* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.ShowRewardScreenDimmer(animate && &e == shown); });
}

void KivoRoyalGardenUIController::HideRewardScreenDimmer(bool animate) {
    auto* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoRoyalGardenScreenHeaderElements& e) { e.HideRewardScreenDimmer(animate && &e == shown); });
}

void KivoRoyalGardenUIController::CancelProgressViewsFadeAnimations() {
    ForEachLayout([](KivoRoyalGardenScreenHeaderElements& e) { e.CancelProgressViewsFadeAnimations(); });
}

void KivoRoyalGardenUIController::CancelRewardScreenDimmerAnimations() {
    ForEachLayout([](KivoRoyalGardenScreenHeaderElements& e) { e.CancelRewardScreenDimmerAnimations(); });
}

// Measured on the displayed layout, because the heights differ between layouts. It is 0 while none
// is displayed.
float KivoRoyalGardenUIController::GetHeightForRewardScreen() const {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetHeightForRewardScreen() : 0;
}
