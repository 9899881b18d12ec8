/*
 * Marks the canvas on or above the node dirty whenever the mask is switched on or off.
 */
#include "engine/ui/Mask.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

REFLECT(Mask) {
    r.Field("showMaskGraphic", &Mask::showMaskGraphic);
    r.RequireTransform<RectTransform>();
}

void Mask::OnEnabled() {
    if (auto* c = Canvas::OnOrAbove(node())) c->SetDirty();
}
void Mask::OnDisabled() { OnEnabled(); }
