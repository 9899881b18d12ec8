/*
 * Finds the user's country code and answers yes or no questions about it, and also reports the
 * locale's language and whether the network can be reached. The code comes from the analytics
 * tracker when that is initialised and the caller allows it, otherwise from the Java utilities.
 * The country tests share one normalising step, so "us-ca" is tested as "US".
 */
#include "util/core/KivoUtil.h"
#include "analytics/qnes/QNESManager.h"
#include "engine/base/Utf8.h"
#include "engine/host/Application.h"
#include "platform/JavaBridge.h"

namespace {

// The country for the tests: the part before a hyphen, upper case.
std::string NormalisedCountry(bool useLocaleOnly) {
    std::string code = KivoUtil::GetCountryCode(useLocaleOnly);
    if (size_t hyphen = code.find('-'); hyphen != std::string::npos) code.resize(hyphen);
    return Utf8::ToUpper(code);
}

}  // namespace

std::string KivoUtil::GetCountryCode(bool argUseLocaleOnly) {
    if (!argUseLocaleOnly && QNESManager::instance().IsInitialized()) {
        std::string tracked = QNESManager::instance().GetCountryISOCode();
        if (!tracked.empty()) return tracked;
    }
    // Without the native utilities (tests, a bare host) there is no country to ask for.
    constexpr std::string_view kUtils = "com.quenby.kivonativeandroidutils.KivoUtils";
    if (!JavaBridge::HasClass(kUtils)) return {};
    JavaValue code = JavaBridge::CallStatic(kUtils, "GetUserCountryCode", {argUseLocaleOnly});
    return code.isNull() ? std::string() : code.AsString();
}

std::string KivoUtil::GetLocaleLanguageCode() {
    Shared<JavaObject> locale = JavaBridge::CallStatic("java.util.Locale", "getDefault").AsObject();
    if (!locale) return {};
    return locale->Call("getLanguage").AsString();
}

bool KivoUtil::IsInternetAvailable() {
    return Application::internetReachability() != NetworkReachability::NotReachable;
}

bool KivoUtil::IsCountryInEU(bool argUseLocaleOnly, bool argDefaultReturn) {
    std::string code = NormalisedCountry(argUseLocaleOnly);
    // An unknown country must be turned away before the search below: find returns 0 for an empty
    // code, which would count as a match.
    if (code.empty()) return argDefaultReturn;
    return EU_COUNTRIES.find(code) != std::string_view::npos;
}

bool KivoUtil::IsCountryUS(bool argUseLocaleOnly, bool argDefaultReturn) {
    std::string code = NormalisedCountry(argUseLocaleOnly);
    if (code.empty()) return argDefaultReturn;
    return code == "US";
}

// Passes true, so the tracker is skipped; an unknown country simply gives false.
bool KivoUtil::IsCountryJapan() { return NormalisedCountry(true) == "JP"; }
