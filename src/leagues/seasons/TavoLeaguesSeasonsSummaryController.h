/*
 * Declares a season summary popup in two halves: a layout element that holds the badges, labels,
 * clip players and next button for one screen shape, and a controller that is the view the UI
 * presents. Opening data enters through the controller's Init as a month archive, a year, a
 * badge-collection flag and a completion, and the element's Init takes the same four. The element
 * keeps the tile reveal as one tween sequence that can be played or cut short. The controller
 * keeps the opener's completion and a dismissal flag, which outlive a switch from one layout to
 * another.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"

class AnimationClip;
class ClipPlayer;
class KivoTMPButton;
class KivoTweenSequenceController;
class Label;
class Node;
class TavoLeaguesBadge;
class TavoLeaguesSeasonsMonthArchive;

/// One layout of the season summary: where the season began, where it ended, the next milestone and
/// the points, revealed tile by tile.
class TavoLeaguesSeasonsSummaryElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoLeaguesSeasonsSummaryElements, Behaviour)
  public:
    using Action = std::function<void()>;
    // {0} is the slot for the text; the rich-text tag around it draws that text at 95 percent of
    // the label's size.
    static constexpr const char* CHAMPIONS_TIER_FORMAT = "<size=95%>{0}</size>";

    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Node> newMilestoneReachedTextObject;
    Ref<Label> popupHeaderText;
    std::vector<Ref<Node>> topDividers;
    std::vector<Ref<Node>> bottomDividers;
    Ref<Node> tierStartedInSummaryTileObject;
    Ref<Node> tierReachedSummaryTileObject;
    Ref<Node> milestoneTierSummaryTileObject;
    Ref<TavoLeaguesBadge> tierStartedInBadge;
    Ref<Label> tierStartedInTierName;
    Ref<Label> tierStartedSeriesName;
    Ref<Label> tierStartedInHeader;
    Ref<TavoLeaguesBadge> tierReachedBadge;
    Ref<Label> tierReachedTierName;
    Ref<Label> tierReachedSeriesName;
    Ref<TavoLeaguesBadge> milestoneTierBadge;
    Ref<Label> milestoneTierName;
    Ref<Label> milestoneSeriesName;
    Ref<Label> leaguesPointsYouEarnedAmount;
    Ref<Label> leaguesPointsAllTimeBestAmount;
    Ref<Node> lifetimeLeaguesPointsYouEarnedObject;
    Ref<Label> lifetimeLeaguesPointsYouEarnedAmount;
    Ref<Label> lifetimeLeaguesPointsYouEarnedTitleText;
    Ref<KivoTMPButton> nextButton;
    Ref<ClipPlayer> tierStartedInAnimationObject;
    Ref<ClipPlayer> tierReachedAnimationObject;
    Ref<ClipPlayer> milestoneTierReachedAnimationObject;
    Ref<ClipPlayer> leaguesPointsSlideInAnimationObject;
    Shared<AnimationClip> tileBumpAnimation;
    Shared<AnimationClip> tileMilestoneAnimation;
    Shared<AnimationClip> leaguesPointsSlideInAnimation;
    Ref<Node> leaguesPointsSummaryContainer;

    // Kept as a member so that a reveal under way can still be reached by
    // CancelSummaryAnimationSequence.
    Shared<KivoTweenSequenceController> summaryAnimationSequence;
    Shared<TavoLeaguesSeasonsMonthArchive> seasonMonthArchive;
    // -1 stands for no year yet, so it must not be formatted or compared as a season.
    int currentSeasonYear = -1;
    float totalDelay = 0;
    float championTierTextOffset = -10;

    const KivoLayout& layoutType() const override { return _layoutType; }
    // This getter and the next lend a raw pointer: ownership stays with the element, and the
    // result is null while the field is unset.
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    void Init(const Shared<TavoLeaguesSeasonsMonthArchive>& archive, int year, bool isShowingSummaryFromBadgeCollection,
              Action onCompletion);
    void PlaySummaryScreenAnimations();
    /// Plays every clip still waiting at once and enables the next button.
    void CancelSummaryAnimationSequence();
    void HandleScreenSizeChanged(const KivoLayout& layout);
    void SetPopupHeaderText();
    void HandleNextButtonClicked();

  protected:
    void OnDestroyed() override;

  private:
    // onStart is taken by value, so a step can hold its own callable until its turn comes, after
    // the caller's scope has ended.
    void AddClipStep(const Ref<ClipPlayer>& player, const Shared<AnimationClip>& clip, std::function<void()> onStart);
    void SetNextButtonEnabled(bool enabled);
    // Empty until a callback is assigned. Calling an empty std::function throws, so test it or go
    // through a null-checking helper.
    Action onNext_;
};

/// The season summary; its next button closes it and then runs the opener's completion once.
class TavoLeaguesSeasonsSummaryController : public KivoMultiLayoutUI<TavoLeaguesSeasonsSummaryElements>,
                                            public KivoIPresentableUIView,
                                            public KivoIUIView,
                                            public KivoIPopup {
    CORVANE_OBJECT(TavoLeaguesSeasonsSummaryController, Behaviour)
  public:
    using Action = std::function<void()>;

    Action onCompletion;

    using KivoMultiLayoutUI::Init;
    // An Init declared here hides the inherited overloads of that name; the using-declaration
    // above brings them back, so both forms can be called on the controller.
    void Init(const Shared<TavoLeaguesSeasonsMonthArchive>& archive, int year, bool isShowingSummaryFromBadgeCollection,
              Action argOnCompletion);
    void Dismiss();

    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    // Returns true without dismissing the view or running onCompletion, so the back key cannot
    // skip the summary.
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

  private:
    // One flag for the whole view rather than one per layout, so a change of layout during
    // dismissal does not reset it.
    bool dismissing_ = false;
};
