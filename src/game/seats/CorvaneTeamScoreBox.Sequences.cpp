/*
 * Builds the tweens that move a team's score box between its states, and the handlers that settle
 * it afterwards. The Get...Tweens methods work out start times and capture colours and anchors
 * while building; callbacks make the changes that must wait for a tween to begin or end. Matching
 * cleanup handlers reset scales and set the final state, or the earlier one on undo, using the
 * from-state saved at build time. PerformEndOfRoundAnimation shows the full path: cancel the
 * running sequence, install the cleanup, add the tweens, start, and return the longest end time.
 */
#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneScore.h"
#include "game/seats/CorvaneScoreBoxAnimationParameters.h"
#include "game/seats/CorvaneSeatsSupport.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/layout/KivoLayoutHelpers.h"
#include "util/audio/KivoAudioHook.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr auto SCOREBOX_BID_MET = LocKey::GameKey("SCOREBOX_BID_MET");

using Easing = KivoTweenerBase::TweenEasing;
using PlayStyle = KivoTweenerBase::PlayStyle;

// Created on first use and kept for the program's life, so references to its parameter groups stay
// valid.
const Shared<CorvaneScoreBoxAnimationParameters>& DefaultParams() {
    static const Shared<CorvaneScoreBoxAnimationParameters> params = MakeShared<CorvaneScoreBoxAnimationParameters>();
    return params;
}

// A missing label gives nullptr, which callers test before touching anchors.
RectTransform* RectOf(const Ref<Label>& label) { return label ? label->node().transformAs<RectTransform>() : nullptr; }

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

void ResetScale(const Ref<Label>& label) {
    if (label) label->node().transform().setLocalScale({1, 1, 1});
}

void SetAlpha(Graphic* graphic, float a) {
    if (graphic) graphic->setColor(WithAlpha(graphic->color(), a));
}

/// The end time of a tweener inside a sequence.
float EndTime(const KivoTweenerBase& t) {
    // A ping-pong tween plays its duration twice, out and back: delay 0.5 and duration 0.25 end at
    // 1.0, not 0.75.
    return t.delay() + (t.style() == PlayStyle::PingPongOnce ? 2 * t.duration() : t.duration());
}
}  // namespace

// The opponent's box keeps its border colour: calls for it do nothing.
void CorvaneTeamScoreBox::SetBorderColor(const Color& color) {
    if (isAllyScoreBox_ && borderImage) borderImage->setColor(color);
}

// Scales x and y from 1 to the given factor and back, leaving z at 1, so duration is one leg and
// the whole pulse takes twice that.
Shared<KivoTweenerBase> CorvaneTeamScoreBox::GetPulseElementTween(Transform* transform, float scale, float duration,
                                                                  float delay, Easing easing) {
    Ref<Transform> target(transform);
    auto tween = KivoScaleTweener::GetPooledTween({1, 1, 1}, {scale, scale, 1}, target, false, duration, delay, easing,
                                                  Delegate<void()>::Unowned([target] {
                                                      // Sets the scale to exactly 1 again, provided the
                                                      // target still exists.
                                                      if (target) target->setLocalScale({1, 1, 1});
                                                  }),
                                                  PlayStyle::PingPongOnce);
    return tween;
}

Shared<KivoTweenerBase> CorvaneTeamScoreBox::GetRoundScoreTextPulseTween(float scale, float duration, float delay,
                                                                         Easing easing) {
    // A missing label leaves the transform null, and the tween is still requested, so the caller's
    // list keeps its shape.
    Transform* t = currentRoundScoreText ? &currentRoundScoreText->node().transform() : nullptr;
    return GetPulseElementTween(t, scale, duration, delay, easing);
}

Shared<KivoTweenerBase> CorvaneTeamScoreBox::GetBidProgressTextPulseTween(float scale, float duration, float delay,
                                                                          Easing easing) {
    Transform* t = bidProgressText ? &bidProgressText->node().transform() : nullptr;
    return GetPulseElementTween(t, scale, duration, delay, easing);
}

// Writes the sign by hand so that gains show a plus: 20 gives "+20", 0 gives "+0" and -15 gives
// "-15".
std::string CorvaneTeamScoreBox::FormatRisingPoints(int points) {
    return (points >= 0 ? "+" : "-") + std::to_string(points >= 0 ? points : -points);
}

Shared<KivoGenericTweener> CorvaneTeamScoreBox::GetRisingPointTextTween(int points, float deltaHeight, float duration,
                                                                        float delay, Easing easing) {
    // Zero counts as a gain here; the empty material makes GetRisingTextTween fall back to the
    // default one.
    Shared<Material> material = points < 0 ? risingPointTextPenaltyMaterialPreset : Shared<Material>{};
    return GetRisingTextTween(FormatRisingPoints(points), deltaHeight, duration, delay, easing, material);
}

Shared<KivoGenericTweener> CorvaneTeamScoreBox::GetRisingTextTween(const std::string& text, float deltaHeight,
                                                                   float duration, float delay, Easing easing,
                                                                   Shared<Material> material) {
    Transform& box = node().transform();
    // Both ends are converted from the box's space when the tween is built, because the label
    // changes parent during the flight. deltaHeight is therefore in the box's local units, and
    // moving the box later does not bend the path.
    const Vector3 start = box.TransformPoint(defaultRisingPointTextPosition);
    const Vector3 end = box.TransformPoint(defaultRisingPointTextPosition + Vector3{0, deltaHeight, 0});
    Ref<Label> label = risingPointText;
    auto tween = MakeShared<KivoGenericTweener>(
        [label, start, end](float t, bool) {
            if (!label) return;
            label->node().transform().setPosition(start + (end - start) * t);
            // Opacity falls as the label rises: at t = 0.25 it is a quarter of the way up with
            // alpha 0.75.
            label->setColor(Color{1, 1, 1, 1 - t});
        },
        duration, delay, easing);
    Shared<Material> chosen = material ? material : defaultRisingPointTextMaterial;
    // Text, parent and material change when the tween begins, not when it is built, so a delayed
    // tween leaves the label untouched until its turn.
    tween->onTweenBegan += Delegate<void()>(this, [label, text, chosen] {
        if (!label) return;
        label->setText(text);
        label->node().SetActive(true);
        CorvaneUIManager* ui = corvane_seats::UIManager();
        // Without a UI root the label stays under its present parent and still rises.
        if (ui && ui->uiRoot) label->node().SetParent(&ui->uiRoot->node(), true);
        label->setMaterial(chosen);
    });
    // Hides the label before handing it back to the box, whose local space
    // defaultRisingPointTextPosition is given in.
    tween->onTweenCompleted += Delegate<void()>(this, [this, label] {
        if (!label) return;
        label->node().SetActive(false);
        label->node().SetParent(&node(), true);
    });
    return tween;
}

// Builds four overlapping tweens: a pulse of the bid text, the change of layout and colours, a
// second pulse, and the text change within that pulse. With the default timings they start at 0,
// 0.5, 0.65 and 0.788 seconds.
std::vector<Shared<KivoTweenerBase>> CorvaneTeamScoreBox::GetBidMetSequenceTweens() {
    const auto& p = (animationParams ? animationParams : DefaultParams())->bidMetAnimationParameters();
    // Start of the transformation, and the base for the later delays.
    const float F = p.firstPulseDuration + p.transformationStartDelay;
    std::vector<Shared<KivoTweenerBase>> list;
    list.push_back(
        GetBidProgressTextPulseTween(p.firstPulseScaleFactor, p.firstPulseDuration, 0, p.firstPulseEaseType));

    Color endColor{1, 1, 1, 1};
    if (currentRoundScoreText) {
        currentRoundScoreText->node().SetActive(true);
        // The colour is read before its alpha is cleared, since the fade-in ends on this value.
        // Clearing it now keeps the activated text invisible during the first pulse.
        endColor = currentRoundScoreText->color();
        currentRoundScoreText->setColor(WithAlpha(endColor, 0));
    }
    const Color startColor = WithAlpha(endColor, 0);
    // One function drives the divider, the score's fade-in, the border and the gleam, so they stay
    // in step. Anchors and colours are left unclamped and may follow an easing past its end, while
    // the gleam's factor is held between 0 and 1.
    auto transformation = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([this, startColor, endColor](float t, bool) {
            if (RectTransform* rect = RectOf(bidProgressText))
                rect->setAnchorMin(Vector2::LerpUnclamped({0, 0}, {0, bidMetStateTextDividerHeight}, t));
            if (currentRoundScoreText) currentRoundScoreText->setColor(Color::LerpUnclamped(startColor, endColor, t));
            if (isAllyScoreBox_) {
                SetBorderColor(Color::LerpUnclamped(defaultBorderColor, bidMetBorderColor, t));
                SetGleamPower(Mathf::Clamp01(t) * defaultGleamPower);
            }
        }),
        p.transformationDuration, F, p.transformationEaseType);
    // The gleam image is switched on when the transformation begins, so it does not show during
    // the first pulse.
    transformation->onTweenBegan += Delegate<void()>(this, [this] {
        if (isAllyScoreBox_ && gleamEffectImage) gleamEffectImage->node().SetActive(true);
    });
    list.push_back(transformation);
    list.push_back(GetBidProgressTextPulseTween(p.secondPulseScaleFactor, p.secondPulseDuration,
                                                F + p.secondPulseStartDelay, p.secondPulseEaseType));
    list.push_back(MakeShared<KivoGenericTweener>(
        F + p.secondPulseStartDelay + p.secondPulseChangeTextDelay, Delegate<void()>(this, [this] {
            if (bidProgressText) bidProgressText->setText(KivoLocalization::Get(SCOREBOX_BID_MET));
        })));
    return list;
}

// Puts both texts back to scale 1, since a pulse stopped midway leaves them enlarged, then settles
// the state: BidMet normally, Default on undo.
void CorvaneTeamScoreBox::OnBidMetSequenceCleanup(bool, bool isUndo) {
    ResetScale(bidProgressText);
    ResetScale(currentRoundScoreText);
    if (isAllyScoreBox_) SetGleamPower(defaultGleamPower);
    SetScoreBoxState(isUndo ? CorvaneScoreBoxState::Default : CorvaneScoreBoxState::BidMet);
}

std::vector<Shared<KivoTweenerBase>> CorvaneTeamScoreBox::GetBidFailedSequenceTweens(CorvaneScoreBoxState fromState,
                                                                                     KivoAudioHook* soundHook,
                                                                                     std::optional<float> startDelay) {
    const auto& p = (animationParams ? animationParams : DefaultParams())->bidFailedAnimationParameters();
    // Tests whether a delay was given, not its value, so an explicit 0 starts at once.
    const float d = startDelay ? *startDelay : p.startDelay;
    const float f = p.fadeDuration;
    // Saved in a member because the cleanup callback receives just two flags and needs to know
    // where the sequence began.
    bidFailedSequenceFromState = fromState;
    std::vector<Shared<KivoTweenerBase>> list;

    // From Default the bid text fades out and the score text replaces it. From another state the
    // score text itself fades out and returns with new content.
    Label* fading = fromState == CorvaneScoreBoxState::Default ? bidProgressText.get() : currentRoundScoreText.get();
    const Color fadeFrom = fading ? fading->color() : Color::white();
    auto fadeOut = KivoUIGraphicColorTweener::GetPooledTween(fadeFrom, WithAlpha(fadeFrom, 0), Ref<Graphic>(fading), f,
                                                             d, p.fadeEaseType);
    // The sound waits for the fade to begin, so the hook is a raw pointer that must stay valid
    // through the delay.
    fadeOut->onTweenBegan +=
        Delegate<void()>::Unowned([soundHook] { KivoAudioHookExtensions::PlayNullCheck(soundHook); });
    list.push_back(fadeOut);

    // Starts at d + f, the moment the fade-out ends; with the defaults the two run from 0.5 to
    // 0.75 and from 0.75 to 1.0.
    auto fadeIn = KivoUIGraphicColorTweener::GetPooledTween(
        WithAlpha(defaultCurrentRoundScoreTextColor, 0), defaultCurrentRoundScoreTextColor,
        Ref<Graphic>(currentRoundScoreText.get()), f, d + f, p.fadeEaseType);
    // State and text change between the two fades, when the outgoing text has reached alpha 0, so
    // the swap is not seen. If the game logic or its score is missing, the old text stays.
    fadeIn->onTweenBegan += Delegate<void()>(this, [this, fromState] {
        if (fromState == CorvaneScoreBoxState::Default) SetScoreBoxState(CorvaneScoreBoxState::EndOfRound);
        CorvaneGameLogic* logic = corvane_seats::GameLogic();
        if (currentRoundScoreText && logic && logic->score)
            currentRoundScoreText->setText(logic->score->GetTeamRoundScoreStringWithoutBonusOrPenalty(isAllyScoreBox_));
    });
    list.push_back(fadeIn);
    // Has no visible effect; it holds the sequence open for endDelay after the fade-in, so the
    // cleanup comes later.
    list.push_back(MakeShared<KivoGenericTweener>(d + 2 * f + p.endDelay));
    return list;
}

void CorvaneTeamScoreBox::OnBidFailedSequenceCleanup(bool, bool isUndo) {
    ResetScale(bidProgressText);
    ResetScale(currentRoundScoreText);
    // Undo restores the saved state and skips the end-of-round settling below.
    if (isUndo) {
        SetScoreBoxState(bidFailedSequenceFromState);
        return;
    }
    if (bidFailedSequenceFromState == CorvaneScoreBoxState::Default) {
        // The fade-out left this text at alpha 0, so its default colour is restored before the
        // state changes.
        if (bidProgressText) bidProgressText->setColor(defaultBidProgressTextColor);
        SetScoreBoxState(CorvaneScoreBoxState::EndOfRound);
    }
    if (currentRoundScoreText) currentRoundScoreText->setColor(defaultCurrentRoundScoreTextColor);
}

// Lets the score text take the full height while the bid text fades. From BidMet a second tween of
// the same delay and duration returns the border and gleam to normal alongside it.
std::vector<Shared<KivoTweenerBase>> CorvaneTeamScoreBox::GetEndOfRoundSequenceTweens(CorvaneScoreBoxState fromState,
                                                                                      float delay) {
    const auto& p = (animationParams ? animationParams : DefaultParams())->bidMetAnimationParameters();
    endOfRoundSequenceFromState = fromState;
    std::vector<Shared<KivoTweenerBase>> list;
    if (fromState == CorvaneScoreBoxState::BidMet) {
        auto border = MakeShared<KivoGenericTweener>(
            KivoGenericTweener::PerformTweenFunction([this](float t, bool) {
                // The tween is added for both teams, but changes nothing on the opponent's box.
                if (!isAllyScoreBox_) return;
                SetBorderColor(Color::LerpUnclamped(bidMetBorderColor, defaultBorderColor, t));
                SetGleamPower(defaultGleamPower * (1 - Mathf::Clamp01(t)));
            }),
            p.transformationDuration, delay, p.transformationEaseType);
        border->onTweenCompleted += Delegate<void()>(this, [this] {
            if (isAllyScoreBox_ && gleamEffectImage) gleamEffectImage->node().SetActive(false);
        });
        list.push_back(border);
    }
    RectTransform* scoreRect = RectOf(currentRoundScoreText);
    // Starts from the anchors and colour the texts have now, so the movement begins without a jump
    // whichever state came before.
    const Vector2 anchorFrom = scoreRect ? scoreRect->anchorMax() : Vector2{1, 1};
    const Color bidFrom = bidProgressText ? bidProgressText->color() : Color::white();
    list.push_back(MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([this, anchorFrom, bidFrom](float t, bool) {
            if (RectTransform* rect = RectOf(currentRoundScoreText))
                rect->setAnchorMax(Vector2::LerpUnclamped(anchorFrom, {1, 1}, t));
            if (bidProgressText) bidProgressText->setColor(Color::LerpUnclamped(bidFrom, WithAlpha(bidFrom, 0), t));
        }),
        p.transformationDuration, delay, p.transformationEaseType));
    return list;
}

// Readies the box for another round: first pip, normal scales, and a hidden rising label back at
// its place with full opacity. The state is set last, to the saved one on undo.
void CorvaneTeamScoreBox::OnEndOfRoundSequenceCleanup(bool, bool isUndo) {
    currentPipIndex = 0;
    ResetScale(bidProgressText);
    ResetScale(currentRoundScoreText);
    if (risingPointText) {
        risingPointText->node().SetActive(false);
        risingPointText->node().transform().setLocalPosition(defaultRisingPointTextPosition);
        risingPointText->setColor(Color{1, 1, 1, 1});
    }
    if (isAllyScoreBox_) SetGleamPower(defaultGleamPower);
    SetScoreBoxState(isUndo ? endOfRoundSequenceFromState : CorvaneScoreBoxState::EndOfRound);
}

Shared<KivoGenericTweener> CorvaneTeamScoreBox::GetRoundResultsTransitionTween(float duration, float delay,
                                                                               Easing easing) {
    // Fixed when the tween is built, so a later state change does not alter a transition already
    // prepared.
    const bool bidMet = currentState == CorvaneScoreBoxState::BidMet;
    const float h = bidMet ? bidMetStateTextDividerHeight : 1;
    // With the bid met and a divider height of 0.4, the score's top anchor goes from 0.4 to 1 and
    // the bid's bottom anchor from 0.4 to 0. Otherwise both start at their end values and stay
    // there.
    const Vector2 scoreFrom{1, h}, bidFrom{0, bidMet ? h : 0};
    auto tween = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([this, scoreFrom, bidFrom, bidMet](float t, bool) {
            // Opacities use the clamped value, while the anchors below may overshoot with the
            // easing.
            const float a = Mathf::Clamp01(t);
            SetAlpha(bidProgressText.get(), 1 - a);
            if (avatarsCanvasGroup) avatarsCanvasGroup->setAlpha(a);
            SetAlpha(totalScoreText.get(), a);
            if (roundScoreDividersCanvasGroup) roundScoreDividersCanvasGroup->setAlpha(a);
            RectTransform* scoreRect = RectOf(currentRoundScoreText);
            if (scoreRect) scoreRect->setAnchorMax(Vector2::LerpUnclamped(scoreFrom, {1, 1}, t));
            if (RectTransform* rect = RectOf(bidProgressText))
                rect->setAnchorMin(Vector2::LerpUnclamped(bidFrom, {0, 0}, t));
            // Comes after the anchor change above, so the badge follows the score text's rectangle
            // of this same step.
            if (roundScoreBadgePlaceholder && scoreRect)
                roundScoreBadgePlaceholder->SyncFollowerTweened(*scoreRect, transitionStartPosition_,
                                                                transitionStartSize_, t);
            if (isAllyScoreBox_ && bidMet) {
                SetBorderColor(Color::LerpUnclamped(bidMetBorderColor, defaultBorderColor, t));
                SetGleamPower(Mathf::LerpUnclamped(defaultGleamPower, 0, a));
            }
        }),
        duration, delay, easing);
    tween->onTweenBegan += Delegate<void()>(this, [this, bidMet] {
        if (RectTransform* rect = RectOf(currentRoundScoreText)) {
            // Measured when the tween begins, so layout changes during the delay are included.
            // They go into members because the step function's captures were copied at build time.
            transitionStartPosition_ = rect->localPosition();
            transitionStartSize_ = rect->sizeDelta();
        }
        if (avatarsCanvasGroup) avatarsCanvasGroup->node().SetActive(true);
        if (totalScoreText) totalScoreText->node().SetActive(true);
        if (roundScoreDividersCanvasGroup) roundScoreDividersCanvasGroup->node().SetActive(true);
        if (isAllyScoreBox_ && bidMet && gleamEffectImage) gleamEffectImage->node().SetActive(true);
    });
    return tween;
}

// Sets the transition's end values outright, which also settles one that was cut short. The bid
// text gets its opacity back but is deactivated, so it is opaque when next shown.
void CorvaneTeamScoreBox::CleanupRoundResultsTweens() {
    SetAlpha(totalScoreText.get(), 1);
    SetAlpha(bidProgressText.get(), 1);
    if (bidProgressText) bidProgressText->node().SetActive(false);
    if (avatarsCanvasGroup) avatarsCanvasGroup->setAlpha(1);
    if (roundScoreDividersCanvasGroup) roundScoreDividersCanvasGroup->setAlpha(1);
    if (RectTransform* rect = RectOf(currentRoundScoreText)) rect->setAnchorMin({0, 0});
    SetGleamPower(defaultGleamPower);
}

// Returns how many seconds from the start until the last tween ends, delay included, so a caller
// can time what follows: a delay of 1 with the default 0.25 transformation gives 1.25. A result of
// 0 can mean that nothing was started.
float CorvaneTeamScoreBoxElement::PerformEndOfRoundAnimation(bool isAllyTeam, CorvaneScoreBoxState fromState,
                                                             float delay) {
    // A box in another state has no end-of-round sequence here and is left as it is.
    if (fromState != CorvaneScoreBoxState::BidMet && fromState != CorvaneScoreBoxState::Penalty) return 0;
    CorvaneTeamScoreBox* box = GetBox(isAllyTeam);
    const Shared<KivoTweenSequenceController>& sequence =
        isAllyTeam ? allyTweenSequenceController : opponentTweenSequenceController;
    if (!box || !sequence) return 0;
    // Cancelled before the new cleanup is installed, so any cleanup the cancel triggers belongs to
    // the earlier sequence.
    sequence->CancelSequence(false, false, false);
    sequence->onSequenceCleanup =
        KivoTweenSequenceController::SequenceCallback(box, &CorvaneTeamScoreBox::OnEndOfRoundSequenceCleanup);
    float longest = 0;
    for (const auto& tween : box->GetEndOfRoundSequenceTweens(fromState, delay)) {
        longest = std::max(longest, EndTime(*tween));
        sequence->AddTweener(tween);
    }
    sequence->StartSequence();
    return longest;
}
