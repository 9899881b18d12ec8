#pragma once

class KivoIPresentableUIView;
class RectTransform;

/// Where a popup's panel stands over a banded screen (KivoIBandedView) shown just beneath it. The
/// present and dismiss tweens move the panel itself, so the popup's layout around it is moved.
namespace KivoPopupPlacement {
/// Room kept between a panel that does not fit the open area and the band above it.
inline constexpr float kGapBelowBand = 24;

/// The panel's centre on its parent's vertical axis: the middle of the open area where the panel
/// fits in it, else just under the band above it; never past the screen's edges, and the screen's
/// middle when the panel is taller than the screen.
float PanelCentre(float panelHeight, float screenBottom, float screenTop, float openBottom, float openTop);

/// The open area of the banded view shown just beneath `popup` on the view stack, or none.
const RectTransform* OpenAreaBeneath(const KivoIPresentableUIView& popup);

/// Moves `layout` (stretched over its parent, `panel` centred in it) so that `panel` stands by
/// PanelCentre in `area`.
void StandInOpenArea(RectTransform& layout, const RectTransform& panel, const RectTransform& area);

/// Both of the above, once a frame; over no banded view the layout stays as it is.
void KeepClearOfBandsBeneath(const KivoIPresentableUIView& popup, RectTransform* layout, const RectTransform* panel);
}  // namespace KivoPopupPlacement
