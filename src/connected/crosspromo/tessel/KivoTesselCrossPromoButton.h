#pragma once
#include "connected/crosspromo/tessel/KivoTesselCrossPromoSpotData.h"
#include "connected/crosspromo/ui/KivoCrossPromoButton.h"

/// A results-tray button of the Tessel edition: it shows the app at its place in the tray list
/// and opens that app's store page.
class KivoTesselCrossPromoButton : public KivoCrossPromoButton {
    CORVANE_OBJECT(KivoTesselCrossPromoButton, KivoCrossPromoButton)
  public:
    int tesselDataIndex = 0;

    bool IsCrossPromoButtonReady() override;
    void SetupCrossPromoButton() override;
    void ClickTesselButtonAction(const Shared<KivoTesselCrossPromoSpotData>& data);

  private:
    Shared<KivoTesselCrossPromoSpotData> Entry() const;
};
