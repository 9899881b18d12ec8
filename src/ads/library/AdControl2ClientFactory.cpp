#include "ads/library/AdControl2ClientFactory.h"

#include "ads/library/AndroidAdControl2Client.h"
#include "ads/library/InactiveClient.h"

std::shared_ptr<IAdControl2Client> AdControl2ClientFactory::getAdControl2Client(IAdControl2Listener* listener,
                                                                                const std::string& adParamsName,
                                                                                AdControlPlatforms platform, bool test,
                                                                                bool consent, bool gdpr) {
    // There is no editor build of this app: the platform alone decides.
    if (platform != AdControlPlatforms::Android) return std::make_shared<InactiveClient>();
    // Only this client receives the listener, the parameter name and the flags; the inactive one
    // is built without them, so it gets no facade to report to.
    return std::make_shared<AndroidAdControl2Client>(listener, adParamsName, test, consent, gdpr);
}
