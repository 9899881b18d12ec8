/*
 * Keeps a fixed table of related games with their identifiers per platform, and reports which of
 * them are installed on this device. The table is built once and handed out by reference, and both
 * the identifier matching and the report work from its entries. The report asks the device about
 * each game except this one and sends a single analytics event with the findings.
 */
#include "connected/crosspromo/KivoCrossPromoGameList.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "engine/base/StringUtil.h"
#include "platform/DesktopDevice.h"
#include "platform/JavaBridge.h"
#include "util/core/KivoUtil.h"

KivoCrossPromoGameData::KivoCrossPromoGameData(std::string appName, std::string androidPackageName,
                                               std::string iOSBundleIdentifier, std::string iOSAppUrl,
                                               std::optional<std::string> iOSPaidBundleIdentifier)
    : appName_(std::move(appName)),
      androidPackageName_(std::move(androidPackageName)),
      iOSBundleIdentifier_(std::move(iOSBundleIdentifier)),
      iOSAppUrl_(std::move(iOSAppUrl)),
      iOSPaidBundleIdentifier_(std::move(iOSPaidBundleIdentifier)) {}

// Compares whole identifiers, including case. On Android only the package name counts; elsewhere
// either the regular or the paid bundle matches. For Larkspur, "app.larkspur.ios.paid" matches
// when the Android flag is false and fails when it is true.
bool KivoCrossPromoGameData::MatchesIdentifier(const std::string& identifier, bool isAndroid) const {
    if (isAndroid) return identifier == androidPackageName_;
    if (identifier == iOSBundleIdentifier_) return true;
    // The presence test has to come first, because games without a paid edition hold no value to
    // compare with.
    return iOSPaidBundleIdentifier_ && identifier == *iOSPaidBundleIdentifier_;
}

// The table is a local static: the first call builds it, and C++ guarantees this happens once even
// if threads race. References to it and its entries stay valid until the program shuts down, and
// the order of the rows is the order in which the report asks.
const std::vector<KivoCrossPromoGameData>& KivoCrossPromoGameList::allGames() {
    // The family of card and puzzle games this one belongs to; Corvane itself is among them.
    static const std::vector<KivoCrossPromoGameData> games = {
        {"Corvane", std::string(DesktopDevice::PACKAGE_NAME), "app.corvane.ios", "corvane://", std::nullopt},
        {"Larkspur", "app.larkspur.cards", "app.larkspur.ios", "larkspur://", "app.larkspur.ios.paid"},
        {"Thistledown", "app.thistledown.solitaire", "app.thistledown.ios", "thistledown://", std::nullopt},
        {"Marrowick", "app.marrowick.hearts", "app.marrowick.ios", "marrowick://", std::nullopt},
        {"Quillfen", "app.quillfen.spades", "app.quillfen.ios", "quillfen://", "app.quillfen.ios.paid"},
        {"Brackenmoor", "app.brackenmoor.gin", "app.brackenmoor.ios", "brackenmoor://", std::nullopt},
        {"Ottersand", "app.ottersand.cribbage", "app.ottersand.ios", "ottersand://", std::nullopt},
        {"Fernhollow", "app.fernhollow.freecell", "app.fernhollow.ios", "fernhollow://", "app.fernhollow.ios.paid"},
        {"Wrenmarsh", "app.wrenmarsh.pyramid", "app.wrenmarsh.ios", "wrenmarsh://", std::nullopt},
        {"Cobblegate", "app.cobblegate.mahjong", "app.cobblegate.ios", "cobblegate://", std::nullopt},
        {"Heronvale", "app.heronvale.words", "app.heronvale.ios", "heronvale://", std::nullopt},
        {"Pinebrook", "app.pinebrook.sudoku", "app.pinebrook.ios", "pinebrook://", "app.pinebrook.ios.paid"},
        {"Saltmere", "app.saltmere.rummy", "app.saltmere.ios", "saltmere://", std::nullopt},
        {"Driftwick", "app.driftwick.bridge", "app.driftwick.ios", "driftwick://", std::nullopt},
        {"Emberly", "app.emberly.spider", "app.emberly.ios", "emberly://", std::nullopt},
        {"Gorsefield", "app.gorsefield.klondike", "app.gorsefield.ios", "gorsefield://", std::nullopt},
        {"Hollowmere", "app.hollowmere.tripeaks", "app.hollowmere.ios", "hollowmere://", std::nullopt},
        {"Kestrelby", "app.kestrelby.canasta", "app.kestrelby.ios", "kestrelby://", std::nullopt},
        {"Mistlecombe", "app.mistlecombe.pinochle", "app.mistlecombe.ios", "mistlecombe://", std::nullopt},
        {"Nettlebury", "app.nettlebury.dominoes", "app.nettlebury.ios", "nettlebury://", std::nullopt},
    };
    return games;
}

namespace {
/// A device that cannot be asked has none of the apps.
bool Installed(const std::string& packageId) {
    // The exception is caught for each app separately, so one failed query counts as not installed
    // and the loop goes on to the next game. Exceptions of other types still reach the caller.
    try {
        return KivoUtil::ApplicationInstalled(packageId);
    } catch (const JavaException&) {
        return false;
    }
}
}  // namespace

// Calling this early moves the cost of building the table away from its first real use; the
// returned reference is not needed.
void KivoCrossPromoGameList::Initialize() { allGames(); }

void KivoCrossPromoGameList::SendInstalledGameCheckEvent() {
    const std::string own(DesktopDevice::PACKAGE_NAME);
    AnalyticsParams parameters;
    for (const KivoCrossPromoGameData& game : allGames()) {
        // The table takes its own package name from the same constant, so this skips exactly that
        // row. Otherwise the running game could report itself, and the no-games case below would
        // not be reached.
        if (game.androidPackageName() == own) continue;
        // Only games that are found add a parameter: Quillfen gives "parameter_quillfen" with
        // "Yes", and a missing game is simply left out.
        if (Installed(game.androidPackageName()))
            parameters.Set("parameter_" + Str::ToLowerInvariant(game.appName()), "Yes");
    }
    // Makes sure the event carries at least one parameter. A device where every query failed also
    // ends up here, so this value does not prove that none of the games is present.
    if (parameters.empty()) parameters.Set("parameter_nogames", "Yes");
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "InstalledGameCheck", parameters);
}
