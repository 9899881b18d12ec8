/*
 * Fills one team's panel in the round results and plays its animations. Init stores the role and
 * then derives the icon, the pip points and the tooltip texts from it. Callers can then step
 * through the pips by index, read each one's point value and add it to the score.
 * ResetAnimatorParameters clears the animator and the pips' points, so SetupPips or Init has to
 * run again before the pips are worth anything. Unset references are skipped, so a layout may
 * leave parts out.
 */
#include "game/results/CorvaneTeamScoreResultContainer.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvanePlayer.h"
#include "game/results/CorvaneResultsSupport.h"
#include "game/results/CorvaneTeamScorePip.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/ui/CorvaneTooltipView.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/RectTransformExtensions.h"

namespace {
constexpr auto TOOLTIP_MAKER_HEADING = LocKey::Game(int32_t(0xd3b4b821u));
constexpr auto TOOLTIP_MAKER_TEXT = LocKey::Game(int32_t(0x5bc39fb5u));
constexpr auto TOOLTIP_DEFENDER_HEADING = LocKey::Game(int32_t(0x5bdcdfd6u));
constexpr auto TOOLTIP_DEFENDER_TEXT = LocKey::Game(int32_t(0xe76b2f21u));

// Between the role button and its tooltip, as a share of the button's height.
constexpr float kTooltipGapShare = 0.15f;
}  // namespace

REFLECT(CorvaneTeamScoreResultContainer) {
    using C = CorvaneTeamScoreResultContainer;
    r.Field("score", &C::score);
    r.Field("scoreText", &C::scoreText);
    r.Field("scoreRackupText", &C::scoreRackupText);
    r.Field("scorePips", &C::scorePips);
    r.Field("backingMakerIcon", &C::backingMakerIcon);
    r.Field("backingDefenderIcon", &C::backingDefenderIcon);
    r.Field("avatar1", &C::avatar1);
    r.Field("avatar2", &C::avatar2);
    r.Field("animator", &C::animator);
    r.Field("tooltipButton", &C::tooltipButton);
    r.Field("tooltipView", &C::tooltipView);
    r.Field("tooltipBounds", &C::tooltipBounds);
    r.Field("sharedTooltipDimmer", &C::sharedTooltipDimmer);
    r.Op("OnShowTooltip", &C::OnShowTooltip);
    // Pips are counted from zero, so index 4 needs a list of five.
    r.Check([](const C& c, auto& problems) {
        // Pips 2 and 4 carry the round's points.
        if (c.scorePips.size() < 5) problems.push_back("a score result container needs at least five pips");
    });
}

void CorvaneTeamScoreResultContainer::Init(TeamType type, int numPips, int argScore,
                                           const std::vector<CorvanePlayer*>& players) {
    // The role is stored first because SetBackingIcon and SetupPips both read it.
    teamType_ = type;
    pipsToFill_ = numPips;
    SetScoreText(argScore);
    SetBackingIcon();
    SetupPips();
    SetPlayerAvatars(players);
    if (tooltipButton) {
        // Clearing first keeps one tap from opening the tooltip several times after repeated Init
        // calls; it also drops listeners added elsewhere.
        tooltipButton->onClick.RemoveAllListeners();
        tooltipButton->onClick.AddListener({this, &CorvaneTeamScoreResultContainer::OnShowTooltip});
    }
}

void CorvaneTeamScoreResultContainer::SetScoreText(int value) {
    score = value;
    if (scoreText) scoreText->setText(Format("{0}", score));
}

void CorvaneTeamScoreResultContainer::SetBackingIcon() {
    // Both icons are hidden before one is shown, so a changed role leaves no old icon behind and
    // TeamType::None shows neither.
    if (backingMakerIcon) backingMakerIcon->SetActive(false);
    if (backingDefenderIcon) backingDefenderIcon->SetActive(false);
    if (teamType_ == TeamType::Maker && backingMakerIcon) backingMakerIcon->SetActive(true);
    if (teamType_ == TeamType::Defender && backingDefenderIcon) backingDefenderIcon->SetActive(true);
}

// Spreads the round's award over the pips. The pips are wiped first, since those not set below
// must be worth 0 and the panel may have shown another round.
void CorvaneTeamScoreResultContainer::SetupPips() {
    for (const Ref<CorvaneTeamScorePip>& pip : scorePips) {
        if (!pip) continue;
        pip->SetPoints(0);
        pip->Reset();
    }
    auto set = [this](int index, int points) {
        if (CorvaneTeamScorePip* pip = GetPip(index)) pip->SetPoints(points);
    };
    // Makers get 1 + 1 = 2 points, or 1 + 3 = 4 when someone went alone; defenders get 2, all on
    // pip 2. Without game logic the round counts as not played alone.
    if (teamType_ == TeamType::Maker) {
        CorvaneGameLogic* logic = corvane_results::GameLogic();
        set(2, 1);
        set(4, logic && logic->DidSomeoneGoAlone() ? 3 : 1);
    } else if (teamType_ == TeamType::Defender) {
        set(2, 2);
    }
}

void CorvaneTeamScoreResultContainer::SetPlayerAvatars(const std::vector<CorvanePlayer*>& players) {
    if (players.empty()) return;
    // A seat without its picture keeps the layout's default face rather than a blank.
    if (avatar1 && players[0] && players[0]->avatar()) avatar1->setSprite(players[0]->avatar());
    if (players.size() >= 2 && avatar2 && players[1] && players[1]->avatar()) avatar2->setSprite(players[1]->avatar());
}

// Changes the stored score as well as the label: from 7, a value of 2 gives 9, and the next call
// starts from 9.
void CorvaneTeamScoreResultContainer::IncrementScoreText(int value) { SetScoreText(score + value); }

// Zero is written as "+0" here, whereas a pip shows no text for it.
void CorvaneTeamScoreResultContainer::SetRackUpText(int value) {
    if (scoreRackupText) scoreRackupText->setText(Format("+{0}", value));
}

bool CorvaneTeamScoreResultContainer::IsPipIndexValid(int index) const {
    if (index >= 0 && index < static_cast<int>(scorePips.size())) return true;
    KivoLogger::LogError("Accessing invalid pip in " + std::string(EnumName(teamType_)) +
                         " score result container with index: " + std::to_string(index));
    return false;
}

// A valid index can still give null when that list entry is unset, and this case is not logged;
// callers have to test the result.
CorvaneTeamScorePip* CorvaneTeamScoreResultContainer::GetPip(int index) {
    return IsPipIndexValid(index) ? scorePips[static_cast<size_t>(index)].get() : nullptr;
}

int CorvaneTeamScoreResultContainer::GetPipPointValue(int index) {
    CorvaneTeamScorePip* pip = GetPip(index);
    return pip ? pip->points() : 0;
}

void CorvaneTeamScoreResultContainer::PlayFillPipAnimation(int index) {
    // Nothing is forced, so the points given by SetupPips decide between the plain and the special
    // fill.
    if (CorvaneTeamScorePip* pip = GetPip(index)) pip->PlayFillAnimation(false);
}

void CorvaneTeamScoreResultContainer::PlayPowerUpAnimation(int level) {
    if (!animator) return;
    // Writing 0 for other levels also turns off a glow set earlier.
    animator->SetInteger(ANIM_POWER_UP, level == 1 ? 3 : level == 2 ? 5 : 0);
}

void CorvaneTeamScoreResultContainer::PlayGoalMetAnimation() {
    if (animator) animator->SetBool(ANIM_GOAL_MET, true);
}

void CorvaneTeamScoreResultContainer::PlayGoalMet2Animation() {
    if (animator) animator->SetBool(ANIM_GOAL_MET2, true);
}

void CorvaneTeamScoreResultContainer::PlayWinnerAnimation() {
    if (animator) animator->SetBool(ANIM_WINNER, true);
}

void CorvaneTeamScoreResultContainer::PlayScoreFinishAnimation() {
    if (animator) animator->SetBool(ANIM_FINISH, true);
}

// Wipes the pips' points too, so read them with GetPipPointValue beforehand. Score, role and icons
// stay as they are.
void CorvaneTeamScoreResultContainer::ResetAnimatorParameters() {
    if (animator) {
        animator->SetBool(ANIM_GOAL_MET, false);
        animator->SetBool(ANIM_GOAL_MET2, false);
        animator->SetBool(ANIM_WINNER, false);
        animator->SetBool(ANIM_FINISH, false);
        animator->SetInteger(ANIM_POWER_UP, 0);
    }
    for (const Ref<CorvaneTeamScorePip>& pip : scorePips) {
        if (!pip) continue;
        pip->SetPoints(0);
        pip->Reset();
    }
}

void CorvaneTeamScoreResultContainer::OnShowTooltip() {
    CorvaneGameLogic* logic = corvane_results::GameLogic();
    CorvaneModelGame* model = logic ? logic->GetModel() : nullptr;
    // In the tutorial deal the tooltip stays shut while the model counts fewer than five rounds;
    // without a model this limit does not apply.
    if (logic && logic->IsTutorialDeal() && model && model->numberOfRounds() < 5) return;
    if (!tooltipView || !tooltipBounds) return;
    // Every role other than Maker, None included, gets the defender texts.
    const bool maker = teamType_ == TeamType::Maker;
    const std::string heading = KivoLocalization::Get(maker ? TOOLTIP_MAKER_HEADING : TOOLTIP_DEFENDER_HEADING);
    const std::string text = KivoLocalization::Get(maker ? TOOLTIP_MAKER_TEXT : TOOLTIP_DEFENDER_TEXT);
    PlaceTooltipOverButton();
    tooltipView->Init(*tooltipBounds, sharedTooltipDimmer.get(), tooltipButton.get(), heading, text, true, true);
}

void CorvaneTeamScoreResultContainer::PlaceTooltipOverButton() {
    // Both partnerships share their layout's one tooltip, so it is brought to the button that asked;
    // the tooltip then keeps itself inside the bounds sideways.
    auto* tip = tooltipView ? tooltipView->node().transformAs<RectTransform>() : nullptr;
    auto* button = tooltipButton ? tooltipButton->node().transformAs<RectTransform>() : nullptr;
    if (!tip || !button || !tooltipBounds) return;
    // All three rectangles are taken in world space, because button, tooltip and bounds may have
    // different parents.
    const Rect b = RectTransformExtensions::GetWorldSpaceRect(*button);
    const Rect t = RectTransformExtensions::GetWorldSpaceRect(*tip);
    const Rect area = RectTransformExtensions::GetWorldSpaceRect(*tooltipBounds);
    // Example: a button from y 100 to 200 gives a gap of 15. A tooltip from 0 to 50 moves up by
    // 215 and spans 215 to 265. If the bounds end at 250 that is too high, so dy becomes 85 - 50 =
    // 35 and the tooltip spans 35 to 85, below the button.
    const float gap = b.height * kTooltipGapShare;
    // Over the button, unless that leaves the bounds at the top.
    float dy = (b.yMax() + gap) - t.yMin();
    if (t.yMax() + dy > area.yMax()) dy = (b.yMin() - gap) - t.yMax();
    // The move is relative, so it works wherever the tooltip's pivot lies and wherever the last
    // button left it.
    tip->setPosition(tip->position() + Vector3{b.center().x - t.center().x, dy, 0});
}

void CorvaneTeamScoreResultContainer::SetAnimatorState(bool enabled) {
    if (animator) animator->setEnabled(enabled);
}
