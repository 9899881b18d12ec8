/*
 * Shows level, experience and title from a data source and replays an experience award on the bar.
 * Init stores the source and calls ReloadViewData, which writes the labels and fill and opens or
 * closes the titles list to match the source. StartProgressAnimation begins an award;
 * AnimationUpdate must then be called each frame to move the particles, count experience one level
 * at a time and fade the stripes until AnimationCompleted cleans up. The list's open state and
 * scroll position live in the data source, so a reload can restore them. A running award and an
 * open list each register a frame rate limiter blocker.
 */
#include "ui/progression/KivoProgressionElements.h"

#include <algorithm>
#include <cfloat>

#include "core/app/KivoGameManagerBase.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/KivoDailyStreakUITracker.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoIProgressionElementsDataSource.h"
#include "ui/progression/KivoProgressionParticles.h"
#include "ui/progression/KivoTitleScrollList.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/layout/KivoHorizontalFill.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocalizeText.h"

namespace {
constexpr auto LEVEL_TEXT = LocKey::KivoKey("PROGRESSION_LEVEL");
constexpr auto XP_TEXT = LocKey::KivoKey("PROGRESSION_XP");
constexpr std::string_view STRIPE_ALPHA = "_StripeAlpha";

// Gives null when there is no audio manager. The pointer is borrowed: callers here use it at once
// and do not store it.
KivoCoreAudioHooks* CoreHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    return audio ? audio->coreAudioHooks().get() : nullptr;
}

// Takes a pointer to member, so callers can name a hook without first checking that the hooks
// object exists. With no audio manager the call does nothing.
void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (KivoCoreAudioHooks* hooks = CoreHooks()) KivoAudioHookExtensions::PlayNullCheck(&(hooks->*hook));
}

// Both input flags move together, so a group made transparent with interactive false also stops
// catching presses meant for what lies under it.
void SetGroup(CanvasGroup* group, float alpha, bool interactive) {
    if (!group) return;
    group->setAlpha(alpha);
    group->setInteractable(interactive);
    group->setBlocksRaycasts(interactive);
}

// False means either no new titles or no progression manager; a caller that must tell the two
// apart has to test the manager itself, as ReloadViewData does.
bool HasNewTitles() {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    return progression && progression->GetNumNewTitles() > 0;
}
}  // namespace

REFLECT(KivoProgressionElements) {
    using E = KivoProgressionElements;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutType", &E::_layoutType);
    r.Field("showHideCanvasGroup", &E::showHideCanvasGroup).Required();
    r.Field("presentationTarget", &E::presentationTarget).Required();
    r.Field("showHideYOffset", &E::showHideYOffset);
    r.Field("topOffset", &E::topOffset);
    r.Field("useTopSafeArea", &E::useTopSafeArea);
    r.Field("barContainer", &E::barContainer).Required();
    r.Field("layoutGroupTransform", &E::layoutGroupTransform);
    r.Field("textCurrentTitle", &E::textCurrentTitle);
    r.Field("titleBadge", &E::titleBadge);
    r.Field("barLvlLabel", &E::barLvlLabel);
    r.Field("barLvlLabelShadow", &E::barLvlLabelShadow);
    r.Field("barXPLabel", &E::barXPLabel);
    r.Field("barXPLabelShadow", &E::barXPLabelShadow);
    r.Field("interactableGraphics", &E::interactableGraphics);
    r.Field("sliderXP", &E::sliderXP);
    r.Field("experienceParticles", &E::experienceParticles).Required();
    r.Field("levelUpAnim", &E::levelUpAnim);
    r.Field("progressBarMaterial", &E::progressBarMaterial);
    r.Field("xpProgressCoinIcon", &E::xpProgressCoinIcon).Required();
    // The curve travels as text in both directions, so whatever ToString writes has to be
    // something Parse can read back.
    r.Property(
        "progressBarFadeAnimation", [](const E& e) { return e.progressBarFadeAnimation.ToString(); },
        [](E& e, const std::string& t) { e.progressBarFadeAnimation = AnimationCurve::Parse(t); });
    r.Field("progressBarFadeDurationSeconds", &E::progressBarFadeDurationSeconds);
    r.Field("xpCoinAnimation", &E::xpCoinAnimation);
    r.Field("titlesCanvasGroup", &E::titlesCanvasGroup);
    r.Field("titlesShowHideDuration", &E::titlesShowHideDuration);
    r.Field("titlesShowHideAlphaTween", &E::titlesShowHideAlphaTween);
    r.Field("titleList", &E::titleList);
    r.Field("titlesDarkeningBG", &E::titlesDarkeningBG);
    r.Field("titlesDarkeningRectTransform", &E::titlesDarkeningRectTransform);
    r.Field("shortenedAnimationGradient", &E::shortenedAnimationGradient);
    r.Field("landscapeContentSafeArea", &E::landscapeContentSafeArea);
    r.Field("transparentBackground", &E::transparentBackground);
    r.Field("defaultBackground", &E::defaultBackground);
    r.Field("dailyStreakContainer", &E::dailyStreakContainer);
    r.Op("ToggleShowHideTitlesList", &E::ToggleShowHideTitlesList);
    r.Op("OnDarkeningBackgroundPressed", &E::OnDarkeningBackgroundPressed);
    r.Check([](const E& e, auto& problems) {
        // A zero fade would end the stripe effect in the frame it starts and divide by zero.
        if (e.progressBarFadeDurationSeconds <= 0) problems.push_back("progressBarFadeDurationSeconds must be above 0");
        // The award waits for the level-up clip to stop: a looping one would hold it for ever.
        if (e.levelUpAnim && e.levelUpAnim->clip && e.levelUpAnim->clip->isLooping())
            problems.push_back("levelUpAnim must play a clip that does not loop");
    });
}

// ---------------------------------------------------------------- set-up and data

void KivoProgressionElements::Init(KivoIProgressionElementsDataSource* source) {
    // The handlers are assigned rather than added, so a second Init replaces them and one pick in
    // the list is still handled once.
    if (titleList) {
        titleList->titleSelected = {this, [this](const KivoTitleData& t) { HandleTitleViewItemSelected(t); }};
        titleList->genderSelected = {this, [this](KivoGender g) { HandleTitleGenderSelected(g); }};
        titleList->scrollPercentChanged = {this, [this](float f) { HandleTitleScrollChanged(f); }};
    }
    dataSource = source;
    // The stripe alpha is written to a private copy, which leaves the material set in the layout
    // unchanged. The copy is made once; without a material or a slider there is none, and
    // SetStripeAlpha then does nothing.
    if (!editableProgressMaterial && progressBarMaterial && sliderXP) {
        editableProgressMaterial = Material::Copy(*progressBarMaterial);
        sliderXP->ApplyMaterialToBar(editableProgressMaterial);
    }
    if (titlesDarkeningBG) {
        if (auto* button = titlesDarkeningBG->node().GetComponent<Button>()) {
            // Cleared first, so that repeated calls to Init do not leave several listeners that
            // each start a hide.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener({this, [this] { HideTitlesView(true); }});
        }
        SetGroup(titlesDarkeningBG.get(), 0, false);
    }
    // Starts transparent and with input off. FadeShortenedAnimationGradient later changes just the
    // alpha, so the gradient does not begin to block presses when it appears.
    SetGroup(shortenedAnimationGradient.get(), 0, false);
    if (levelUpAnim) levelUpAnim->node().SetActive(false);
    ReloadViewData();
}

// Can run before Init has supplied a source; ReloadViewData then returns without touching
// anything.
void KivoProgressionElements::OnEnabled() { ReloadViewData(); }

// The blockers are delegates bound to this object, so they must be taken out before it goes away.
// The flags show which were really added, and the pair of object and method has to match the one
// used when adding.
void KivoProgressionElements::OnDestroyed() {
    if (awardBlockerRegistered_ || titlesBlockerRegistered_) {
        if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
            if (awardBlockerRegistered_)
                gm->RemoveFrameRateLimiterBlocker({this, &KivoProgressionElements::AwardBlocker});
            if (titlesBlockerRegistered_)
                gm->RemoveFrameRateLimiterBlocker({this, &KivoProgressionElements::TitlesListBlocker});
        }
    }
    awardBlockerRegistered_ = titlesBlockerRegistered_ = false;
}

// Brings the whole element in line with the data source without animation. The titles list is
// rebuilt too when the source says it is open, at the scroll position the source remembers.
void KivoProgressionElements::ReloadViewData() {
    if (!dataSource) return;
    ShowCurrentTitle();
    SetLevelText(dataSource->GetCurrentLevel());
    const uint32_t since = dataSource->GetXpSinceLevel();
    const uint32_t next = dataSource->GetXpToNextLevel();
    SetXpText(since, next);
    // Capped at 1 because experience can exceed the threshold: 25 of 100 gives 0.25, while 150 of
    // 100 gives a full bar. A threshold of 0 also shows a full bar instead of dividing by zero.
    SetFill(next > 0 ? std::min(1.0f, static_cast<float>(since) / static_cast<float>(next)) : 1.0f);
    SetInteractable(dataSource->CanTitleBeChanged());
    if (dataSource->IsTitlePopupVisible())
        ShowTitlesView(false);
    else
        HideTitlesView(false);
    // The manager is tested apart from HasNewTitles: when it is absent the number of new titles is
    // unknown, and the badge stays as it was.
    if (KivoProgressionManager::instance() && !HasNewTitles()) HideNewTitlesBadge();
}

void KivoProgressionElements::ShowCurrentTitle() {
    if (textCurrentTitle && dataSource) textCurrentTitle->setText(dataSource->GetCurrentTitle());
}

// Label and shadow receive the same arguments, so that the two texts cannot drift apart. Either
// may be absent from a layout.
void KivoProgressionElements::SetLevelText(uint32_t level) {
    const KivoFormatArgs args{LocalizationExtensions::ToDelimitedString(level)};
    if (barLvlLabel) barLvlLabel->SetOverrideId(LEVEL_TEXT, args);
    if (barLvlLabelShadow) barLvlLabelShadow->SetOverrideId(LEVEL_TEXT, args);
}

// The order of the arguments matters to the localized text: experience reached comes first, the
// threshold second.
void KivoProgressionElements::SetXpText(uint32_t xp, uint32_t target) {
    const KivoFormatArgs args{LocalizationExtensions::ToDelimitedString(xp),
                              LocalizationExtensions::ToDelimitedString(target)};
    if (barXPLabel) barXPLabel->SetOverrideId(XP_TEXT, args);
    if (barXPLabelShadow) barXPLabelShadow->SetOverrideId(XP_TEXT, args);
}

void KivoProgressionElements::SetFill(float amount) {
    if (sliderXP) sliderXP->setFillAmount(amount);
}

// The badge invites the player to open the list, so it goes when the title cannot be changed. When
// it can, the badge is switched on for new titles but not switched off here if there are none;
// ReloadViewData does that.
void KivoProgressionElements::SetInteractable(bool interactable) {
    for (const Ref<Image>& image : interactableGraphics)
        if (image) image->setEnabled(interactable);
    if (!interactable)
        HideNewTitlesBadge();
    else if (HasNewTitles())
        ShowNewTitlesBadge();
    if (showHideCanvasGroup) showHideCanvasGroup->setInteractable(interactable);
}

void KivoProgressionElements::ShowNewTitlesBadge() {
    if (titleBadge) titleBadge->SetActive(true);
}

void KivoProgressionElements::HideNewTitlesBadge() {
    if (titleBadge) titleBadge->SetActive(false);
}

// The two backgrounds are alternatives: showing one hides the other.
void KivoProgressionElements::SetProgressionBarBackground(bool useDefault) {
    if (defaultBackground) defaultBackground->SetActive(useDefault);
    if (transparentBackground) transparentBackground->SetActive(!useDefault);
}

float KivoProgressionElements::GetHeight() const { return barContainer ? barContainer->rect().height : 0; }

// ---------------------------------------------------------------- placement

void KivoProgressionElements::UpdateSizesForSafeArea() {
    // The flag makes repeated calls cheap. Whoever changes the offset, visibility or screen size
    // must clear it first, or the old sizes stay. With no target the flag is left clear, so a
    // later call tries again.
    if (updatedHeightForSafeArea || !presentationTarget) return;
    // The height from the layout is recorded once. Each later pass starts from it; starting from
    // the current height would add the inset again on every call.
    if (!storedOriginalSizes) originalElementsHeight = presentationTarget->sizeDelta().y;
    const Rect safe = KivoUtil::GetSafeAreaInUISpace();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const Vector2 canvas = ui ? ui->GetCanvasSize() : Vector2{safe.width, safe.height};
    // What remains of the canvas above the safe area. With a canvas 2000 high and a safe area 1880
    // high starting at 40, the inset is 2000 - 1880 - 40 = 80, so an original height of 200
    // becomes 280.
    const float topInset = canvas.y - safe.height - safe.y;
    Vector2 size = presentationTarget->sizeDelta();
    size.y = originalElementsHeight + (useTopSafeArea ? topInset : 0);
    presentationTarget->setSizeDelta(size);
    if (landscapeContentSafeArea) {
        if (!storedOriginalSizes) {
            originalElementsOffsetXMin = landscapeContentSafeArea->offsetMin().x;
            originalElementsOffsetYMax = landscapeContentSafeArea->offsetMax().x;
        }
        // The width lost is split evenly between both sides, wherever the cut-out is. A canvas of
        // 2400 and a safe width of 2200 give 100: the left offset grows by 100 and the right one
        // shrinks by 100.
        const float half = std::abs(canvas.x - safe.width) / 2;
        Vector2 min = landscapeContentSafeArea->offsetMin();
        Vector2 max = landscapeContentSafeArea->offsetMax();
        min.x = originalElementsOffsetXMin + half;
        max.x = originalElementsOffsetYMax - half;
        landscapeContentSafeArea->setOffsetMin(min);
        landscapeContentSafeArea->setOffsetMax(max);
    }
    if (titlesDarkeningRectTransform) {
        Vector2 d = titlesDarkeningRectTransform->sizeDelta();
        d.y = canvas.y - titlesDarkeningRectTransform->rect().y;
        titlesDarkeningRectTransform->setSizeDelta(d);
    }
    // Set after both blocks that read it. Set any earlier, the landscape offsets would not be
    // recorded and would be worked out from 0.
    storedOriginalSizes = true;
    updatedHeightForSafeArea = true;
}

// The new safe area choice changes the height, so the flag is cleared to force a fresh calculation
// before the target is placed. A positive offset moves the bar down, hence the minus sign.
void KivoProgressionElements::SetHeaderOffset(float offset, bool addTopSafeArea) {
    topOffset = offset;
    useTopSafeArea = addTopSafeArea;
    updatedHeightForSafeArea = false;
    UpdateSizesForSafeArea();
    if (presentationTarget) presentationTarget->setAnchoredPosition({0, -topOffset});
}

// Sizes are brought up to date first, so a caller that moves the bar to this position also finds
// it at its final height.
Vector2 KivoProgressionElements::GetFinalAnchorPosition() {
    UpdateSizesForSafeArea();
    return {0, -topOffset};
}

// Does nothing if the node is already in the wanted state, so a running award is not cut off by a
// needless call. On a real change the award is cancelled first, since its particles and sounds
// belong to the old state.
void KivoProgressionElements::ToggleVisibility(bool visible) {
    if (node().activeSelf() == visible) return;
    AnimationCompleted(true);
    node().SetActive(visible);
    if (showHideCanvasGroup) showHideCanvasGroup->setAlpha(visible ? 1.0f : 0.0f);
    updatedHeightForSafeArea = false;
    UpdateSizesForSafeArea();
    if (presentationTarget) presentationTarget->setAnchoredPosition({0, -topOffset});
}

// The passed layout is not used: sizes are read again from the safe area and canvas. The layout
// group is rebuilt last, so that it sees the new sizes.
void KivoProgressionElements::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    (void)currentLayout;
    updatedHeightForSafeArea = false;
    UpdateSizesForSafeArea();
    if (layoutGroupTransform) LayoutRebuilder::ForceRebuildLayoutImmediate(layoutGroupTransform.get());
}

// ---------------------------------------------------------------- award

void KivoProgressionElements::StartProgressAnimation(const std::vector<Ref<Transform>>& origins, uint32_t xpAmount) {
    if (experienceParticles)
        experienceParticles->StartUp(origins, xpAmount, {this, &KivoProgressionElements::StartAwardAnimation}, {});
    currentAnimationState = AnimState::Start;
    // The award is counted on top of what the source reports now, so the source must still give
    // the figures from before the award; otherwise the same experience appears twice. Without a
    // source the count starts at level 1 with 0 experience.
    cycleLevel = dataSource ? dataSource->GetCurrentLevel() : 1;
    cycleXpStart = dataSource ? dataSource->GetXpSinceLevel() : 0;
    remainingXpToAward = xpAmount;
    // The count is spread over the time the particles take to spawn. With no particles this is 0,
    // and each cycle ends on the first update that has time to add.
    remainingDuration = experienceParticles ? experienceParticles->particleSpawnDuration() : 0;
    CalculateXpCycle();
    // The flag prevents a second registration when an award starts while another is running. It is
    // set only if the manager was there, so that removal matches what was added.
    if (!awardBlockerRegistered_)
        if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
            gm->AddFrameRateLimiterBlocker({this, &KivoProgressionElements::AwardBlocker});
            awardBlockerRegistered_ = true;
        }
}

// Cuts the next piece off the award, up to the end of the current level, and gives it a share of
// the remaining time equal to its share of the experience. That keeps the counting speed the same
// across level ups.
void KivoProgressionElements::CalculateXpCycle() {
    cycleTime = 0;
    const uint32_t needed = dataSource ? dataSource->GetXpForLevel(cycleLevel + 1) : 100;
    // A save made under lower thresholds can start a level with all it needs: no room is left then.
    const uint32_t room = needed > cycleXpStart ? needed - cycleXpStart : 0;
    if (remainingXpToAward > room) {
        cycleXpAward = room;
        // Example: 80 of 100 reached, 50 to award in 2 seconds. The room is 20, so this cycle
        // takes 20 / 50 * 2 = 0.8 seconds and leaves 30 for 1.2 seconds. The next level, if it has
        // room for 30, takes the rest at the same 25 per second.
        cycleDuration = static_cast<float>(room) / static_cast<float>(remainingXpToAward) * remainingDuration;
        remainingXpToAward -= room;
        remainingDuration -= cycleDuration;
    } else {
        // The rest fits in this level, including the case where it fills it exactly. AnimateAward
        // then still raises the level, because it tests for reaching the threshold and not for
        // passing it.
        cycleXpAward = remainingXpToAward;
        cycleDuration = remainingDuration;
        remainingXpToAward = 0;
        remainingDuration = 0;
    }
}

// Reached from the particles and from AnimationUpdate. The state test lets the first call through
// and ignores the others, as well as a call that comes after the award was cancelled.
void KivoProgressionElements::StartAwardAnimation() {
    if (currentAnimationState != AnimState::Start) return;
    if (xpCoinAnimation) xpCoinAnimation->Play();
    currentAnimationState = AnimState::Award;
}

// The particles go first, because their update can call StartAwardAnimation; the switch below then
// counts in the same frame. They are also updated during Award and Ending, so late particles keep
// flying.
void KivoProgressionElements::AnimationUpdate(float deltaGameTime) {
    if (currentAnimationState == AnimState::Done) return;
    if (experienceParticles) {
        experienceParticles->ParticleUpdate(KivoTimeVals(deltaGameTime, deltaGameTime));
        // A burst that ended with no arrival (its origin gone, no destination) would leave the bar
        // waiting for ever: count the award in without the particles.
        if (currentAnimationState == AnimState::Start && !experienceParticles->isAlive()) StartAwardAnimation();
    } else if (currentAnimationState == AnimState::Start) {
        StartAwardAnimation();
    }
    switch (currentAnimationState) {
        case AnimState::Award:
            UpdateProgressBarStripeFade(deltaGameTime, 1);
            AnimateAward(deltaGameTime);
            break;
        case AnimState::Ending:
            UpdateProgressBarStripeFade(deltaGameTime, -1);
            // The fade clamps the time to exactly 0 at its lower end, so this test is sure to
            // succeed once the stripes have faded out.
            if (stripeAlphaTime <= FLT_MIN) AnimationCompleted(false);
            break;
        default:
            break;
    }
}

// The node has to be active as well, since AnimationCompleted switches it off together with the
// clip.
bool KivoProgressionElements::IsLevelUpAnimPlaying() const {
    return levelUpAnim && levelUpAnim->node().activeInHierarchy() && levelUpAnim->isPlaying();
}

void KivoProgressionElements::AnimateAward(float dt) {
    cycleTime += dt;
    // A cycle with no length, as for a level that starts full or an award without particles,
    // counts as finished and avoids a division by zero.
    float t = cycleDuration > 0 ? cycleTime / cycleDuration : 1.0f;
    // One cycle at most ends per update. Time past its end is dropped, because CalculateXpCycle
    // starts the next one at 0.
    if (cycleTime > cycleDuration) {
        t = 1;
        const uint32_t needed = dataSource ? dataSource->GetXpForLevel(cycleLevel + 1) : 100;
        const uint32_t reached = cycleXpStart + cycleXpAward;
        // An over-full level passes here too: with 120 reached and 100 needed, the level goes up
        // and 20 carries over.
        if (reached > 0 && reached >= needed) {
            ++cycleLevel;
            if (levelUpAnim) {
                levelUpAnim->node().SetActive(true);
                levelUpAnim->Play();
            }
            PlayCore(&KivoCoreAudioHooks::progressionBarLevelUp);
            SetLevelText(cycleLevel);
            // What went past the threshold carries into the new level (nothing, unless the level
            // started over-full).
            cycleXpStart = reached - needed;
            // The piece just counted is now part of the new level's start or used up by the old
            // one. Clearing it, and t, keeps it from being added again to the number shown below.
            cycleXpAward = 0;
            t = 0;
        }
        if (remainingXpToAward > 0) {
            CalculateXpCycle();
        } else {
            // Nothing is left to count, but this branch can run for many frames while the level-up
            // clip plays. Stopping the coin animation makes the test fail next time, so the
            // closing sound plays once.
            if (xpCoinAnimation && xpCoinAnimation->isPlaying()) {
                xpCoinAnimation->Stop();
                KivoCoreAudioHooks* hooks = CoreHooks();
                if (!hooks || !hooks->shouldProgressionBarXpAddedLoop)
                    PlayCore(&KivoCoreAudioHooks::progressionBarXpAddDone);
            }
            if (xpProgressCoinIcon) xpProgressCoinIcon->setLocalScale({1, 1, 1});
            // The state stays at Award until the level-up clip has stopped. Moving on earlier
            // would let AnimationCompleted cut the clip off.
            if (!IsLevelUpAnimPlaying()) currentAnimationState = AnimState::Ending;
        }
    }
    const uint32_t target = dataSource ? dataSource->GetXpForLevel(cycleLevel + 1) : 100;
    // The conversion rounds down, so a part-way value is not shown before it is reached: half of
    // an award of 25 on top of 80 shows 92.
    const uint32_t shown = cycleXpStart + static_cast<uint32_t>(t * static_cast<float>(cycleXpAward));
    SetXpText(shown, target);
    SetFill(target > 0 ? std::min(1.0f, static_cast<float>(shown) / static_cast<float>(target)) : 1.0f);
}

// Award calls this with 1 and Ending with -1, so the same curve is run forwards and then
// backwards. With a duration of 0.3, a time of 0.15 reads the curve at 0.5 in either direction.
void KivoProgressionElements::UpdateProgressBarStripeFade(float dt, float direction) {
    if (direction < 0)
        stripeAlphaTime = std::max(stripeAlphaTime - dt, 0.0f);
    else
        stripeAlphaTime = std::min(stripeAlphaTime + dt, progressBarFadeDurationSeconds);
    const float duration = progressBarFadeDurationSeconds > 0 ? progressBarFadeDurationSeconds : 1;
    SetStripeAlpha(progressBarFadeAnimation.Evaluate(stripeAlphaTime / duration));
}

void KivoProgressionElements::SetStripeAlpha(float alpha) {
    if (editableProgressMaterial) editableProgressMaterial->SetFloat(STRIPE_ALPHA, alpha);
}

// Serves both the normal end and a cancel from any state, and may be called when nothing is
// running. The particles hear which of the two it was through cancelledEarly.
void KivoProgressionElements::AnimationCompleted(bool cancelledEarly) {
    const bool wasRunning = currentAnimationState != AnimState::Done;
    currentAnimationState = AnimState::Done;
    if (xpCoinAnimation) xpCoinAnimation->Stop();
    if (levelUpAnim) {
        levelUpAnim->Stop();
        levelUpAnim->node().SetActive(false);
    }
    if (xpProgressCoinIcon) xpProgressCoinIcon->setLocalScale({1, 1, 1});
    // Particles can outlast the state, so they are also shut down when still alive although no
    // award was running.
    if (experienceParticles && (wasRunning || experienceParticles->isAlive()))
        experienceParticles->Shutdown(cancelledEarly);
    stripeAlphaTime = 0;
    SetStripeAlpha(0);
    if (awardBlockerRegistered_) {
        if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
            gm->RemoveFrameRateLimiterBlocker({this, &KivoProgressionElements::AwardBlocker});
        awardBlockerRegistered_ = false;
    }
}

// ---------------------------------------------------------------- titles list

bool KivoProgressionElements::TitlesListBlocker() { return titleList && titleList->TitlesListFrameRateBlocker(); }

// The flag makes this harmless when nothing was registered, as on the first reload with the list
// closed.
void KivoProgressionElements::RemoveTitlesListBlocker() {
    if (!titlesBlockerRegistered_) return;
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance())
        gm->RemoveFrameRateLimiterBlocker({this, &KivoProgressionElements::TitlesListBlocker});
    titlesBlockerRegistered_ = false;
}

void KivoProgressionElements::ShowTitlesView(bool animated) {
    if (!titleList) return;
    // Shown first, so that the list is laid out at its real size when it reloads its cells.
    if (titlesCanvasGroup) {
        titlesCanvasGroup->node().SetActive(true);
        if (auto* rect = titlesCanvasGroup->node().transformAs<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
    // The list is initialized on first use, after its group is active and laid out, and its data
    // is rebuilt each time it is shown.
    if (!hasInitializedList) {
        titleList->Init();
        hasInitializedList = true;
    }
    titleList->GenerateListData();
    titleList->ReloadListData();
    // A negative percentage means that no position is remembered, so the list goes to the selected
    // title. Otherwise the list returns to where it was, as after a reload while open. Scrolling
    // comes after the reload because it needs the cells in place.
    if (dataSource && dataSource->GetTitlesScrollPercent() < 0)
        titleList->ScrollToSelectedItem();
    else if (dataSource)
        titleList->ScrollToPercent(dataSource->GetTitlesScrollPercent());
    hasShownTitlesList = true;
    if (dataSource) dataSource->SetTitlePopupVisible(true);
    // Running fades are ended before the alpha is set again; otherwise an unfinished hide and this
    // show would both write to the same groups.
    if (titlesFade_) titlesFade_->EndTween(false, false);
    if (darkeningFade_) darkeningFade_->EndTween(false, false);
    titlesFade_ = darkeningFade_ = nullptr;
    if (animated) {
        PlayCore(&KivoCoreAudioHooks::progressionTitlePickerShow);
        if (titlesCanvasGroup) {
            titlesFade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, titlesCanvasGroup, titlesShowHideDuration,
                                                                      0, titlesShowHideAlphaTween);
            titlesFade_->Start();
        }
        if (titlesDarkeningBG) {
            darkeningFade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(
                0, 1, titlesDarkeningBG, titlesShowHideDuration, 0, titlesShowHideAlphaTween);
            darkeningFade_->Start();
        }
    } else {
        if (titlesCanvasGroup) titlesCanvasGroup->setAlpha(1);
        if (titlesDarkeningBG) titlesDarkeningBG->setAlpha(1);
    }
    // Presses outside the list are accepted from the first frame, without waiting for the fade, so
    // the list can be closed while it is still appearing.
    if (titlesDarkeningBG) {
        titlesDarkeningBG->setInteractable(true);
        titlesDarkeningBG->setBlocksRaycasts(true);
    }
    if (!titlesBlockerRegistered_)
        if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) {
            gm->AddFrameRateLimiterBlocker({this, &KivoProgressionElements::TitlesListBlocker});
            titlesBlockerRegistered_ = true;
        }
}

// An animated hide works in two passes: this call starts the fades, and the end of the list's fade
// calls again with false to do the actual closing. Until then the source still reports the popup
// as visible and the blocker stays registered.
void KivoProgressionElements::HideTitlesView(bool animated) {
    if (!titleList) return;
    // Runs once per showing, so the second pass of an animated hide does not mark the titles
    // again. Hiding a list that was not shown leaves new titles unseen.
    if (hasShownTitlesList) {
        if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
            progression->MarkAllTitlesAsSeen();
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->AllNewTitlesHaveBeenSeen();
        HideNewTitlesBadge();
        hasShownTitlesList = false;
    }
    if (titlesFade_) titlesFade_->EndTween(false, false);
    if (darkeningFade_) darkeningFade_->EndTween(false, false);
    titlesFade_ = darkeningFade_ = nullptr;
    if (animated) {
        // Forgets the scroll position, so the next opening goes to the selected title. A hide
        // without animation leaves the position alone.
        if (dataSource) dataSource->SetTitlesScrollPercent(-1);
        PlayCore(&KivoCoreAudioHooks::progressionTitlePickerHide);
        // Starts at the present alpha, so that closing a list which is still fading in does not
        // make it jump to full first.
        const float from = titlesCanvasGroup ? titlesCanvasGroup->alpha() : 0;
        titlesFade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(from, 0, titlesCanvasGroup, titlesShowHideDuration, 0,
                                                                  titlesShowHideAlphaTween, {this, [this] {
                                                                                                 // Dropped before the nested call, which would
                                                                                                 // otherwise call EndTween on the very tween that is
                                                                                                 // reporting its end.
                                                                                                 titlesFade_ = nullptr;
                                                                                                 HideTitlesView(false);
                                                                                             }});
        titlesFade_->Start();
        if (titlesDarkeningBG) {
            darkeningFade_ = KivoCanvasGroupAlphaTweener::GetPooledTween(
                titlesDarkeningBG->alpha(), 0, titlesDarkeningBG, titlesShowHideDuration, 0, titlesShowHideAlphaTween);
            darkeningFade_->Start();
        }
    } else {
        titleList->StopScrolling();
        if (titlesCanvasGroup) titlesCanvasGroup->setAlpha(0);
        if (titlesDarkeningBG) titlesDarkeningBG->setAlpha(0);
        if (dataSource) dataSource->SetTitlePopupVisible(false);
        if (titlesCanvasGroup) titlesCanvasGroup->node().SetActive(false);
        RemoveTitlesListBlocker();
    }
    if (titlesDarkeningBG) {
        // Input goes off as the fade starts, so a second press on the darkening does not start the
        // hide again.
        titlesDarkeningBG->setInteractable(false);
        titlesDarkeningBG->setBlocksRaycasts(false);
    }
}

// Closing is allowed at any time, but opening needs a title that can be changed. Without this
// order a list left open when changes become forbidden could not be closed here.
void KivoProgressionElements::ToggleShowHideTitlesList() {
    if (!dataSource) return;
    if (dataSource->IsTitlePopupVisible())
        HideTitlesView(true);
    else if (dataSource->CanTitleBeChanged())
        ShowTitlesView(true);
}

void KivoProgressionElements::OnDarkeningBackgroundPressed() { HideTitlesView(true); }

// Picking the title already in use closes the list as a confirmation. Picking another one stores
// it and leaves the list open, so the player can go on trying titles.
void KivoProgressionElements::HandleTitleViewItemSelected(const KivoTitleData& title) {
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    if (progression && progression->GetSelectedTitleID() == title.titleID) {
        HideTitlesView(true);
        return;
    }
    PlayCore(&KivoCoreAudioHooks::progressionTitlePickerPick);
    if (progression) progression->SetSelectedTitleID(title.titleID);
    ShowCurrentTitle();
}

void KivoProgressionElements::HandleTitleGenderSelected(KivoGender gender) {
    // The alpha test keeps a gender reported while the list is hidden or still fading in from
    // making a sound. The choice itself is stored either way.
    if (titlesCanvasGroup && titlesCanvasGroup->alpha() > 0.99f && KivoAudioManager::instance())
        PlayCore(gender == KivoGender::Male ? &KivoCoreAudioHooks::progressionGenderMalePicked
                                            : &KivoCoreAudioHooks::progressionGenderFemalePicked);
    if (Ref<KivoProgressionManager> progression = KivoProgressionManager::instance())
        progression->SetTitleGenderSelected(gender);
    ShowCurrentTitle();
}

// Kept in the source rather than here, so that ShowTitlesView can restore the position after a
// reload.
void KivoProgressionElements::HandleTitleScrollChanged(float fraction) {
    if (dataSource) dataSource->SetTitlesScrollPercent(fraction);
}

void KivoProgressionElements::SetTitleGenderTabsVisible(bool visible) {
    if (titleList) titleList->SetTabAreaVisible(visible);
}

void KivoProgressionElements::StopSignificantTitleListScrolling() {
    if (titleList) titleList->StopScrolling();
}

// ---------------------------------------------------------------- tracker and gradient

void KivoProgressionElements::ShowDailyStreakTracker() {
    if (!dailyStreakContainer) return;
    dailyStreakContainer->node().SetActive(true);
    auto* tracker = dailyStreakContainer->node().GetComponentInChildren<KivoDailyStreakUITracker>(true);
    Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance();
    // The container stays visible even when this returns; what is skipped is setting up the
    // tracker and its badge.
    if (!tracker || !streak) return;
    tracker->ConfigureUITracker(true);
    if (!tracker->badgeContainer()) return;
    // A freeze still on its way to the tracker shows no badge yet.
    if (!streak->showUiTrackerBadge || streak->pendingFreezeAward)
        KivoBadge::Remove(tracker->badgeContainer());
    else
        KivoBadge::Attach(tracker->badgeContainer(), true);
}

void KivoProgressionElements::HideDailyStreakTracker() {
    if (dailyStreakContainer) dailyStreakContainer->node().SetActive(false);
}

void KivoProgressionElements::FadeShortenedAnimationGradient(bool show, bool animated) {
    if (!shortenedAnimationGradient) return;
    const float to = show ? 1.0f : 0.0f;
    if (!animated) {
        shortenedAnimationGradient->setAlpha(to);
        return;
    }
    // Showing starts from 0 whatever the present alpha, while hiding starts from the present one.
    // Duration and easing are shared with the titles list, so tuning those changes this fade too.
    const float from = show ? 0.0f : shortenedAnimationGradient->alpha();
    KivoCanvasGroupAlphaTweener::GetPooledTween(from, to, shortenedAnimationGradient, titlesShowHideDuration, 0,
                                                titlesShowHideAlphaTween)
        ->Start();
}
