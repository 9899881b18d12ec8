/*
 * Reads the running game at the table and turns it into JSON for scripts, tap points for cards and
 * a simple choice of move for the user. Functions that ask about the game look the logic up afresh
 * at each call; what must last from one look to the next lives in the recorder's State. Reported
 * boxes pass through ScreenRect, which measures y from the top, while card tap points stay in
 * input pixels with y from the bottom. Choosing a card to play runs the same hit tests as locating
 * it, so the choice depends on what is drawn as well as on the rules. The recorder must be asked
 * often, ideally each frame, because the dealt hands can be taken down only while the bidding
 * lasts.
 */
#include "DriveTable.h"

#include <nlohmann/json.hpp>

#include <array>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/animation/Animator.h"
#include "engine/input/Collider.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneModelTeam.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvanePlayfield.h"
#include "game/ui/CorvaneAltDiscardController.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneBiddingPipController.h"
#include "game/ui/CorvaneGoingAloneController.h"
#include "game/ui/CorvaneUIManager.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

namespace {
// A rank's character stands at index rank - 1, so rank 1 is '1', rank 10 is 'T' and rank 13 is
// 'K'. CardCode indexes this string and ParseCardCode searches it, so its order is what keeps the
// two in step.
constexpr std::string_view kRanks = "123456789TJQK";

// Null when there is no game manager; callers test the result before they ask it for a round.
CorvaneGameLogic* Logic() {
    auto manager = KivoGameManagerBase::instance();
    return manager ? manager->GetGameLogic<CorvaneGameLogic>() : nullptr;
}

// A screen box as `ui` reports it: x, y from the top left, width, height, in whole pixels.
nlohmann::ordered_json ScreenRect(const std::vector<Vector3>& screenPoints) {
    // The limits start inverted and far outside any window, so the first point replaces all four.
    // An empty list would leave them inverted, which is why callers that collect corners from
    // cards check for none first.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vector3& p : screenPoints) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const float height = static_cast<float>(Camera::screenHeight());
    // The top edge comes from the largest y, since screen points count upwards. In a window 1000
    // high, points from y 700 to 900 give a top of 100 and a height of 200. Size is rounded apart
    // from position, so left plus width can differ by a pixel from the rounded right edge.
    return {std::lround(minX), std::lround(height - maxY), std::lround(maxX - minX), std::lround(maxY - minY)};
}

}  // namespace

// The card as drawn (its touch box is a little larger).
nlohmann::ordered_json DriveTable::CardRect(KivoCard& card, Camera& camera) {
    // The mesh is preferred and a collider on the card or below it stands in. With neither, the
    // result is a JSON null, whose empty() is true; shownCards relies on that to leave the card
    // out.
    Bounds b;
    if (auto* drawn = card.GetComponent<MeshRenderer>())
        b = drawn->bounds();
    else if (auto* collider = card.GetComponentInChildren<Collider>())
        b = collider->bounds();
    else
        return {};
    std::vector<Vector3> points;
    // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z, so i = 5 is max x, min
    // y, max z. All eight are projected because a turned card or a perspective view can make any
    // of them the outermost on screen.
    for (int i = 0; i < 8; ++i)
        points.push_back(camera.WorldToScreenPoint(
            {i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z}));
    return ScreenRect(points);
}

namespace {

// Where the table's pieces stand on screen: the user's hand cards, each seat's trick spot (its middle)
// with the cards in it, and each seat's display.
nlohmann::ordered_json Places(CorvaneGameLogic& logic) {
    nlohmann::ordered_json out;
    auto manager = KivoGameManagerBase::instance();
    // The game's own camera draws the cards, so it goes before the main one. With neither, the
    // result stays null rather than an object of empty lists.
    Camera* camera = manager && manager->gameCamera ? manager->gameCamera.get() : Camera::main();
    if (!camera) return out;
    // A stack can list cards whose nodes are switched off. Those are skipped, so the list may be
    // shorter than the stack and an index in it is no index into the stack.
    auto shownCards = [camera](KivoCardStack& stack) {
        auto list = nlohmann::ordered_json::array();
        for (const Ref<KivoCard>& c : stack.cards)
            if (c && c->node().activeInHierarchy()) {
                nlohmann::ordered_json rect = DriveTable::CardRect(*c, *camera);
                if (!rect.empty()) list.push_back({{"card", DriveTable::CardCode(CorvaneCard(*c))}, {"rect", rect}});
            }
        return list;
    };
    const std::vector<KivoCardStack*> hands = logic.handStacks();
    // Stack 0 is the user's hand. A missing stack gives an empty array, not null.
    out["hand"] = !hands.empty() && hands[0] ? shownCards(*hands[0]) : nlohmann::ordered_json::array();
    auto tricks = nlohmann::ordered_json::array();
    for (KivoCardStack* stack : logic.trickStacks()) {
        // A missing stack leaves no entry here, so later ones move up; `held` below keeps a null
        // in place instead.
        if (!stack) continue;
        const Vector3 middle = camera->WorldToScreenPoint(stack->transform().position());
        tricks.push_back({{"middle", {std::lround(middle.x), std::lround(Camera::screenHeight() - middle.y)}},
                          {"cards", shownCards(*stack)}});
    }
    out["tricks"] = tricks;
    // The other seats' held cards, as one box a seat.
    auto held = nlohmann::ordered_json::array();
    // Seat 0 is reported under `hand`, so `held` has three entries and its index 0 is seat 1.
    for (size_t seat = 1; seat < 4; ++seat) {
        std::vector<Vector3> corners;
        if (seat < hands.size() && hands[seat])
            for (const nlohmann::ordered_json& c : shownCards(*hands[seat])) {
                const auto& r = c["rect"];
                // The boxes from shownCards already count y from the top, and ScreenRect will flip
                // y again, so it is turned back first. In a window 1000 high, a box with top 100
                // and height 200 gives corners at y 900 and 700, which ScreenRect reports as top
                // 100 and height 200 once more.
                const float x = r[0].get<float>(), y = float(Camera::screenHeight()) - r[1].get<float>();
                corners.push_back({x, y, 0});
                corners.push_back({x + r[2].get<float>(), y - r[3].get<float>(), 0});
            }
        held.push_back(corners.empty() ? nlohmann::ordered_json() : ScreenRect(corners));
    }
    out["held"] = held;
    // Answers null for a missing rect, one without a canvas or one that is inactive in its
    // hierarchy, so callers can pass null pointers straight in.
    auto onScreen = [](RectTransform* rect) -> nlohmann::ordered_json {
        Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!rect || !canvas || !rect->node().activeInHierarchy()) return nullptr;
        // Render mode and camera are taken from the root canvas, as a nested canvas is drawn the
        // way its root is.
        canvas = canvas->rootCanvas();
        const Camera* uiCamera = nullptr;
        // Corners on an overlay canvas are screen pixels already, so the camera stays null and
        // they pass through unprojected. Other modes need the canvas's camera, or the main one if
        // it has none.
        if (canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay)
            uiCamera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
        std::vector<Vector3> points;
        for (const Vector3& c : rect->GetWorldCorners())
            points.push_back(uiCamera ? uiCamera->WorldToScreenPoint(c) : c);
        return ScreenRect(points);
    };
    auto seats = nlohmann::ordered_json::array();
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    CorvanePlayerHUDElement* huds = ui && ui->playerHUDs ? ui->playerHUDs->currentlyDisplayedElement() : nullptr;
    // With no displays up the loop does not run and `seats` is an empty array; with displays up it
    // has four entries, null for a seat without a visible one.
    for (int seat = 0; huds && seat < 4; ++seat) {
        CorvanePlayerHUD* hud = huds->GetHUD(seat);
        seats.push_back(onScreen(hud ? hud->node().transformAs<RectTransform>() : nullptr));
    }
    out["seats"] = seats;
    // Each seat whose display glows for its turn.
    auto lit = nlohmann::ordered_json::array();
    for (int seat = 0; huds && seat < 4; ++seat) {
        CorvanePlayerHUD* hud = huds->GetHUD(seat);
        Animator* animator = hud ? hud->avatarAnimator.get() : nullptr;
        auto turn = [](const AnimatorStateInfo& s) {
            return s.IsName(CorvanePlayerHUD::kAvatarTurnState) || s.IsName(CorvanePlayerHUD::kAvatarTurnHoldState);
        };
        // During a transition the current state is still the one being left. Asking the next state
        // as well counts a seat as lit from the moment its glow begins to blend in, until it has
        // blended out.
        if (animator && (turn(animator->GetCurrentStateInfo(0)) || turn(animator->GetNextStateInfo(0))))
            lit.push_back(seat);
    }
    out["lit"] = lit;
    // Each seat's bubble while it is shown.
    auto bubbles = nlohmann::ordered_json::array();
    TavoPlayerBubblesElement* shownBubbles =
        ui && ui->playerBubblesController ? ui->playerBubblesController->currentlyDisplayedElement() : nullptr;
    for (int seat = 0; shownBubbles && seat < 4; ++seat) {
        TavoPlayerBubble* bubble = shownBubbles->GetBubble(seat);
        bubbles.push_back(onScreen(bubble ? bubble->node().transformAs<RectTransform>() : nullptr));
    }
    out["bubbles"] = bubbles;
    // Each seat's row of trick pips, the box five of them fill, whether shown or not.
    auto pips = nlohmann::ordered_json::array();
    CorvaneBiddingPipElement* rows =
        ui && ui->playerBidPipsController ? ui->playerBidPipsController->currentlyDisplayedElement() : nullptr;
    for (size_t seat = 0; rows && seat < rows->playerBiddingPips.size(); ++seat) {
        const Ref<CorvaneBiddingPips>& row = rows->playerBiddingPips[seat];
        pips.push_back(onScreen(row ? row->node().transformAs<RectTransform>() : nullptr));
    }
    out["pips"] = pips;
    // Two entries when the score boxes exist, the ally team's first; otherwise an empty array.
    auto boxes = nlohmann::ordered_json::array();
    if (CorvaneTeamScoreBoxController* scores = CorvaneTeamScoreBoxController::gameInstance())
        for (bool ally : {true, false}) boxes.push_back(onScreen(scores->GetTeamScoreBoxTransform(ally)));
    out["boxes"] = boxes;
    // The cloth's rim as drawn, out to its sliced sprite's outer edge.
    nlohmann::ordered_json rim;
    CorvaneBackgroundBorder* border = nullptr;
    if (Ref<CorvanePlayfield> table = CorvanePlayfield::instance())
        for (CorvaneBackgroundBorder* b : {table->backgroundBorder(), table->backgroundBorderDarkMode()})
            if (!border && b && b->spriteRenderer && b->spriteRenderer->enabled()) border = b;
    if (border && border->spriteRenderer->sprite) {
        const SpriteRenderer& drawn = *border->spriteRenderer;
        // The pivot is a fraction of the size, so the corners lie around it in local units. With
        // pivot 0.5, 0.5 and size 10 by 6, i = 0 gives (-5, -3) and i = 3 gives (5, 3);
        // TransformPoint then applies the border's own place and scale.
        const Vector2 size = drawn.size, pivot = drawn.sprite->pivot();
        std::vector<Vector3> corners;
        for (int i = 0; i < 4; ++i)
            corners.push_back(camera->WorldToScreenPoint(
                border->transform().TransformPoint({((i & 1) - pivot.x) * size.x, ((i >> 1) - pivot.y) * size.y, 0})));
        rim = ScreenRect(corners);
    }
    out["rim"] = rim;
    // The turned-up card and the rest of the kitty, as one box.
    std::vector<Vector3> kittyCorners;
    // Same turning back of y as for the held cards. A kitty with no card shown ends as null.
    if (KivoCardStack* kitty = logic.kittyStack())
        for (const nlohmann::ordered_json& c : shownCards(*kitty)) {
            const auto& r = c["rect"];
            const float x = r[0].get<float>(), y = float(Camera::screenHeight()) - r[1].get<float>();
            kittyCorners.push_back({x, y, 0});
            kittyCorners.push_back({x + r[2].get<float>(), y - r[3].get<float>(), 0});
        }
    out["kitty"] = kittyCorners.empty() ? nlohmann::ordered_json() : ScreenRect(kittyCorners);
    // The panel of the user's decision popup (the bid, going alone or the discard) while one is up.
    RectTransform* popup = nullptr;
    if (ui && ui->biddingController)
        if (CorvaneBiddingElements* shown = ui->biddingController->currentlyDisplayedElement())
            popup = shown->popupContainer.get();
    // The decisions are tried in a fixed order, bidding, going alone, discard, and a panel already
    // found is kept.
    if (ui && !popup && ui->goingAloneController)
        if (CorvaneGoingAloneElements* shown = ui->goingAloneController->currentlyDisplayedElement())
            popup = shown->popupContainer.get();
    if (ui && !popup && ui->altDiscardController)
        if (Transform* target = ui->altDiscardController->GetPresentationTarget())
            popup = target->node().transformAs<RectTransform>();
    out["popup"] = onScreen(popup);
    // The feature buttons that stand on the table: the events button, the weekly button, the
    // timed-event bar's button and a dynamic event's widget, each null while it is not shown.
    nlohmann::ordered_json features = nlohmann::ordered_json::object();
    RectTransform* events = nullptr;
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton())
            if (KivoEventsPlayfieldButtonElements* shown = button->currentlyDisplayedElement())
                events = shown->buttonRoot.get();
    features["events"] = onScreen(events);
    RectTransform* weekly = nullptr;
    if (ui && ui->weeklyEventsPlayfieldButton)
        if (KivoWeeklyEventsPlayfieldButtonElements* shown =
                ui->weeklyEventsPlayfieldButton->currentlyDisplayedElement())
            weekly = shown->buttonRoot.get();
    features["weekly"] = onScreen(weekly);
    RectTransform* bar = nullptr;
    // The toolbar's own node must be active before its elements are asked for; each further step
    // may be missing, and any gap leaves the entry null.
    if (ui && ui->timedEventToolbar && ui->timedEventToolbar->node().activeInHierarchy())
        if (KivoTimedEventToolbarElements* shown = ui->timedEventToolbar->currentlyDisplayedElement())
            if (shown->timedEventPlayfieldButton)
                bar = shown->timedEventPlayfieldButton->node().transformAs<RectTransform>();
    features["community"] = onScreen(bar);
    // A running dynamic event's widget, where the table holds it while a tracker is set.
    RectTransform* widget = nullptr;
    if (ui && ui->playfieldWidgetAnchor && ui->playfieldWidgetAnchor->_tracker())
        widget = ui->playfieldWidgetAnchor->node().transformAs<RectTransform>();
    features["widget"] = onScreen(widget);
    out["features"] = features;
    // The toolbar's panel, or null while it is not shown.
    RectTransform* toolbar = nullptr;
    if (ui && ui->toolBar)
        if (KivoToolbarElements* shown = ui->toolBar->currentlyDisplayedElement())
            toolbar = shown->toolbarContainerRect.get();
    out["toolbar"] = onScreen(toolbar);
    return out;
}

// Empty slots are skipped, so the codes close up: five slots with one empty give four codes, and a
// position here is not a slot number.
nlohmann::ordered_json Codes(const CorvaneCardList& cards) {
    auto list = nlohmann::ordered_json::array();
    for (const CorvaneCardSlot& c : cards)
        if (c) list.push_back(DriveTable::CardCode(*c));
    return list;
}
}  // namespace

std::string DriveTable::CardCode(const CorvaneCard& card) {
    std::string code;
    code += card.rank >= 1 && card.rank <= 13 ? kRanks[static_cast<size_t>(card.rank - 1)] : '?';
    code += card.suit >= 1 && card.suit <= 4 ? static_cast<char>('0' + card.suit) : '?';
    return code;
}

// Reverses CardCode and also takes a small letter: "j3" finds 'J' at index 10, so rank 11, suit 3.
// Anything else yields no value, which lets Locate in the driver treat the text as a node name.
std::optional<CorvaneCard> DriveTable::ParseCardCode(const std::string& code) {
    if (code.size() != 2) return std::nullopt;
    // toupper is undefined for negative values, and a plain char above 127 can be one, hence the
    // cast to unsigned char first.
    size_t rank = kRanks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(code[0]))));
    if (rank == std::string_view::npos || code[1] < '1' || code[1] > '4') return std::nullopt;
    return CorvaneCard(static_cast<int>(rank) + 1, code[1] - '0');
}

bool DriveTable::Read(nlohmann::ordered_json& out, std::string& error) {
    CorvaneGameLogic* logic = Logic();
    CorvaneModelRound* round = logic ? logic->round() : nullptr;
    // Checked before anything is written, so a failed read leaves `out` as it came.
    if (!round) {
        error = "no game at the table";
        return false;
    }
    out["phase"] = EnumName(round->state);
    out["turn"] = round->GetWaitingForInputPlayerIndex();
    out["dealer"] = round->GetDealerIndex();
    out["trump"] = round->currentTrumpSuit;
    auto hands = nlohmann::ordered_json::array();
    // A missing hand still adds an empty array, which keeps the index equal to the seat.
    for (const auto& hand : round->hands)
        hands.push_back(hand ? Codes(hand->allCards) : nlohmann::ordered_json::array());
    out["hands"] = hands;
    // The user's choices when the round waits on the user.
    const bool userToAct = round->GetWaitingForInputPlayerIndex() == 0 && !round->hands.empty() && round->hands[0];
    // An empty list can mean that another seat is to act, not just that no card is legal; `turn`
    // tells the two apart.
    out["playable"] = userToAct ? Codes(round->hands[0]->playableCards) : nlohmann::ordered_json::array();
    auto score = nlohmann::ordered_json::array();
    for (int team = 0; team < 2; ++team) {
        auto s = logic->model ? logic->model->GetTeamScore(team) : nullptr;
        score.push_back(s ? s->totalScore : 0);
    }
    out["score"] = score;
    out["places"] = Places(*logic);
    // The user's progression, so a script can follow experience and titles across rounds.
    if (KivoProgressionManager::IsProgressionEnabled()) {
        // These four keys are absent, not null, while progression is off.
        auto progression = KivoProgressionManager::instance();
        out["level"] = progression->GetPlayerLevel();
        out["exp"] = progression->GetTotalPlayerExp();
        out["title"] = progression->GetPlayerTitleWithLevel(true);
        out["deltaPending"] = progression->PeekProgressionDeltaQueue() != nullptr;
    }
    return true;
}

bool DriveTable::Opening() {
    CorvaneGameLogic* logic = Logic();
    CorvaneModelRound* round = logic ? logic->round() : nullptr;
    // Later rounds never count as the opening, even while their cards fly out; Dealing covers
    // those.
    if (!round || !logic->playerLogicState || logic->playerLogicState->currentRoundIndex > 1) return false;
    // Any one of the three keeps the opening going: the round can leave its dealing state while
    // the entrance still plays, or the game logic can lag behind the round.
    return round->state == CorvaneModelRoundState::Dealing || !logic->IntroAnimationFinished ||
           logic->gameState() == KivoGameLogic::State::Dealing;
}

// Unlike Opening, this has no limit on the round and ignores the entrance. The round and the game
// logic each keep a dealing state of their own, and either is enough.
bool DriveTable::Dealing() {
    CorvaneGameLogic* logic = Logic();
    CorvaneModelRound* round = logic ? logic->round() : nullptr;
    return round &&
           (round->state == CorvaneModelRoundState::Dealing || logic->gameState() == KivoGameLogic::State::Dealing);
}

namespace {
/// The card where the stacks say it is, at a point where a touch reaches it.
bool LocateOnStacks(const CorvaneCard& card, float& x, float& y, std::string& error, float& cx, float& cy) {
    // x and y are written only on success. cx and cy receive the middle of the first shown copy
    // that has a collider, even when every point proves covered, and CardCentre depends on that.
    auto manager = KivoGameManagerBase::instance();
    if (!manager || !Logic()) {
        error = "no game at the table";
        return false;
    }
    // A stack may still list a card that another stack now shows (a kitty under the deck, the last
    // trick): every shown copy is tried, the one on top wins.
    std::vector<KivoCard*> shown;
    for (KivoCardStack* stack : manager->GetAllStacksArray()) {
        if (!stack) continue;
        // Copies are matched by rank and suit but told apart by pointer, so one card object listed
        // in two stacks is searched once while two objects for the same card are both tried.
        for (const Ref<KivoCard>& c : stack->cards)
            if (c && CorvaneCard(*c).rank == card.rank && CorvaneCard(*c).suit == card.suit &&
                c->node().activeInHierarchy() && std::find(shown.begin(), shown.end(), c.get()) == shown.end())
                shown.push_back(c.get());
    }
    if (shown.empty()) {
        error = "the card " + DriveTable::CardCode(card) + " is not on the table";
        return false;
    }
    Camera* camera = manager->gameCamera ? manager->gameCamera.get() : Camera::main();
    if (!camera) {
        error = "the card " + DriveTable::CardCode(card) + " cannot be touched";
        return false;
    }
    bool touchable = false;
    for (KivoCard* found : shown) {
        Collider* collider = found->GetComponentInChildren<Collider>();
        if (!collider) continue;
        // The card's box on screen, searched for a point where the card itself is on top. A fanned
        // card may show only a narrow strip beside its neighbour, so the grid is fine.
        const Bounds b = collider->bounds();
        // The search uses the collider's box, not the drawn one of CardRect, since touches are
        // tested against colliders.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (int i = 0; i < 8; ++i) {
            Vector3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z};
            Vector3 s = camera->WorldToScreenPoint(corner);
            minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
        }
        if (!touchable) cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
        touchable = true;
        constexpr int kSteps = 16;
        // With 16 steps the rows run 8, 7, 9, 6, 10 and so on, ending with 1 and 15. Rows 0 and 16
        // are the box's very edges and are left out, as are the same columns below, so up to 15 by
        // 15 points are tried for each copy.
        for (int step = 0; step < kSteps - 1; ++step) {
            // Rows from the middle outwards.
            const int row = kSteps / 2 + (step % 2 ? -(step + 1) / 2 : step / 2);
            for (int col = 1; col < kSteps; ++col) {
                Vector2 p{minX + (maxX - minX) * col / kSteps, minY + (maxY - minY) * row / kSteps};
                RaycastResult hit = PointerDispatcher::RaycastTop(p);
                // The collider may sit on a node below the card's, so the hit is matched through
                // the hierarchy rather than by comparing nodes.
                if (hit.isValid() && hit.node->IsChildOf(found->node())) {
                    x = p.x;
                    y = p.y;
                    return true;
                }
            }
        }
    }
    // touchable means that some copy had a collider. CardCentre searches this text for "covered",
    // so the wording is part of the contract between the two.
    error = "the card " + DriveTable::CardCode(card) + (touchable ? " is covered" : " cannot be touched");
    return false;
}
}  // namespace

bool DriveTable::LocateCard(const CorvaneCard& card, float& x, float& y, std::string& error) {
    float cx, cy;
    if (LocateOnStacks(card, x, y, error, cx, cy)) return true;
    return false;
}

// Answers true only for a card that has a box but no free point, judged from the error text. A
// card within reach leaves that text empty and answers false, so callers try LocateCard first, as
// the driver's PlayOneStep does.
bool DriveTable::CardCentre(const CorvaneCard& card, float& x, float& y) {
    float px, py;
    std::string error;
    LocateOnStacks(card, px, py, error, x, y);
    return error.find("covered") != std::string::npos;
}

// ---- rounds

struct DriveTable::RoundRecorder::State {
    // Kept only to be compared with the round seen at the next look; it is never followed, so it
    // may outlive the round it pointed to.
    const CorvaneModelRound* round = nullptr;
    size_t actions = 0;
    int phase = -1;
    size_t tricks = 0;
    // Stays set over many looks until TakeProgress clears it.
    bool progress = false;
    bool open = false;  // a deal is being followed
    // The hands as dealt are in the record. Without them nothing is scored, so a round first seen
    // in mid-play yields no record.
    bool handsKnown = false;
    // The count of scored rounds and the totals when the deal began; a change in either marks the
    // round as scored.
    size_t historyAtStart = 0;
    std::array<int, 2> totals{0, 0};
    nlohmann::ordered_json record;
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
};

DriveTable::RoundRecorder::RoundRecorder() : s_(std::make_unique<State>()) {}
// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
DriveTable::RoundRecorder::~RoundRecorder() = default;

const nlohmann::ordered_json& DriveTable::RoundRecorder::records() const { return s_->records; }

// Reading clears the flag, so a second reader would miss changes. The driver's play loop passes it
// to its watch for stalls.
bool DriveTable::RoundRecorder::TakeProgress() {
    bool p = s_->progress;
    s_->progress = false;
    return p;
}

namespace {
// Team 0's history stands for both teams. No model or no history counts as zero rounds.
size_t ScoredRounds(CorvaneGameLogic& logic) {
    auto s = logic.model ? logic.model->GetTeamScore(0) : nullptr;
    return s && s->roundScoreHistory ? s->roundScoreHistory->size() : 0;
}

nlohmann::ordered_json CardOrNull(const CorvaneCardSlot& c) {
    return c ? nlohmann::ordered_json(DriveTable::CardCode(*c)) : nlohmann::ordered_json();
}

std::array<int, 2> Totals(CorvaneGameLogic& logic) {
    std::array<int, 2> totals{0, 0};
    for (int team = 0; team < 2; ++team)
        if (auto s = logic.model ? logic.model->GetTeamScore(team) : nullptr) totals[size_t(team)] = s->totalScore;
    return totals;
}

// What the round has done so far; kept up to date while it lasts, as a new deal clears it.
void Capture(const CorvaneModelRound& round, nlohmann::ordered_json& record) {
    // All three lists are built anew each time rather than added to, so moves taken back vanish
    // from the record and repeated calls add no duplicates.
    auto bids = nlohmann::ordered_json::array();
    // The dealer's discard is read from its action: the card goes back to the kitty, whichever seat
    // dealt and whenever in the bidding it was made.
    CorvaneCardSlot discard;
    for (const auto& action : round.GetAllActions()) {
        // The last discard among the actions wins. The card is null if there was none.
        if (auto d = action.As<CorvaneModelActionMoveDiscard>()) discard = d->card;
        auto bid = action.As<CorvaneModelActionMoveBid>();
        if (!bid) continue;
        // A pass has suit 0 and so is never alone; the seat is checked before it is used to look
        // up the player. The flag is the player's present one, so a later capture can mark a bid
        // alone that an earlier one did not.
        bool alone = bid->suit > 0 && bid->player >= 0 && bid->player < 4 && round.PlayerAt(bid->player).goingAlone;
        bids.push_back({{"seat", bid->player}, {"suit", bid->suit}, {"alone", alone}});
    }
    record["bids"] = bids;
    record["discard"] = CardOrNull(discard);
    auto tricks = nlohmann::ordered_json::array();
    for (const auto& trick : round.trickHistory) {
        if (!trick) continue;
        auto plays = nlohmann::ordered_json::array();
        // Slots follow the order of play from the leader, not the seats: with seat 2 leading, k =
        // 3 is (2 + 3) % 4 = seat 1. An empty slot is skipped without shifting the seats of the
        // others.
        for (int k = 0; k < 4; ++k)
            if (const CorvaneCardSlot& c = trick->cardsInTrick[size_t(k)])
                plays.push_back({{"seat", (trick->leadPlayerIndex + k) % 4}, {"card", DriveTable::CardCode(*c)}});
        tricks.push_back({{"plays", plays}, {"winner", trick->GetPlayerIndexTakingTrick()}});
    }
    record["tricks"] = tricks;
}

void Score(CorvaneGameLogic& logic, nlohmann::ordered_json& record) {
    auto points = nlohmann::ordered_json::array(), score = nlohmann::ordered_json::array();
    for (int team = 0; team < 2; ++team) {
        auto s = logic.model ? logic.model->GetTeamScore(team) : nullptr;
        points.push_back(s ? s->lastRoundScore : 0);
        score.push_back(s ? s->totalScore : 0);
    }
    record["points"] = points;
    record["score"] = score;
}
}  // namespace

// The order matters: compare with the last look, close a scored round, open a new deal, and only
// then store what was seen. The next round may already be there in the look that finds the score
// changed, and opening it first would overwrite the finished record.
int DriveTable::RoundRecorder::Observe() {
    State& s = *s_;
    CorvaneGameLogic* logic = Logic();
    const CorvaneModelRound* round = logic ? logic->round() : nullptr;
    const size_t actions = round ? round->GetAllActions().size() : 0;
    const int phase = round ? static_cast<int>(round->state) : -1;
    const size_t tricks = round ? round->trickHistory.size() : 0;
    const bool changed = round != s.round || actions != s.actions || phase != s.phase || tricks != s.tricks;
    if (changed) s.progress = true;
    // A round is scored when the totals move (or the game starts again from nothing).
    if (logic && s.open && s.handsKnown && (ScoredRounds(*logic) != s.historyAtStart || Totals(*logic) != s.totals)) {
        Score(*logic, s.record);
        // The moved-from record is given a fresh object at once, and closing the deal keeps the
        // same score from being recorded twice.
        s.records.push_back(std::move(s.record));
        s.record = nlohmann::ordered_json::object();
        s.open = false;
    }
    // A new deal: another round, or this one's history started again (a redeal, an undo past it).
    if (round && (round != s.round || actions < s.actions || (!s.open && phase <= 1 && actions == 0))) {
        // Three things lead here: another round object, fewer actions than last time (say 6, then
        // 0), or, once the last deal is closed, the same object back in an early phase with no
        // actions. The baselines are taken now so that only points scored from here on end the
        // deal.
        s.open = true;
        s.handsKnown = false;
        s.historyAtStart = ScoredRounds(*logic);
        s.totals = Totals(*logic);
        s.record = {{"dealer", round->GetDealerIndex()}};
    }
    // Stored after the tests above, which need the values of the previous look.
    s.round = round;
    s.actions = actions;
    s.phase = phase;
    s.tricks = tricks;
    if (!round || !s.open) return static_cast<int>(s.records.size());
    if (!s.handsKnown) {
        // All four hands must hold exactly five cards. The dealer who takes the upcard holds six,
        // so the hands have to be caught before that, and the bidding state shows that the deal is
        // over.
        bool dealt = round->hands.size() == 4;
        for (const auto& h : round->hands) dealt = dealt && h && h->allCards.Count() == 5;
        if (dealt && round->state == CorvaneModelRoundState::Bidding) {
            auto hands = nlohmann::ordered_json::array();
            for (const auto& h : round->hands) hands.push_back(Codes(h->allCards));
            s.record["dealer"] = round->GetDealerIndex();
            s.record["hands"] = hands;
            s.record["upcard"] = CardOrNull(round->GetUpcard());
            s.handsKnown = true;
        }
    }
    // The record only changes with the round's actions, phase or tricks.
    if (s.handsKnown && actions > 0 && (changed || !s.record.contains("bids"))) Capture(*round, s.record);
    // Counts every record since this recorder was made; the play loop ends once it reaches the
    // rounds asked for.
    return static_cast<int>(s.records.size());
}

// ---- the user's move

DriveTable::UserMove DriveTable::ChooseUserMove() {
    UserMove move;
    CorvaneGameLogic* logic = Logic();
    const CorvaneModelRound* round = logic ? logic->round() : nullptr;
    // The untouched move, with no card, bidSuit -1 and bidding false, tells the caller that there
    // is nothing to do for the user now.
    if (!round || round->GetWaitingForInputPlayerIndex() != 0 || round->hands.empty() || !round->hands[0]) return move;
    const CorvaneModelStackHand& hand = *round->hands[0];
    // The dealer who took the upcard discards before the bidding is over.
    const bool discarding = round->state == CorvaneModelRoundState::Discard || hand.allCards.Count() > 5;
    // A sixth card sends the user to the discard branch even though the round may still say
    // bidding.
    if (round->state == CorvaneModelRoundState::Bidding && !discarding) {
        move.bidding = true;
        // Order up a suit the hand holds three of (bowers counted with trump); else pass.
        auto strength = [&](int suit) {
            // Two cards of the suit and the jack of its partner suit make 3, enough to name it.
            int n = 0;
            for (const CorvaneCardSlot& c : hand.allCards)
                if (c && (c->suit == suit ||
                          (c->rank == CorvaneCard::RANK_JACK && c->suit == CorvaneCardList::GetLeftBowerSuit(suit))))
                    ++n;
            return n;
        };
        const CorvaneCardSlot upcard = round->GetUpcard();
        if (round->IsInOrderUpPhase()) {
            // The upcard itself is not counted, only what the hand already holds. Suit 0 means
            // pass.
            move.bidSuit = upcard && strength(upcard->suit) >= 3 ? upcard->suit : 0;
        } else {
            // Starting from 2 demands at least three cards, and the strict comparison keeps the
            // lower suit on a tie: three each in suits 1 and 3 gives 1. The upcard's suit is left
            // out here, and if nothing qualifies best stays 0, a pass.
            int best = 0, bestCount = 2;
            for (int suit = 1; suit <= 4; ++suit)
                if ((!upcard || suit != upcard->suit) && strength(suit) > bestCount)
                    best = suit, bestCount = strength(suit);
            move.bidSuit = best;
        }
        return move;
    }
    CorvaneCardList playable = hand.playableCards;
    // The round can wait on the user with no playable card listed; the empty move lets the caller
    // look again later.
    if (playable.Count() == 0) return move;
    if (discarding) {
        move.card = CorvaneGameLogic::GetLowestCard(playable, round->currentTrumpSuit);
        // Falls back to the first slot when no lowest card is found.
        if (!move.card) move.card = playable[0];
        return move;
    }
    // The first legal card that a touch reaches: a fanned hand may hide one under its neighbours.
    float x, y;
    // The point found is dropped: the caller locates the card again when it taps, as the table may
    // have moved by then.
    for (const CorvaneCardSlot& c : playable) {
        std::string hidden;
        if (c && LocateCard(*c, x, y, hidden)) {
            move.card = c;
            return move;
        }
    }
    // Every legal card is covered, so the first one is named anyway; the driver then taps its
    // middle through CardCentre.
    for (const CorvaneCardSlot& c : playable)
        if (c) {
            move.card = c;
            break;
        }
    return move;
}
