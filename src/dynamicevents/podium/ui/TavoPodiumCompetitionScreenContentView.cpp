/*
 * Builds the column of podium stands, fills it from the event's sorted participants and plays the
 * rank changes as hops, followed by the trophy animation when the event is finishing. Planning
 * starts from the final order and really swaps the stands' participants back towards the places
 * last seen; playing then goes through those swaps in reverse until the final order stands again.
 * `ViewWillBeShown` plans and `DoEventAnimations` plays, with `nextAnimationDirections` carrying
 * the paths between them. `CancelAnimations` can cut in at any point: it ends the running chain by
 * changing `hopRun_`, restores the final order and runs the pending completion.
 */
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenContentView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventDefinition.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenController.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStandView.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "social/avatars/TavoOnlineAvatarRenderer.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoAudioRequest.h"

// Run-time members such as `eventInstance` and `activePodiums` are not listed here, since `Init`
// sets them.
REFLECT(TavoPodiumCompetitionScreenContentView) {
    using V = TavoPodiumCompetitionScreenContentView;
    r.Field("podiumWidgets", &V::podiumWidgets);
    r.Field("standTemplate", &V::standTemplate);
    r.Field("firstStandY", &V::firstStandY);
    r.Field("standSpacing", &V::standSpacing);
    r.Field("scrollRect", &V::scrollRect);
    r.Field("scrollableContentRect", &V::scrollableContentRect);
    r.Field("animationComponent", &V::animationComponent);
    r.Field("eventEndAnimation", &V::eventEndAnimation);
    r.Field("scrollRectCollider", &V::scrollRectCollider);
}

namespace {
// Null when there is no manager, so callers test the result before reading a sound from it.
TavoPodiumCompetitionAudioHooks* Hooks() {
    TavoPodiumCompetitionManager* manager = TavoPodiumCompetitionManager::instance();
    return manager ? manager->GetAudioHooks() : nullptr;
}

// Tells who a stand shows at this moment, which during planning and hops need not be the
// participant ranked there. The pointer is borrowed, and null for a missing stand, a missing view
// or empty data.
const TavoPodiumCompetitionParticipant* Shown(const TavoPodiumCompetitionStandView* stand) {
    return stand && stand->participantView ? stand->participantView->GetData().get() : nullptr;
}

// A stand that shows nobody counts as 0 crowns, so two empty stands are tied and no hop is planned
// between them.
int ShownCrowns(const TavoPodiumCompetitionStandView* stand) {
    const TavoPodiumCompetitionParticipant* p = Shown(stand);
    return p ? p->GetCollectionAmount() : 0;
}

float RectHeight(const Node& node) {
    const auto* rect = node.transformAs<RectTransform>();
    return rect ? rect->rect().height : 0.0f;
}

// A plain function, so that the blocker can be built from its address; `DoEventAnimations` hands
// the same blocker value to the add and the remove.
bool FrameRateBlocker() { return TavoPodiumCompetitionScreenContentView::EventAnimationsBlockFramerateLimiter(); }
}  // namespace

// ---- set-up

// Made here rather than written out in the layout: there each stand was copied once into the built
// layout and again into the screen made from it.
void TavoPodiumCompetitionScreenContentView::MakeStands() {
    // Stands that already exist are kept, so a second `Init` makes no second column.
    if (!podiumWidgets.empty() || !standTemplate || !scrollableContentRect) return;
    for (int i = 0; i < TavoPodiumCompetitionEventDefinition::MAX_TOTAL_PARTICIPANTS; ++i) {
        Node* copy = Instantiate(*standTemplate, &scrollableContentRect->node());
        auto* stand = copy ? copy->GetComponent<TavoPodiumCompetitionStandView>() : nullptr;
        if (!stand) {
            // The failed copy is already a child of the content, so it is destroyed before giving
            // up. Stands made earlier in the loop stay, and `GetActivePodiums` later cuts its
            // count to them.
            if (copy) DestroyImmediate(copy);
            KivoLogger::LogError("The podium's stand template makes no stand");
            return;
        }
        copy->setName("s" + std::to_string(i + 1));
        // Each stand goes one spacing below the one before: with `firstStandY` -100 and
        // `standSpacing` 200 the stands lie at -100, -300, -500. The x of the template is kept.
        if (auto* rect = copy->transformAs<RectTransform>())
            rect->setAnchoredPosition({rect->anchoredPosition().x, firstStandY - standSpacing * float(i)});
        podiumWidgets.emplace_back(stand);
    }
}

// Cuts the request to the most participants allowed and then to the stands that exist, logging an
// error each time, and returns the stands in rank order. The hop planning uses a stand's index in
// this result as its place, best place first.
std::vector<TavoPodiumCompetitionStandView*> TavoPodiumCompetitionScreenContentView::GetActivePodiums(int requested) {
    int count = requested;
    if (count > TavoPodiumCompetitionEventDefinition::MAX_TOTAL_PARTICIPANTS) {
        KivoLogger::LogErrorFormat("The podium shows at most {0} participants",
                                   TavoPodiumCompetitionEventDefinition::MAX_TOTAL_PARTICIPANTS);
        count = TavoPodiumCompetitionEventDefinition::MAX_TOTAL_PARTICIPANTS;
    }
    if (count > static_cast<int>(podiumWidgets.size())) {
        KivoLogger::LogErrorFormat("The podium layout holds fewer stands ({0}) than participants ({1})",
                                   podiumWidgets.size(), count);
        count = static_cast<int>(podiumWidgets.size());
    }
    // Each stand is switched once: one switched off and on again would run every hook of its subtree
    // twice, and a new screen's stands all stand switched on already.
    std::vector<TavoPodiumCompetitionStandView*> active;
    for (int i = 0; i < static_cast<int>(podiumWidgets.size()); ++i) {
        TavoPodiumCompetitionStandView* stand = podiumWidgets[static_cast<size_t>(i)].get();
        // An empty entry is left out of the result, while the stands after it keep the rank of
        // their own entry.
        if (!stand) continue;
        stand->node().SetActive(i < count);
        if (i >= count) continue;
        stand->SetStandRank(i + 1);
        // Avatars start out untouchable; `EnablePodiumAvatarButton` turns them on when the
        // animations end or are cancelled.
        stand->EnableAvatarInteraction(false);
        active.push_back(stand);
    }
    return active;
}

void TavoPodiumCompetitionScreenContentView::Init(TavoIDynamicEventManager* manager,
                                                  TavoIDynamicEventInstance* optionalEventInstance,
                                                  TavoDynamicEventScreenPagedElementBase* element) {
    MakeStands();
    // An instance of another type becomes null here and ends the set-up; `WillShowEventAnimations`
    // and `PopulatePodiumsWithCurrentData` both test for that null.
    eventInstance = dynamic_cast<TavoPodiumCompetitionEventInstance*>(optionalEventInstance);
    if (!eventInstance) return;
    eventScreenController = dynamic_cast<TavoPodiumCompetitionScreenElement*>(element);
    TavoDynamicEventMainScreenContentView::Init(manager, optionalEventInstance, element);
    for (const Ref<Behaviour>& header : {headerView, alternateHeaderView})
        if (auto* podiumHeader = dynamic_cast<TavoPodiumCompetitionScreenHeaderView*>(header.get()))
            podiumHeader->Init(manager, optionalEventInstance, element);
    activePodiums = GetActivePodiums(TavoPodiumCompetitionEventDefinition::MAX_TOTAL_PARTICIPANTS);

    // Finds how far down the content must reach, leaving a quarter of a stand's height to spare. A
    // last stand at y -900 with height 200 gives -900 - 250 = -1150, so the content gets a size
    // delta of 1150. Starting at 0 keeps the result from ever being above the top.
    float lowest = 0;
    for (TavoPodiumCompetitionStandView* stand : activePodiums) {
        const auto* rect = stand->node().transformAs<RectTransform>();
        if (!rect) continue;
        lowest = std::min(lowest, rect->anchoredPosition().y - 1.25f * rect->rect().height);
    }
    if (scrollableContentRect)
        scrollableContentRect->setSizeDelta({scrollableContentRect->sizeDelta().x, std::fabs(lowest)});

    // The stands must be filled before the scroll, because the user's stand is found by who it
    // shows.
    PopulatePodiumsWithCurrentData();
    ScrollTo(GetNormalizedVerticalPositionOfPodiumInScroll(GetStandViewWithHumanParticipant()));
}

bool TavoPodiumCompetitionScreenContentView::CanBeShownAgain() const {
    // Closing cancels the hops, and a cancelled chain goes no further: what they moved is put back when
    // the column is shown again.
    if (trophyAnimationTweener || loopingAudioRequest) return false;
    for (const auto& stand : podiumWidgets) {
        if (!stand) continue;
        // A stand without a hop timer counts as stopped. A paused timer blocks reuse just as a
        // running one does, since its hop is still unfinished.
        const auto running =
            stand->animationHopTimer ? stand->animationHopTimer->currentState() : KivoTimerBase::States::Stop;
        if (stand->openedAvatarSelector || running == KivoTimerBase::States::Running ||
            running == KivoTimerBase::States::Paused)
            return false;
    }
    return true;
}

void TavoPodiumCompetitionScreenContentView::ResetForReuse() {
    if (scrollRect) scrollRect->StopMovement();
    // A plan that was made but not played must not reach the next showing. The loop below goes
    // over `podiumWidgets` and not `activePodiums`, so that stands switched off are reset as well.
    nextAnimationDirections.clear();
    for (const auto& stand : podiumWidgets)
        if (stand) stand->ResetForReuse();
}

// Gives stand i the participant at place i, which also undoes swaps left over from planning or
// from hops cut short. Both `PrepareHopAnimations` and `CancelAnimations` rely on that.
void TavoPodiumCompetitionScreenContentView::PopulatePodiumsWithCurrentData() {
    if (!eventInstance) return;
    const auto& sorted = eventInstance->GetTypedProgressArchive().GetSortedParticipants(true);
    // The bots' avatars are drawn together, before the stands ask for them one by one: each part's
    // picture is read once for all of them, and none is kept for the next.
    std::vector<Shared<TavoPodiumCompetitionParticipant>> shown;
    // Only stands with an avatar to fill add their participant, so nothing is drawn for a stand
    // that could not show it.
    for (size_t i = 0; i < activePodiums.size() && i < sorted.size(); ++i)
        if (activePodiums[i]->participantView && activePodiums[i]->participantView->avatar) shown.push_back(sorted[i]);
    TavoPodiumCompetitionParticipantBot::RenderAvatars(shown);
    // The stands' other avatars share their parts' pictures.
    const TavoOnlineAvatarRenderer::LayerBatch layers;
    // `layers` has to live until this loop ends. Stands beyond the last participant are given null
    // rather than skipped: with 8 participants and 10 stands, the last two get null.
    for (size_t i = 0; i < activePodiums.size(); ++i)
        activePodiums[i]->PopulateWithParticipantData(i < sorted.size() ? sorted[i] : nullptr);
}

// Goes by what is shown, not by rank, so after planning it returns the stand the user's hops start
// from. Null when no stand shows the user.
TavoPodiumCompetitionStandView* TavoPodiumCompetitionScreenContentView::GetStandViewWithHumanParticipant() const {
    for (const auto& stand : podiumWidgets) {
        const TavoPodiumCompetitionParticipant* shown = Shown(stand.get());
        if (shown && shown->IsHuman()) return stand.get();
    }
    return nullptr;
}

float TavoPodiumCompetitionScreenContentView::GetNormalizedVerticalPositionOfPodiumInScroll(
    const TavoPodiumCompetitionStandView* stand) const {
    // The result is a scroll position, 1 at the top and 0 at the bottom. With content 2000 high, a
    // view of 800 and a stand of height 200 at y -1000, `e` is (1000 - 200 - 400) / 1200 = 0.33
    // and the result 0.67. A stand at y -300 gives a negative `e` and so the top, 1.
    if (!stand || !scrollableContentRect || !scrollRect) return 0;
    const float contentHeight = scrollableContentRect->rect().height;
    const float viewHeight = RectHeight(scrollRect->node());
    // Content as high as the view leaves nothing to scroll, and the division below would be by
    // zero or nearly so.
    if (contentHeight == 0 || std::fabs(contentHeight - viewHeight) < 0.1f) return 0;
    const auto* rect = stand->node().transformAs<RectTransform>();
    const float y = rect ? rect->anchoredPosition().y : stand->node().transform().localPosition().y;
    const float height = rect ? rect->rect().height : 0;
    float below = 0;
    // Measures how far the avatar's parent lies above the participant view, in the stand's own
    // units so that screen scale does not matter. A higher avatar lowers `e` and moves the target
    // up, which lets the scroll follow an avatar that leaves its place.
    if (stand->avatarParent && stand->participantView) {
        const Transform& standTransform = stand->node().transform();
        below = standTransform.InverseTransformPoint(stand->avatarParent->position()).y -
                standTransform.InverseTransformPoint(stand->participantView->node().transform().position()).y;
    }
    const float e = (-y - height - below - viewHeight * 0.5f) / (contentHeight - viewHeight);
    return e < 0 ? 1.0f : 1.0f - std::min(e, 1.0f);
}

void TavoPodiumCompetitionScreenContentView::ScrollTo(float normalized) {
    if (scrollRect) scrollRect->setVerticalNormalizedPosition(normalized);
}

// Works through the image that receives the touches; `ScrollTo` still moves the column while they
// are off.
void TavoPodiumCompetitionScreenContentView::SetScrollTouchesEnabled(bool enabled) {
    if (scrollRectCollider) scrollRectCollider->raycastTarget = enabled;
}

// The button itself is switched only on the stand showing the user, so the result depends on where
// the user is shown at the time of the call. Avatar interaction is switched on every stand.
void TavoPodiumCompetitionScreenContentView::EnablePodiumAvatarButton(bool enable) {
    for (const auto& stand : podiumWidgets) {
        if (!stand) continue;
        const TavoPodiumCompetitionParticipant* shown = Shown(stand.get());
        if (stand->btnAvatar && shown && shown->IsHuman()) stand->btnAvatar->setInteractable(enable);
        stand->EnableAvatarInteraction(enable);
    }
}

// ---- showing

bool TavoPodiumCompetitionScreenContentView::WillShowEventAnimations() const {
    // The later steps use `eventInstance` without a test of their own, so this answer must be true
    // before `PrepareEventAnimations` runs. A finishing event is always animated; otherwise
    // `viewedFinishedEvent` must still hold its default value.
    if (!eventInstance) return false;
    if (eventScreenController && eventScreenController->isFinishing()) return true;
    return eventInstance->GetProgressArchive().viewedFinishedEvent == DateTime();
}

void TavoPodiumCompetitionScreenContentView::ViewWillBeShown() {
    TavoDynamicEventMainScreenContentView::ViewWillBeShown();
    // Planning happens before the view is seen, so the stands already show the starting order when
    // it appears.
    if (WillShowEventAnimations()) PrepareEventAnimations();
}

void TavoPodiumCompetitionScreenContentView::PrepareEventAnimations() {
    EnablePodiumAvatarButton(false);
    SetScrollTouchesEnabled(false);
    TavoPodiumCompetitionParticipantHuman* human = eventInstance->GetTypedProgressArchive().GetHumanParticipant();
    const bool finishing = eventScreenController && eventScreenController->isFinishing();
    // A finishing event plans only the user's hops, and only for a changed rank in the top three.
    // In other cases bots are planned too.
    nextAnimationDirections.clear();
    if (human) {
        // The user's path starts from the user's stand on screen.
        ScrollTo(GetNormalizedVerticalPositionOfPodiumInScroll(GetStandViewWithHumanParticipant()));
        if (!finishing)
            nextAnimationDirections = PrepareHopAnimations(true);
        else if (human->rank <= 3 && human->rank != human->lastScreenViewedRank)
            nextAnimationDirections = PrepareHopAnimations(false);
    }
    // With no hops to play, a finishing event goes straight to the top, where the trophy animation
    // plays. Otherwise the user is looked up again, because the planning swaps have moved the user
    // to another stand.
    if (finishing && nextAnimationDirections.empty())
        ScrollTo(1.0f);
    else
        ScrollTo(GetNormalizedVerticalPositionOfPodiumInScroll(GetStandViewWithHumanParticipant()));
}

void TavoPodiumCompetitionScreenContentView::DoEventAnimations(std::function<void()> callback) {
    // The callback runs even when there is nothing to play, so the caller can wait for it in both
    // cases.
    if (!WillShowEventAnimations()) {
        if (callback) callback();
        return;
    }
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    const KivoFrameRateLimiter::Blocker blocker(&FrameRateBlocker);
    if (game) game->AddFrameRateLimiterBlocker(blocker);
    // Gives back what was taken for the animations: touches, avatar buttons and the frame rate
    // blocker. It is kept in a member so that the normal end and `CancelAnimations` can both reach
    // it, and whichever comes first empties the member.
    onAnimationCompletionCallback = [this, callback, blocker] {
        EnablePodiumAvatarButton(true);
        SetScrollTouchesEnabled(true);
        if (callback) callback();
        if (Ref<KivoGameManagerBase> owner = KivoGameManagerBase::instance())
            owner->RemoveFrameRateLimiterBlocker(blocker);
    };
    // Taken out as it runs: a cancel afterwards finds nothing left to complete.
    std::function<void()> done = [this] {
        std::function<void()> complete = std::move(onAnimationCompletionCallback);
        onAnimationCompletionCallback = nullptr;
        if (complete) complete();
    };
    // The plan is used up here, so a second call cannot play the same swaps again.
    std::vector<HopPath> sequences = std::move(nextAnimationDirections);
    nextAnimationDirections.clear();

    TavoPodiumCompetitionParticipantHuman* human = eventInstance->GetTypedProgressArchive().GetHumanParticipant();
    const bool finishing = eventScreenController && eventScreenController->isFinishing();
    if (finishing) {
        // The rank test has to come before `PlayHopAnimations`, which updates the last viewed
        // values it reads. When hops do play, the trophy animation waits for the last of them.
        if (!human || human->rank > 3 || human->rank == human->lastScreenViewedRank || sequences.empty())
            PlayTrophyAwardAnimation(done);
        else
            PlayHopAnimations(std::move(sequences), [this, done] { PlayTrophyAwardAnimation(done); });
        return;
    }
    if (!sequences.empty())
        PlayHopAnimations(std::move(sequences), done);
    else
        done();
}

void TavoPodiumCompetitionScreenContentView::PlayHopAnimations(std::vector<HopPath> paths,
                                                               std::function<void()> callback) {
    // Planning reads the last viewed ranks, so this must not run until the paths are made. It
    // happens as the hops start, so hops cancelled halfway have been counted as viewed.
    for (const auto& participant : eventInstance->GetTypedProgressArchive().GetSortedParticipants(false))
        participant->UpdateLastScreenViewedValues();
    if (paths.empty()) {
        if (callback) callback();
        return;
    }
    if (TavoPodiumCompetitionAudioHooks* hooks = Hooks())
        loopingAudioRequest = TavoPodiumCompetitionAudioHooks::PlayIfSet(hooks->screenScoresLoop, -1);
    // This completion runs only when the chain reaches its end. A cancelled chain drops it, so the
    // closing sound is not played and `CancelAnimations` stops the loop instead.
    RunAnimationListDirections(std::move(paths), [this, callback] {
        if (auto loop = std::move(loopingAudioRequest))
            if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->StopRequest(loop, false);
        loopingAudioRequest = nullptr;
        if (TavoPodiumCompetitionAudioHooks* hooks = Hooks())
            TavoPodiumCompetitionAudioHooks::PlayIfSet(hooks->screenScoresCap);
        if (callback) callback();
    });
}

void TavoPodiumCompetitionScreenContentView::PlayTrophyAwardAnimation(std::function<void()> onComplete) {
    ScrollTo(1.0f);
    if (TavoPodiumCompetitionAudioHooks* hooks = Hooks())
        TavoPodiumCompetitionAudioHooks::PlayIfSet(hooks->endAnimationStart);
    size_t trophies = 0;
    if (eventInstance && eventInstance->GetTypedEventDefinition())
        trophies = eventInstance->GetTypedEventDefinition()->topXTrophies.size();
    // Only stands that have a trophy take part: 10 stands and 3 trophies give 3. Without an event
    // definition the count is 0.
    const size_t landing = std::min(activePodiums.size(), trophies);
    for (size_t i = 0; i < landing; ++i) activePodiums[i]->PlayAnimationEnd();

    // `complete` is copied into the tween, and the shared holder gives all copies one callback,
    // which is moved out as it runs.
    auto finished = std::make_shared<std::function<void()>>(std::move(onComplete));
    auto complete = [this, finished] {
        trophyAnimationTweener = nullptr;
        if (animationComponent) animationComponent->Stop();
        if (auto run = std::move(*finished)) run();
    };
    if (animationComponent && eventEndAnimation) {
        animationComponent->Stop();  // stops every other clip
        trophyAnimationTweener = KivoEngineAnimationTweener::GetPooledTween(
            animationComponent, eventEndAnimation, 0, KivoTweenerBase::TweenEasing::Linear, {this, complete});
    }
    // Without a component or a clip no tween is made, and completing at once keeps the caller from
    // waiting for ever.
    if (trophyAnimationTweener)
        trophyAnimationTweener->Start();
    else
        complete();
}

void TavoPodiumCompetitionScreenContentView::Dismiss() {
    TavoDynamicEventMainScreenContentView::Dismiss();
    CancelAnimations();
}

void TavoPodiumCompetitionScreenContentView::CancelAnimations() {
    // Hops cut short may run on from the callbacks that cancelling them calls.
    // Cancelling a hop completes it: the chain it belongs to must not go on to the next one.
    ++hopRun_;
    // The stands are cancelled after `hopRun_` has changed, so a completion called from here finds
    // its run out of date and starts no further hop.
    for (TavoPodiumCompetitionStandView* stand : activePodiums) stand->CancelAnimations();
    // Moved out of the member first, so `complete` finds it empty if removing the tween calls it.
    // In that case `done` takes the pending callback, and the test at the end of this method finds
    // none.
    if (Shared<KivoEngineAnimationTweener> tween = std::move(trophyAnimationTweener)) tween->Remove(true, true);
    trophyAnimationTweener = nullptr;
    if (auto loop = std::move(loopingAudioRequest))
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->StopRequest(loop, false);
    loopingAudioRequest = nullptr;
    // Hops cut short leave part of the planning swaps in place. Filling the stands again restores
    // the sorted order, and only then can the scroll find the user's final stand.
    PopulatePodiumsWithCurrentData();
    ScrollTo(GetNormalizedVerticalPositionOfPodiumInScroll(GetStandViewWithHumanParticipant()));
    SetScrollTouchesEnabled(true);
    EnablePodiumAvatarButton(true);
    if (onAnimationCompletionCallback) {
        // Runs last, when the column is in its final state, and is taken out first so that a
        // cancel from inside the callback cannot run it twice.
        std::function<void()> callback = std::move(onAnimationCompletionCallback);
        onAnimationCompletionCallback = nullptr;
        callback();
    }
}

// ---- planning the hops

TavoPodiumCompetitionScreenContentView::HopPath TavoPodiumCompetitionScreenContentView::CreateLeaderboardHopDirections(
    int fromIndex, int toIndex, std::vector<const TavoPodiumCompetitionParticipant*>* ignoreList) {
    // Walks from the final place back to the starting one, swapping neighbours, so `index` follows
    // the mover. From 4 to 1 it swaps (1,2), (2,3), (3,4): the mover ends on 4 and the three
    // passed move up one place each. Played in reverse, that is a climb from 4 to 1. A step that
    // cannot be made ends the path early, and the mover then starts from the place reached.
    HopPath path;
    if (fromIndex == toIndex) return path;
    const int count = static_cast<int>(activePodiums.size());
    const int step = fromIndex > toIndex ? 1 : -1;
    int index = toIndex;
    for (int n = std::abs(toIndex - fromIndex); n > 0; --n) {
        // Both stands of the pair must exist. With fewer active stands than places, the swaps made
        // so far are kept as a shorter path.
        if (index < 0 || index >= count || index + step < 0 || index + step >= count) break;
        TavoPodiumCompetitionStandView* stand = activePodiums[static_cast<size_t>(index)];
        TavoPodiumCompetitionStandView* neighbour = activePodiums[static_cast<size_t>(index + step)];
        if (ShownCrowns(stand) == ShownCrowns(neighbour)) break;  // tied neighbours never swap
        // A participant already on the list ends the path, and each one passed is added, so later
        // bot paths do not pass the same participant again.
        if (ignoreList) {
            const TavoPodiumCompetitionParticipant* other = Shown(neighbour);
            if (std::find(ignoreList->begin(), ignoreList->end(), other) != ignoreList->end()) break;
            ignoreList->push_back(other);
        }
        // Changes what the stands show right away, so the crown comparison in the next round sees
        // the mover on its new stand.
        stand->SwapParticipant(*neighbour);
        path.push_back({stand, neighbour});
        index += step;
    }
    return path;
}

TavoPodiumCompetitionScreenContentView::HopPath
TavoPodiumCompetitionScreenContentView::CreateHumanLeaderboardHopDirections(
    const TavoPodiumCompetitionParticipant& human) {
    // A lower index is a better place. A fall from 1 to 6 starts at max(1, 4) = 4 and shows two
    // hops, while a climb from 8 to 3 starts at max(8, 1) = 8 and shows all five. No ignore list
    // is passed, so the user may pass participants that bot paths have used.
    const int last = human.GetLastScreenViewedRankStandIndex();
    const int current = human.GetRankStandIndex();
    if (last == current) return {};
    // A fall shows its last two places only; a climb is shown all the way.
    return CreateLeaderboardHopDirections(std::max(last, current - 2), current, nullptr);
}

std::vector<TavoPodiumCompetitionScreenContentView::HopPath>
TavoPodiumCompetitionScreenContentView::CreateBotLeaderboardHopDirections() {
    std::vector<HopPath> paths;
    auto& archive = eventInstance->GetTypedProgressArchive();
    const TavoPodiumCompetitionParticipantHuman* human = archive.GetHumanParticipant();
    // The user is on the list from the start, so a bot's path stops before it would swap with the
    // user.
    std::vector<const TavoPodiumCompetitionParticipant*> ignore{human};
    const int humanIndex = human ? human->GetRankStandIndex() : 0;
    for (const auto& participant : archive.GetSortedParticipants(false)) {
        if (participant.get() == human) continue;
        const int last = participant->GetLastScreenViewedRankStandIndex();
        const int current = participant->GetRankStandIndex();
        // Only bots within five places of the user are shown moving. Without a user the distance
        // is counted from the top stand.
        if (last == current || std::abs(current - humanIndex) > 5) continue;
        // Moves of one or two places are shown whole, longer ones by their last two: 9 to 4 starts
        // at 6, and 1 to 7 starts at 5.
        const int from = std::abs(current - last) < 3 ? last : (current > last ? current - 2 : current + 2);
        HopPath path = CreateLeaderboardHopDirections(from, current, &ignore);
        // A path blocked at its first step uses up none of the three allowed below.
        if (path.empty()) continue;
        ignore.push_back(participant.get());
        paths.push_back(std::move(path));
        if (paths.size() > 2) break;
    }
    return paths;
}

std::vector<TavoPodiumCompetitionScreenContentView::HopPath>
TavoPodiumCompetitionScreenContentView::PrepareHopAnimations(bool includeIndividualBots) {
    // Planning works backwards from the final order, so the stands must show exactly that before
    // the first swap.
    PopulatePodiumsWithCurrentData();
    std::vector<HopPath> paths;
    if (!eventInstance) return paths;
    // The user's path is added after the bots' paths. As the last path is played first, the user's
    // hops come before any bot's.
    if (includeIndividualBots) paths = CreateBotLeaderboardHopDirections();
    if (const TavoPodiumCompetitionParticipantHuman* human =
            eventInstance->GetTypedProgressArchive().GetHumanParticipant()) {
        HopPath mine = CreateHumanLeaderboardHopDirections(*human);
        if (!mine.empty()) paths.push_back(std::move(mine));
    }
    return paths;
}

// ---- playing the hops

void TavoPodiumCompetitionScreenContentView::RunAnimationListDirections(std::vector<HopPath> paths,
                                                                        std::function<void()> onCompletion) {
    if (paths.empty()) {
        if (onCompletion) onCompletion();
        return;
    }
    // The hops finish long after this call returns, so the paths are shared by the callbacks that
    // still need them.
    auto shared = std::make_shared<std::vector<HopPath>>(std::move(paths));
    // Last path first: the planning swaps are undone in exact reverse.
    RecurseAnimationDirections(shared, static_cast<int>(shared->size()) - 1, hopRun_, std::move(onCompletion));
}

void TavoPodiumCompetitionScreenContentView::RecurseAnimationDirections(std::shared_ptr<std::vector<HopPath>> paths,
                                                                        int pathIndex, unsigned run,
                                                                        std::function<void()> onCompletion) {
    // Each chain carries the `hopRun_` it began with. After a cancel the numbers differ, and the
    // chain stops without calling `onCompletion`.
    if (run != hopRun_) return;  // cancelled
    if (pathIndex < 0) {
        if (onCompletion) onCompletion();
        return;
    }
    const HopPath& path = (*paths)[static_cast<size_t>(pathIndex)];
    if (path.empty()) {
        RecurseAnimationDirections(paths, pathIndex - 1, run, std::move(onCompletion));
        return;
    }
    // Starts at the last pair, which was the last one swapped in planning; when pair 0 is done,
    // the callback moves on to the path before this one.
    RecurseAnimation(paths, pathIndex, static_cast<int>(path.size()) - 1, run,
                     [this, paths, pathIndex, run, onCompletion] {
                         RecurseAnimationDirections(paths, pathIndex - 1, run, onCompletion);
                     });
}

void TavoPodiumCompetitionScreenContentView::RecurseAnimation(std::shared_ptr<std::vector<HopPath>> paths,
                                                              int pathIndex, int directionIndex, unsigned run,
                                                              std::function<void()> onPathDone) {
    if (run != hopRun_) return;  // cancelled
    const HopPath& path = (*paths)[static_cast<size_t>(pathIndex)];
    const HopMovementDirection direction = path[static_cast<size_t>(directionIndex)];
    // Pairs are played downwards, so the next hop is the one at the lower index, and there is none
    // after pair 0.
    const HopMovementDirection* next = directionIndex > 0 ? &path[static_cast<size_t>(directionIndex - 1)] : nullptr;
    auto partOf = [](const HopMovementDirection& d, const TavoPodiumCompetitionStandView* s) {
        return d.standA == s || d.standB == s;
    };
    // A stand missing from the next pair is on its last hop. In the path (1,2), (2,3), (3,4), pair
    // (3,4) is followed by (2,3): stand 4 is finished, while stand 3 is used again.
    const bool aLast = !next || !partOf(*next, direction.standA);
    const bool bLast = !next || !partOf(*next, direction.standB);
    TavoPodiumCompetitionStandView* early = nullptr;
    // Picks the stand of the next pair that is not in this one, the place the mover goes to
    // afterwards. For (3,4) followed by (2,3) that is stand 2.
    if (next && (partOf(*next, direction.standA) || partOf(*next, direction.standB)))
        early = !partOf(direction, next->standA) ? next->standA : next->standB;

    TavoPodiumCompetitionStandView* a = direction.standA;
    TavoPodiumCompetitionStandView* b = direction.standB;
    auto follow = [this, a, b] { FollowHumanDuringHop(*a, *b, Time::deltaTime()); };
    // Holds its own copy of the shared paths and of `run`, so it stays valid after this call and
    // passes the cancel check on to the next hop.
    auto completed = [this, paths, pathIndex, directionIndex, run, onPathDone] {
        if (directionIndex - 1 >= 0)
            RecurseAnimation(paths, pathIndex, directionIndex - 1, run, onPathDone);
        else if (onPathDone)
            onPathDone();
    };
    // The hop plays stand A's animation with the flag it takes second and B's with the first: each stand
    // is told whether this is its own last hop, so the stand the mover goes on from rebounds.
    a->PlayAnimationHopAndUpdate(*b, completed, follow, true, directionIndex == static_cast<int>(path.size()) - 1,
                                 bLast, aLast, early);
}

void TavoPodiumCompetitionScreenContentView::FollowHumanDuringHop(const TavoPodiumCompetitionStandView& standA,
                                                                  const TavoPodiumCompetitionStandView& standB,
                                                                  float deltaSeconds) {
    if (!scrollRect) return;
    const float current = scrollRect->verticalNormalizedPosition();
    const TavoPodiumCompetitionParticipant* onA = Shown(&standA);
    const TavoPodiumCompetitionParticipant* onB = Shown(&standB);
    // The target is worked out again at each call, as the user's avatar may have moved since. A
    // hop between two bots leaves the scroll where it is.
    float target = 0;
    if (onA && onA->IsHuman())
        target = GetNormalizedVerticalPositionOfPodiumInScroll(&standA);
    else if (onB && onB->IsHuman())
        target = GetNormalizedVerticalPositionOfPodiumInScroll(&standB);
    else
        return;
    const float distance = target - current;
    if (std::fabs(distance) <= 0.0001f) return;
    // Easing alone only ever gets closer to the target, so the last small distance is covered in
    // one step.
    if (std::fabs(distance) < SCROLL_LERP_SNAP_THRESHOLD_NORMALIZED) {
        scrollRect->setVerticalNormalizedPosition(target);
        return;
    }
    // Covers half of the remaining distance per half-life, whatever the frame rate: two frames of
    // half that time move as far as one whole. From 0.2 towards 0.6, a frame as long as the
    // half-life gives 0.4.
    const float fraction = 1.0f - std::exp2(-deltaSeconds / HOP_SCROLL_SMOOTHING_HALFLIFE_SECONDS);
    scrollRect->setVerticalNormalizedPosition(std::clamp(current + distance * fraction, 0.0f, 1.0f));
}
