#include "game/ui/CorvaneUISupport.h"

#include "cardtable/cards/KivoResourceDefinition.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/table/CorvaneCardLoader.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoPresentation.h"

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

}  // namespace corvane_ui
