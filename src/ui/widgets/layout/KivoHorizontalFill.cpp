/*
 * Sizes a bar as a share of its parent's width. Enabling, a parent change or a resize only sets
 * needsUpdate, and the next OnUpdate then runs Place for anchors, height and position and Redraw
 * for the width. A new fill amount skips that wait and calls Redraw directly.
 */
#include "ui/widgets/layout/KivoHorizontalFill.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

REFLECT(KivoHorizontalFill) {
    r.Field("fillDirection", &KivoHorizontalFill::fillDirection);
    r.Property("fillAmount", &KivoHorizontalFill::FillAmount, &KivoHorizontalFill::setFillAmount);
    r.Field("minimumWidth", &KivoHorizontalFill::minimumWidth);
    r.Field("displayIfZero", &KivoHorizontalFill::displayIfZero);
    r.Field("padding", &KivoHorizontalFill::padding);
    r.Field("image", &KivoHorizontalFill::image);
    r.Field("parentRectTransform", &KivoHorizontalFill::parentRectTransform);
}

// Can be called repeatedly: an image or parent already set is kept, and only missing ones are
// looked up.
void KivoHorizontalFill::Initialize() {
    if (!image) image = GetComponent<Image>();
    rectTransform = node().transformAs<RectTransform>();
    if (!parentRectTransform && node().parent()) parentRectTransform = node().parent()->transformAs<RectTransform>();
}

void KivoHorizontalFill::OnStart() { Initialize(); }

void KivoHorizontalFill::OnEnabled() {
    Initialize();
    needsUpdate = true;
}

void KivoHorizontalFill::OnParentChanged() {
    // Unlike Initialize, this replaces a parent rectangle that was already set, since the old one
    // no longer contains the bar.
    parentRectTransform = node().parent() ? node().parent()->transformAs<RectTransform>() : nullptr;
    needsUpdate = true;
}

void KivoHorizontalFill::OnRectResized() { needsUpdate = true; }

void KivoHorizontalFill::OnUpdate() {
    if (!needsUpdate) return;
    // Cleared before the work, so a mark set during Place or Redraw is kept for the next frame.
    needsUpdate = false;
    Place();
    Redraw();
}

void KivoHorizontalFill::Place() {
    if (!rectTransform) return;
    if (fillDirection == KivoHorizontalFillDirection::LeftToRight) {
        rectTransform->setPivot({0, 0});
        rectTransform->setAnchors({0, 0}, {0, 1});
    } else {
        rectTransform->setPivot({1, 0});
        rectTransform->setAnchors({1, 0}, {1, 1});
    }
    Vector2 size = rectTransform->sizeDelta();
    // The anchors stretch over the parent's height, so the size delta is what to take off: top 4
    // and bottom 6 give -10, making the bar 30 high in a parent of 40.
    size.y = -static_cast<float>(padding.top + padding.bottom);
    rectTransform->setSizeDelta(size);
    rectTransform->setAnchoredPosition({static_cast<float>(padding.left), static_cast<float>(padding.bottom)});
}

void KivoHorizontalFill::setFillAmount(float amount) {
    if (amount == fillAmount) return;
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
    Redraw();
}

void KivoHorizontalFill::Redraw() {
    Initialize();
    if (!rectTransform || !parentRectTransform) return;
    float w = parentRectTransform->rect().width;
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    bool empty = w * amount == static_cast<float>(padding.horizontal());
    if (empty && !displayIfZero) {
        if (image) image->setEnabled(false);
        return;
    }
    if (image) image->setEnabled(true);
    Vector2 size = rectTransform->sizeDelta();
    // The fill covers only the part above the minimum: parent width 200, minimum 20 and amount 0.5
    // give 20 + 180 * 0.5 = 110.
    size.x = minimumWidth + (w - minimumWidth) * amount;
    rectTransform->setSizeDelta(size);
}

void KivoHorizontalFill::ApplyMaterialToBar(Shared<Material> material) {
    Initialize();
    if (image) image->setMaterial(std::move(material));
}
