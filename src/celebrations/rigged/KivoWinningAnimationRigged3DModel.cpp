/*
 * Runs celebrations that show a rigged model built from a template, either one model or a pair.
 * The registration at the top ties two animation types to the functions that build these classes.
 * A single model instantiates its template, hands the clip to the controller on it, and is cleaned
 * up when the controller reports that the outro has finished. The pair starts two single models,
 * places them in front of the first one's camera and completes once each has reported back.
 * Cleanup drops the template as well as the instance, so Initialize has to come before another
 * run.
 */
#include "celebrations/rigged/KivoWinningAnimationRigged3DModel.h"

#include <algorithm>
#include <limits>

#include "cardtable/deals/KivoDeck.h"
#include "celebrations/cards/KivoWinningAnimationObject.h"
#include "celebrations/rigged/KivoWinningAnimationRigged3DModelController.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace {

using Object = KivoWinningAnimationObject;
using Built = Shared<KivoWinningAnimationBase>;
using Controller = KivoWinningAnimationRigged3DModelController;

const KivoWinningAnimationRegistration registration{[] {
    Object::RegisterAnimType(Object::AnimType::RIGGED_3D_MODEL, [](const Object& o, const Object::BuildArgs& a) {
        return Built(MakeShared<KivoWinningAnimationRigged3DModel>(a.deck, a.playfieldRect, a.screenRect, a.cardRect,
                                                                   o.prefabToInstantiate, o.animationToPlay,
                                                                   o.loopAnimationForTime, o.modelYRotation));
    });
    // The return type is spelled out because this lambda returns both nullptr and a Built, which
    // could not be deduced as one type. With either side missing, the caller gets null.
    Object::RegisterAnimType(
        Object::AnimType::MULTIPLE_RIGGED_3D_MODELS, [](const Object& o, const Object::BuildArgs& a) -> Built {
            if (!o.leftWinningAnimationObject || !o.rightWinningAnimationObject) {
                KivoLogger::LogError(o.name() + ": a pair of rigged models needs its left and right objects");
                return nullptr;
            }
            return Built(MakeShared<KivoWinningAnimationMultipleRigged3DModels>(
                a.deck, a.playfieldRect, a.screenRect, a.cardRect,
                std::vector<Shared<Object>>{o.leftWinningAnimationObject, o.rightWinningAnimationObject},
                o.cameraSensorSize));
        });
}};

}  // namespace

// ---- one model

KivoWinningAnimationRigged3DModel::KivoWinningAnimationRigged3DModel(
    Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
    const KivoStringBackedSceneObjectAsset& argRigged3DModelPrefab, Shared<AnimationClip> argAnimationToPlay,
    float argLoopAnimationForTime, float argModelYRotation)
    : KivoWinningAnimationBase(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect),
      pathToPrefab(argRigged3DModelPrefab),
      animationToPlay(std::move(argAnimationToPlay)),
      modelYRotation(argModelYRotation) {
    // The member is used below because the clip argument was already moved from. A loop time above
    // 0 is taken as it is, even beyond the cap: a 12 second clip gives 9 without a loop time and
    // 20 with a loop time of 20. No clip gives 0.
    prefabAsset = pathToPrefab.LoadFromResources<Template>();
    // The clip keeps its own looping; the loop time only says how long the celebration lasts.
    if (argLoopAnimationForTime > 0)
        animationDuration = argLoopAnimationForTime;
    else
        animationDuration = std::min(animationToPlay ? animationToPlay->length() : 0.0f, MAX_CLIP_DURATION);
}

KivoWinningAnimationRigged3DModel::~KivoWinningAnimationRigged3DModel() {
    // Covers a model destroyed in the middle of its run; Cleanup clears prefabObject, so after it
    // nothing is left to destroy here.
    if (prefabObject) Destroy(prefabObject);
}

void KivoWinningAnimationRigged3DModel::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                   Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect) {
    KivoWinningAnimationBase::Initialize(foundations, std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect);
    // Loads the template again if Cleanup dropped it or the constructor got nothing usable.
    if (!prefabAsset || prefabAsset->empty()) prefabAsset = pathToPrefab.LoadFromResources<Template>();
}

void KivoWinningAnimationRigged3DModel::StartSequence(Action argOnComplete) {
    if (isRunning()) return;
    // The completion action is handed over before anything can fail, so that the early
    // Cleanup(true) below has it to work with.
    KivoWinningAnimationBase::StartSequence(std::move(argOnComplete));
    setIsRunning(true);
    SetAllCardsVisibility(false, false);
    if (!prefabAsset || prefabAsset->empty()) {
        KivoLogger::LogErrorFormat("Rigged 3D Model Animation: no model template at '{0}'", pathToPrefab._assetPath);
        Cleanup(true);
        return;
    }
    // The model becomes a sibling of the deck, or gets no parent when there is no deck.
    Node* parent = deck ? deck->node().parent() : nullptr;
    prefabObject = Instantiate(*prefabAsset, parent);
    controller = prefabObject ? prefabObject->GetComponent<Controller>() : nullptr;
    // Runs one second past the planned end, 10 seconds for a 9 second clip, so the normal outro
    // gets there first. It must start before the controller check, whose early return leaves
    // nothing else to end the sequence.
    StartAnimationTimer(animationDuration + 1);
    if (!controller) {
        KivoLogger::LogError(
            "Rigged 3D Model Animation: Prefab does not have expected controller component. Unable to play animation!");
        // The safety timer ends it, as it ends any model that stops without its outro.
        return;
    }
    // The faces, the turn and the camera are set before the clip starts, so that playback begins
    // with the model ready.
    controller->InitializeCardModel();
    controller->RotateAroundY(modelYRotation);
    if (centerOnRectParameters()) controller->PositionAndScaleToFitRects(screenRect, playfieldRect);
    // The outro's callback comes back as an immediate cancel, which goes straight to
    // Cleanup(true). It can run before PlayAnimation returns, when the controller has no parent
    // transform to slide; controller is then already null on the next line.
    if (!controller->PlayAnimation(animationToPlay, animationDuration, {this, [this] { CancelSequence(true, true); }}))
        Cleanup(true);
}

void KivoWinningAnimationRigged3DModel::CancelSequence(bool argPerformCallback, bool argImmediate) {
    // A gentle cancel slides the model out at once and cleans up afterwards. If the slide is
    // already under way, PlayOutro ignores this request and the earlier callback ends the
    // sequence.
    if (!argImmediate && controller) {
        controller->PlayOutro(0, {this, [this, argPerformCallback] { Cleanup(argPerformCallback); }});
        return;
    }
    Cleanup(argPerformCallback);
}

void KivoWinningAnimationRigged3DModel::Cleanup(bool performCallback) {
    // The completion runs while the model still stands, so the next step starts over it.
    KivoWinningAnimationBase::Cleanup(performCallback);
    // With the references cleared, a later cancel skips the outro and GetCancelDuration returns 0.
    if (prefabObject) Destroy(prefabObject);
    prefabObject = nullptr;
    controller = nullptr;
    prefabAsset = nullptr;
}

float KivoWinningAnimationRigged3DModel::GetCancelDuration() const {
    if (controller) return controller->outroTime;
    // Before the model is instantiated, the outro time is read from the controller on the
    // template's root.
    if (prefabAsset && !prefabAsset->empty())
        if (auto* c = prefabAsset->root().GetComponent<Controller>()) return c->outroTime;
    return 0;
}

// ---- a pair

KivoWinningAnimationMultipleRigged3DModels::KivoWinningAnimationMultipleRigged3DModels(
    Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
    const std::vector<Shared<KivoWinningAnimationObject>>& winningAnimationObjects, float argCameraSensorSizeMultiplier)
    : KivoWinningAnimationBase(std::move(argDeck), argPlayfieldRect, argScreenRect, argCardRect),
      cameraSensorSizeMultiplier(argCameraSensorSizeMultiplier) {
    // Null entries are skipped, so the list can end up shorter than two, which StartSequence
    // checks. The inherited deck is passed on because argDeck was already moved from.
    for (const Shared<KivoWinningAnimationObject>& o : winningAnimationObjects) {
        if (!o) continue;
        winningAnimationRigged3DModels.push_back(MakeShared<KivoWinningAnimationRigged3DModel>(
            deck, playfieldRect, screenRect, cardRect, o->prefabToInstantiate, o->animationToPlay,
            o->loopAnimationForTime, o->modelYRotation));
    }
    // Starts at the largest float so that the first model replaces it; models of 6 and 9 seconds
    // give 6. With no models it stays at that largest value.
    animationDuration = std::numeric_limits<float>::max();
    for (const auto& model : winningAnimationRigged3DModels)
        animationDuration = std::min(animationDuration, model->GetDuration());
}

void KivoWinningAnimationMultipleRigged3DModels::setIsDisplayingPreview(bool value) {
    _isDisplayingPreview = value;
    for (const auto& model : winningAnimationRigged3DModels) model->setIsDisplayingPreview(value);
}

void KivoWinningAnimationMultipleRigged3DModels::Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck,
                                                            Rect argPlayfieldRect, Rect argScreenRect,
                                                            Rect argCardRect) {
    // The deck is passed without a move, since the loop below still needs it for each model.
    KivoWinningAnimationBase::Initialize(foundations, argDeck, argPlayfieldRect, argScreenRect, argCardRect);
    for (const auto& model : winningAnimationRigged3DModels)
        model->Initialize(foundations, argDeck, argPlayfieldRect, argScreenRect, argCardRect);
}

void KivoWinningAnimationMultipleRigged3DModels::StartSequence(Action argOnComplete) {
    if (isRunning()) return;
    KivoWinningAnimationBase::StartSequence(std::move(argOnComplete));
    setIsRunning(true);
    SetAllCardsVisibility(false, false);
    for (const auto& model : winningAnimationRigged3DModels) {
        // A model that fails can clean up and report to CompleteSequence inside this call, which
        // is why its controller is checked next.
        model->StartSequence({this, &KivoWinningAnimationMultipleRigged3DModels::CompleteSequence});
        if (!model->controller) continue;
        // Reaches only outros made from now on, such as a cancel's.
        model->controller->outroSlideDistance = CANCEL_OUTRO_SLIDE_DISTANCE;
        if (animationDuration < model->GetDuration()) {
            KivoWinningAnimationRigged3DModel* longer = model.get();
            // Cancels the longer model early enough for its outro to end with the shorter one: for
            // 6 and 9 seconds and an outro of 0.5, the cut comes at 5.5.
            auto cut = MakeShared<KivoCountdownTimer>(
                animationDuration - model->controller->outroTime,
                KivoTimerBase::OnTimerCompleteCallback{this, [longer](KivoTimerBase&) {
                                                           if (longer->isRunning()) longer->CancelSequence(true, false);
                                                       }});
            cut->Start();
        }
    }
    // If every model failed while starting, CompleteSequence has already done the cleanup and
    // there is no camera to set up.
    if (!isRunning()) return;

    Controller* first = winningAnimationRigged3DModels.size() == 2 && winningAnimationRigged3DModels[0]->controller
                            ? winningAnimationRigged3DModels[0]->controller.get()
                            : nullptr;
    Controller* second = first ? winningAnimationRigged3DModels[1]->controller.get() : nullptr;
    Camera* camera = first ? first->animationCamera.get() : nullptr;
    if (!camera || !second) {
        KivoLogger::LogError("Rigged 3D Model Animation: a pair needs two models and a camera on the first");
        CancelSequence(true, true);
        return;
    }
    // A larger sensor at the same focal length widens the view. This has to come before b is
    // computed, because b is taken from the widened sensor.
    camera->sensorSize = camera->sensorSize * cameraSensorSizeMultiplier;
    if (second->animationCamera) second->animationCamera->setEnabled(false);
    float focal = camera->focalLength != 0 ? camera->focalLength : 1;
    // Sensor width times distance over focal length is the width of the view at z 0, and a quarter
    // of it reaches the middle of each half. Width 36, camera z -10 and focal length 50 give -7.2
    // * -0.25 = 1.8, so the first model moves to the left by 1.8 and the second to the right.
    float b = (camera->sensorSize.x * camera->transform().position().z / focal) * -0.25f;
    if (first->rigged3DModelTransform)
        first->rigged3DModelTransform->setPosition(first->rigged3DModelTransform->position() + Vector3{-b, 0, 0});
    if (second->rigged3DModelTransform)
        second->rigged3DModelTransform->setPosition(second->rigged3DModelTransform->position() + Vector3{b, 0, 0});
}

void KivoWinningAnimationMultipleRigged3DModels::CompleteSequence() {
    // Called once for each model that finishes with its callback; the last one completes the pair.
    ++animationsCompleted;
    if (animationsCompleted == static_cast<int>(winningAnimationRigged3DModels.size()))
        KivoWinningAnimationBase::Cleanup(true);
}

void KivoWinningAnimationMultipleRigged3DModels::CancelSequence(bool argPerformCallback, bool argImmediate) {
    // The pair itself ends at once, even when argImmediate is false and the models still slide
    // out.
    KivoWinningAnimationBase::Cleanup(argPerformCallback);
    for (const auto& model : winningAnimationRigged3DModels) model->CancelSequence(argPerformCallback, argImmediate);
}
