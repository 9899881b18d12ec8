/*
 * Fills one row of a results table and animates it. Configure sets the title, the rank and the
 * colours and hands each column to SetColumnValue, which writes fixed text at once or starts a
 * count-up from zero with a delayed, repeating sound. When a count ends, OnCountUpEnded silences
 * that sound and bounces the label. The star is separate: Configure hides it, and it appears only
 * when StartStarRotation is called. Both columns share one sound timer, and whether it is null
 * tells if the sound is still running.
 */
#include "ui/progression/KivoResultsElementsRow.h"

#include "core/timers/KivoTimerBase.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/KivoStateColors.h"

namespace {
constexpr auto RANK_FORMAT = LocKey::Kivo(static_cast<int32_t>(0x1CBEB0B2u));
using Easing = KivoTweenerBase::TweenEasing;

KivoCoreAudioHooks* CoreHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    return audio ? audio->coreAudioHooks().get() : nullptr;
}

void PlayCore(KivoAudioHook KivoCoreAudioHooks::*hook) {
    if (KivoCoreAudioHooks* hooks = CoreHooks()) KivoAudioHookExtensions::PlayNullCheck(&(hooks->*hook));
}
}  // namespace

REFLECT(KivoResultsElementsRow) {
    using R = KivoResultsElementsRow;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("rowTitle", &R::rowTitle);
    r.Field("leftColumnValue", &R::leftColumnValue);
    r.Field("rightColumnValue", &R::rightColumnValue);
    r.Field("leaderboardRanking", &R::leaderboardRanking);
    r.Field("personalRecordStar", &R::personalRecordStar);
    r.Field("labelColors", &R::labelColors);
}

void KivoResultsElementsRow::Configure(const KivoResultsData::KivoResultDataRow& row, bool mayPlaySound) {
    SetRowTitle(row.rowTitle);
    KivoCoreAudioHooks* hooks = CoreHooks();
    // Has to be set before the columns are filled, because SetColumnValue reads it. Both clips are
    // required, so a row never ticks without a closing sound to follow.
    shouldPlayScoreAudio =
        mayPlaySound && hooks && hooks->resultsScoreCountUp.clip() && hooks->resultsScoreCountUpDone.clip();
    SetColumnValue(leftColumnValue.get(), row.leftColumnValue);
    SetColumnValue(rightColumnValue.get(), row.rightColumnValue);
    if (personalRecordStar) personalRecordStar->node().SetActive(false);
    const bool ranked = row.leaderboardRank != -1;
    if (leaderboardRanking) {
        leaderboardRanking->node().SetActive(ranked);
        if (ranked) leaderboardRanking->setText(KivoLocalization::Get(RANK_FORMAT, row.leaderboardRank));
    }
    if (labelColors) {
        // The colour is set for unranked rows too, so a row that is configured again loses an
        // earlier highlight.
        const Color color = ranked ? labelColors->highlightedColor : labelColors->normalColor;
        for (const Ref<Label>& label : {rowTitle, leftColumnValue, rightColumnValue, leaderboardRanking})
            if (label) label->setColor(color);
    }
}

void KivoResultsElementsRow::SetColumnValue(Label* label, const std::shared_ptr<KivoIResultsValue>& value) {
    if (!label || !value) return;
    if (auto* fixed = dynamic_cast<KivoResultsStaticValue*>(value.get())) {
        label->setText(fixed->text);
        return;
    }
    auto* tweened = dynamic_cast<KivoResultsTweenedValue*>(value.get());
    // A value of any other kind leaves the label as it was.
    if (!tweened) return;
    const KivoNumericLabelTweener::ValueFormatter formatter = tweened->valueFormatter;
    Ref<Label> target(label);
    // The bounce is built now from the label's resting scale but started only when the count ends.
    // A label at scale 1 swells to 1.4 and comes back to 1.
    const Vector3 scale = label->node().transform().localScale();
    Shared<KivoScaleTweener> bounce = KivoScaleTweener::GetPooledTween(
        scale, scale * VALUE_COUNT_UP_END_BOUNCE_SCALE_AMOUNT, Ref<Transform>(&label->node().transform()), false,
        VALUE_COUNT_UP_END_BOUNCE_DURATION, 0, VALUE_COUNT_UP_END_BOUNCE_EASING, nullptr,
        KivoTweenerBase::PlayStyle::PingPongOnce);
    auto count = KivoNumericLabelTweener::GetPooledTween(
        0, tweened->targetValue, target, formatter, VALUE_COUNT_UP_DURATION, VALUE_COUNT_UP_DELAY,
        VALUE_COUNT_UP_EASING, {this, [this, bounce] { OnCountUpEnded(bounce); }});
    // This timer waits as long as the count-up's own delay, so the first sound falls when the
    // digits begin to move. Further ones follow every 0.08 seconds, about a dozen over the one
    // second count.
    if (shouldPlayScoreAudio) {
        auto delay = MakeShared<KivoCountdownTimer>(
            VALUE_COUNT_UP_DELAY,
            KivoTimerBase::OnTimerCompleteCallback{
                this, [this](KivoTimerBase&) {
                    PlayCore(&KivoCoreAudioHooks::resultsScoreCountUp);
                    // One repeating sound per row: a second column replaces the first's timer.
                    if (scoreCountUpAudioTimer) scoreCountUpAudioTimer->Stop();
                    scoreCountUpAudioTimer = MakeShared<KivoIntervalTimer>(
                        SCORE_COUNT_UP_AUDIO_INTERVAL_TIME,
                        KivoTimerBase::OnTimerCompleteCallback{
                            this, [](KivoTimerBase&) { PlayCore(&KivoCoreAudioHooks::resultsScoreCountUp); }});
                    scoreCountUpAudioTimer->Start();
                }});
        delay->Start();
    }
    count->Start();
    // Shows the formatted zero during the delay, which would otherwise leave the label's previous
    // text visible.
    if (formatter) label->setText(formatter(0));
}

// Runs once for each counting column. The first to finish stops the shared timer and plays the
// closing sound; the second then finds the timer null and only bounces its label, so the closing
// sound is not doubled.
void KivoResultsElementsRow::OnCountUpEnded(const Shared<KivoScaleTweener>& bounce) {
    if (shouldPlayScoreAudio && scoreCountUpAudioTimer) {
        StopCountUpSound();
        PlayCore(&KivoCoreAudioHooks::resultsScoreCountUpDone);
    }
    if (bounce) bounce->Start();
}

void KivoResultsElementsRow::StopCountUpSound() {
    if (scoreCountUpAudioTimer) scoreCountUpAudioTimer->Stop();
    scoreCountUpAudioTimer = nullptr;
}

void KivoResultsElementsRow::SetRowTitle(const std::string& text) {
    if (rowTitle) rowTitle->setText(text);
}

void KivoResultsElementsRow::SetVisible(bool visible) { node().SetActive(visible); }

void KivoResultsElementsRow::StartStarRotation(float secondsPerTurn) {
    if (!personalRecordStar) return;
    personalRecordStar->node().SetActive(true);
    if (leaderboardRanking) leaderboardRanking->node().SetActive(false);
    Ref<ClipPlayer> star = personalRecordStar;
    // May run after the intro clip has finished, so the star is checked again. A full turn ends in
    // the orientation it began with, which lets the loop repeat without a jump.
    auto turn = [this, star, secondsPerTurn] {
        if (!star) return;
        starRotationTweener = KivoRotationTweener::GetPooledTween(
            {0, 0, 0}, {0, 0, -360}, Ref<Transform>(&star->node().transform()), false, secondsPerTurn, 0,
            Easing::Linear, nullptr, KivoTweenerBase::PlayStyle::Loop);
        starRotationTweener->Start();
    };
    // With a clip, the turning starts when the intro ends. Without one, or if no intro tween is
    // obtained, it starts at once.
    if (star->clip)
        if (auto intro = KivoEngineAnimationTweener::GetPooledTween(star, nullptr, 0, Easing::Linear, {this, turn})) {
            intro->Start();
            return;
        }
    turn();
}

void KivoResultsElementsRow::StopStarRotation() {
    if (starRotationTweener) starRotationTweener->Remove(false, false);
    starRotationTweener = nullptr;
    // Also clears the timer, so a count still running when its sound is cut here ends without the
    // closing sound.
    if (shouldPlayScoreAudio) StopCountUpSound();
}

void KivoResultsElementsRow::OnDestroyed() {
    StopCountUpSound();
    // The rotation loops with no end of its own, so it has to be removed along with the row.
    if (starRotationTweener) starRotationTweener->Remove(false, false);
    starRotationTweener = nullptr;
}
