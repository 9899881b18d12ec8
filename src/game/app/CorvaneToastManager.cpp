#include "game/app/CorvaneToastManager.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneGameManager.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"

REFLECT(CorvaneToastManager) {}

CorvaneGameManager* CorvaneToastManager::gm() { return CorvaneGameManager::AsGM(); }

std::optional<Rect> CorvaneToastManager::ToastKeepClearBox() {
    // On a wide screen the user's seat reaches down to the toolbar, where toasts rise.
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    CorvanePlayerHUDElement* shown = ui && ui->playerHUDs ? ui->playerHUDs->currentlyDisplayedElement() : nullptr;
    CorvanePlayerHUD* hud = shown ? shown->GetHUD(0) : nullptr;
    auto* seat = hud && hud->node().activeInHierarchy() ? hud->node().transformAs<RectTransform>() : nullptr;
    if (!seat) return std::nullopt;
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
