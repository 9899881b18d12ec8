/*
 * Builds a mailto link from the platform settings, the product name and the data center's facts,
 * and hands it to the desktop's opener. The provider enters itself in a resettable slot when it is
 * created, and instance() reads that slot. Nothing is sent from here; the player's mail program
 * takes over.
 */
#include "connected/support/KivoEmailCustomerServiceProvider.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/base/Url.h"
#include "engine/host/Application.h"
#include "engine/scene/Reflect.h"
#include "platform/DesktopDevice.h"
#include "platform/PlatformSettings.h"

REFLECT(KivoEmailCustomerServiceProvider) { r.OwnNode(false); }

namespace {
Ref<KivoEmailCustomerServiceProvider>& Slot() {
    static Ref<KivoEmailCustomerServiceProvider> slot;
    // The comma expression registers the reset once, on the first call. The lambda must run only
    // later, because it enters Slot again.
    static const bool resets = (StaticReset::Register([] { Slot().reset(); }), true);
    (void)resets;
    return slot;
}
}  // namespace

Ref<KivoEmailCustomerServiceProvider> KivoEmailCustomerServiceProvider::instance() { return Slot(); }

void KivoEmailCustomerServiceProvider::OnCreated() { Slot() = Ref<KivoEmailCustomerServiceProvider>(this); }

std::string KivoEmailCustomerServiceProvider::SupportEmailAddress() {
    return PlatformSettings::current().root()["support"].GetString("email");
}

std::string KivoEmailCustomerServiceProvider::GetEmailBody() {
    // Without a data center the body is empty, and the link is still built.
    return serviceDataCenter ? serviceDataCenter->RetrieveEmailData() : std::string();
}

std::string KivoEmailCustomerServiceProvider::ContactUsLink() {
    // Escaping keeps a space, "&" or line break from cutting a field short: a product called "My
    // Game" gives the subject "My%20Game%20Support".
    return Format("mailto:{0}?subject={1}&body={2}", SupportEmailAddress(),
                  Url::EscapeDataString(Format("{0} Support", Application::productName())),
                  Url::EscapeDataString(GetEmailBody()));
}

void KivoEmailCustomerServiceProvider::ContactUs() {
    // The opener takes the link as one argument, never through a shell.
    if (!DesktopDevice::OpenUrl(ContactUsLink())) KivoLogger::LogWarning("No mail program could open the support mail");
}
