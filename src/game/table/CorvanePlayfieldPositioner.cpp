#include "game/table/CorvanePlayfieldPositioner.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/cards/KivoCardStackBackground.h"
#include "cardtable/deals/KivoDeck.h"
#include "core/app/KivoGameManagerBase.h"
#include "dynamicevents/TavoIDynamicEventWidgetTracker.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "game/hints/CorvaneHintManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelConsts.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneBiddingPipController.h"
#include "game/ui/CorvaneGoingAloneController.h"
#include "game/ui/CorvaneUIManager.h"
#include "game/ui/TurnTimerUIController.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteMenu.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoHintsBannerController.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/views/KivoUIManagerBase.h"

CorvanePlayfieldPositionerBase::CorvanePlayfieldPositionerBase(CorvanePlayfield* owner,
                                                               Shared<CorvanePlayfieldParameters> parameters)
    : KivoPlayfieldPositioner(owner), corvanePlayfield(owner), playfieldParameters_(std::move(parameters)) {}

Vector2 CorvanePlayfieldPositionerBase::GetFloatingButtonOffset() {
    const Rect p = GetPlayfieldRect();
    return {p.x, p.y + p.height};
}

Rect CorvanePlayfieldPositionerBase::GetPlayfieldRect() {
    Rect r = KivoPlayfieldPositioner::GetPlayfieldRect();
    // Symmetric about x = 0 so the table's centre line stays the screen's.
    const float h = std::min(r.x + r.width, -r.x);
    r.x = -h;
    r.width = 2 * h;
    return r;
}

float CorvanePlayfieldPositionerBase::GetPlayfieldBottomOffset() {
    float bottom = KivoPlayfieldPositioner::GetPlayfieldBottomOffset();
    // Upright a running event's widget stands at the right edge a set height above the toolbar, as high as the
    // hand's last card: the table ends above it, as it does above the events button in the other corner.
    if (const std::optional<float> widget = EventWidgetTopUpright()) bottom = std::max(bottom, *widget);
    return std::max(0.0f, bottom - ConvertCanvasSpaceScalarToPlayfieldSpace(CornerBarHeight()));
}

// Its button takes the corner above the partnership's box as a running event's widget takes the one above
// the opponents' (on a tablet, the corner beside the hand below the left seat): counted in the table's height
// it would squeeze the whole table for a corner. Upright the hand reaches into that corner, and on a tablet
// the button steps out of it, towards the user's seat, past an events button that stands there too.
float CorvanePlayfieldPositionerBase::CornerBarHeight() {
    if (!IsSideways()) return 0;
    auto ui = KivoUIManager::instance();
    if (!ui || !ui->timedEventToolbar) return 0;
    Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance();
    if (!library || !library->ShouldShowToolbar()) return 0;
    if (ui->isTablet() && EventsButtonStandsBesideTheBar()) return 0;
    return ui->timedEventToolbar->GetHeight() + ui->timedEventToolbar->GetToolbarOffset();
}

bool CorvanePlayfieldPositionerBase::EventsButtonStandsBesideTheBar() {
    if (!KivoEventsHubManager::IsFeatureAvailable()) return false;
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    KivoEventsPlayfieldButtonController* button = hub ? hub->eventsPlayfieldButton() : nullptr;
    return button && (hub->ShouldShowPlayfieldButton() || button->IsButtonVisibleForCurrentLayout());
}

bool CorvanePlayfieldPositionerBase::WantsLayoutAgain() {
    return (cornerLaidOut_ && EventsButtonStandsBesideTheBar()) || HandOutgrewSeatRoom() || DealersSixCameOrWent() ||
           widgetLaidOut_ != EventWidgetTopUpright().has_value();
}

float CorvanePlayfieldPositionerBase::CalculateCardWidth(const Rect& forCameraRect) {
    if (!playfieldParameters_) return 0;
    return playfieldParameters_->cardWidth().GetValue(forCameraRect) *
           (std::min(forCameraRect.width, forCameraRect.height) / 2048.0f);
}

float CorvanePlayfieldPositionerBase::CalculateMinimumBorderSpriteScale(const Rect& forCameraRect) {
    if (!playfieldParameters_) return 0;
    return playfieldParameters_->borderMinimumScale().GetValue(forCameraRect) *
           (std::min(forCameraRect.width, forCameraRect.height) / 2048.0f);
}

Rect CorvanePlayfieldPositionerBase::GetBorderAreaRect() {
    Rect p = GetPlayfieldRect();
    if (!playfieldParameters_) return p;
    const auto& pp = *playfieldParameters_;
    const float side = cameraRect.width * P(pp.borderSideOffset());
    const float bottom = cameraRect.height * P(pp.borderBottomOffset());
    const float top = cameraRect.height * P(pp.borderTopOffset());
    float y = p.y + bottom;
    // On a tablet on its side the rim's foot runs behind the feet of the user's cards. A bar on the toolbar shrinks
    // the cards and raises the hand but not that inset, which would bring the rim up through the hand: it stands no
    // higher above the hand's line than on the plain table. The hand's place without a popup, so that the rim keeps
    // still as one comes and goes.
    auto ui = KivoUIManager::instance();
    if (IsSideways() && ui && ui->isTablet() && cardRect.height > 0 && GetRaisedBarHeight() > 0)
        y = std::min(y, p.y + handYOffsetWithoutPopup + RIM_ABOVE_HAND_LINE * cardRect.height);
    return Rect{p.x + side, y, p.width - 2 * side, p.height - (y - p.y) - top};
}

// The rim grows with its widest margin to the window's edge. The bar's height, lifting the table's bottom,
// would widen it on every side and push its sides out of the window; below the table the cloth shows instead.
Rect CorvanePlayfieldPositionerBase::GetBorderCameraRect() {
    Rect r = cameraRect;
    // Never so far that an upright window's rim would turn on its side.
    const float most = r.width < r.height ? std::min(r.height / 2, r.height - r.width) : r.height / 2;
    const float raised = std::clamp(GetRaisedBarHeight(), 0.0f, most);
    r.y += raised;
    r.height -= raised;
    return r;
}

Vector2 CorvanePlayfieldPositionerBase::GetBorderAreaSizeInCanvasSpace() {
    Vector2 canvas{0, 0};
    if (auto ui = KivoUIManager::instance()) canvas = ui->GetCanvasSize();
    if (!playfieldParameters_) return canvas;
    const auto& pp = *playfieldParameters_;
    return {canvas.x - 2 * canvas.x * P(pp.borderSideOffset()),
            canvas.y - canvas.y * (P(pp.borderTopOffset()) + P(pp.borderBottomOffset()))};
}

void CorvanePlayfieldPositionerBase::CalculateCardSize(const Rect& P0) {
    KivoDeck* deck = corvanePlayfield ? corvanePlayfield->deck() : nullptr;
    Vector2 unscaled{CORVANE_CARD_WIDTH_HEIGHT_RATIO, 1};
    if (deck && !deck->myCards.empty() && deck->myCards.front()) {
        const auto& mesh = deck->myCards.front()->cardComponents.filter;
        if (mesh && !mesh->vertices().empty()) {
            const Vector3 v = mesh->vertices().front();
            if (v.x != 0 && v.y != 0) unscaled = {std::abs(2 * v.x), std::abs(2 * v.y)};
        }
    }
    // A whole number of pixels per mesh unit keeps card edges crisp.
    float width = CalculateCardWidth(cameraRect);
    // The table is only as tall as the screen allows: a bar on the toolbar takes its height from the table,
    // and the cards shrink with it so that the hands, trick spots and seats keep their room.
    roomScale = 1;
    if (const float raised = GetRaisedBarHeight(); raised > 0 && P0.height > 0)
        roomScale = P0.height / (P0.height + raised);
    width *= roomScale;
    cardScale = GetPixelAlignedCoord(width / unscaled.x);
    const Vector2 size{unscaled.x * cardScale, unscaled.y * cardScale};
    cardRect = Rect{-size.x / 2, -size.y / 2, size.x, size.y};
    if (deck)
        for (auto& card : deck->myCards)
            if (card) card->UpdateNormalScale(cardScale);
}

Vector2 CorvanePlayfieldPositionerBase::NormalizeToCameraRect(Vector2 world) const {
    auto axis = [](float v, float min, float extent) {
        if (extent == 0) return 0.0f;
        return std::clamp((v - min) / extent, 0.0f, 1.0f);
    };
    return {axis(world.x, cameraRect.x, cameraRect.width), axis(world.y, cameraRect.y, cameraRect.height)};
}

void CorvanePlayfieldPositionerBase::LayoutCardStacks() {
    if (!corvanePlayfield) return;
    // A layout asked for before the first screen update measures the camera itself.
    if ((cameraRect.width == 0 || cameraRect.height == 0) && corvanePlayfield->gameCamera())
        cameraRect = CalcCameraRect(*corvanePlayfield->gameCamera());
    const Rect P0 = GetPlayfieldRect();
    if (auto ui = KivoUIManager::instance()) {
        laidOutBottomBarHeight = ui->GetBottomBarHeight();
        cornerLaidOut_ = ui->isTablet() && CornerBarHeight() > 0;
    }
    widgetLaidOut_ = EventWidgetTopUpright().has_value();
    CalculateCardSize(P0);
    layoutValues = CorvanePlayfieldLayoutValues{};
    LayoutForOrientation(P0, layoutValues);
    // The hand's line stands on the toolbar's top, but its outer cards turn their feet below the line: the hand
    // rises by that much, once the region that sets their turn is known. A hand lowered beneath a popup keeps the
    // place the popup's room gave it, which leaves it that much where the popup has a spot of its own.
    if (KeepsHandFeetAboveTableBottom()) {
        const float dip = HandFeetBelowLine();
        if (layoutValues.bottomHandYOffset >= handYOffsetWithoutPopup)
            layoutValues.bottomHandYOffset = std::max(layoutValues.bottomHandYOffset, dip);
        handYOffsetWithoutPopup = std::max(handYOffsetWithoutPopup, dip);
    }
    KeepTabletHandAboveToolbar(P0);

    const float H = cardRect.height;
    const auto& v = layoutValues;
    const float cx = P0.x + P0.width / 2;
    const std::array<Vector2, 4> anchor = {
        Vector2{cx, P0.y + H / 2 + v.bottomHandYOffset},
        Vector2{P0.x + H / 2 + v.sideHandXOffset, v.sideHandPosY},
        Vector2{cx, P0.y + P0.height - H / 2 - v.topHandYOffset},
        Vector2{P0.x + P0.width - H / 2 - v.sideHandXOffset, v.sideHandPosY},
    };

    if (auto* kitty = corvanePlayfield->kittyStack())
        kitty->transform().setPosition({v.trickCenterX, v.trickCenterY, 0});

    const Rect border = GetBorderAreaRect();
    const float f = 1.05f * H;
    const std::array<Vector2, 4> discard = {
        Vector2{anchor[0].x - border.width / 2 - f, anchor[0].y},
        Vector2{anchor[1].x, anchor[1].y + border.height / 2 + f},
        Vector2{anchor[2].x + border.width / 2 + f, anchor[2].y},
        Vector2{anchor[3].x, anchor[3].y - border.width / 2 - f},
    };
    for (int s = 0; s < 4; ++s)
        if (auto& stack = corvanePlayfield->discardStacks()[s])
            stack->transform().setLocalPosition(GetPixelAlignedVector({discard[s].x, discard[s].y, 0}));

    const std::array<float, 4> regions = {v.bottomHandRegionWidth, v.sideHandRegionHeight, v.topHandRegionWidth,
                                          v.sideHandRegionHeight};
    for (int s = 0; s < 4; ++s) {
        auto& hand = corvanePlayfield->handStacks()[s];
        if (!hand) continue;
        const float z = s == 0 ? PLAYER_HAND_CARDS_Z_START : HAND_CARDS_Z_START;
        hand->transform().setLocalPosition(GetPixelAlignedVector({anchor[s].x, anchor[s].y, z}));
        hand->background().transform().setLocalPosition({0, 0, HAND_BACKGROUND_Z});
        hand->maxRegionSize = regions[s];
    }

    const std::array<Vector2, 4> collected = {
        Vector2{anchor[0].x, cameraRect.y - H},
        Vector2{cameraRect.x - H, anchor[1].y},
        Vector2{anchor[2].x, cameraRect.y + cameraRect.height + H},
        Vector2{cameraRect.x + cameraRect.width + H, anchor[3].y},
    };
    for (int s = 0; s < 4; ++s)
        if (auto& stack = corvanePlayfield->collectedStacks()[s]) {
            stack->transform().setLocalPosition(
                GetPixelAlignedVector({collected[s].x, collected[s].y, COLLECTED_TRICK_CARDS_Z_START}));
            stack->background().transform().setLocalPosition({0, 0, COLLECTED_BACKGROUND_Z});
        }

    const float tx = v.trickCenterX, ty = v.trickCenterY, up = upperTrickSpotsRise_;
    const std::array<Vector2, 4> trick = {
        Vector2{tx, ty - v.trickOffsetY - H / 2 + up},
        Vector2{tx - v.trickOffsetX - H / 2, ty},
        Vector2{tx, ty + v.trickOffsetY + H / 2 + up},
        Vector2{tx + v.trickOffsetX + H / 2, ty},
    };
    for (int s = 0; s < 4; ++s)
        if (auto& stack = corvanePlayfield->trickStacks()[s]) {
            stack->transform().setLocalPosition(
                GetPixelAlignedVector({trick[s].x, trick[s].y, ACTIVE_TRICK_CARDS_Z_START}));
            stack->transform().setLocalScale({H, H, 1});
            stack->background().transform().setLocalPosition({0, 0, TRICK_BACKGROUND_Z});
            stack->UpdateHitRectForLayout(layoutValues);
        }

    KeepAllyBoxClearOfSideTrickSpots();
    KeepRightSeatClearOfUserBoxAndHand();
    // The partnership's box may have stepped down onto the seat that had stepped below it, and the seat's rise
    // stops at its held cards' top: the seat clears the boxes at their last places.
    if (RightSeatMeetsAScoreBox()) {
        KeepRightSeatClearOfScoreBoxes();
        PositionBidPips();
        if (TavoEmoteManager::IsEmotesSupported()) PositionEmotes();
        KeepBubblesClear();
    }
    PositionTurnTimerLabel();
}

namespace {
std::array<float, 4> WorldExtent(const RectTransform& rect);
}  // namespace

// Upright, a bar on the toolbar lifts the partnership's box by its whole height and the trick spots by half
// of it: the right spot's foot can come down onto the box, which then steps down towards the hand.
void CorvanePlayfieldPositionerBase::KeepAllyBoxClearOfSideTrickSpots() {
    if (IsSideways() || GetRaisedBarHeight() <= 0 || !corvanePlayfield || cameraRect.width <= 0 ||
        cameraRect.height <= 0)
        return;
    auto* boxes = CorvaneTeamScoreBoxController::gameInstance();
    RectTransform* box = boxes ? boxes->GetTeamScoreBoxTransform(true) : nullptr;
    if (!box || Camera::screenHeight() <= 0) return;
    const float sx = static_cast<float>(Camera::screenWidth()) / cameraRect.width;
    const float sy = static_cast<float>(Camera::screenHeight()) / cameraRect.height;
    const std::array<float, 4> b = WorldExtent(*box);
    const float gap = SEAT_SCORE_BOX_GAP * static_cast<float>(Camera::screenHeight());
    float step = 0;
    for (int seat : {1, 3}) {
        auto& stack = corvanePlayfield->trickStacks()[seat];
        if (!stack) continue;
        const Vector3 at = stack->transform().position();
        const float left = (at.x - cardWidth() / 2 - cameraRect.x) * sx,
                    right = (at.x + cardWidth() / 2 - cameraRect.x) * sx;
        const float foot = (at.y - cardHeight() / 2 - cameraRect.y) * sy;
        if (left < b[2] && b[0] < right && foot < b[3] + gap && b[1] < foot) step = std::max(step, b[3] + gap - foot);
    }
    if (step <= 0) return;
    // No lower than the hand's top, the fan's tilted cards included.
    const Rect P0 = GetPlayfieldRect();
    const float handTop = (HandTopUnderSeats(P0, layoutValues.bottomHandYOffset) - cameraRect.y) * sy;
    step = std::min(step, b[1] - (handTop + gap));
    if (step <= 0) return;
    allyScoreBoxAnchor.y -= step / static_cast<float>(Camera::screenHeight());
    boxes->SetScoreBoxAnchorPositions(allyScoreBoxAnchor, opponentScoreBoxAnchor);
}

std::optional<float> CorvanePlayfieldPositionerBase::EventWidgetTopBelowSideHands(const Rect& P0,
                                                                                  const CorvanePlayfieldLayoutValues& v,
                                                                                  float handsTop) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    TavoMultiTrackerWidgetUIAnchor* anchor = ui ? ui->playfieldWidgetAnchor.get() : nullptr;
    // The anchor keeps its tracker while no event runs; only a tracker holding an event's widget shows one.
    auto* tracker = anchor ? dynamic_cast<TavoIDynamicEventWidgetTracker*>(anchor->_tracker()) : nullptr;
    auto* rect = tracker && tracker->HasDynamicEvent() && anchor->node().activeInHierarchy()
                     ? anchor->node().transformAs<RectTransform>()
                     : nullptr;
    auto* parent = rect ? dynamic_cast<RectTransform*>(rect->parent()) : nullptr;
    if (!parent || cameraRect.width <= 0 || cameraRect.height <= 0) return std::nullopt;
    const std::array<float, 4> area = WorldExtent(*parent), w = WorldExtent(*rect);
    const float width = area[2] - area[0], height = area[3] - area[1];
    if (width <= 0 || height <= 0) return std::nullopt;
    const float left = cameraRect.x + (w[0] - area[0]) / width * cameraRect.width;
    const float right = cameraRect.x + (w[2] - area[0]) / width * cameraRect.width;
    const float top = cameraRect.y + (w[3] - area[1]) / height * cameraRect.height;
    const float H = cardRect.height;
    const float leftInner = P0.x + v.sideHandXOffset + H, rightInner = P0.x + P0.width - v.sideHandXOffset - H;
    if (top >= handsTop || (left >= leftInner && right <= rightInner)) return std::nullopt;
    return top;
}

std::optional<float> CorvanePlayfieldPositionerBase::EventWidgetTopUpright() {
    if (IsSideways()) return std::nullopt;
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    TavoMultiTrackerWidgetUIAnchor* anchor = ui ? ui->playfieldWidgetAnchor.get() : nullptr;
    auto* tracker = anchor ? dynamic_cast<TavoIDynamicEventWidgetTracker*>(anchor->_tracker()) : nullptr;
    auto* rect = tracker && tracker->HasDynamicEvent() && anchor->node().activeInHierarchy()
                     ? anchor->node().transformAs<RectTransform>()
                     : nullptr;
    auto* parent = rect ? dynamic_cast<RectTransform*>(rect->parent()) : nullptr;
    if (!parent || cameraRect.height <= 0) return std::nullopt;
    const std::array<float, 4> area = WorldExtent(*parent), w = WorldExtent(*rect);
    const float height = area[3] - area[1];
    if (height <= 0) return std::nullopt;
    return (w[3] - area[1]) / height * cameraRect.height;
}

void CorvanePlayfieldPositionerBase::PositionTurnTimerLabel() {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    TurnTimerUIController* label = ui ? ui->turnTimerUIController.get() : nullptr;
    CorvaneGameLogic* gl = CorvanePlayfield::GetGameLogic();
    if (!label || !gl || !gl->round()) return;
    // The label says who is bidding from the table's centre, and counts a trick turn down at the seat's spot.
    // The dealer's discard, before trump counts as established, is counted down at the spot its timer chose.
    if (gl->round()->state == CorvaneModelRoundState::Discard && label->trickStackSeat() >= 0)
        label->SetTurnTimerTextPositionToPlayerTrickStack(label->trickStackSeat());
    else if (gl->model && gl->model->IsBiddingPhase())
        label->CenterTurnTimerTextInPlayfield();
    else
        label->SetTurnTimerTextPositionToPlayerTrickStack(gl->GetActivePlayerSeat());
}

void CorvanePlayfieldPositionerBase::LayoutForOrientation(const Rect& P0, CorvanePlayfieldLayoutValues& values) {
    if (!playfieldParameters_) return;
    const auto& pp = *playfieldParameters_;
    const float H = cardRect.height;
    values.bottomHandYOffset = H * P(pp.bottomHandYOffset());
    // Sideways the playfield's bottom is the top of the toolbar (or of a bar standing on it) on a phone's layout:
    // a hand sunk below it would have its cards' feet under the toolbar. A tablet's playfield ends higher.
    auto ui = KivoUIManager::instance();
    if (IsSideways() && (GetRaisedBarHeight() > 0 || (ui && !ui->isTablet())))
        values.bottomHandYOffset = std::max(0.0f, values.bottomHandYOffset);
    values.topHandYOffset = H * P(pp.topHandYOffset());
    values.sideHandXOffset = H * P(pp.sideHandXOffset());
    values.bottomHandRegionWidth = cameraRect.width * P(pp.bottomHandRegionWidth());
    values.topHandRegionWidth = cameraRect.width * P(pp.topHandRegionWidth());
    values.sideHandRegionHeight = cameraRect.height * P(pp.sideHandRegionHeight());
    values.bottomTrickDropZoneBufferHeight = H * P(pp.bottomTrickDropZoneBufferHeight());
    handYOffsetWithoutPopup = values.bottomHandYOffset;
    LowerHandBelowPopup(P0, values);

    GetTrickCenterLayoutValues(P0, values);

    const Rect B = GetBorderAreaRect();
    const float bottomX = std::clamp(P(pp.bottomHUDAnchorX()), 0.0f, 1.0f);
    const float bottomY = NormalizeToCameraRect({0, P0.y + H * P(pp.bottomHUDOffsetY())}).y;
    const Vector2 top = NormalizeToCameraRect({P0.x + P0.width / 2 + cameraRect.width * P(pp.topHUDOffsetX()),
                                               B.y + B.height + cameraRect.height * P(pp.topHUDOffsetY())});
    // Upright, the side seats keep with their hands to the middle of the table a bar does not squeeze.
    const float sideMiddle = P0.y + P0.height / 2 - (IsSideways() ? 0.0f : GetRaisedBarHeight() / 2);
    const Vector2 left = NormalizeToCameraRect(
        {B.x + cameraRect.width * P(pp.sideHUDOffsetX()), sideMiddle + cameraRect.height * P(pp.sideHUDOffsetY())});
    const bool noWidth = cameraRect.width == 0;
    hudAnchors = {Vector2{noWidth ? 0.0f : bottomX, bottomY}, left, top, Vector2{noWidth ? 0.0f : 1 - left.x, left.y}};
    if (auto* huds = CorvanePlayerHUDController::gameInstance())
        huds->SetAllHUDPositions(hudAnchors[0], hudAnchors[1], hudAnchors[2], hudAnchors[3]);
    PositionScoreBoxesForOrientation(P0);
    KeepRightSeatClearOfScoreBoxes();
    KeepTopHandClearOfTopSeat(P0, values);
    KeepSideSeatsClearOfTopSeat();
    KeepUserSeatClearOfLeftSeat(P0, values);
    KeepSideHandsAboveUserSeatAndBox(P0, values);
    KeepSideHandsBetweenPlates(values);
    KeepHandClearOfUserSeat(P0, values);
    KeepRightSeatClearOfPopup(P0, values);

    PositionBidPips();

    // Without emotes the bubbles and the boost widget keep the places they had.
    if (TavoEmoteManager::IsEmotesSupported()) {
        PositionEmotes();
        PositionBoostWidget(P0);
    }
    KeepBubblesClear();
}

void CorvanePlayfieldPositionerBase::PositionEmotes() {
    const auto& pp = *playfieldParameters_;
    const std::array<Vector2, 4> offsets = {Vector2{P(pp.bottomEmoteOffsetX()), P(pp.bottomEmoteOffsetY())},
                                            Vector2{P(pp.leftEmoteOffsetX()), P(pp.LeftEmoteOffsetY())},
                                            Vector2{P(pp.topEmoteOffsetX()), P(pp.topEmoteOffsetY())},
                                            Vector2{P(pp.rightEmoteOffsetX()), P(pp.rightEmoteOffsetY())}};
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->playerBubblesController)
        for (int seat = 0; seat < 4; ++seat) {
            const Vector2 at = hudAnchors[seat] + offsets[seat];
            ui->playerBubblesController->SetEmoteBubbleRectTransformState(seat, [at](RectTransform& bubble) {
                bubble.setAnchorMin(at);
                bubble.setAnchorMax(at);
                if (auto* b = bubble.node().GetComponent<CorvanePlayerBubble>()) b->clearShift = {};
            });
        }
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    TavoEmoteUIManager* emoteUI = emotes ? emotes->emoteUIManager.get() : nullptr;
    if (!emoteUI) return;
    if (TavoEmoteMenuController* menu = emoteUI->playerEmoteMenuController.get())
        if (auto* rect = menu->node().transformAs<RectTransform>()) {
            rect->setAnchoredPosition({0, 0});
            rect->setAnchorMin(hudAnchors[0]);
            rect->setAnchorMax(hudAnchors[0]);
        }
    emoteUI->UpdateLayout(KivoUIManagerBase::currentLayout());
}

namespace {
// Screen pixels, y up: left, bottom, right, top.
using Extent = std::array<float, 4>;

bool Meet(const Extent& a, const Extent& b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; }

// A UI rect on screen as it stands once its opening clip has run: the clip scales it about its pivot.
std::optional<Extent> RestingOnScreen(const RectTransform& rect) {
    Canvas* canvas = rect.canvas();
    if (!canvas) return std::nullopt;
    canvas = canvas->rootCanvas();
    const Camera* camera = nullptr;
    if (canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay)
        camera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
    const Vector3 pivot = rect.position();
    const Vector3 scale = rect.localScale();
    Extent e{1e30f, 1e30f, -1e30f, -1e30f};
    for (Vector3 c : rect.GetWorldCorners()) {
        if (std::fabs(scale.x) > 0.01f) c.x = pivot.x + (c.x - pivot.x) / scale.x;
        if (std::fabs(scale.y) > 0.01f) c.y = pivot.y + (c.y - pivot.y) / scale.y;
        const Vector3 p = camera ? camera->WorldToScreenPoint(c) : c;
        e[0] = std::min(e[0], p.x), e[1] = std::min(e[1], p.y);
        e[2] = std::max(e[2], p.x), e[3] = std::max(e[3], p.y);
    }
    if (e[2] <= e[0] || e[3] <= e[1]) return std::nullopt;
    return e;
}
}  // namespace

// The bubbles stand on their seats' plates by the table's parameters; the user's bidding panel, or a score
// box a squeezed table brings near, or sideways the partner's held cards, can stand over one. Such a bubble takes
// the first free spot by its seat, towards the table's middle first, clear of the plates, the boxes, the panel,
// the kitty and the other bubbles.
void CorvanePlayfieldPositionerBase::KeepBubblesClear() {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    CorvanePlayerBubblesElement* shown =
        ui && ui->playerBubblesController
            ? dynamic_cast<CorvanePlayerBubblesElement*>(ui->playerBubblesController->currentlyDisplayedElement())
            : nullptr;
    auto* area = shown ? shown->node().transformAs<RectTransform>() : nullptr;
    const std::optional<Extent> room = area ? RestingOnScreen(*area) : std::nullopt;
    if (!room) return;
    const float roomWidth = (*room)[2] - (*room)[0], roomHeight = (*room)[3] - (*room)[1];

    std::vector<Extent> covers, plates, panels, cardAreas;
    if (ui->biddingController && !ui->biddingController->hasAnswered())
        if (CorvaneBiddingElements* panel = ui->biddingController->currentlyDisplayedElement())
            if (panel->popupContainer && panel->node().activeInHierarchy())
                if (auto e = RestingOnScreen(*panel->popupContainer)) covers.push_back(*e);
    if (ui->goingAloneController && !ui->goingAloneController->hasAnswered())
        if (CorvaneGoingAloneElements* panel = ui->goingAloneController->currentlyDisplayedElement())
            if (panel->popupContainer && panel->node().activeInHierarchy())
                if (auto e = RestingOnScreen(*panel->popupContainer)) covers.push_back(*e);
    panels = covers;
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
        for (bool ally : {true, false})
            if (RectTransform* box = boxes->GetTeamScoreBoxTransform(ally); box && box->node().activeInHierarchy())
                if (auto e = RestingOnScreen(*box)) covers.push_back(*e);
    std::array<std::optional<Extent>, 4> seats;
    if (auto* huds = CorvanePlayerHUDController::gameInstance())
        for (int seat = 0; seat < 4; ++seat)
            if (CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(seat))
                if (auto* rect = hud->node().transformAs<RectTransform>(); rect && hud->node().activeInHierarchy())
                    if ((seats[seat] = RestingOnScreen(*rect))) plates.push_back(*seats[seat]);
    // The turned-up card and the rest of the kitty, by their middles and the card's size; a card left hidden there
    // through the play is no obstacle.
    auto manager = KivoGameManagerBase::instance();
    Camera* tableCamera = manager && manager->gameCamera ? manager->gameCamera.get() : Camera::main();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    if (KivoCardStack* kitty = logic ? logic->kittyStack() : nullptr; kitty && tableCamera)
        for (const Ref<KivoCard>& card : kitty->cards) {
            if (!card || !card->node().activeInHierarchy() || !card->GetVisibility()) continue;
            const Vector3 at = card->transform().position();
            const Vector3 a = tableCamera->WorldToScreenPoint(at - Vector3{cardWidth() / 2, cardHeight() / 2, 0});
            const Vector3 b = tableCamera->WorldToScreenPoint(at + Vector3{cardWidth() / 2, cardHeight() / 2, 0});
            plates.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
            cardAreas.push_back(plates.back());
        }
    // The user's hand and the toolbar, which a seat stepped down beside the hand, under a popup, brings near its
    // bubble.
    if (auto kivo = KivoUIManager::instance(); kivo && kivo->toolBar)
        if (KivoToolbarElements* bar = kivo->toolBar->currentlyDisplayedElement();
            bar && bar->toolbarContainerRect && bar->node().activeInHierarchy())
            if (auto e = RestingOnScreen(*bar->toolbarContainerRect)) plates.push_back(*e);
    if (tableCamera && corvanePlayfield && corvanePlayfield->handStacks()[0] && cardRect.height > 0) {
        const std::array<float, 4> h = UserHandExtent(GetPlayfieldRect());
        const Vector3 a = tableCamera->WorldToScreenPoint({h[0], h[1], 0});
        const Vector3 b = tableCamera->WorldToScreenPoint({h[2], h[3], 0});
        plates.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        cardAreas.push_back(plates.back());
    }
    // Sideways the partner's held cards lie in a row beside its plate, where its bubble would stand on them: the
    // row's band as laid out, so that a bubble keeps off it while the cards are still on their way there.
    const std::optional<Extent> partnerRow = IsSideways() ? TablePartnerRowOnScreen() : std::nullopt;
    if (partnerRow) covers.push_back(*partnerRow), cardAreas.push_back(*partnerRow);
    std::vector<Extent> bubbles;
    std::optional<Extent> userBubble;
    if (CorvanePlayerBubble* user = shown->Seat(0); user && user->node().activeInHierarchy())
        if (auto* rect = user->node().transformAs<RectTransform>())
            if ((userBubble = RestingOnScreen(*rect))) bubbles.push_back(*userBubble);

    const float gap = 0.008f * roomHeight;
    // The top bar, with the hints banner in it, stands over the bubbles' area: a bubble sent aside stays below it.
    const float barFoot = cameraRect.height > 0 ? static_cast<float>(Camera::screenHeight()) *
                                                      (1 - GetPlayfieldTopOffset() / cameraRect.height)
                                                : (*room)[3];
    // Upright the side hands stand just above their plates and the top seat's bubble beside its plate has little
    // room: there a bubble also keeps off every plate and the held cards.
    const std::vector<Extent> sideHands = CrowdedHeldCardsOnScreen(tableCamera);
    const bool crowded = !sideHands.empty();
    // Sideways the side hands stand beside their plates, towards the window's edges, and the plates of the left
    // and the top seat stand near each other: a bubble keeps off the held cards and, to read as its own seat's,
    // stands well apart from the other seats' plates.
    const bool sideways = IsSideways();
    const std::vector<Extent> sideHeld = sideways ? SidewaysHeldCardsOnScreen(tableCamera) : std::vector<Extent>{};
    cardAreas.insert(cardAreas.end(), sideHeld.begin(), sideHeld.end());
    const float apart = 3 * gap;
    // There the hints banner can stand across the table just below the side plates.
    if (crowded && ui->hintBanner && ui->hintBanner->hintFadeTarget && ui->hintBanner->hintFadeTarget->alpha() > 0)
        if (KivoHintsBannerElements* banner = ui->hintBanner->currentlyDisplayedElement();
            banner && banner->hintBanner && banner->hintBanner->node().activeInHierarchy())
            if (auto* rect = banner->hintBanner->node().transformAs<RectTransform>())
                if (auto e = RestingOnScreen(*rect)) plates.push_back(*e);
    for (int seat = 1; seat < 4; ++seat) {
        CorvanePlayerBubble* bubble = shown->Seat(seat);
        auto* rect = bubble ? bubble->node().transformAs<RectTransform>() : nullptr;
        if (!rect) continue;
        // A width narrowed to fit beside its plate goes back to the long text's, the room being measured anew.
        if (const Vector2 size = rect->sizeDelta(); size.x > bubble->defaultWidth && size.x < bubble->expandedWidth)
            rect->setSizeDelta({bubble->expandedWidth, size.y});
        auto place = [&](Vector2 shift) {
            const Vector2 move = shift - bubble->clearShift;
            if (std::fabs(move.x) < 1e-5f && std::fabs(move.y) < 1e-5f) return;
            rect->setAnchorMin(rect->anchorMin() + move);
            rect->setAnchorMax(rect->anchorMax() + move);
            bubble->clearShift = shift;
        };
        if (!bubble->node().activeInHierarchy() || !seats[seat]) {
            place({0, 0});
            continue;
        }
        place({0, 0});
        const std::optional<Extent> home = RestingOnScreen(*rect);
        if (!home) continue;
        auto covered = [&](const Extent& e) {
            return std::any_of(covers.begin(), covers.end(), [&](const Extent& c) { return Meet(e, c); });
        };
        auto onHands = [&](const Extent& e) {
            return std::any_of(sideHands.begin(), sideHands.end(), [&](const Extent& c) { return Meet(e, c); });
        };
        auto onPlates = [&](const Extent& e) {
            return std::any_of(plates.begin(), plates.end(), [&](const Extent& c) { return Meet(e, c); });
        };
        auto onSideHeld = [&](const Extent& e) {
            return std::any_of(sideHeld.begin(), sideHeld.end(), [&](const Extent& c) { return Meet(e, c); });
        };
        auto nearOtherPlate = [&](const Extent& e) {
            const Extent wide{e[0] - apart, e[1] - apart, e[2] + apart, e[3] + apart};
            for (int other = 0; other < 4; ++other)
                if (other != seat && seats[other] && Meet(wide, *seats[other])) return true;
            return false;
        };
        // Sideways the user's bubble can stand close beside the left seat's plate: that seat's bubble in a column
        // with it would make the two read as one seat's.
        const float reach = 2 * apart;
        const bool besideUser = sideways && userBubble && seats[seat] &&
                                Meet({(*userBubble)[0] - reach, (*userBubble)[1] - reach, (*userBubble)[2] + reach,
                                      (*userBubble)[3] + reach},
                                     *seats[seat]);
        auto inUsersColumn = [&](const Extent& e) {
            return besideUser && e[0] < (*userBubble)[2] && (*userBubble)[0] < e[2];
        };
        // At its place a bubble may touch its own plate; anything else drawn there sends it aside.
        auto strayed = [&](const Extent& e) {
            if (onSideHeld(e) || nearOtherPlate(e) || inUsersColumn(e)) return true;
            for (const Extent& p : plates)
                if (p != *seats[seat] && Meet(e, p)) return true;
            return false;
        };
        if (!covered(*home) && !(crowded && (onHands(*home) || onPlates(*home))) && !(sideways && strayed(*home))) {
            bubbles.push_back(*home);
            continue;
        }
        bool keepOffHands = crowded;
        // Sideways, where no spot stands apart from the other plates, one that touches none; and where none does
        // either, one that at least covers no cards, rather than the place on them.
        bool keepApart = sideways, cardsOnly = false;
        auto free = [&](const Extent& e) {
            if (e[0] < (*room)[0] || e[1] < (*room)[1] || e[2] > (*room)[2] || e[3] > std::min((*room)[3], barFoot))
                return false;
            if (cardsOnly) {
                for (const std::vector<Extent>* list : {&cardAreas, &panels})
                    for (const Extent& other : *list)
                        if (Meet(e, other)) return false;
                return true;
            }
            if (sideways && (onSideHeld(e) || (keepApart && (nearOtherPlate(e) || inUsersColumn(e))))) return false;
            for (const std::vector<Extent>* list : {&covers, &plates, &bubbles})
                for (const Extent& other : *list)
                    if (Meet(e, other)) return false;
            // Above the top seat's plate stand the header and the hints banner.
            if (crowded && seat == 2 && e[3] > (*seats[seat])[3]) return false;
            return !keepOffHands || !onHands(e);
        };
        const Extent& s = *seats[seat];
        const float w = (*home)[2] - (*home)[0], h = (*home)[3] - (*home)[1];
        const float middle = ((*room)[0] + (*room)[2]) / 2;
        const bool innerIsRight = (s[0] + s[2]) / 2 < middle;
        // Bottom-left corners of the spots, nearest and towards the middle first.
        const float inner = innerIsRight ? s[2] + gap : s[0] - gap - w;
        const float outer = innerIsRight ? s[0] - gap - w : s[2] + gap;
        const float centreX = (s[0] + s[2] - w) / 2;
        std::vector<Vector2> spots{{inner, s[3] - h},
                                   {inner, (s[1] + s[3] - h) / 2},
                                   {inner, s[1]},
                                   {centreX, s[1] - gap - h},
                                   {inner, s[1] - gap - h},
                                   {outer, s[3] - h},
                                   {outer, (s[1] + s[3] - h) / 2},
                                   {centreX, s[3] + gap}};
        // Beside the far end of the partner's row, level with its plate, or else just below the row beside the
        // plate, the trick's cards leaving it little room there, before the spot above the plate.
        if (partnerRow && seat == 2)
            spots.insert(spots.end() - 1,
                         {Vector2{(*partnerRow)[2] + gap, s[3] - h}, Vector2{inner, (*partnerRow)[1] - gap - h},
                          Vector2{inner, (*partnerRow)[1] - gap / 4 - h}});
        // Above the plate and stepping out past its outer edge, away from a neighbour's plate towards the middle,
        // and last the same below it.
        if (sideways)
            for (const float y : {s[3] + gap, s[1] - gap - h})
                for (float step = gap; step <= w / 2; step += gap)
                    spots.push_back({innerIsRight ? centreX - step : centreX + step, y});
        // Upright on a phone a panel across the table can leave a side seat's bubble room beside its plate only
        // just under the panel's foot: there, while it still stands level with part of the plate.
        if (crowded && seat != 2)
            for (const Extent& c : covers)
                if (c[0] < inner + w && inner < c[2] && s[1] < c[1] - gap / 4 && c[1] < s[3])
                    spots.insert(spots.end() - 1, Vector2{inner, c[1] - gap / 4 - h});
        auto settle = [&] {
            for (const Vector2& spot : spots) {
                const Extent e{spot.x, spot.y, spot.x + w, spot.y + h};
                if (!free(e)) continue;
                place({(spot.x - (*home)[0]) / roomWidth, (spot.y - (*home)[1]) / roomHeight});
                bubbles.push_back(e);
                return true;
            }
            return false;
        };
        if (settle()) continue;
        // A long text's bubble that finds no room narrows to the width between the plate's outer side and the
        // window's edge, its words shrinking to fit, as long as it stays as wide as a short one.
        const Vector2 size = rect->sizeDelta();
        if (crowded && size.x > bubble->defaultWidth && w > 0) {
            const float fits = innerIsRight ? s[0] - gap - ((*room)[0] + gap) : (*room)[2] - gap - (s[2] + gap);
            const float units = fits / w * size.x;
            if (units >= bubble->defaultWidth && units < size.x) {
                rect->setSizeDelta({units, size.y});
                if (const std::optional<Extent> narrow = RestingOnScreen(*rect)) {
                    const float left = innerIsRight ? (*room)[0] + gap : s[2] + gap;
                    const Extent e{left, s[3] - h, left + fits, s[3]};
                    if (free(e)) {
                        place({(left - (*narrow)[0]) / roomWidth, (e[1] - (*narrow)[1]) / roomHeight});
                        bubbles.push_back(e);
                        continue;
                    }
                }
                rect->setSizeDelta(size);
            }
        }
        // Where no spot keeps off the side hands, the bubble may stand on them rather than under a panel.
        keepOffHands = false;
        if (crowded && settle()) continue;
        if (sideways) {
            keepApart = false;
            if (settle()) continue;
            cardsOnly = true;
            if (settle()) continue;
        }
        bubbles.push_back(*home);
    }
}

std::vector<std::array<float, 4>> CorvanePlayfieldPositionerBase::CrowdedHeldCardsOnScreen(
    const Camera* tableCamera) const {
    std::vector<std::array<float, 4>> out;
    if (IsSideways() || !tableCamera || !corvanePlayfield || cardRect.height <= 0) return out;
    // The band the fan is laid out in, so that a bubble keeps off it while the cards are still on their way.
    for (int seat : {1, 2, 3})
        if (auto& hand = corvanePlayfield->handStacks()[seat]; hand && hand->count() > 0) {
            const Vector3 at = hand->transform().position();
            const float region = seat == 2 ? layoutValues.topHandRegionWidth : layoutValues.sideHandRegionHeight;
            const float half = std::min(region, hand->count() * cardRect.width) / 2;
            const Vector3 reach =
                seat == 2 ? Vector3{half, cardRect.height / 2, 0} : Vector3{cardRect.height / 2, half, 0};
            const Vector3 a = tableCamera->WorldToScreenPoint(at - reach);
            const Vector3 b = tableCamera->WorldToScreenPoint(at + reach);
            out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        }
    return out;
}

std::vector<std::array<float, 4>> CorvanePlayfieldPositionerBase::SidewaysHeldCardsOnScreen(
    const Camera* tableCamera) const {
    std::vector<std::array<float, 4>> out;
    if (!IsSideways() || !tableCamera || !corvanePlayfield || cardRect.height <= 0) return out;
    // The side hands' bands as laid out, crosswise cards in a column.
    for (int seat : {1, 3})
        if (auto& hand = corvanePlayfield->handStacks()[seat]; hand && hand->count() > 0) {
            const Vector3 at = hand->transform().position();
            const float half = std::min(layoutValues.sideHandRegionHeight, hand->count() * cardRect.width) / 2;
            const Vector3 reach{cardRect.height / 2, half, 0};
            const Vector3 a = tableCamera->WorldToScreenPoint(at - reach);
            const Vector3 b = tableCamera->WorldToScreenPoint(at + reach);
            out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        }
    return out;
}

// Upright on a phone the side hands hang between the top seat's plate, which their inner ends reach under, and
// their own plates, whose bids show just above them. The cards' size changes with a bar on the toolbar while the
// plates keep their places, so the hands are fitted to the room between rather than set by the parameters alone.
void CorvanePlayfieldPositionerBase::KeepSideHandsBetweenPlates(CorvanePlayfieldLayoutValues& v) {
    auto* huds = CorvanePlayerHUDController::gameInstance();
    if (!IsTallPhoneTable() || !huds || Camera::screenHeight() <= 0 || cardRect.height <= 0) return;
    auto plate = [&](int seat) -> std::optional<Extent> {
        CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(seat);
        auto* rect = hud ? hud->node().transformAs<RectTransform>() : nullptr;
        return rect ? std::optional<Extent>(WorldExtent(*rect)) : std::nullopt;
    };
    const std::optional<Extent> top = plate(2), left = plate(1), right = plate(3);
    if (!top || !left || !right) return;
    const float sx = static_cast<float>(Camera::screenWidth()) / cameraRect.width;
    const float sy = static_cast<float>(Camera::screenHeight()) / cameraRect.height;
    const float gap = SEAT_SCORE_BOX_GAP * static_cast<float>(Camera::screenHeight());
    float bubble = 0;
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->playerBubblesController)
        if (auto* shown =
                dynamic_cast<CorvanePlayerBubblesElement*>(ui->playerBubblesController->currentlyDisplayedElement()))
            if (CorvanePlayerBubble* b = shown->Seat(1))
                if (auto* rect = b->node().transformAs<RectTransform>())
                    if (const std::optional<Extent> e = RestingOnScreen(*rect)) bubble = (*e)[3] - (*e)[1];
    const Rect P0 = GetPlayfieldRect();
    const float H = cardRect.height;
    const float leftInner = (P0.x + v.sideHandXOffset + H - cameraRect.x) * sx;
    const float rightInner = (P0.x + P0.width - v.sideHandXOffset - H - cameraRect.x) * sx;
    // Screen pixels, y up. A top plate clear of the hands leaves them their tops.
    const float region = v.sideHandRegionHeight * sy;
    float handTop = (v.sideHandPosY - cameraRect.y) * sy + region / 2;
    const float upper = (*top)[0] < leftInner || (*top)[2] > rightInner ? (*top)[1] - gap : handTop;
    const float plates = std::max((*left)[3], (*right)[3]) + gap;
    const float lower = plates + (bubble > 0 ? bubble + gap : 0);
    if (handTop <= upper && handTop - region >= lower) return;
    float length = region;
    if (upper - lower >= region)
        handTop = handTop > upper ? upper : lower + region;
    else {
        // Closed onto one card the hand would not show how many it holds. Where the bubble's room is less than a
        // card, the bubble goes over the hand's feet anyway: there the hand takes the room down to the plates.
        const float card = SIDE_HAND_LEAST_CARDS * cardRect.width * sy;
        const float edges =
            upper - lower < card ? std::min(SIDE_HAND_EDGES_CARDS * cardRect.width * sy, upper - plates) : 0;
        length = std::max({upper - lower, edges, card});
        handTop = upper;
    }
    v.sideHandRegionHeight = length / sy;
    v.sideHandPosY = cameraRect.y + (handTop - length / 2) / sy;
}

// A tall phone held upright, whose side hands are fitted between the plates; squarer windows' tables place them
// by their parameters alone.
bool CorvanePlayfieldPositionerBase::IsTallPhoneTable() const {
    auto kivo = KivoUIManager::instance();
    return !IsSideways() && kivo && !kivo->isTablet() && cameraRect.width > 0 &&
           cameraRect.height >= TALL_PHONE_ASPECT * cameraRect.width;
}

void CorvanePlayfieldPositionerBase::KeepTableBubblesClear() {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
    if (CorvanePlayfieldPositionerBase* positioner = playfield ? playfield->CorvanePositioner() : nullptr)
        positioner->KeepBubblesClear();
}

void CorvanePlayfieldPositionerBase::PositionBoostWidget(const Rect& P0) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    TavoBoostWidgetUIAnchor* widget = ui ? ui->playfieldBoostWidget.get() : nullptr;
    auto* rect = widget ? widget->node().transformAs<RectTransform>() : nullptr;
    if (!rect) return;
    const auto& pp = *playfieldParameters_;
    // Screen furniture, not table: placed by the card height the table would have without a bar.
    const float H = cardRect.height / roomScale;
    // Inset from the playfield's top-left corner by a share of the card height.
    const Vector2 at = NormalizeToCameraRect(
        {P0.x + H * P(pp.playfieldBoostWidgetAnchorX()), P0.y + P0.height - H * P(pp.playfieldBoostWidgetAnchorY())});
    rect->setAnchorMin(at);
    rect->setAnchorMax(at);
    const float s = P(pp.playfieldBoostWidgetScale());
    rect->setLocalScale({s, s, 0});
}

void CorvanePlayfieldPositionerBase::PositionScoreBoxes(const Rect& P0, bool opponentAtTop) {
    if (!playfieldParameters_) return;
    const auto& pp = *playfieldParameters_;
    const float H = cardRect.height / roomScale;
    allyScoreBoxAnchor =
        NormalizeToCameraRect({P0.x + H * P(pp.allyScoreBoxAnchorX()), P0.y + H * P(pp.allyScoreBoxAnchorY())});
    const float oy = opponentAtTop ? P0.y + P0.height - H * P(pp.opponentScoreBoxAnchorY())
                                   : P0.y + H * P(pp.opponentScoreBoxAnchorY());
    opponentScoreBoxAnchor = NormalizeToCameraRect({P0.x + P0.width - H * P(pp.opponentScoreBoxAnchorX()), oy});
    auto* boxes = CorvaneTeamScoreBoxController::gameInstance();
    if (!boxes) return;
    scoreBoxScale = FitScoreBoxesBesideToolbar(*boxes);
    KeepScoreBoxesBelowHeader(*boxes);
    auto ui = KivoUIManager::instance();
    boxes->SetScoreBoxScale(scoreBoxScale, ui ? ui->GetCanvasSize() : Vector2{0, 0});
    boxes->SetScoreBoxAnchorPositions(allyScoreBoxAnchor, opponentScoreBoxAnchor);
}

float CorvanePlayfieldPositionerBase::FitScoreBoxesBesideToolbar(const CorvaneTeamScoreBoxController& boxes) {
    auto ui = KivoUIManager::instance();
    RectTransform* ally = boxes.GetTeamScoreBoxTransform(true);
    RectTransform* opponent = boxes.GetTeamScoreBoxTransform(false);
    if (!ui || !ui->toolBar || !ally || !opponent) return 1;
    const Vector2 canvas = ui->GetCanvasSize();
    const Vector2 box = ally->rect().size();
    const float toolbarWidth = ui->toolBar->GetWidth(), toolbarHeight = ui->GetBottomBarHeight();
    if (canvas.x <= 0 || canvas.y <= 0 || box.x <= 0 || box.y <= 0 || toolbarWidth <= 0) return 1;
    // Only boxes level with the toolbar compete with it for the bottom row.
    const float bottom = allyScoreBoxAnchor.y * canvas.y - box.y / 2;
    if (bottom >= toolbarHeight) return 1;
    // A narrower screen leaves less room beside the toolbar: the boxes shrink into it, keeping their
    // margins from the screen's corners.
    const float leftMargin = allyScoreBoxAnchor.x * canvas.x - box.x / 2;
    const float rightMargin = canvas.x - opponentScoreBoxAnchor.x * canvas.x - box.x / 2;
    const float room = (canvas.x - toolbarWidth) / 2 - std::max(leftMargin, rightMargin) - SCORE_BOX_TOOLBAR_GAP;
    const float scale = std::clamp(room / box.x, MIN_SCORE_BOX_SCALE, 1.0f);
    if (scale >= 1) return 1;
    const float oppBottom = opponentScoreBoxAnchor.y * canvas.y - box.y / 2;
    allyScoreBoxAnchor = {(leftMargin + box.x * scale / 2) / canvas.x, (bottom + box.y * scale / 2) / canvas.y};
    opponentScoreBoxAnchor = {(canvas.x - rightMargin - box.x * scale / 2) / canvas.x,
                              (oppBottom + box.y * scale / 2) / canvas.y};
    return scale;
}

// The insets are shares of the card height, which a squarer window makes large beside the header's height: the
// boxes of a phone's layout on a 4:3 window would stand partly under the top bar.
void CorvanePlayfieldPositionerBase::KeepScoreBoxesBelowHeader(const CorvaneTeamScoreBoxController& boxes) {
    auto ui = KivoUIManager::instance();
    RectTransform* ally = boxes.GetTeamScoreBoxTransform(true);
    if (!ui || !ally || cameraRect.height <= 0) return;
    const Vector2 canvas = ui->GetCanvasSize();
    const float box = ally->rect().height * scoreBoxScale;
    if (canvas.y <= 0 || box <= 0) return;
    const float top = NormalizeToCameraRect({0, cameraRect.y + cameraRect.height - GetPlayfieldTopOffset()}).y;
    const float highest = top - box / 2 / canvas.y;
    allyScoreBoxAnchor.y = std::min(allyScoreBoxAnchor.y, highest);
    opponentScoreBoxAnchor.y = std::min(opponentScoreBoxAnchor.y, highest);
}

namespace {
// The world-space extent of a rectangle: x min, y min, x max, y max.
std::array<float, 4> WorldExtent(const RectTransform& rect) {
    std::array<float, 4> e{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vector3& c : rect.GetWorldCorners()) {
        e[0] = std::min(e[0], c.x), e[1] = std::min(e[1], c.y);
        e[2] = std::max(e[2], c.x), e[3] = std::max(e[3], c.y);
    }
    return e;
}
}  // namespace

// The right seat's display shares the right edge with the opponents' box (and, on a squarer screen, both
// boxes); a table raised for a feature button brings the seat up into the box. The seat then steps down
// below the box, the cards staying where they are.
void CorvanePlayfieldPositionerBase::KeepRightSeatClearOfScoreBoxes() {
    auto* huds = CorvanePlayerHUDController::gameInstance();
    auto* boxes = CorvaneTeamScoreBoxController::gameInstance();
    CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(3) : nullptr;
    auto* seat = hud ? hud->node().transformAs<RectTransform>() : nullptr;
    auto* parent = seat ? dynamic_cast<RectTransform*>(seat->parent()) : nullptr;
    if (!boxes || !seat || !parent) return;
    const std::array<float, 4> area = WorldExtent(*parent);
    const float parentHeight = area[3] - area[1];
    if (parentHeight <= 0) return;
    const float gap = SEAT_SCORE_BOX_GAP * parentHeight;
    // A seat between the two boxes that has not the room there shrinks the boxes into it, unless that
    // would take them below a readable size: the seat then steps below both.
    RectTransform* upper = boxes->GetTeamScoreBoxTransform(false);
    RectTransform* lower = boxes->GetTeamScoreBoxTransform(true);
    if (upper && lower) {
        std::array<float, 4> u = WorldExtent(*upper), l = WorldExtent(*lower);
        if (u[1] + u[3] < l[1] + l[3]) std::swap(u, l);
        const std::array<float, 4> s = WorldExtent(*seat);
        const float seatMiddle = (s[1] + s[3]) / 2, boxHeight = u[3] - u[1];
        const float between = (u[1] + u[3]) / 2 - (l[1] + l[3]) / 2;
        const bool facesBoth = s[0] < u[2] && u[0] < s[2] && s[0] < l[2] && l[0] < s[2];
        const bool inBetween = s[3] <= u[3] + boxHeight / 2 && seatMiddle > (l[1] + l[3]) / 2;
        if (facesBoth && inBetween && boxHeight > 0 && u[1] - l[3] < s[3] - s[1] + 2 * gap) {
            const float room = (between - (s[3] - s[1]) - 3 * gap) / boxHeight * scoreBoxScale;
            if (room >= MIN_SEAT_ROOM_SCORE_BOX_SCALE && room < scoreBoxScale) {
                scoreBoxScale = room;
                auto ui = KivoUIManager::instance();
                boxes->SetScoreBoxScale(scoreBoxScale, ui ? ui->GetCanvasSize() : Vector2{0, 0});
            }
        }
    }
    bool moved = false;
    // Twice over both boxes: stepping below one may bring the seat onto the other.
    for (int pass = 0; pass < 2; ++pass)
        for (bool ally : {false, true}) {
            RectTransform* box = boxes->GetTeamScoreBoxTransform(ally);
            if (!box) continue;
            const std::array<float, 4> s = WorldExtent(*seat), b = WorldExtent(*box);
            const bool meets = s[0] < b[2] && b[0] < s[2] && s[1] < b[3] + gap && b[1] - gap < s[3];
            if (!meets) continue;
            // A seat standing mostly above the box rises off it, where it stays below the other box and in the
            // window; any other steps down below it.
            float step = b[1] - gap - s[3];
            if (s[3] > b[3] + (b[3] - b[1]) / 2) {
                float ceiling = area[3];
                if (RectTransform* other = boxes->GetTeamScoreBoxTransform(!ally)) {
                    const std::array<float, 4> o = WorldExtent(*other);
                    if (s[0] < o[2] && o[0] < s[2] && o[1] >= b[3]) ceiling = std::min(ceiling, o[1] - gap);
                }
                if (s[3] + (b[3] + gap - s[1]) <= ceiling) step = b[3] + gap - s[1];
            }
            hudAnchors[3].y += step / parentHeight;
            huds->GetActiveHUDByIndex(3)->SetHUDPosition(hudAnchors[3]);
            moved = true;
        }
    if (moved) huds->SetAllHUDPositions(hudAnchors[0], hudAnchors[1], hudAnchors[2], hudAnchors[3]);
}

bool CorvanePlayfieldPositionerBase::RightSeatMeetsAScoreBox() {
    auto* huds = CorvanePlayerHUDController::gameInstance();
    auto* boxes = CorvaneTeamScoreBoxController::gameInstance();
    CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(3) : nullptr;
    auto* seat = hud ? hud->node().transformAs<RectTransform>() : nullptr;
    if (!boxes || !seat) return false;
    const std::array<float, 4> s = WorldExtent(*seat);
    for (bool ally : {false, true})
        if (RectTransform* box = boxes->GetTeamScoreBoxTransform(ally)) {
            const std::array<float, 4> b = WorldExtent(*box);
            if (s[0] < b[2] && b[0] < s[2] && s[1] < b[3] && b[1] < s[3]) return true;
        }
    return false;
}

void CorvanePlayfieldPositionerBase::MakeTableRoomForPopup(const std::optional<std::array<float, 4>>& extent) {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
    CorvanePlayfieldPositionerBase* positioner = playfield ? playfield->CorvanePositioner() : nullptr;
    if (!positioner) return;
    // Laid out again only for a change of more than a pixel: the popup is measured every frame.
    const auto& was = positioner->popupRoom;
    bool same = was.has_value() == extent.has_value();
    for (int i = 0; same && extent && i < 4; ++i) same = std::fabs((*was)[i] - (*extent)[i]) < 1;
    if (same) return;
    positioner->popupRoom = extent;
    playfield->LayoutCardStacks();
    // The hand's cards follow its new line, sliding there, and the other hands their new lengths.
    for (int seat = 0; seat < 4; ++seat)
        if (auto& hand = playfield->handStacks()[seat]) logic->AnimateHandScrunching(hand.get(), true);
}

bool CorvanePlayfieldPositionerBase::KeepsHandFeetAboveTableBottom() const {
    auto ui = KivoUIManager::instance();
    return IsSideways() && ui && !ui->isTablet() && playfieldParameters_ && corvanePlayfield &&
           corvanePlayfield->handStacks()[0];
}

float CorvanePlayfieldPositionerBase::HandFeetBelowLine() const {
    if (!corvanePlayfield || !corvanePlayfield->handStacks()[0]) return 0;
    const float dip = FeetBelowLine(corvanePlayfield->handStacks()[0]->count());
    // A pixel more for the hand's line and the cards' corners, each snapped to the pixel grid.
    return dip > 0 ? std::ceil(dip) + 1 : 0.0f;
}

// The fan's cards stand on an arc through the region's ends, each turned along it: an outer card, raised less
// and turned most, reaches lowest. The same arc and turn the hand lays its cards on, from their count and spread.
float CorvanePlayfieldPositionerBase::FeetBelowLine(int cards) const {
    if (!playfieldParameters_ || cards <= 0) return 0;
    const auto& pp = *playfieldParameters_;
    const float w = cardRect.width, H = cardRect.height;
    // The region such a fan would have: one too wide for the room beside the user's seat closes up into it, as the
    // hand's own region does for the cards it holds.
    float R = layoutValues.bottomHandRegionWidth;
    const float steps = static_cast<float>(cards - 1);
    if (handRoomBesideSeat_ && std::min(R, HandSpread(P(pp.maxHumanHandCardSpread()), steps)) > *handRoomBesideSeat_)
        R = std::max(*handRoomBesideSeat_, HandSpread(std::max(P(pp.minHumanHandCardSpread()), 0.0f), steps));
    if (R <= w) return 0;
    const float c = H * std::max(P(pp.bottomHandCurveControlHeight()), 0.0f);
    const float W = P(pp.maxHumanHandCardSpread()) * w * static_cast<float>(cards - 1) + w;
    // Where the cards fit the region the outer ones stand in from its ends; closed up, at them.
    const float t = W < R ? (R - W) / 2 / (R - w) : 0.0f;
    const float turn = std::atan2(2 * c * (1 - 2 * t), R - w);
    return (H * std::cos(turn) + w * std::sin(turn)) / 2 - H / 2 - 2 * c * t * (1 - t);
}

// A tablet's table on its side ends at the toolbar's top, and its hand's line may sink below that: a fan of five
// would then reach under the toolbar. The line rises as far as a dealt hand's outer cards need, laid out for five
// even before the deal fills it, so that it keeps its place through the round. A hand under a decision popup keeps
// the place the popup gave it; the rest of the table is laid out for the hand as it stands without one, so that
// nothing moves as a popup comes and goes. The user's trick spot, and the partner's above it, which it meets,
// rise until it ends above the hand's cards, playable ones raised; the side spots keep their places under the
// partner's plate, the kitty its own in the middle, and the partner's cards step up off the top spot.
void CorvanePlayfieldPositionerBase::KeepTabletHandAboveToolbar(const Rect& P0) {
    upperTrickSpotsRise_ = 0;
    auto ui = KivoUIManager::instance();
    KivoCardStack* hand = corvanePlayfield ? corvanePlayfield->handStacks()[0].get() : nullptr;
    if (!IsSideways() || !ui || !ui->isTablet() || !hand) return;
    CorvanePlayfieldLayoutValues& v = layoutValues;
    // A pixel more for the hand's line and the cards' corners, each snapped to the pixel grid.
    auto lineFor = [&](int cards) { return std::ceil(FeetBelowLine(cards)) + 1; };
    const float dealt = lineFor(CorvaneModelConsts::NUM_CARDS_START_IN_HAND);
    // The dealer's six reach lower still; the trick keeps the place it has for five.
    const float line =
        hand->count() > CorvaneModelConsts::NUM_CARDS_START_IN_HAND ? std::max(dealt, lineFor(hand->count())) : dealt;
    const float trickHand = std::max(handYOffsetWithoutPopup, dealt);
    if (!popupRoom) v.bottomHandYOffset = std::max(v.bottomHandYOffset, line);
    handYOffsetWithoutPopup = std::max(handYOffsetWithoutPopup, line);
    const float H = cardRect.height;
    const float rise = UserHandTop(P0, trickHand) - (v.trickCenterY - v.trickOffsetY - H);
    if (rise <= 0) return;
    // The partner's cards step up by what the spot takes of the room above it, keeping a gap.
    const float room = (P0.y + P0.height - H - v.topHandYOffset) - (v.trickCenterY + v.trickOffsetY + H);
    const float spare = std::max(0.0f, room - SEAT_SCORE_BOX_GAP * cameraRect.height);
    upperTrickSpotsRise_ = rise;
    v.topHandYOffset -= std::clamp(rise - spare, 0.0f, rise);
}

float CorvanePlayfieldPositionerBase::UserHandTop(const Rect& P0, float yOffset) const {
    return P0.y + cardRect.height * (1 + HAND_TILT_ROOM + CorvaneHintManager::HINT_RAISED_RATIO) + yOffset;
}

std::optional<std::array<float, 4>> CorvanePlayfieldPositionerBase::TableKittyOnScreen() {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
    CorvanePlayfieldPositionerBase* p = playfield ? playfield->CorvanePositioner() : nullptr;
    Camera* camera = manager && manager->gameCamera ? manager->gameCamera.get() : Camera::main();
    KivoCardStack* kitty = logic ? logic->kittyStack() : nullptr;
    if (!p || !kitty || !camera) return std::nullopt;
    std::optional<std::array<float, 4>> out;
    for (const Ref<KivoCard>& card : kitty->cards) {
        if (!card || !card->node().activeInHierarchy() || !card->GetVisibility()) continue;
        const Vector3 at = card->transform().position();
        const Vector3 a = camera->WorldToScreenPoint(at - Vector3{p->cardWidth() / 2, p->cardHeight() / 2, 0});
        const Vector3 b = camera->WorldToScreenPoint(at + Vector3{p->cardWidth() / 2, p->cardHeight() / 2, 0});
        const std::array<float, 4> e{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        out = out ? std::array<float, 4>{std::min((*out)[0], e[0]), std::min((*out)[1], e[1]),
                                         std::max((*out)[2], e[2]), std::max((*out)[3], e[3])}
                  : e;
    }
    return out;
}

std::vector<std::array<float, 4>> CorvanePlayfieldPositionerBase::TableHeldCardsOnScreen() {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
    CorvanePlayfieldPositionerBase* p = playfield ? playfield->CorvanePositioner() : nullptr;
    Camera* camera = manager && manager->gameCamera ? manager->gameCamera.get() : Camera::main();
    return p ? p->CrowdedHeldCardsOnScreen(camera) : std::vector<std::array<float, 4>>{};
}

std::optional<std::array<float, 4>> CorvanePlayfieldPositionerBase::TablePartnerRowOnScreen() {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
    CorvanePlayfieldPositionerBase* p = playfield ? playfield->CorvanePositioner() : nullptr;
    if (!p || p->cameraRect.width <= 0 || p->cameraRect.height <= 0 || p->cardRect.height <= 0) return std::nullopt;
    const auto& top = playfield->handStacks()[2];
    if (!top || top->count() == 0) return std::nullopt;
    const Rect P0 = p->GetPlayfieldRect(), c = p->cameraRect;
    const float sx = static_cast<float>(Camera::screenWidth()) / c.width;
    const float sy = static_cast<float>(Camera::screenHeight()) / c.height;
    const float H = p->cardRect.height, middle = P0.x + P0.width / 2;
    const float half = std::min(p->layoutValues.topHandRegionWidth, top->count() * p->cardRect.width) / 2;
    const float foot = P0.y + P0.height - H - p->layoutValues.topHandYOffset;
    return std::array<float, 4>{(middle - half - c.x) * sx, (foot - c.y) * sy, (middle + half - c.x) * sx,
                                (foot + H - c.y) * sy};
}

std::optional<std::array<float, 4>> CorvanePlayfieldPositionerBase::TableUserHandOnScreen() {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
    CorvanePlayfieldPositionerBase* p = playfield ? playfield->CorvanePositioner() : nullptr;
    if (!p || p->cameraRect.width <= 0 || p->cameraRect.height <= 0 || p->cardRect.height <= 0) return std::nullopt;
    const Rect P0 = p->GetPlayfieldRect(), c = p->cameraRect;
    const float sx = static_cast<float>(Camera::screenWidth()) / c.width;
    const float sy = static_cast<float>(Camera::screenHeight()) / c.height;
    const float middle = P0.x + P0.width / 2, half = p->layoutValues.bottomHandRegionWidth / 2;
    const float bottom = P0.y + p->layoutValues.bottomHandYOffset;
    return std::array<float, 4>{(middle - half - c.x) * sx, (bottom - c.y) * sy, (middle + half - c.x) * sx,
                                (p->UserHandTop(P0, p->layoutValues.bottomHandYOffset) - c.y) * sy};
}

std::optional<std::array<float, 2>> CorvanePlayfieldPositionerBase::TableUserHandReachOnScreen() {
    auto manager = KivoGameManagerBase::instance();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    CorvanePlayfield* playfield = logic ? logic->playfield() : nullptr;
    CorvanePlayfieldPositionerBase* p = playfield ? playfield->CorvanePositioner() : nullptr;
    if (!p || p->cameraRect.height <= 0 || p->cardRect.height <= 0) return std::nullopt;
    const Rect P0 = p->GetPlayfieldRect();
    const float sy = static_cast<float>(Camera::screenHeight()) / p->cameraRect.height;
    float lowest = std::min(p->handYOffsetWithoutPopup, -HAND_LEAST_SHOWN * p->cardRect.height);
    // A phone's table on its side ends at the toolbar's top: the hand sinks no further than keeps its outer cards'
    // tilted feet above it.
    if (p->KeepsHandFeetAboveTableBottom())
        lowest = std::min(p->handYOffsetWithoutPopup, std::max(lowest, p->HandFeetBelowLine()));
    return std::array<float, 2>{(p->UserHandTop(P0, p->handYOffsetWithoutPopup) - p->cameraRect.y) * sy,
                                (p->UserHandTop(P0, lowest) - p->cameraRect.y) * sy};
}

// The hand's top, tilted cards and all, drops below the popup's foot; the toolbar may cover the lower part
// of the cards meanwhile, their corners still in view to read and tap. On a tablet on its side the hand
// stands just under the popup instead, risen if need be: under the short discard popup the dealer's fan of
// six, whose outer cards tilt lowest, keeps its feet above the toolbar.
void CorvanePlayfieldPositionerBase::LowerHandBelowPopup(const Rect& P0, CorvanePlayfieldLayoutValues& v) {
    if (!popupRoom || cameraRect.height <= 0 || Camera::screenHeight() <= 0) return;
    const float perPixel = cameraRect.height / static_cast<float>(Camera::screenHeight());
    const float gap = SEAT_SCORE_BOX_GAP * cameraRect.height;
    const float handTop = UserHandTop(P0, v.bottomHandYOffset);
    const float foot = cameraRect.y + (*popupRoom)[1] * perPixel - gap;
    auto ui = KivoUIManager::instance();
    const bool underPopup = IsSideways() && ui && ui->isTablet();
    if (handTop > foot || underPopup) v.bottomHandYOffset -= handTop - foot;
}

// Stepped out towards the window's edge, the right seat would stand on its own held cards; below the popup it
// stands beside the user's hand, which lies just under the popup, where it fits there above the table's bottom.
void CorvanePlayfieldPositionerBase::KeepRightSeatClearOfPopup(const Rect& P0, CorvanePlayfieldLayoutValues& v) {
    if (!popupRoom) return;
    auto* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(3) : nullptr;
    auto* seat = hud ? hud->node().transformAs<RectTransform>() : nullptr;
    auto* parent = seat ? dynamic_cast<RectTransform*>(seat->parent()) : nullptr;
    if (!seat || !parent) return;
    const std::array<float, 4> area = WorldExtent(*parent), s = WorldExtent(*seat), &p = *popupRoom;
    const float parentWidth = area[2] - area[0], parentHeight = area[3] - area[1];
    const float gap = SEAT_SCORE_BOX_GAP * parentHeight;
    if (parentWidth <= 0 || parentHeight <= 0 || !(s[1] < p[3] && p[1] < s[3] && s[0] < p[2] + gap && p[0] < s[2]))
        return;
    const float drop = s[3] - (p[1] - gap);
    if (playfieldParameters_ && cameraRect.width > 0 && cameraRect.height > 0) {
        auto toSeats = [&](Vector2 world) {
            const Vector2 n = NormalizeToCameraRect(world);
            return Vector2{area[0] + n.x * parentWidth, area[1] + n.y * parentHeight};
        };
        const float handRight = toSeats({UserHandExtent(P0)[2], 0}).x;
        if (s[1] - drop >= toSeats({0, P0.y}).y && s[0] >= handRight + gap) {
            hudAnchors[3].y -= drop / parentHeight;
            huds->SetAllHUDPositions(hudAnchors[0], hudAnchors[1], hudAnchors[2], hudAnchors[3]);
            // The seat's bubble, its own place under the popup, goes beside the plate's top, over the held cards'
            // feet: the side hands keep their tops and close up to end a gap above the plate.
            const float plateTop = cameraRect.y + (s[3] - drop - area[1]) / parentHeight * cameraRect.height;
            const float handsTop = v.sideHandPosY + v.sideHandRegionHeight / 2;
            const float region = std::max(
                std::min(v.sideHandRegionHeight, handsTop - (plateTop + SEAT_SCORE_BOX_GAP * cameraRect.height)),
                SIDE_HAND_LEAST_CARDS * cardRect.width);
            if (region < v.sideHandRegionHeight) {
                v.sideHandRegionHeight = region;
                v.sideHandPosY = handsTop - region / 2;
            }
            return;
        }
    }
    // Out towards the window's edge, no further than it.
    const float step = std::min(p[2] + gap - s[0], area[2] - s[2]);
    if (step <= 0) return;
    hudAnchors[3].x += step / parentWidth;
    huds->SetAllHUDPositions(hudAnchors[0], hudAnchors[1], hudAnchors[2], hudAnchors[3]);
}

std::array<float, 4> CorvanePlayfieldPositionerBase::UserHandExtent(const Rect& P0) const {
    KivoCardStack* hand = corvanePlayfield ? corvanePlayfield->handStacks()[0].get() : nullptr;
    return UserHandExtent(P0, hand ? hand->count() : 1);
}

std::array<float, 4> CorvanePlayfieldPositionerBase::UserHandExtentForSeats(const Rect& P0) const {
    KivoCardStack* hand = corvanePlayfield ? corvanePlayfield->handStacks()[0].get() : nullptr;
    return UserHandExtent(P0, std::max(hand ? hand->count() : 0, CorvaneModelConsts::NUM_CARDS_START_IN_HAND));
}

std::array<float, 4> CorvanePlayfieldPositionerBase::UserHandExtent(const Rect& P0, int cards) const {
    const CorvanePlayfieldLayoutValues& v = layoutValues;
    const float n = static_cast<float>(std::max(cards, 1) - 1);
    const float w = cardRect.width, H = cardRect.height;
    const float spread = playfieldParameters_ ? P(playfieldParameters_->maxHumanHandCardSpread()) : 0.0f;
    const float curve =
        playfieldParameters_ ? H * std::max(P(playfieldParameters_->bottomHandCurveControlHeight()), 0.0f) : 0.0f;
    const float fan = std::min(v.bottomHandRegionWidth, HandSpread(spread, n));
    const float turn = std::atan2(2 * curve, std::max(fan - w, 1e-3f));
    const float half = (fan - w) / 2 + (w * std::cos(turn) + H * std::sin(turn)) / 2;
    const float middle = P0.x + P0.width / 2;
    return {middle - half, P0.y + v.bottomHandYOffset, middle + half, UserHandTop(P0, v.bottomHandYOffset)};
}

float CorvanePlayfieldPositionerBase::GetRaisedBarHeight() {
    auto ui = KivoUIManager::instance();
    if (!ui || !ui->toolBar) return 0;
    return std::max(0.0f, ConvertCanvasSpaceScalarToPlayfieldSpace(ui->GetBottomBarHeight() - ui->toolBar->GetHeight() -
                                                                   CornerBarHeight()));
}

// A tablet on its side has the partner's plate beside its held cards, between them and the partnership's box, with
// too little room for both: the plate steps towards the box, a gap short of it, and the held cards, which are only
// backs, close up to end a gap short of the plate.
void CorvanePlayfieldPositionerBase::KeepTopHandClearOfTopSeat(const Rect& P0, CorvanePlayfieldLayoutValues& v) {
    auto ui = KivoUIManager::instance();
    if (!IsSideways() || !ui || !ui->isTablet() || cameraRect.width <= 0 || cameraRect.height <= 0) return;
    auto* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* partner = huds ? huds->GetActiveHUDByIndex(2) : nullptr;
    auto* seat = partner ? partner->node().transformAs<RectTransform>() : nullptr;
    auto* parent = seat ? dynamic_cast<RectTransform*>(seat->parent()) : nullptr;
    if (!seat || !parent) return;
    const std::array<float, 4> area = WorldExtent(*parent), s = WorldExtent(*seat);
    const float parentWidth = area[2] - area[0], parentHeight = area[3] - area[1];
    if (parentWidth <= 0 || parentHeight <= 0) return;
    auto tableX = [&](float x) { return cameraRect.x + (x - area[0]) / parentWidth * cameraRect.width; };
    auto tableY = [&](float y) { return cameraRect.y + (y - area[1]) / parentHeight * cameraRect.height; };
    const float H = cardRect.height, middle = P0.x + P0.width / 2;
    const float rowFoot = P0.y + P0.height - H - v.topHandYOffset;
    const float fanLeft = middle - v.topHandRegionWidth / 2, gap = SEAT_SCORE_BOX_GAP * cameraRect.height;
    const float plateRight = tableX(s[2]);
    // Only a plate left of the middle that reaches down past the row's foot and over its left end.
    if (plateRight >= middle || tableY(s[1]) >= rowFoot || plateRight + gap <= fanLeft) return;
    float leftmost = area[0];
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
        if (RectTransform* ally = boxes->GetTeamScoreBoxTransform(true)) {
            const std::array<float, 4> b = WorldExtent(*ally);
            if (b[2] <= s[0] && b[1] < s[3] && s[1] < b[3]) leftmost = b[2] + SEAT_SCORE_BOX_GAP * parentHeight;
        }
    const float want = (plateRight + gap - fanLeft) / cameraRect.width * parentWidth;
    const float step = std::clamp(s[0] - leftmost, 0.0f, want);
    if (step > 0) {
        hudAnchors[2].x -= step / parentWidth;
        huds->SetAllHUDPositions(hudAnchors[0], hudAnchors[1], hudAnchors[2], hudAnchors[3]);
    }
    const float room = 2 * (middle - (tableX(s[2] - step) + gap));
    v.topHandRegionWidth = std::min(v.topHandRegionWidth, std::max(room, TOP_HAND_LEAST_CARDS * cardRect.width));
}

// Sideways, a bar on the toolbar lifts the side seats by half its height, which can bring one up against
// the partner's seat above it; the two stand side by side, so the side seat steps out towards its edge.
void CorvanePlayfieldPositionerBase::KeepSideSeatsClearOfTopSeat() {
    if (GetRaisedBarHeight() <= 0) return;
    auto* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* partner = huds ? huds->GetActiveHUDByIndex(2) : nullptr;
    auto* top = partner ? partner->node().transformAs<RectTransform>() : nullptr;
    auto* parent = top ? dynamic_cast<RectTransform*>(top->parent()) : nullptr;
    if (!top || !parent) return;
    const std::array<float, 4> area = WorldExtent(*parent);
    const float parentWidth = area[2] - area[0], gap = SEAT_SCORE_BOX_GAP * (area[3] - area[1]);
    if (parentWidth <= 0) return;
    bool moved = false;
    for (int side : {1, 3}) {
        CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(side);
        auto* seat = hud ? hud->node().transformAs<RectTransform>() : nullptr;
        if (!seat) continue;
        const std::array<float, 4> s = WorldExtent(*seat), t = WorldExtent(*top);
        if (!(s[0] < t[2] + gap && t[0] - gap < s[2] && s[1] < t[3] && t[1] < s[3])) continue;
        // Out towards the window's edge, no further than it.
        const float step =
            side == 1 ? std::min(s[2] - (t[0] - gap), s[0] - area[0]) : std::min(t[2] + gap - s[0], area[2] - s[2]);
        if (step <= 0) continue;
        hudAnchors[side].x += (side == 1 ? -step : step) / parentWidth;
        moved = true;
    }
    if (moved) huds->SetAllHUDPositions(hudAnchors[0], hudAnchors[1], hudAnchors[2], hudAnchors[3]);
}

// A bar on the toolbar raises the user's seat by its whole height but the left seat and its hand, which
// keep to the table's middle, by half of it or not at all: they can meet. The user's seat then steps down
// into the room left above the bar, and upright above its own hand.
void CorvanePlayfieldPositionerBase::KeepUserSeatClearOfLeftSeat(const Rect& P0,
                                                                 const CorvanePlayfieldLayoutValues& v) {
    if (GetRaisedBarHeight() <= 0) return;
    auto* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* user = huds ? huds->GetActiveHUDByIndex(0) : nullptr;
    CorvanePlayerHUD* left = huds ? huds->GetActiveHUDByIndex(1) : nullptr;
    auto* seat = user ? user->node().transformAs<RectTransform>() : nullptr;
    auto* other = left ? left->node().transformAs<RectTransform>() : nullptr;
    auto* parent = seat ? dynamic_cast<RectTransform*>(seat->parent()) : nullptr;
    if (!seat || !other || !parent) return;
    const std::array<float, 4> area = WorldExtent(*parent);
    const float parentWidth = area[2] - area[0], parentHeight = area[3] - area[1];
    if (parentWidth <= 0 || parentHeight <= 0) return;
    // A table point in the seats' space.
    auto toSeats = [&](Vector2 world) {
        const Vector2 n = NormalizeToCameraRect(world);
        return Vector2{area[0] + n.x * parentWidth, area[1] + n.y * parentHeight};
    };
    const float gap = SEAT_SCORE_BOX_GAP * parentHeight;
    const std::array<float, 4> s = WorldExtent(*seat);
    std::vector<std::array<float, 4>> obstacles{WorldExtent(*other)};
    float floor = toSeats({0, P0.y}).y;
    if (!IsSideways()) {
        // Upright, the left hand hangs below the left seat, and the user's own hand lies below the seat,
        // its outer cards tilted up a little above the hand's line.
        const float H = cardRect.height;
        const Vector2 low = toSeats({P0.x + v.sideHandXOffset, v.sideHandPosY - v.sideHandRegionHeight / 2});
        const Vector2 high = toSeats({P0.x + v.sideHandXOffset + H, v.sideHandPosY + v.sideHandRegionHeight / 2});
        obstacles.push_back({low.x, low.y, high.x, high.y});
        // Only where the fan's cards reach: in a squarer window its region runs well past them, under the seat.
        const std::array<float, 4> fan = UserHandExtentForSeats(P0);
        const Vector2 handLow = toSeats({fan[0], 0});
        const Vector2 handHigh = toSeats({fan[2], HandTopUnderSeats(P0, v.bottomHandYOffset)});
        if (s[0] < handHigh.x + gap && handLow.x - gap < s[2]) floor = std::max(floor, handHigh.y + gap);
    }
    float step = 0;
    for (const std::array<float, 4>& o : obstacles)
        if (s[0] < o[2] && o[0] < s[2] && s[3] > o[1] - gap && s[1] < o[3]) step = std::max(step, s[3] - (o[1] - gap));
    step = std::min(step, s[1] - floor);
    // Upright, a seat the bar left below that floor (the dealer's raised cards reach up to it) rises onto it, as far
    // as the left seat's plate above it leaves room.
    if (step < 0 && !IsSideways()) {
        const std::array<float, 4>& plate = obstacles.front();
        const float room = s[0] < plate[2] && plate[0] < s[2] ? plate[1] - gap - s[3] : -step;
        step = -std::clamp(room, 0.0f, -step);
    } else if (step < 0) {
        return;
    }
    // Upright the left plate stands below its held cards; where the hand keeps the user's seat from stepping far
    // enough down, the plate rises instead, onto its held cards rather than onto the user's seat, no higher than
    // their top.
    float lift = 0;
    if (const std::array<float, 4>& plate = obstacles.front(); !IsSideways() && s[0] < plate[2] && plate[0] < s[2])
        if (const float meet = s[3] - step - (plate[1] - gap); meet > 0 && s[1] - step < plate[3]) {
            const float heldTop = toSeats({0, v.sideHandPosY + v.sideHandRegionHeight / 2}).y;
            lift = std::clamp(meet, 0.0f, std::max(0.0f, heldTop - plate[3]));
        }
    if (step == 0 && lift == 0) return;
    hudAnchors[0].y -= step / parentHeight;
    hudAnchors[1].y += lift / parentHeight;
    huds->SetAllHUDPositions(hudAnchors[0], hudAnchors[1], hudAnchors[2], hudAnchors[3]);
}

// Sideways the user's seat stands beside the hand's left end, clear of a hand of five; a wider hand (the
// dealer's six) would reach it. The hand's region then narrows, closing up the cards, so that its outer card,
// tilted, ends a gap short of the seat.
void CorvanePlayfieldPositionerBase::KeepHandClearOfUserSeat(const Rect& P0, CorvanePlayfieldLayoutValues& v) {
    handRoomBesideSeat_.reset();
    KivoCardStack* hand = corvanePlayfield ? corvanePlayfield->handStacks()[0].get() : nullptr;
    handCountLaidOut_ = hand ? hand->count() : 0;
    if (!IsSideways() || !playfieldParameters_ || !hand || cameraRect.width <= 0 || cameraRect.height <= 0) return;
    auto* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* user = huds ? huds->GetActiveHUDByIndex(0) : nullptr;
    auto* seat = user ? user->node().transformAs<RectTransform>() : nullptr;
    auto* parent = seat ? dynamic_cast<RectTransform*>(seat->parent()) : nullptr;
    if (!seat || !parent) return;
    const std::array<float, 4> area = WorldExtent(*parent), s = WorldExtent(*seat);
    const float parentWidth = area[2] - area[0], parentHeight = area[3] - area[1];
    if (parentWidth <= 0 || parentHeight <= 0) return;
    const float seatRight = cameraRect.x + (s[2] - area[0]) / parentWidth * cameraRect.width;
    const float seatLow = cameraRect.y + (s[1] - area[1]) / parentHeight * cameraRect.height;
    const float seatHigh = cameraRect.y + (s[3] - area[1]) / parentHeight * cameraRect.height;
    const float bottom = P0.y + v.bottomHandYOffset, top = UserHandTop(P0, v.bottomHandYOffset);
    const float middle = P0.x + P0.width / 2;
    if (!(seatLow < top && bottom < seatHigh) || seatRight >= middle) return;
    const float w = cardRect.width, H = cardRect.height, gap = SEAT_SCORE_BOX_GAP * cameraRect.height;
    const float curve = H * std::max(P(playfieldParameters_->bottomHandCurveControlHeight()), 0.0f);
    // The outer card of a closed-up fan stands at the region's end, tilted the most; the tilt grows as the region
    // narrows, so the width is found again a few times.
    float room = v.bottomHandRegionWidth;
    for (int i = 0; i < 3; ++i) {
        const float tilt = std::atan2(2 * curve, std::max(room - w, 1e-3f));
        room = 2 * (middle - seatRight - gap - (w * std::cos(tilt) + H * std::sin(tilt)) / 2 + w / 2);
    }
    handRoomBesideSeat_ = room;
    const float n = static_cast<float>(std::max(handCountLaidOut_, 1) - 1);
    if (std::min(v.bottomHandRegionWidth, HandSpread(P(playfieldParameters_->maxHumanHandCardSpread()), n)) <= room)
        return;
    v.bottomHandRegionWidth =
        std::max(room, HandSpread(std::max(P(playfieldParameters_->minHumanHandCardSpread()), 0.0f), n));
}

float CorvanePlayfieldPositionerBase::HandSpread(float spread, float steps) const {
    return spread * cardRect.width * steps + cardRect.width;
}

// The dealer's card taken up, or discarded, widens or narrows the hand past the room beside the user's seat.
bool CorvanePlayfieldPositionerBase::HandOutgrewSeatRoom() const {
    KivoCardStack* hand = corvanePlayfield ? corvanePlayfield->handStacks()[0].get() : nullptr;
    if (!handRoomBesideSeat_ || !hand || !playfieldParameters_ || hand->count() == handCountLaidOut_) return false;
    const float spread = P(playfieldParameters_->maxHumanHandCardSpread());
    auto beyond = [&](int count) {
        return HandSpread(spread, static_cast<float>(std::max(count, 1) - 1)) > *handRoomBesideSeat_;
    };
    return beyond(hand->count()) || beyond(handCountLaidOut_);
}

// The dealer's six hold raised every card that may go to the discard, all but the trumps: upright, while the hand
// holds six, the user's seat and the partnership's box above it keep clear of those raised cards too. A dealt hand
// leaves the box room to step down off a side trick spot, which is empty while the dealer discards.
float CorvanePlayfieldPositionerBase::HandTopUnderSeats(const Rect& P0, float yOffset) const {
    KivoCardStack* hand = corvanePlayfield ? corvanePlayfield->handStacks()[0].get() : nullptr;
    if (hand && hand->count() > CorvaneModelConsts::NUM_CARDS_START_IN_HAND) return UserHandTop(P0, yOffset);
    return P0.y + cardRect.height * (1 + HAND_TILT_ROOM) + yOffset;
}

// Upright with a bar, the seat and the box stand higher above the dealer's six: the table is laid out again as the
// upcard fills the hand and as the discard leaves it.
bool CorvanePlayfieldPositionerBase::DealersSixCameOrWent() {
    KivoCardStack* hand = corvanePlayfield ? corvanePlayfield->handStacks()[0].get() : nullptr;
    if (!hand || IsSideways()) return false;
    constexpr int dealt = CorvaneModelConsts::NUM_CARDS_START_IN_HAND;
    // Asked every frame: the bar's height, measured through every bar and button, only once the six did change.
    if ((hand->count() > dealt) == (handCountLaidOut_ > dealt)) return false;
    return GetRaisedBarHeight() > 0;
}

// Upright, a bar on the toolbar brings the user's seat and the partnership's box up by its height while the
// side hands keep their places: in a squarer window they would reach down onto them, and onto the side trick
// spots. The side hands then keep their tops and end above them, closing up their cards, down to one card's
// height.
void CorvanePlayfieldPositionerBase::KeepSideHandsAboveUserSeatAndBox(const Rect& P0, CorvanePlayfieldLayoutValues& v) {
    if (IsSideways() || GetRaisedBarHeight() <= 0 || cameraRect.width <= 0 || cameraRect.height <= 0) return;
    auto* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* user = huds ? huds->GetActiveHUDByIndex(0) : nullptr;
    auto* seat = user ? user->node().transformAs<RectTransform>() : nullptr;
    auto* parent = seat ? dynamic_cast<RectTransform*>(seat->parent()) : nullptr;
    if (!seat || !parent) return;
    const std::array<float, 4> area = WorldExtent(*parent);
    const float parentWidth = area[2] - area[0], parentHeight = area[3] - area[1];
    if (parentWidth <= 0 || parentHeight <= 0) return;
    std::vector<std::array<float, 4>> below{WorldExtent(*seat)};
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
        if (RectTransform* ally = boxes->GetTeamScoreBoxTransform(true)) below.push_back(WorldExtent(*ally));
    // The seats' space back to the table's.
    auto tableX = [&](float x) { return cameraRect.x + (x - area[0]) / parentWidth * cameraRect.width; };
    auto tableY = [&](float y) { return cameraRect.y + (y - area[1]) / parentHeight * cameraRect.height; };
    const float H = cardRect.height, gap = SEAT_SCORE_BOX_GAP * cameraRect.height;
    const float handsTop = v.sideHandPosY + v.sideHandRegionHeight / 2;
    const float leftInner = P0.x + v.sideHandXOffset + H, rightInner = P0.x + P0.width - v.sideHandXOffset - H;
    float foot = v.sideHandPosY - v.sideHandRegionHeight / 2;
    for (const std::array<float, 4>& b : below) {
        const float top = tableY(b[3]);
        // Only what lies under a side hand and below its top.
        if ((tableX(b[0]) < leftInner || tableX(b[2]) > rightInner) && top < handsTop) foot = std::max(foot, top + gap);
    }
    // The smaller cards bring the side trick spots in under the hands' inner edges too.
    const float halfWidth = cardRect.width / 2, spotTop = v.trickCenterY + H / 2;
    const float leftSpot = v.trickCenterX - v.trickOffsetX - H / 2, rightSpot = v.trickCenterX + v.trickOffsetX + H / 2;
    if ((leftSpot - halfWidth < leftInner || rightSpot + halfWidth > rightInner) && spotTop < handsTop)
        foot = std::max(foot, spotTop + gap);
    const float region =
        std::max(std::min(v.sideHandRegionHeight, handsTop - foot), SIDE_HAND_LEAST_CARDS * cardRect.width);
    if (region >= v.sideHandRegionHeight) return;
    v.sideHandRegionHeight = region;
    v.sideHandPosY = handsTop - region / 2;
}

// Upright, a bar on the toolbar brings the partnership's box and the user's hand up while the right seat, below
// its held cards, keeps to the table's middle: the seat would stand over the box's figures. Like the left seat
// it then rises onto its held cards, no higher than their top. Run once the box has its last place.
void CorvanePlayfieldPositionerBase::KeepRightSeatClearOfUserBoxAndHand() {
    if (IsSideways() || GetRaisedBarHeight() <= 0 || cameraRect.width <= 0 || cameraRect.height <= 0) return;
    auto* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* right = huds ? huds->GetActiveHUDByIndex(3) : nullptr;
    auto* seat = right ? right->node().transformAs<RectTransform>() : nullptr;
    auto* parent = seat ? dynamic_cast<RectTransform*>(seat->parent()) : nullptr;
    if (!seat || !parent) return;
    const std::array<float, 4> area = WorldExtent(*parent);
    const float parentWidth = area[2] - area[0], parentHeight = area[3] - area[1];
    if (parentWidth <= 0 || parentHeight <= 0) return;
    auto toSeats = [&](Vector2 world) {
        const Vector2 n = NormalizeToCameraRect(world);
        return Vector2{area[0] + n.x * parentWidth, area[1] + n.y * parentHeight};
    };
    const Rect P0 = GetPlayfieldRect();
    const CorvanePlayfieldLayoutValues& v = layoutValues;
    const float gap = SEAT_SCORE_BOX_GAP * parentHeight;
    const std::array<float, 4> s = WorldExtent(*seat);
    std::vector<std::array<float, 4>> below;
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
        if (RectTransform* ally = boxes->GetTeamScoreBoxTransform(true)) below.push_back(WorldExtent(*ally));
    const std::array<float, 4> fan = UserHandExtentForSeats(P0);
    const Vector2 handHigh = toSeats({fan[2], HandTopUnderSeats(P0, v.bottomHandYOffset)});
    below.push_back({toSeats({fan[0], 0}).x - gap, area[1], handHigh.x + gap, handHigh.y});
    float meet = 0;
    for (const std::array<float, 4>& b : below)
        if (s[0] < b[2] && b[0] < s[2] && s[1] < b[3] + gap && b[1] < s[3]) meet = std::max(meet, b[3] + gap - s[1]);
    const float heldTop = toSeats({0, v.sideHandPosY + v.sideHandRegionHeight / 2}).y;
    const float lift = std::min(meet, std::max(0.0f, heldTop - s[3]));
    if (lift <= 0) return;
    hudAnchors[3].y += lift / parentHeight;
    huds->SetAllHUDPositions(hudAnchors[0], hudAnchors[1], hudAnchors[2], hudAnchors[3]);
    // The seat's pip and bubble are placed from it.
    PositionBidPips();
    if (TavoEmoteManager::IsEmotesSupported()) PositionEmotes();
    KeepBubblesClear();
}

void CorvanePlayfieldPositionerBase::PositionBidPips() {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    CorvaneBiddingPipController* pips = ui ? ui->playerBidPipsController.get() : nullptr;
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    if (!pips || !huds || !playfieldParameters_) return;
    const auto& pp = *playfieldParameters_;
    const std::array<Vector3, 4> at = huds->GetHUDBidPipAnchorPositions();
    const float bottom = P(pp.bottomPipOffset()), side = P(pp.sidePipOffset()), top = P(pp.topPipOffset());
    std::array<Vector2, 4> place{Vector2{at[0].x, at[0].y - bottom}, Vector2{at[1].x - side, at[1].y},
                                 Vector2{at[2].x, at[2].y + top}, Vector2{at[3].x + side, at[3].y}};
    pips->SetAllBidPipPositions(place[0], place[1], place[2], place[3]);
    pipObstaclesLaidOut_ = ShownPipObstacles();
    if (KeepBidPipsClear(place)) pips->SetAllBidPipPositions(place[0], place[1], place[2], place[3]);
}

unsigned CorvanePlayfieldPositionerBase::ShownPipObstacles() const {
    unsigned shown = 0;
    if (auto* huds = CorvanePlayerHUDController::gameInstance())
        for (int seat = 0; seat < 4; ++seat)
            if (CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(seat); hud && hud->node().activeInHierarchy())
                shown |= 1u << seat;
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
        for (int i = 0; i < 2; ++i)
            if (RectTransform* box = boxes->GetTeamScoreBoxTransform(i == 0); box && box->node().activeInHierarchy())
                shown |= 1u << (4 + i);
    if (auto kivo = KivoUIManager::instance(); kivo && kivo->toolBar)
        if (KivoToolbarElements* bar = kivo->toolBar->currentlyDisplayedElement();
            bar && bar->node().activeInHierarchy())
            shown |= 1u << 6;
    return shown;
}

void CorvanePlayfieldPositionerBase::KeepBidPipsClearOfShownViews() {
    if (ShownPipObstacles() & ~pipObstaclesLaidOut_) PositionBidPips();
}

// The rows stand at the plates' edges by the table's parameters, but the seats step about to clear the hands
// and the boxes, and a full row of five is long: a row that would lie on a plate, held cards or a box takes
// the nearest free spot by its seat instead. Answers whether a row moved.
bool CorvanePlayfieldPositionerBase::KeepBidPipsClear(std::array<Vector2, 4>& place) {
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    CorvaneBiddingPipElement* rows =
        ui && ui->playerBidPipsController ? ui->playerBidPipsController->currentlyDisplayedElement() : nullptr;
    auto* huds = CorvanePlayerHUDController::gameInstance();
    if (!rows || !huds || cameraRect.width <= 0 || cameraRect.height <= 0 || cardRect.height <= 0) return false;
    const float sx = static_cast<float>(Camera::screenWidth()) / cameraRect.width;
    const float sy = static_cast<float>(Camera::screenHeight()) / cameraRect.height;
    auto onScreen = [&](float l, float b, float r, float t) {
        return Extent{(l - cameraRect.x) * sx, (b - cameraRect.y) * sy, (r - cameraRect.x) * sx,
                      (t - cameraRect.y) * sy};
    };
    std::vector<Extent> obstacles;
    std::array<std::optional<Extent>, 4> plates;
    for (int seat = 0; seat < 4; ++seat)
        if (CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(seat))
            if (auto* rect = hud->node().transformAs<RectTransform>(); rect && hud->node().activeInHierarchy())
                if ((plates[seat] = RestingOnScreen(*rect))) obstacles.push_back(*plates[seat]);
    // The other seats' held cards as laid out for at least a dealt hand, so that a row laid before the deal keeps
    // off the cards that come, and the cards played to the trick spots.
    const Rect P0 = GetPlayfieldRect();
    const auto& v = layoutValues;
    const float H = cardRect.height, w = cardRect.width;
    std::array<std::optional<Extent>, 4> held;
    for (int seat : {1, 2, 3}) {
        KivoCardStack* hand = corvanePlayfield ? corvanePlayfield->handStacks()[seat].get() : nullptr;
        const float n =
            static_cast<float>(std::max(hand ? hand->count() : 0, CorvaneModelConsts::NUM_CARDS_START_IN_HAND));
        if (seat == 2) {
            const float half = std::max(std::min(v.topHandRegionWidth, n * w), w) / 2, mid = P0.x + P0.width / 2;
            const float foot = P0.y + P0.height - H - v.topHandYOffset;
            held[seat] = onScreen(mid - half, foot, mid + half, foot + H);
        } else {
            const float half = std::max(std::min(v.sideHandRegionHeight, n * w), w) / 2;
            const float x = seat == 1 ? P0.x + H / 2 + v.sideHandXOffset : P0.x + P0.width - H / 2 - v.sideHandXOffset;
            held[seat] = onScreen(x - H / 2, v.sideHandPosY - half, x + H / 2, v.sideHandPosY + half);
        }
        obstacles.push_back(*held[seat]);
    }
    const float tx = v.trickCenterX, ty = v.trickCenterY, up = upperTrickSpotsRise_;
    const size_t trickFrom = obstacles.size();
    for (const Vector2 c : {Vector2{tx, ty - v.trickOffsetY - H / 2 + up}, Vector2{tx - v.trickOffsetX - H / 2, ty},
                            Vector2{tx, ty + v.trickOffsetY + H / 2 + up}, Vector2{tx + v.trickOffsetX + H / 2, ty}})
        obstacles.push_back(onScreen(c.x - w / 2, c.y - H / 2, c.x + w / 2, c.y + H / 2));
    if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
        for (bool ally : {true, false})
            if (RectTransform* box = boxes->GetTeamScoreBoxTransform(ally); box && box->node().activeInHierarchy())
                if (auto e = RestingOnScreen(*box)) obstacles.push_back(*e);
    // Between the top bar and the toolbar.
    const float screenW = static_cast<float>(Camera::screenWidth()),
                screenH = static_cast<float>(Camera::screenHeight());
    const float ceiling = screenH * (1 - GetPlayfieldTopOffset() / cameraRect.height);
    float floor = 0;
    if (auto kivo = KivoUIManager::instance(); kivo && kivo->toolBar)
        if (KivoToolbarElements* bar = kivo->toolBar->currentlyDisplayedElement();
            bar && bar->toolbarContainerRect && bar->node().activeInHierarchy())
            if (auto e = RestingOnScreen(*bar->toolbarContainerRect)) floor = std::max(floor, (*e)[3]);

    bool moved = false;
    std::vector<Extent> laid;
    for (int seat = 0; seat < 4; ++seat) {
        CorvaneBiddingPips* row = rows->playerBiddingPips[seat].get();
        auto* rect = row ? row->node().transformAs<RectTransform>() : nullptr;
        const std::optional<Extent> home = rect ? RestingOnScreen(*rect) : std::nullopt;
        if (!home || !plates[seat]) continue;
        const Rect units = rect->rect();
        const float ew = (*home)[2] - (*home)[0], eh = (*home)[3] - (*home)[1];
        if (units.width <= 0 || units.height <= 0) continue;
        // The row's box has a margin round its pips: touching by less than a pixel leaves them clear.
        bool overTricks = false;
        auto blocker = [&](const Extent& e) -> const Extent* {
            const Extent in{e[0] + 1, e[1] + 1, e[2] - 1, e[3] - 1};
            for (size_t i = 0; i < obstacles.size(); ++i)
                if (Meet(in, obstacles[i]) && !(overTricks && i >= trickFrom && i < trickFrom + 4))
                    return &obstacles[i];
            for (const Extent& other : laid)
                if (Meet(in, other)) return &other;
            return nullptr;
        };
        auto free = [&](const Extent& e) {
            if (e[0] < -1 || e[2] > screenW + 1 || e[1] < floor - 1 || e[3] > ceiling + 1) return false;
            return blocker(e) == nullptr;
        };
        if (free(*home)) {
            laid.push_back(*home);
            continue;
        }
        // A plate standing on its own held cards is one block with them.
        Extent s = *plates[seat];
        if (held[seat] && Meet(s, *held[seat]))
            s = {std::min(s[0], (*held[seat])[0]), std::min(s[1], (*held[seat])[1]), std::max(s[2], (*held[seat])[2]),
                 std::max(s[3], (*held[seat])[3])};
        const bool across = seat == 0 || seat == 2;
        const float gap = std::min(ew, eh) / 4;
        const float midX = (s[0] + s[2] - ew) / 2, midY = (s[1] + s[3] - eh) / 2;
        const bool innerIsRight = (s[0] + s[2]) / 2 < screenW / 2;
        const float inner = innerIsRight ? s[2] + gap : s[0] - gap - ew;
        const float outer = innerIsRight ? s[0] - gap - ew : s[2] + gap;
        const float below = s[1] - gap - eh, above = s[3] + gap;
        // Bottom-left corners: first the row's own place stepped off its plate, then the plate's sides.
        std::vector<Vector2> spots;
        if (across) {
            const bool under = ((*home)[1] + (*home)[3]) / 2 < (s[1] + s[3]) / 2;
            spots = {{(*home)[0], under ? below : above}, {midX, below}, {midX, above}, {inner, midY}, {outer, midY}};
        } else {
            const bool right = ((*home)[0] + (*home)[2]) / 2 > (s[0] + s[2]) / 2;
            spots = {{right ? s[2] + gap : s[0] - gap - ew, (*home)[1]},
                     {inner, (*home)[1]},
                     {inner, midY},
                     {outer, (*home)[1]},
                     {outer, midY},
                     {midX, below},
                     {midX, above}};
        }
        // Along its length, past what it meets, while its middle stays level with the block.
        auto walk = [&](Vector2 spot, float way) -> std::optional<Vector2> {
            for (int step = 0; step < 8; ++step) {
                const Extent* o = blocker({spot.x, spot.y, spot.x + ew, spot.y + eh});
                if (!o) return spot;
                if (across)
                    spot.x = way > 0 ? (*o)[2] + gap : (*o)[0] - gap - ew;
                else
                    spot.y = way > 0 ? (*o)[3] + gap : (*o)[1] - gap - eh;
                const float middle = across ? spot.x + ew / 2 : spot.y + eh / 2;
                if (middle <= (across ? s[0] : s[1]) || middle >= (across ? s[2] : s[3])) return std::nullopt;
            }
            return std::nullopt;
        };
        const Vector2 start{(*home)[0], (*home)[1]};
        auto settle = [&] {
            std::vector<Vector2> tries{start, spots[0]};
            for (const Vector2 from : {start, spots[0]}) {
                std::vector<Vector2> both;
                for (const float way : {1.0f, -1.0f})
                    if (const std::optional<Vector2> at = walk(from, way)) both.push_back(*at);
                std::sort(both.begin(), both.end(), [&](const Vector2& a, const Vector2& b) {
                    return std::fabs(a.x - from.x) + std::fabs(a.y - from.y) <
                           std::fabs(b.x - from.x) + std::fabs(b.y - from.y);
                });
                tries.insert(tries.end(), both.begin(), both.end());
            }
            tries.insert(tries.end(), spots.begin() + 1, spots.end());
            for (const Vector2& spot : tries) {
                const Extent e{spot.x, spot.y, spot.x + ew, spot.y + eh};
                if (!free(e)) continue;
                place[seat] +=
                    Vector2{(spot.x - (*home)[0]) * units.width / ew, (spot.y - (*home)[1]) * units.height / eh};
                laid.push_back(e);
                return true;
            }
            return false;
        };
        // Where the table leaves no such spot, one that a played card's corner may reach under, rather than one
        // on a plate or held cards.
        bool settled = settle();
        if (!settled) {
            overTricks = true;
            settled = settle();
        }
        if (settled)
            moved = true;
        else
            laid.push_back(*home);
    }
    return moved;
}

// ---- portrait

CorvanePlayfieldParametersPortrait* CorvanePlayfieldPortraitPositioner::portraitParams() const {
    return dynamic_cast<CorvanePlayfieldParametersPortrait*>(playfieldParameters().get());
}

void CorvanePlayfieldPortraitPositioner::PositionScoreBoxesForOrientation(const Rect& P0) {
    PositionScoreBoxes(P0, true);
}

void CorvanePlayfieldPortraitPositioner::GetTrickCenterLayoutValues(const Rect& P0,
                                                                    CorvanePlayfieldLayoutValues& values) {
    if (!playfieldParameters()) return;
    const auto& pp = *playfieldParameters();
    const float H = cardRect.height, w = cardRect.width;
    // A bar on the toolbar raises the user's hand by its height; the side hands keep their places below
    // the score boxes, and the room between them and the hand is what the bar takes.
    values.sideHandPosY = P0.y + P0.height / 2 - GetRaisedBarHeight() / 2 + w * P(pp.sideHandYOffset());
    values.bottomHandRegionWidth = std::min(values.bottomHandRegionWidth, P0.width);
    values.topHandRegionWidth = std::min(values.topHandRegionWidth, P0.width - 2 * GetHeaderButtonWidth());
    values.sideHandRegionHeight = std::min(values.sideHandRegionHeight, P0.height);
    values.trickCenterX = P0.x + P0.width / 2;
    values.trickCenterY = P0.y + P0.height / 2 + H * P(pp.trickCenterOffsetY());
    values.trickOffsetX = w / 2 + w * P(pp.trickSpacingX());
    values.trickOffsetY = w / 2 + w * P(pp.trickSpacingY());
    const float excess = 2 * H + 2 * values.trickOffsetY - P0.height;
    if (excess > 0) values.trickOffsetY -= excess / 2;
}

// ---- landscape

CorvanePlayfieldParametersLandscape* CorvanePlayfieldLandscapePositioner::landscapeParams() const {
    return dynamic_cast<CorvanePlayfieldParametersLandscape*>(playfieldParameters().get());
}

void CorvanePlayfieldLandscapePositioner::PositionScoreBoxesForOrientation(const Rect& P0) {
    // The score boxes stand in the toolbar's row, beside it: what the bottom bar holds above the toolbar
    // raises the table, and the timed-event bar's button takes the corner above the box.
    Rect row = P0;
    row.y -= GetRaisedBarHeight();
    PositionScoreBoxes(row, false);
}

void CorvanePlayfieldLandscapePositioner::GetTrickCenterLayoutValues(const Rect& P0,
                                                                     CorvanePlayfieldLayoutValues& values) {
    if (!playfieldParameters()) return;
    const auto& pp = *playfieldParameters();
    const float H = cardRect.height, w = cardRect.width;
    auto* land = landscapeParams();
    // The side hands keep the middle they have at full size, below the score boxes of a squarer screen.
    const float T = (land ? w / roomScale * P(land->sideHandTopOffset()) : 0.0f) + GetPlayfieldTopOffset();
    values.sideHandRegionHeight = std::min(values.sideHandRegionHeight, cameraRect.height - T);
    const float handsTop = w / roomScale * P(pp.sideHandYOffset()) + cameraRect.y + cameraRect.height - T;
    // The side hands keep their tops; a bar on the toolbar shortens them so that their feet stay above it,
    // and above the button that stands in the corner below them.
    if (const float corner = CornerBarHeight(); GetRaisedBarHeight() > 0 || corner > 0) {
        const float floor = P0.y + (corner > 0 ? ConvertCanvasSpaceScalarToPlayfieldSpace(corner) +
                                                     SEAT_SCORE_BOX_GAP * cameraRect.height
                                               : 0.0f);
        values.sideHandRegionHeight = std::max(0.0f, std::min(values.sideHandRegionHeight, handsTop - floor));
    }
    // A running event's widget stands by the toolbar's end, below a side hand of a squarer screen: the side
    // hands end above it as they do above the bar's button.
    if (const std::optional<float> widget = EventWidgetTopBelowSideHands(P0, values, handsTop))
        values.sideHandRegionHeight = std::max(
            0.0f, std::min(values.sideHandRegionHeight, handsTop - (*widget + SEAT_SCORE_BOX_GAP * cameraRect.height)));
    values.sideHandPosY = w / roomScale * P(pp.sideHandYOffset()) +
                          (cameraRect.y + cameraRect.height - T - values.sideHandRegionHeight / 2);
    values.trickCenterX = P0.x + P0.width / 2;
    values.trickCenterY = P0.y + P0.height / 2 + H * P(pp.trickCenterOffsetY());
    values.trickOffsetX = w / 2 + w * P(pp.trickSpacingX());
    values.trickOffsetY = w * P(pp.trickSpacingY());
    const float excess = 2 * H + 2 * values.trickOffsetY - P0.height;
    if (excess > 0) values.trickOffsetY -= excess / 2;
}
