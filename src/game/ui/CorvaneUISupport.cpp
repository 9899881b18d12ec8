#include "game/ui/CorvaneUISupport.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/table/CorvaneCardLoader.h"
#include "ui/manager/KivoUIManager.h"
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

void FitPopupBesideRightSeat(RectTransform& root, const RectTransform& panel) {
    // Canvas units kept clear between the panel and the seat, and the least share it is drawn at.
    constexpr float gap = 24, minScale = 0.6f;
    float scale = 1;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* seat = huds ? huds->GetActiveHUDByIndex(3) : nullptr;
    auto* seatRect = seat ? seat->node().transformAs<RectTransform>() : nullptr;
    const Vector2 canvas = ui ? ui->GetCanvasSize() : Vector2{0, 0};
    if (ui && seatRect && KivoUIManagerBase::isLandscape() && canvas.x > 0) {
        // The layer scales about the canvas's middle, so the panel's right edge comes in by the scale
        // measured from there.
        const float middle = canvas.x / 2;
        const float seatLeft = RectTransformExtensions::GetScreenSpaceRect(*seatRect).x / ui->GetCanvasScaleFactor().x;
        const float pivotX = panel.anchorMin().x * canvas.x + panel.anchoredPosition().x;
        const float reach = pivotX - middle + (1 - panel.pivot().x) * panel.rect().width;
        if (reach > 0) scale = std::clamp((seatLeft - gap - middle) / reach, minScale, 1.0f);
    }
    // A layer never scaled is left as its layout made it, and one already at its scale as it stands.
    if (scale >= 1 && root.localScale().x == 1) return;
    if (std::fabs(root.localScale().x - scale) < 0.001f) return;
    // The panel's own scale belongs to its opening clip, so its layer scales instead, grown by the
    // inverse so that it still spans the canvas.
    root.setPivot({0.5f, 0.5f});
    root.setSizeDelta({canvas.x * (1 / scale - 1), canvas.y * (1 / scale - 1)});
    root.setLocalScale({scale, scale, 1});
}
}  // namespace corvane_ui
