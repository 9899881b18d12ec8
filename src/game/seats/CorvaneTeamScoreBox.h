/*
 * Builds the score display of a card table on three levels: a box shows and animates one
 * partnership's scores and pips, an element pairs the ally's and the opponent's box for one
 * layout, and a controller covers the layouts. The upper two levels offer largely the same calls
 * and mostly pick a partnership by a bool. Sequences are split into a getter that hands back
 * tweeners without starting them and a cleanup for when they finish or are cancelled, with the box
 * remembering in its fields what the cleanup needs.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "game/results/CorvaneTeamScorePip.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

// These types are used here just through Ref, Shared or plain pointers, so a declaration is
// enough. A source file that reaches into one of them has to include its header.
class TavoDynamicEventAvatarRewardElement;
class Animator;
class ClipPlayer;
class Button;
class CanvasGroup;
class Image;
class Label;
class Material;
class Node;
class RectTransform;
class RowLayout;
class Template;
class Transform;
struct KivoAudioHook;
class KivoBackgroundDimmer;
class KivoRectTransformSynchronizer;
class KivoGenericTweener;
class KivoOutlineEffect;
class CorvanePlayerBubble;
class KivoTweenSequenceController;
class CorvaneScoreBoxAnimationParameters;
class CorvaneTooltipView;
class CorvaneTeam;

// Each value is written out, so a state inserted in the middle does not shift the numbers of the
// others; EndOfRound stays 8 whatever is added before it.
enum class CorvaneScoreBoxState : int32_t {
    Default = 0,
    BidMet = 1,
    Penalty = 2,
    Bidding = 3,
    BiddingLate = 4,
    Dealing = 5,
    Matchmaking = 6,
    MidGameScore = 7,
    EndOfRound = 8,
    RoundResults = 9,
    GameResults = 10,
};
// The list is kept by hand and repeats the enumerators in the order above. A new state has to be
// added in both places.
ENUM_NAMES(CorvaneScoreBoxState, Default, BidMet, Penalty, Bidding, BiddingLate, Dealing, Matchmaking, MidGameScore,
           EndOfRound, RoundResults, GameResults)

/// A partnership's box on the table: total, last round's score, one pip per trick this round,
/// and its role as makers or defenders.
class CorvaneTeamScoreBox : public Behaviour {
    CORVANE_OBJECT(CorvaneTeamScoreBox, Behaviour)
  public:
    using Easing = KivoTweenerBase::TweenEasing;
    static constexpr const char* GLEAM_POWER_MATERIAL_PROPERTY_NAME = "_GleamPower";
    // A function, unlike the constexpr name above, so the value is obtained at run time by calling
    // it.
    static int GLEAM_POWER_SHADER_PROPERTY_ID();

    // These const members are per box and have no initialiser here, so the constructor must set
    // each one in its initialiser list. They also rule out assigning one box to another.
    const int ANIM_INTRO;
    const int ANIM_OUTRO;
    const int ANIM_MAKER;
    const int ANIM_DEFENDER;
    const int ANIM_RESET;
    const int ANIM_GOAL_MET;
    const int ANIM_SHOW;

    Ref<Animator> animator;
    Ref<Label> teamNameText;
    Ref<Label> currentRoundScoreText;
    Ref<Label> bidProgressText;
    Ref<Label> totalScoreText;
    Ref<CanvasGroup> avatarsCanvasGroup;
    Ref<Image> leftAvatar;
    Ref<Image> rightAvatar;
    // Only the left avatar has an outline part. The right one has no counterpart, so code that
    // treats the two avatars alike must leave this out.
    Ref<KivoOutlineEffect> leftAvatarSpecialOpponentOutlineComponent;
    Ref<TavoDynamicEventAvatarRewardElement> leftAvatarRewardContainer;
    Ref<TavoDynamicEventAvatarRewardElement> rightAvatarRewardContainer;
    std::vector<Ref<CorvaneTeamScorePip>> pips;
    // Index into pips, starting at the first one. It must be below pips.size() before it is used
    // as a subscript; being signed, it turns into a huge unsigned number in a direct comparison
    // with the size if it is ever negative.
    int currentPipIndex = 0;
    Ref<Label> risingPointText;
    Shared<Material> risingPointTextPenaltyMaterialPreset;
    Ref<Image> gleamEffectImage;
    Ref<Image> borderImage;
    Ref<CanvasGroup> badgesCanvasGroup;
    Ref<KivoRectTransformSynchronizer> roundScoreBadgePlaceholder;
    Ref<CanvasGroup> roundScoreDividersCanvasGroup;
    Ref<Node> leaguesPointsContainer;
    Ref<Image> leaguesPointsBadge;
    Ref<Label> leaguesPointsLabel;
    Ref<ClipPlayer> leaguesPointsAnimation;
    bool usesOnlineLevelLabels = false;
    bool usesExpandedOnlineLevelLabels = false;
    Ref<Node> onlineExpandedLevelDivider;
    std::vector<Ref<Node>> onlineLevelContainer;
    std::vector<Ref<Label>> onlineLevelLabels;
    std::vector<Ref<Label>> onlineExpandedLevelLabels;
    Ref<RowLayout> forceNoLevelAvatarLayout;
    std::vector<Ref<Node>> onlineCheckmarks;
    float bidMetStateTextDividerHeight = 0.6f;
    Ref<Animator> explosionAnimator;
    /// The partnership's own bubble, for the emotes of the results screens.
    Ref<CorvanePlayerBubble> teamEmoteBubble;
    Ref<Button> tooltipButton;
    Ref<CorvaneTooltipView> tooltipView;
    Ref<RectTransform> tooltipBounds;
    Ref<KivoBackgroundDimmer> sharedTooltipDimmer;
    CorvaneScoreBoxState currentState = CorvaneScoreBoxState::Default;
    Shared<CorvaneScoreBoxAnimationParameters> animationParams;
    // The defaults from here to defaultRisingPointTextPosition are what the box can go back to
    // after an effect. Until they are assigned the colours are opaque white, so restoring from
    // them too early would paint the border and texts white.
    Color defaultBorderColor{1, 1, 1, 1};
    Color bidMetBorderColor{1, 1, 1, 1};
    Color defaultBidProgressTextColor{1, 1, 1, 1};
    Color defaultCurrentRoundScoreTextColor{1, 1, 1, 1};
    Shared<Material> defaultRisingPointTextMaterial;
    float defaultGleamPower = 1;
    Vector3 defaultRisingPointTextPosition{};
    // The cleanup methods receive just two flags, so the state a sequence started from has to be
    // kept in the box between the getter and the cleanup. Each of the two sequences has its own
    // field, so preparing one does not overwrite the other's.
    CorvaneScoreBoxState bidFailedSequenceFromState = CorvaneScoreBoxState::Default;
    CorvaneScoreBoxState endOfRoundSequenceFromState = CorvaneScoreBoxState::Default;
    bool hasBeenDisabled = false;

    // The flag itself is private, so code outside the class can read the side but not switch it.
    bool isAllyScoreBox() const { return isAllyScoreBox_; }

    CorvaneTeamScoreBox();
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // A box is default constructed first and learns its side, state and parameters here. Before
    // that it reports the opponent's side and the Default state, so nothing that depends on the
    // side should run earlier.
    void Init(bool isAlly, CorvaneScoreBoxState initialState, Shared<CorvaneScoreBoxAnimationParameters> params);
    void SetScoreBoxState(CorvaneScoreBoxState state);
    void SetupTeamTotalScoreState(bool alsoSetInGameScorebox);
    // There is no separate path for the round score: this runs the whole total score setup with
    // the flag set, so a change to that method changes this call too.
    void SetCurrentRoundScore() { SetupTeamTotalScoreState(true); }
    /// Pips and the next pip from this round's tricks, after a change the box did not see.
    void SetPipsFromTricksTaken(int tricks);
    void ResetPips();
    void SetAnchorPosition(Vector2 anchor);
    void PlayIntroAnim();
    void PlayOutroAnim();
    void ResetAnim();
    void PlayGoalMetAnim();
    void PlayShowAnim();
    void PlayMakerAnim();
    void PlayDefenderAnim();
    void PlayPipOnAnim();
    void OnShowTooltip();
    /// The tooltip's rectangle moved to stand centred over the box, or under it when the box stands in
    /// the upper half of the bounds.
    void PlaceTooltipBesideBox();
    void UpdateScoreBoxTeamName();
    void SetBidProgressText(const std::string&) {}
    void SetInnerLabelText(const std::string&) {}
    void SetLeaguesPointsText(const std::string& text);
    float PlayLeaguesPointsAnimation();
    void SetLeaguesPointsAnimationEnd();
    void SetVisibilityOfOnlineLevelContainers(bool visible);
    void SetupOnlineLevelLabels();
    void SetVisibilityOfOnlineCheckmarks(bool visible);
    void SetVisibilityOfOnlineCheckmarkForPlayerIndex(int playerIndex, bool visible);

    // ---- tweened sequences (not started; the caller runs them)
    Shared<KivoTweenerBase> GetPulseElementTween(Transform* transform, float scale, float duration, float delay,
                                                 Easing easing);
    // This and the next take the same arguments as GetPulseElementTween except the transform,
    // because the element to pulse is fixed by the method.
    Shared<KivoTweenerBase> GetRoundScoreTextPulseTween(float scale, float duration, float delay, Easing easing);
    Shared<KivoTweenerBase> GetBidProgressTextPulseTween(float scale, float duration, float delay, Easing easing);
    // Takes a number and no material, so the caller cannot choose the look. GetRisingTextTween is
    // the one to use for free text or a given material.
    Shared<KivoGenericTweener> GetRisingPointTextTween(int points, float deltaHeight, float duration, float delay,
                                                       Easing easing);
    Shared<KivoGenericTweener> GetRisingTextTween(const std::string& text, float deltaHeight, float duration,
                                                  float delay, Easing easing, Shared<Material> material);
    /// "+2", "-2", "+0".
    static std::string FormatRisingPoints(int points);
    std::vector<Shared<KivoTweenerBase>> GetBidMetSequenceTweens();
    // The two flags are separate so that three endings can be told apart: false, false for a
    // normal finish, true, false for a cancel, and true, true for a cancel caused by an undo.
    void OnBidMetSequenceCleanup(bool isCancelled, bool isUndo);
    // Both trailing arguments may be left out. A missing startDelay is distinct from a delay of 0,
    // and the sound hook is a bare pointer that may be null and whose lifetime stays with the
    // caller.
    std::vector<Shared<KivoTweenerBase>> GetBidFailedSequenceTweens(CorvaneScoreBoxState fromState,
                                                                    KivoAudioHook* soundHook = nullptr,
                                                                    std::optional<float> startDelay = {});
    void OnBidFailedSequenceCleanup(bool isCancelled, bool isUndo);
    std::vector<Shared<KivoTweenerBase>> GetEndOfRoundSequenceTweens(CorvaneScoreBoxState fromState, float delay);
    void OnEndOfRoundSequenceCleanup(bool isCancelled, bool isUndo);
    Shared<KivoGenericTweener> GetRoundResultsTransitionTween(float duration, float delay, Easing easing);
    // Unlike the other cleanups this one gets no flags, so it cannot tell a finished transition
    // from a cancelled one.
    void CleanupRoundResultsTweens();

    // No field of this class holds the team, so it is found at the time of the call. The const
    // covers the box alone: the returned pointer allows changes to the team.
    CorvaneTeam* team() const;

  private:
    void SetGleamPower(float power);
    void SetBorderColor(const Color& color);
    bool isAllyScoreBox_ = false;
    Vector3 transitionStartPosition_{};
    Vector2 transitionStartSize_{};
};

/// One layout's pair of score boxes.
class CorvaneTeamScoreBoxElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(CorvaneTeamScoreBoxElement, Behaviour)
  public:
    KivoLayout _layoutType;
    // Each side has its own template, and nothing here makes the two carry the same parts.
    Shared<Template> allyScoreBoxPrefab;
    Shared<Template> opponentScoreBoxPrefab;
    Ref<CorvaneTeamScoreBox> allyScoreBox;
    Ref<CorvaneTeamScoreBox> opponentScoreBox;
    // One controller per side, so one partnership's sequence can run or stop without touching the
    // other's.
    Shared<KivoTweenSequenceController> allyTweenSequenceController;
    Shared<KivoTweenSequenceController> opponentTweenSequenceController;
    // Shared handles to tweeners outside the two side sequences, which enter through
    // StartMiscTweener. A tweener started elsewhere is not in this list and cannot be reached
    // through it for cancelling.
    std::vector<Shared<KivoTweenerBase>> activeMiscTweeners;
    /// The table's tooltip parts, handed to each box whose template has none: a box made from its own
    /// template cannot point at the table around it.
    Ref<CorvaneTooltipView> tooltipView;
    Ref<RectTransform> tooltipBounds;
    Ref<KivoBackgroundDimmer> sharedTooltipDimmer;

    // Returns a reference to the field, so it shows later changes to _layoutType and must not
    // outlive the element.
    const KivoLayout& layoutType() const override { return _layoutType; }

    void Init(const Shared<CorvaneScoreBoxAnimationParameters>& params);
    CorvaneTeamScoreBox* GetBox(bool isAllyTeam) const;
    void SetAllyScoreBoxState(CorvaneScoreBoxState state);
    void SetOpponentScoreBoxState(CorvaneScoreBoxState state);
    void SetTeamScoreBoxState(bool isAllyTeam, CorvaneScoreBoxState state);
    void SetVisibilityForAllScoreBoxes(bool visible);
    void SetScoreBoxAnchorPositions(Vector2 ally, Vector2 opponent);
    /// Both boxes drawn at this share of their size; anchors keep their screen meaning. `canvas` is the
    /// size the boxes' parent spans, which may not have been laid out yet after a turn of the screen.
    void SetScoreBoxScale(float scale, Vector2 canvas);
    void SetCurrentRoundScore(bool isAllyTeam);
    void ResetAnimation(bool isAllyTeam);
    void PlayShowAnimation(bool isAllyTeam);
    void PlaySetMakerAnimation(bool isAllyTeam);
    void PlaySetDefenderAnimation(bool isAllyTeam);
    void PlayPipOnAnimation(bool isAllyTeam);
    void PlayIntroAnimation(bool isAllyTeam);
    void PlayOutroAnimation(bool isAllyTeam);
    RectTransform* GetTeamScoreBoxTransform(bool isAllyTeam) const;
    // Screen and canvas positions are different coordinate spaces for the same box. Their numbers
    // can differ once the canvas is scaled, so do not mix the two in one calculation.
    Vector3 GetTeamScoreBoxScreenPosition(bool isAllyTeam) const;
    Vector3 GetTeamScoreBoxCanvasPosition(bool isAllyTeam) const;
    // This and the next fix the flag, true for the ally and false for the opponent, so both go
    // through the same lookup.
    RectTransform* GetAllyTeamScoreBoxTransform() const { return GetTeamScoreBoxTransform(true); }
    RectTransform* GetOpponentTeamScoreBoxTransform() const { return GetTeamScoreBoxTransform(false); }
    void StartMiscTweener(const Shared<KivoTweenerBase>& tweener);
    void CancelAllCurrentAnimations(bool isUndoCancel);
    float PerformEndOfRoundAnimation(bool isAllyTeam, CorvaneScoreBoxState fromState, float delay);
};

/// The two partnerships' score boxes of every layout.
class CorvaneTeamScoreBoxController : public KivoMultiLayoutUI<CorvaneTeamScoreBoxElement>, public KivoIPersistentUI {
    CORVANE_OBJECT(CorvaneTeamScoreBoxController, Behaviour)
  public:
    // The same type that an element's Init takes and a box stores, so one object can serve the
    // boxes of different layouts.
    Shared<CorvaneScoreBoxAnimationParameters> animationParams;

    /// The table's controller, the last one initialised.
    static CorvaneTeamScoreBoxController* gameInstance();

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void CancelAllCurrentAnimations(bool isUndoCancel);
    // Neither this nor the calls like it take a layout, so the caller does not need to know which
    // pair is on screen.
    void SetTeamScoreBoxState(bool isAllyTeam, CorvaneScoreBoxState state);
    void SetAllyScoreBoxState(CorvaneScoreBoxState state);
    void SetOpponentScoreBoxState(CorvaneScoreBoxState state);
    void SetVisibilityForAllScoreBoxes(bool visible);
    void SetScoreBoxAnchorPositions(Vector2 ally, Vector2 opponent);
    void SetScoreBoxScale(float scale, Vector2 canvas);
    // No score is passed in, so it has to come from the game's own data. Update that data before
    // calling.
    void SetCurrentRoundScoreText(bool isAllyTeam);
    void SetBidProgressText(bool, const std::string&) {}
    void SetInnerLabelText(bool, const std::string&) {}
    /// After an undo the pips follow the tricks the partnerships hold again.
    void UpdateAllTeamScoreBoxes(bool isUndo, bool loadFromSerializedData);
    // The arguments are bools around one int, and these convert into each other silently, so a
    // wrong order still compiles. Passing true, 2 for the last two gives a scoreModifier of 1 and
    // endOfTrick true.
    void UpdateTeamScoreBox(bool isAllyTeam, bool shouldAnimate, bool isUndo, bool loadFromSerializedData,
                            int scoreModifier, bool endOfTrick);
    void PlaySetMakerAnimation(bool isAllyTeam);
    void PlaySetDefenderAnimation(bool isAllyTeam);
    void PlayIntroAnimation(bool isAllyTeam);
    void PlayOutroAnimation(bool isAllyTeam);
    void PlayShowAnimation(bool isAllyTeam);
    void ResetAnimation(bool isAllyTeam);
    void PlayIntroAnimationForAllScoreBoxes();
    void PlayOutroAnimationForAllScoreBoxes();
    void PlayShowAnimationForAllScoreBoxes();
    void PlayResetAnimationForAllScoreBoxes();
    // Each layout has its own pair of boxes, so a pointer kept across a layout change may belong
    // to a box of the previous layout. Ask again after a change.
    RectTransform* GetTeamScoreBoxTransform(bool isAllyTeam) const;
    Vector3 GetTeamScoreBoxScreenPosition(bool isAllyTeam) const;
    Vector3 GetTeamScoreBoxCanvasPosition(bool isAllyTeam) const;
    void CancelOpponentScoreBoxEmote() {}
    // fromState and delay are the two values GetEndOfRoundSequenceTweens asks for; the starting
    // state is passed explicitly rather than taken from the box's currentState.
    float PerformEndOfRoundAnimation(bool isAllyTeam, CorvaneScoreBoxState fromState, float delay);
};
