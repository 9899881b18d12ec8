#include "game/ui/TurnTimerUIController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "cardtable/cards/KivoCardStack.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneUIManager.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TurnTimerUIElement) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &TurnTimerUIElement::_layoutType);
    r.Field("canvasGroup", &TurnTimerUIElement::canvasGroup);
    r.Field("timerText", &TurnTimerUIElement::timerText);
}

REFLECT(TurnTimerUIController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &TurnTimerUIController::layoutPrefabs);
    r.Field("onlineOnlyTimerStackBackgroundMaterial", &TurnTimerUIController::onlineOnlyTimerStackBackgroundMaterial);
    r.Field("onlineTurnTimerBackgroundTexture", &TurnTimerUIController::onlineTurnTimerBackgroundTexture);
    r.Field("defaultUVRect", &TurnTimerUIController::defaultUVRect);
}

namespace {
constexpr auto ONLINE_OPPONENT_BIDDING = LocKey::GameKey("ONLINE_OPPONENT_BIDDING");
constexpr auto ONLINE_PARTNER_BIDDING = LocKey::GameKey("ONLINE_PARTNER_BIDDING");

KivoCardStack* TrickStack(int playerIndex) {
    auto playfield = CorvanePlayfield::instance();
    if (!playfield || playerIndex < 0 || playerIndex > 3) return nullptr;
    return playfield->trickStacks()[static_cast<size_t>(playerIndex)].get();
}

/// Puts the label over a point of the table: the table camera's screen point, taken into the label's
/// parent on the canvas (whose camera is none when the canvas overlays the screen); its Z stays.
void PlaceOver(TurnTimerUIElement& layout, Camera& table, Vector3 tableWorldPoint) {
    auto* parent = dynamic_cast<RectTransform*>(layout.transform().parent());
    if (!parent) return;
    const Canvas* canvas = parent->canvas();
    const Camera* uiCamera =
        canvas && canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay ? canvas->worldCamera.get() : nullptr;
    Vector2 local;
    if (!parent->ScreenPointToLocalPoint(table.WorldToScreenPoint(tableWorldPoint).xy(), uiCamera, local)) return;
    const Vector3 p = layout.transform().localPosition();
    layout.transform().setLocalPosition(Vector3(local.x, local.y, p.z));
    // Drawn smaller only where it stands beside the hand or by the panel.
    if (layout.transform().localScale().x != 1) layout.transform().setLocalScale({1, 1, 1});
}
/// Moves the label clear of the turned-up card: just below it, or just above it where below it would
/// cover a team's score box (an upright phone keeps one beside the table's middle).
void PlaceClearOfCard(TurnTimerUIElement& layout, Camera& table, Vector3 cardTop, Vector3 cardBottom) {
    auto* parent = dynamic_cast<RectTransform*>(layout.transform().parent());
    auto* box = layout.canvasGroup ? layout.canvasGroup->node().transformAs<RectTransform>() : nullptr;
    if (!parent || !box) return;
    const Canvas* canvas = parent->canvas();
    const Camera* uiCamera =
        canvas && canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay ? canvas->worldCamera.get() : nullptr;
    Vector2 top, bottom;
    if (!parent->ScreenPointToLocalPoint(table.WorldToScreenPoint(cardTop).xy(), uiCamera, top) ||
        !parent->ScreenPointToLocalPoint(table.WorldToScreenPoint(cardBottom).xy(), uiCamera, bottom))
        return;
    constexpr float GAP = 24;
    const Vector3 p = layout.transform().localPosition();
    const Vector3 offset = box->localPosition();
    const Rect r = box->rect();
    const float labelTop = p.y + offset.y + r.yMax();
    if (labelTop <= bottom.y - GAP) return;
    auto coversAScoreBox = [&](float y) {
        CorvaneTeamScoreBoxController* boxes = CorvaneTeamScoreBoxController::gameInstance();
        if (!boxes) return false;
        const float minX = p.x + offset.x + r.xMin(), maxX = p.x + offset.x + r.xMax();
        const float minY = y + offset.y + r.yMin(), maxY = y + offset.y + r.yMax();
        for (bool ally : {true, false}) {
            RectTransform* team = boxes->GetTeamScoreBoxTransform(ally);
            if (!team || !team->node().activeInHierarchy()) continue;
            float bMinX = 1e9f, bMinY = 1e9f, bMaxX = -1e9f, bMaxY = -1e9f;
            for (const Vector3& corner : team->GetWorldCorners()) {
                const Vector3 c = parent->InverseTransformPoint(corner);
                bMinX = std::min(bMinX, c.x), bMaxX = std::max(bMaxX, c.x);
                bMinY = std::min(bMinY, c.y), bMaxY = std::max(bMaxY, c.y);
            }
            if (minX < bMaxX && bMinX < maxX && minY < bMaxY && bMinY < maxY) return true;
        }
        return false;
    };
    float y = p.y - (labelTop - (bottom.y - GAP));
    if (coversAScoreBox(y)) y = top.y + GAP - (offset.y + r.yMin());
    layout.transform().setLocalPosition(Vector3(p.x, y, p.z));
}

struct Box {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void Add(Vector3 c) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    bool Meets(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
};

/// A rectangle of the canvas in `into`'s space, as its layout sets it: a scale of its own (an opening
/// clip's) is left out, so that a panel popping in does not push the label back and forth.
std::optional<Box> LaidOutBox(const RectTransform& rect, const Transform& into) {
    const Transform* parent = rect.parent();
    if (!parent || !rect.node().activeInHierarchy()) return std::nullopt;
    const Rect r = rect.rect();
    const Vector3 at = rect.localPosition();
    Box box;
    for (Vector2 corner : {Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMax())})
        box.Add(into.InverseTransformPoint(parent->TransformPoint(at + Vector3(corner.x, corner.y, 0))));
    return box;
}

/// Adds a seat's held cards, each as wide as a card is long, as they lie across.
void AddHeldCards(std::vector<Box>& others, int seat, Camera& table, RectTransform& parent, const Camera* uiCamera) {
    auto playfield = CorvanePlayfield::instance();
    CorvanePlayfieldPositionerBase* positioner = playfield ? playfield->CorvanePositioner() : nullptr;
    KivoCardStack* held = positioner ? playfield->handStacks()[static_cast<size_t>(seat)].get() : nullptr;
    if (!held) return;
    const float half = positioner->cardHeight() / 2;
    for (const Ref<KivoCard>& card : held->cards) {
        if (!card || !card->node().activeInHierarchy()) continue;
        Box b;
        for (const Vector3& corner : {card->transform().position() - Vector3(half, half, 0),
                                      card->transform().position() + Vector3(half, half, 0)}) {
            Vector2 local;
            if (parent.ScreenPointToLocalPoint(table.WorldToScreenPoint(corner).xy(), uiCamera, local))
                b.Add({local.x, local.y, 0});
        }
        others.push_back(b);
    }
}

/// Stands the label in the room right of the user's hand: above the toolbar, below the right-hand seat and its
/// held cards, clear of the score boxes and the panel; drawn smaller, no less than 0.6, where the room is
/// narrower than it. False where there is no such room.
bool PlaceBesideHand(TurnTimerUIElement& layout, Camera& table, RectTransform& parent, const Camera* uiCamera,
                     float toolbarTop) {
    auto* rect = layout.canvasGroup ? layout.canvasGroup->node().transformAs<RectTransform>() : nullptr;
    const std::optional<std::array<float, 4>> hand = CorvanePlayfieldPositionerBase::TableUserHandOnScreen();
    auto playfield = CorvanePlayfield::instance();
    CorvanePlayfieldPositionerBase* positioner = playfield ? playfield->CorvanePositioner() : nullptr;
    if (!rect || !hand || !positioner) return false;
    constexpr float GAP = 24;
    Vector2 handRight;
    if (!parent.ScreenPointToLocalPoint({(*hand)[2], (*hand)[1]}, uiCamera, handRight)) return false;
    Box room{handRight.x + GAP, toolbarTop + GAP, parent.rect().xMax() - GAP, parent.rect().yMax()};
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->inGameHeader)
        room.maxY -= ui->inGameHeader->GetHeight();
    std::vector<Box> others;
    AddHeldCards(others, 3, table, parent, uiCamera);
    if (auto* huds = CorvanePlayerHUDController::gameInstance())
        if (CorvanePlayerHUD* seat = huds->GetActiveHUDByIndex(3))
            if (auto* seatRect = seat->node().transformAs<RectTransform>())
                if (auto b = LaidOutBox(*seatRect, parent)) others.push_back(*b);
    if (CorvaneTeamScoreBoxController* boxes = CorvaneTeamScoreBoxController::gameInstance())
        for (bool ally : {true, false})
            if (RectTransform* team = boxes->GetTeamScoreBoxTransform(ally); team && team->node().activeInHierarchy()) {
                Box b;
                for (const Vector3& corner : team->GetWorldCorners()) b.Add(parent.InverseTransformPoint(corner));
                others.push_back(b);
            }
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->altDiscardController)
        if (Transform* target = ui->altDiscardController->GetPresentationTarget())
            if (auto* panel = target->node().transformAs<RectTransform>())
                if (auto b = LaidOutBox(*panel, parent)) others.push_back(*b);
    // What stands across the room closes it from above or below, by the side its middle lies on.
    for (const Box& b : others) {
        if (!(b.minX < room.maxX && room.minX < b.maxX && b.minY < room.maxY && room.minY < b.maxY)) continue;
        if ((b.minY + b.maxY) / 2 > (room.minY + room.maxY) / 2)
            room.maxY = std::min(room.maxY, b.minY - GAP);
        else
            room.minY = std::max(room.minY, b.maxY + GAP);
    }
    const Rect r = rect->rect();
    const float width = room.maxX - room.minX, height = room.maxY - room.minY;
    if (width <= 0 || height <= 0 || r.width <= 0 || r.height <= 0) return false;
    const float scale = std::min({1.0f, width / r.width, height / r.height});
    if (scale < 0.6f) return false;
    const Vector3 offset = rect->localPosition();
    const Vector3 p = layout.transform().localPosition();
    const Vector2 middle{(room.minX + room.maxX) / 2, (room.minY + room.maxY) / 2};
    layout.transform().setLocalScale({scale, scale, 1});
    layout.transform().setLocalPosition(
        {middle.x - (offset.x + r.center().x) * scale, middle.y - (offset.y + r.center().y) * scale, p.z});
    return true;
}

/// The user's hand as it lies, every seat's plate, the other seats' held cards (unless left out) and the score
/// boxes, in `parent`'s space.
std::vector<Box> TableThings(Camera& table, RectTransform& parent, const Camera* uiCamera, bool withHeld = true) {
    std::vector<Box> things;
    if (const auto hand = CorvanePlayfieldPositionerBase::TableUserHandOnScreen()) {
        Vector2 low, high;
        if (parent.ScreenPointToLocalPoint({(*hand)[0], (*hand)[1]}, uiCamera, low) &&
            parent.ScreenPointToLocalPoint({(*hand)[2], (*hand)[3]}, uiCamera, high)) {
            Box b;
            b.Add({low.x, low.y, 0});
            b.Add({high.x, high.y, 0});
            things.push_back(b);
        }
    }
    for (int seat = 1; seat < 4 && withHeld; ++seat) AddHeldCards(things, seat, table, parent, uiCamera);
    if (auto* huds = CorvanePlayerHUDController::gameInstance())
        for (int seat = 0; seat < 4; ++seat)
            if (CorvanePlayerHUD* hud = huds->GetActiveHUDByIndex(seat))
                if (auto* seatRect = hud->node().transformAs<RectTransform>())
                    if (auto b = LaidOutBox(*seatRect, parent)) things.push_back(*b);
    if (CorvaneTeamScoreBoxController* boxes = CorvaneTeamScoreBoxController::gameInstance())
        for (bool ally : {true, false})
            if (RectTransform* team = boxes->GetTeamScoreBoxTransform(ally); team && team->node().activeInHierarchy()) {
                Box b;
                for (const Vector3& corner : team->GetWorldCorners()) b.Add(parent.InverseTransformPoint(corner));
                things.push_back(b);
            }
    return things;
}

/// A trick spot as large as a card, in `parent`'s space.
std::optional<Box> SpotBox(int seat, Camera& table, RectTransform& parent, const Camera* uiCamera) {
    auto playfield = CorvanePlayfield::instance();
    CorvanePlayfieldPositionerBase* positioner = playfield ? playfield->CorvanePositioner() : nullptr;
    KivoCardStack* spot = positioner ? TrickStack(seat) : nullptr;
    if (!spot) return std::nullopt;
    const Vector3 half(positioner->cardWidth() / 2, positioner->cardHeight() / 2, 0);
    Box b;
    for (const Vector3& corner : {spot->transform().position() - half, spot->transform().position() + half}) {
        Vector2 local;
        if (!parent.ScreenPointToLocalPoint(table.WorldToScreenPoint(corner).xy(), uiCamera, local))
            return std::nullopt;
        b.Add({local.x, local.y, 0});
    }
    return b;
}

/// The other seats' trick spots that hold a card. The spot rather than the card: a card on its way there
/// does not drag the label along with it.
void AddPlayedSpots(std::vector<Box>& things, int seat, Camera& table, RectTransform& parent, const Camera* uiCamera) {
    for (int other = 0; other < 4; ++other) {
        KivoCardStack* stack = other == seat ? nullptr : TrickStack(other);
        if (!stack || std::none_of(stack->cards.begin(), stack->cards.end(),
                                   [](const Ref<KivoCard>& card) { return card && card->node().activeInHierarchy(); }))
            continue;
        if (auto b = SpotBox(other, table, parent, uiCamera)) things.push_back(*b);
    }
}

/// The position nearest `from`, no further than `reach` along either axis, at which the label's box (`label`,
/// relative to its position) lies inside `room` and meets none of `others`. The nearest such position has each
/// coordinate either at `from`'s or against an edge, so only those are tried.
std::optional<Vector2> NearestClearPosition(Vector2 from, const Box& label, const std::vector<Box>& others,
                                            const Box& room, float reach) {
    std::vector<float> xs{from.x}, ys{from.y};
    for (const Box& o : others) {
        xs.insert(xs.end(), {o.minX - label.maxX, o.maxX - label.minX});
        ys.insert(ys.end(), {o.minY - label.maxY, o.maxY - label.minY});
    }
    xs.insert(xs.end(), {room.minX - label.minX, room.maxX - label.maxX});
    ys.insert(ys.end(), {room.minY - label.minY, room.maxY - label.maxY});
    auto usable = [reach](std::vector<float>& v, float at, float low, float high) {
        std::erase_if(v, [&](float c) { return c < low - 0.01f || c > high + 0.01f || std::fabs(c - at) > reach; });
    };
    usable(xs, from.x, room.minX - label.minX, room.maxX - label.maxX);
    usable(ys, from.y, room.minY - label.minY, room.maxY - label.maxY);
    std::optional<Vector2> best;
    float bestDistance = 0;
    for (const float x : xs)
        for (const float y : ys) {
            const float distance = (x - from.x) * (x - from.x) + (y - from.y) * (y - from.y);
            if (best && distance >= bestDistance) continue;
            // A hair inside the box, so that a label put against an edge does not count as meeting it.
            const Box at{x + label.minX + 0.01f, y + label.minY + 0.01f, x + label.maxX - 0.01f,
                         y + label.maxY - 0.01f};
            if (std::any_of(others.begin(), others.end(), [&](const Box& o) { return at.Meets(o); })) continue;
            best = Vector2(x, y);
            bestDistance = distance;
        }
    return best;
}

/// Stands the label just below the discard panel, or else just above it: inside the canvas between the toolbar and
/// the top bar, clear of the user's hand as it lies, the seats, their held cards and the score boxes. On each row it
/// takes the free stretch nearest the panel's middle that holds it, drawn smaller (no less than 0.6) where the widest
/// free stretch is narrower than it. False where neither row has room.
bool PlaceByPanel(TurnTimerUIElement& layout, Camera& table, RectTransform& parent, const Camera* uiCamera,
                  const Box& panel, float toolbarTop) {
    auto* rect = layout.canvasGroup ? layout.canvasGroup->node().transformAs<RectTransform>() : nullptr;
    if (!rect) return false;
    constexpr float GAP = 24, LEAST_SCALE = 0.6f;
    float top = parent.rect().yMax();
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance(); ui && ui->inGameHeader)
        top -= ui->inGameHeader->GetHeight();
    const std::vector<Box> others = TableThings(table, parent, uiCamera);
    const Rect r = rect->rect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Vector3 offset = rect->localPosition();
    const float middle = (panel.minX + panel.maxX) / 2;
    const float left = parent.rect().xMin() + GAP, right = parent.rect().xMax() - GAP;
    for (const bool below : {true, false}) {
        // The row at full height; a label drawn smaller stands in it against the panel.
        const float rowLow = below ? panel.minY - GAP - r.height : panel.maxY + GAP;
        const float rowHigh = rowLow + r.height;
        if (rowLow < toolbarTop + GAP || rowHigh > top) continue;
        // The free stretches of the row between what stands across it.
        std::vector<std::pair<float, float>> taken;
        for (const Box& o : others)
            if (o.minY < rowHigh + GAP && rowLow - GAP < o.maxY) taken.push_back({o.minX - GAP, o.maxX + GAP});
        std::sort(taken.begin(), taken.end());
        std::vector<std::pair<float, float>> free;
        float from = left;
        for (const auto& [a, b] : taken) {
            if (a > from) free.push_back({from, std::min(a, right)});
            from = std::max(from, b);
        }
        if (from < right) free.push_back({from, right});
        // Whole where a stretch holds it, the nearest to the panel's middle; else as large as the widest allows.
        std::optional<std::pair<float, float>> pick;
        float scale = 0, distance = 0;
        for (const auto& [a, b] : free) {
            const float s = std::min(1.0f, (b - a) / r.width);
            if (s < LEAST_SCALE) continue;
            const float half = r.width * s / 2, x = std::clamp(middle, a + half, b - half);
            const float d = std::fabs(x - middle);
            if (!pick || s > scale + 1e-4f || (s >= scale - 1e-4f && d < distance)) {
                pick = {x, s};
                scale = s, distance = d;
            }
        }
        if (!pick) continue;
        const auto [x, s] = *pick;
        const float y = below ? panel.minY - GAP - r.height * s / 2 : panel.maxY + GAP + r.height * s / 2;
        const Vector3 p = layout.transform().localPosition();
        if (std::fabs(layout.transform().localScale().x - s) > 1e-4f) layout.transform().setLocalScale({s, s, 1});
        layout.transform().setLocalPosition(
            {x - (offset.x + r.center().x) * s, y - (offset.y + r.center().y) * s, p.z});
        return true;
    }
    return false;
}

/// The cards already played to the trick lie round the seat's spot and, where the label is wider than the gap
/// between them, under it: where it meets one of them, or is still left over a plate, held cards, a box, the hand
/// or the toolbar, it takes the nearest place clear of all of them, no further from where it stands than a card
/// is long; drawn smaller, no less than 0.6, where only that fits so near. Where nothing fits, it stands closer to
/// them, and last over the seats' held cards, whose backs matter least, rather than over a played card.
void StandClearOfTheTrick(Camera& table, RectTransform& parent, const Camera* uiCamera, int seat, Vector3 offset,
                          const Rect& r, Vector3& p, float& scale) {
    constexpr float GAP = 24, NEAR_GAP = 10;
    const std::optional<Box> own = SpotBox(seat, table, parent, uiCamera);
    if (!own) return;
    const float reach = own->maxY - own->minY;
    std::vector<Box> played, things = TableThings(table, parent, uiCamera, false), held;
    AddPlayedSpots(played, seat, table, parent, uiCamera);
    for (int other = 1; other < 4; ++other) AddHeldCards(held, other, table, parent, uiCamera);
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    const Rect canvas = parent.rect();
    if (ui && ui->toolBar)
        things.push_back({canvas.xMin(), canvas.yMin(), canvas.xMax(), canvas.yMin() + ui->toolBar->GetHeight()});
    Box room{canvas.xMin() + GAP, canvas.yMin(), canvas.xMax() - GAP, canvas.yMax()};
    if (ui && ui->inGameHeader) room.maxY -= ui->inGameHeader->GetHeight();
    auto labelBox = [&](float s) {
        return Box{(offset.x + r.xMin()) * s, (offset.y + r.yMin()) * s, (offset.x + r.xMax()) * s,
                   (offset.y + r.yMax()) * s};
    };
    // Near what is not a card it only moves once it stands over it.
    const Box whole = labelBox(1);
    const Box at{p.x + whole.minX, p.y + whole.minY, p.x + whole.maxX, p.y + whole.maxY};
    auto meets = [&](const std::vector<Box>& boxes, float gap) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const Box& o) {
            return at.Meets({o.minX - gap, o.minY - gap, o.maxX + gap, o.maxY + gap});
        });
    };
    if (!meets(played, NEAR_GAP) && !meets(things, 0) && !meets(held, 0)) return;
    std::vector<Box> others;
    auto grown = [&](const std::vector<Box>& boxes, float gap) {
        for (const Box& o : boxes) others.push_back({o.minX - gap, o.minY - gap, o.maxX + gap, o.maxY + gap});
    };
    for (const auto& [gap, withHeld] : {std::pair{GAP, true}, std::pair{NEAR_GAP, true}, std::pair{NEAR_GAP, false}}) {
        others.clear();
        grown(played, NEAR_GAP);
        grown(things, gap);
        if (withHeld) grown(held, gap);
        for (const float s : {1.0f, 0.9f, 0.8f, 0.7f, 0.6f})
            if (auto clear = NearestClearPosition(p.xy(), labelBox(s), others, room, reach)) {
                p.x = clear->x, p.y = clear->y;
                scale = s;
                return;
            }
    }
}

/// Keeps the label at the user's trick spot clear of what may stand over that spot: the dealer's discard
/// panel, which covers it on a screen on its side (the label then goes just below the user's hand, or into
/// beside it where the hand lies too low for that, or by the panel where that room is taken too), and
/// a team's score box beside it on an upright phone (the label steps aside along the row). At another seat's
/// spot it keeps clear of the seats, their held cards, the hand, the boxes and the toolbar.
void KeepClearAtTrickSpot(TurnTimerUIElement& layout, Camera& table, int playerIndex) {
    auto* parent = dynamic_cast<RectTransform*>(layout.transform().parent());
    auto* rect = layout.canvasGroup ? layout.canvasGroup->node().transformAs<RectTransform>() : nullptr;
    if (!parent || !rect) return;
    const Canvas* canvas = parent->canvas();
    const Camera* uiCamera =
        canvas && canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay ? canvas->worldCamera.get() : nullptr;
    constexpr float GAP = 24;
    Vector3 p = layout.transform().localPosition();
    const Vector3 offset = rect->localPosition();
    const Rect r = rect->rect();
    auto labelAt = [&](Vector3 at) {
        Box b;
        b.Add(at + offset + Vector3(r.xMin(), r.yMin(), 0));
        b.Add(at + offset + Vector3(r.xMax(), r.yMax(), 0));
        return b;
    };
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    Transform* target = ui && ui->altDiscardController ? ui->altDiscardController->GetPresentationTarget() : nullptr;
    auto* panelRect = target ? target->node().transformAs<RectTransform>() : nullptr;
    const std::optional<Box> panel = panelRect ? LaidOutBox(*panelRect, *parent) : std::nullopt;
    auto playfield = CorvanePlayfield::instance();
    CorvanePlayfieldPositionerBase* positioner = playfield ? playfield->CorvanePositioner() : nullptr;
    if (panel && panel->Meets(labelAt(p)) && playerIndex == 0 && positioner && positioner->cardHeight() > 0)
        if (KivoCardStack* hand = playfield->handStacks()[0].get()) {
            // The fan tilts its outer cards: their corners reach a little below a straight card's edge.
            const Vector3 low = hand->transform().position() - Vector3(0, positioner->cardHeight() * 0.6f, 0);
            Vector2 bottom;
            if (parent->ScreenPointToLocalPoint(table.WorldToScreenPoint(low).xy(), uiCamera, bottom))
                p.y = bottom.y - GAP - (offset.y + r.yMax());
            // A hand lowered beneath the panel (a tablet on its side) leaves no room for it above the
            // toolbar: the label then stands beside the hand, towards the right-hand edge.
            const float bars = parent->rect().yMin() + (ui ? ui->GetBottomBarHeight() : 0);
            if (p.y + offset.y + r.yMin() < bars + GAP && PlaceBesideHand(layout, table, *parent, uiCamera, bars))
                return;
            // Where that would leave it under the toolbar, it stands by the panel instead.
            const float toolbar = parent->rect().yMin() + (ui && ui->toolBar ? ui->toolBar->GetHeight() : 0);
            if (p.y + offset.y + r.yMin() < toolbar + GAP &&
                PlaceByPanel(layout, table, *parent, uiCamera, *panel, bars))
                return;
        }
    if (playerIndex > 0) {
        // Another seat's spot lies by its plate and its held cards: the label moves off them, and off the hand,
        // the boxes and the toolbar, towards the table's middle (across from a side seat, down from the partner).
        std::vector<Box> others = TableThings(table, *parent, uiCamera);
        if (ui && ui->toolBar) {
            Box bar;
            bar.Add({parent->rect().xMin(), parent->rect().yMin(), 0});
            bar.Add({parent->rect().xMax(), parent->rect().yMin() + ui->toolBar->GetHeight(), 0});
            others.push_back(bar);
        }
        for (int i = 0; i < 8; ++i) {
            const Box label = labelAt(p);
            float move = 0;
            for (const Box& o : others) {
                if (!label.Meets(o)) continue;
                move = std::max(move, playerIndex == 1   ? o.maxX + GAP - label.minX
                                      : playerIndex == 3 ? label.maxX - (o.minX - GAP)
                                                         : label.maxY - (o.minY - GAP));
            }
            if (move <= 0) break;
            if (playerIndex == 2)
                p.y -= move;
            else
                p.x += playerIndex == 1 ? move : -move;
        }
    } else if (CorvaneTeamScoreBoxController* boxes = CorvaneTeamScoreBoxController::gameInstance())
        for (bool ally : {true, false}) {
            RectTransform* team = boxes->GetTeamScoreBoxTransform(ally);
            if (!team || !team->node().activeInHierarchy()) continue;
            Box b;
            for (const Vector3& corner : team->GetWorldCorners()) b.Add(parent->InverseTransformPoint(corner));
            const Box label = labelAt(p);
            if (!label.Meets(b)) continue;
            p.x += (label.minX + label.maxX) / 2 < (b.minX + b.maxX) / 2 ? b.minX - GAP - label.maxX
                                                                         : b.maxX + GAP - label.minX;
        }
    float scale = 1;
    StandClearOfTheTrick(table, *parent, uiCamera, playerIndex, offset, r, p, scale);
    if (std::fabs(layout.transform().localScale().x - scale) > 1e-4f)
        layout.transform().setLocalScale({scale, scale, 1});
    const Vector3 now = layout.transform().localPosition();
    if (std::fabs(now.x - p.x) > 0.5f || std::fabs(now.y - p.y) > 0.5f) layout.transform().setLocalPosition(p);
}
}  // namespace

Camera* TurnTimerUIElement::GetMainCamera() {
    if (!mainCamera) mainCamera = Ref<Camera>(Camera::main());
    return mainCamera.get();
}

void TurnTimerUIController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    if (onlineOnlyTimerStackBackgroundMaterial) {
        auto copy = Material::Copy(*onlineOnlyTimerStackBackgroundMaterial);
        if (copy) {
            copy->setMainTexture(onlineTurnTimerBackgroundTexture);
            onlineOnlyTimerStackBackgroundMaterial = copy;
        }
    }
    SetTurnTimerTextVisibility(false);
}

void TurnTimerUIController::SetTurnTimerTextPositionToPlayerTrickStack(int playerIndex) {
    KivoCardStack* stack = TrickStack(playerIndex);
    trickStackSeat_ = stack ? playerIndex : -1;
    PlaceAtTrickStack();
}

void TurnTimerUIController::PlaceAtTrickStack() {
    KivoCardStack* stack = TrickStack(trickStackSeat_);
    ForEachLayout([&](TurnTimerUIElement& layout) {
        Camera* main = layout.GetMainCamera();
        if (!main || !stack) return;
        PlaceOver(layout, *main, stack->transform().position());
        KeepClearAtTrickSpot(layout, *main, trickStackSeat_);
    });
}

// The discard panel comes up after the user's count has started, and the table may be laid out again
// meanwhile: the label at a trick spot is placed anew each frame while it shows.
void TurnTimerUIController::OnLateUpdate() {
    if (trickStackSeat_ < 0) return;
    TurnTimerUIElement* shown = currentlyDisplayedElement();
    if (!shown || !shown->canvasGroup || shown->canvasGroup->alpha() <= 0) return;
    PlaceAtTrickStack();
}

void TurnTimerUIController::CenterTurnTimerTextInPlayfield() {
    trickStackSeat_ = -1;
    auto playfield = CorvanePlayfield::instance();
    CorvaneBackgroundDecal* decal = playfield ? playfield->backgroundDecal() : nullptr;
    if (!decal) return;
    // The decal lies in the table's world and the label on the canvas: taken over unconverted, the label
    // would sit wherever the table's origin falls on the canvas (off its corner).
    const Vector3 centre = decal->transform().position();
    // During bidding the turned-up card lies at the centre too: the label stands clear of it, so that
    // the card stays readable while the seats bid on it.
    std::optional<Vector3> card;
    float halfHeight = 0;
    CorvanePlayfieldPositionerBase* positioner = playfield->CorvanePositioner();
    if (KivoCardStack* kitty = playfield->kittyStack(); kitty && positioner && positioner->cardHeight() > 0) {
        card = kitty->transform().position();
        halfHeight = positioner->cardHeight() / 2;
    }
    ForEachLayout([&](TurnTimerUIElement& layout) {
        Camera* main = layout.GetMainCamera();
        if (!main) return;
        PlaceOver(layout, *main, centre);
        if (card) PlaceClearOfCard(layout, *main, *card + Vector3(0, halfHeight, 0), *card - Vector3(0, halfHeight, 0));
    });
}

void TurnTimerUIController::SetTurnBiddingText(int playerIndex) {
    if (playerIndex == 0) return;
    const std::string text =
        KivoLocalization::Get(playerIndex % 2 == 1 ? ONLINE_OPPONENT_BIDDING : ONLINE_PARTNER_BIDDING);
    SetTurnTimerText(text);
}

void TurnTimerUIController::SetTurnTimerText(const std::string& secondsRemaining) {
    ForEachLayout([&](TurnTimerUIElement& layout) {
        if (layout.timerText) layout.timerText->setText(secondsRemaining);
    });
}

void TurnTimerUIController::SetTurnTimerTextVisibility(bool visible) {
    ForEachLayout([visible](TurnTimerUIElement& layout) {
        if (layout.canvasGroup) layout.canvasGroup->setAlpha(visible ? 1.0f : 0.0f);
    });
}

void TurnTimerUIController::SetPlayerTrickStackBackground(int playerIndex, bool useOnlineMaterial) {
    KivoCardStack* stack = TrickStack(playerIndex);
    auto playfield = CorvanePlayfield::instance();
    if (!stack || !playfield) return;
    const bool online = useOnlineMaterial && TavoOnlineGameManager::IsPlayingAnOnlineGame();
    stack->SetBackground(online ? onlineOnlyTimerStackBackgroundMaterial : Shared<Material>{},
                         playfield->cardSpotBackgroundDimensions(), defaultUVRect);
}
