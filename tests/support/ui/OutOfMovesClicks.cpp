/*
 * Records popup clicks on their way to the base analytics manager, and points content lookup at
 * the source tree for a guard object's lifetime.
 */
#include "support/ui/OutOfMovesClicks.h"

#include "engine/content/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "platform/DesktopPlugins.h"

AnalyticsParams ClickAnalytics::GetPopupClickedParams(const std::string& popup, const std::string& option) {
    clicks.emplace_back(popup, option);
    return KivoAnalyticsManager::GetPopupClickedParams(popup, option);
}

ShippedContentInReach::ShippedContentInReach() {
    DesktopPlugins::Install();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
}

// Sets fixed relative roots rather than whichever were set before; the plug-ins stay installed.
ShippedContentInReach::~ShippedContentInReach() {
    Resources::SetRoots({"content", "build/content"});
    ContentLoader::instance().Reload();
}

REFLECT(ClickAnalytics) {}
