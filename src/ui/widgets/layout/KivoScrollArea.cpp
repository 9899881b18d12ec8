/*
 * Copies another rectangle's world position and size onto its own each frame, once its own
 * transform is marked as changed.
 */
#include "ui/widgets/layout/KivoScrollArea.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

REFLECT(KivoScrollArea) { r.Field("targetRectTransform", &KivoScrollArea::targetRectTransform); }

void KivoScrollArea::OnStart() { ourTransform = node().transformAs<RectTransform>(); }

void KivoScrollArea::OnUpdate() {
    // The changed mark is left set, so once moved this follows every frame.
    if (!ourTransform || !targetRectTransform || !ourTransform->hasChanged) return;
    ourTransform->setPosition(targetRectTransform->position());
    Rect target = targetRectTransform->rect();
    // Sizing goes through the current anchors, so this rectangle keeps whatever anchoring it has.
    ourTransform->SetSizeWithCurrentAnchors(RectAxis::Vertical, target.height);
    ourTransform->SetSizeWithCurrentAnchors(RectAxis::Horizontal, target.width);
}
