/*
 * Shows an objective on the normal or the challenge bar and plays the sequences that introduce and
 * complete it. Creation collects the displays below both containers and hides them; configuring a
 * goal then picks the display that holds the goal's own data asset and keeps it as the active one.
 * Later progress and achieved calls go to that display and do nothing while there is none. Intro
 * and completion share one sequence member, so each cancels a sequence still playing and resets
 * the container before it builds its own.
 */
#include "goals/objective/KivoObjectiveHeaderElements.h"

#include <exception>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Exception.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/objective/KivoObjectiveGoal.h"
#include "goals/objective/KivoObjectiveHeaderAnimations.h"
#include "goals/objective/KivoObjectiveHeaderDisplay.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBackgroundDimmer.h"

// The display lists, the tween sequence and the completion callback are not registered, because
// they are filled at run time.
REFLECT(KivoObjectiveHeaderElements) {
    using E = KivoObjectiveHeaderElements;
    r.RequireTransform<RectTransform>();
    r.Field("objectiveHeadersContainer", &E::objectiveHeadersContainer);
    r.Field("objectiveChallengeHeadersContainer", &E::objectiveChallengeHeadersContainer);
    r.Field("objectiveContainer", &E::objectiveContainer).Required();
    r.Field("objectiveHeaderBarContainer", &E::objectiveHeaderBarContainer).Required();
    r.Field("objectiveChallengeHeaderBarContainer", &E::objectiveChallengeHeaderBarContainer);
    r.Field("achievedObjectiveParticles", &E::achievedObjectiveParticles);
    r.Field("achievedObjectiveChallengeParticles", &E::achievedObjectiveChallengeParticles);
    r.Field("objectiveLeftDecoration", &E::objectiveLeftDecoration);
    r.Field("objectiveRightDecoration", &E::objectiveRightDecoration);
    r.Field("objectiveGleamContainer", &E::objectiveGleamContainer);
    r.Field("objectiveCompleteContainer", &E::objectiveCompleteContainer);
    r.Field("objectiveHeaderAnimations", &E::objectiveHeaderAnimations).Required();
    r.Field("challengeLevelHeaderText", &E::challengeLevelHeaderText);
    r.Field("challengeLevelFireParticles", &E::challengeLevelFireParticles);
    r.Field("challengeHeaderTopSpacing", &E::challengeHeaderTopSpacing);
    r.Field("challengeHeaderBannerSpacing", &E::challengeHeaderBannerSpacing);
}

// Clones the animation asset because SetElements ties it to this header's own nodes; on the shared
// asset a second header would overwrite them. The clone has to exist before any intro or
// completion is played, as those paths do nothing visible without it.
void KivoObjectiveHeaderElements::OnCreated() {
    if (objectiveHeaderAnimations) animations_ = objectiveHeaderAnimations->CloneAs<KivoObjectiveHeaderAnimations>();
    if (animations_)
        animations_->SetElements(objectiveContainer.get(), objectiveHeaderBarContainer.get(),
                                 objectiveChallengeHeaderBarContainer.get(), objectiveGleamContainer.get(),
                                 objectiveCompleteContainer.get(), achievedObjectiveParticles.get(),
                                 achievedObjectiveChallengeParticles.get(), challengeLevelHeaderText.get());
    objectiveHeaders = Collect(objectiveHeadersContainer);
    objectiveChallengeHeaders = Collect(objectiveChallengeHeadersContainer);
    // Hides each display up front, since SetObjectiveHeaderType later hides only the one it made
    // active itself.
    for (auto* list : {&objectiveHeaders, &objectiveChallengeHeaders})
        for (const auto& display : *list)
            if (display) display->SetActive(false);
}

// Walks the tree depth first, a node's own displays before those of its children, so the list
// follows the node order. A null container gives an empty list.
std::vector<Ref<KivoObjectiveHeaderDisplayBase>> KivoObjectiveHeaderElements::Collect(const Ref<Node>& container) {
    std::vector<Ref<KivoObjectiveHeaderDisplayBase>> found;
    if (!container) return found;
    // Held in a std::function so that the lambda can name itself and recurse; it captures by
    // reference and must not outlive this call.
    std::function<void(Node&)> walk = [&](Node& n) {
        for (Component* c : n.components())
            if (auto* display = dynamic_cast<KivoObjectiveHeaderDisplayBase*>(c)) found.emplace_back(display);
        n.ForEachChild(walk);
    };
    // Starts with the children, so a display placed on the container node itself is not collected.
    container->ForEachChild(walk);
    return found;
}

KivoIObjectiveHeaderDisplay* KivoObjectiveHeaderElements::activeObjectiveHeader() const { return active_.get(); }

// ---- spacing and size

bool KivoObjectiveHeaderElements::IsChallengeBarActive() const {
    // Asks for the state in the hierarchy, so a bar that is switched on below a hidden parent
    // counts as inactive.
    return objectiveChallengeHeaderBarContainer && objectiveChallengeHeaderBarContainer->node().activeInHierarchy();
}

// Gives the same number as spacing and as allowed overlap: with a challenge spacing of 40 both are
// 40 while the challenge bar is active, and both are 0 otherwise.
float KivoObjectiveHeaderElements::GetObjectiveHeaderTopSpacing(float& allowedOverlap) {
    const float spacing = IsChallengeBarActive() ? challengeHeaderTopSpacing : 0;
    allowedOverlap = spacing;
    return spacing;
}

float KivoObjectiveHeaderElements::GetObjectiveHeaderBannerSpacerHeight() {
    return IsChallengeBarActive() ? challengeHeaderBannerSpacing : 0;
}

// Measures the normal bar whichever bar is shown; 0 when there is none.
float KivoObjectiveHeaderElements::GetHeight() const {
    return objectiveHeaderBarContainer ? objectiveHeaderBarContainer->rect().height : 0;
}

// ---- which display

KivoObjectiveHeaderElements::ObjectiveHeaderType KivoObjectiveHeaderElements::GetObjectiveHeaderForCurrentDeal() {
    // The feature check comes first, so the manager instance is only used while the feature is
    // available.
    if (KivoHolidayEventsManager::IsFeatureAvailable()) {
        Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance();
        // The manager's value is cast straight to the enum, so its numbers have to agree with
        // ObjectiveHeaderType.
        if (holiday->IsPlayingEventDeal()) return ObjectiveHeaderType(holiday->GetHeaderTypeForCurrentObjective());
    }
    return ObjectiveHeaderType::Normal;
}

// Switches one bar on and the other off. Any type but Challenge falls to the normal bar. The
// spacing methods read the bar's active state, so they answer for the current deal only after this
// has run.
void KivoObjectiveHeaderElements::ConfigureObjectiveHeaderContentMode() {
    const bool challenge = GetObjectiveHeaderForCurrentDeal() == ObjectiveHeaderType::Challenge;
    if (objectiveChallengeHeaderBarContainer) objectiveChallengeHeaderBarContainer->node().SetActive(challenge);
    if (objectiveHeaderBarContainer) objectiveHeaderBarContainer->node().SetActive(!challenge);
}

// Finds the display by identity of the data asset, not by its type or name: the goal and the
// display must refer to the same asset object. The first match in the list wins.
void KivoObjectiveHeaderElements::SetObjectiveHeaderType(KivoObjectiveGoal& goal, ObjectiveHeaderType headerType) {
    // Checked before the active display is touched, so when this throws the earlier display stays
    // active.
    if (!goal.objectiveHeaderDisplaySO) {
        KivoLogger::LogError("Objective goal: " + goal.name() + " requires an ObjectiveHeaderDisplayBaseSo");
        throw InvalidOperationException("Add a type of ObjectiveHeaderDisplayBaseSo to display this Objective goal: " +
                                        goal.name());
    }
    // The old display is hidden and forgotten before the search, so a failed search leaves no
    // display that still shows another goal.
    if (active_) active_->SetActive(false);
    active_ = nullptr;
    const std::vector<Ref<KivoObjectiveHeaderDisplayBase>>* list = nullptr;
    if (headerType == ObjectiveHeaderType::Challenge) list = &objectiveChallengeHeaders;
    // A type that is neither of the two leaves the list null; the search is skipped and the error
    // below is logged.
    if (headerType == ObjectiveHeaderType::Normal) list = &objectiveHeaders;
    if (list)
        for (const auto& display : *list)
            if (display && display->GetHeaderDisplaySO() == goal.objectiveHeaderDisplaySO.get()) {
                active_ = display;
                active_->SetActive(true);
                return;
            }
    // Reached only without a match. The active display stays null, which turns later progress and
    // achieved calls into no-ops.
    KivoLogger::LogErrorFormat("Objective header: {0} not found for {1}", goal.objectiveHeaderDisplaySO->name(),
                               goal.name());
}

void KivoObjectiveHeaderElements::ConfigureObjectiveDisplay(KivoObjectiveGoal& goal, ObjectiveHeaderType headerType,
                                                            bool achieved) {
    // Throws for a goal without a display asset. When no display matches it returns with none
    // active, and the container then keeps its visibility.
    SetObjectiveHeaderType(goal, headerType);
    if (!active_) return;
    // A met objective's celebration ends with the container hidden; the next objective shows again.
    SetObjectiveContainerVisibility(true);
    active_->ConfigureObjectiveDisplay(goal);
    active_->SetObjectiveDisplayAchievedState(achieved);
}

void KivoObjectiveHeaderElements::UpdateObjectiveProgressDisplay(KivoObjectiveGoal& goal) {
    if (active_) active_->UpdateObjectiveProgressDisplay(goal);
}

void KivoObjectiveHeaderElements::SetObjectiveDisplayAchievedState(bool achieved) {
    if (active_) active_->SetObjectiveDisplayAchievedState(achieved);
}

void KivoObjectiveHeaderElements::SetObjectiveDecorationImages(const Shared<Sprite>& left,
                                                               const Shared<Sprite>& right) {
    if (objectiveLeftDecoration) objectiveLeftDecoration->setSprite(left);
    if (objectiveRightDecoration) objectiveRightDecoration->setSprite(right);
}

void KivoObjectiveHeaderElements::SetObjectiveDecorationColors(const Color& left, const Color& right) {
    if (objectiveLeftDecoration) objectiveLeftDecoration->setColor(left);
    if (objectiveRightDecoration) objectiveRightDecoration->setColor(right);
}

void KivoObjectiveHeaderElements::SetObjectiveContainerVisibility(bool visible) {
    if (objectiveContainer) objectiveContainer->node().SetActive(visible);
}

// Null while no display is active, so callers have to check the result.
RectTransform* KivoObjectiveHeaderElements::GetActiveHeaderProgressDisplayTransform() {
    return active_ ? active_->GetProgressDisplayTransform() : nullptr;
}

void KivoObjectiveHeaderElements::OnVisibilityChanged(bool visible) {
    if (challengeLevelFireParticles) challengeLevelFireParticles->node().SetActive(visible);
}

// ---- animations

bool KivoObjectiveHeaderElements::IsTweenSequencePlaying() const { return tweenSequence && tweenSequence->isPlaying(); }

// Does nothing unless a sequence is playing, so it can be called at any time.
void KivoObjectiveHeaderElements::EndTweeners(bool valuesToEnd, bool callOnComplete, bool cancelled, bool undo) {
    if (IsTweenSequencePlaying()) tweenSequence->EndTweeners(valuesToEnd, callOnComplete, cancelled, undo);
}

void KivoObjectiveHeaderElements::CleanUpObjectiveAnimationSequence(bool undoCancel, bool callOnComplete) {
    if (IsTweenSequencePlaying()) tweenSequence->CancelSequence(undoCancel, callOnComplete);
}

void KivoObjectiveHeaderElements::ResetObjectiveContainerState() {
    if (animations_) animations_->ResetObjectiveContainerState();
}

// The order matters: the running sequence is cancelled before the reset so that it cannot go on
// changing the elements, and the intro's starting state is set on top of the reset one.
void KivoObjectiveHeaderElements::PrepareForObjectiveIntroAnimation() {
    CleanUpObjectiveAnimationSequence(false, false);
    ResetObjectiveContainerState();
    if (animations_) animations_->PrepareForObjectiveIntroAnimation();
}

// Assigning replaces the handler the dimmer had before; a click then speeds the sequence up.
void KivoObjectiveHeaderElements::HookDimmer(KivoBackgroundDimmer* dimmer) {
    if (dimmer) dimmer->onClicked = {this, &KivoObjectiveHeaderElements::OnDimmerClicked};
}

void KivoObjectiveHeaderElements::PlayObjectiveIntroAnimation(KivoBackgroundDimmer* dimmer, float reduction) {
    HookDimmer(dimmer);
    // A sequence still playing is cut first, so that a completion's callback is not lost with it.
    PrepareForObjectiveIntroAnimation();
    // Without an animation asset there is no sequence; the header simply stays as configured.
    if (!animations_) return;
    tweenSequence = animations_->GetIntroTweenSequenceController(dimmer, reduction, GetObjectiveHeaderForCurrentDeal());
    tweenSequence->StartSequence();
}

// The callback runs once, when the sequence reports its end, or at once when there are no
// animations.
void KivoObjectiveHeaderElements::PlayObjectiveCompleteAnimation(KivoBackgroundDimmer* dimmer, Callback onComplete) {
    HookDimmer(dimmer);
    CleanUpObjectiveAnimationSequence(false, false);
    ResetObjectiveContainerState();
    // Stored after the old sequence is cancelled, so a completion reported during that cancel
    // could not use up the new callback.
    onObjectiveCompletedAnimationFinished = std::move(onComplete);
    if (!animations_) {
        // Completes directly, as no sequence will report the end and the caller would otherwise
        // wait for good.
        OnOutroSequenceCompleted(false, false);
        return;
    }
    tweenSequence =
        animations_->GetObjectiveCompleteTweenSequenceController(dimmer, GetObjectiveHeaderForCurrentDeal());
    // Hooked up before the start, so that a sequence which ends immediately is still reported.
    tweenSequence->onSequenceCompleted = {this, &KivoObjectiveHeaderElements::OnOutroSequenceCompleted};
    tweenSequence->StartSequence();
}

void KivoObjectiveHeaderElements::OnOutroSequenceCompleted(bool, bool) {
    if (tweenSequence) tweenSequence->onSequenceCompleted = nullptr;
    // Takes the callback out of the member and clears it before the call. The callback may itself
    // start another completion animation, and clearing afterwards would wipe the one just stored.
    // A second report finds nothing to run.
    Callback callback = std::move(onObjectiveCompletedAnimationFinished);
    onObjectiveCompletedAnimationFinished = nullptr;
    if (!callback) return;
    try {
        // An exception derived from std::exception is logged here and does not reach the sequence
        // that reported its end.
        callback();
    } catch (const std::exception& e) {
        Log::Exception(e, "KivoObjectiveHeaderElements.OnOutroSequenceCompleted");
    }
}

// Works once per hook: the handler is removed first, so further clicks do not set the speed again.
void KivoObjectiveHeaderElements::OnDimmerClicked(KivoBackgroundDimmer* dimmer) {
    if (dimmer) dimmer->onClicked = nullptr;
    if (IsTweenSequencePlaying() && animations_) tweenSequence->SetSpeedMultiplier(animations_->fastForwardTimeScale);
}

// Finishes a playing sequence before the layout changes, then sets the bars and the container
// anew. While an event deal is being dealt, the in-game header is also put back to the start of
// its intro.
void KivoObjectiveHeaderElements::HandleScreenSizeChanged(const KivoLayout*) {
    // Asks for the end values and for the completion callbacks, so whoever waits for a completion
    // animation is still told.
    if (IsTweenSequencePlaying()) tweenSequence->EndTweeners(true, true, true, false);
    ConfigureObjectiveHeaderContentMode();
    ResetObjectiveContainerState();
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // A deal can only come from a non-null logic, so testing the deal also covers the logic
    // pointer used after it.
    if (!deal || logic->gameState() != KivoGameLogic::State::Dealing) return;
    // A travel deal counts only if its manager asks for the intro; weekly and holiday deals always
    // count. The feature check guards the use of the instance.
    const bool travelIntro = deal->type == KivoDealBase::Type::TravelEvent &&
                             KivoTravelEventsManager::IsFeatureAvailable() &&
                             KivoTravelEventsManager::instance()->ShouldPrepareForObjectiveIntroAnimation();
    const bool eventDeal =
        deal->type == KivoDealBase::Type::WeeklyEvent || deal->type == KivoDealBase::Type::HolidayEvent || travelIntro;
    if (!eventDeal) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->inGameHeader)
        ui->inGameHeader->PrepareForObjectiveIntroAnimation();
}
