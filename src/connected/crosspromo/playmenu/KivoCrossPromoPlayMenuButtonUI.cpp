/*
 * Passes a promotion's pictures, texts, colours and tap action to the parts of one play-menu
 * button. The parts are bound from the template by field name, and each setter tests its part
 * first, so the manager can call them without knowing which parts a layout has.
 */
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonUI.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"

REFLECT(KivoCrossPromoPlayMenuButtonUI) {
    using V = KivoCrossPromoPlayMenuButtonUI;
    r.OwnNode(false);
    r.Field("_layoutType", &V::_layoutType);
    r.Field("appIcon", &V::appIcon).Required();
    r.Field("mainText", &V::mainText).Required();
    r.Field("background", &V::background);
    r.Field("clickArea", &V::clickArea);
    r.Field("downloadButton", &V::downloadButton);
    r.Field("secondaryIcon", &V::secondaryIcon);
    r.Field("buttonText", &V::buttonText);
}

void KivoCrossPromoPlayMenuButtonUI::SetAppIcon(const Shared<Sprite>& sprite) {
    if (appIcon) appIcon->setSprite(sprite);
}

void KivoCrossPromoPlayMenuButtonUI::SetMainText(const std::string& text) {
    if (mainText) mainText->setText(text);
}

void KivoCrossPromoPlayMenuButtonUI::SetBackgroundColor(const Color& color) {
    if (background) background->setColor(color);
}

void KivoCrossPromoPlayMenuButtonUI::SetDownloadButtonColor(const Color& color) {
    if (!downloadButton) return;
    // The image on the button's own node takes the colour when there is one; otherwise the
    // button's target graphic does. Just one of the two is tinted.
    if (auto* face = downloadButton->node().GetComponent<Image>())
        face->setColor(color);
    else if (Graphic* target = downloadButton->targetGraphic.get())
        target->setColor(color);
}

void KivoCrossPromoPlayMenuButtonUI::SetDownloadButtonText(const std::string& text) {
    if (buttonText) buttonText->setText(text);
}

void KivoCrossPromoPlayMenuButtonUI::SetSecondaryIcon(const Shared<Sprite>& sprite) {
    if (secondaryIcon) secondaryIcon->setSprite(sprite);
}

void KivoCrossPromoPlayMenuButtonUI::SetClickAction(const Delegate<void()>& action) {
    for (Button* b : {clickArea.get(), downloadButton.get()}) {
        if (!b) continue;
        // Clearing first keeps repeated updates from stacking: after three calls a tap still runs
        // the action once. Listeners added elsewhere to these buttons are lost too.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(action);
    }
}
