#pragma once
#include <string>
#include <string_view>

/// The terms of service and the privacy policy. This build ships them as pages of its content
/// ("pages/terms-of-service.html", "pages/privacy.html") and opens them in the browser.
class KivoLegalPages {
  public:
    static constexpr std::string_view TERMS_OF_SERVICE = "terms-of-service.html";
    static constexpr std::string_view PRIVACY_POLICY = "privacy.html";

    /// The file:// address of a shipped page, empty when no content folder holds it.
    static std::string PageUrl(std::string_view page);
    /// Opens a shipped page; false (logged as a warning) when it cannot.
    static bool Open(std::string_view page);
    /// What the consent texts' links "TOS" and "PP" open; false for any other link.
    static bool OpenForLink(std::string_view link);
};
