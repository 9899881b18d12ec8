#include "game/ui/TurnTimerUIController.h"

#include <algorithm>
#include <optional>

#include "cardtable/cards/KivoCardStack.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvanePlayfield.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/manager/KivoUIManager.h"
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
    ForEachLayout([&](TurnTimerUIElement& layout) {
        Camera* main = layout.GetMainCamera();
        if (!main || !stack) return;
        PlaceOver(layout, *main, stack->transform().position());
    });
}

void TurnTimerUIController::CenterTurnTimerTextInPlayfield() {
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
