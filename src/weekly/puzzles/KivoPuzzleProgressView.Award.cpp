// A newly earned piece's arrival: it pops up large, the puzzle slides in behind it, the piece
// flies to its place and flashes; an unfinished puzzle then slides away, a finished one becomes
// the whole picture and waits for the overlay's buttons.
#include "weekly/puzzles/KivoPuzzleProgressView.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/text/TextMesh.h"
#include "events/jigsaw/ui/KivoJigsawAudio.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoColorTweener.h"
#include "ui/tweens/KivoMotionTweeners.h"
#include "ui/tweens/KivoTweenerParams.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoAudioRequest.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzleViewController.h"

namespace {
using Easing = KivoTweenerBase::TweenEasing;
using V = KivoPuzzleProgressView;

// One animation step's timing. The zero defaults matter: a step without parameters takes no time
// and adds nothing to the delays of the steps after it.
struct Timing {
    float duration = 0, delay = 0;
    Easing easing = Easing::Linear;
};

Timing Of(const Shared<KivoTweenerParams>& p) { return p ? Timing{p->duration, p->delay, p->easing} : Timing{}; }

Color White(float alpha) { return Color(1, 1, 1, alpha); }

// Answers an empty tween when the material is missing. StartAwardTweener ignores that, so callers
// need no check of their own unless they hang actions on the tween.
Shared<KivoTweenerBase> MaterialTween(const Shared<Material>& m, const char* property, Color from, Color to,
                                      float duration, float delay, Easing easing) {
    if (!m) return {};
    return MakeShared<KivoMaterialColorNamedTweener>(from, to, m, property, duration, delay, easing);
}

void Play(KivoJigsawAudio::Hook hook) { KivoJigsawAudio::Play(hook); }
}  // namespace

// Adds up the steps that run one after another; the award text and the fades run alongside them
// and add nothing. The sum has to match the schedule built in StartPieceAwardAnimationSequence
// plus the delayed slide-out of an unfinished puzzle. A finished puzzle waits for a button, so it
// has no fixed length.
float KivoPuzzleProgressView::GetPuzzleAwardAnimationDuration() const {
    const Timing p = Of(animPiecePopInParams), s = Of(animPuzzleSlideInParams), l = Of(animPieceLandingParams),
                 f = Of(animPieceFlashParams), o = Of(animPuzzleSlideOutParams);
    return p.delay + p.duration + s.delay + s.duration + l.delay + l.duration + f.delay + f.duration + o.delay +
           o.duration;
}

// Award tweens are started through here so that they land in `awardTweenersStarted`.
// CancelCurrentAwardTweeners can end early just what is in that list; a tween started directly
// would run on after a tap.
void KivoPuzzleProgressView::StartAwardTweener(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) return;
    tweener->Start();
    awardTweenersStarted.push_back(tweener);
}

// Builds the whole intro up front: the tweens are started together and take their turns through
// their delays. Later stages are reached through completion actions, and the action given here is
// kept until OnAwardAnimationComplete runs it.
void KivoPuzzleProgressView::StartPieceAwardAnimationSequence(const Shared<KivoPuzzleUpdateResult>& result,
                                                              Action onComplete) {
    puzzleUpdateResult = result;
    awardAnimOnCompleteAction = std::move(onComplete);
    // The flag keeps the blocker registered at most once, and tells OnAwardAnimationComplete
    // whether there is one to remove.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); game && !blockerRegistered_) {
        game->AddFrameRateLimiterBlocker({this, &V::BlockFrameRateLimiter});
        blockerRegistered_ = true;
    }
    UpdateStateForAnimations(true, false);
    // Must be set before the early exit below: OnAwardAnimationComplete does nothing while the
    // stage is NOT_RUNNING, and the caller's action would then not be run.
    awardAnimStage = AwardAnimStage::INTRO;
    // A puzzle whose picture is missing cannot be shown: the queue goes on at once.
    if (!currPuzzleImage || !newPieceObject) {
        KivoLogger::LogError("The earned puzzle piece cannot be shown: its puzzle has no picture");
        OnAwardAnimationComplete();
        return;
    }
    if (auto* renderer = newPieceObject->GetComponent<MeshRenderer>())
        renderer->setSharedMaterial(puzzlePieceAwardMaterial);
    // The piece shows its part of the same picture while it flies.
    if (puzzlePieceAwardMaterial)
        puzzlePieceAwardMaterial->SetTexture(PUZZLE_PIECE_MATERIAL_IMAGE_NAME, currPuzzleImage);
    // Hidden until the slide begins at T1; its began action shows it again, or AdvanceAnimation
    // does after an early tap.
    if (puzzleContainer) puzzleContainer->node().SetActive(false);

    const Timing P = Of(animPiecePopInParams), S = Of(animPuzzleSlideInParams), L = Of(animPieceLandingParams),
                 F = Of(animPieceFlashParams);
    // T1, T2 and T3 are the start times of slide-in, flight and flash, counted from now. With a
    // pop-in of 0.5 s, a slide delay of 1 and duration of 0.5, a landing delay of 0.25 and
    // duration of 0.75, and no flash delay, they are 1.5, 2.25 and 3.0.
    const float T1 = P.delay + P.duration + S.delay;
    const float T2 = T1 + S.duration + L.delay;
    const float T3 = T2 + L.duration + F.delay;
    const float s0 = piecePopInStartScale;
    // Dividing by the piece size makes the popped-up size depend on the puzzle's height rather
    // than on how finely the puzzle is cut. An end scale of 2, a height of 600 and a piece size of
    // 50 give 2 * 600 / 300 = 4; with a piece size of 100 it is 2. A size of 0 falls back to 1
    // instead of dividing by it.
    const float s1 = puzzlePieceSize > 0 ? piecePopInEndScale * puzzleHeight / (6 * puzzlePieceSize) : 1;
    Ref<Node> piece = newPieceObject;
    Transform* pieceTransform = &piece->transform();

    // Pop-in.
    auto popIn = MakeShared<KivoScaleTweener>(Vector3(s0, s0, 1), Vector3(s1, s1, 1), Ref<Transform>(pieceTransform),
                                              false, P.duration, P.delay, P.easing);
    // The effect becomes a child of the piece, so it travels along on the flight. The overlay is
    // asked for here too, once the pop-in delay is over.
    popIn->onTweenBegan += {this, [this, piece] {
                                if (!piece) return;
                                piece->SetActive(true);
                                if (pieceAwardParticleSystem) {
                                    pieceAwardParticleSystem->node().SetParent(piece.get(), true);
                                    PlayParticleSystem(pieceAwardParticleSystem.get(),
                                                       piece->transform().position() + Vector3(0, 0, 0.5f), 0);
                                }
                                ShowPuzzleUIView();
                                Play(&KivoCoreAudioHooks::puzzlePieceAwarded);
                            }};
    // Written by hand as well, so the piece already has its start scale when the began action
    // makes it visible.
    pieceTransform->setLocalScale({s0, s0, 1});
    StartAwardTweener(popIn);

    // The award text comes in with the piece and leaves as the puzzle arrives.
    if (awardText) {
        Ref<Transform> text = &awardText->node().transform();
        UpdateAwardText(false);
        auto in =
            MakeShared<KivoScaleTweener>(Vector3(0, 0, 1), Vector3::one(), text, false, P.duration, P.delay, P.easing);
        in->onTweenBegan += {this, [this] { awardText->node().SetActive(true); }};
        text->setLocalScale({0, 0, 1});
        StartAwardTweener(in);
        // Shrinks the text in the first half of the slide-in: with T1 at 1.5 and a slide of 0.5 s
        // it is gone at 1.75. The object is then switched off, and ShowCompleteInfo may bring it
        // back with other text.
        auto out = MakeShared<KivoScaleTweener>(Vector3::one(), Vector3(0, 0, 1), text, false, S.duration * 0.5f, T1);
        out->onTweenCompleted += {this, [this] { awardText->node().SetActive(false); }};
        StartAwardTweener(out);
    }

    // The puzzle slides and fades in.
    if (puzzleContainer) {
        Ref<Transform> container = puzzleContainer;
        // Starts at a y of minus the offset ratio times the height, for example -900 for a ratio
        // of 1.5 and a height of 600, and ends at the view's centre. StartPuzzleSlideOutAnimations
        // uses the same two points the other way round, so both must change together.
        auto slide =
            MakeShared<KivoPositionTweener>(Vector3(0, -puzzleSlideOffsetRatio * puzzleHeight, puzzleZValue),
                                            Vector3(0, 0, puzzleZValue), container, false, S.duration, T1, S.easing);
        slide->onTweenBegan += {this, [container] {
                                    if (container) container->node().SetActive(true);
                                }};
        container->setLocalPosition({0, -puzzleSlideOffsetRatio * puzzleHeight, puzzleZValue});
        StartAwardTweener(slide);
    }
    StartAwardTweener(MaterialTween(renderedIncompletePuzzleMaterial, STANDARD_MATERIAL_COLOR_NAME, White(0), White(1),
                                    S.duration, T1, Easing::Linear));
    StartAwardTweener(MaterialTween(puzzleBorderMaterial, STANDARD_MATERIAL_COLOR_NAME, White(0), White(1), S.duration,
                                    T1, Easing::Linear));

    // The flight from the middle of the screen to the piece's place.
    // In the view's space, the piece's parent until it lands.
    const Vector3 place = pieceTransform->localPosition();
    const float z = puzzleZValue;
    // Has to come after `place` is read, because it overwrites that position. One unit less in z
    // keeps the piece in front of the puzzle during the flight.
    pieceTransform->setLocalPosition({0, 0, z - 1});
    const Vector3 start = pieceTransform->localPosition();
    // The curve bends toward the puzzle corner in the target's quadrant. For a 600 by 800 puzzle
    // and a place of (-150, 250) the control point is (-300, 400); a coordinate of 0 counts as
    // positive.
    const Vector3 control(place.x >= 0 ? puzzleWidth / 2 : -puzzleWidth / 2,
                          place.y >= 0 ? puzzleHeight / 2 : -puzzleHeight / 2, z - 1);
    StartAwardTweener(MakeShared<KivoBezierCurvePositionTweener>(start, control, Vector3(place.x, place.y, z - 1),
                                                                 Ref<Transform>(pieceTransform), false, L.duration, T2,
                                                                 L.easing));
    // Shares delay, duration and easing with the flight, so the piece reaches its normal size just
    // as it reaches its place.
    auto landing = MakeShared<KivoScaleTweener>(Vector3(s1, s1, 1), Vector3::one(), Ref<Transform>(pieceTransform),
                                                false, L.duration, T2, L.easing);
    landing->onTweenBegan += {this, [] { Play(&KivoCoreAudioHooks::puzzlePieceLanding); }};
    landing->onTweenCompleted += {this, [this, piece] {
                                      if (!piece) return;
                                      // From here the piece belongs to the puzzle and moves with
                                      // it when it slides out. Doing this earlier would change the
                                      // space in which the flight's positions are read.
                                      if (puzzleContainer) piece->SetParent(&puzzleContainer->node(), true);
                                      PlayParticleSystem(pieceAwardLandingParticleSystem.get(),
                                                         piece->transform().position() - Vector3(0, 0, 1), 0);
                                      Play(PuzzleComplete() ? &KivoCoreAudioHooks::puzzlePieceLandedComplete
                                                            : &KivoCoreAudioHooks::puzzlePieceLandedIncomplete);
                                  }};
    StartAwardTweener(landing);

    // The flash: up on the award material, down on a copy of the piece material.
    StartAwardTweener(MaterialTween(puzzlePieceAwardMaterial, PUZZLE_PIECE_AWARD_MATERIAL_COLOR_ADD_NAME,
                                    Color(0, 0, 0, 0), Color(1, 1, 1, 0), F.duration * 0.5f, T3, F.easing));
    // The fade-down runs on a copy, so the add colour of `puzzlePieceMaterial` itself is left
    // alone.
    flashCopy_ = puzzlePieceMaterial ? Material::Copy(*puzzlePieceMaterial) : Shared<Material>();
    // Without a piece material a tween that changes nothing takes the same time slot. It is needed
    // for its completion action, which starts the final stage; with no tween here the award would
    // stay in its intro.
    Shared<KivoTweenerBase> down =
        flashCopy_ ? MaterialTween(flashCopy_, PUZZLE_PIECE_MATERIAL_COLOR_ADD_NAME, Color(1, 1, 1, 0),
                                   Color(0, 0, 0, 0), F.duration * 0.5f, T3 + F.duration * 0.5f, F.easing)
                   : MakeShared<KivoVector3Tweener>(Vector3(), Vector3(), F.duration * 0.5f, T3 + F.duration * 0.5f);
    // The materials are swapped at the peak of the flash. The award material has just reached full
    // add colour and the copy starts from it, so the change does not show.
    down->onTweenBegan += {this, [this, piece] {
                               if (!piece || !flashCopy_) return;
                               if (auto* renderer = piece->GetComponent<MeshRenderer>())
                                   renderer->setSharedMaterial(flashCopy_);
                           }};
    down->onTweenCompleted +=
        {this, [this, piece] {
             if (piece)
                 if (auto* renderer = piece->GetComponent<MeshRenderer>())
                     renderer->setSharedMaterial(puzzlePieceMaterial);
             if (puzzlePieceAwardMaterial)
                 puzzlePieceAwardMaterial->SetColor(PUZZLE_PIECE_AWARD_MATERIAL_COLOR_ADD_NAME, Color(0, 0, 0, 1));
             flashCopy_ = nullptr;
             // Comes last because both endings fade `puzzlePieceMaterial`, so the piece has to be
             // wearing it again by now.
             StartFinalStageOfAnimations();
         }};
    StartAwardTweener(down);
}

// Reached from the end of the flash, whether it played out or was cut short by
// CancelCurrentAwardTweeners. The stage is set before the ending starts, since AdvanceAnimation
// chooses by it what a tap or a resize does.
void KivoPuzzleProgressView::StartFinalStageOfAnimations() {
    if (awardAnimStage == AwardAnimStage::NOT_RUNNING) return;
    if (PuzzleComplete()) {
        awardAnimStage = AwardAnimStage::OUTRO_COMPLETE;
        StartPuzzleCompleteAnimations();
    } else {
        awardAnimStage = AwardAnimStage::OUTRO_INCOMPLETE;
        // The overlay goes when the slide starts, after its delay, and the award is reported
        // complete when the slide ends.
        StartPuzzleSlideOutAnimations(false, {this, [this] { DismissPuzzleUIView(true); }},
                                      {this, &V::OnAwardAnimationComplete}, false);
    }
}

// Cross-fades from the picture with piece edges to the whole picture, brightens it and lets it
// settle, then brings in the text and buttons through a timer. Nothing here ends the award; that
// is left to the overlay's buttons.
void KivoPuzzleProgressView::StartPuzzleCompleteAnimations() {
    const Timing B = Of(animPuzzleFadeOutBevelsParams), Li = Of(animPuzzleLightenParams),
                 D = Of(animPuzzleDarkenParams), SB = Of(animShowButtonsParams);
    Shared<KivoTweenerBase> bevels = MaterialTween(renderedIncompletePuzzleMaterial, STANDARD_MATERIAL_COLOR_NAME,
                                                   White(1), White(0), B.duration, B.delay, B.easing);
    if (bevels) {
        // The whole picture is switched on before the old one starts to fade, and the old one is
        // switched off after it has faded, so there is no gap between them.
        bevels->onTweenBegan += {this, [this] {
                                     if (completeBackgroundObject) completeBackgroundObject->SetActive(true);
                                 }};
        bevels->onTweenCompleted += {this, [this] {
                                         if (backgroundObject) backgroundObject->SetActive(false);
                                     }};
    }
    Shared<KivoTweenerBase> lastPiece = MaterialTween(puzzlePieceMaterial, STANDARD_MATERIAL_COLOR_NAME, White(1),
                                                      White(0), B.duration, B.delay, B.easing);
    Shared<KivoTweenerBase> lighten =
        MaterialTween(renderedCompletePuzzleMaterial, RENDERED_PUZZLE_MATERIAL_SCREEN_AMOUNT_NAME, White(0),
                      White(puzzleLightenAmount), Li.duration, Li.delay, Li.easing);
    // Lighten and darken write the same property and are started together, so the darken delay
    // counts from the same moment. If lighten has a delay of 0.5 and a duration of 0.5, a darken
    // delay below 1 would make the two overlap.
    Shared<KivoTweenerBase> darken =
        MaterialTween(renderedCompletePuzzleMaterial, RENDERED_PUZZLE_MATERIAL_SCREEN_AMOUNT_NAME,
                      White(puzzleLightenAmount), White(0), D.duration, D.delay, D.easing);
    // The flash is the last intro tween to end, so the entries dropped here are finished ones. On
    // an early tap CancelCurrentAwardTweeners has already moved them to its own list.
    awardTweenersStarted.clear();
    for (const Shared<KivoTweenerBase>& t : {bevels, lastPiece, lighten, darken}) StartAwardTweener(t);
    StartPuzzleCompleteParticles();
    // The handle is cleared before the info is shown, so a later cancel does not fire the timer
    // again. Without a timer manager the info comes at once, because the buttons are the player's
    // way out of this stage.
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        showCompleteInfoTimer = timers->StartCountdownTimer(SB.delay, {this, [this](KivoTimerBase&) {
                                                                           showCompleteInfoTimer = nullptr;
                                                                           ShowCompleteInfo();
                                                                       }});
    else
        ShowCompleteInfo();
}

// Run by the timer, or early by CancelCurrentAwardTweeners. It borrows the pop-in's duration and
// easing for the text, without its delay, and the slide-out's duration for the name's fade.
void KivoPuzzleProgressView::ShowCompleteInfo() {
    const Timing P = Of(animPiecePopInParams), O = Of(animPuzzleSlideOutParams);
    if (puzzleUi) puzzleUi->SetButtonsVisiblity(true, true);
    if (awardText) {
        Ref<Transform> text = &awardText->node().transform();
        auto in = MakeShared<KivoScaleTweener>(Vector3(0, 0, 1), Vector3::one(), text, false, P.duration, 0, P.easing);
        in->onTweenBegan += {this, [this] {
                                 UpdateAwardText(true);
                                 awardText->node().SetActive(true);
                             }};
        text->setLocalScale({0, 0, 1});
        StartAwardTweener(in);
    }
    if (puzzleNameText) {
        puzzleNameText->node().SetActive(true);
        Ref<TextMesh> name = puzzleNameText;
        // Just x is used, as the alpha: at half time, x = 0.5 gives half-transparent white.
        StartAwardTweener(MakeShared<KivoVector3Tweener>(Vector3(0, 0, 0), Vector3(1, 0, 0),
                                                         KivoVector3Tweener::OnTweenAction{this,
                                                                                           [name](Vector3 v) {
                                                                                               if (name)
                                                                                                   name->setColor(
                                                                                                       White(v.x));
                                                                                           }},
                                                         O.duration, 0.0f));
    }
    SetPuzzleCompleteLoopAudioActive(true);
}

// Slides the puzzle out, or back in when `reverse` is set, as on the return from the preview.
// `startImmediately` drops the configured delay and is what the button paths use; the automatic
// ending of an unfinished puzzle keeps the delay so that the result can be seen.
void KivoPuzzleProgressView::StartPuzzleSlideOutAnimations(bool startImmediately, Action onBegan, Action onComplete,
                                                           bool reverse) {
    // A second request during a slide is dropped together with its actions, so pressing a button
    // twice cannot complete the award twice.
    if (isPuzzleSlideOutAnimating) return;
    isPuzzleSlideOutAnimating = true;
    const Timing O = Of(animPuzzleSlideOutParams);
    const float delay = startImmediately ? 0 : O.delay;
    Vector3 fromPosition(0, 0, puzzleZValue), toPosition(0, -puzzleSlideOffsetRatio * puzzleHeight, puzzleZValue);
    Color fromColor = White(1), toColor = White(0);
    if (reverse) {
        std::swap(fromPosition, toPosition);
        std::swap(fromColor, toColor);
    }
    const bool complete = PuzzleComplete();
    // A finished puzzle takes the award text along as a child. An unfinished one has to fade the
    // landed piece by its own material; for a finished one StartPuzzleCompleteAnimations has
    // already faded that.
    if (complete) {
        if (awardText && puzzleContainer) awardText->node().SetParent(&puzzleContainer->node(), true);
    } else {
        StartAwardTweener(MaterialTween(puzzlePieceMaterial, STANDARD_MATERIAL_COLOR_NAME, fromColor, toColor,
                                        O.duration, delay, Easing::Linear));
    }
    if (puzzleContainer)
        StartAwardTweener(MakeShared<KivoPositionTweener>(fromPosition, toPosition, Ref<Transform>(puzzleContainer),
                                                          false, O.duration, delay, O.easing));
    StartAwardTweener(MaterialTween(complete ? renderedCompletePuzzleMaterial : renderedIncompletePuzzleMaterial,
                                    STANDARD_MATERIAL_COLOR_NAME, fromColor, toColor, O.duration, delay,
                                    Easing::Linear));
    // This tween carries the began and completed actions for the whole slide. It therefore has to
    // exist even without a border material, when one that changes nothing stands in with the same
    // timing.
    Shared<KivoTweenerBase> border = puzzleBorderMaterial
                                         ? MaterialTween(puzzleBorderMaterial, STANDARD_MATERIAL_COLOR_NAME, fromColor,
                                                         toColor, O.duration, delay, Easing::Linear)
                                         : MakeShared<KivoVector3Tweener>(Vector3(), Vector3(), O.duration, delay);
    border->onTweenBegan += {this, [onBegan] { onBegan(); }};
    border->onTweenCompleted += {this, [this, onComplete] {
                                     // Cleared before the action runs, so that the action may
                                     // itself lead to another slide.
                                     isPuzzleSlideOutAnimating = false;
                                     onComplete();
                                 }};
    StartAwardTweener(border);
    if (!complete) return;
    // Both texts follow the puzzle's alpha, 1 to 0 on the way out and 0 to 1 on the way back.
    for (TextMesh* text : {awardText.get(), puzzleNameText.get()}) {
        if (!text) continue;
        Ref<TextMesh> t = text;
        StartAwardTweener(MakeShared<KivoVector3Tweener>(Vector3(fromColor.a, 0, 0), Vector3(toColor.a, 0, 0),
                                                         KivoVector3Tweener::OnTweenAction{this,
                                                                                           [t](Vector3 v) {
                                                                                               if (t)
                                                                                                   t->setColor(
                                                                                                       White(v.x));
                                                                                           }},
                                                         O.duration, delay));
    }
    // The buttons leave with the puzzle and come back with it.
    if (puzzleUi) puzzleUi->SetButtonsVisiblity(reverse, true);
    if (!startImmediately) return;
    if (reverse) {
        // On the way back the loop effect waits until the puzzle has arrived. It is then run 5
        // seconds ahead, so it looks as if it had been playing all along.
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            restartLoopParticlesTimer = timers->StartCountdownTimer(
                O.duration, {this, [this](KivoTimerBase&) {
                                 restartLoopParticlesTimer = nullptr;
                                 if (puzzleCompleteLoopParticleSystem)
                                     PlayParticleSystem(puzzleCompleteLoopParticleSystem.get(),
                                                        puzzleCompleteLoopParticleSystem->node().transform().position(),
                                                        5);
                                 SetPuzzleCompleteLoopAudioActive(true);
                             }});
    } else {
        // On the way out sound and particles end at once instead of lasting until the slide is
        // over.
        SetPuzzleCompleteLoopAudioActive(false);
        StopParticleSystem(puzzleCompleteParticleSystem.get());
        StopParticleSystem(puzzleCompleteLoopParticleSystem.get());
    }
}

// Also called by AdvanceAnimation after it cuts the intro short, because the puzzle's state has
// been updated again by then.
void KivoPuzzleProgressView::StartPuzzleCompleteParticles() {
    if (puzzleCompleteParticleSystem && puzzleContainer)
        PlayParticleSystem(puzzleCompleteParticleSystem.get(),
                           puzzleContainer->position() + Vector3(0, 0, puzzleBackgroundZOffset + 0.5f), 0);
    if (puzzleCompleteLoopParticleSystem)
        PlayParticleSystem(puzzleCompleteLoopParticleSystem.get(),
                           puzzleCompleteLoopParticleSystem->node().transform().position(), 0);
}

// Places, scales and restarts an effect. Callers give a world position, which holds whatever the
// effect's parent is.
void KivoPuzzleProgressView::PlayParticleSystem(ParticleSystem* effect, const Vector3& worldPosition,
                                                float preWarmSeconds) {
    if (!effect) return;
    Transform& t = effect->node().transform();
    t.setPosition(worldPosition);
    // Scales the effect with the puzzle: a width of 900 and a factor of 600 give 1.5. A factor of
    // 0 means no scaling rather than a division by zero.
    const float scale = particlesScaleToPuzzleWidthFactor != 0 ? puzzleWidth / particlesScaleToPuzzleWidthFactor : 1;
    t.setLocalScale({scale, scale, scale});
    for (Node* child : effect->node().children()) child->transform().setLocalScale({scale, scale, scale});
    effect->node().SetActive(true);
    // With 0 the effect starts from its beginning; with 5 it starts as it would look after five
    // seconds.
    effect->Simulate(preWarmSeconds, true, true);
    effect->Play();
}

void KivoPuzzleProgressView::StopParticleSystem(ParticleSystem* effect) {
    if (!effect) return;
    // Stopping ends the emission; clearing also removes the particles still in the air.
    effect->Stop();
    effect->Clear();
    effect->node().SetActive(false);
}

// The stored request doubles as the playing flag, so repeated calls neither stack loops nor stop
// one twice. If the audio manager or the hooks are absent it stays empty, and a later call tries
// again.
void KivoPuzzleProgressView::SetPuzzleCompleteLoopAudioActive(bool on) {
    if (on && !puzzleCompleteLoopAudioRequest) {
        Ref<KivoAudioManager> audio = KivoAudioManager::instance();
        Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
        if (audio && hooks)
            puzzleCompleteLoopAudioRequest =
                audio->PlayAudioHook(&hooks->puzzleCompleteLooping, nullptr, 0, KivoAudioRequest::INFINITE_LOOP);
    } else if (!on && puzzleCompleteLoopAudioRequest) {
        KivoJigsawAudio::Stop(puzzleCompleteLoopAudioRequest);
        puzzleCompleteLoopAudioRequest = nullptr;
    }
}

// The one exit of the award, shared by the unfinished slide-out, the done button, the preview and
// the missing picture. Setting the stage to NOT_RUNNING first makes a second or nested call return
// at once, so the caller's action runs once per award.
void KivoPuzzleProgressView::OnAwardAnimationComplete() {
    if (awardAnimStage == AwardAnimStage::NOT_RUNNING) return;
    awardAnimStage = AwardAnimStage::NOT_RUNNING;
    if (blockerRegistered_)
        if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
            game->RemoveFrameRateLimiterBlocker({this, &V::BlockFrameRateLimiter});
    blockerRegistered_ = false;
    PerformCleanup(false);
    // Taken out of the member before it is called, and called last: the action may start another
    // award, whose own action must not be cleared here.
    Action done = std::move(awardAnimOnCompleteAction);
    awardAnimOnCompleteAction = nullptr;
    done();
}

// Ends the running steps as if they had finished. During the intro this runs the flash's
// completion action, which starts the final stage from inside the loop below.
void KivoPuzzleProgressView::CancelCurrentAwardTweeners() {
    // The loop walks a second list because completion actions add to `awardTweenersStarted`, and
    // growing a vector while walking it would invalidate the iterators.
    awardTweenersTemp = std::move(awardTweenersStarted);
    awardTweenersStarted.clear();
    // Completion actions run, and the tweens they start land in the emptied list.
    for (const Shared<KivoTweenerBase>& t : awardTweenersTemp)
        if (t) t->Remove(false, true);
    awardTweenersTemp.clear();
    // Looked at after the loop on purpose: a tap in the intro of a finished puzzle has just
    // started this timer there, and firing it now brings the text and buttons at once.
    if (Shared<KivoCountdownTimer> timer = std::move(showCompleteInfoTimer)) {
        showCompleteInfoTimer = nullptr;
        timer->StopAndCallCompleteDelegate();
    }
    // Stopped without running its action, so the loop particles and sound are not restarted by a
    // cancel.
    if (restartLoopParticlesTimer) restartLoopParticlesTimer->Stop();
    restartLoopParticlesTimer = nullptr;
}

// Called for a tap, or with `screenSizeChanged` for a new layout. A tap moves the award on by at
// most one stage, while a resize mainly has to leave things where the new size puts them.
void KivoPuzzleProgressView::AdvanceAnimation(bool screenSizeChanged) {
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    // The very first piece cannot be hurried.
    if (!screenSizeChanged && (!manager || manager->numPiecesEarned <= 1)) return;
    switch (awardAnimStage) {
        case AwardAnimStage::INTRO:
            // An early tap can come before the began actions that show the container and the
            // overlay, so both are done here first.
            if (puzzleContainer) puzzleContainer->node().SetActive(true);
            ShowPuzzleUIView();
            CancelCurrentAwardTweeners();
            // Has to follow the cancel, whose completion actions still move and re-parent the
            // piece. By now the stage is one of the two endings.
            UpdateStateForAnimations(false, true);
            if (PuzzleComplete()) StartPuzzleCompleteParticles();
            // In UTC: the quarter second must not span the hour a clock goes back.
            timeOfIntroAdvance = KivoDateTime::UtcNow();
            break;
        case AwardAnimStage::OUTRO_INCOMPLETE:
            // A resize shortly after the intro was cut short just refreshes the layout and lets
            // the slide-out go on. At 0.1 s after the cut the puzzle stays on view; at 0.4 s a
            // resize ends the award like a tap.
            if (screenSizeChanged && (KivoDateTime::UtcNow() - timeOfIntroAdvance).totalSeconds() <= 0.25) {
                UpdateStateForAnimations(false, true);
            } else {
                // The slide may still be in its delay, with the overlay not yet dismissed. The
                // cancel then runs the border tween's completion action, which completes the
                // award.
                DismissPuzzleUIView(true);
                CancelCurrentAwardTweeners();
            }
            break;
        case AwardAnimStage::OUTRO_COMPLETE:
            // Taps are ignored here, since the overlay's buttons decide how a finished puzzle
            // ends.
            if (!screenSizeChanged) break;
            UpdateStateForAnimations(false, true);
            // Sets the backgrounds to the state the cross-fade ends in, and restarts the loop
            // effect below because its scale depends on the puzzle's width.
            if (backgroundObject) backgroundObject->SetActive(false);
            if (completeBackgroundObject) completeBackgroundObject->SetActive(true);
            if (puzzleCompleteLoopParticleSystem)
                PlayParticleSystem(puzzleCompleteLoopParticleSystem.get(),
                                   puzzleCompleteLoopParticleSystem->node().transform().position(), 5);
            break;
        case AwardAnimStage::NOT_RUNNING:
            break;
    }
}

// ---- the overlay and the preview

void KivoPuzzleProgressView::ShowPuzzleUIView() {
    // Both the pop-in and an early tap ask for the overlay, so a second call must not open
    // another.
    if (puzzleUi) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    KivoLazyLoadingDefinitions* defs = ui->prefabDefs();
    auto* overlay = defs ? ui->InstantiateMultiLayoutUI<KivoPuzzleViewController>(
                               KivoLazyLoadingDefinitions::LoadTemplate(defs->puzzleViewPrefab))
                         : nullptr;
    if (!overlay) return;
    puzzleUi = overlay;
    // The done button: the overlay goes as the slide starts and the award completes when it ends.
    overlay->SetCancelButtonAction({this, [this] {
                                        StartPuzzleSlideOutAnimations(true,
                                                                      {this, [this] { DismissPuzzleUIView(true); }},
                                                                      {this, &V::OnAwardAnimationComplete}, false);
                                        Play(&KivoCoreAudioHooks::puzzleCompleteDone);
                                    }});
    // The preview button keeps the overlay and lets the slide hide its buttons, because the player
    // may come back from the preview and need them again.
    overlay->SetPreviewButtonAction(
        {this, [this] {
             StartPuzzleSlideOutAnimations(true, nullptr, {this, &V::ShowCustomizePreview}, false);
             Play(&KivoCoreAudioHooks::puzzleCompleteDone);
         }});
    ui->ShowView(overlay, {}, {}, false, false);
}

void KivoPuzzleProgressView::DismissPuzzleUIView(bool animate) {
    Ref<KivoPuzzleViewController> overlay = puzzleUi;
    // Forgotten before the manager is asked, so a repeated dismissal finds nothing to do.
    puzzleUi = nullptr;
    if (!overlay) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    if (animate)
        ui->DismissView(overlay.get(), {}, {}, true, true, false);
    else
        ui->DismissViewImmediately(overlay.get());
}

// Runs once the puzzle has slid out, and opens the preview with the puzzle's picture as background
// and the player's current cards. The award stays open meanwhile; the two callbacks either end it
// or bring the puzzle back.
void KivoPuzzleProgressView::ShowCustomizePreview() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Shared<KivoPuzzleProgress> progress = puzzleUpdateResult ? puzzleUpdateResult->puzzleProgress : nullptr;
    // The picture is found through the descriptor's customization id. If a link of this chain is
    // missing, the previewer is given no background.
    Shared<KivoBackgroundDefinition> background =
        logic && logic->playCustomizationOptions && progress && progress->puzzleDescriptor
            ? logic->playCustomizationOptions->GetBackgroundForId(progress->puzzleDescriptor->imageCustomizationId)
            : nullptr;
    KivoCustomizePreviewController* preview =
        ui && logic ? ui->ShowCustomizePreviewer(
                          int32_t(KivoCustomizePreviewController::PreviewType::CardBack), background.get(),
                          logic->currentCardFace.get(), logic->currentCardBack.get(), "",
                          [this, life = lifeToken()] {
                              // The previewer holds this callback and could call it after the view
                              // is gone, so the life token is checked before a member is touched.
                              if (life && !life->alive) return;
                              DismissPuzzleUIView(false);
                              OnAwardAnimationComplete();
                          },
                          [this, life = lifeToken()] {
                              if (life && !life->alive) return;
                              // Slides the puzzle back in, which also returns the buttons and
                              // restarts the loop effects; the award is still waiting for a
                              // choice.
                              StartPuzzleSlideOutAnimations(true, nullptr, nullptr, true);
                          })
                    : nullptr;
    // Without a previewer there is nothing to come back from.
    if (!preview) {
        // The puzzle is already out of sight here, so the award is ended; otherwise the player
        // would be left with hidden buttons and no way on.
        DismissPuzzleUIView(false);
        OnAwardAnimationComplete();
        return;
    }
    preview->SetPreviewElementsVisibility(true, false, false);
}
