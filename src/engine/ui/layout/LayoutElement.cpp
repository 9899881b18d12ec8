/*
 * Feeds hand-set sizes into layout. Each setter stores its value and, when it differs from the old
 * one, marks the surrounding layout through LayoutRebuilder, which reads the values back later
 * through the LayoutSource getters. Enabling and disabling mark it too, because a disabled
 * element's values are skipped.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

REFLECT(LayoutElement) {
    r.Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::setIgnoreLayout);
    r.Property("minWidth", &LayoutElement::minWidth, &LayoutElement::setMinWidth);
    r.Property("minHeight", &LayoutElement::minHeight, &LayoutElement::setMinHeight);
    r.Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::setPreferredWidth);
    r.Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::setPreferredHeight);
    r.Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::setFlexibleWidth);
    r.Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::setFlexibleHeight);
    r.Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::setLayoutPriority);
    r.RequireTransform<RectTransform>();
}

// Marking starts at this node and climbs through the enabled layout groups above it. It has no
// effect while a rebuild is running.
void LayoutElement::Changed() { LayoutRebuilder::MarkLayoutForRebuild(node().transformAs<RectTransform>()); }

// decltype gives each setter its field's own type, so one body serves the bool, the floats and the
// int.
#define CORVANE_LAYOUT_SETTER(Name, field)        \
    void LayoutElement::Name(decltype(field) v) { \
        if (field == v) return;                   \
        field = v;                                \
        Changed();                                \
    }
CORVANE_LAYOUT_SETTER(setIgnoreLayout, ignoreLayout_)
CORVANE_LAYOUT_SETTER(setMinWidth, minWidth_)
CORVANE_LAYOUT_SETTER(setMinHeight, minHeight_)
CORVANE_LAYOUT_SETTER(setPreferredWidth, preferredWidth_)
CORVANE_LAYOUT_SETTER(setPreferredHeight, preferredHeight_)
CORVANE_LAYOUT_SETTER(setFlexibleWidth, flexibleWidth_)
CORVANE_LAYOUT_SETTER(setFlexibleHeight, flexibleHeight_)
CORVANE_LAYOUT_SETTER(setLayoutPriority, layoutPriority_)
#undef CORVANE_LAYOUT_SETTER

void LayoutElement::OnEnabled() { Changed(); }
// Without this mark the parent would keep the sizes it last worked out from this element.
void LayoutElement::OnDisabled() { Changed(); }
