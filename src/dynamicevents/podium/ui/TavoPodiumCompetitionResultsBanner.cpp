/*
 * Fills the podium stands with the participants next to the user, flies the earned crowns to the
 * user's stand, and then lets the user hop past an overtaken neighbour. Populate must come first:
 * it works out the points, picks humanStand and decides whether there is a hop. DoEventAnimations
 * then chains the crown flight to the hop through a stored callback. A tween drives the flight,
 * and OnCrownAnimationComplete ends it and runs that callback. Cancelling goes through
 * SkipAnimations, which first puts the stands back to their final state.
 */
#include "dynamicevents/podium/ui/TavoPodiumCompetitionResultsBanner.h"

#include <algorithm>
#include <cmath>

#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStandView.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "social/avatars/TavoOnlineAvatarRenderer.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoAudioRequest.h"

REFLECT(TavoPodiumCompetitionResultsBanner) {
    using B = TavoPodiumCompetitionResultsBanner;
    r.Field("isOfflineDisplay", &B::isOfflineDisplay);
    r.Field("podiumWidgets", &B::podiumWidgets);
    r.Field("crownItem", &B::crownItem);
    r.Field("delaySecondsPerCrown", &B::delaySecondsPerCrown);
    r.Field("durationSecondsPerCrown", &B::durationSecondsPerCrown);
    r.Field("objectsPerCrown", &B::objectsPerCrown);
    r.Field("maxCrownObjects", &B::maxCrownObjects);
    r.Field("crownScaleCurve", &B::crownScaleCurve);
    r.Field("crownPositionCurve", &B::crownPositionCurve);
    r.Field("crownPathWiggleValue", &B::crownPathWiggleValue);
    r.Field("crownPathWiggleCurve", &B::crownPathWiggleCurve);
}

namespace {
// The fallback keeps the flight working without curves: a straight, even path, no wiggle and full
// scale.
float Curve(const Shared<AnimationCurve>& curve, float t, float fallback) {
    return curve ? curve->Evaluate(t) : fallback;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
}  // namespace

// For 10 points a crown, 25 points are 2.5 and give 2 crowns, while 35 are 3.5 and give 4. A zero
// objectsPerCrown asks for the maximum instead of dividing by it.
int32_t TavoPodiumCompetitionResultsBanner::CrownCountFor(int32_t points, float objectsPerCrown,
                                                          int32_t maxCrownObjects) {
    // Halves round to even, as the platform rounds.
    const float count = objectsPerCrown == 0 ? static_cast<float>(maxCrownObjects)
                                             : std::nearbyint(static_cast<float>(points) / objectsPerCrown);
    // The lower bound is applied last, so at least one crown flies even when the quotient rounds
    // to 0 or maxCrownObjects is 0.
    return std::max(1, std::min(maxCrownObjects, static_cast<int32_t>(count)));
}

// ---- contents

void TavoPodiumCompetitionResultsBanner::PopulateStands() {
    if (!podiumEventInstance) return;
    auto& archive = podiumEventInstance->GetTypedProgressArchive();
    std::vector<Shared<TavoPodiumCompetitionParticipant>> neighbours = archive.GetParticipantsAdjacentToHuman();
    // The stands' avatars share their parts' pictures.
    const TavoOnlineAvatarRenderer::LayerBatch layers;
    // Stands and neighbours are paired by index, and stands beyond the last neighbour are left as
    // they were.
    for (size_t i = 0; i < podiumWidgets.size() && i < neighbours.size(); ++i) {
        TavoPodiumCompetitionStandView* stand = podiumWidgets[i].get();
        if (!stand) continue;
        if (isOfflineDisplay) {
            // Offline, only the user is shown, without a place of the day's race.
            stand->optionalAssignedStandRank = 15;
            stand->PopulateWithParticipantData(neighbours[i]->IsHuman() ? neighbours[i] : nullptr);
        } else {
            stand->PopulateWithParticipantData(neighbours[i]);
        }
    }
}

// Looks for the user by what the stands show now. Swapping or repopulating can move the user to
// another stand, so a result from before such a step must be looked up again.
TavoPodiumCompetitionStandView* TavoPodiumCompetitionResultsBanner::StandShowingUser() const {
    for (const auto& stand : podiumWidgets) {
        const auto& shown = stand && stand->participantView ? stand->participantView->GetData() : nullptr;
        if (shown && shown->IsHuman()) return stand.get();
    }
    return nullptr;
}

// Does nothing for an event of another type. The stands must be filled before the user's stand is
// looked for, and the swap for the hop must come before humanStand is chosen.
void TavoPodiumCompetitionResultsBanner::Populate(TavoIDynamicEventInstance* eventInstance) {
    podiumEventInstance = dynamic_cast<TavoPodiumCompetitionEventInstance*>(eventInstance);
    if (!podiumEventInstance) return;
    TavoDynamicEventResultsBannerContent::Populate(eventInstance);
    if (TavoPodiumCompetitionManager* manager = podiumEventInstance->GetTypedManager())
        audioHooks = manager->GetAudioHooks();
    PopulateStands();

    auto& archive = podiumEventInstance->GetTypedProgressArchive();
    TavoPodiumCompetitionParticipantHuman* human = archive.GetHumanParticipant();
    numPointsEarned = human ? human->UseLastCollectionIncrement() : 0;
    finalCollectionAmount = human ? human->GetCollectionAmount() : 0;
    if (human && numPointsEarned != 0) {
        TavoPodiumCompetitionStandView* mine = StandShowingUser();
        const bool lastStand = mine && !podiumWidgets.empty() && podiumWidgets.back().get() == mine;
        // A lower stand index is a better place: going from 5 to 3 allows a hop, while 3 to 3 does
        // not. There is also none offline, when the user isn't shown, or on the last stand, which
        // has no stand below to start from. In these cases the viewed values are updated at once;
        // with a hop they stay old, because DoHopAnimation compares them again.
        if (isOfflineDisplay || human->GetRankStandIndex() >= human->GetLastBannerViewedRankStandIndex() || lastStand ||
            !mine) {
            human->UpdateLastBannerViewedValues();
        } else {
            // Shown one place lower first, with the overtaken participant above, to hop past it.
            for (size_t i = 0; i + 1 < podiumWidgets.size(); ++i)
                if (podiumWidgets[i].get() == mine && podiumWidgets[i + 1]) {
                    mine->SwapParticipant(*podiumWidgets[i + 1]);
                    break;
                }
            hasAHop = true;
        }
        // Looked up anew because the swap may have moved the user one stand down, which is where
        // the crowns must fly. The stand starts from the amount before the gain, and the landing
        // crowns raise it.
        humanStand = StandShowingUser();
        if (humanStand) humanStand->OverrideCollectionAmount(originalCollectionAmount());
    }
    initialized = true;
}

// Clears what Populate worked out so that it can run again on the same banner. It refuses while a
// tween, a flying crown or a waiting callback remains, since those still use the current stands
// and amounts.
bool TavoPodiumCompetitionResultsBanner::ResetForAnotherPopulate(TavoIDynamicEventInstance* eventInstance) {
    auto* podium = dynamic_cast<TavoPodiumCompetitionEventInstance*>(eventInstance);
    if (!podium || crownTweener || !activeParticles.empty() || onCrownAnimationComplete) return false;
    // Populating fills only the stands it has neighbours for: the others would keep whom they showed.
    if (podium->GetTypedProgressArchive().GetParticipantsAdjacentToHuman().size() < podiumWidgets.size()) return false;
    numPointsEarned = 0;
    finalCollectionAmount = 0;
    hasAHop = false;
    humanStand = nullptr;
    initialized = false;
    return true;
}

void TavoPodiumCompetitionResultsBanner::UpdateAvatars() {
    TavoDynamicEventResultsBannerContent::UpdateAvatars();
    if (isOfflineDisplay) return;
    for (const auto& stand : podiumWidgets)
        if (stand) stand->RefreshAvatar();
}

// ---- animations

void TavoPodiumCompetitionResultsBanner::DoEventAnimations(std::function<void()> callback) {
    // If the points, the crown item, the user's stand or the source is missing, the flight is left
    // out and the hop follows directly, so the callback still gets its turn.
    if (numPointsEarned != 0 && crownItem && humanStand && particleSource) {
        DoCrownAnimation([this, callback] { DoHopAnimation(callback); });
        return;
    }
    DoHopAnimation(std::move(callback));
}

void TavoPodiumCompetitionResultsBanner::DoCrownAnimation(std::function<void()> done) {
    // `done` isn't stored yet, so SkipAnimations can't run it and it is called here.
    if (!particleSource || !humanStand || !initialized) {
        SkipAnimations();
        if (done) done();
        return;
    }
    // OnCrownAnimationComplete empties the pool, so it is set up again for each flight.
    if (!poolReady_) {
        particlePool.Init([this] { return PoolCreateParticle(); }, [this](auto& p) { PoolDestroyParticle(p); },
                          [this](auto& p) { PoolFetchParticle(p); }, [this](auto& p) { PoolReturnParticle(p); });
        particlePool.Prepopulate(maxCrownObjects);
        poolReady_ = true;
    }
    numParticlesRemaining = CrownCountFor(numPointsEarned, objectsPerCrown, maxCrownObjects);
    timeUntilNextSpawn = 0;
    previousAnimationTime = 0;
    if (audioHooks) {
        TavoPodiumCompetitionAudioHooks::PlayIfSet(audioHooks->footerCrownsStart);
        loopingAudioRequest = TavoPodiumCompetitionAudioHooks::PlayIfSet(audioHooks->footerCrownsLoop, -1);
    }
    // Stored before the tween starts, because the tween's completion picks it up from this member.
    onCrownAnimationComplete = std::move(done);
    // The easing must stay linear: CrownTweenUpdate multiplies the factor by the total duration
    // and treats the result as seconds passed.
    crownTweener = MakeShared<KivoGenericTweener>(
        [this](float factor, bool) { CrownTweenUpdate(factor); }, totalDuration(), 0,
        KivoTweenerBase::TweenEasing::Linear,
        KivoTweenerBase::OnTweenCompletedCallback{this, [this] { OnCrownAnimationComplete(); }});
    crownTweener->Start();
}

void TavoPodiumCompetitionResultsBanner::CrownTweenUpdate(float factor) {
    if (!particleSource || !humanStand) {
        ShutdownCrownAnimation(true);
        return;
    }
    const float elapsed = totalDuration() * factor;
    const float step = elapsed - previousAnimationTime;
    timeUntilNextSpawn -= step;
    // A long frame can release several crowns. With a delay of 0.1 and a step of 0.25 from a wait
    // of 0, three are released and 0.05 remains to wait. A delay of 0 releases all that remain,
    // and the count ends the loop.
    while (timeUntilNextSpawn < 0 && numParticlesRemaining > 0) {
        std::shared_ptr<Particle> crown = particlePool.Fetch();
        if (!crown) break;
        crown->ageSeconds = -timeUntilNextSpawn;  // the overshoot
        activeParticles.push_back(crown);
        timeUntilNextSpawn += delaySecondsPerCrown;
        --numParticlesRemaining;
    }
    // Both ends are read on each update, so the crowns follow a source or stand that moves.
    const Vector3 from = particleSource->position();
    const Vector3 to = humanStand->GetAvatarContainerPosition();
    // The index moves on only when a crown stays in flight; erasing one brings the next crown to
    // the same index.
    for (size_t i = 0; i < activeParticles.size();) {
        std::shared_ptr<Particle> crown = activeParticles[i];
        crown->ageSeconds += step;
        // A duration of zero counts as landed and avoids the division.
        const float t = durationSecondsPerCrown > 0 ? crown->ageSeconds / durationSecondsPerCrown : 1.0f;
        if (t >= 1.0f) {
            humanStand->PlayAnimationCrown({});
            // The amount shown follows the tween's progress, not the number of crowns landed. With
            // a final 120 and 20 earned, a crown landing at factor 0.5 shows 120 + 10 - 20 = 110.
            humanStand->OverrideCollectionAmount(finalCollectionAmount +
                                                 static_cast<int32_t>(std::nearbyint(numPointsEarned * factor)) -
                                                 numPointsEarned);
            particlePool.Return(crown);
            activeParticles.erase(activeParticles.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        if (crown->transform) {
            // The clamp keeps the crown between the source and the stand even if the curve
            // overshoots; the sideways wiggle is added afterwards and isn't limited by it.
            Vector3 at = Lerp(from, to, std::clamp(Curve(crownPositionCurve, t, t), 0.0f, 1.0f));
            at.x += Curve(crownPathWiggleCurve, t, 0.0f) * static_cast<float>(crownPathWiggleValue);
            crown->transform->setPosition(at);
            const float scale = Curve(crownScaleCurve, t, 1.0f);
            crown->transform->setLocalScale({scale, scale, 1});
        }
        ++i;
    }
    previousAnimationTime = elapsed;
    // Kept as the last step, because shutting down runs the completion, which can go straight on
    // to the hop.
    if ((activeParticles.empty() && numParticlesRemaining <= 0) || elapsed >= totalDuration())
        ShutdownCrownAnimation(false);
}

// Reached from the tween's completion and from SkipAnimations, so a cancelled flight can pass
// through twice. The first pass empties the crowns, the loop sound and the callback, which leaves
// the second nothing to repeat.
void TavoPodiumCompetitionResultsBanner::OnCrownAnimationComplete() {
    for (auto& crown : activeParticles) particlePool.Return(crown);
    activeParticles.clear();
    particlePool.Clear();
    poolReady_ = false;
    // Sets the exact total, whatever amount the last landing showed.
    if (humanStand) humanStand->OverrideCollectionAmount(finalCollectionAmount);
    if (auto loop = std::move(loopingAudioRequest)) {
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->StopRequest(loop, false);
        if (audioHooks) TavoPodiumCompetitionAudioHooks::PlayIfSet(audioHooks->footerCrownsCap);
    }
    loopingAudioRequest = nullptr;
    // The callback is moved out before it is called, so that one stored by a new flight started
    // inside it isn't wiped afterwards.
    std::function<void()> done = std::move(onCrownAnimationComplete);
    onCrownAnimationComplete = nullptr;
    if (done) done();
}

// On an early cancel the stands are settled and the callback run first, and then the tween is
// removed.
void TavoPodiumCompetitionResultsBanner::ShutdownCrownAnimation(bool canceledEarly) {
    if (canceledEarly) SkipAnimations();
    // Removed without jumping to its end; its completion still runs once.
    if (Shared<KivoGenericTweener> tween = std::move(crownTweener)) tween->Remove(false, true);
    crownTweener = nullptr;
}

// Plays the hop that Populate prepared, or calls back at once if there is none. The viewed values
// are updated only in `settle`, after the comparison that needs the old ones.
void TavoPodiumCompetitionResultsBanner::DoHopAnimation(std::function<void()> callback) {
    if (!hasAHop) {
        if (callback) callback();
        return;
    }
    TavoPodiumCompetitionParticipantHuman* human =
        podiumEventInstance ? podiumEventInstance->GetTypedProgressArchive().GetHumanParticipant() : nullptr;
    auto settle = [this, human, callback] {
        if (human) human->UpdateLastBannerViewedValues();
        for (const auto& stand : podiumWidgets)
            if (stand && stand->participantView) stand->PopulateWithParticipantData(stand->participantView->GetData());
        if (callback) callback();
    };
    if (!human || human->GetRankStandIndex() >= human->GetLastBannerViewedRankStandIndex()) {
        settle();
        return;
    }
    TavoPodiumCompetitionStandView* mine = StandShowingUser();
    TavoPodiumCompetitionStandView* above = nullptr;
    // Starts at 1 because the first stand has none above it. If Populate moved the user from stand
    // 1 to stand 2, this finds stand 1 again, the place to hop to.
    for (size_t i = 1; i < podiumWidgets.size(); ++i)
        if (podiumWidgets[i].get() == mine) above = podiumWidgets[i - 1].get();
    if (!mine || !above) {
        if (callback) callback();
        return;
    }
    if (audioHooks) TavoPodiumCompetitionAudioHooks::PlayIfSet(audioHooks->footerHopAdvance);
    above->PlayAnimationHopAndUpdate(*mine, settle, {}, false, true, true, true, nullptr);
}

void TavoPodiumCompetitionResultsBanner::SkipAnimations() {
    PopulateStands();
    // The user's place, set one lower for the hop, is back: the final crowns go on the stand now showing the user.
    if (humanStand) humanStand = StandShowingUser();
    // Cleared before the completion runs, because the stored callback leads into DoHopAnimation,
    // which must then pass straight on without hopping.
    hasAHop = false;
    OnCrownAnimationComplete();
}

// Even with no crowns flying, the shutdown repopulates the stands and drops a hop not yet played,
// so it comes before the stands are dismissed.
void TavoPodiumCompetitionResultsBanner::Dismiss() {
    ShutdownCrownAnimation(true);
    for (const auto& stand : podiumWidgets)
        if (stand) stand->Dismiss();
}

void TavoPodiumCompetitionResultsBanner::HandleScreenSizeChanged(const KivoLayout&) { ShutdownCrownAnimation(true); }

void TavoPodiumCompetitionResultsBanner::OnDestroyed() {
    // Destroyed with its results while the crowns fly (a screen cleared at once): the tween must not reach
    // into the stands gone with it, nor the crowns' loop play on.
    if (Shared<KivoGenericTweener> tween = std::move(crownTweener)) tween->Remove(false, false);
    // Dropped without being called, unlike on a cancel, where the callback still runs.
    onCrownAnimationComplete = nullptr;
    if (auto loop = std::move(loopingAudioRequest))
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->StopRequest(loop, false);
    TavoDynamicEventResultsBannerContent::OnDestroyed();
}

// ---- the crowns' pool

std::shared_ptr<TavoPodiumCompetitionResultsBanner::Particle> TavoPodiumCompetitionResultsBanner::PoolCreateParticle() {
    auto crown = std::make_shared<Particle>();
    // Copies start hidden under the banner until they are fetched. Without a crown item the
    // particle has no transform, yet it still ages and lands, so the code using it checks the
    // transform first.
    if (Node* copy = crownItem ? Instantiate(crownItem->node(), &node()) : nullptr) {
        copy->SetActive(false);
        crown->transform = Ref<RectTransform>(copy->transformAs<RectTransform>());
    }
    return crown;
}

void TavoPodiumCompetitionResultsBanner::PoolDestroyParticle(std::shared_ptr<Particle>& particle) {
    if (particle && particle->transform) ::Destroy(&particle->transform->node());
}

void TavoPodiumCompetitionResultsBanner::PoolFetchParticle(std::shared_ptr<Particle>& particle) {
    if (!particle) return;
    particle->ageSeconds = 0;
    if (!particle->transform) return;
    particle->transform->node().SetActive(true);
    // A reused crown still sits where its last flight ended, so it stays at zero scale until the
    // update has placed it.
    particle->transform->setLocalScale({0, 0, 0});
}

void TavoPodiumCompetitionResultsBanner::PoolReturnParticle(std::shared_ptr<Particle>& particle) {
    if (particle && particle->transform) particle->transform->node().SetActive(false);
}
