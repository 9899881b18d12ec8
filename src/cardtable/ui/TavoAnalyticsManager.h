#pragma once
#include <string>

#include "analytics/KivoAnalyticsManager.h"

/// The framework's analytics manager with what card games add: the kind of the current deal, the
/// layer's user properties and the layer's features in the player data.
class TavoAnalyticsManager : public KivoAnalyticsManager {
    CORVANE_OBJECT(TavoAnalyticsManager, KivoAnalyticsManager)
  public:
    /// The analytics manager when it is the card-game layer's, else none.
    static Ref<TavoAnalyticsManager> AsTavo();

    /// The set (a new one for none) with "parameter_deal_type" added.
    AnalyticsParams AddParametersForDealType(const AnalyticsParams* parameters);
    virtual std::string GetCurrentDealTypeAnalyticsName();
    void ReportFirebaseUserProperties() override;
    void PopulatePlayerData(AnalyticsEvent& playerData) override;
};
