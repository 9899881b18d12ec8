/*
 * Decides whether the playfield keeps space for a banner ad and how the header draws the backdrop
 * behind it. The remote switches are read into members, and PlayfieldBannerAdsAvailable weighs
 * them against the device, the orientation and the ad state. Its yes is remembered for the
 * session, so asking it can change state. The header, hiding and layout methods all build on that
 * answer.
 */
#include "cardtable/ui/TavoUIManager.h"

#include <algorithm>
#include <cmath>

#include "ads/KivoAdManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/ui/TavoUIManagerSupport.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Camera.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/menus/KivoHeaderController.h"
#include "util/core/KivoUtil.h"

using namespace tavo_ui;

// ---- playfield banner space

void TavoUIManager::LoadFirebaseRemoteCallback(bool firstRun) {
    bool previous = firstRun ? defaultInAppPlayfieldBannersValue() : firebaseAppSupportsPlayfieldBanners;
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    bool allowed = remote ? remote->GetRemoteConfigValueBool(std::string(KEY_FIREBASE_BANNERS_ALLOWED),
                                                             defaultInAppPlayfieldBannersValue())
                          : defaultInAppPlayfieldBannersValue();
    firebaseAppSupportsPlayfieldBanners = allowed;
    // The first run sets the starting value and so never counts as a change. A later run that
    // turns false into true, or the reverse, raises the flag that PlayfieldBannerAdsAvailable
    // works off.
    if (!firstRun && allowed != previous) hasFirebasePlayfieldBannerValueRecentlyChanged = true;
    firebaseAppUseOpaqueForPlayfieldBanner =
        remote ? remote->GetRemoteConfigValueBool(std::string(KEY_FIREBASE_BANNERS_USE_OPAQUE),
                                                  defaultInAppPlayfieldBannersOpaqueValue)
               : defaultInAppPlayfieldBannersOpaqueValue;
    // The profile's switch has been read just before: the banners that take the bar as it stands must
    // find it of the kind that holds now.
    RemakeStaleProgressionBar();
}

bool TavoUIManager::IsCurrentDeviceAShortPhone() {
    if (KivoUtil::IsDeviceTablet()) return false;
    float w = static_cast<float>(Camera::screenWidth()), h = static_cast<float>(Camera::screenHeight());
    float shortSide = std::min(w, h), longSide = std::max(w, h);
    // A screen that reports no size would otherwise divide by zero below.
    if (shortSide <= 0) return false;
    // Long side over short side gives the same result in both orientations: 1080 by 1920 and 1920
    // by 1080 both give about 1.78.
    float ratio = longSide / shortSide;
    return ratio < SHORT_PHONE_ASPECT_RATIO || std::abs(ratio - SHORT_PHONE_ASPECT_RATIO) <= 0.001f;
}

bool TavoUIManager::PlayfieldBannerAdsAvailable() {
    if (!clientAppSupportsPlayfieldBanners() || !KivoUIManager::PlayfieldBannerAdsAvailable()) return false;
    if (IsCurrentDeviceAShortPhone() && !clientSupportsPlayfieldBannersOnShortPhones()) return false;
    bool landscape = Camera::screenWidth() > Camera::screenHeight();
    if (!KivoUtil::IsDeviceTablet() && landscape) {
        // Turning a phone to landscape drops the remembered yes, so back in portrait the ad and
        // remote checks below have to pass again.
        hasShownPlayfieldBannerSpacingThisSession = false;
        return false;
    }
    // Once the space has been granted, neither the ad state nor the remote switch can take it back
    // here; the checks above still can.
    if (hasShownPlayfieldBannerSpacingThisSession) return true;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads || !ads->AreAdsEnabled()) return false;
    if (!firebaseAppSupportsPlayfieldBanners) return false;
    if (hasFirebasePlayfieldBannerValueRecentlyChanged) {
        // The change is taken only while an ad shows, so the layout never moves under the player.
        bool adShowing = ads->isShowingAd;
        if (!adShowing) return false;
        hasFirebasePlayfieldBannerValueRecentlyChanged = false;
    }
    hasShownPlayfieldBannerSpacingThisSession = true;
    return true;
}

bool TavoUIManager::HeaderPlayfieldBannerAdEnabled() {
    return PlayfieldBannerAdsAvailable() && KivoUIManager::HeaderPlayfieldBannerAdEnabled();
}

void TavoUIManager::HidePlayfieldBannerAds(bool collapseSpace) {
    // The space collapses only if the caller asks for it and banners are unavailable; while they
    // are available, the gap stays and the layout holds still.
    KivoUIManager::HidePlayfieldBannerAds(collapseSpace && !PlayfieldBannerAdsAvailable());
}

bool TavoUIManager::CurrentGameStateAllowsPlayfieldBannerAds() {
    if (!KivoUIManager::CurrentGameStateAllowsPlayfieldBannerAds()) return false;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance(); !ads || !ads->AreAdsEnabled()) return false;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // A user not yet marked as existing gets no banner without a deal or during the tutorial deal.
    if (gm && !gm->isExistingUser) {
        KivoGameLogic* logic = gameLogic();
        Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
        if (!deal || deal->type == DealType::Tutorial) return false;
    }
    return true;
}

void TavoUIManager::UpdatePlayfieldBannerAdSpace() {
    KivoUIManager::UpdatePlayfieldBannerAdSpace();
    if (!inGameHeader) return;
    bool banners = PlayfieldBannerAdsAvailable() && HeaderPlayfieldBannerAdEnabled();
    bool opaque = useOpaqueImageForPlayfieldBanners();
    // At most one of the two backdrops is visible: the opaque setting picks which, and without
    // banners both are off.
    inGameHeader->SetBannerGradientVisibility(banners && !opaque);
    inGameHeader->SetBannerOpaqueVisibility(banners && opaque);
    // The game is laid out again only when the backdrop appears or goes, not on each call.
    if (banners != hadHeaderBackdrop_) {
        hadHeaderBackdrop_ = banners;
        if (KivoGameLogic* logic = gameLogic()) logic->UpdateLayout();
    }
}
