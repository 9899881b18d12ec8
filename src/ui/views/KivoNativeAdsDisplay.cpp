/*
 * Connects the buttons of a native ad's place to one ad source shared by the whole program. The
 * source pointer and the displaying flag live in a function-local State, so the static calls work
 * without an instance. Clicks and counter calls are passed on to the source, and without one they
 * do nothing there. An instance adds only its button listeners and its node, which Hide switches
 * off.
 */
#include "ui/views/KivoNativeAdsDisplay.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoNativeAdsDisplay) {
    r.OwnNode(false);
    r.Field("adTitleText", &KivoNativeAdsDisplay::adTitleText);
    r.Field("adText", &KivoNativeAdsDisplay::adText);
    r.Field("callToActionButton", &KivoNativeAdsDisplay::callToActionButton);
    r.Field("callToActionButtonImage", &KivoNativeAdsDisplay::callToActionButtonImage);
    r.Field("callToActionButtonText", &KivoNativeAdsDisplay::callToActionButtonText);
    r.Field("iconButton", &KivoNativeAdsDisplay::iconButton);
    r.Field("iconImage", &KivoNativeAdsDisplay::iconImage);
    r.Field("privacyButton", &KivoNativeAdsDisplay::privacyButton);
    r.Field("privacyIcon", &KivoNativeAdsDisplay::privacyIcon);
    r.Field("defaultCallToActionButtonSprite", &KivoNativeAdsDisplay::defaultCallToActionButtonSprite);
    r.Field("colorizableCallToActionButtonSprite", &KivoNativeAdsDisplay::colorizableCallToActionButtonSprite);
    r.Op("NativeAdPrivacyClicked", &KivoNativeAdsDisplay::NativeAdPrivacyClicked);
}

namespace {
struct State {
    bool displaying = false;
    // Not owned: nothing here deletes it. Whoever sets it must keep it alive, or set null before
    // it goes.
    KivoINativeAdsDisplay* source = nullptr;
};
State& S() {
    static State s;
    // Registered once, on the first call of S(). The reset assigns a new State, so the flag
    // returns to false and the source to null, and a source has to be set again afterwards.
    static const StaticReset::Registration reset([] { S() = State{}; });
    return s;
}
}  // namespace

bool KivoNativeAdsDisplay::displaying() { return S().displaying; }
void KivoNativeAdsDisplay::setDisplaying(bool value) { S().displaying = value; }
KivoINativeAdsDisplay* KivoNativeAdsDisplay::nativeAdsDisplay() { return S().source; }
void KivoNativeAdsDisplay::setNativeAdsDisplay(KivoINativeAdsDisplay* source) { S().source = source; }

// Asks the source's own displaying(), not the flag kept in State; the two can differ, as
// setDisplaying never reaches the source.
bool KivoNativeAdsDisplay::shouldDisplay() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    return ads && ads->AreAdsEnabled() && S().source && S().source->displaying();
}

bool KivoNativeAdsDisplay::nativeAdWasClicked() { return S().source && S().source->nativeAdWasClicked(); }

void KivoNativeAdsDisplay::IncrementGamesCount() {
    if (S().source) S().source->IncrementGamesPlayed();
}
void KivoNativeAdsDisplay::ResetGameCounter() {
    if (S().source) S().source->ResetGameCounter();
}
void KivoNativeAdsDisplay::SetupNativeAd() {
    if (S().source) S().source->SetupNativeAd();
}

// Offline, the click ends at the message box: nothing is logged and the source never hears of it.
// Online, the event is logged and the game logic told even when no source is set.
void KivoNativeAdsDisplay::NativeAdClicked() {
    if (!KivoUtil::IsInternetAvailable()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowNetworkNotAvailableMessageBox();
        return;
    }
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "NativeAd_Click");
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance())
        if (KivoGameLogic* logic = manager->gameLogicBase()) logic->SetDontShowNextInterstitial();
    if (S().source) S().source->AdClicked();
}

void KivoNativeAdsDisplay::OnCreated() {
    // One listener serves both buttons, since NativeAdClicked is static and needs no instance. The
    // privacy handler is a member, so its listener is bound to this.
    const Event<>::Listener clicked = Event<>::Listener::Unowned(&KivoNativeAdsDisplay::NativeAdClicked);
    if (iconButton) iconButton->onClick.AddListener(clicked);
    if (callToActionButton) callToActionButton->onClick.AddListener(clicked);
    if (privacyButton)
        privacyButton->onClick.AddListener(Event<>::Listener(this, &KivoNativeAdsDisplay::NativeAdPrivacyClicked));
}

void KivoNativeAdsDisplay::Hide() {
    node().SetActive(false);
    // The flag is shared, so hiding one instance clears it for all of them.
    S().displaying = false;
}

void KivoNativeAdsDisplay::NativeAdPrivacyClicked() {
    if (S().source) S().source->PrivacyButtonClicked();
}
