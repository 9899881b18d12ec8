/*
 * Declares the popups as pairs: an elements class holds the labels, buttons and callbacks of one
 * layout, and a controller built on the shared template adds an Init taking the canvas, the
 * supported layouts and the same callbacks. The shared base reaches into a layout through
 * protected virtuals: all five popups override BodyText, and the two that lead back to an earlier
 * popup also override BackAction. The callbacks are std::function fields that stay empty until
 * set, and calling an empty one throws std::bad_function_call, so test them before a direct call.
 */
#pragma once
#include <functional>
#include <string>

#include "services/datarights/consent/KivoUserDataRightsConsentPopupController.h"

// Forward declarations are enough for the Ref members below; a source file that calls into a label
// or button has to include the engine header itself.
class Button;
class Label;

/// The five launch consent popups, each a controller over its layout class. Their texts are the
/// English ones whatever the device's language.

// ---- GDPR consent: accept or decline

class KivoUserDataRightsGDPRConsentPopupElements : public KivoUserDataRightsConsentPopupElements {
    CORVANE_OBJECT(KivoUserDataRightsGDPRConsentPopupElements, KivoUserDataRightsConsentPopupElements)
  public:
    Ref<Label> gdprBody;
    Ref<Button> consentApprovedButton;
    Ref<Label> consentApprovedText;
    Ref<Button> consentRevokedButton;
    Ref<Label> consentRevokedText;
    std::function<void()> consentApprovedAction;
    std::function<void()> consentRevokedAction;

    // Both parameters have the same type, so the compiler does not notice swapped arguments. The
    // accepting callback comes first, as in the controller's Init.
    void Initialize(std::function<void()> onApproved, std::function<void()> onRevoked);

  protected:
    // Lets the base class work on the body without knowing the field, whose name differs between
    // popups.
    Label* BodyText() const override { return gdprBody.get(); }
};

class KivoUserDataRightsGDPRConsentPopupController
    : public KivoUserDataRightsConsentPopupController<KivoUserDataRightsGDPRConsentPopupElements> {
    CORVANE_OBJECT(KivoUserDataRightsGDPRConsentPopupController, Behaviour)
  public:
    void Init(RectTransform* canvas, const KivoLayout& supportedLayouts, std::function<void()> onApproved,
              std::function<void()> onRevoked);
};

// ---- GDPR consent declined: back to the consent

class KivoUserDataRightsGDPRConsentRevokedPopupElements : public KivoUserDataRightsConsentPopupElements {
    CORVANE_OBJECT(KivoUserDataRightsGDPRConsentRevokedPopupElements, KivoUserDataRightsConsentPopupElements)
  public:
    Ref<Label> bodyText;
    Ref<Button> backButton;
    Ref<Label> backButtonText;
    std::function<void()> goBackAction;

    void Initialize(std::function<void()> onGoBack);

  protected:
    Label* BodyText() const override { return bodyText.get(); }
    // Returns the address of the field and not a copy, so a callback assigned later is seen
    // through the same pointer. The pointer is non-null even while the function is empty, so a
    // caller has to test both, and it is valid only as long as this layout lives.
    const std::function<void()>* BackAction() const override { return &goBackAction; }
};

class KivoUserDataRightsGDPRConsentRevokedPopupController
    : public KivoUserDataRightsConsentPopupController<KivoUserDataRightsGDPRConsentRevokedPopupElements> {
    CORVANE_OBJECT(KivoUserDataRightsGDPRConsentRevokedPopupController, Behaviour)
  public:
    void Init(RectTransform* canvas, const KivoLayout& supportedLayouts, std::function<void()> onGoBack);
};

// ---- CCPA consent: accept, or follow the opt-out link

class KivoUserDataRightsCCPAConsentPopupElements : public KivoUserDataRightsConsentPopupElements {
    CORVANE_OBJECT(KivoUserDataRightsCCPAConsentPopupElements, KivoUserDataRightsConsentPopupElements)
  public:
    // Compare it with the clicked link as a std::string, which compares characters; comparing two
    // char pointers would compare addresses.
    static constexpr const char* TEXT_LINK_CCPA = "CCPA";

    Ref<Label> ccpaBody;
    Ref<Button> consentApprovedButton;
    Ref<Label> consentApprovedText;
    std::function<void()> consentApprovedAction;
    std::function<void()> ccpaOptOutAction;

    void Initialize(std::function<void()> onApproved, std::function<void()> onOptOut);
    // The popup has a single button, so the way to the opt-out runs through a link in the body,
    // which arrives here as a string.
    void OnBodyLinkClicked(const std::string& link) override;

  protected:
    Label* BodyText() const override { return ccpaBody.get(); }
};

class KivoUserDataRightsCCPAConsentPopupController
    : public KivoUserDataRightsConsentPopupController<KivoUserDataRightsCCPAConsentPopupElements> {
    CORVANE_OBJECT(KivoUserDataRightsCCPAConsentPopupController, Behaviour)
  public:
    void Init(RectTransform* canvas, const KivoLayout& supportedLayouts, std::function<void()> onApproved,
              std::function<void()> onOptOut);
};

// ---- CCPA opt-out: accept with the opt-out, or go back

class KivoUserDataRightsCCPAOptOutPopupElements : public KivoUserDataRightsConsentPopupElements {
    CORVANE_OBJECT(KivoUserDataRightsCCPAOptOutPopupElements, KivoUserDataRightsConsentPopupElements)
  public:
    Ref<Label> bodyText;
    Ref<Button> backButton;
    Ref<Label> backButtonText;
    Ref<Button> acceptButton;
    Ref<Label> acceptButtonText;
    std::function<void()> goBackAction;
    std::function<void()> acceptAction;

    // Going back comes first here and accepting second, the reverse of the consent popups above,
    // where the accepting callback leads. The types are equal, so a call copied from there
    // compiles with the two actions exchanged.
    void Initialize(std::function<void()> onGoBack, std::function<void()> onAccept);

  protected:
    Label* BodyText() const override { return bodyText.get(); }
    const std::function<void()>* BackAction() const override { return &goBackAction; }
};

class KivoUserDataRightsCCPAOptOutPopupController
    : public KivoUserDataRightsConsentPopupController<KivoUserDataRightsCCPAOptOutPopupElements> {
    CORVANE_OBJECT(KivoUserDataRightsCCPAOptOutPopupController, Behaviour)
  public:
    void Init(RectTransform* canvas, const KivoLayout& supportedLayouts, std::function<void()> onGoBack,
              std::function<void()> onAccept);
};

// ---- rest of the world: accept

class KivoUserDataRightsROWConsentPopupElements : public KivoUserDataRightsConsentPopupElements {
    CORVANE_OBJECT(KivoUserDataRightsROWConsentPopupElements, KivoUserDataRightsConsentPopupElements)
  public:
    Ref<Label> restOfWorldBody;
    Ref<Button> consentApprovedButton;
    Ref<Label> consentApprovedText;
    std::function<void()> consentApprovedAction;

    // There is nothing to decline and nowhere to go back to, so one callback is enough and
    // BackAction stays as the base class defines it.
    void Initialize(std::function<void()> onApproved);

  protected:
    Label* BodyText() const override { return restOfWorldBody.get(); }
};

class KivoUserDataRightsROWConsentPopupController
    : public KivoUserDataRightsConsentPopupController<KivoUserDataRightsROWConsentPopupElements> {
    CORVANE_OBJECT(KivoUserDataRightsROWConsentPopupController, Behaviour)
  public:
    void Init(RectTransform* canvas, const KivoLayout& supportedLayouts, std::function<void()> onApproved);
};
