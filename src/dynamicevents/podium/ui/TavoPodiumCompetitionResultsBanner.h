/*
 * Declares the state and steps of a results banner that plays an award as a flight of crowns and a
 * hop, started through the overrides of its base class. Tuning values with defaults come first,
 * then the state of the award being shown, from which the two small inline methods derive the old
 * total and the playing time. Crown particles are held by `shared_ptr`, both in the active list
 * and in the pool.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "dynamicevents/ui/TavoDynamicEventResultsBannerContent.h"
#include "engine/base/Shared.h"
#include "util/containers/KivoPool.h"

class AnimationCurve;
class Image;
class KivoAudioRequest;
class KivoGenericTweener;
class RectTransform;
class TavoPodiumCompetitionEventInstance;
class TavoPodiumCompetitionStandView;
struct TavoPodiumCompetitionAudioHooks;

/// The podium race on the game results: the user between the two around them, the crowns just won
/// flying from the user's avatar to the user's stand, and a hop up when the user overtook someone.
class TavoPodiumCompetitionResultsBanner : public TavoDynamicEventResultsBannerContent {
    CORVANE_OBJECT(TavoPodiumCompetitionResultsBanner, TavoDynamicEventResultsBannerContent)
  public:
    /// A flying crown.
    struct Particle {
        Ref<RectTransform> transform;
        float ageSeconds = 0;
    };

    bool isOfflineDisplay = false;
    std::vector<Ref<TavoPodiumCompetitionStandView>> podiumWidgets;
    Ref<Image> crownItem;
    float delaySecondsPerCrown = 0.1f;
    float durationSecondsPerCrown = 1.0f;
    float objectsPerCrown = 0.25f;
    int32_t maxCrownObjects = 10;
    Shared<AnimationCurve> crownScaleCurve;
    Shared<AnimationCurve> crownPositionCurve;
    int32_t crownPathWiggleValue = 100;
    Shared<AnimationCurve> crownPathWiggleCurve;

    int32_t numPointsEarned = 0;
    int32_t finalCollectionAmount = 0;
    bool hasAHop = false;
    // This and the two pointers below are plain: they keep nothing alive, so the objects must
    // outlast their use here.
    TavoPodiumCompetitionEventInstance* podiumEventInstance = nullptr;
    TavoPodiumCompetitionStandView* humanStand = nullptr;
    TavoPodiumCompetitionAudioHooks* audioHooks = nullptr;
    Ref<Transform> particleSource;
    std::vector<std::shared_ptr<Particle>> activeParticles;
    KivoPool<std::shared_ptr<Particle>> particlePool;
    int32_t numParticlesRemaining = 0;
    float timeUntilNextSpawn = 0;
    float previousAnimationTime = 0;
    Shared<KivoGenericTweener> crownTweener;
    std::function<void()> onCrownAnimationComplete;
    std::shared_ptr<KivoAudioRequest> loopingAudioRequest;
    bool initialized = false;

    // The total before this award, derived rather than stored: a final amount of 120 with 20
    // earned gives 100. Both fields must belong to the same award.
    int32_t originalCollectionAmount() const { return finalCollectionAmount - numPointsEarned; }
    // Counts the delay for `maxCrownObjects`, not for the crowns an award really has, so the
    // length is the same for small and large awards. The defaults give 1.0 + 0.1 * 10 = 2 seconds.
    float totalDuration() const { return durationSecondsPerCrown + delaySecondsPerCrown * maxCrownObjects; }
    /// The crowns that fly for an award: one per `objectsPerCrown` points, 1 to `maxCrownObjects`.
    static int32_t CrownCountFor(int32_t points, float objectsPerCrown, int32_t maxCrownObjects);

    // ---- in slot order
    void Populate(TavoIDynamicEventInstance* eventInstance) override;
    void UpdateAvatars() override;
    void Dismiss() override;
    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void DoEventAnimations(std::function<void()> callback) override;
    void SkipAnimations() override;
    bool ResetForAnotherPopulate(TavoIDynamicEventInstance* eventInstance) override;
    // The other three pool methods take the handle by reference, so they work on the holder's own
    // pointer and not on a copy.
    std::shared_ptr<Particle> PoolCreateParticle();
    void PoolDestroyParticle(std::shared_ptr<Particle>& particle);
    void PoolFetchParticle(std::shared_ptr<Particle>& particle);
    void PoolReturnParticle(std::shared_ptr<Particle>& particle);

    void SetParticleSource(Transform* source) { particleSource = Ref<Transform>(source); }
    void ShutdownCrownAnimation(bool canceledEarly);
    void DoCrownAnimation(std::function<void()> done);
    void DoHopAnimation(std::function<void()> callback);
    void OnCrownAnimationComplete();
    void CrownTweenUpdate(float factor);

  protected:
    void OnDestroyed() override;

  private:
    void PopulateStands();
    TavoPodiumCompetitionStandView* StandShowingUser() const;
    bool poolReady_ = false;
};
