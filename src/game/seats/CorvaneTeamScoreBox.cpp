/*
 * Fills, animates and positions a pair of score boxes, one for the allied team and one for its
 * opponents, in each screen layout of a card table. The controller sits on top: it sends state,
 * visibility, anchors and scale to each layout's element, while animations, updates and position
 * queries go to the displayed element alone. An element instantiates its two boxes from prefabs
 * and picks between them by an ally flag. A box reads scores and tricks from the game logic when
 * asked and keeps its own state and the index of the next pip to fill. The controller's Init comes
 * first, since it has the boxes made and registers the instance that gameInstance returns.
 */
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/seats/CorvanePlayerBubble.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LinearLayout.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneScore.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelTeam.h"
#include "game/seats/CorvaneScoreBoxAnimationParameters.h"
#include "game/seats/CorvaneSeatsSupport.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneTooltipView.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/TavoOnlineAppAttachment.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/effects/KivoOutlineEffect.h"
#include "ui/widgets/layout/KivoLayoutHelpers.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/RectTransformExtensions.h"

// Each quoted name is tied to a member by hand, so renaming a member leaves its quoted name as it
// was, and a new member needs a line of its own here.
REFLECT(CorvaneScoreBoxAnimationParameters) {
    using P = CorvaneScoreBoxAnimationParameters;
    r.Field("_scoreUpdatePulseScale", &P::_scoreUpdatePulseScale);
    r.Field("_scoreUpdatePulseDuration", &P::_scoreUpdatePulseDuration);
    r.Field("_scoreUpdatePulseEaseType", &P::_scoreUpdatePulseEaseType);
    r.Field("_risingTextDeltaHeight", &P::_risingTextDeltaHeight);
    r.Field("_risingTextEffectDuration", &P::_risingTextEffectDuration);
    r.Field("_risingTextEffectEaseType", &P::_risingTextEffectEaseType);
    // These three are structs bound as a whole; their inner fields have their own REFLECT_STRUCT
    // tables below.
    r.Field("_bidMetAnimationParameters", &P::_bidMetAnimationParameters);
    r.Field("_bidFailedAnimationParameters", &P::_bidFailedAnimationParameters);
    r.Field("_sandbagAnimationParameters", &P::_sandbagAnimationParameters);
}

REFLECT_STRUCT(BidMetAnimationParameters) {
    using B = BidMetAnimationParameters;
    r.Field("firstPulseDuration", &B::firstPulseDuration);
    r.Field("firstPulseScaleFactor", &B::firstPulseScaleFactor);
    r.Field("firstPulseEaseType", &B::firstPulseEaseType);
    r.Field("transformationStartDelay", &B::transformationStartDelay);
    r.Field("transformationDuration", &B::transformationDuration);
    r.Field("transformationEaseType", &B::transformationEaseType);
    r.Field("secondPulseStartDelay", &B::secondPulseStartDelay);
    r.Field("secondPulseDuration", &B::secondPulseDuration);
    r.Field("secondPulseChangeTextDelay", &B::secondPulseChangeTextDelay);
    r.Field("secondPulseScaleFactor", &B::secondPulseScaleFactor);
    r.Field("secondPulseEaseType", &B::secondPulseEaseType);
}

REFLECT_STRUCT(BidFailedAnimationParameters) {
    using B = BidFailedAnimationParameters;
    r.Field("startDelay", &B::startDelay);
    r.Field("fadeDuration", &B::fadeDuration);
    r.Field("fadeEaseType", &B::fadeEaseType);
    r.Field("endDelay", &B::endDelay);
}

REFLECT_STRUCT(SandbagAnimationParameters) {
    using B = SandbagAnimationParameters;
    r.Field("takeSandbagPulseScale", &B::takeSandbagPulseScale);
    r.Field("takeSandbagPulseDuration", &B::takeSandbagPulseDuration);
    r.Field("takeSandbagPulseEaseType", &B::takeSandbagPulseEaseType);
    r.Field("popInDuration", &B::popInDuration);
    r.Field("popInEaseType", &B::popInEaseType);
    r.Field("popOutEaseType", &B::popOutEaseType);
}

REFLECT(CorvaneTeamScoreBox) {
    r.RequireTransform<RectTransform>();
    using B = CorvaneTeamScoreBox;
    r.Field("animator", &B::animator);
    r.Field("teamNameText", &B::teamNameText);
    r.Field("currentRoundScoreText", &B::currentRoundScoreText);
    r.Field("bidProgressText", &B::bidProgressText);
    r.Field("totalScoreText", &B::totalScoreText);
    r.Field("avatarsCanvasGroup", &B::avatarsCanvasGroup);
    r.Field("leftAvatar", &B::leftAvatar);
    r.Field("rightAvatar", &B::rightAvatar);
    r.Field("leftAvatarSpecialOpponentOutlineComponent", &B::leftAvatarSpecialOpponentOutlineComponent);
    r.Field("leftAvatarRewardContainer", &B::leftAvatarRewardContainer);
    r.Field("rightAvatarRewardContainer", &B::rightAvatarRewardContainer);
    r.Field("pips", &B::pips);
    r.Field("risingPointText", &B::risingPointText);
    r.Field("risingPointTextPenaltyMaterialPreset", &B::risingPointTextPenaltyMaterialPreset);
    r.Field("gleamEffectImage", &B::gleamEffectImage);
    r.Field("borderImage", &B::borderImage);
    r.Field("badgesCanvasGroup", &B::badgesCanvasGroup);
    r.Field("roundScoreBadgePlaceholder", &B::roundScoreBadgePlaceholder);
    r.Field("roundScoreDividersCanvasGroup", &B::roundScoreDividersCanvasGroup);
    r.Field("leaguesPointsContainer", &B::leaguesPointsContainer);
    r.Field("leaguesPointsBadge", &B::leaguesPointsBadge);
    r.Field("leaguesPointsLabel", &B::leaguesPointsLabel);
    r.Field("leaguesPointsAnimation", &B::leaguesPointsAnimation);
    r.Field("usesOnlineLevelLabels", &B::usesOnlineLevelLabels);
    r.Field("usesExpandedOnlineLevelLabels", &B::usesExpandedOnlineLevelLabels);
    r.Field("onlineExpandedLevelDivider", &B::onlineExpandedLevelDivider);
    r.Field("onlineLevelContainer", &B::onlineLevelContainer);
    r.Field("onlineLevelLabels", &B::onlineLevelLabels);
    r.Field("onlineExpandedLevelLabels", &B::onlineExpandedLevelLabels);
    r.Field("forceNoLevelAvatarLayout", &B::forceNoLevelAvatarLayout);
    r.Field("onlineCheckmarks", &B::onlineCheckmarks);
    r.Field("bidMetStateTextDividerHeight", &B::bidMetStateTextDividerHeight);
    r.Field("explosionAnimator", &B::explosionAnimator);
    r.Field("teamEmoteBubble", &B::teamEmoteBubble);
    r.Field("tooltipButton", &B::tooltipButton);
    // This and the next two may be left empty on a box: CorvaneTeamScoreBoxElement::Init fills
    // whichever is unset from its own fields of the same names.
    r.Field("tooltipView", &B::tooltipView);
    r.Field("tooltipBounds", &B::tooltipBounds);
    r.Field("sharedTooltipDimmer", &B::sharedTooltipDimmer);
    r.Field("defaultBorderColor", &B::defaultBorderColor);
    r.Field("bidMetBorderColor", &B::bidMetBorderColor);
    r.Field("defaultBidProgressTextColor", &B::defaultBidProgressTextColor);
    r.Field("defaultCurrentRoundScoreTextColor", &B::defaultCurrentRoundScoreTextColor);
    r.Field("defaultRisingPointTextMaterial", &B::defaultRisingPointTextMaterial);
    r.Field("defaultGleamPower", &B::defaultGleamPower);
    r.Field("defaultRisingPointTextPosition", &B::defaultRisingPointTextPosition);
}

REFLECT(CorvaneTeamScoreBoxElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    using E = CorvaneTeamScoreBoxElement;
    r.Field("_layoutType", &E::_layoutType);
    r.Field("allyScoreBoxPrefab", &E::allyScoreBoxPrefab);
    r.Field("opponentScoreBoxPrefab", &E::opponentScoreBoxPrefab);
    r.Field("tooltipView", &E::tooltipView);
    r.Field("tooltipBounds", &E::tooltipBounds);
    r.Field("sharedTooltipDimmer", &E::sharedTooltipDimmer);
}

REFLECT(CorvaneTeamScoreBoxController) {
    r.RequireTransform<RectTransform>();
    using C = CorvaneTeamScoreBoxController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("animationParams", &C::animationParams);
}

namespace {
constexpr auto RESULTS_TEAM_LABEL_TEXT1 = LocKey::GameKey("RESULTS_TEAM_LABEL_TEXT1");
constexpr auto RESULTS_TEAM_LABEL_TEXT2 = LocKey::GameKey("RESULTS_TEAM_LABEL_TEXT2");
// These two titles serve twice, as the tooltip's heading and as the team name in
// UpdateScoreBoxTeamName, so a change of key shows in both places.
constexpr auto TOOLTIP_TITLE_MAKER = LocKey::GameKey("TOOLTIP_TITLE_MAKER");
constexpr auto TOOLTIP_TITLE_DEFENDER = LocKey::GameKey("TOOLTIP_TITLE_DEFENDER");
constexpr auto TOOLTIP_SUBTEXT_MAKER = LocKey::GameKey("TOOLTIP_SUBTEXT_MAKER");
constexpr auto TOOLTIP_SUBTEXT_DEFENDER = LocKey::GameKey("TOOLTIP_SUBTEXT_DEFENDER");

// Switches the whole node that carries the component, so whatever else sits on that node goes with
// it. A null component is skipped, which lets callers pass references that were never assigned.
void SetActive(Component* component, bool active) {
    if (component) component->node().SetActive(active);
}

// Null while there is no game logic or the logic holds no score; callers must test the result.
CorvaneScore* Score() {
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    return logic ? logic->score.get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- CorvaneTeamScoreBox

int CorvaneTeamScoreBox::GLEAM_POWER_SHADER_PROPERTY_ID() {
    // The lookup runs on the first call rather than at program start, and later calls reuse the
    // id.
    static const int id = Shader::PropertyToID(GLEAM_POWER_MATERIAL_PROPERTY_NAME);
    return id;
}

// These strings must match the trigger names set up in the animator, because the Play methods hand
// only the hashes to SetTrigger.
CorvaneTeamScoreBox::CorvaneTeamScoreBox()
    : ANIM_INTRO(Animator::StringToHash("Intro")),
      ANIM_OUTRO(Animator::StringToHash("Outro")),
      ANIM_MAKER(Animator::StringToHash("Maker")),
      ANIM_DEFENDER(Animator::StringToHash("Defender")),
      ANIM_RESET(Animator::StringToHash("Reset")),
      ANIM_GOAL_MET(Animator::StringToHash("GoalMet")),
      ANIM_SHOW(Animator::StringToHash("Show")) {}

void CorvaneTeamScoreBox::OnCreated() {
    // An animator that was assigned beforehand is kept; otherwise one on the same node is taken.
    // With neither, the animation methods do nothing.
    if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
    // The outline is switched off only while the box is still in its Default state; a box that has
    // already been given another state keeps the outline as it is.
    if (leftAvatarSpecialOpponentOutlineComponent && currentState == CorvaneScoreBoxState::Default)
        leftAvatarSpecialOpponentOutlineComponent->setEnabled(false);
    if (tooltipView) tooltipView->node().SetActive(false);
}

void CorvaneTeamScoreBox::OnDisabled() {
    // Only a disable during a game is remembered, so OnEnabled has nothing to restore after one
    // that happens outside a game.
    if (corvane_seats::IsGameInProgress()) hasBeenDisabled = true;
}

// Brings back a box that was hidden during a game: its role trigger is sent again, its scores and
// possibly its pips are refilled, and then it is shown. An enable without such a disable before it
// skips all of this.
void CorvaneTeamScoreBox::OnEnabled() {
    if (hasBeenDisabled) {
        if (corvane_seats::IsGameInProgress()) {
            if (CorvaneTeam* t = team()) {
                // The role is read from the team now, not remembered from before the disable, so a
                // role that changed while the box was hidden comes out right.
                if (t->teamType() == TeamType::Defender) PlayDefenderAnim();
                if (t->teamType() == TeamType::Maker) PlayMakerAnim();
            }
            // The popups' boxes show no trick markers of the table's: covering one must not fill them.
            const bool popup = currentState == CorvaneScoreBoxState::MidGameScore ||
                               currentState == CorvaneScoreBoxState::RoundResults ||
                               currentState == CorvaneScoreBoxState::GameResults;
            SetupTeamTotalScoreState(!popup);
        }
        // Show is sent even if the game ended while the box was hidden; only the role and the
        // scores above need a game in progress.
        PlayShowAnim();
    }
    // Cleared on each enable, so one disable leads to one restore at most.
    hasBeenDisabled = false;
}

// The team is looked up on each call and never stored, so no pointer outlives a change of game
// logic. The answer depends on isAllyScoreBox_, which Init sets, and is null when there is no game
// logic.
CorvaneTeam* CorvaneTeamScoreBox::team() const {
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    if (!logic) return nullptr;
    return isAllyScoreBox_ ? logic->GetAllyTeam() : logic->GetOpponentTeam();
}

void CorvaneTeamScoreBox::Init(bool isAlly, CorvaneScoreBoxState initialState,
                               Shared<CorvaneScoreBoxAnimationParameters> params) {
    currentPipIndex = 0;
    // The side must be known before SetScoreBoxState runs, because that call already reads the
    // score strings and the tricks of the team that this flag selects.
    isAllyScoreBox_ = isAlly;
    animationParams = std::move(params);
    SetScoreBoxState(initialState);
    if (tooltipButton) {
        // Clearing first keeps a second Init from making one click open the tooltip twice. It also
        // drops listeners that others have added to this button.
        tooltipButton->onClick.RemoveAllListeners();
        tooltipButton->onClick.AddListener(Delegate<void()>(this, &CorvaneTeamScoreBox::OnShowTooltip));
    }
}

// Sets the box up for a phase of the game. There is no early return for an unchanged state, so
// passing the same one again repeats the whole setup and refreshes the texts.
void CorvaneTeamScoreBox::SetScoreBoxState(CorvaneScoreBoxState state) {
    switch (state) {
        case CorvaneScoreBoxState::Dealing:
            // Dealing need not end with empty pips: after the reset, the setup call fills them
            // again from the team's tricks. With five pips and two tricks taken, two are filled
            // and currentPipIndex is 2.
            currentPipIndex = 0;
            ResetPips();
            SetupTeamTotalScoreState(true);
            break;
        case CorvaneScoreBoxState::Matchmaking:
            SetupTeamTotalScoreState(true);
            break;
        case CorvaneScoreBoxState::MidGameScore:
            SetVisibilityOfOnlineLevelContainers(false);
            SetupTeamTotalScoreState(false);
            break;
        case CorvaneScoreBoxState::EndOfRound:
        case CorvaneScoreBoxState::RoundResults:
        case CorvaneScoreBoxState::GameResults:
            SetActive(currentRoundScoreText.get(), true);
            SetVisibilityOfOnlineLevelContainers(false);
            // False refreshes the two score texts but leaves the pips and currentPipIndex alone.
            SetupTeamTotalScoreState(false);
            break;
        default:
            break;
    }
    // The badges are hidden on each change of state, including those states that have no case of
    // their own above.
    if (badgesCanvasGroup) badgesCanvasGroup->node().SetActive(false);
    // Stored last, so code that runs during the setup above still sees the previous state.
    currentState = state;
}

// Refreshes the total and the round score in both modes; the flag decides only whether the pips
// follow. Without a score object the texts keep what they show.
void CorvaneTeamScoreBox::SetupTeamTotalScoreState(bool alsoSetInGameScorebox) {
    CorvaneScore* score = Score();
    if (totalScoreText && score) totalScoreText->setText(score->GetTeamTotalScoreString(isAllyScoreBox_));
    if (currentRoundScoreText && score) currentRoundScoreText->setText(score->GetTeamRoundScoreString(isAllyScoreBox_));
    if (!alsoSetInGameScorebox || pips.empty()) return;
    int tricks = 0;
    if (CorvaneTeam* t = team()) {
        tricks = t->combinedTricksTaken();
        // A zero count falls back to the serialized one. With 0 held now and 3 serialized, three
        // pips are filled; with 2 held now, the serialized value is not consulted.
        if (tricks == 0) tricks = t->lastSerializedLastRoundTricksTaken;
    }
    SetPipsFromTricksTaken(tricks);
}

void CorvaneTeamScoreBox::SetPipsFromTricksTaken(int tricks) {
    // Everything is cleared first because the loop below only fills: going from four tricks to two
    // would otherwise leave the third and fourth pips lit.
    ResetPips();
    // Keeps the loop inside the list. With five pips, a count of 7 becomes 5 and a count of -1
    // becomes 0.
    tricks = std::clamp(tricks, 0, static_cast<int>(pips.size()));
    for (int i = 0; i < tricks; ++i)
        if (pips[i]) pips[i]->PlayFillAnimation(false);
    // The index names the next pip to fill, so PlayPipOnAnim carries on from here. An unassigned
    // pip still counts as a place.
    currentPipIndex = tricks;
}

// Clears only the pips' look. currentPipIndex is left to the caller, which must set it to match,
// as SetScoreBoxState and SetPipsFromTricksTaken do.
void CorvaneTeamScoreBox::ResetPips() {
    for (auto& pip : pips)
        if (pip) pip->Reset();
}

void CorvaneTeamScoreBox::SetAnchorPosition(Vector2 anchor) {
    // Giving the same point as both anchors pins the box to one spot of its parent, so it does not
    // stretch with the parent's size.
    if (auto* rect = node().transformAs<RectTransform>()) rect->setAnchors(anchor, anchor);
}

// This method and the six after it each set one trigger and return at once. They report no length,
// and nothing tells the caller when the animation ends.
void CorvaneTeamScoreBox::PlayIntroAnim() {
    if (animator) animator->SetTrigger(ANIM_INTRO);
}
void CorvaneTeamScoreBox::PlayOutroAnim() {
    if (animator) animator->SetTrigger(ANIM_OUTRO);
}
void CorvaneTeamScoreBox::ResetAnim() {
    if (animator) animator->SetTrigger(ANIM_RESET);
}
void CorvaneTeamScoreBox::PlayGoalMetAnim() {
    if (animator) animator->SetTrigger(ANIM_GOAL_MET);
}
void CorvaneTeamScoreBox::PlayShowAnim() {
    if (animator) animator->SetTrigger(ANIM_SHOW);
}
void CorvaneTeamScoreBox::PlayMakerAnim() {
    if (animator) animator->SetTrigger(ANIM_MAKER);
}
void CorvaneTeamScoreBox::PlayDefenderAnim() {
    if (animator) animator->SetTrigger(ANIM_DEFENDER);
}

void CorvaneTeamScoreBox::PlayPipOnAnim() {
    // The trick counts as soon as it is won; a box shown again while it was being gathered (a turn
    // of the device, a covering view) has filled its pip already.
    if (CorvaneTeam* t = team(); t && currentPipIndex >= t->combinedTricksTaken()) return;
    if (currentPipIndex < 0 || currentPipIndex >= static_cast<int>(pips.size())) {
        KivoLogger::LogError("Accessing scorebox pip with invalid index: " + std::to_string(currentPipIndex));
        return;
    }
    if (CorvaneAudioHooks* hooks = corvane_seats::Hooks()) {
        // Each side has its own list of sounds, indexed by pip, so successive tricks can sound
        // different. A list shorter than the pips only costs the sound; the pip is still filled.
        auto& list = isAllyScoreBox_ ? hooks->allyScorePipSound : hooks->opponentScorePipSound;
        if (currentPipIndex < static_cast<int>(list.size())) list[currentPipIndex].Play();
    }
    if (pips[currentPipIndex]) pips[currentPipIndex]->PlayFillAnimation(true);
    // Advances even when the pip at this place is unassigned, so later tricks keep their own
    // places.
    ++currentPipIndex;
    PlayGoalMetAnim();
}

// Runs on a click of tooltipButton. It may refuse, and it picks the wording from the team's role
// at that moment.
void CorvaneTeamScoreBox::OnShowTooltip() {
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    CorvaneModelGame* model = corvane_seats::Model();
    // In a tutorial deal the tooltip stays shut for games of fewer than five rounds: 4 is refused,
    // 5 is let through. Without a model this rule does not apply.
    if (logic && logic->IsTutorialDeal() && model && model->numberOfRounds() < 5) return;
    CorvaneUIManager* ui = corvane_seats::UIManager();
    if (ui && ui->biddingController && ui->IsViewDisplayed(ui->biddingController.get())) return;
    // Hints go only after the two refusals above, so a refused click leaves them standing. They
    // are cleared even when the box turns out to have no tooltip to show.
    if (logic && logic->hintManager) logic->hintManager->ClearHints(true, true, false, true);
    if (!tooltipView || !tooltipBounds) return;
    CorvaneTeam* t = team();
    // A missing team counts as not being the maker, so the defender's wording is the fallback.
    const bool maker = t && t->teamType() == TeamType::Maker;
    const std::string heading = KivoLocalization::Get(maker ? TOOLTIP_TITLE_MAKER : TOOLTIP_TITLE_DEFENDER);
    const std::string text = KivoLocalization::Get(maker ? TOOLTIP_SUBTEXT_MAKER : TOOLTIP_SUBTEXT_DEFENDER);
    // Worked out afresh at each opening, since both boxes of a layout can share one tooltip view
    // and it may still sit beside the other box.
    PlaceTooltipBesideBox();
    tooltipView->Init(*tooltipBounds, sharedTooltipDimmer.get(), tooltipButton.get(), heading, text, true, true);
}

namespace {
// An upright box in world units, with y growing upwards, so that rectangles under different
// parents can be compared directly.
struct WorldBox {
    float minX, minY, maxX, maxY;
    float centreX() const { return (minX + maxX) / 2; }
    float centreY() const { return (minY + maxY) / 2; }
};

WorldBox WorldBoxOf(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    // Starting from a real corner rather than from zeros matters: a box that lies wholly away from
    // the origin would otherwise be stretched to reach it.
    WorldBox b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    // Taking the extremes over all the corners, without relying on their order, gives the right
    // bounds for a rotated or mirrored rectangle too.
    for (const Vector3& p : corners) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// Between the box and its tooltip, as a share of the box's height.
constexpr float kTooltipGapShare = 0.08f;
}  // namespace

void CorvaneTeamScoreBox::PlaceTooltipBesideBox() {
    // One pair of boxes serves every shape of the table, at its top on some and at its bottom on others,
    // so the side with the room is found here; the tooltip keeps itself inside the bounds sideways.
    auto* tip = tooltipView ? tooltipView->node().transformAs<RectTransform>() : nullptr;
    auto* box = node().transformAs<RectTransform>();
    // The bounds are needed as well as the two rectangles, because the side is chosen by comparing
    // the box with their middle.
    if (!tip || !box || !tooltipBounds) return;
    const WorldBox b = WorldBoxOf(*box), t = WorldBoxOf(*tip), area = WorldBoxOf(*tooltipBounds);
    // A box above the middle of the bounds gets its tooltip underneath; one exactly at the middle
    // or lower gets it on top.
    const bool below = b.centreY() > area.centreY();
    const float gap = (b.maxY - b.minY) * kTooltipGapShare;
    // Example for below: a box from y 100 to 150 has a gap of 50 * 0.08 = 4. A tooltip now at 0 to
    // 30 moves by (100 - 4) - 30 = 66 and ends at 66 to 96, with its top edge 4 under the box.
    const float dy = below ? (b.minY - gap) - t.maxY : (b.maxY + gap) - t.minY;
    // Moving by a difference, rather than setting an absolute position, makes the result
    // independent of the tooltip's pivot.
    tip->setPosition(tip->position() + Vector3{b.centreX() - t.centreX(), dy, 0});
}

void CorvaneTeamScoreBox::UpdateScoreBoxTeamName() {
    if (!teamNameText) return;
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    CorvaneTeam* ally = logic ? logic->GetAllyTeam() : nullptr;
    // Both boxes decide from the allied team alone, so their names are always opposite. If that
    // team is missing or is not the maker, the ally box reads as defender and the opponent box as
    // maker.
    const bool allyMakers = ally && ally->teamType() == TeamType::Maker;
    const bool showMaker = isAllyScoreBox_ ? allyMakers : !allyMakers;
    teamNameText->setText(KivoLocalization::Get(showMaker ? TOOLTIP_TITLE_MAKER : TOOLTIP_TITLE_DEFENDER));
}

void CorvaneTeamScoreBox::SetLeaguesPointsText(const std::string& text) {
    if (leaguesPointsLabel) leaguesPointsLabel->setText(text);
}

// Starts the clip and returns its length so that the caller can time what follows. Zero means that
// there was no container, no clip or no state to play.
float CorvaneTeamScoreBox::PlayLeaguesPointsAnimation() {
    if (!leaguesPointsContainer) return 0;
    leaguesPointsContainer->SetActive(true);
    // The points take the total's place as they come in, not only once they have landed.
    SetActive(totalScoreText.get(), false);
    // By now the container is shown and the total hidden, so a box without a clip still ends up
    // showing the points, only without the movement.
    if (!leaguesPointsAnimation || !leaguesPointsAnimation->clip) return 0;
    leaguesPointsAnimation->Play();
    ClipState* state = leaguesPointsAnimation->state(leaguesPointsAnimation->clip->name());
    return state ? state->length() : 0;
}

void CorvaneTeamScoreBox::SetLeaguesPointsAnimationEnd() {
    if (leaguesPointsContainer) leaguesPointsContainer->SetActive(true);
    // A box whose animation never ran (the layout that a turn of the device brings in) jumps to its end too,
    // rather than showing the points at the clip's first, hidden frame.
    if (leaguesPointsAnimation && leaguesPointsAnimation->clip) {
        if (!leaguesPointsAnimation->isPlaying()) leaguesPointsAnimation->Play();
        if (ClipState* state = leaguesPointsAnimation->state(leaguesPointsAnimation->clip->name()))
            state->setNormalizedTime(1);
        // Time 1 is the end of the clip. Sample applies that pose at once and has to come before
        // Stop, after which the clip no longer drives the box.
        leaguesPointsAnimation->Sample();
        leaguesPointsAnimation->Stop();
    }
    // Done with or without a clip, so the box ends with the points in place of the total either
    // way.
    SetActive(totalScoreText.get(), false);
}

void CorvaneTeamScoreBox::SetVisibilityOfOnlineLevelContainers(bool visible) {
    for (auto& n : onlineLevelContainer)
        if (n) n->SetActive(visible);
    for (auto& l : onlineLevelLabels) SetActive(l.get(), visible);
    // The expanded labels and their divider need both conditions; hiding the levels hides them
    // too, whatever the box's setting.
    const bool expanded = visible && usesExpandedOnlineLevelLabels;
    for (auto& l : onlineExpandedLevelLabels) SetActive(l.get(), expanded);
    if (onlineExpandedLevelDivider) onlineExpandedLevelDivider->SetActive(expanded);
    // The opposite of everything above: this layout is enabled exactly while the levels are
    // hidden, so the avatars have an arrangement in both cases.
    if (forceNoLevelAvatarLayout) forceNoLevelAvatarLayout->setEnabled(!visible);
}

void CorvaneTeamScoreBox::SetupOnlineLevelLabels() {
    TavoOnlineAppAttachment* online = CorvaneGameLogic::OnlineAttachment();
    // The levels are shown only in an online game, on a box set up for them, and with the online
    // attachment present. Failing any of these, labels left from an earlier setup are hidden.
    if (!TavoOnlineGameManager::IsPlayingAnOnlineGame() || !usesOnlineLevelLabels || !online) {
        SetVisibilityOfOnlineLevelContainers(false);
        return;
    }
    SetVisibilityOfOnlineLevelContainers(true);
    const std::string labelText = KivoLocalization::Get(LocKey::TavoKey("TAVO_ONLINE_PLAYER_LEVEL_LABEL"));
    const std::string thousands = KivoLocalization::Get(LocKey::TavoKey("TAVO_ONLINE_SHORTHAND_THOUSAND_ABBREVIATION"));
    for (size_t j = 0; j < onlineLevelLabels.size() && j < 2; ++j) {
        // Seats alternate between the teams: the ally box shows seats 0 and 2, the opponent box
        // seats 1 and 3. The loop stops at two labels because a team has two seats here.
        const int seat = static_cast<int>(2 * j) + (isAllyScoreBox_ ? 0 : 1);
        const unsigned int level = online->GetPlayerLevel(seat);
        std::string value;
        std::string suffix;
        if (level > 999) {
            const double inThousands = level / 1000.0;
            // A fraction under a tenth is dropped so that no ".0" is shown. Level 1040 gives 1.04
            // and is written as 1, while 1500 is written as 1.5, with the decimal sign of the
            // culture; both get the thousands suffix. Level 999 does not come here and is written
            // in full.
            const bool whole = inThousands - static_cast<double>(static_cast<long long>(inThousands)) < 0.1;
            value = Format(KivoLocalization::cultureOrInvariant(), whole ? "{0:N0}" : "{0:N1}", inThousands);
            suffix = thousands;
        } else {
            value = Format(KivoLocalization::cultureOrInvariant(), "{0:N0}", level);
        }
        // The expanded list may be shorter than the plain one; a missing entry becomes null and is
        // skipped below.
        Label* expanded = j < onlineExpandedLevelLabels.size() ? onlineExpandedLevelLabels[j].get() : nullptr;
        if (usesExpandedOnlineLevelLabels) {
            // With expanded labels the caption and the number are split over two labels; otherwise
            // a single label holds both.
            if (onlineLevelLabels[j]) onlineLevelLabels[j]->setText(labelText);
            if (expanded) expanded->setText(value + suffix);
        } else {
            if (onlineLevelLabels[j]) onlineLevelLabels[j]->setText(labelText + " " + value + suffix);
            // Emptied so that a number from an earlier setup cannot linger in the unused label.
            if (expanded) expanded->setText("");
        }
    }
}

void CorvaneTeamScoreBox::SetVisibilityOfOnlineCheckmarks(bool visible) {
    for (auto& n : onlineCheckmarks)
        if (n) n->SetActive(visible);
}

void CorvaneTeamScoreBox::SetVisibilityOfOnlineCheckmarkForPlayerIndex(int playerIndex, bool visible) {
    // The team's first seat, 0 for allies and 1 for opponents, maps to checkmark 0, and any other
    // index maps to 1. Seat 2 on the ally box and seat 3 on the opponent box therefore use the
    // second mark. The caller must pick the box of the player's own team, as that is not checked
    // here.
    const int index = (isAllyScoreBox_ && playerIndex == 0) || (!isAllyScoreBox_ && playerIndex == 1) ? 0 : 1;
    if (index < static_cast<int>(onlineCheckmarks.size())) {
        if (onlineCheckmarks[index]) onlineCheckmarks[index]->SetActive(visible);
    } else {
        KivoLogger::LogError("sent invalid player index to ShowOnlineCheckmarkForPlayerIndex");
    }
}

void CorvaneTeamScoreBox::SetGleamPower(float power) {
    // Only the ally box responds; on the opponent box the call does nothing, even if a gleam image
    // is assigned.
    if (!isAllyScoreBox_ || !gleamEffectImage || !gleamEffectImage->material()) return;
    gleamEffectImage->material()->SetFloat(GLEAM_POWER_SHADER_PROPERTY_ID(), power);
}

// ---------------------------------------------------------------- CorvaneTeamScoreBoxElement

void CorvaneTeamScoreBoxElement::Init(const Shared<CorvaneScoreBoxAnimationParameters>& params) {
    // Places the copy under this element's own node. The result is null when there is no prefab or
    // when the copied node has no score box on it.
    auto make = [this](const Shared<Template>& prefab) -> CorvaneTeamScoreBox* {
        if (!prefab) return nullptr;
        Node* copy = Instantiate(prefab, &node());
        return copy ? copy->GetComponent<CorvaneTeamScoreBox>() : nullptr;
    };
    // Fills only what is empty, so a tooltip assigned in the prefab wins over the element's. Boxes
    // that take the element's references share one tooltip and one dimmer.
    auto share = [this](CorvaneTeamScoreBox& box) {
        if (!box.tooltipView) box.tooltipView = tooltipView;
        if (!box.tooltipBounds) box.tooltipBounds = tooltipBounds;
        if (!box.sharedTooltipDimmer) box.sharedTooltipDimmer = sharedTooltipDimmer;
    };
    // The two sides are set up independently: if one prefab is missing, its reference stays unset
    // and the other box still works.
    if (CorvaneTeamScoreBox* ally = make(allyScoreBoxPrefab)) {
        allyScoreBox = Ref<CorvaneTeamScoreBox>(ally);
        share(*ally);
        // This goes straight to the box and not through SetAllyScoreBoxState, so the Dealing setup
        // runs but the team name is not written yet.
        ally->Init(true, CorvaneScoreBoxState::Dealing, params);
    }
    if (CorvaneTeamScoreBox* opponent = make(opponentScoreBoxPrefab)) {
        opponentScoreBox = Ref<CorvaneTeamScoreBox>(opponent);
        share(*opponent);
        opponent->Init(false, CorvaneScoreBoxState::Dealing, params);
    }
    allyTweenSequenceController = MakeShared<KivoTweenSequenceController>();
    opponentTweenSequenceController = MakeShared<KivoTweenSequenceController>();
}

CorvaneTeamScoreBox* CorvaneTeamScoreBoxElement::GetBox(bool isAllyTeam) const {
    return isAllyTeam ? allyScoreBox.get() : opponentScoreBox.get();
}

void CorvaneTeamScoreBoxElement::SetAllyScoreBoxState(CorvaneScoreBoxState state) {
    if (!allyScoreBox) return;
    allyScoreBox->SetScoreBoxState(state);
    // Dealing puts the general team label back, replacing a role name that UpdateScoreBoxTeamName
    // may have written. In other states the name is left alone.
    if (state == CorvaneScoreBoxState::Dealing && allyScoreBox->teamNameText)
        allyScoreBox->teamNameText->setText(KivoLocalization::Get(RESULTS_TEAM_LABEL_TEXT1));
}

void CorvaneTeamScoreBoxElement::SetOpponentScoreBoxState(CorvaneScoreBoxState state) {
    if (!opponentScoreBox) return;
    opponentScoreBox->SetScoreBoxState(state);
    if (state == CorvaneScoreBoxState::Dealing && opponentScoreBox->teamNameText)
        opponentScoreBox->teamNameText->setText(KivoLocalization::Get(RESULTS_TEAM_LABEL_TEXT2));
}

void CorvaneTeamScoreBoxElement::SetTeamScoreBoxState(bool isAllyTeam, CorvaneScoreBoxState state) {
    if (isAllyTeam)
        SetAllyScoreBoxState(state);
    else
        SetOpponentScoreBoxState(state);
}

void CorvaneTeamScoreBoxElement::SetVisibilityForAllScoreBoxes(bool visible) {
    SetActive(allyScoreBox.get(), visible);
    SetActive(opponentScoreBox.get(), visible);
}

void CorvaneTeamScoreBoxElement::SetScoreBoxAnchorPositions(Vector2 ally, Vector2 opponent) {
    if (allyScoreBox) allyScoreBox->SetAnchorPosition(ally);
    if (opponentScoreBox) opponentScoreBox->SetAnchorPosition(opponent);
}

void CorvaneTeamScoreBoxElement::SetScoreBoxScale(float scale, Vector2 canvas) {
    auto* rect = node().transformAs<RectTransform>();
    // A scale of zero would divide by zero below, so zero and negative values leave the layer
    // unchanged.
    if (!rect || scale <= 0) return;
    // The boxes' own scale belongs to their clips, so the pair's layer scales instead, grown by the
    // inverse so that it still spans its parent and the boxes' anchors stay where they were.
    const Vector2 size = canvas;
    // With anchors stretched over the parent, sizeDelta is added to the parent's size instead of
    // being the size itself. The sum below relies on this, and on canvas being the parent's size.
    rect->setAnchors({0, 0}, {1, 1});
    rect->setPivot({0.5f, 0.5f});
    rect->setAnchoredPosition({0, 0});
    // Example: a scale of 0.8 on a canvas of 1000 by 500 adds 1000 * 0.25 = 250 and 500 * 0.25 =
    // 125. The layer becomes 1250 by 625, which at 0.8 covers 1000 by 500 again.
    rect->setSizeDelta({size.x * (1 / scale - 1), size.y * (1 / scale - 1)});
    rect->setLocalScale({scale, scale, 1});
}

// Needs a parameter called isAllyTeam in the calling method and does nothing when that side has no
// box. It expands to a bare if, so an else written after it would attach to that if.
#define BOX_CALL(call) \
    if (CorvaneTeamScoreBox* box = GetBox(isAllyTeam)) box->call

// Does more than set the round score: the total is rewritten and the pips are filled again from
// the tricks.
void CorvaneTeamScoreBoxElement::SetCurrentRoundScore(bool isAllyTeam) { BOX_CALL(SetupTeamTotalScoreState(true)); }
void CorvaneTeamScoreBoxElement::ResetAnimation(bool isAllyTeam) { BOX_CALL(ResetAnim()); }
void CorvaneTeamScoreBoxElement::PlayShowAnimation(bool isAllyTeam) { BOX_CALL(PlayShowAnim()); }
void CorvaneTeamScoreBoxElement::PlaySetMakerAnimation(bool isAllyTeam) { BOX_CALL(PlayMakerAnim()); }
void CorvaneTeamScoreBoxElement::PlaySetDefenderAnimation(bool isAllyTeam) { BOX_CALL(PlayDefenderAnim()); }
void CorvaneTeamScoreBoxElement::PlayPipOnAnimation(bool isAllyTeam) { BOX_CALL(PlayPipOnAnim()); }
void CorvaneTeamScoreBoxElement::PlayIntroAnimation(bool isAllyTeam) { BOX_CALL(PlayIntroAnim()); }
void CorvaneTeamScoreBoxElement::PlayOutroAnimation(bool isAllyTeam) { BOX_CALL(PlayOutroAnim()); }
#undef BOX_CALL

RectTransform* CorvaneTeamScoreBoxElement::GetTeamScoreBoxTransform(bool isAllyTeam) const {
    CorvaneTeamScoreBox* box = GetBox(isAllyTeam);
    return box ? box->node().transformAs<RectTransform>() : nullptr;
}

Vector3 CorvaneTeamScoreBoxElement::GetTeamScoreBoxScreenPosition(bool isAllyTeam) const {
    RectTransform* rect = GetTeamScoreBoxTransform(isAllyTeam);
    // A missing box gives the zero vector, which the caller cannot tell from a box that is really
    // centred at the origin.
    if (!rect) return {};
    const Rect r = RectTransformExtensions::GetScreenSpaceRect(*rect);
    // The centre of the rectangle with y negated: x 100, y 200, width 50 and height 40 give (125,
    // -220).
    return {r.xMin() + r.width / 2, -(r.yMin() + r.height / 2), 0};
}

// The same centre and sign as the screen version, but measured in canvas space; the two results
// must not be mixed.
Vector3 CorvaneTeamScoreBoxElement::GetTeamScoreBoxCanvasPosition(bool isAllyTeam) const {
    RectTransform* rect = GetTeamScoreBoxTransform(isAllyTeam);
    if (!rect) return {};
    const Rect r = RectTransformExtensions::GetCanvasSpaceRect(*rect);
    return {r.xMin() + r.width / 2, -(r.yMin() + r.height / 2), 0};
}

void CorvaneTeamScoreBoxElement::StartMiscTweener(const Shared<KivoTweenerBase>& tweener) {
    if (!tweener) return;
    // Listed before Start, so that a tweener which completes within Start is still found and
    // removed by its callback.
    activeMiscTweeners.push_back(tweener);
    KivoTweenerBase* raw = tweener.get();
    // The callback holds a raw pointer so that the tweener's own event does not keep the tweener
    // alive. The pointer is only compared, never followed, and so may safely be stale.
    tweener->onTweenCompleted += Delegate<void()>(this, [this, raw] {
        activeMiscTweeners.erase(std::remove_if(activeMiscTweeners.begin(), activeMiscTweeners.end(),
                                                [raw](const auto& t) { return t.get() == raw; }),
                                 activeMiscTweeners.end());
    });
    tweener->Start();
}

// Stops both teams' sequences and then the loose tweeners. Only the sequences are told whether an
// undo caused it. The null tests cover a call made before Init has created the controllers.
void CorvaneTeamScoreBoxElement::CancelAllCurrentAnimations(bool isUndoCancel) {
    if (allyTweenSequenceController) allyTweenSequenceController->CancelSequence(isUndoCancel, false, false);
    if (opponentTweenSequenceController) opponentTweenSequenceController->CancelSequence(isUndoCancel, false, false);
    auto manager = KivoTweenManager::instance();
    // A copy is needed: ending a tweener may run the callback from StartMiscTweener, which erases
    // from activeMiscTweeners and would spoil a loop over that list. The copied references also
    // keep each tweener alive until its turn is done.
    const auto tweeners = activeMiscTweeners;
    for (const auto& tweener : tweeners) {
        if (manager)
            manager->RemoveTweener(tweener, false, true);
        else
            tweener->EndTween(false, true);
    }
    // Removes whatever is still listed, for tweeners whose completion callback did not run.
    activeMiscTweeners.clear();
}

// ---------------------------------------------------------------- CorvaneTeamScoreBoxController

namespace {
Ref<CorvaneTeamScoreBoxController> g_scoreBoxController;
}

CorvaneTeamScoreBoxController* CorvaneTeamScoreBoxController::gameInstance() { return g_scoreBoxController.get(); }

void CorvaneTeamScoreBoxController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // Registered before the base class sets up the layouts, so gameInstance already answers during
    // that work. If another controller is initialised later, it takes this one's place.
    g_scoreBoxController = Ref<CorvaneTeamScoreBoxController>(this);
    KivoMultiLayoutUI<CorvaneTeamScoreBoxElement>::Init(currentLayout, supportedLayouts);
    // All the boxes of all the layouts share this one parameters object, so a change to it reaches
    // every box.
    ForEachLayout([this](CorvaneTeamScoreBoxElement& e) { e.Init(animationParams); });
}

void CorvaneTeamScoreBoxController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<CorvaneTeamScoreBoxElement>::HandleScreenSizeChanged(currentLayout);
    CancelAllCurrentAnimations(false);
}

void CorvaneTeamScoreBoxController::CancelAllCurrentAnimations(bool isUndoCancel) {
    if (auto* e = currentlyDisplayedElement()) e->CancelAllCurrentAnimations(isUndoCancel);
}

void CorvaneTeamScoreBoxController::SetTeamScoreBoxState(bool isAllyTeam, CorvaneScoreBoxState state) {
    ForEachLayout([&](CorvaneTeamScoreBoxElement& e) { e.SetTeamScoreBoxState(isAllyTeam, state); });
}
void CorvaneTeamScoreBoxController::SetAllyScoreBoxState(CorvaneScoreBoxState state) {
    ForEachLayout([&](CorvaneTeamScoreBoxElement& e) { e.SetAllyScoreBoxState(state); });
}
void CorvaneTeamScoreBoxController::SetOpponentScoreBoxState(CorvaneScoreBoxState state) {
    ForEachLayout([&](CorvaneTeamScoreBoxElement& e) { e.SetOpponentScoreBoxState(state); });
}
void CorvaneTeamScoreBoxController::SetVisibilityForAllScoreBoxes(bool visible) {
    ForEachLayout([&](CorvaneTeamScoreBoxElement& e) { e.SetVisibilityForAllScoreBoxes(visible); });
}
void CorvaneTeamScoreBoxController::SetScoreBoxAnchorPositions(Vector2 ally, Vector2 opponent) {
    ForEachLayout([&](CorvaneTeamScoreBoxElement& e) { e.SetScoreBoxAnchorPositions(ally, opponent); });
}
void CorvaneTeamScoreBoxController::SetScoreBoxScale(float scale, Vector2 canvas) {
    ForEachLayout([&](CorvaneTeamScoreBoxElement& e) { e.SetScoreBoxScale(scale, canvas); });
}
void CorvaneTeamScoreBoxController::SetCurrentRoundScoreText(bool isAllyTeam) {
    ForEachLayout([&](CorvaneTeamScoreBoxElement& e) { e.SetCurrentRoundScore(isAllyTeam); });
}

void CorvaneTeamScoreBoxController::UpdateAllTeamScoreBoxes(bool isUndo, bool loadFromSerializedData) {
    // Both calls pass false for endOfTrick, so this refresh never plays a single pip's animation.
    // Without loadFromSerializedData they leave the boxes unchanged.
    UpdateTeamScoreBox(true, false, false, loadFromSerializedData, 0, false);
    UpdateTeamScoreBox(false, false, false, loadFromSerializedData, 0, false);
    if (!isUndo) return;
    // An undo may take back a collected trick: the pips follow the tricks held now.
    CorvaneGameLogic* logic = corvane_seats::GameLogic();
    if (auto* e = currentlyDisplayedElement()) {
        for (bool ally : {true, false}) {
            CorvaneTeamScoreBox* box = e->GetBox(ally);
            CorvaneTeam* team = logic ? (ally ? logic->GetAllyTeam() : logic->GetOpponentTeam()) : nullptr;
            // Uses the present count directly, without the serialized fallback of
            // SetupTeamTotalScoreState. Undoing the only trick therefore gives 0, clears all the
            // pips and sets the index back to 0.
            if (box && team) box->SetPipsFromTricksTaken(team->combinedTricksTaken());
        }
    }
}

// The unnamed parameters have no effect. Only loadFromSerializedData, which rebuilds the box, and
// endOfTrick, which adds one pip, make this method act, and only on the displayed layout.
void CorvaneTeamScoreBoxController::UpdateTeamScoreBox(bool isAllyTeam, bool, bool, bool loadFromSerializedData, int,
                                                       bool endOfTrick) {
    CorvaneTeamScoreBoxElement* e = currentlyDisplayedElement();
    CorvaneTeamScoreBox* box = e ? e->GetBox(isAllyTeam) : nullptr;
    if (!box) return;
    CorvaneModelGame* model = corvane_seats::Model();
    if (model && model->IsBiddingPhase()) {
        if (loadFromSerializedData) {
            // During bidding the box is reset and shown without a role trigger, unlike in the
            // branch for a round in progress.
            box->ResetAnim();
            box->PlayShowAnim();
            box->SetupTeamTotalScoreState(true);
        }
    } else if (model && model->roundInProgress() && loadFromSerializedData) {
        box->ResetAnim();
        box->PlayShowAnim();
        CorvaneTeam* team = box->team();
        // A missing team gets the defender's animation here, whereas OnEnabled sends no role
        // trigger for one.
        if (team && team->teamType() == TeamType::Maker)
            box->PlayMakerAnim();
        else
            box->PlayDefenderAnim();
        box->SetupTeamTotalScoreState(true);
    }
    // Independent of the phase. If the setup above has just filled the pips from the same tricks,
    // PlayPipOnAnim sees that its index has caught up and does not fill another.
    if (endOfTrick) box->PlayPipOnAnim();
}

// Reaches the displayed layout only and does nothing when there is none, so triggers sent this way
// are not seen by the boxes of other layouts.
#define CURRENT(call) \
    if (auto* e = currentlyDisplayedElement()) e->call

void CorvaneTeamScoreBoxController::PlaySetMakerAnimation(bool isAllyTeam) {
    CURRENT(PlaySetMakerAnimation(isAllyTeam));
}
void CorvaneTeamScoreBoxController::PlaySetDefenderAnimation(bool isAllyTeam) {
    CURRENT(PlaySetDefenderAnimation(isAllyTeam));
}
void CorvaneTeamScoreBoxController::PlayIntroAnimation(bool isAllyTeam) { CURRENT(PlayIntroAnimation(isAllyTeam)); }
void CorvaneTeamScoreBoxController::PlayOutroAnimation(bool isAllyTeam) { CURRENT(PlayOutroAnimation(isAllyTeam)); }
void CorvaneTeamScoreBoxController::PlayShowAnimation(bool isAllyTeam) { CURRENT(PlayShowAnimation(isAllyTeam)); }
void CorvaneTeamScoreBoxController::ResetAnimation(bool isAllyTeam) { CURRENT(ResetAnimation(isAllyTeam)); }
#undef CURRENT

void CorvaneTeamScoreBoxController::PlayIntroAnimationForAllScoreBoxes() {
    PlayIntroAnimation(true);
    PlayIntroAnimation(false);
}
void CorvaneTeamScoreBoxController::PlayOutroAnimationForAllScoreBoxes() {
    PlayOutroAnimation(true);
    PlayOutroAnimation(false);
}
void CorvaneTeamScoreBoxController::PlayShowAnimationForAllScoreBoxes() {
    PlayShowAnimation(true);
    PlayShowAnimation(false);
}
void CorvaneTeamScoreBoxController::PlayResetAnimationForAllScoreBoxes() {
    ResetAnimation(true);
    ResetAnimation(false);
}

// The transform belongs to the layout displayed now, so ask again after a change of layout instead
// of keeping it. Null means no displayed layout or no box for that team.
RectTransform* CorvaneTeamScoreBoxController::GetTeamScoreBoxTransform(bool isAllyTeam) const {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetTeamScoreBoxTransform(isAllyTeam) : nullptr;
}
// Falls back to the zero vector when no layout is displayed, the same answer the element gives for
// a missing box.
Vector3 CorvaneTeamScoreBoxController::GetTeamScoreBoxScreenPosition(bool isAllyTeam) const {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetTeamScoreBoxScreenPosition(isAllyTeam) : Vector3{};
}
Vector3 CorvaneTeamScoreBoxController::GetTeamScoreBoxCanvasPosition(bool isAllyTeam) const {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetTeamScoreBoxCanvasPosition(isAllyTeam) : Vector3{};
}

float CorvaneTeamScoreBoxController::PerformEndOfRoundAnimation(bool isAllyTeam, CorvaneScoreBoxState fromState,
                                                                float delay) {
    // The state and the delay are handed on unchanged. With no layout displayed nothing is started
    // and the result is 0.
    auto* e = currentlyDisplayedElement();
    return e ? e->PerformEndOfRoundAnimation(isAllyTeam, fromState, delay) : 0.0f;
}
