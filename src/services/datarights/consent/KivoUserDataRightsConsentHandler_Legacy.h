/*
 * Declares the pieces of a consent flow in which one handler owns the sequence and the popups
 * report back to it through callbacks. The handler has twelve popup slots: consent and refusal or
 * opt-out, for GDPR and for CCPA, each in portrait, landscape and tablet form. A popup takes its
 * callbacks in Init and knows nothing of the handler. The shared base deals with taps on links and
 * asks the concrete popup, through LinkText and TapArea, which text and which region to test. The
 * handler's flags record which kind of popup is showing, so that a change of orientation can be
 * applied to it.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"
#include "util/assets/KivoAssetDefinitions.h"

class Button;
class Image;
class Label;
class Node;
class RawImage;
class RectTransform;
class ScrollView;
class Texture;
class KivoOrientationChangeEvent;

/// The older launch consent flow, kept beside the current one and used only when the CCPA test
/// asks for it (it never does). It knows a GDPR flow and a CCPA flow, which also serves the rest of
/// the world, and shows separate popups for tablets and for each phone orientation.

/// The legacy popups' shared parts: the links in their text and the way they are shown.
class KivoUserDataRightsLegacyPopupBase : public Behaviour, public PointerClickHandler {
    CORVANE_OBJECT(KivoUserDataRightsLegacyPopupBase, Behaviour)
  public:
    static constexpr const char* TEXT_LINK_TOS = "TOS";
    static constexpr const char* TEXT_LINK_PP = "PP";
    static constexpr const char* TERMS_PAGE = "terms-and-service";
    static constexpr const char* PRIVACY_PAGE = "privacy";

    /// Activates it (and scrolls its legal text to the top where it has one).
    virtual void Show();
    void Hide();

  protected:
    // Null here means the popup has no text with links. The overrides return the raw pointer out
    // of a Ref, so a caller borrows it and must allow for null when the label was not assigned.
    virtual Label* LinkText() const { return nullptr; }
    /// Where a tap counts; none means the whole text.
    virtual RectTransform* TapArea() const { return nullptr; }
    // Virtual so that a popup can answer links beyond the two named above; the CCPA popup
    // overrides it and has one more link id.
    virtual void OnLinkClicked(const std::string& link);

  public:
    /// A tap inside the tap area on a link of the text.
    void OnPointerClick(PointerEvent& e) override;
};

// The tap area is the scroll viewport and not the text itself: a long text reaches beyond its
// window, and a link scrolled out of sight should not answer a tap.
class KivoUserDataRightsGDPRConsentPopup_Legacy : public KivoUserDataRightsLegacyPopupBase {
    CORVANE_OBJECT(KivoUserDataRightsGDPRConsentPopup_Legacy, KivoUserDataRightsLegacyPopupBase)
  public:
    Ref<Label> popupHeader;
    Ref<Button> consentApprovedButton;
    Ref<Button> consentRevokedButton;
    Ref<ScrollView> gdprScrollRectLegalInfo;
    Ref<Label> gdprBody;
    Ref<RectTransform> scrollViewportArea;
    // Either callback may be an empty function until Init has supplied it, and calling an empty
    // std::function throws, so test it before a direct call.
    std::function<void()> consentApprovedAction;
    std::function<void()> consentRevokedAction;

    void Init(std::function<void()> onApproved, std::function<void()> onRevoked);
    void Show() override;

  protected:
    Label* LinkText() const override { return gdprBody.get(); }
    RectTransform* TapArea() const override { return scrollViewportArea.get(); }
};

// It does not override TapArea, so a tap counts anywhere on the body text; there is no scroll view
// here to clip it.
class KivoUserDataRightsConsentRevokedPopup_Legacy : public KivoUserDataRightsLegacyPopupBase {
    CORVANE_OBJECT(KivoUserDataRightsConsentRevokedPopup_Legacy, KivoUserDataRightsLegacyPopupBase)
  public:
    Ref<Label> headerText;
    Ref<Label> bodyText;
    Ref<Button> goBackButton;
    // Starts as true, the GDPR case. Init has no parameter for it, so a caller that wants the
    // other case has to set the field itself.
    bool consentFlowForGDPR = true;
    std::function<void()> goBackAction;

    void Init(std::function<void()> onGoBack);
    void Show() override;

  protected:
    Label* LinkText() const override { return bodyText.get(); }
};

// Has two ways to present its text, a simple container and a scroll view, and a link that leads to
// the opt-out as well as the approve button.
class KivoUserDataRightsCCPAConsentPopup_Legacy : public KivoUserDataRightsLegacyPopupBase {
    CORVANE_OBJECT(KivoUserDataRightsCCPAConsentPopup_Legacy, KivoUserDataRightsLegacyPopupBase)
  public:
    static constexpr const char* TEXT_LINK_CCPA = "CCPA";

    Ref<Button> termsOfServiceButton;
    Ref<Button> privacyPolicyButton;
    Ref<Button> consentApprovedButton;
    Ref<Label> consentApprovedButtonText;
    Ref<Node> ccpaSimpleBodyTextContainer;
    Ref<ScrollView> ccpaScrollRectLegalInfo;
    Ref<Label> ccpaScrollViewText;
    Ref<RawImage> ccpaBackground;
    Ref<RectTransform> scrollViewportArea;
    std::function<void()> consentApprovedAction;
    std::function<void()> ccpaOptOutAction;
    // TapArea reads this on each call. When true it returns null and the whole text answers taps;
    // when false only the scroll viewport does.
    bool useVariantA = false;
    float ccpaPreviousScrollAmount = 1;

    void Init(std::function<void()> onApproved, std::function<void()> onOptOut, const Shared<Texture>& background);
    void Show() override;

  protected:
    Label* LinkText() const override { return ccpaScrollViewText.get(); }
    RectTransform* TapArea() const override { return useVariantA ? nullptr : scrollViewportArea.get(); }
    void OnLinkClicked(const std::string& link) override;
};

// The second step of the CCPA flow: going back and accepting are separate callbacks of the same
// type, so swapping them in a call to Init still compiles.
class KivoUserDataRightsOptOutPopup_Legacy : public KivoUserDataRightsLegacyPopupBase {
    CORVANE_OBJECT(KivoUserDataRightsOptOutPopup_Legacy, KivoUserDataRightsLegacyPopupBase)
  public:
    Ref<Button> goBackButton;
    Ref<Button> acceptButton;
    Ref<ScrollView> scrollRectLegalInfo;
    Ref<Label> ccpaBody;
    Ref<RawImage> ccpaBackground;
    Ref<RectTransform> scrollViewportArea;
    std::function<void()> goBackAction;
    std::function<void()> acceptAction;
    float ccpaPreviousScrollAmount = 1;

    void Init(std::function<void()> onGoBack, std::function<void()> onAccept, const Shared<Texture>& background);
    void Show() override;

  protected:
    Label* LinkText() const override { return ccpaBody.get(); }
    RectTransform* TapArea() const override { return scrollViewportArea.get(); }
};

// Coordinates the popups of both flows. Its private steps take no arguments and return nothing,
// which lets Step turn them into the callbacks that the popups expect.
class KivoUserDataRightsConsentHandler_Legacy : public Behaviour {
    CORVANE_OBJECT(KivoUserDataRightsConsentHandler_Legacy, Behaviour)
  public:
    Ref<KivoOrientationChangeEvent> orientationReference;
    // The definitions come in threes, portrait, landscape and tablet, in the same grouping as the
    // popup slots below. A new popup kind needs all three definitions and all three slots.
    KivoStringBackedSceneObjectAsset gdprConsentPhonePortraitPrefab;
    KivoStringBackedSceneObjectAsset gdprConsentPhoneLandscapePrefab;
    KivoStringBackedSceneObjectAsset gdprConsentTabletPrefab;
    KivoStringBackedSceneObjectAsset ccpaConsentPhonePortraitPrefab;
    KivoStringBackedSceneObjectAsset ccpaConsentPhoneLandscapePrefab;
    KivoStringBackedSceneObjectAsset ccpaConsentTabletPrefab;
    KivoStringBackedSceneObjectAsset gdprConsentRevokedPortraitPrefab;
    KivoStringBackedSceneObjectAsset gdprConsentRevokedLandscapePrefab;
    KivoStringBackedSceneObjectAsset gdprConsentRevokedTabletPrefab;
    KivoStringBackedSceneObjectAsset ccpaConsentOptOutPortraitPrefab;
    KivoStringBackedSceneObjectAsset ccpaConsentOptOutLandscapePrefab;
    KivoStringBackedSceneObjectAsset ccpaConsentOptOutTabletPrefab;

    // These slots start empty, so code that goes through all the forms must check each Ref before
    // using it.
    Ref<KivoUserDataRightsGDPRConsentPopup_Legacy> gdprConsentPopupPortrait, gdprConsentPopupLandscape,
        gdprConsentPopupTablet;
    Ref<KivoUserDataRightsCCPAConsentPopup_Legacy> ccpaConsentPopupPortrait, ccpaConsentPopupLandscape,
        ccpaConsentPopupTablet;
    Ref<KivoUserDataRightsConsentRevokedPopup_Legacy> gdprRevokedPopupPortrait, gdprRevokedPopupLandscape,
        gdprRevokedPopupTablet;
    Ref<KivoUserDataRightsOptOutPopup_Legacy> ccpaOptOutPopupPortrait, ccpaOptOutPopupLandscape, ccpaOptOutPopupTablet;

    Shared<Texture> ccpaBackgroundTexture;
    /// The backgrounds' bundle this handler loaded (let go after the consent), or empty.
    std::string ccpaBackgroundBundle;
    bool deviceIsTablet = false;
    // False stands for the CCPA flow, so that is the one in force until something sets this.
    bool useFlowForGDPR = false;
    std::function<void()> consentApproveAction;
    // Three separate flags and not one state value: whatever shows or hides a popup must keep its
    // flag in step, because nothing in the types stops two from being true together.
    bool isShowingConsentPopup = false;
    bool isShowingRevokedPopup = false;
    bool isShowingCCPAOptOutPopup = false;

    static constexpr const char* BACKGROUND_ASSET_NAME = "img_bg_greenfelt.jpg";
    static constexpr const char* BACKGROUND_TEXTURE_NAME = "loadScreenBackground";

    // Static, so it can be asked without a handler and its answer cannot depend on the fields of
    // one.
    static bool didShowInitialRevokePopup();

    bool ShouldShowUserDataRightsConsent() const;
    // The device class is given once here, while the orientation can be changed later through the
    // two setters below.
    void Init(bool isTablet, std::function<void()> onConsentConfirmed);
    void SetPortraitOrientation();
    void SetLandscapeOrientation();

  protected:
    /// The canvas turned: the popups on screen follow it, as the newer handler's do.
    void OnRectResized() override;

  private:
    template <class T>
    Ref<T> Build(const KivoStringBackedSceneObjectAsset& definition);
    bool IsPortrait() const;
    void ShowConsentPopup();
    void HideConsentPopup();
    void OnConsentApproved();
    void OnConsentRevoked();
    void ShowRevokedPopup();
    void HideRevokedPopup();
    void ShowOptOutPopup();
    void HideOptOutPopup();
    void OnConsentAndOptIn();
    void OnConsentAndOptOut();
    void ApplyOrientation(bool portrait);
    // Binds a private step to this handler as a plain callback. Only non-const methods of the form
    // void() fit: HideOptOutPopup can be passed, but ApplyOrientation cannot because it takes a
    // bool, nor can IsPortrait, which is const and returns one.
    std::function<void()> Step(void (KivoUserDataRightsConsentHandler_Legacy::*step)());
};
