/*
 * Runs the consent flow with separate prefabs for phone portrait, phone landscape and tablet. Init
 * builds the popups for the current device and flow up front, all inactive, and hands them their
 * actions; from then on showing, hiding and turning only switch nodes on and off. Button clicks
 * and text links call Step wrappers on the handler, which record the choice in
 * KivoUserDataRightsFlags and move between the consent popup and the revoked or opt-out popup.
 * Three isShowing flags remember what is up, so that ApplyOrientation can swap just those popups
 * when the screen turns.
 */
#include "services/datarights/consent/KivoUserDataRightsConsentHandler_Legacy.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/StaticReset.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "services/datarights/KivoLegalPages.h"
#include "services/datarights/KivoUserDataRightsFlags.h"
#include "ui/views/KivoOrientationAnchors.h"
#include "util/assets/KivoAsset.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/KivoScreen.h"

using Designation = KivoUserDataRightsFlags::UserDataRightsDesignation;

REFLECT(KivoUserDataRightsLegacyPopupBase) { r.OwnNode(false); }

REFLECT(KivoUserDataRightsGDPRConsentPopup_Legacy) {
    r.Field("popupHeader", &KivoUserDataRightsGDPRConsentPopup_Legacy::popupHeader);
    r.Field("consentApprovedButton", &KivoUserDataRightsGDPRConsentPopup_Legacy::consentApprovedButton);
    r.Field("consentRevokedButton", &KivoUserDataRightsGDPRConsentPopup_Legacy::consentRevokedButton);
    r.Field("gdprScrollRectLegalInfo", &KivoUserDataRightsGDPRConsentPopup_Legacy::gdprScrollRectLegalInfo);
    r.Field("gdprBody", &KivoUserDataRightsGDPRConsentPopup_Legacy::gdprBody);
    r.Field("scrollViewportArea", &KivoUserDataRightsGDPRConsentPopup_Legacy::scrollViewportArea);
}

REFLECT(KivoUserDataRightsConsentRevokedPopup_Legacy) {
    r.Field("headerText", &KivoUserDataRightsConsentRevokedPopup_Legacy::headerText);
    r.Field("bodyText", &KivoUserDataRightsConsentRevokedPopup_Legacy::bodyText);
    r.Field("goBackButton", &KivoUserDataRightsConsentRevokedPopup_Legacy::goBackButton);
}

REFLECT(KivoUserDataRightsCCPAConsentPopup_Legacy) {
    r.Field("termsOfServiceButton", &KivoUserDataRightsCCPAConsentPopup_Legacy::termsOfServiceButton);
    r.Field("privacyPolicyButton", &KivoUserDataRightsCCPAConsentPopup_Legacy::privacyPolicyButton);
    r.Field("consentApprovedButton", &KivoUserDataRightsCCPAConsentPopup_Legacy::consentApprovedButton);
    r.Field("consentApprovedButtonText", &KivoUserDataRightsCCPAConsentPopup_Legacy::consentApprovedButtonText);
    r.Field("ccpaSimpleBodyTextContainer", &KivoUserDataRightsCCPAConsentPopup_Legacy::ccpaSimpleBodyTextContainer);
    r.Field("ccpaScrollRectLegalInfo", &KivoUserDataRightsCCPAConsentPopup_Legacy::ccpaScrollRectLegalInfo);
    r.Field("ccpaScrollViewText", &KivoUserDataRightsCCPAConsentPopup_Legacy::ccpaScrollViewText);
    r.Field("ccpaBackground", &KivoUserDataRightsCCPAConsentPopup_Legacy::ccpaBackground);
    r.Field("scrollViewportArea", &KivoUserDataRightsCCPAConsentPopup_Legacy::scrollViewportArea);
}

REFLECT(KivoUserDataRightsOptOutPopup_Legacy) {
    r.Field("goBackButton", &KivoUserDataRightsOptOutPopup_Legacy::goBackButton);
    r.Field("acceptButton", &KivoUserDataRightsOptOutPopup_Legacy::acceptButton);
    r.Field("scrollRectLegalInfo", &KivoUserDataRightsOptOutPopup_Legacy::scrollRectLegalInfo);
    r.Field("ccpaBody", &KivoUserDataRightsOptOutPopup_Legacy::ccpaBody);
    r.Field("ccpaBackground", &KivoUserDataRightsOptOutPopup_Legacy::ccpaBackground);
    r.Field("scrollViewportArea", &KivoUserDataRightsOptOutPopup_Legacy::scrollViewportArea);
}

REFLECT(KivoUserDataRightsConsentHandler_Legacy) {
    r.OwnNode(false);
    using H = KivoUserDataRightsConsentHandler_Legacy;
    r.Field("orientationReference", &H::orientationReference);
    r.Field("gdprConsentPhonePortraitPrefab", &H::gdprConsentPhonePortraitPrefab);
    r.Field("gdprConsentPhoneLandscapePrefab", &H::gdprConsentPhoneLandscapePrefab);
    r.Field("gdprConsentTabletPrefab", &H::gdprConsentTabletPrefab);
    r.Field("ccpaConsentPhonePortraitPrefab", &H::ccpaConsentPhonePortraitPrefab);
    r.Field("ccpaConsentPhoneLandscapePrefab", &H::ccpaConsentPhoneLandscapePrefab);
    r.Field("ccpaConsentTabletPrefab", &H::ccpaConsentTabletPrefab);
    r.Field("gdprConsentRevokedPortraitPrefab", &H::gdprConsentRevokedPortraitPrefab);
    r.Field("gdprConsentRevokedLandscapePrefab", &H::gdprConsentRevokedLandscapePrefab);
    r.Field("gdprConsentRevokedTabletPrefab", &H::gdprConsentRevokedTabletPrefab);
    r.Field("ccpaConsentOptOutPortraitPrefab", &H::ccpaConsentOptOutPortraitPrefab);
    r.Field("ccpaConsentOptOutLandscapePrefab", &H::ccpaConsentOptOutLandscapePrefab);
    r.Field("ccpaConsentOptOutTabletPrefab", &H::ccpaConsentOptOutTabletPrefab);
    r.Field("ccpaBackgroundTexture", &H::ccpaBackgroundTexture);
    r.Op("SetPortraitOrientation", &H::SetPortraitOrientation);
    r.Op("SetLandscapeOrientation", &H::SetLandscapeOrientation);
}

namespace {

// The keys are written as unsigned hex but stored as signed 32-bit values, so those from
// 0x80000000 up turn negative with the same bits: 0x96296270 becomes -1775672720, while 0x012ED71F
// stays 19846943.
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(static_cast<int32_t>(value)); }
constexpr LocKey::Kivo GDPR_HEADER = Key(0x96296270);
constexpr LocKey::Kivo GDPR_BODY = Key(0xC826FB4A);
constexpr LocKey::Kivo GDPR_REVOKED_BODY = Key(0xC1A4E900);
constexpr LocKey::Kivo CCPA_REVOKED_HEADER = Key(0xF8A7DCEF);
constexpr LocKey::Kivo CCPA_REVOKED_BODY = Key(0xACF1625A);
constexpr LocKey::Kivo CCPA_ACCEPT = Key(0x012ED71F);
constexpr LocKey::Kivo CCPA_BODY = Key(0xA06F6888);

// Shared by all handlers in the process, so it still tells that the revoked popup was shown after
// the handler that showed it is gone.
bool& LegacyRevokePopupShown() {
    static bool shown = false;
    return shown;
}
const StaticReset::Registration resetLegacy([] { LegacyRevokePopupShown() = false; });

// The texts set by these popups are fetched in English, through this helper or WithAppName, and
// not in the player's language.
std::string English(LocKey::Kivo key) { return KivoLocalization::GetEnglishString(key); }

// The app's name in place of its "{0}".
std::string WithAppName(LocKey::Kivo key) {
    return Format(English(key), KivoLocalization::GetEnglishString(LocKey::GameKey("APPTITLE")));
}

// Old listeners are removed first, so calling Init again does not make one click fire twice. The
// listener keeps a pointer to the action, not a copy, so it runs whatever the member holds at the
// time of the click. That pointer must stay valid as long as the listener does; callers pass a
// member of the same popup they pass as owner.
void Wire(const Ref<Button>& button, Lifetime* owner, const std::function<void()>* action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener({owner, [action] {
                                     // The action is copied before it runs, so replacing the
                                     // member during the call does not destroy the function being
                                     // executed. An empty action is left to InvokeNullCheck.
                                     std::function<void()> copy = *action;
                                     DelegateExtensions::InvokeNullCheck(copy);
                                 }});
}

// Position 1 is the top of the content and 0 the bottom.
void ScrollToTop(const Ref<ScrollView>& scroll) {
    if (scroll) scroll->setVerticalNormalizedPosition(1);
}

}  // namespace

// ---- popups

void KivoUserDataRightsLegacyPopupBase::OnPointerClick(PointerEvent& e) {
    Label* text = LinkText();
    // The checks run from cheap to specific, and the event is marked as used only once a link has
    // been hit. A click beside the links stays unused.
    if (!text) return;
    const Camera* camera = e.pressRaycast.camera.get();
    // Text scrolled out of the viewport still has a position on screen, so a link there could be
    // hit although it is not visible; the tap area rules that out. A popup that returns no area
    // accepts clicks anywhere on its text.
    if (RectTransform* area = TapArea(); area && !area->ContainsScreenPoint(e.position, camera)) return;
    std::string link = text->LinkAt(e.position, camera);
    if (link.empty()) return;
    e.Use();
    OnLinkClicked(link);
}

// An id that matches neither link does nothing here, though the click has already been used by
// then. Subclasses handle their own ids first and pass on the rest.
void KivoUserDataRightsLegacyPopupBase::OnLinkClicked(const std::string& link) {
    // The legal pages ship with the game under their current names.
    if (link == TEXT_LINK_TOS) KivoLegalPages::Open(KivoLegalPages::TERMS_OF_SERVICE);
    if (link == TEXT_LINK_PP) KivoLegalPages::Open(KivoLegalPages::PRIVACY_POLICY);
}

void KivoUserDataRightsLegacyPopupBase::Show() { node().SetActive(true); }
void KivoUserDataRightsLegacyPopupBase::Hide() { node().SetActive(false); }

// The actions are moved into members before wiring, because the buttons refer to those members.
// Missing buttons and labels are skipped one by one, so a prefab without one of them still gets
// the rest set up.
void KivoUserDataRightsGDPRConsentPopup_Legacy::Init(std::function<void()> onApproved,
                                                     std::function<void()> onRevoked) {
    consentApprovedAction = std::move(onApproved);
    consentRevokedAction = std::move(onRevoked);
    Wire(consentApprovedButton, this, &consentApprovedAction);
    Wire(consentRevokedButton, this, &consentRevokedAction);
    if (popupHeader) popupHeader->setText(English(GDPR_HEADER));
    if (gdprBody) gdprBody->setText(WithAppName(GDPR_BODY));
    if (gdprScrollRectLegalInfo) gdprScrollRectLegalInfo->node().SetActive(true);
}

// Each showing starts at the top of the text. ApplyOrientation uses Show as well, so turning the
// phone also takes the reader back to the top.
void KivoUserDataRightsGDPRConsentPopup_Legacy::Show() {
    KivoUserDataRightsLegacyPopupBase::Show();
    ScrollToTop(gdprScrollRectLegalInfo);
}

void KivoUserDataRightsConsentRevokedPopup_Legacy::Init(std::function<void()> onGoBack) {
    goBackAction = std::move(onGoBack);
    Wire(goBackButton, this, &goBackAction);
    // The designation read at this moment selects both texts: GDPR gets its header and revoked
    // body, and every other designation gets the CCPA pair.
    consentFlowForGDPR = KivoUserDataRightsFlags::currentUserDataRightsDesignation ==
                         KivoUserDataRightsFlags::UserDataRightsDesignation::GDPR;
    if (headerText) headerText->setText(English(consentFlowForGDPR ? GDPR_HEADER : CCPA_REVOKED_HEADER));
    if (bodyText) bodyText->setText(English(consentFlowForGDPR ? GDPR_REVOKED_BODY : CCPA_REVOKED_BODY));
}

void KivoUserDataRightsConsentRevokedPopup_Legacy::Show() { KivoUserDataRightsLegacyPopupBase::Show(); }

void KivoUserDataRightsCCPAConsentPopup_Legacy::Init(std::function<void()> onApproved, std::function<void()> onOptOut,
                                                     const Shared<Texture>& background) {
    consentApprovedAction = std::move(onApproved);
    ccpaOptOutAction = std::move(onOptOut);
    // Without a loaded texture the image keeps what the prefab gave it.
    if (ccpaBackground && background) ccpaBackground->setTexture(background);
    useVariantA = false;
    if (ccpaScrollRectLegalInfo) ccpaScrollRectLegalInfo->node().SetActive(true);
    // The button is given its action and then hidden, as is the privacy button below: in this
    // layout the legal pages are reached through the links in the scrolling text.
    if (termsOfServiceButton) {
        termsOfServiceButton->onClick.RemoveAllListeners();
        termsOfServiceButton->onClick.AddListener(
            {this, [] { KivoLegalPages::Open(KivoLegalPages::TERMS_OF_SERVICE); }});
        termsOfServiceButton->node().SetActive(false);
    }
    if (privacyPolicyButton) {
        privacyPolicyButton->onClick.RemoveAllListeners();
        privacyPolicyButton->onClick.AddListener({this, [] { KivoLegalPages::Open(KivoLegalPages::PRIVACY_POLICY); }});
        privacyPolicyButton->node().SetActive(false);
    }
    // The short text container and the scroll view are alternatives; the scroll view was switched
    // on above, so the container goes off.
    if (ccpaSimpleBodyTextContainer) ccpaSimpleBodyTextContainer->SetActive(false);
    Wire(consentApprovedButton, this, &consentApprovedAction);
    if (consentApprovedButtonText) consentApprovedButtonText->setText(English(CCPA_ACCEPT));
    if (ccpaScrollViewText) ccpaScrollViewText->setText(WithAppName(CCPA_BODY));
}

// The scroll position is read back after the jump to the top, so the stored amount is the value
// the scroll view itself reports.
void KivoUserDataRightsCCPAConsentPopup_Legacy::Show() {
    KivoUserDataRightsLegacyPopupBase::Show();
    ScrollToTop(ccpaScrollRectLegalInfo);
    if (ccpaScrollRectLegalInfo) ccpaPreviousScrollAmount = ccpaScrollRectLegalInfo->verticalNormalizedPosition();
}

// The opt-out is a link inside the text, not a button, so it is caught here before the base class
// looks at the id. Returning at once keeps it from being treated as a legal page.
void KivoUserDataRightsCCPAConsentPopup_Legacy::OnLinkClicked(const std::string& link) {
    if (link == TEXT_LINK_CCPA) {
        // The copy stays alive through the call, which leads to the handler's ShowOptOutPopup and
        // hides this popup.
        std::function<void()> action = ccpaOptOutAction;
        DelegateExtensions::InvokeNullCheck(action);
        return;
    }
    KivoUserDataRightsLegacyPopupBase::OnLinkClicked(link);
}

void KivoUserDataRightsOptOutPopup_Legacy::Init(std::function<void()> onGoBack, std::function<void()> onAccept,
                                                const Shared<Texture>& background) {
    goBackAction = std::move(onGoBack);
    acceptAction = std::move(onAccept);
    Wire(goBackButton, this, &goBackAction);
    Wire(acceptButton, this, &acceptAction);
    if (ccpaBackground && background) ccpaBackground->setTexture(background);
}

void KivoUserDataRightsOptOutPopup_Legacy::Show() {
    KivoUserDataRightsLegacyPopupBase::Show();
    ScrollToTop(scrollRectLegalInfo);
    if (scrollRectLegalInfo) ccpaPreviousScrollAmount = scrollRectLegalInfo->verticalNormalizedPosition();
}

// ---- the handler

bool KivoUserDataRightsConsentHandler_Legacy::didShowInitialRevokePopup() { return LegacyRevokePopupShown(); }

bool KivoUserDataRightsConsentHandler_Legacy::ShouldShowUserDataRightsConsent() const {
    return KivoUserDataRightsFlags::currentUserDataRightsDesignation != Designation::NONE &&
           !KivoUserDataRightsFlags::HasUserConsented();
}

// Popups can hold these functions longer than the handler lives. The token is tested before the
// pointer is used, so a late click has no effect.
std::function<void()> KivoUserDataRightsConsentHandler_Legacy::Step(
    void (KivoUserDataRightsConsentHandler_Legacy::*step)()) {
    return [this, step, life = lifeToken()] {
        if (life->alive) (this->*step)();
    };
}

// Makes a copy of the template under this node and returns its T component, or an empty Ref. A
// missing template and a template without T end in the same branch, with the same log line.
template <class T>
Ref<T> KivoUserDataRightsConsentHandler_Legacy::Build(const KivoStringBackedSceneObjectAsset& definition) {
    Shared<Template> prefab = definition.LoadFromResources<Template>();
    Node* copy = prefab ? Instantiate(prefab, &node()) : nullptr;
    T* popup = copy ? copy->GetComponent<T>() : nullptr;
    if (!popup) {
        // Removes the copy that lacks the component, which would otherwise stay in the scene
        // unreferenced.
        if (copy) Destroy(copy);
        KivoLogger::LogErrorFormat("Consent popup template missing: {0}", definition.assetPath());
        return {};
    }
    // Popups are built before it is decided which one to show. Leaving the copy inactive keeps
    // both phone layouts and the decline popups off the screen until ShowOne picks one.
    copy->SetActive(false);
    return Ref<T>(popup);
}

// The orientation reference, when assigned, takes precedence over the screen size. In the fallback
// equal sides count as landscape, since the comparison is strict.
bool KivoUserDataRightsConsentHandler_Legacy::IsPortrait() const {
    if (orientationReference)
        return orientationReference->currentScreenOrientation() == KivoEngineScreenOrientation::Portrait;
    return KivoScreen::width() < KivoScreen::height();
}

void KivoUserDataRightsConsentHandler_Legacy::Init(bool isTablet, std::function<void()> onConsentConfirmed) {
    deviceIsTablet = isTablet;
    consentApproveAction = std::move(onConsentConfirmed);
    // Only GDPR selects the first flow; every other designation, ROW included, goes through the
    // CCPA popups. The later show and hide methods follow this stored choice and do not read the
    // designation again.
    useFlowForGDPR = KivoUserDataRightsFlags::currentUserDataRightsDesignation == Designation::GDPR;
    // The bundle path also serves as the mark that a bundle was requested. While it is set,
    // another Init does not load again, and OnConsentApproved uses it to decide whether there is
    // something to unload. A texture assigned beforehand skips the loading.
    if (!ccpaBackgroundTexture && ccpaBackgroundBundle.empty()) {
        ccpaBackgroundBundle = KivoAssetBundleAssetLoader::GetAssetBundlePathForCurrentPlatform("backgrounds");
        auto asset = KivoAssetBundleAssetLoader::LoadAsset<Texture>(ccpaBackgroundBundle, BACKGROUND_ASSET_NAME);
        if (asset && asset->asset()) ccpaBackgroundTexture = asset->asset();
    }

    // Each popup gets its own copy of these functions, so they can go out of scope at the end of
    // Init. The builder lambdas below capture by reference and are therefore usable only inside
    // this call.
    auto approve = Step(&KivoUserDataRightsConsentHandler_Legacy::OnConsentApproved);
    if (useFlowForGDPR) {
        auto revoke = Step(&KivoUserDataRightsConsentHandler_Legacy::OnConsentRevoked);
        auto back = Step(&KivoUserDataRightsConsentHandler_Legacy::HideRevokedPopup);
        auto consent = [&](const KivoStringBackedSceneObjectAsset& d) {
            auto popup = Build<KivoUserDataRightsGDPRConsentPopup_Legacy>(d);
            if (popup) popup->Init(approve, revoke);
            return popup;
        };
        auto revoked = [&](const KivoStringBackedSceneObjectAsset& d) {
            auto popup = Build<KivoUserDataRightsConsentRevokedPopup_Legacy>(d);
            if (popup) popup->Init(back);
            return popup;
        };
        // A tablet has one layout for both orientations, while a phone gets both at once so that a
        // turn needs no loading. The references of the other device stay unset here, which is why
        // later code tests each one before use.
        if (deviceIsTablet) {
            gdprConsentPopupTablet = consent(gdprConsentTabletPrefab);
            gdprRevokedPopupTablet = revoked(gdprConsentRevokedTabletPrefab);
        } else {
            gdprConsentPopupPortrait = consent(gdprConsentPhonePortraitPrefab);
            gdprConsentPopupLandscape = consent(gdprConsentPhoneLandscapePrefab);
            gdprRevokedPopupPortrait = revoked(gdprConsentRevokedPortraitPrefab);
            gdprRevokedPopupLandscape = revoked(gdprConsentRevokedLandscapePrefab);
        }
    } else {
        // Approval has no direct button in this flow: both opting in and opting out end in
        // OnConsentApproved after storing the choice.
        auto optIn = Step(&KivoUserDataRightsConsentHandler_Legacy::OnConsentAndOptIn);
        auto showOptOut = Step(&KivoUserDataRightsConsentHandler_Legacy::ShowOptOutPopup);
        auto back = Step(&KivoUserDataRightsConsentHandler_Legacy::HideOptOutPopup);
        auto optOut = Step(&KivoUserDataRightsConsentHandler_Legacy::OnConsentAndOptOut);
        auto consent = [&](const KivoStringBackedSceneObjectAsset& d) {
            auto popup = Build<KivoUserDataRightsCCPAConsentPopup_Legacy>(d);
            if (popup) popup->Init(optIn, showOptOut, ccpaBackgroundTexture);
            return popup;
        };
        auto optOutPopup = [&](const KivoStringBackedSceneObjectAsset& d) {
            auto popup = Build<KivoUserDataRightsOptOutPopup_Legacy>(d);
            if (popup) popup->Init(back, optOut, ccpaBackgroundTexture);
            return popup;
        };
        // The background texture is handed over during these builds, so it has to be loaded before
        // this point.
        if (deviceIsTablet) {
            ccpaConsentPopupTablet = consent(ccpaConsentTabletPrefab);
            ccpaOptOutPopupTablet = optOutPopup(ccpaConsentOptOutTabletPrefab);
        } else {
            ccpaConsentPopupPortrait = consent(ccpaConsentPhonePortraitPrefab);
            ccpaConsentPopupLandscape = consent(ccpaConsentPhoneLandscapePrefab);
            ccpaOptOutPopupPortrait = optOutPopup(ccpaConsentOptOutPortraitPrefab);
            ccpaOptOutPopupLandscape = optOutPopup(ccpaConsentOptOutLandscapePrefab);
        }
    }
    // Starts with the consent popup up and the decline popup down. The opt-out hide shows the
    // consent popup a second time, which changes nothing, as it is already the one on screen.
    ShowConsentPopup();
    if (useFlowForGDPR)
        HideRevokedPopup();
    else
        HideOptOutPopup();
}

namespace {

// Shows one popup out of three. On a phone in portrait, upright is shown and wide is hidden; in
// landscape it is the other way round. A tablet has nothing to hide, so it returns after showing
// its single layout.
template <class P>
void ShowOne(bool tablet, bool portrait, const Ref<P>& tab, const Ref<P>& upright, const Ref<P>& wide) {
    if (tablet) {
        if (tab) tab->Show();
        return;
    }
    const Ref<P>& shown = portrait ? upright : wide;
    const Ref<P>& hidden = portrait ? wide : upright;
    if (shown) shown->Show();
    if (hidden) hidden->Hide();
}

// Takes all three layouts whatever the device, because those that were never built are empty and
// skipped. The caller need not know which one is visible.
template <class P>
void HideAll(const Ref<P>& a, const Ref<P>& b, const Ref<P>& c) {
    for (const Ref<P>* p : {&a, &b, &c})
        if (*p) (*p)->Hide();
}

}  // namespace

void KivoUserDataRightsConsentHandler_Legacy::ShowConsentPopup() {
    if (useFlowForGDPR)
        ShowOne(deviceIsTablet, IsPortrait(), gdprConsentPopupTablet, gdprConsentPopupPortrait,
                gdprConsentPopupLandscape);
    else
        ShowOne(deviceIsTablet, IsPortrait(), ccpaConsentPopupTablet, ccpaConsentPopupPortrait,
                ccpaConsentPopupLandscape);
    // Set even if no popup could be built: the flag tells what should be up, and ApplyOrientation
    // relies on it.
    isShowingConsentPopup = true;
}

void KivoUserDataRightsConsentHandler_Legacy::HideConsentPopup() {
    if (useFlowForGDPR)
        HideAll(gdprConsentPopupTablet, gdprConsentPopupPortrait, gdprConsentPopupLandscape);
    else
        HideAll(ccpaConsentPopupTablet, ccpaConsentPopupPortrait, ccpaConsentPopupLandscape);
    isShowingConsentPopup = false;
}

// The order matters: consent is stored before the callback, so that code it starts finds consent
// given, and the popups are hidden before the bundle that holds their background is unloaded.
void KivoUserDataRightsConsentHandler_Legacy::OnConsentApproved() {
    KivoUserDataRightsFlags::UserConsentApproved();
    if (consentApproveAction) {
        std::function<void()> callback = consentApproveAction;
        callback();
    }
    HideConsentPopup();
    if (!ccpaBackgroundBundle.empty()) {
        KivoAssetBundleAssetLoader::UnloadAllAssetsFromBundle(ccpaBackgroundBundle);
        // An empty path stops a second approval from unloading the bundle again.
        ccpaBackgroundBundle.clear();
    }
}

// The consent popup is left active beneath this step, unlike in the opt-out flow. Its flag stays
// true too, so both popups follow a turn of the screen.
void KivoUserDataRightsConsentHandler_Legacy::OnConsentRevoked() {
    KivoUserDataRightsFlags::UserConsentRevoked();
    ShowRevokedPopup();
}

void KivoUserDataRightsConsentHandler_Legacy::ShowRevokedPopup() {
    if (!useFlowForGDPR) return;
    ShowOne(deviceIsTablet, IsPortrait(), gdprRevokedPopupTablet, gdprRevokedPopupPortrait, gdprRevokedPopupLandscape);
    isShowingRevokedPopup = true;
    LegacyRevokePopupShown() = true;
}

// Does not show the consent popup, since revoking never hid it. The flag is cleared in either
// flow, so Init can use this to set the starting state.
void KivoUserDataRightsConsentHandler_Legacy::HideRevokedPopup() {
    if (useFlowForGDPR) HideAll(gdprRevokedPopupTablet, gdprRevokedPopupPortrait, gdprRevokedPopupLandscape);
    isShowingRevokedPopup = false;
}

// Hiding the consent popup also clears its flag. Without that, a turn of the phone would bring it
// back while the opt-out popup is up.
void KivoUserDataRightsConsentHandler_Legacy::ShowOptOutPopup() {
    ShowOne(deviceIsTablet, IsPortrait(), ccpaOptOutPopupTablet, ccpaOptOutPopupPortrait, ccpaOptOutPopupLandscape);
    HideConsentPopup();
    isShowingCCPAOptOutPopup = true;
}

// The counterpart of ShowOptOutPopup: it puts back the consent popup that was hidden there, in the
// layout for the orientation of this moment, which may have changed since.
void KivoUserDataRightsConsentHandler_Legacy::HideOptOutPopup() {
    HideAll(ccpaOptOutPopupTablet, ccpaOptOutPopupPortrait, ccpaOptOutPopupLandscape);
    ShowConsentPopup();
    isShowingCCPAOptOutPopup = false;
}

// HideOptOutPopup must run before OnConsentApproved, because it shows the consent popup and the
// approval hides it. Swapped, the popup would remain on screen after the user has accepted.
void KivoUserDataRightsConsentHandler_Legacy::OnConsentAndOptIn() {
    KivoUserDataRightsFlags::CCPA_UserOptIn();
    HideOptOutPopup();
    OnConsentApproved();
}

// The refusal of the sale of data is stored before approval, so the callback run by
// OnConsentApproved already finds it recorded.
void KivoUserDataRightsConsentHandler_Legacy::OnConsentAndOptOut() {
    KivoUserDataRightsFlags::CCPA_UserOptOut();
    HideOptOutPopup();
    OnConsentApproved();
}

// Swaps only popups whose flag is set, so a turn never opens one that was closed. On a phone with
// the GDPR revoked popup up, turning to landscape shows the landscape versions of both consent and
// revoked popup and hides the two portrait ones. Tablets leave at once, as their layout serves
// both orientations.
void KivoUserDataRightsConsentHandler_Legacy::ApplyOrientation(bool portrait) {
    if (deviceIsTablet) return;
    // Generic parameters let one lambda handle all four popup types, whose Ref types differ.
    auto swap = [portrait](auto& upright, auto& wide) {
        auto& shown = portrait ? upright : wide;
        auto& hidden = portrait ? wide : upright;
        if (shown) shown->Show();
        if (hidden) hidden->Hide();
    };
    if (isShowingConsentPopup) {
        if (useFlowForGDPR)
            swap(gdprConsentPopupPortrait, gdprConsentPopupLandscape);
        else
            swap(ccpaConsentPopupPortrait, ccpaConsentPopupLandscape);
    }
    if (isShowingRevokedPopup && useFlowForGDPR) swap(gdprRevokedPopupPortrait, gdprRevokedPopupLandscape);
    if (isShowingCCPAOptOutPopup && !useFlowForGDPR) swap(ccpaOptOutPopupPortrait, ccpaOptOutPopupLandscape);
}

void KivoUserDataRightsConsentHandler_Legacy::SetPortraitOrientation() { ApplyOrientation(true); }
void KivoUserDataRightsConsentHandler_Legacy::SetLandscapeOrientation() { ApplyOrientation(false); }

// Asks IsPortrait, as the show methods do, so a popup opened after a turn and one already open end
// up in the same layout. A resize without a turn repeats the current state, apart from scrolling
// the text back to the top.
void KivoUserDataRightsConsentHandler_Legacy::OnRectResized() {
    // The loading scene has no orientation notifier to bind to: the stretched handler hears the turn itself.
    if (IsPortrait())
        SetPortraitOrientation();
    else
        SetLandscapeOrientation();
}
