#include "game/ui/CorvaneUISupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneCardLoader.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/views/KivoPresentation.h"
#include "util/ui/RectTransformExtensions.h"

namespace corvane_ui {
CorvaneGameLogic* GameLogic() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? gm->gameLogic.get() : nullptr;
}

CorvaneModelRound* CurrentRound() {
    CorvaneGameLogic* logic = GameLogic();
    return logic ? logic->round() : nullptr;
}

CorvaneCardLoader* CardLoader() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? dynamic_cast<CorvaneCardLoader*>(gm->cardLoader.get()) : nullptr;
}

KivoCardFaceDefinition* CurrentCardFace() {
    CorvaneGameLogic* logic = GameLogic();
    return logic ? logic->CurrentCardFace().get() : nullptr;
}

void PlaySound(KivoAudioHook CorvaneAudioHooks::*hook) {
    auto audio = CorvaneAudioManager::gameInstance();
    if (!audio || !audio->audioHooks) return;
    audio->PlayAudioHook(&((*audio->audioHooks).*hook));
}

std::pair<int, bool> SuggestedBid() {
    CorvaneGameLogic* logic = GameLogic();
    if (!logic || !logic->round()) return {0, false};
    return logic->AskBotToPlaceBid();
}

bool IsLeaguesTutorialDeal(int n) {
    CorvaneGameLogic* logic = GameLogic();
    return logic && logic->IsLeaguesTutorialDeal(n);
}
void PlaceAtPresentedSpot(KivoIPresentableUIView& view) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !ui->IsViewDisplayed(&view)) return;
    KivoPresentationParams* params = view.GetPresentationParams();
    Transform* target = view.GetPresentationTarget();
    if (!params || !target) return;
    const KivoPresentationParameter& present = params->presentParameters;
    if (present.animationType != AnimationType::Position || present.toDirection == KivoAnchor::None) return;
    // The same end the show slide computes.
    const Vector2 size = ui->CalculateViewSize(*target);
    const float gap = KivoUIManagerBase::GAP_FROM_ANCHOR_FACTOR;
    const Vector2 spot = ui->GetCanvasPosition(present.toDirection, {size.x / gap, size.y / gap});
    // Held as an offset from its anchor, against the canvas's new size (the table's views fill the
    // canvas): the parent's rectangle may keep its old shape until the turn has been laid out.
    auto* rect = dynamic_cast<RectTransform*>(target);
    const Vector2 canvas = ui->GetCanvasSize();
    if (rect && rect->anchorMin() == rect->anchorMax()) {
        const Vector2 anchor = rect->anchorMin();
        rect->setAnchoredPosition({spot.x - (anchor.x - 0.5f) * canvas.x, spot.y - (anchor.y - 0.5f) * canvas.y});
        return;
    }
    target->setLocalPosition({spot.x, spot.y, 0});
}

namespace {
// A popup's rectangle on screen (pixels, y up: left, bottom, right, top) as it stands once its opening clip,
// which scales it about its pivot, has run.
std::optional<std::array<float, 4>> RestingOnScreen(const RectTransform& rect) {
    Canvas* canvas = rect.canvas();
    if (!canvas) return std::nullopt;
    canvas = canvas->rootCanvas();
    const Camera* camera = nullptr;
    if (canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay)
        camera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
    const Vector3 pivot = rect.position(), scale = rect.localScale();
    std::array<float, 4> e{1e30f, 1e30f, -1e30f, -1e30f};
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

// The foot of the top bar (pixels, y up), or none without a header.
std::optional<float> TopBarFootOnScreen() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoHeaderElements* header = ui && ui->inGameHeader ? ui->inGameHeader->currentlyDisplayedElement() : nullptr;
    if (!header || !header->node().activeInHierarchy()) return std::nullopt;
    std::optional<float> foot;
    for (RectTransform* rect : {header->sizeTransform.get(),
                                header->bannerBG ? header->bannerBG->node().transformAs<RectTransform>() : nullptr})
        if (rect && rect->node().activeInHierarchy())
            if (auto e = RestingOnScreen(*rect)) foot = foot ? std::min(*foot, (*e)[1]) : (*e)[1];
    return foot;
}

// A phone on its side whose popup met the top bar keeps the hand lowered until the popup has gone: measured
// against the lowered hand the popup would no longer need the room.
bool handLoweredForPopup = false;

std::optional<std::array<float, 4>> SeatOnScreen(CorvanePlayerHUDController* huds, int seat) {
    CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(seat) : nullptr;
    auto* rect = hud && hud->node().activeInHierarchy() ? hud->node().transformAs<RectTransform>() : nullptr;
    return rect ? RestingOnScreen(*rect) : std::nullopt;
}
}  // namespace

void FitPopupBesideSeats(RectTransform& root, const RectTransform& panel) {
    // Canvas units kept clear between the panel and a seat, and the least share it is drawn at.
    constexpr float gap = 24, minScale = 0.6f;
    // The share of the kitty's height that shows below a popup for its cards' corners to be read.
    constexpr float kReadable = 0.25f;
    float scale = 1;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* seat = huds ? huds->GetActiveHUDByIndex(3) : nullptr;
    auto* seatRect = seat ? seat->node().transformAs<RectTransform>() : nullptr;
    const Vector2 canvas = ui ? ui->GetCanvasSize() : Vector2{0, 0};
    const bool landscape = KivoUIManagerBase::isLandscape();
    // A tablet's table makes room for its full-size panel instead, whose buttons would be too small to tap.
    const bool tabletSideways = ui && landscape && ui->isTablet();
    if (ui && seatRect && landscape && !tabletSideways && canvas.x > 0) {
        // The layer scales about the canvas's middle, so the panel's right edge comes in by the scale
        // measured from there.
        const float middle = canvas.x / 2;
        const float seatLeft = RectTransformExtensions::GetScreenSpaceRect(*seatRect).x / ui->GetCanvasScaleFactor().x;
        const float pivotX = panel.anchorMin().x * canvas.x + panel.anchoredPosition().x;
        const float reach = pivotX - middle + (1 - panel.pivot().x) * panel.rect().width;
        if (reach > 0) scale = std::clamp((seatLeft - gap - middle) / reach, minScale, 1.0f);
    }
    // A layer never scaled is left as its layout made it, and one already at its scale as it stands.
    const bool scaled = root.localScale().x != 1 || scale < 1;
    if (scaled && std::fabs(root.localScale().x - scale) >= 0.001f) {
        // The panel's own scale belongs to its opening clip, so its layer scales instead, grown by the
        // inverse so that it still spans the canvas.
        root.setPivot({0.5f, 0.5f});
        root.setSizeDelta({canvas.x * (1 / scale - 1), canvas.y * (1 / scale - 1)});
        root.setLocalScale({scale, scale, 1});
    }

    // The panel keeps off the user's seat, sideways standing to its right. The layer's offset is taken out
    // first, so that the panel is measured where its layout put it.
    const Vector2 perUnit = ui ? ui->GetCanvasScaleFactor() : Vector2{0, 0};
    std::optional<std::array<float, 4>> at = RestingOnScreen(panel);
    const std::optional<std::array<float, 4>> user = SeatOnScreen(huds, 0);
    if (at && perUnit.x > 0 && perUnit.y > 0) {
        const Vector2 was = root.anchoredPosition();
        std::array<float, 4>& p = *at;
        p[0] -= was.x * perUnit.x, p[2] -= was.x * perUnit.x, p[1] -= was.y * perUnit.y, p[3] -= was.y * perUnit.y;
        Vector2 shift{0, 0};
        const float gx = gap * perUnit.x, gy = gap * perUnit.y;
        auto meets = [&](const std::array<float, 4>& o) {
            return p[0] + shift.x * perUnit.x < o[2] + gx && o[0] - gx < p[2] + shift.x * perUnit.x &&
                   p[1] < o[3] + gy && o[1] < p[3];
        };
        if (landscape && user && meets(*user)) shift.x = ((*user)[2] + gx - p[0]) / perUnit.x;
        // Then it rises above what stands below it: upright the user's seat, and the partnership's box and
        // the hand, but for a tablet's on its side, which lies lower instead.
        std::vector<std::array<float, 4>> below;
        if (user && !landscape) below.push_back(*user);
        if (auto* boxes = CorvaneTeamScoreBoxController::gameInstance())
            if (RectTransform* box = boxes->GetTeamScoreBoxTransform(true); box && box->node().activeInHierarchy())
                if (auto e = RestingOnScreen(*box)) below.push_back(*e);
        if (!tabletSideways)
            if (auto hand = CorvanePlayfieldPositionerBase::TableUserHandOnScreen()) below.push_back(*hand);
        float lift = 0;
        for (const std::array<float, 4>& o : below)
            if (meets(o)) lift = std::max(lift, o[3] + gy - p[1]);
        // No higher than the partner's seat above it allows, nor into the top bar.
        if (const auto top = SeatOnScreen(huds, 2); lift > 0 && top && meets({(*top)[0], p[1], (*top)[2], p[3]}))
            lift = std::min(lift, std::max(0.0f, (*top)[1] - gy - p[3]));
        if (const auto bar = TopBarFootOnScreen(); lift > 0 && bar) {
            const float room = std::max(0.0f, *bar - gy - p[3]);
            // Sideways the hand then lowers beneath the popup instead, and stays there while it is up.
            if (room < lift - 0.5f && landscape) handLoweredForPopup = true;
            lift = std::min(lift, room);
        }
        // Upright, a popup that leaves too little of the kitty's cards in view to read stands below them where
        // the room above what stands below holds it.
        if (const auto kitty = CorvanePlayfieldPositionerBase::TableKittyOnScreen(); kitty && !landscape) {
            const std::array<float, 4>& k = *kitty;
            const float foot = p[1] + lift - k[1], height = k[3] - k[1];
            if (p[0] < k[2] && k[0] < p[2] && p[1] + lift < k[3] && k[1] < p[3] + lift && foot < kReadable * height) {
                const float down = p[3] - (k[1] - gy);
                float floor = 0;
                for (const std::array<float, 4>& o : below)
                    if (p[0] < o[2] + gx && o[0] - gx < p[2]) floor = std::max(floor, o[3] + gy);
                if (p[1] - down >= floor) lift = -down;
            }
        }
        shift.y = lift / perUnit.y;
        if (std::fabs(shift.x - was.x) > 0.01f || std::fabs(shift.y - was.y) > 0.01f) root.setAnchoredPosition(shift);
        p[0] += shift.x * perUnit.x, p[2] += shift.x * perUnit.x, p[1] += shift.y * perUnit.y,
            p[3] += shift.y * perUnit.y;
    }
    if (!landscape || tabletSideways) handLoweredForPopup = false;
    CorvanePlayfieldPositionerBase::MakeTableRoomForPopup(tabletSideways || handLoweredForPopup ? at : std::nullopt);
}

void ReleaseTableRoomForPopup() {
    handLoweredForPopup = false;
    CorvanePlayfieldPositionerBase::MakeTableRoomForPopup(std::nullopt);
}
}  // namespace corvane_ui
