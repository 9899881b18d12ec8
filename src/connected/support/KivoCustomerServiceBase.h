#pragma once
#include <memory>

#include "connected/support/KivoServiceDataCenter.h"
#include "engine/base/Delegate.h"
#include "engine/scene/Behaviour.h"

/// A door to customer support. The concrete game provider owns its data center.
class KivoCustomerServiceBase : public Behaviour {
    CORVANE_OBJECT(KivoCustomerServiceBase, Behaviour)
  public:
    std::unique_ptr<KivoServiceDataCenter> serviceDataCenter;
    /// Raised with the number of new support messages.
    Multicast<void(int)> customerServiceResponseReceived;
    /// Raised when the player opens the support screens.
    Multicast<void()> viewedResponse;

    /// A listener that fails is logged, never passed on.
    void InvokeViewedResponse();

    virtual void ShowFaqs() = 0;
    virtual void ShowFaqSection(const std::string& section) = 0;
    virtual bool HasFaqs() = 0;
    virtual void ContactUs() = 0;
    virtual void ReceivedCustomerServiceResponseNotification(int messageCount) = 0;
    virtual void ViewedResponse() = 0;
};
