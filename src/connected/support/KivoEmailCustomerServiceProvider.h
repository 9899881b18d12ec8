#pragma once
#include "connected/support/KivoCustomerServiceBase.h"
#include "engine/base/Ref.h"

/// Support by e-mail: the mail form opens addressed to the support address of the settings
/// (`support.email`), with the support facts in its body.
class KivoEmailCustomerServiceProvider : public KivoCustomerServiceBase {
    CORVANE_OBJECT(KivoEmailCustomerServiceProvider, KivoCustomerServiceBase)
  public:
    static Ref<KivoEmailCustomerServiceProvider> instance();

    void ShowFaqs() override {}
    void ShowFaqSection(const std::string&) override {}
    bool HasFaqs() override { return false; }
    void ContactUs() override;
    void ReceivedCustomerServiceResponseNotification(int) override {}
    void ViewedResponse() override {}

    /// The game creates its data center here.
    virtual void DoFirstUpdate() = 0;
    virtual std::string GetEmailBody();

    /// The "mailto:" link ContactUs opens; subject and body escaped as URI data.
    std::string ContactUsLink();
    static std::string SupportEmailAddress();

  protected:
    void OnCreated() override;
};
