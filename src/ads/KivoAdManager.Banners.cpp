/*
 * Shows, measures and dismisses the banner, and switches the ad controller's internal ads, which
 * the interstitial code turns off and on around its own attempts.
 */
#include "ads/KivoAdManager.h"

#include "ads/library/AdControl.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"

void KivoAdManager::ShowBannerAd(BannerAdPosition position, KivoIBannerAdDisplayer*) {
    if (!AreBannerAdsEnabled() || !KivoUtil::IsInternetAvailable()) return;
    adController->showBanner(static_cast<QNBannerAdPosition>(position));
}

int KivoAdManager::GetBannerAdHeight() const {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // Without a UI manager the phone height is the answer.
    return ui && ui->isTablet() ? BANNER_AD_HEIGHT_TABLET : BANNER_AD_HEIGHT_PHONE;
}

void KivoAdManager::DismissBannerAd() {
    // Cleared even when there is no controller to ask.
    hasReceivedBannerAd = false;
    if (adController) adController->clearBanner();
}

void KivoAdManager::SetInternalAdsEnabled(bool enabled) {
    if (!AreAdsEnabled(true)) return;
    if (enabled)
        adController->restoreInternalAds();
    else
        adController->disableInternalAds();
}
