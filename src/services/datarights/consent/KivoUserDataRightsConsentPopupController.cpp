/*
 * Supplies what the consent layouts share: link taps, the back key, and fitting to the screen's
 * safe area. SafeAreaOffsets shrinks the popup to the safe area, and the controller then passes
 * the same offsets to each matching layout, whose UpdateView negates them so that the backgrounds
 * still reach the screen edges.
 */
#include "services/datarights/consent/KivoUserDataRightsConsentPopupController.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/SafeArea.h"
#include "services/datarights/KivoLegalPages.h"
#include "util/ui/KivoScreen.h"

REFLECT(KivoUserDataRightsConsentPopupElements) {
    r.OwnNode(false);
    r.Field("background", &KivoUserDataRightsConsentPopupElements::background);
    r.Field("headerBackground", &KivoUserDataRightsConsentPopupElements::headerBackground);
    r.Field("centerBackground", &KivoUserDataRightsConsentPopupElements::centerBackground);
    // InitLayouts reads this from the prefab's root before making a copy, so it has to be set in
    // the prefab.
    r.Field("_layoutType", &KivoUserDataRightsConsentPopupElements::_layoutType);
}

void KivoUserDataRightsConsentPopupElements::OnCreated() {
    if (Label* body = BodyText())
        if (auto* links = body->node().GetComponent<LabelLinks>())
            links->onLinkClicked.AddListener({this, [this](std::string link) { OnBodyLinkClicked(link); }});
}

void KivoUserDataRightsConsentPopupElements::OnUpdate() {
    // These popups stand before the main scene, where no view stack hears the back key.
    if (!Input::backPressed()) return;
    if (const std::function<void()>* back = BackAction(); back && *back) {
        // Runs a copy because the action may dismiss the popup and destroy the stored function
        // during the call.
        std::function<void()> action = *back;
        action();
    }
}

void KivoUserDataRightsConsentPopupElements::UpdateView(float minX, float minY, float maxX, float maxY) {
    if (background) {
        background->setOffsetMin({-minX, -minY});
        background->setOffsetMax({-maxX, -maxY});
    }
    // The header reaches the sides and the top only; its lower edge stays at 0.
    if (headerBackground) {
        headerBackground->setOffsetMin({-minX, 0});
        headerBackground->setOffsetMax({-maxX, -maxY});
    }
    if (centerBackground) {
        centerBackground->setOffsetMin({0, -minY});
        centerBackground->setOffsetMax({0, -maxY});
    }
}

void KivoUserDataRightsConsentPopupElements::OnBodyLinkClicked(const std::string& link) {
    KivoLegalPages::OpenForLink(link);
}

namespace kivo_consent_detail {

bool IsPortrait() { return KivoScreen::width() < KivoScreen::height(); }

void SafeAreaOffsets(RectTransform* canvas, Vector2& offsetMin, Vector2& offsetMax) {
    const Rect canvasRect = canvas->rect();
    const float screenW = float(KivoScreen::width()), screenH = float(KivoScreen::height());
    // Avoids dividing by zero; zero offsets leave the popup unshrunk.
    if (canvasRect.width <= 0 || canvasRect.height <= 0 || screenW <= 0 || screenH <= 0) {
        offsetMin = offsetMax = {0, 0};
        return;
    }
    const Rect safe = SafeArea::screenSafeArea();
    const float scaleX = screenW / canvasRect.width, scaleY = screenH / canvasRect.height;
    // For a 2000x1000 screen, a 1000x500 canvas and a safe area at (100, 40) sized 1800x960, the
    // scale is 2, offsetMin is (50, 20) and offsetMax is (-50, 0).
    offsetMin = {safe.x / scaleX, safe.y / scaleY};
    offsetMax = {offsetMin.x + safe.width / scaleX - canvasRect.width,
                 offsetMin.y + safe.height / scaleY - canvasRect.height};
}

}  // namespace kivo_consent_detail
