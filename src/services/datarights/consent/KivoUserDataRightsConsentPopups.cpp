/*
 * Fills in the five consent popups: GDPR consent, GDPR declined, CCPA consent, CCPA opt-out and
 * rest of the world. Each has a controller, which makes the layouts that fit the device, and an
 * elements class, which holds one layout's labels and buttons. A controller's Init creates the
 * layouts first and then initializes each with its own copy of the callbacks. From there a tap
 * runs through the button's listener to the action stored in that layout, so portrait and
 * landscape behave alike.
 */
#include "services/datarights/consent/KivoUserDataRightsConsentPopups.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/controls/Button.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {

// Takes the key as unsigned because the hex values may exceed the int32_t range. 0xDFE01EFB
// becomes -538960133, while 0x14822A2B is below 2^31 and keeps its value.
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(static_cast<int32_t>(value)); }

constexpr LocKey::Kivo GDPR_BODY = Key(0xDFE01EFB);
constexpr LocKey::Kivo GDPR_ACCEPT = Key(0xE8175C58);
constexpr LocKey::Kivo GDPR_DECLINE = Key(0x14822A2B);
constexpr LocKey::Kivo GDPR_REVOKED_BODY = Key(0x22B2C73A);
// Used by both the GDPR declined popup and the CCPA opt-out popup, so another key here changes
// both buttons.
constexpr LocKey::Kivo GO_BACK = Key(0xE4C9C0A9);
constexpr LocKey::Kivo CCPA_BODY = Key(0x5AB2EF4F);
// Shared by three buttons: CCPA consent, CCPA opt-out and rest of the world. GDPR has its own
// accept key.
constexpr LocKey::Kivo ACCEPT = Key(0x1E02AAE0);
constexpr LocKey::Kivo CCPA_OPT_OUT_BODY = Key(0x03B47C22);
constexpr LocKey::Kivo ROW_BODY = Key(0x05195A1E);

// Asks for the English string whatever language the game is set to. A layout without the label is
// simply skipped.
void SetEnglish(const Ref<Label>& label, LocKey::Kivo key) {
    if (label) label->setText(KivoLocalization::GetEnglishString(key));
}

// One listener per button; an action that throws is logged and leaves the popup working.
void Wire(const Ref<Button>& button, Lifetime* owner, const std::function<void()>* action) {
    if (!button) return;
    // Clearing first means that initializing a layout again does not make one tap run the action
    // twice. It also removes listeners added elsewhere, so add extra ones after Initialize.
    button->onClick.RemoveAllListeners();
    // The listener keeps the address of the action and reads it at the time of the tap. The action
    // must therefore be a member of the object passed as owner, never a local or a parameter.
    button->onClick.AddListener({owner, [action] {
                                     // The action may dismiss the popup that stores it, so a local
                                     // copy keeps the function alive until the call returns.
                                     std::function<void()> copy = *action;
                                     DelegateExtensions::InvokeNullCheck(copy);
                                 }});
}

}  // namespace

// Expects the surrounding reflection block to name its variable r. With no prefabs in this list,
// InitLayouts makes no layout and the popup has nothing to show.
#define CONSENT_POPUP_CONTROLLER_FIELDS(Class) r.Field("layoutPrefabs", &Class::layoutPrefabs)

REFLECT(KivoUserDataRightsGDPRConsentPopupElements) {
    r.Field("gdprBody", &KivoUserDataRightsGDPRConsentPopupElements::gdprBody);
    r.Field("consentApprovedButton", &KivoUserDataRightsGDPRConsentPopupElements::consentApprovedButton);
    r.Field("consentApprovedText", &KivoUserDataRightsGDPRConsentPopupElements::consentApprovedText);
    r.Field("consentRevokedButton", &KivoUserDataRightsGDPRConsentPopupElements::consentRevokedButton);
    r.Field("consentRevokedText", &KivoUserDataRightsGDPRConsentPopupElements::consentRevokedText);
}
REFLECT(KivoUserDataRightsGDPRConsentPopupController) {
    r.OwnNode(false);
    // The controller's UpdateView sets the safe area offsets on its own RectTransform, and skips
    // that step if the node has another kind of transform.
    r.RequireTransform<RectTransform>();
    CONSENT_POPUP_CONTROLLER_FIELDS(KivoUserDataRightsGDPRConsentPopupController);
}
REFLECT(KivoUserDataRightsGDPRConsentRevokedPopupElements) {
    r.Field("bodyText", &KivoUserDataRightsGDPRConsentRevokedPopupElements::bodyText);
    r.Field("backButton", &KivoUserDataRightsGDPRConsentRevokedPopupElements::backButton);
    r.Field("backButtonText", &KivoUserDataRightsGDPRConsentRevokedPopupElements::backButtonText);
}
REFLECT(KivoUserDataRightsGDPRConsentRevokedPopupController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    CONSENT_POPUP_CONTROLLER_FIELDS(KivoUserDataRightsGDPRConsentRevokedPopupController);
}
// There is no opt-out button among these fields: the way to the opt-out is a link in the body
// text.
REFLECT(KivoUserDataRightsCCPAConsentPopupElements) {
    r.Field("ccpaBody", &KivoUserDataRightsCCPAConsentPopupElements::ccpaBody);
    r.Field("consentApprovedButton", &KivoUserDataRightsCCPAConsentPopupElements::consentApprovedButton);
    r.Field("consentApprovedText", &KivoUserDataRightsCCPAConsentPopupElements::consentApprovedText);
}
REFLECT(KivoUserDataRightsCCPAConsentPopupController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    CONSENT_POPUP_CONTROLLER_FIELDS(KivoUserDataRightsCCPAConsentPopupController);
}
REFLECT(KivoUserDataRightsCCPAOptOutPopupElements) {
    r.Field("bodyText", &KivoUserDataRightsCCPAOptOutPopupElements::bodyText);
    r.Field("backButton", &KivoUserDataRightsCCPAOptOutPopupElements::backButton);
    r.Field("backButtonText", &KivoUserDataRightsCCPAOptOutPopupElements::backButtonText);
    r.Field("acceptButton", &KivoUserDataRightsCCPAOptOutPopupElements::acceptButton);
    r.Field("acceptButtonText", &KivoUserDataRightsCCPAOptOutPopupElements::acceptButtonText);
}
REFLECT(KivoUserDataRightsCCPAOptOutPopupController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    CONSENT_POPUP_CONTROLLER_FIELDS(KivoUserDataRightsCCPAOptOutPopupController);
}
REFLECT(KivoUserDataRightsROWConsentPopupElements) {
    r.Field("restOfWorldBody", &KivoUserDataRightsROWConsentPopupElements::restOfWorldBody);
    r.Field("consentApprovedButton", &KivoUserDataRightsROWConsentPopupElements::consentApprovedButton);
    r.Field("consentApprovedText", &KivoUserDataRightsROWConsentPopupElements::consentApprovedText);
}
REFLECT(KivoUserDataRightsROWConsentPopupController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    CONSENT_POPUP_CONTROLLER_FIELDS(KivoUserDataRightsROWConsentPopupController);
}

// ---- GDPR consent

void KivoUserDataRightsGDPRConsentPopupElements::Initialize(std::function<void()> onApproved,
                                                            std::function<void()> onRevoked) {
    // The actions go into members before wiring because Wire keeps their addresses; the parameters
    // are gone once Initialize returns.
    consentApprovedAction = std::move(onApproved);
    consentRevokedAction = std::move(onRevoked);
    Wire(consentApprovedButton, this, &consentApprovedAction);
    Wire(consentRevokedButton, this, &consentRevokedAction);
    SetEnglish(gdprBody, GDPR_BODY);
    SetEnglish(consentApprovedText, GDPR_ACCEPT);
    SetEnglish(consentRevokedText, GDPR_DECLINE);
}

void KivoUserDataRightsGDPRConsentPopupController::Init(RectTransform* canvas, const KivoLayout& supportedLayouts,
                                                        std::function<void()> onApproved,
                                                        std::function<void()> onRevoked) {
    // Has to come before the loop, which visits only layouts already made. It appends to the list,
    // so call Init once per controller, or a second set of layouts is added.
    InitLayouts(canvas, supportedLayouts);
    // The callbacks are copied and not moved: with a portrait and a landscape layout, a move would
    // leave the second one with empty actions.
    ForEachLayout([&](KivoUserDataRightsGDPRConsentPopupElements& e) { e.Initialize(onApproved, onRevoked); });
}

// ---- GDPR declined

void KivoUserDataRightsGDPRConsentRevokedPopupElements::Initialize(std::function<void()> onGoBack) {
    // The only action of this popup; it has no accept button, so the player can just return from
    // here.
    goBackAction = std::move(onGoBack);
    Wire(backButton, this, &goBackAction);
    SetEnglish(bodyText, GDPR_REVOKED_BODY);
    SetEnglish(backButtonText, GO_BACK);
}

void KivoUserDataRightsGDPRConsentRevokedPopupController::Init(RectTransform* canvas,
                                                               const KivoLayout& supportedLayouts,
                                                               std::function<void()> onGoBack) {
    InitLayouts(canvas, supportedLayouts);
    ForEachLayout([&](KivoUserDataRightsGDPRConsentRevokedPopupElements& e) { e.Initialize(onGoBack); });
}

// ---- CCPA consent

void KivoUserDataRightsCCPAConsentPopupElements::Initialize(std::function<void()> onApproved,
                                                            std::function<void()> onOptOut) {
    consentApprovedAction = std::move(onApproved);
    ccpaOptOutAction = std::move(onOptOut);
    Wire(consentApprovedButton, this, &consentApprovedAction);
    SetEnglish(ccpaBody, CCPA_BODY);
    SetEnglish(consentApprovedText, ACCEPT);
}

void KivoUserDataRightsCCPAConsentPopupElements::OnBodyLinkClicked(const std::string& link) {
    // The opt-out link is handled here and returns early, so that it does not reach the legal
    // pages as well. The comparison is exact, including upper and lower case.
    if (link == TEXT_LINK_CCPA) {
        // Copied for the same reason as in Wire: opening the opt-out may dismiss this popup during
        // the call.
        std::function<void()> action = ccpaOptOutAction;
        DelegateExtensions::InvokeNullCheck(action);
        return;
    }
    // The class name in front is needed; without it the call would come back to this override and
    // never end.
    KivoUserDataRightsConsentPopupElements::OnBodyLinkClicked(link);
}

void KivoUserDataRightsCCPAConsentPopupController::Init(RectTransform* canvas, const KivoLayout& supportedLayouts,
                                                        std::function<void()> onApproved,
                                                        std::function<void()> onOptOut) {
    InitLayouts(canvas, supportedLayouts);
    // The opt-out action is given to each layout too, since each one handles the links of its own
    // body text.
    ForEachLayout([&](KivoUserDataRightsCCPAConsentPopupElements& e) { e.Initialize(onApproved, onOptOut); });
}

// ---- CCPA opt-out

void KivoUserDataRightsCCPAOptOutPopupElements::Initialize(std::function<void()> onGoBack,
                                                           std::function<void()> onAccept) {
    // Both actions have the same type, so the compiler cannot notice if they are swapped. Going
    // back comes first, here and in the controller's Init.
    goBackAction = std::move(onGoBack);
    acceptAction = std::move(onAccept);
    Wire(backButton, this, &goBackAction);
    Wire(acceptButton, this, &acceptAction);
    SetEnglish(bodyText, CCPA_OPT_OUT_BODY);
    SetEnglish(backButtonText, GO_BACK);
    SetEnglish(acceptButtonText, ACCEPT);
}

void KivoUserDataRightsCCPAOptOutPopupController::Init(RectTransform* canvas, const KivoLayout& supportedLayouts,
                                                       std::function<void()> onGoBack, std::function<void()> onAccept) {
    InitLayouts(canvas, supportedLayouts);
    ForEachLayout([&](KivoUserDataRightsCCPAOptOutPopupElements& e) { e.Initialize(onGoBack, onAccept); });
}

// ---- rest of the world

void KivoUserDataRightsROWConsentPopupElements::Initialize(std::function<void()> onApproved) {
    // One button and one action: this popup offers neither a refusal nor an opt-out.
    consentApprovedAction = std::move(onApproved);
    Wire(consentApprovedButton, this, &consentApprovedAction);
    SetEnglish(restOfWorldBody, ROW_BODY);
    SetEnglish(consentApprovedText, ACCEPT);
}

void KivoUserDataRightsROWConsentPopupController::Init(RectTransform* canvas, const KivoLayout& supportedLayouts,
                                                       std::function<void()> onApproved) {
    InitLayouts(canvas, supportedLayouts);
    // The layouts are still hidden after this; ShowView, through UpdateView, turns on those that
    // match the current orientation.
    ForEachLayout([&](KivoUserDataRightsROWConsentPopupElements& e) { e.Initialize(onApproved); });
}
