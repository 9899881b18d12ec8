#include "services/datarights/KivoLegalPages.h"

#include <filesystem>

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Resources.h"
#include "platform/DesktopDevice.h"

namespace {

std::filesystem::path PageFile(std::string_view page, std::filesystem::path& folder) {
    // A page is a plain name in the pages folder, never a path out of it.
    if (page.empty() || page.find('/') != std::string_view::npos || page.find("..") != std::string_view::npos)
        return {};
    // The first root that holds the page wins. The error_code overloads make an unreadable root
    // count as a miss instead of throwing.
    for (const std::string& root : Resources::roots()) {
        std::error_code ec;
        folder = std::filesystem::path(root) / "pages";
        auto file = folder / std::string(page);
        if (std::filesystem::is_regular_file(file, ec)) return std::filesystem::absolute(file, ec);
    }
    return {};
}

}  // namespace

std::string KivoLegalPages::PageUrl(std::string_view page) {
    std::filesystem::path folder;
    auto file = PageFile(page, folder);
    return file.empty() ? std::string() : "file://" + file.string();
}

bool KivoLegalPages::Open(std::string_view page) {
    std::filesystem::path folder;
    auto file = PageFile(page, folder);
    std::error_code ec;
    // A page not found skips OpenUrl and ends in the same warning as a browser that fails.
    if (!file.empty() &&
        DesktopDevice::OpenUrl("file://" + file.string(), std::filesystem::absolute(folder, ec).string()))
        return true;
    KivoLogger::LogWarning(Format("No browser could open the page {0}", page));
    return false;
}

bool KivoLegalPages::OpenForLink(std::string_view link) {
    if (link == "TOS") return Open(TERMS_OF_SERVICE);
    if (link == "PP") return Open(PRIVACY_POLICY);
    // An unknown link fails without a warning, since Open is never reached.
    return false;
}
