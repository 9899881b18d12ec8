#pragma once
#include <cstdint>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

class KivoTesselCrossPromoConfig;

/// The Tessel edition's cross-promotion: counts the day's wins for its results tray and holds its
/// fixed app lists. This game does not run it: the manager takes itself out of the scene as soon
/// as it is created, and its tray query always answers no.
class KivoTesselCrossPromoManager : public KivoSingletonManagerBehaviour<KivoTesselCrossPromoManager> {
    CORVANE_OBJECT(KivoTesselCrossPromoManager, KivoSingletonManagerBehaviour<KivoTesselCrossPromoManager>)
  public:
    static constexpr const char* TESSEL_CROSS_PROMO_RESULTS_TRAY_DISPLAY_COUNT_TODAY =
        "tesselCrossPromoTrayDisplayCountToday";
    static constexpr const char* TESSEL_CROSS_PROMO_RESULTS_TRAY_LAST_DATE_DISPLAYED =
        "tesselCrossPromoTrayLastDateDisplayed";

    int32_t tesselCrossPromoTrayDisplayCountToday = 0;
    DateTime tesselCrossPromoTrayLastDateDisplayed = DateTime::MinValue;
    int32_t maxDailyWinsBeforeTraySuppression = 5;
    Shared<KivoTesselCrossPromoConfig> _tesselCrossPromoConfig;

    float resultsScreenTrayMinAspectRatioPhone() const { return resultsScreenTrayMinAspectRatioPhone_; }
    bool useAlternateResultScreenUIForCrossPromoTray() const { return useAlternateResultScreenUIForCrossPromoTray_; }
    const Shared<KivoTesselCrossPromoConfig>& tesselCrossPromoConfig() const { return _tesselCrossPromoConfig; }

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    bool ShouldShowTesselCrossPromoTray() const { return false; }
    void UpdateTesselCrossPromoParamsAfterWinning();

  protected:
    void OnCreated() override;

  private:
    float resultsScreenTrayMinAspectRatioPhone_ = 1.75f;
    bool useAlternateResultScreenUIForCrossPromoTray_ = false;
};
