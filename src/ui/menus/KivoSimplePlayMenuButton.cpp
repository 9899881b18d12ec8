#include "ui/menus/KivoSimplePlayMenuButton.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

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

namespace {
// With its second line shown (a countdown), the caption takes the button's upper part and the line
// a band along its lower edge, so that both read at full size beside a badge; in the button's units.
constexpr float kSecondLineBottom = 16;
constexpr float kSecondLineHeight = 76;
// The line ends short of the button's right edge by its icon, which stands just after it.
constexpr float kSecondLineRight = 132;

/// Places a rectangle by its anchors and offsets as seen upright: under a face turned over, what
/// lies low in the face shows high, so the vertical placement is mirrored.
void PlaceUpright(RectTransform& t, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax,
                  bool turned) {
    if (turned) {
        const float low = anchorMin.y, lowOffset = offsetMin.y;
        anchorMin.y = 1 - anchorMax.y;
        anchorMax.y = 1 - low;
        offsetMin.y = -offsetMax.y;
        offsetMax.y = -lowOffset;
    }
    t.setAnchors(anchorMin, anchorMax);
    t.setOffsetMin(offsetMin);
    t.setOffsetMax(offsetMax);
}
}  // namespace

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
    LayOutLines();
}

void KivoSimplePlayMenuButton::LayOutLines() {
    auto* button = node().GetComponent<KivoTMPButton>();
    auto* caption = button && button->label ? dynamic_cast<RectTransform*>(&button->label->transform()) : nullptr;
    if (!caption) return;
    const bool turned = buttonTransform && buttonTransform->localScale().y < 0;
    auto* line = secondaryLabel ? dynamic_cast<RectTransform*>(&secondaryLabel->transform()) : nullptr;
    const bool twoLines = line && secondaryLabel->node().activeSelf();
    // The caption keeps its side insets from the template; only its height gives way to the line.
    PlaceUpright(*caption, {0, 0}, {1, 1},
                 {caption->offsetMin().x, twoLines ? kSecondLineBottom + kSecondLineHeight : 0},
                 {caption->offsetMax().x, 0}, turned);
    if (twoLines)
        PlaceUpright(*line, {0, 0}, {1, 0}, {caption->offsetMin().x, kSecondLineBottom},
                     {-kSecondLineRight, kSecondLineBottom + kSecondLineHeight}, turned);
}

void KivoSimplePlayMenuButton::UpdateButtonSeperatorVisibility() {
    if (!buttonSeperator) return;
    const bool shown = simpleButtonType == SimpleButtonType::Top || simpleButtonType == SimpleButtonType::TopNativeAd ||
                       simpleButtonType == SimpleButtonType::Middle;
    buttonSeperator->SetActive(shown);
}

void KivoSimplePlayMenuButton::ToggleButtonIcon(bool isActive) {
    if (!buttonIcon) return;
    buttonIcon->node().SetActive(isActive);
    // An icon drawn on a disc of its own takes the disc with it: left alone it is an empty circle.
    Node* disc = buttonIcon->node().parent();
    if (disc && disc != &node() && !(buttonTransform && disc == &buttonTransform->node())) disc->SetActive(isActive);
}

void KivoSimplePlayMenuButton::SetButtonIconSprite(const Shared<Sprite>& argSprite) {
    if (buttonIcon) buttonIcon->setSprite(argSprite);
}

void KivoSimplePlayMenuButton::ToggleSecondaryLabelIcon(bool isActive) {
    if (secondaryLabel) secondaryLabel->node().SetActive(isActive);
    LayOutLines();
}
