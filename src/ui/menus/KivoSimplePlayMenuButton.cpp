#include "ui/menus/KivoSimplePlayMenuButton.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

REFLECT(KivoSimplePlayMenuButton) {
    r.OwnNode(false);
    r.Field("simpleHalfCurveSprite", &KivoSimplePlayMenuButton::simpleHalfCurveSprite);
    r.Field("simpleFullCurveSprite", &KivoSimplePlayMenuButton::simpleFullCurveSprite);
    r.Field("simpleSquareSprite", &KivoSimplePlayMenuButton::simpleSquareSprite);
    r.Field("buttonTransform", &KivoSimplePlayMenuButton::buttonTransform);
    r.Field("buttonImage", &KivoSimplePlayMenuButton::buttonImage);
    r.Field("buttonSeperator", &KivoSimplePlayMenuButton::buttonSeperator);
    r.Field("buttonIcon", &KivoSimplePlayMenuButton::buttonIcon);
    r.Field("secondaryLabel", &KivoSimplePlayMenuButton::secondaryLabel);
    r.Field("simpleButtonType", &KivoSimplePlayMenuButton::simpleButtonType);
}

void KivoSimplePlayMenuButton::SetupSimpleButton(SimpleButtonType argButtonType) {
    simpleButtonType = argButtonType;
    UpdateButtonSprite();
    UpdateButtonLocalScale();
    UpdateButtonSeperatorVisibility();
}

void KivoSimplePlayMenuButton::UpdateButtonSprite() {
    if (!buttonImage) return;
    switch (simpleButtonType) {
        case SimpleButtonType::Top:
        case SimpleButtonType::Bottom:
            buttonImage->setSprite(simpleHalfCurveSprite);
            break;
        case SimpleButtonType::TopNativeAd:
        case SimpleButtonType::Middle:
            buttonImage->setSprite(simpleSquareSprite);
            break;
        case SimpleButtonType::Single:
            buttonImage->setSprite(simpleFullCurveSprite);
            break;
    }
}

void KivoSimplePlayMenuButton::UpdateButtonLocalScale() {
    if (!buttonTransform) return;
    // A bottom button is the top one upside down; its texts and icons are turned back upright.
    const bool bottom = simpleButtonType == SimpleButtonType::Bottom;
    auto wrong = [bottom](const Transform& t) { return bottom ? t.localScale().y > 0 : t.localScale().y < 0; };
    if (!wrong(*buttonTransform)) return;
    auto flip = [](Transform& t) {
        Vector3 s = t.localScale();
        t.setLocalScale({s.x, -s.y, s.z});
    };
    flip(*buttonTransform);
    buttonTransform->node().ForEachChild([&](Node& child) {
        if (wrong(child.transform())) flip(child.transform());
    });
}

void KivoSimplePlayMenuButton::UpdateButtonSeperatorVisibility() {
    if (!buttonSeperator) return;
    const bool shown = simpleButtonType == SimpleButtonType::Top || simpleButtonType == SimpleButtonType::TopNativeAd ||
                       simpleButtonType == SimpleButtonType::Middle;
    buttonSeperator->SetActive(shown);
}

void KivoSimplePlayMenuButton::ToggleButtonIcon(bool isActive) {
    if (buttonIcon) buttonIcon->node().SetActive(isActive);
}

void KivoSimplePlayMenuButton::SetButtonIconSprite(const Shared<Sprite>& argSprite) {
    if (buttonIcon) buttonIcon->setSprite(argSprite);
}

void KivoSimplePlayMenuButton::ToggleSecondaryLabelIcon(bool isActive) {
    if (secondaryLabel) secondaryLabel->node().SetActive(isActive);
}
