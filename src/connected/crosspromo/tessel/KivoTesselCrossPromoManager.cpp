/*
 * Keeps the date and the number of the day's wins for the Tessel tray and passes both through the
 * storage callbacks, while OnCreated removes the manager's own node. The count only means
 * something together with its date: the first win on another date starts it again at 1.
 */
#include "connected/crosspromo/tessel/KivoTesselCrossPromoManager.h"

#include "connected/crosspromo/tessel/KivoTesselCrossPromoSpotData.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoTesselCrossPromoManager) {
    using M = KivoTesselCrossPromoManager;
    r.OwnNode(false);
    r.Field("maxDailyWinsBeforeTraySuppression", &M::maxDailyWinsBeforeTraySuppression);
    r.Field("_tesselCrossPromoConfig", &M::_tesselCrossPromoConfig);
}

void KivoTesselCrossPromoManager::OnCreated() {
    // This game has no Tessel edition: the manager leaves before anyone can reach it.
    Destroy(&node());
}

void KivoTesselCrossPromoManager::UpdateTesselCrossPromoParamsAfterWinning() {
    // One reading of the clock serves both the comparison and the stored date, so midnight cannot
    // fall between them.
    const DateTime now = DateTime::Now();
    // Only the dates are compared. Wins at 09:00 and 23:00 give 1 and then 2; one at 00:10 the
    // next day gives 1 again.
    if (now.date() == tesselCrossPromoTrayLastDateDisplayed.date()) {
        ++tesselCrossPromoTrayDisplayCountToday;
        return;
    }
    tesselCrossPromoTrayLastDateDisplayed = now;
    tesselCrossPromoTrayDisplayCountToday = 1;
}

void KivoTesselCrossPromoManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(TESSEL_CROSS_PROMO_RESULTS_TRAY_LAST_DATE_DISPLAYED, tesselCrossPromoTrayLastDateDisplayed);
    writer.SetInt(TESSEL_CROSS_PROMO_RESULTS_TRAY_DISPLAY_COUNT_TODAY, tesselCrossPromoTrayDisplayCountToday);
}

void KivoTesselCrossPromoManager::LoadMyData(KivoIStorageReader& reader) {
    tesselCrossPromoTrayDisplayCountToday = reader.GetInt(TESSEL_CROSS_PROMO_RESULTS_TRAY_DISPLAY_COUNT_TODAY, 0);
    // With nothing saved, the present moment stands in for the date. Together with the count of 0,
    // a first win on the same day then takes the counting branch and still ends at 1.
    tesselCrossPromoTrayLastDateDisplayed =
        reader.GetDateTime(TESSEL_CROSS_PROMO_RESULTS_TRAY_LAST_DATE_DISPLAYED, DateTime::Now());
}
