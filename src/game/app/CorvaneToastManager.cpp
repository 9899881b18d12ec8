/*
 * Measures the pieces on the table as upright boxes in screen pixels, so that toasts can be placed
 * with regard to them. Two methods each return one box, for the user's seat or the event widget,
 * or nothing when that piece isn't showing. The other two return lists, and both go through Pieces
 * with different flags for seats, hands and tricks. Interface pieces are measured from their
 * corners, while cards are first projected through the camera.
 */
#include "game/app/CorvaneToastManager.h"

#include <algorithm>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"

REFLECT(CorvaneToastManager) {}

CorvaneGameManager* CorvaneToastManager::gm() { return CorvaneGameManager::AsGM(); }

std::optional<Rect> CorvaneToastManager::ToastKeepClearBox() {
    // On a wide screen the user's seat reaches down to the toolbar, where toasts rise.
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    CorvanePlayerHUDElement* shown = ui && ui->playerHUDs ? ui->playerHUDs->currentlyDisplayedElement() : nullptr;
    CorvanePlayerHUD* hud = shown ? shown->GetHUD(0) : nullptr;
    // The check covers parents too, so a seat inside a hidden element gives no box.
    auto* seat = hud && hud->node().activeInHierarchy() ? hud->node().transformAs<RectTransform>() : nullptr;
    if (!seat) return std::nullopt;
    // The limits start inverted so that the first corner replaces them all. Corners spanning 100
    // to 300 across and 50 to 90 up end as lo (100, 50) and hi (300, 90), a box 200 wide and 40
    // high.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : seat->GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

std::optional<Rect> CorvaneToastManager::ToastFloorBox() {
    // A running event's widget stands by the toolbar's end, where a toast's bar may reach over it.
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    TavoMultiTrackerWidgetUIAnchor* anchor = ui ? ui->playfieldWidgetAnchor.get() : nullptr;
    // The widget counts only with a tracker, its visible flag set and an active node; if one of
    // these fails there is no box.
    auto* widget = anchor && anchor->_tracker() && anchor->shouldBeVisible && anchor->node().activeInHierarchy()
                       ? anchor->node().transformAs<RectTransform>()
                       : nullptr;
    if (!widget) return std::nullopt;
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : widget->GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

namespace {
// Takes the extremes of the corners, so a rotated rect gets an upright box that encloses it and is
// larger than the rect itself.
Rect WorldBox(const RectTransform& rect) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector3& corner : rect.GetWorldCorners()) {
        lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y)};
        hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y)};
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}
}  // namespace

// The toasts' canvases lie over the screen, so their world is the screen's pixels; cards are seen through the
// table's camera.
std::vector<Rect> CorvaneToastManager::TablePieceBoxes() { return Pieces(true, true, true); }

// A higher reach asks for more: 0 gives the team score boxes alone, 1 adds the cards in the hands,
// and 2 or more adds the seats. Trick and kitty cards are left out at every reach.
std::vector<Rect> CorvaneToastManager::ToastKeepOffBoxes(int reach) { return Pieces(reach >= 2, reach >= 1, false); }

// Collects seats, then score boxes, then cards. The score boxes have no flag and are included
// whenever they are showing. Pieces that are missing or inactive are skipped, so the list can be
// empty and its indexes don't identify a piece.
std::vector<Rect> CorvaneToastManager::Pieces(bool seats, bool hands, bool tricks) {
    std::vector<Rect> boxes;
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    // The flag is part of the initialiser, so huds is null and the loop is skipped both when seats
    // aren't wanted and when no element is displayed.
    if (CorvanePlayerHUDElement* huds =
            seats && ui && ui->playerHUDs ? ui->playerHUDs->currentlyDisplayedElement() : nullptr)
        for (int seat = 0; seat < 4; ++seat)
            if (CorvanePlayerHUD* hud = huds->GetHUD(seat); hud && hud->node().activeInHierarchy())
                if (auto* rect = hud->node().transformAs<RectTransform>()) boxes.push_back(WorldBox(*rect));
    if (CorvaneTeamScoreBoxController* scores = CorvaneTeamScoreBoxController::gameInstance())
        for (bool ally : {true, false})
            if (RectTransform* box = scores->GetTeamScoreBoxTransform(ally); box && box->node().activeInHierarchy())
                boxes.push_back(WorldBox(*box));
    CorvaneGameManager* manager = gm();
    CorvaneGameLogic* logic = manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
    Camera* camera = manager && manager->gameCamera ? manager->gameCamera.get() : Camera::main();
    // Cards need both the table's stacks and a camera. Without either, the interface boxes
    // gathered so far are still returned.
    if (!logic || !camera) return boxes;
    std::vector<KivoCardStack*> stacks;
    if (hands) stacks = logic->handStacks();
    // Taken before the other stacks are appended, so an index below this count marks a hand. With
    // four hands, 0 to 3 are hands and 4 onwards are tricks and the kitty; adding stacks ahead of
    // the hands would break that test.
    const size_t handCount = stacks.size();
    if (tricks) {
        for (KivoCardStack* stack : logic->trickStacks()) stacks.push_back(stack);
        stacks.push_back(logic->kittyStack());
    }
    for (size_t s = 0; s < stacks.size(); ++s) {
        KivoCardStack* stack = stacks[s];
        if (!stack) continue;
        for (const Ref<KivoCard>& card : stack->cards) {
            auto* drawn = card && card->node().activeInHierarchy() ? card->GetComponent<MeshRenderer>() : nullptr;
            if (!drawn) continue;
            const Bounds b = drawn->bounds();
            // A hand's card counts where it comes to rest: one still on its way from the deck lands under
            // what stood clear of it as it set out.
            Vector3 rest;
            if (s < handCount) {
                const Transform& at = card->transform();
                const Vector3 home = stack->GetPositionForCard(card.get());
                // The home position is in the space of the card's parent, so it is converted to
                // world space before the card's present position is subtracted. A card at x 2
                // whose home is at world x 5 gets an offset of 3, which is added to each corner
                // below. Trick and kitty cards skip this step.
                rest = (at.parent() ? at.parent()->TransformPoint(home) : home) - at.position();
            }
            Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
            // The three bits of i choose the low or high side on each axis, so 0 to 7 visit all
            // eight corners: 5 is binary 101, meaning high x, low y and high z. All eight are
            // projected because the camera's angle decides which of them ends up outermost on the
            // screen.
            for (int i = 0; i < 8; ++i) {
                const Vector3 p =
                    camera->WorldToScreenPoint(Vector3{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                                                       i & 4 ? b.max().z : b.min().z} +
                                               rest);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            boxes.push_back(Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y));
        }
    }
    // The boxes are neither merged nor clipped to the screen, so they may overlap or reach past
    // its edges.
    return boxes;
}
