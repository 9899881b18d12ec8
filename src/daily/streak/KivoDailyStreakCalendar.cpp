/*
 * Draws a week of streak days, where each cell shows its state by fading a check mark, an ice
 * cube, a gift box and a background box. The week reads the streak manager and turns each date
 * into a cell state; the cells own the fades and keep them in a list so that they can be stopped
 * together. Configure has to run first, because it fetches the manager and resets the cells. After
 * that the past and coming days are marked before today's win, which replaces the state its cell
 * was given.
 */
#include "daily/streak/KivoDailyStreakCalendar.h"

#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"

REFLECT(KivoDailyStreakCalendarDay) {
    r.Field("checkMarkCanvas", &KivoDailyStreakCalendarDay::checkMarkCanvas);
    r.Field("iceCubeCanvas", &KivoDailyStreakCalendarDay::iceCubeCanvas);
    r.Field("giftBoxCanvas", &KivoDailyStreakCalendarDay::giftBoxCanvas);
    r.Field("boxBackground", &KivoDailyStreakCalendarDay::boxBackground);
    r.Field("fadeDuration", &KivoDailyStreakCalendarDay::fadeDuration);
    r.Field("confetti", &KivoDailyStreakCalendarDay::confetti);
}

REFLECT(KivoDailyStreakCalendar) { r.Field("streakDays", &KivoDailyStreakCalendar::streakDays_); }

namespace {
// The background box has a fade time of its own, separate from the cell's fadeDuration.
constexpr float BOX_FADE_SECONDS = 1.0f;
}

// ---------------------------------------------------------------- one day

void KivoDailyStreakCalendarDay::SetAlpha(const Ref<CanvasGroup>& canvas, float alpha) {
    if (canvas) canvas->setAlpha(alpha);
}

void KivoDailyStreakCalendarDay::SetBoxShown(bool shown) {
    if (boxBackground) boxBackground->SetActive(shown);
}

void KivoDailyStreakCalendarDay::PlaceCheckMark(bool onGift) {
    auto* rect = checkMarkCanvas ? checkMarkCanvas->node().transformAs<RectTransform>() : nullptr;
    if (!rect) return;
    // The resting place is read once, before the first move. Reading it again later could pick up
    // the badge position, and the tick would drift and shrink with each call.
    if (!checkPlacementKept_) {
        checkPosition_ = rect->anchoredPosition();
        checkScale_ = rect->localScale();
        checkPlacementKept_ = true;
    }
    // Over a gift the tick becomes a badge on the box's lower corner, so the gift still shows.
    const Vector2 size = rect->rect().size();
    // The shift is relative to the tick's size: a tick of 100 by 100 moves 36 right and 8 down and
    // is drawn at half scale.
    rect->setAnchoredPosition(onGift ? checkPosition_ + Vector2(size.x * 0.36f, -size.y * 0.08f) : checkPosition_);
    rect->setLocalScale(onGift ? Vector3(checkScale_.x * 0.5f, checkScale_.y * 0.5f, checkScale_.z) : checkScale_);
}

void KivoDailyStreakCalendarDay::Init() {
    // Running fades stop before the alphas are reset; otherwise they would go on writing over the
    // zeros set below.
    CancelTweeners();
    PlaceCheckMark(false);
    SetAlpha(checkMarkCanvas, 0);
    SetAlpha(giftBoxCanvas, 0);
    SetAlpha(iceCubeCanvas, 0);
    currentState_ = StreakDayState::Empty;
    SetBoxShown(true);
}

void KivoDailyStreakCalendarDay::SetState(StreakDayState state, bool animate, Action completion) {
    // A duration of zero makes Fade set the final alpha at once and run the completion before it
    // returns.
    const float d = animate ? fadeDuration : 0.0f;
    switch (state) {
        case StreakDayState::Empty:
            FadeSceneObjectWithImageComponentChildren(boxBackground, 1, BOX_FADE_SECONDS);
            currentState_ = state;
            // Nothing fades in, so the state is reached at once.
            if (completion) completion();
            return;
        case StreakDayState::Completed:
            SetBoxShown(true);
            // The tick may still sit as a small badge from an earlier RewardCompleted, so it goes
            // back to its resting place.
            PlaceCheckMark(false);
            FadeInCanvas(checkMarkCanvas, d, std::move(completion));
            break;
        case StreakDayState::Frozen:
            FadeInCanvas(iceCubeCanvas, d, std::move(completion));
            // The box fades out while the ice cube fades in; the completion belongs to the ice
            // cube alone.
            FadeSceneObjectWithImageComponentChildren(boxBackground, 0, BOX_FADE_SECONDS);
            break;
        case StreakDayState::Reward:
            SetBoxShown(false);
            FadeInCanvas(giftBoxCanvas, d, std::move(completion));
            break;
        case StreakDayState::RewardCompleted:
            SetBoxShown(false);
            // The gift is made fully visible without a fade, because a ClearState on a Reward cell
            // has just taken it to 0. Only the tick on top of it is animated.
            SetAlpha(giftBoxCanvas, 1);
            PlaceCheckMark(true);
            FadeInCanvas(checkMarkCanvas, d, std::move(completion));
            break;
    }
    currentState_ = state;
}

void KivoDailyStreakCalendarDay::ClearState(bool animate, Action completion) {
    // The state that is leaving decides which canvas fades out, so this has to run before SetState
    // records a new one.
    const float d = animate ? fadeDuration : 0.0f;
    switch (currentState_) {
        case StreakDayState::Reward:
            FadeOutCanvas(giftBoxCanvas, d, std::move(completion));
            break;
        case StreakDayState::Frozen:
            FadeOutCanvas(iceCubeCanvas, d, std::move(completion));
            break;
        case StreakDayState::Completed:
            FadeOutCanvas(checkMarkCanvas, d, std::move(completion));
            break;
        default:
            break;
    }
    currentState_ = StreakDayState::Empty;
}

void KivoDailyStreakCalendarDay::FadeInCanvas(const Ref<CanvasGroup>& canvas, float duration, Action completion) {
    Fade(canvas, 0, 1, duration, std::move(completion));
}

void KivoDailyStreakCalendarDay::FadeOutCanvas(const Ref<CanvasGroup>& canvas, float duration, Action completion) {
    Fade(canvas, 1, 0, duration, std::move(completion));
}

void KivoDailyStreakCalendarDay::Fade(const Ref<CanvasGroup>& canvas, float from, float to, float duration,
                                      Action completion) {
    if (!canvas) return;
    // Without a duration there is no tween to wait for: the end value is set and the completion
    // runs inside this call.
    if (duration <= 0) {
        canvas->setAlpha(to);
        if (completion) completion();
        return;
    }
    auto tween = MakeShared<KivoCanvasGroupAlphaTweener>(from, to, canvas, duration, 0.0f,
                                                         KivoITweener::TweenEasing::IOSEaseInOut);
    if (completion) tween->SetOnTweenCompleted({this, [completion = std::move(completion)] { completion(); }});
    // The list holds the tween so that CancelTweeners can find it.
    tweens_.push_back(tween);
    tween->Start();
}

void KivoDailyStreakCalendarDay::FadeSceneObjectWithImageComponentChildren(const Ref<Node>& sceneObject, float alpha,
                                                                           float duration) {
    if (!sceneObject) return;
    for (Image* image : sceneObject->GetComponentsInChildren<Image>(true)) {
        // The target starts as a copy of the image's present colour, so only the alpha changes and
        // a fade that begins halfway through another goes on from the alpha it finds.
        Color target = image->color();
        target.a = alpha;
        auto tween = MakeShared<KivoUIGraphicColorTweener>(image->color(), target, Ref<Graphic>(image), duration);
        tweens_.push_back(tween);
        tween->Start();
    }
}

void KivoDailyStreakCalendarDay::StartConfettiParticles() {
    if (confetti) confetti->Play();
}

void KivoDailyStreakCalendarDay::CancelTweeners() {
    std::vector<Shared<KivoTweenerBase>> running;
    // The list is emptied before the tweens are removed, so anything that adds a tween to this
    // cell meanwhile cannot disturb the loop.
    running.swap(tweens_);
    for (const Shared<KivoTweenerBase>& tween : running)
        if (tween->tweenRunning()) tween->Remove(true, false);
}

void KivoDailyStreakCalendarDay::OnDestroyed() { CancelTweeners(); }

// ---------------------------------------------------------------- the week

KivoDailyStreakCalendarDay* KivoDailyStreakCalendar::Cell(int32_t index) const {
    // Negative and too large indices give null, so callers can pass a computed weekday and test
    // just the pointer.
    if (index < 0 || index >= static_cast<int32_t>(streakDays_.size())) return nullptr;
    return streakDays_[static_cast<size_t>(index)].get();
}

void KivoDailyStreakCalendar::Configure() {
    dailyStreakManager = KivoDailyStreakManager::instance();
    for (const auto& day : streakDays_)
        if (day) day->Init();
}

// Fills the week in three runs: past days from the log, the skipped days just before today as
// empty, then today and the days after it. On a Wednesday, weekday 3, with one day to skip, cells
// 0 and 1 come from the log, cell 2 stays empty for a later animation, and cells 3 to 6 are the
// days ahead.
void KivoDailyStreakCalendar::MarkPreviousCompletedStreakDays(int32_t priorDaysToSkip, bool shouldAnimateYesterday) {
    if (!dailyStreakManager) return;
    KivoDailyStreakManager& manager = *dailyStreakManager;
    const DateTime today = KivoDateTime::Today();
    int32_t a = static_cast<int32_t>(today.dayOfWeek());
    int32_t skip = priorDaysToSkip;
    // On a Sunday yesterday lies in the week before, so with days to skip that whole week is drawn
    // instead and 7 stands for its end. With one day to skip and yesterday to be animated, cells 0
    // to 5 come from the log and Saturday stays empty; without the animation all seven come from
    // the log.
    if (skip > 0 && a == 0) {
        a = 7;
        if (!shouldAnimateYesterday) skip = 0;
    }
    for (int32_t i = 0; i < a - skip; ++i) {
        KivoDailyStreakCalendarDay* cell = Cell(i);
        if (!cell) continue;
        const DateTime date = a == 7 ? manager.GetDateOfPreviousWeekDay(i) : manager.GetDateOfCurrentWeekDay(i);
        if (manager.IsActivityLogged(date)) {
            cell->SetState(StreakDayState::Completed, false);
        } else if (manager.IsDateFrozen(date)) {
            cell->SetState(StreakDayState::Frozen, false);
        } else {
            cell->SetState(StreakDayState::Empty, false);
        }
    }
    for (int32_t i = std::max(0, a - skip); i < a; ++i)
        if (KivoDailyStreakCalendarDay* cell = Cell(i)) cell->SetState(StreakDayState::Empty, false);
    // The previous week is on show, so there is no today and no coming day to draw.
    if (a > 6) return;
    // This is the streak length that today stands for. At a streak of 6 with today not yet won,
    // today counts as 7 and tomorrow as 8; once today is won the current streak already includes
    // it.
    int32_t s = manager.IsActivityLogged(today) ? manager.GetCurrentStreak() : manager.GetCurrentStreak() + 1;
    for (int32_t i = a; i <= 6; ++i, ++s) {
        KivoDailyStreakCalendarDay* cell = Cell(i);
        if (!cell) continue;
        // A pending freeze award puts the gift on today's cell alone, whatever the streak number
        // says.
        if (manager.ShouldShowGiftBoxForStreak(s) || (i == a && manager.pendingFreezeAward))
            cell->SetState(StreakDayState::Reward, false);
        else
            cell->SetState(StreakDayState::Empty, false);
    }
}

bool KivoDailyStreakCalendar::MarkCurrentCompletedStreakDay(bool rewardEarned, Action completion) {
    if (!dailyStreakManager) return false;
    const int32_t i = dailyStreakManager->GetLastStreakDayIndex();
    const DateTime today = KivoDateTime::Today();
    // The weekday alone matches a win exactly a week ago too.
    KivoDailyStreakCalendarDay* cell = Cell(i);
    if (!cell || i != static_cast<int32_t>(today.dayOfWeek()) || !dailyStreakManager->IsActivityLogged(today))
        return false;
    // Today's cell may already show a gift or a tick. It is cleared at once, without a fade, so
    // that the new state starts from a blank cell.
    cell->ClearState(false);
    cell->SetState(rewardEarned ? StreakDayState::RewardCompleted : StreakDayState::Completed, true,
                   std::move(completion));
    return true;
}

void KivoDailyStreakCalendar::MarkYesterdayFrozenDay(bool animate) {
    const int32_t today = static_cast<int32_t>(KivoDateTime::Today().dayOfWeek());
    // On a Sunday yesterday is cell 6, the Saturday of the week before. That fits the week
    // MarkPreviousCompletedStreakDays draws when it has days to skip.
    if (KivoDailyStreakCalendarDay* cell = Cell(today == 0 ? 6 : today - 1))
        cell->SetState(StreakDayState::Frozen, animate);
}

void KivoDailyStreakCalendar::UpdateCalendarStatus() {
    // With nothing to skip, a Sunday starts a fresh week. Today is first drawn as a coming day,
    // and the next call puts the tick on it if it has been won.
    MarkPreviousCompletedStreakDays(0, false);
    MarkCurrentCompletedStreakDay(false);
}

bool KivoDailyStreakCalendar::IsMilestone() {
    if (!dailyStreakManager) return false;
    const int32_t streak = dailyStreakManager->GetCurrentStreak();
    // The streak has to match exactly, so a streak of 8 is no longer a milestone.
    return streak == 7 || streak == 14 || streak == 30 || streak == 100 || streak == 365;
}

RectTransform* KivoDailyStreakCalendar::GetYesterdayDayPosition() const {
    const int32_t today = static_cast<int32_t>(KivoDateTime::Today().dayOfWeek());
    KivoDailyStreakCalendarDay* cell = Cell(today == 0 ? 6 : today - 1);
    return cell ? cell->node().GetComponent<RectTransform>() : nullptr;
}

void KivoDailyStreakCalendar::CancelTweeners() {
    for (const auto& day : streakDays_)
        if (day) day->CancelTweeners();
}
