/*
 * Moves a popup's layout up or down so that its panel stands in the open area of the banded view
 * beneath it. The area is looked up among the displayed views, its world corners are brought into
 * the space of the layout's parent, and the centre worked out there becomes the layout's anchored
 * y. Nothing is kept between calls, so each call starts from the current rectangles.
 */
#include "ui/views/KivoPopupPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/KivoViewInterfaces.h"

namespace KivoPopupPlacement {

float PanelCentre(float panelHeight, float screenBottom, float screenTop, float openBottom, float openTop) {
    const float half = panelHeight / 2;
    if (screenTop - screenBottom < panelHeight) return (screenBottom + screenTop) / 2;
    // A 400 panel over an open area of -300 to 300 centres at 0; a 700 panel does not fit and gets
    // 300 - 24 - 350 = -74.
    const float centre =
        openTop - openBottom >= panelHeight ? (openBottom + openTop) / 2 : openTop - kGapBelowBand - half;
    return std::clamp(centre, screenBottom + half, screenTop - half);
}

const RectTransform* OpenAreaBeneath(const KivoIPresentableUIView& popup) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (!ui) return nullptr;
    const std::vector<KivoIPresentableUIView*> views = ui->GetDisplayedViews();
    // A popup that is not in the list leaves `self` at the end, so the walk then starts from the
    // last view.
    const auto self = std::find(views.begin(), views.end(), &popup);
    // Only the view right beneath counts: over another popup the box stays where that one put it.
    for (auto it = std::make_reverse_iterator(self); it != views.rend(); ++it) {
        if (!*it || ui->IsDismissing(*it)) continue;
        const auto* banded = dynamic_cast<const KivoIBandedView*>(*it);
        return banded ? banded->OpenArea() : nullptr;
    }
    return nullptr;
}

void StandInOpenArea(RectTransform& layout, const RectTransform& panel, const RectTransform& area) {
    Transform* frame = layout.parent();
    if (!frame) return;
    const std::array<Vector3, 4> corners = area.GetWorldCorners();
    const float openBottom = frame->InverseTransformPoint(corners[0]).y;
    const float openTop = frame->InverseTransformPoint(corners[1]).y;
    const Rect screen = layout.parentRect();
    // A layout shown smaller to fit the window shows its panel smaller too.
    const float height = panel.rect().height * layout.localScale().y;
    const float centre = PanelCentre(height, screen.yMin(), screen.yMax(), openBottom, openTop);
    const Vector2 now = layout.anchoredPosition();
    const float y = centre - screen.center().y;
    // Shifts of half a unit or less are ignored, so rounding does not dirty the layout each frame.
    if (std::fabs(now.y - y) > 0.5f) layout.setAnchoredPosition({now.x, y});
}

void KeepClearOfBandsBeneath(const KivoIPresentableUIView& popup, RectTransform* layout, const RectTransform* panel) {
    if (!layout || !panel) return;
    if (const RectTransform* area = OpenAreaBeneath(popup)) StandInOpenArea(*layout, *panel, *area);
}

}  // namespace KivoPopupPlacement
