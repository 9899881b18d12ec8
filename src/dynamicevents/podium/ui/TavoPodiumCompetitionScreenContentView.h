#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "dynamicevents/ui/TavoDynamicEventScreenPagedContentView.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class AnimationClip;
class ClipPlayer;
class Image;
class KivoAudioRequest;
class KivoEngineAnimationTweener;
class RectTransform;
class ScrollView;
class TavoPodiumCompetitionEventInstance;
class TavoPodiumCompetitionParticipant;
class TavoPodiumCompetitionParticipantHuman;
class TavoPodiumCompetitionScreenElement;
class TavoPodiumCompetitionStandView;
class Template;

/// The standings page: a scrolling column of stands whose participants hop from where the user
/// last saw them to their places now, and the trophy award when a finished week is first shown.
class TavoPodiumCompetitionScreenContentView : public TavoDynamicEventMainScreenContentView {
    CORVANE_OBJECT(TavoPodiumCompetitionScreenContentView, TavoDynamicEventMainScreenContentView)
  public:
    static constexpr float HOP_SCROLL_SMOOTHING_HALFLIFE_SECONDS = 0.15f;
    static constexpr float SCROLL_LERP_SNAP_THRESHOLD_NORMALIZED = 0.001f;

    /// Two neighbouring stands whose participants exchange places.
    struct HopMovementDirection {
        TavoPodiumCompetitionStandView* standA = nullptr;
        TavoPodiumCompetitionStandView* standB = nullptr;
    };
    using HopPath = std::vector<HopMovementDirection>;

    std::vector<Ref<TavoPodiumCompetitionStandView>> podiumWidgets;
    /// Without stands of its own, the page makes the column's from this template under the
    /// scrolled rows, the first `firstStandY` from the top and each next `standSpacing` below.
    Shared<Template> standTemplate;
    float firstStandY = 0;
    float standSpacing = 0;
    Ref<ScrollView> scrollRect;
    Ref<RectTransform> scrollableContentRect;
    Ref<ClipPlayer> animationComponent;
    Shared<AnimationClip> eventEndAnimation;
    Ref<Image> scrollRectCollider;

    std::vector<TavoPodiumCompetitionStandView*> activePodiums;
    TavoPodiumCompetitionEventInstance* eventInstance = nullptr;
    TavoPodiumCompetitionScreenElement* eventScreenController = nullptr;
    Shared<KivoEngineAnimationTweener> trophyAnimationTweener;
    std::function<void()> onAnimationCompletionCallback;
    std::shared_ptr<KivoAudioRequest> loopingAudioRequest;
    std::vector<HopPath> nextAnimationDirections;

    void Init(TavoIDynamicEventManager* manager, TavoIDynamicEventInstance* optionalEventInstance,
              TavoDynamicEventScreenPagedElementBase* element) override;
    void ViewWillBeShown() override;
    void Dismiss() override;
    void DoEventAnimations(std::function<void()> onComplete) override;
    void CancelAnimations() override;

    void PopulatePodiumsWithCurrentData();
    /// Whether a closed page may be shown again: nothing it started may still reach it.
    bool CanBeShownAgain() const;
    /// Puts a closed page back as its template made it, before it is initialised again.
    void ResetForReuse();
    TavoPodiumCompetitionStandView* GetStandViewWithHumanParticipant() const;
    float GetNormalizedVerticalPositionOfPodiumInScroll(const TavoPodiumCompetitionStandView* stand) const;
    void EnablePodiumAvatarButton(bool enable);
    void PlayTrophyAwardAnimation(std::function<void()> onComplete);
    bool WillShowEventAnimations() const;
    static bool EventAnimationsBlockFramerateLimiter() { return true; }

    std::vector<HopPath> PrepareHopAnimations(bool includeIndividualBots);
    std::vector<HopPath> CreateBotLeaderboardHopDirections();
    HopPath CreateHumanLeaderboardHopDirections(const TavoPodiumCompetitionParticipant& human);
    HopPath CreateLeaderboardHopDirections(int fromIndex, int toIndex,
                                           std::vector<const TavoPodiumCompetitionParticipant*>* ignoreList);
    void RunAnimationListDirections(std::vector<HopPath> paths, std::function<void()> onCompletion);
    /// One scroll step towards the stand showing the user during a hop.
    void FollowHumanDuringHop(const TavoPodiumCompetitionStandView& standA,
                              const TavoPodiumCompetitionStandView& standB, float deltaSeconds);

  private:
    void MakeStands();
    std::vector<TavoPodiumCompetitionStandView*> GetActivePodiums(int requested);
    void PrepareEventAnimations();
    void PlayHopAnimations(std::vector<HopPath> paths, std::function<void()> callback);
    /// `run` is the hop run the step belongs to: a step of a cancelled run does nothing.
    void RecurseAnimationDirections(std::shared_ptr<std::vector<HopPath>> paths, int pathIndex, unsigned run,
                                    std::function<void()> onCompletion);
    void RecurseAnimation(std::shared_ptr<std::vector<HopPath>> paths, int pathIndex, int directionIndex, unsigned run,
                          std::function<void()> onPathDone);
    void ScrollTo(float normalized);
    void SetScrollTouchesEnabled(bool enabled);
    std::function<void()> frameRateBlockerRemoval_;
    /// Counts the cancels: the hops started before one stop there.
    unsigned hopRun_ = 0;
};
