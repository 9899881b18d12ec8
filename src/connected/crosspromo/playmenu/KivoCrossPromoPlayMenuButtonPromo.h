#pragma once
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Sprite;

/// One app promoted on the play menu, as the running app holds it: what the button shows, what
/// a tap does, and the tracking links of the promotion.
class KivoCrossPromoPlayMenuButtonPromo {
  public:
    std::string androidPackageName;
    std::string iOSAppUrl;
    std::string iTunesProductIdentifier;
    Shared<Sprite> appIcon;
    std::string mainText;
    Delegate<void()> clickAction;
    std::string analyticsAppName;
    std::string attributionLinkAndroid;
    std::string qnxClickLinkAndroid;
    std::string qnxImpressionLinkAndroid;
    std::string attributionLinkIOS;
    std::string qnxClickLinkIOS;
    std::string qnxImpressionLinkIOS;
    std::optional<Color> backgroundColor;
    std::optional<Color> downloadButtonColor;
    std::string overrideButtonText;
    Shared<Sprite> secondaryIcon;
    std::string scriptableObjectName;

    explicit KivoCrossPromoPlayMenuButtonPromo(std::string assetName) : scriptableObjectName(std::move(assetName)) {}

    void LaunchAppStorePage() const;
    std::string GetAppStoreLaunchUrl() const;
    const std::string& GetPlatformStoreID() const { return androidPackageName; }
    const std::string& GetScriptableObjectName() const { return scriptableObjectName; }
    bool IsPromoAppInstalled() const;
};
