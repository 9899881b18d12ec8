/*
 * Shows each seat's bid and the tricks it has taken as rows of pips. The controller forwards calls
 * to each layout, a layout keeps four rows by seat, and a row keeps matching arrays for its pips,
 * so layouts that are off screen hold the same state. Init creates the rows, and calls that find
 * no row for a seat do nothing. A row must be given its bid first, by a reset or by the bid
 * animation: both store startingPipCount, which SetFilledPips uses to tell bid pips from extra
 * tricks. Visibility is separate and changes only the row's alpha.
 */
#include "game/ui/CorvaneBiddingPipController.h"

#include <algorithm>

#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/app/CorvaneUserSettings.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/ui/CorvaneUISupport.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"

REFLECT(CorvaneBiddingPips) {
    using P = CorvaneBiddingPips;
    r.RequireTransform<RectTransform>();
    r.Field("rootAlphaLayer", &P::rootAlphaLayer);
    r.Field("isVerticalLayout", &P::isVerticalLayout);
    r.Field("bidColor", &P::bidColor);
    r.Field("extraTrickColor", &P::extraTrickColor);
    r.Field("fadingInColor", &P::fadingInColor);
    r.Field("bidFadeInTime", &P::bidFadeInTime);
    r.Field("fadeToBidColorTime", &P::fadeToBidColorTime);
    r.Field("bidPipDelay", &P::bidPipDelay);
    r.Field("normalPipLocalScale", &P::normalPipLocalScale);
    r.Field("extraTrickPipLocalSize", &P::extraTrickPipLocalSize);
    r.Field("animatingPipsLocalSize", &P::animatingPipsLocalSize);
}

REFLECT(CorvaneBiddingPipElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &CorvaneBiddingPipElement::_layoutType);
    r.Field("verticalPipPrefab", &CorvaneBiddingPipElement::verticalPipPrefab);
    r.Field("horizontalPipPrefab", &CorvaneBiddingPipElement::horizontalPipPrefab);
}

REFLECT(CorvaneBiddingPipController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &CorvaneBiddingPipController::layoutPrefabs);
}

namespace {
using Easing = KivoTweenerBase::TweenEasing;

// Mixes all four channels, alpha included, which is what makes the fade-in work. A factor outside
// 0 to 1 gives the nearer end colour, so 1.2 returns b.
Color Blend(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}
}  // namespace

// ---- one row

void CorvaneBiddingPips::SetupPlayerPips() {
    if (!rootAlphaLayer) rootAlphaLayer = Ref<CanvasGroup>(node().GetComponent<CanvasGroup>());
    std::vector<Node*> children;
    // Collected up front because a vertical row is read backwards and needs the total first.
    node().ForEachChild([&](Node& child) { children.push_back(&child); });
    const size_t count = children.size();
    // The three arrays share one index: entry i of each belongs to the same pip. An entry may be
    // null, and the setters below check for that.
    pipArray.assign(count, {});
    innerPipArray.assign(count, {});
    imageComponentArray.assign(count, {});
    // In a vertical row of five, i = 0 takes children[4] and i = 4 takes children[0]; a horizontal
    // row keeps the child order.
    for (size_t i = 0; i < count; ++i) {
        // Vertical rows fill from their last child.
        Node* pip = children[isVerticalLayout ? count - 1 - i : i];
        pipArray[i] = Ref<Node>(pip);
        Node* inner = nullptr;
        // Only the first child counts as the inner pip, the mark that shows a bid trick as taken.
        pip->ForEachChild([&](Node& child) {
            if (!inner) inner = &child;
        });
        innerPipArray[i] = Ref<Node>(inner);
        imageComponentArray[i] = Ref<Image>(pip->GetComponent<Image>());
    }
}

// Out-of-range positions and pips without an image are ignored, so loops and tween callbacks can
// call this without checks of their own.
void CorvaneBiddingPips::SetPipColor(size_t i, const Color& color) {
    if (i < imageComponentArray.size() && imageComponentArray[i]) imageComponentArray[i]->setColor(color);
}

void CorvaneBiddingPips::SetPipScale(size_t i, const Vector3& scale) {
    if (i < pipArray.size() && pipArray[i]) pipArray[i]->transform().setLocalScale(scale);
}

void CorvaneBiddingPips::SetPipActive(size_t i, bool active) {
    if (i < pipArray.size() && pipArray[i]) pipArray[i]->SetActive(active);
}

void CorvaneBiddingPips::ResetPips(int argVisiblePips) {
    // Running tweens are ended before anything is written, so values they set while ending are
    // overwritten below.
    ClearPipAnimations();
    startingPipCount = argVisiblePips;
    for (size_t i = 0; i < pipArray.size(); ++i) {
        const bool within = static_cast<int>(i) < startingPipCount;
        SetPipColor(i, bidColor);
        SetPipActive(i, within);
        // Pips beyond the bid are hidden but already given the extra-trick size, so SetFilledPips
        // only has to switch them on.
        SetPipScale(i, within ? normalPipLocalScale : extraTrickPipLocalSize);
    }
}

// With a bid of 3 and 4 tricks taken, pips 0 to 2 have the bid colour and their inner mark, pip 3
// appears in the extra colour without a mark, and later ones stay off. With 1 trick taken, pips 1
// and 2 remain visible but unmarked. Tricks beyond the number of pips in the row aren't shown.
void CorvaneBiddingPips::SetFilledPips(int argFilledPips) {
    for (size_t i = 0; i < pipArray.size(); ++i) {
        const int n = static_cast<int>(i);
        SetPipColor(i, n < startingPipCount ? bidColor : extraTrickColor);
        SetPipActive(i, n < argFilledPips || n < startingPipCount);
        if (i < innerPipArray.size() && innerPipArray[i])
            innerPipArray[i]->SetActive(n < argFilledPips && n < startingPipCount);
    }
}

// Hides by alpha and leaves the nodes active, so colours, marks and running tweens carry on and
// are right when the row is shown again.
void CorvaneBiddingPips::UpdatePipContainerVisibility(bool argShowPips) {
    if (rootAlphaLayer) rootAlphaLayer->setAlpha(argShowPips ? 1.0f : 0.0f);
}

void CorvaneBiddingPips::SetPosition(Vector2 argPosition) {
    if (auto* rect = node().transformAs<RectTransform>()) rect->setAnchoredPosition(argPosition);
}

void CorvaneBiddingPips::AnimatePipsForBid(int argVisiblePips) {
    ClearPipAnimations();
    startingPipCount = argVisiblePips;
    // The same colour at zero alpha, so the fade changes opacity and not hue.
    const Color fadeStart = WithAlpha(fadingInColor, 0);
    for (size_t i = 0; i < pipArray.size(); ++i) {
        const bool within = static_cast<int>(i) < startingPipCount;
        SetPipColor(i, within ? fadeStart : bidColor);
        SetPipActive(i, within);
        SetPipScale(i, within ? normalPipLocalScale : extraTrickPipLocalSize);
        if (i < innerPipArray.size() && innerPipArray[i]) innerPipArray[i]->SetActive(false);
    }
    // A negative bid is raised to 0 before the cast, since as a size_t it would become huge; the
    // row's length is the upper limit.
    const size_t count = std::min(pipArray.size(), static_cast<size_t>(std::max(startingPipCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        if (!pipArray[i]) continue;
        // Pips start one after another. With a delay of 0.1 and a fade-in time of 0.4, pip 2
        // starts at 0.2, reaches its animating size at 0.4 and settles at 0.6.
        const float stagger = bidPipDelay * static_cast<float>(i);
        Ref<Transform> target(&pipArray[i]->transform());
        pipTweeners.push_back(MakeShared<KivoScaleTweener>(extraTrickPipLocalSize, animatingPipsLocalSize, target,
                                                           false, bidFadeInTime * 0.5f, stagger, Easing::CubeIn));
        pipTweeners.push_back(MakeShared<KivoScaleTweener>(animatingPipsLocalSize, normalPipLocalScale, target, false,
                                                           bidFadeInTime * 0.5f, bidFadeInTime * 0.5f + stagger,
                                                           Easing::CubeOut));
        // Runs over the same span as the two scale halves together. On completion it writes the
        // exact final colour and size, so the pip doesn't depend on the last step of a tween.
        pipTweeners.push_back(MakeShared<KivoGenericTweener>(
            KivoGenericTweener::PerformTweenFunction(
                [this, i, fadeStart](float factor, bool) { SetPipColor(i, Blend(fadeStart, fadingInColor, factor)); }),
            bidFadeInTime, stagger, Easing::CubeInOut,
            KivoTweenerBase::OnTweenCompletedCallback{this, [this, i] {
                                                          SetPipColor(i, fadingInColor);
                                                          SetPipScale(i, normalPipLocalScale);
                                                      }}));
    }
    // One tween for the whole row, starting a delay after the last pip has settled. With three
    // pips and the numbers above it starts at 0.1 * 3 + 0.4 = 0.7, while the last pip is done at
    // 0.6.
    pipTweeners.push_back(MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([this, count](float factor, bool) {
            for (size_t i = 0; i < count; ++i) SetPipColor(i, Blend(extraTrickColor, bidColor, factor));
        }),
        fadeToBidColorTime, bidPipDelay * static_cast<float>(count) + bidFadeInTime, Easing::CubeInOut,
        KivoTweenerBase::OnTweenCompletedCallback{this, [this, count] {
                                                      for (size_t i = 0; i < count; ++i) SetPipColor(i, bidColor);
                                                      pipTweeners.clear();
                                                  }}));
    // Started together once the list is complete, so that the delays count from the same moment.
    for (auto& tween : pipTweeners) tween->Start();
}

void CorvaneBiddingPips::ClearPipAnimations() {
    // The list is moved to a local because the row's closing tween clears pipTweeners when it
    // completes, which would break a loop over the member. The local also keeps the tweens alive
    // until each has been ended.
    std::vector<Shared<KivoTweenerBase>> running = std::move(pipTweeners);
    pipTweeners.clear();
    for (auto& tween : running)
        if (tween) tween->EndTween(true, true);
    pipTweeners.clear();
}

// ---- one layout

void CorvaneBiddingPipElement::LoadBiddingPips() {
    for (int seat = 0; seat < 4; ++seat) {
        // Seats 0 and 2, bottom and top, get horizontal rows; seats 1 and 3, left and right, get
        // vertical ones.
        const Shared<Template>& prefab = seat % 2 == 0 ? horizontalPipPrefab : verticalPipPrefab;
        Node* copy = prefab ? Instantiate(prefab, &node()) : nullptr;
        auto* row = copy ? copy->GetComponent<CorvaneBiddingPips>() : nullptr;
        // Stored even when null: a missing prefab or component leaves the seat without a row, and
        // later calls skip it.
        playerBiddingPips[static_cast<size_t>(seat)] = Ref<CorvaneBiddingPips>(row);
        if (!row) continue;
        // Has to come before the reset, which walks the arrays filled here.
        row->SetupPlayerPips();
        row->ResetPips(0);
    }
}

// Gives null both for a seat outside 0 to 3 and for one whose row wasn't created, so callers need
// a single check.
CorvaneBiddingPips* CorvaneBiddingPipElement::Row(int argPlayerIndex) const {
    if (argPlayerIndex < 0 || argPlayerIndex > 3) return nullptr;
    return playerBiddingPips[static_cast<size_t>(argPlayerIndex)].get();
}

void CorvaneBiddingPipElement::ResetPipsForNewRound() {
    for (auto& row : playerBiddingPips)
        if (row) row->ResetPips(0);
}

void CorvaneBiddingPipElement::SetAllBidPipPositions(Vector2 argBottom, Vector2 argLeft, Vector2 argTop,
                                                     Vector2 argRight) {
    // The order is the seat order, matching the orientation chosen in LoadBiddingPips.
    const Vector2 positions[] = {argBottom, argLeft, argTop, argRight};
    for (int seat = 0; seat < 4; ++seat)
        if (auto* row = Row(seat)) row->SetPosition(positions[seat]);
}

void CorvaneBiddingPipElement::AnimateInPipsForPlayer(int argPlayerIndex, int argVisiblePips) {
    if (auto* row = Row(argPlayerIndex)) row->AnimatePipsForBid(argVisiblePips);
}

// The immediate counterpart of the animated call: it also stores the bid and ends running tweens,
// but puts the pips at their final colour and size at once.
void CorvaneBiddingPipElement::SetVisiblePipsForPlayer(int argPlayerIndex, int argVisiblePips) {
    if (auto* row = Row(argPlayerIndex)) row->ResetPips(argVisiblePips);
}

void CorvaneBiddingPipElement::SetFilledPipsForPlayer(int argPlayerIndex, int argTricksTaken) {
    if (auto* row = Row(argPlayerIndex)) row->SetFilledPips(argTricksTaken);
}

void CorvaneBiddingPipElement::UpdateAllPipContainersVisibility(bool argShowPips) {
    for (auto& row : playerBiddingPips)
        if (row) row->UpdatePipContainerVisibility(argShowPips);
}

void CorvaneBiddingPipElement::UpdatePipContainerVisibilityForPlayer(int argPlayerIndex, bool argShowPips) {
    if (auto* row = Row(argPlayerIndex)) row->UpdatePipContainerVisibility(argShowPips);
}

// ---- the view

bool CorvaneBiddingPipController::PipsEnabled() {
    // Without a game manager the pips count as switched off.
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm && gm->gameSettings().biddingPipsEnabled;
}

void CorvaneBiddingPipController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // Rows are made for each layout at the start, so a later change of layout finds them filled.
    ForEachLayout([](CorvaneBiddingPipElement& layout) { layout.LoadBiddingPips(); });
}

void CorvaneBiddingPipController::SetAllBidPipPositions(Vector2 argBottom, Vector2 argLeft, Vector2 argTop,
                                                        Vector2 argRight) {
    ForEachLayout([&](CorvaneBiddingPipElement& l) { l.SetAllBidPipPositions(argBottom, argLeft, argTop, argRight); });
}

void CorvaneBiddingPipController::SetFilledPipsForPlayer(int argPlayerIndex, int argTricksTaken) {
    ForEachLayout([&](CorvaneBiddingPipElement& l) { l.SetFilledPipsForPlayer(argPlayerIndex, argTricksTaken); });
}

void CorvaneBiddingPipController::ResetPipsForNewRound() {
    ForEachLayout([](CorvaneBiddingPipElement& l) { l.ResetPipsForNewRound(); });
}

void CorvaneBiddingPipController::UpdateAllPipContainersVisibility(bool argShowPips) {
    // Only showing depends on the setting. Hiding goes through regardless, so rows still disappear
    // after the setting has been turned off.
    if (argShowPips && !PipsEnabled()) return;
    ForEachLayout([&](CorvaneBiddingPipElement& l) { l.UpdateAllPipContainersVisibility(argShowPips); });
}

void CorvaneBiddingPipController::UpdatePipContainerVisibilityForPlayer(int argPlayerIndex, bool argShowPips) {
    // Showing a single seat also needs a round that isn't finished, which keeps a late call from
    // bringing a row back after the round's end. Hiding has no such conditions.
    if (argShowPips) {
        CorvaneModelRound* round = corvane_ui::CurrentRound();
        if (!PipsEnabled() || !round || round->state == CorvaneModelRoundState::Finished) return;
    }
    ForEachLayout(
        [&](CorvaneBiddingPipElement& l) { l.UpdatePipContainerVisibilityForPlayer(argPlayerIndex, argShowPips); });
}

void CorvaneBiddingPipController::AnimateInPipsForPlayer(int argPlayerIndex, int argVisiblePips) {
    // The animation runs in each layout, so a switch in the middle of it shows the row at the same
    // point.
    ForEachLayout([&](CorvaneBiddingPipElement& l) { l.AnimateInPipsForPlayer(argPlayerIndex, argVisiblePips); });
}

void CorvaneBiddingPipController::SetVisiblePipsForPlayer(int argPlayerIndex, int argVisiblePips) {
    ForEachLayout([&](CorvaneBiddingPipElement& l) { l.SetVisiblePipsForPlayer(argPlayerIndex, argVisiblePips); });
}
