/*
 * Declares the row that the leaderboard list fills, measures and moves, together with the state
 * behind it. The list calls Populate, which sets the participant and both ranks; GetHeight and the
 * ranks then decide where the row goes, and the alpha setters and tweens animate it. A derived row
 * changes behaviour through the virtual methods, while the rest is shared.
 */
#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoTweenerBase.h"

class AnimationClip;
class ClipPlayer;
class Image;
class KivoAnchoredPositionTweener;
class KivoGenericTweener;
class KivoTMPButton;
class Label;
class Node;
class RectTransform;
class Sprite;
class TavoLeaguesHubAvatarView;
class TavoLeaguesParticipantData;
class TavoLeaguesTierDefinition;

/// One row of the hub's leaderboard: rank, avatar, name, league points and, after a game, the
/// points that game gave and an arrow for the change of rank. Rows are anchored to the bottom of
/// the list's content; the list places them from the ranks they hold.
class TavoLeaguesHubLeaderboardLineItemView : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesHubLeaderboardLineItemView, Behaviour)
  public:
    using TweenEasing = KivoITweener::TweenEasing;
    static constexpr float POINTS_BADGE_BASE_ALPHA = 1.0f;
    static constexpr float POINTS_RECEIVED_LABEL_BASE_ALPHA = 1.0f;
    // Full strength of the arrow; the alpha setters multiply their factor by these base values, so
    // 1 means 0.6 here.
    static constexpr float MOVEMENT_ICON_BASE_ALPHA = 0.6f;

    Ref<RectTransform> rectTransform;
    Ref<Image> backgroundImage;
    Ref<Label> rankNumberLabel;
    Ref<TavoLeaguesHubAvatarView> avatarView;
    Ref<Label> avatarName;
    Ref<KivoTMPButton> lineItemButton;
    Ref<Node> editContainer;
    Ref<Node> tournamentWinnerContainer;
    Ref<Image> pointsReceivedBadgeImage;
    Ref<Label> pointsReceivedLabel;
    Ref<RectTransform> pointsReceivedLabelRect;
    Ref<Image> movementIcon;
    Shared<Sprite> movementUpSprite;
    Shared<Sprite> movementDownSprite;
    Ref<Label> pointsNumberLabel;
    // Null until Populate gives one, and null again after Populate with none. Methods that read it
    // do nothing or answer false in that case.
    Shared<TavoLeaguesParticipantData> currentParticipant;
    Ref<Node> nameContainer;
    Ref<Image> editNameImage;
    Ref<Node> celebrationAnimationParent;
    Color bgColorWhenPromoting{1, 1, 1, 1};
    Color defaultBGColor{1, 1, 1, 1};
    // Rank 1 is the top place. Both ranks are copies taken by Populate and start at 0, before the
    // row holds a participant.
    int tierRank = 0;
    int previousTierRank = 0;
    Ref<ClipPlayer> pointsBadgeAnimationComponent;
    Shared<AnimationClip> pointsBadgeLandAnimation;

    // ---- overridden by the special opponent's row
    virtual void Populate(const Shared<TavoLeaguesTierDefinition>& tier,
                          const Shared<TavoLeaguesParticipantData>& participant);
    // An ordinary row has nothing to do per update and nothing to cancel, yet the list calls both
    // without asking which kind of row it has.
    virtual void DoUpdate(KivoTimeVals) {}
    virtual void HandleLineItemButtonClicked();
    virtual void SetNickname(const std::string& nickname);
    virtual void CancelAnimations() {}

    void UpdateMovementIcon();
    void UpdatePointsReceivedLabel();
    void UpdatePlayerPointsNumberLabel(int points);
    void UpdatePlayerAvatarReward();
    void SetPointsBadgeAnimationClip();
    void SetPointsBadgeActive(bool active);
    void SetMovementIconActive(bool active);
    void SetMovementIconAlpha(float factor);
    void SetPointsBadgeAlpha(float factor);
    void SetPointsReceivedLabelAlpha(float factor);
    void ResetAlphas();
    Shared<KivoAnchoredPositionTweener> GetParticipantRankTransitionTweener(float yPrevious, float yNew, float duration,
                                                                            float delay, TweenEasing easing);
    Shared<KivoGenericTweener> DoCelebrationAnimation(float delay);
    void ClearCelebrationAnimation();
    void SetPromotionZoneColorsIfNeeded();
    void SetItemViewPosition(float y);
    float GetHeight() const;
    int GetRank() const { return tierRank; }
    int GetPreviousRank() const { return previousTierRank; }
    // Sets both ranks alike, so the row shows no change of rank. The list uses it for the divider
    // under the promoting places, which has no participant to take a rank from.
    void OverrideRank(int rank) { tierRank = previousTierRank = rank; }
    bool HasPromoted() const;
    bool ParticipantOutRankedChallenger(const TavoLeaguesHubLeaderboardLineItemView& challenger) const;
    bool ParticipantWasOutRankedByChallenger(const TavoLeaguesHubLeaderboardLineItemView& challenger) const;
    void SetAllButtonsInteractable(bool interactable);
    // The raw pointers do not own their objects and are null when the part is not set.
    RectTransform* GetPointsReceivedLabelRect() const { return pointsReceivedLabelRect.get(); }
    Image* GetPointsBadgeImage() const { return pointsReceivedBadgeImage.get(); }
    ClipPlayer* GetPointsBadgeAnimation() const { return pointsBadgeAnimationComponent.get(); }

  protected:
    /// A template row is its own rect and background unless it names others.
    void OnCreated() override;
    void FindOwnComponents();
};
