/*
 * Shows how far a month's crowns have come as a count, a bar and three trophy stages, and keeps
 * the badge on the trophy-room button up to date. Init must supply the archives first, since the
 * earned crowns and the reached trophy are read from them. SetStateImmediate then jumps to a
 * state, while AnimateState moves the bar and leaves the stages and the caller's callback to
 * FinishAnimateState. The same progressModifier has to travel through the whole chain, so that the
 * count, the bar and the decorated stage describe the same moment.
 */
#include "daily/challenges/ui/trophies/KivoTrophyMeterView.h"

#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/trophies/KivoTrophyIcon.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/views/KivoBadge.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(KivoTrophyMeterView) {
    r.Field("crownCountLabel", &KivoTrophyMeterView::crownCountLabel).Required();
    r.Field("progressBar", &KivoTrophyMeterView::progressBar);
    r.Field("clickableArea", &KivoTrophyMeterView::clickableArea);
    r.Field("trophyRoomButton", &KivoTrophyMeterView::trophyRoomButton);
    r.Field("crownIcon", &KivoTrophyMeterView::crownIcon).Required();
    r.Field("bronzeTrophyIcon", &KivoTrophyMeterView::bronzeTrophyIcon).Required();
    r.Field("silverTrophyIcon", &KivoTrophyMeterView::silverTrophyIcon).Required();
    r.Field("goldTrophyIcon", &KivoTrophyMeterView::goldTrophyIcon).Required();
    r.Field("disableLockedTrophies", &KivoTrophyMeterView::disableLockedTrophies);
    r.Field("enableBadgeText", &KivoTrophyMeterView::enableBadgeText);
}

namespace {
constexpr LocKey::Kivo CROWN_COUNTER = LocKey::KivoKey("CROWN_COUNTER");
constexpr LocKey::Kivo TROPHY_BADGE_TEXT = LocKey::KivoKey("TROPHY_BADGE_TEXT");
}  // namespace

// Comparing addresses tells whether the archives are the manager's own. If they are, the reference
// to the manager serves as a sign of life for the raw pointer; otherwise no owner is tracked and
// the caller must keep the archives alive while this view uses them.
void KivoTrophyMeterView::Init(KivoDailyChallengesArchives& argDailyChallengeArchives) {
    archives_ = &argDailyChallengeArchives;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    archivesOwned_ = manager && &manager->archives() == &argDailyChallengeArchives;
    archivesOwner_ = archivesOwned_ ? Ref<Object>(manager.get()) : Ref<Object>();
}

// Read the archives through here and not through archives_, which would dangle once the owning
// manager is gone. The result is also null before Init, so callers must check it.
KivoDailyChallengesArchives* KivoTrophyMeterView::dailyChallengeArchives() const {
    return archivesOwned_ && !archivesOwner_ ? nullptr : archives_;
}

// With 10 crowns earned, a modifier of -1 gives 9 and a modifier of 0 gives 10.
int KivoTrophyMeterView::CurrentCrowns(const DateTime& month, int progressModifier) const {
    KivoDailyChallengesArchives* archives = dailyChallengeArchives();
    return (archives ? archives->GetNumEarnedCrownsForMonth(month, false) : 0) + progressModifier;
}

void KivoTrophyMeterView::SetStateImmediate(const DateTime& month, int progressModifier) {
    const int current = CurrentCrowns(month, progressModifier);
    const int max = KivoDailyChallengesArchives::GetMaxNumCrownsForMonth(month);
    if (progressBar) {
        // An empty bar hides its fill entirely, so a later animation has to switch it on again.
        if (progressBar->fillRect) progressBar->fillRect->node().SetActive(current > 0);
        // 15 crowns of 30 set the bar to 0.5; a month maximum of 0 sets it to 0 instead of
        // dividing by zero.
        progressBar->setValue(max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f);
    }
    UpdateCrownCountLabel(current, max);
    UpdateTrophyIcons(month, progressModifier, false);
    UpdateButtonBadge();
}

void KivoTrophyMeterView::UpdateCrownCountLabel(int currentCrowns, int maxCrowns) {
    if (crownCountLabel) crownCountLabel->setText(KivoLocalization::Get(CROWN_COUNTER, currentCrowns, maxCrowns));
}

void KivoTrophyMeterView::UpdateCounterLabel(const DateTime& month, int progressModifier) {
    UpdateCrownCountLabel(CurrentCrowns(month, progressModifier),
                          KivoDailyChallengesArchives::GetMaxNumCrownsForMonth(month));
}

// Walks pointers to the three references, so that none is copied, and passes over a stage that is
// not set.
void KivoTrophyMeterView::ForEachTrophyIcon(const std::function<void(KivoTrophyIcon&)>& actionToPerform) {
    for (const Ref<KivoTrophyIcon>* icon : {&bronzeTrophyIcon, &silverTrophyIcon, &goldTrophyIcon})
        if (*icon) actionToPerform(**icon);
}

void KivoTrophyMeterView::UpdateTrophyIcons(const DateTime& month, int progressModifier, bool animated) {
    ForEachTrophyIcon([&](KivoTrophyIcon& icon) { UpdateTrophyIconForMonth(icon, month, progressModifier, animated); });
}

void KivoTrophyMeterView::UpdateTrophyIconForMonth(KivoTrophyIcon& icon, const DateTime& month, int progressModifier,
                                                   bool animated) {
    KivoDailyChallengesArchives* archives = dailyChallengeArchives();
    const auto reached =
        archives ? archives->GetCurrentTrophyForMonth(month, progressModifier) : KivoDailyChallengeTrophyType::None;
    const int needed = KivoDailyChallengesArchives::GetNumCrownsNeededForTrophy(icon.trophyType, month);
    const int earned = archives ? archives->GetNumEarnedCrownsForMonth(month, false) : 0;
    // Only the stage equal to the trophy reached is decorated: once gold is reached, bronze and
    // silver lose their decoration.
    const bool decorated = reached == icon.trophyType;
    // With disableLockedTrophies on, a stage needing 20 crowns is disabled at 19 and normal at 20;
    // with it off, no stage is disabled.
    icon.SetState(month.month(), decorated, disableLockedTrophies && earned < needed);
    // The exact match limits the celebration to the crown that completes the stage: for a stage
    // needing 20 it plays at 20, but not at 21, although the stage is still decorated then.
    if (animated && needed == earned && decorated) {
        icon.PlayEarnedAnimation();
        PlayTrophyEarnedSFX();
    }
    icon.SetCrownRequirement(needed);
}

void KivoTrophyMeterView::AnimateState(const DateTime& month, int progressModifier,
                                       Delegate<void()> onAnimationComplete) {
    const int current = CurrentCrowns(month, progressModifier);
    const int max = KivoDailyChallengesArchives::GetMaxNumCrownsForMonth(month);
    UpdateCrownCountLabel(current, max);
    // Without a bar there is nothing to wait for: the stages and the caller's next step follow at once,
    // so that a sequence waiting on this never stalls.
    if (!progressBar) {
        FinishAnimateState(month, progressModifier, onAnimationComplete);
        return;
    }
    const float to = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
    // The completion callback runs after this method has returned, so it captures the month, the
    // modifier and the delegate by value.
    auto tween = KivoSliderValueTweener::GetPooledTween(
        progressBar->value(), to, progressBar, SLIDER_ANIMATION_DURATION, SLIDER_ANIMATION_DELAY,
        KivoTweenerBase::TweenEasing::QuadIn,
        KivoTweenerBase::OnTweenCompletedCallback{this,
                                                  [this, month, progressModifier, onAnimationComplete] {
                                                      FinishAnimateState(month, progressModifier, onAnimationComplete);
                                                  }},
        KivoTweenerBase::PlayStyle::Once);
    // SetStateImmediate may have hidden the fill at 0 crowns, and the first crown would then move
    // an invisible bar. The handler is added before Start so that it is in place when the tween
    // begins.
    tween->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{this, [this] {
                                                                     if (progressBar && progressBar->fillRect)
                                                                         progressBar->fillRect->node().SetActive(true);
                                                                 }};
    tween->Start();
}

void KivoTrophyMeterView::FinishAnimateState(const DateTime& month, int progressModifier,
                                             const Delegate<void()>& onAnimationComplete) {
    // The stages are updated before the callback, so the caller's next step finds them in their
    // final state.
    UpdateTrophyIcons(month, progressModifier, true);
    if (onAnimationComplete.isSet()) {
        // A local copy is called, which stays valid even if the callback lets go of the delegate
        // this reference points to.
        auto callback = onAnimationComplete;
        callback();
    }
}

// The badge belongs to the time between the first trophy and hasViewedFirstTrophy. Trophies are
// counted in the manager's archives, whichever archives Init received. Repeated calls are
// harmless: buttonBadge records whether a badge is attached, so none is added twice.
void KivoTrophyMeterView::UpdateButtonBadge() {
    if (!trophyRoomButton) return;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    const bool noTrophy = !manager || manager->archives().GetTotalNumberOfTrophiesEarned() < 1;
    if (noTrophy || manager->hasViewedFirstTrophy) {
        if (buttonBadge) {
            KivoBadge::Remove(&trophyRoomButton->transform());
            // Cleared along with the removal, or the check further down would take the badge for
            // still attached.
            buttonBadge = nullptr;
        }
        return;
    }
    if (buttonBadge) return;
    // A word, not a number: the round dot would shrink it below reading size.
    KivoBadge* badge =
        KivoBadge::Attach(&trophyRoomButton->transform(), false, KivoBadge::BADGE_RESIZING_PREFAB_RESOURCE_PATH);
    if (!badge) return;
    buttonBadge = badge;
    badge->SetContent(enableBadgeText ? KivoLocalization::Get(TROPHY_BADGE_TEXT) : std::string());
}

void KivoTrophyMeterView::SetInteractionCallback(Delegate<void()> callback) {
    if (clickableArea) {
        // Clearing first makes a new callback replace the earlier one on the tap area.
        clickableArea->Clear();
        clickableArea->Add(EventTrigger::Kind::PointerClick, EventTrigger::Callback{this, [callback](PointerEvent&) {
                                                                                        auto run = callback;
                                                                                        run();
                                                                                    }});
    }
    if (trophyRoomButton) trophyRoomButton->onClick.AddListener(callback);
}

// Corners 2 and 3 are the right-hand ones, so their average is the middle of the fill's right edge
// in x and z, while the height comes from the fill's own position. The target therefore moves as
// the bar grows. Without a fill it is the crown icon, and without that this view itself.
Vector3 KivoTrophyMeterView::GetParticleEffectTargetPosition() const {
    if (progressBar && progressBar->fillRect) {
        const auto corners = progressBar->fillRect->GetWorldCorners();
        const Vector3& topRight = corners[2];
        const Vector3& bottomRight = corners[3];
        return Vector3((topRight.x + bottomRight.x) * 0.5f, progressBar->fillRect->transform().position().y,
                       (topRight.z + bottomRight.z) * 0.5f);
    }
    return crownIcon ? crownIcon->transform().position() : transform().position();
}

void KivoTrophyMeterView::PlayTrophyEarnedSFX() {
    if (auto hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->trophyEarnedOnMeter);
}
