#pragma once
#include "connected/support/KivoEmailCustomerServiceProvider.h"
#include "connected/support/KivoHelpshiftProvider.h"

/// Support by e-mail, with the game's support facts in the body.
class CorvaneEmailCustomerServiceProvider : public KivoEmailCustomerServiceProvider {
    CORVANE_OBJECT(CorvaneEmailCustomerServiceProvider, KivoEmailCustomerServiceProvider)
  public:
    void DoFirstUpdate() override;
};

/// Support through the support client, with the game's support facts; a reply badges the
/// settings' support entry until it is viewed.
class CorvaneHelpShiftProvider : public KivoHelpshiftProvider {
    CORVANE_OBJECT(CorvaneHelpShiftProvider, KivoHelpshiftProvider)
  public:
    void ReceivedCustomerServiceResponseNotification(int messageCount) override;
    void ViewedResponse() override;
    void UpdateBadging(bool show);

  protected:
    void OnStart() override;
};
