#pragma once
#include <memory>
#include <string>

#include "ads/library/AdControlTypes.h"

class IAdControl2Client;
class IAdControl2Listener;

/// Picks the client for this run: the device's plug-in on Android, else one that shows nothing.
class AdControl2ClientFactory {
  public:
    static std::shared_ptr<IAdControl2Client> getAdControl2Client(IAdControl2Listener* listener,
                                                                  const std::string& adParamsName,
                                                                  AdControlPlatforms platform, bool test, bool consent,
                                                                  bool gdpr);
};
