/*
 * Fills and runs the daily streak hub: the controller passes the same streak data to every layout
 * it holds, and each layout writes its own labels, calendar and badge from the streak manager. On
 * the Opening entry point a countdown then makes the displayed layout fly a copy of the freeze
 * icon to yesterday's calendar cell, and the arrival updates the cell and the label. The flight is
 * started at most once by the view's own events, whether the first is being shown or a size
 * change. A later change of shape cancels it and configures the layouts again without the flight's
 * starting state. Cancelling also happens on dismissal and on destruction, so it has to stay
 * repeatable.
 */
#include "daily/streak/ui/KivoDailyStreakHubController.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerBase.h"
#include "daily/streak/KivoDailyStreakCalendar.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Tavo DAY_STREAK = LocKey::TavoKey("DAILY_STREAK_DAY_STREAK");
constexpr LocKey::Tavo STREAK_PROTECTED = LocKey::TavoKey("DAILY_STREAK_PROTECTED");
constexpr LocKey::Tavo FREEZE_TITLE = LocKey::TavoKey("DAILY_STREAK_FREEZE_TITLE");
constexpr LocKey::Tavo FREEZE_BODY = LocKey::TavoKey("DAILY_STREAK_FREEZE_BODY");
constexpr LocKey::Tavo NEXT_FREEZE_ONE_DAY = LocKey::TavoKey("DAILY_STREAK_NEXT_FREEZE_ONE_DAY");
constexpr LocKey::Tavo NEXT_FREEZE_DAYS = LocKey::TavoKey("DAILY_STREAK_NEXT_FREEZE_DAYS");
constexpr LocKey::Tavo NEXT_FREEZE_AT_CAPACITY = LocKey::TavoKey("DAILY_STREAK_NEXT_FREEZE_AT_CAPACITY");

// Takes a pointer to member so that callers can name a hook without holding the hooks object; when
// there is no hooks instance the call stays silent.
void PlaySound(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&(hooks.get()->*hook));
}

// A layout may leave a label unset, and its text is then skipped, so callers can write to every
// label without checking.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

// Asks by calendar date on each call, so the answer can change while the hub is open, either when
// a win is logged or when the day rolls over.
bool TodayWon(const KivoDailyStreakManager& manager) { return manager.IsActivityLogged(KivoDateTime::Today()); }

bool YesterdayFrozen(const KivoDailyStreakManager& manager) {
    return manager.IsDateFrozen(KivoDateTime::Today().AddDays(-1));
}
}  // namespace

REFLECT(KivoDailyStreakHubElements) {
    using E = KivoDailyStreakHubElements;
    r.Field("dailyStreakNumNotEarned", &E::dailyStreakNumNotEarned);
    r.Field("dailyStreakNumEarned", &E::dailyStreakNumEarned);
    r.Field("dailyStreakNotEarned", &E::dailyStreakNotEarned);
    r.Field("dailyStreakEarned", &E::dailyStreakEarned);
    r.Field("closeBtn", &E::closeBtn);
    r.Field("textDayStreakCollected", &E::textDayStreakCollected);
    r.Field("textDayStreakUnCollected", &E::textDayStreakUnCollected);
    r.Field("dailyStreakCalendar", &E::dailyStreakCalendar);
    r.Field("freezesUsed", &E::freezesUsed);
    r.Field("nextEarnedFreeze", &E::nextEarnedFreeze);
    r.Field("freezeTitle", &E::freezeTitle);
    r.Field("freezeBody", &E::freezeBody);
    r.Field("freezeBox", &E::freezeBox);
    // From here to freezesUsedTextEasing come the scales, delays, durations and easings that the
    // freeze flight and the two label pulses read. Runtime state such as the flying copy and the
    // running label tweens is not registered.
    r.Field("scaleUpScale", &E::scaleUpScale);
    r.Field("scaleUpDelay", &E::scaleUpDelay);
    r.Field("scaleUpDuration", &E::scaleUpDuration);
    r.Field("scaleUpCurve", &E::scaleUpCurve);
    r.Field("toPositionYOffset", &E::toPositionYOffset);
    r.Field("positionTweenDuration", &E::positionTweenDuration);
    r.Field("positionTweenDelay", &E::positionTweenDelay);
    r.Field("fadeOutDuration", &E::fadeOutDuration);
    r.Field("fadeOutDelay", &E::fadeOutDelay);
    r.Field("scaleDownDuration", &E::scaleDownDuration);
    r.Field("scaleDownDelay", &E::scaleDownDelay);
    r.Field("scaleDownScale", &E::scaleDownScale);
    r.Field("positionEasing", &E::positionEasing);
    r.Field("freezesUsedTextScale", &E::freezesUsedTextScale);
    r.Field("freezesUsedTextDuration", &E::freezesUsedTextDuration);
    r.Field("freezesUsedTextDelay", &E::freezesUsedTextDelay);
    r.Field("freezesUsedTextEasing", &E::freezesUsedTextEasing);
    r.Field("freezeIconSceneObject", &E::freezeIconSceneObject);
}

REFLECT(KivoDailyStreakHubController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoDailyStreakHubController::layoutPrefabs);
}

// ---------------------------------------------------------------- one layout

bool KivoDailyStreakHubElements::IsLayoutActive() const { return node().activeInHierarchy(); }

// Writes the whole state of this layout and can run again on the same object, as it does after a
// change of shape. With y set on Opening, it shows the state from before the flight, which the
// animation then moves forward; with y false it goes straight to the settled texts.
void KivoDailyStreakHubElements::Configure(EntryPoint e, bool y, Action dismissAction) {
    dismissAction_ = std::move(dismissAction);
    dailyStreakManager = KivoDailyStreakManager::instance();
    if (!dailyStreakManager || !dailyStreakCalendar) {
        // Without a manager or calendar nothing is filled in and the hub is dismissed instead. The
        // controller configures every layout with the same action, so the active check keeps
        // hidden layouts from calling it too.
        if (IsLayoutActive() && dismissAction_) dismissAction_();
        return;
    }
    KivoDailyStreakManager& manager = *dailyStreakManager;
    if (closeBtn) {
        // Configure can run more than once, and without clearing the old listener a single press
        // would call OnClosePressed once per run.
        closeBtn->onClick.RemoveAllListeners();
        closeBtn->onClick.AddListener({this, &KivoDailyStreakHubElements::OnClosePressed});
    }
    if (!freezeSequenceController) freezeSequenceController = MakeShared<KivoTweenSequenceController>();
    const int32_t streak = manager.GetCurrentStreak();
    SetText(dailyStreakNumNotEarned, std::to_string(streak));
    SetText(dailyStreakNumEarned, std::to_string(streak));

    const bool opening = e == EntryPoint::Opening;
    const bool sunday = static_cast<int32_t>(KivoDateTime::Today().dayOfWeek()) == 0;
    dailyStreakCalendar->Configure();
    // The plain calendar update serves the other entry points and an Opening with neither y nor a
    // Sunday. On Opening, either y or day-of-week 0 selects MarkPreviousCompletedStreakDays, so a
    // Sunday takes that path even when y is false.
    if (!opening || (!y && !sunday))
        dailyStreakCalendar->UpdateCalendarStatus();
    else
        dailyStreakCalendar->MarkPreviousCompletedStreakDays(1, y);

    KivoStreakFreezeInventory* inventory = manager.streakFreezeInventory.get();
    // Before the flight the text leaves yesterday out; the pulse from UpdateFreezesRemainingText
    // later swaps in the full description. Every other case shows the full description at once.
    if (inventory)
        SetText(freezesUsed, opening && y ? inventory->GetFreezesAvailableExcludeYesterdayDescription()
                                          : inventory->GetFreezesAvailableDescription());

    const bool todayWon = TodayWon(manager);
    // A win today takes precedence over yesterday's freeze, so the protected wording shows only on
    // Opening while today is still open. Both labels get the same text because ConfigureBadge
    // picks which badge is visible.
    const bool protectedLabel = opening && YesterdayFrozen(manager) && !todayWon;
    const std::string label = KivoLocalization::Get(protectedLabel ? STREAK_PROTECTED : DAY_STREAK);
    SetText(textDayStreakCollected, label);
    SetText(textDayStreakUnCollected, label);
    SetText(freezeTitle, KivoLocalization::Get(FREEZE_TITLE));
    SetText(freezeBody, KivoLocalization::Get(FREEZE_BODY));

    // Stays empty without an inventory or an upcoming award, and the empty text then clears
    // whatever an earlier Configure wrote.
    std::string next;
    if (inventory) {
        const int32_t award = inventory->GetNextAwardStreak(streak);
        const int32_t second = inventory->GetNextSecondScheduleStreak(streak);
        int32_t c = -1;
        // A negative value means that schedule has no further award. With 7 and 10 the nearer one,
        // 7, wins; with 7 and -1 the max picks the valid 7; with -1 and -1 the result stays
        // negative and no text is made.
        if (award >= 0 && second >= 0)
            c = std::min(award, second);
        else
            c = std::max(award, second);
        const int32_t v = GetNextEarnedValue(c, streak);
        // A distance below 1 is not announced. At streak 4 with an award at 5 and today not yet
        // won, v is 5 - 4 - 1 = 0, so the label is left empty.
        if (c >= 0 && v >= 1) {
            // At the maximum the capacity text replaces the day count wording, though the number
            // of days is still passed to it.
            const bool full = inventory->freezesAvailable() >= inventory->GetMaximumFreezes();
            next = KivoLocalization::Get(full ? NEXT_FREEZE_AT_CAPACITY : GetNextEarnedInDaysLocKey(v), v);
        }
    }
    SetText(nextEarnedFreeze, next);
    if (opening) {
        SetText(freezeBody, KivoLocalization::Get(FREEZE_BODY));
        // The text above is still written on Opening, but its node is hidden. Nothing here turns
        // the node on again for other entry points.
        if (nextEarnedFreeze) nextEarnedFreeze->node().SetActive(false);
    }
    if (freezeBox) freezeBox->SetActive(true);
    ConfigureBadge();
}

void KivoDailyStreakHubElements::OnClosePressed() {
    PlaySound(&KivoCoreAudioHooks::dailyStreakHubClosed);
    if (IsLayoutActive() && dismissAction_) {
        // Calls a local copy, because dismissing can lead to this layout's destruction or to a new
        // Configure that replaces the member while it is still running.
        Action action = dismissAction_;
        action();
    }
}

// Days left until the award, counted after today. For an award at 7 and a streak of 4, a win
// already logged today gives 7 - 4 = 3; otherwise today's win is still to come and would make the
// streak 5, which leaves 2.
int32_t KivoDailyStreakHubElements::GetNextEarnedValue(int32_t nextEarnedStreak, int32_t currentStreak) {
    const bool todayWon = dailyStreakManager && TodayWon(*dailyStreakManager);
    return nextEarnedStreak - currentStreak - (todayWon ? 0 : 1);
}

LocKey::Tavo KivoDailyStreakHubElements::GetNextEarnedInDaysLocKey(int32_t days) {
    return days == 1 ? NEXT_FREEZE_ONE_DAY : NEXT_FREEZE_DAYS;
}

// Exactly one of the two badge nodes ends up active when both are set, decided by whether today's
// win is logged.
void KivoDailyStreakHubElements::ConfigureBadge() {
    const bool earned = dailyStreakManager && TodayWon(*dailyStreakManager);
    if (dailyStreakEarned) dailyStreakEarned->SetActive(earned);
    if (dailyStreakNotEarned) dailyStreakNotEarned->SetActive(!earned);
}

// Builds the flight on a copy, so the icon in the layout keeps its place. A run still in progress
// is cancelled and its copy destroyed first, so two icons never fly at once. The start sound plays
// even when the layout has no icon to fly.
void KivoDailyStreakHubElements::StartFreezeUsedAnimation() {
    if (freezeSequenceController && freezeSequenceController->isPlaying()) freezeSequenceController->CancelSequence();
    PlaySound(&KivoCoreAudioHooks::dailyStreakFreezeUsedStart);
    if (!freezeIconSceneObject || !freezeSequenceController) return;
    if (flyingIcon_) Destroy(flyingIcon_.get());
    startingFreezePosition = freezeIconSceneObject->transform().position();
    Node* copy = Instantiate(*freezeIconSceneObject, &node());
    if (!copy) return;
    flyingIcon_ = Ref<Node>(copy);
    copy->SetActive(true);
    // The fade tween works on a CanvasGroup, so one is added when the copied icon does not bring
    // its own.
    CanvasGroup* group = copy->GetComponent<CanvasGroup>();
    if (!group) group = copy->AddComponent<CanvasGroup>();
    // The copy hangs under this layout's node rather than the icon's parent, so its position is
    // set explicitly to start exactly over the original.
    copy->transform().setPosition(startingFreezePosition);
    Ref<Transform> target(&copy->transform());

    auto scaleUp =
        KivoScaleTweener::GetPooledTween(Vector3(1, 1, 1), scaleUpScale, target, false, scaleUpDuration, scaleUpDelay,
                                         Easing::Linear, nullptr, KivoITweener::PlayStyle::Once, scaleUpCurve);
    RectTransform* yesterday = dailyStreakCalendar ? dailyStreakCalendar->GetYesterdayDayPosition() : nullptr;
    if (!yesterday) return;
    const Vector3 to = yesterday->position();
    // Aims at yesterday's cell shifted vertically: a cell at y 500 with an offset of 20 gives a
    // target y of 520. The cell's position is read once here, so a layout that moves during the
    // flight is not followed.
    auto move =
        KivoPositionTweener::GetPooledTween(startingFreezePosition, Vector3(to.x, to.y + toPositionYOffset, 1), target,
                                            true, positionTweenDuration, positionTweenDelay, positionEasing);
    // The cell is marked frozen and the label changed only when the move completes, so both match
    // the icon's landing.
    move->SetOnTweenCompleted({this, [this] {
                                   UpdateTextUnCollectedToProtected();
                                   UpdateFreezesUsed();
                               }});
    // Starts from scaleUpScale, the size scaleUp ends on. Keep the two tied together and the
    // delays in step, or the icon jumps in size.
    auto scaleDown = KivoScaleTweener::GetPooledTween(scaleUpScale, scaleDownScale, target, false, scaleDownDuration,
                                                      scaleDownDelay);
    auto fade =
        KivoCanvasGroupAlphaTweener::GetPooledTween(1, 0, Ref<CanvasGroup>(group), fadeOutDuration, fadeOutDelay);
    freezeSequenceController->AddTweeners({scaleUp, scaleDown, move, fade, UpdateFreezesRemainingText()});
    freezeSequenceController->StartSequence();
}

void KivoDailyStreakHubElements::UpdateFreezesUsed() {
    if (dailyStreakCalendar) dailyStreakCalendar->MarkYesterdayFrozenDay(true);
    PlaySound(&KivoCoreAudioHooks::dailyStreakFreezeUsedLands);
}

void KivoDailyStreakHubElements::UpdateTextUnCollectedToProtected() {
    if (!textDayStreakUnCollected) return;
    auto pulse = KivoScaleTweener::GetPooledTween(
        Vector3(1, 1, 1), Vector3(1.1f, 1.1f, 1), Ref<Transform>(&textDayStreakUnCollected->node().transform()), false,
        0.3f, 0, freezesUsedTextEasing, nullptr, KivoITweener::PlayStyle::PingPongOnce);
    // The wording changes when the pulse begins, so the swap is covered by the movement.
    pulse->onTweenBegan +=
        {this, [this] { SetText(textDayStreakUnCollected, KivoLocalization::Get(STREAK_PROTECTED)); }};
    // This pulse runs outside the sequence, so cancelling the sequence does not reach it; the list
    // is what lets CancelTweeners remove it.
    labelTweens_.push_back(pulse);
    pulse->Start();
}

// Returns the pulse without starting it, since the flight's sequence runs it. Without a label the
// result is null, and the caller's tween list then holds a null entry.
Shared<KivoTweenerBase> KivoDailyStreakHubElements::UpdateFreezesRemainingText() {
    if (!freezesUsed) return nullptr;
    const float s = freezesUsedTextScale;
    auto pulse = KivoScaleTweener::GetPooledTween(Vector3(1, 1, 1), Vector3(s, s, 1),
                                                  Ref<Transform>(&freezesUsed->node().transform()), false,
                                                  freezesUsedTextDuration, freezesUsedTextDelay, freezesUsedTextEasing,
                                                  nullptr, KivoITweener::PlayStyle::PingPongOnce);
    pulse->onTweenBegan +=
        {this, [this] {
             // Looks up the manager and inventory again when the pulse begins, after its delay,
             // instead of keeping the text from when the tween was built.
             if (dailyStreakManager && dailyStreakManager->streakFreezeInventory)
                 SetText(freezesUsed, dailyStreakManager->streakFreezeInventory->GetFreezesAvailableDescription());
         }};
    return pulse;
}

// Stops everything this layout may have running, including the calendar's own tweens. It leaves
// the lists and references empty, so a repeated call finds nothing more to do.
void KivoDailyStreakHubElements::CancelTweeners() {
    if (freezeSequenceController && freezeSequenceController->isPlaying()) freezeSequenceController->CancelSequence();
    for (const auto& tween : labelTweens_)
        if (tween) tween->Remove(true, false);
    labelTweens_.clear();
    if (dailyStreakCalendar) dailyStreakCalendar->CancelTweeners();
    // The flying copy would otherwise stay over the final state.
    if (flyingIcon_) Destroy(flyingIcon_.get());
    flyingIcon_.reset();
}

void KivoDailyStreakHubElements::OnDestroyed() { CancelTweeners(); }

// ---------------------------------------------------------------- the hub

void KivoDailyStreakHubController::Configure(EntryPoint entry, Action dismissAction) {
    entryPoint = entry;
    onViewDismissed = std::move(dismissAction);
    Ref<KivoDailyStreakManager> manager = KivoDailyStreakManager::instance();
    // Without a manager there is nothing to show, so the dismiss action runs at once and neither
    // analytics nor the badge is touched.
    if (!manager) {
        if (onViewDismissed) onViewDismissed();
        return;
    }
    ConfigureLayouts(true);
    SendStreakHubAnalytics();
    manager->HideUITrackerBadge();
}

void KivoDailyStreakHubController::ConfigureLayouts(bool shouldAnimateYesterday) {
    for (const Ref<KivoDailyStreakHubElements>& layout : instancedLayouts)
        if (layout) layout->Configure(entryPoint, shouldAnimateYesterday, onViewDismissed);
}

// The flag lives on the manager rather than on this view, so opening another hub does not log the
// event again while it stays set.
void KivoDailyStreakHubController::SendStreakHubAnalytics() {
    Ref<KivoDailyStreakManager> manager = KivoDailyStreakManager::instance();
    if (!manager || manager->hasViewedStreakHub) return;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "ViewedDailyStreakHub", AnalyticsParams{});
    manager->hasViewedStreakHub = true;
}

void KivoDailyStreakHubController::StartFreezeAnimations() {
    // Set before the entry point check, so other entry points also count as handled and
    // ViewWasShown does not come back here.
    freezeAnimationsStarted = true;
    if (entryPoint != EntryPoint::Opening) return;
    if (freezeCountdown_) freezeCountdown_->Stop();
    freezeCountdown_ = MakeShared<KivoCountdownTimer>(
        FREEZE_ANIMATION_DELAY, KivoTimerBase::OnTimerCompleteCallback(this, [this](KivoTimerBase&) {
            freezeCountdown_.reset();
            // The layout is looked up when the countdown ends, so a change of layout during the
            // wait makes the newly displayed one play the flight.
            if (KivoDailyStreakHubElements* layout = currentlyDisplayedElement()) layout->StartFreezeUsedAnimation();
        }));
    freezeCountdown_->Start();
}

bool KivoDailyStreakHubController::isFreezeCountdownPending() const {
    return freezeCountdown_ && freezeCountdown_->currentState() != KivoTimerBase::States::Stop;
}

void KivoDailyStreakHubController::CancelAnimationTweeners() {
    // The countdown goes first, so it cannot start a new flight after the layouts have been
    // cancelled. All layouts are covered, not only the displayed one, because a flight may belong
    // to one that has since been hidden.
    if (freezeCountdown_) freezeCountdown_->Stop();
    freezeCountdown_.reset();
    for (const Ref<KivoDailyStreakHubElements>& layout : instancedLayouts)
        if (layout) layout->CancelTweeners();
}

void KivoDailyStreakHubController::DoUpdate(KivoTimeVals) {}

void KivoDailyStreakHubController::ViewWasShown() {
    // A size change can arrive before this and start the countdown itself; the flag keeps it from
    // being started twice.
    if (!freezeAnimationsStarted) StartFreezeAnimations();
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->SavePreferences();
}

void KivoDailyStreakHubController::ViewWillBeDismissed() { CancelAnimationTweeners(); }

void KivoDailyStreakHubController::ViewWasDismissed() { Destroy(&node()); }

void KivoDailyStreakHubController::OnDestroyed() { CancelAnimationTweeners(); }

KivoPresentationParams* KivoDailyStreakHubController::GetPresentationParams() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationParams() : nullptr;
}

Transform* KivoDailyStreakHubController::GetPresentationTarget() {
    auto* element = currentlyDisplayedElement();
    return element ? element->GetPresentationTarget() : nullptr;
}

bool KivoDailyStreakHubController::IsCovering() { return currentlyDisplayedElement() != nullptr; }

void KivoDailyStreakHubController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoDailyStreakHubElements>::Init(currentLayout, supportedLayouts);
    // Records the starting shape that HandleScreenSizeChanged compares against; without a current
    // layout it is a default one.
    shownLayout_ = currentLayout ? *currentLayout : KivoLayout{};
}

void KivoDailyStreakHubController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoDailyStreakHubElements>::HandleScreenSizeChanged(currentLayout);
    // Compared before shownLayout_ is overwritten on the next line; in the other order no change
    // of shape would ever be seen.
    const bool turned = !(currentLayout == shownLayout_);
    shownLayout_ = currentLayout;
    if (entryPoint != EntryPoint::Opening) return;
    // The first report only starts the countdown, even if the shape differs, since no flight has
    // begun that would need cancelling.
    if (!freezeAnimationsStarted) {
        StartFreezeAnimations();
        return;
    }
    // The same shape again (a launch's first frames report one) leaves the flight to play.
    if (!turned) return;
    CancelAnimationTweeners();
    // Passing false writes the settled texts for the new shape. The started flag stays set, so a
    // flight that was cut off is not played again.
    ConfigureLayouts(false);
}
