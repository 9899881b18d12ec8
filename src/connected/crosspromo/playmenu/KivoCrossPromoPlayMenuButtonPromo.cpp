/*
 * Builds the promoted app's store address and checks for its installation, both from the Android
 * package name.
 */
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "platform/DesktopDevice.h"
#include "util/core/KivoUtil.h"

std::string KivoCrossPromoPlayMenuButtonPromo::GetAppStoreLaunchUrl() const {
    // The platform's format string supplies the address and the package name fills its
    // placeholder, so an empty name still yields an address, but one that names no app.
    return Format(KivoUtil::GetAppStoreLaunchUrlFormatString(), androidPackageName);
}

void KivoCrossPromoPlayMenuButtonPromo::LaunchAppStorePage() const {
    const std::string url = GetAppStoreLaunchUrl();
    if (!DesktopDevice::OpenUrl(url)) KivoLogger::LogWarning(Format("No browser could open {0}", url));
}

bool KivoCrossPromoPlayMenuButtonPromo::IsPromoAppInstalled() const {
    return KivoUtil::ApplicationInstalled(androidPackageName);
}
