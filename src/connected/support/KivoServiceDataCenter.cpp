#include "connected/support/KivoServiceDataCenter.h"

#include <algorithm>
#include <set>

#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "util/core/KivoUtil.h"
#include "util/ui/KivoScreen.h"

namespace {
constexpr auto Both = DeliveryLocation::HelpshiftAndEmail;

const char* OnOff(bool on) { return on ? "On" : "Off"; }

KivoGameManagerBase* Manager() { return KivoGameManagerBase::instance().get(); }

KivoUserSettings* Settings() {
    KivoGameManagerBase* gm = Manager();
    return gm ? gm->baseSettings() : nullptr;
}

int GamesStarted() {
    KivoGameManagerBase* gm = Manager();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    KivoStatistics* statistics = logic ? logic->statisticsBase() : nullptr;
    return statistics ? statistics->GetNumGamesEverStarted() : 0;
}
}  // namespace

void KivoServiceDataCenter::AddServiceDataEntry(const std::string& title,
                                                KivoServiceData::DataCollection collectionDelegate,
                                                DeliveryLocation deliveryLocation) {
    serviceData_.push_back(KivoServiceData{title, deliveryLocation, std::move(collectionDelegate)});
}

void KivoServiceDataCenter::PopulateServiceData() {
    // The device.
    AddServiceDataEntry(
        "Device Orientation",
        [] { return std::string(KivoScreen::width() >= KivoScreen::height() ? "Landscape" : "Portrait"); }, Both);
    AddServiceDataEntry(
        "Screen Resolution", [] { return Format("{0} x {1}", KivoScreen::width(), KivoScreen::height()); }, Both);
    AddServiceDataEntry(
        "Screen DPI", [] { return Format("{0:N2}", KivoUtil::GetScreenDPI()); }, Both);
    AddServiceDataEntry(
        "Density", [] { return Format("{0:N2}", KivoUtil::GetScreenDPI() / 160.0f); }, Both);
    AddServiceDataEntry(
        "Screen Size (inches)", [] { return Format("{0:N2}", KivoUtil::GetScreenDiagonal()); }, Both);
    // The app.
    AddServiceDataEntry(
        "Install Date",
        [] {
            KivoGameManagerBase* gm = Manager();
            return gm ? gm->freshInstallDateTime.ToString("MM/dd/yyyy") : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Games Played", [] { return std::to_string(GamesStarted()); }, Both);
    AddServiceDataEntry(
        "Sounds",
        [] {
            KivoUserSettings* s = Settings();
            if (!s || !s->isAudioEnabled) return std::string("Off");
            return std::string(s->isReducedAudioEnabled ? "Reduced" : "On");
        },
        Both);
    AddServiceDataEntry(
        "Reduced Animations",
        [] {
            KivoUserSettings* s = Settings();
            return std::string(OnOff(s && s->isReducedAnimationsEnabled));
        },
        Both);
    AddServiceDataEntry(
        "Store", [] { return std::string("Google"); }, Both);
    AddServiceDataEntry(
        "App Version Full", [] { return KivoUtil::versionFull(); }, Both);
    // TODO(connected): the engine, event, ad, analytics-identity, card-style and device-build entries
    AddServiceDataEntry(
        "Country Code", [] { return KivoUtil::GetCountryCode(false); }, Both);
    PopulateMigrationInformation();
    PopulateABTestInformation();
    AddServiceDataEntry(
        "tags",
        [this] {
            std::string joined;
            for (const std::string& tag : TagInformation()) joined += (joined.empty() ? "" : ",") + tag;
            return joined;
        },
        DeliveryLocation::Helpshift);
}

std::vector<std::string> KivoServiceDataCenter::TagInformation() {
    std::vector<std::string> tags{"android"};
    KivoGameManagerBase* gm = Manager();
    if (gm && gm->freshInstallDateTime != DateTime::MinValue &&
        (KivoDateTime::Now() - gm->freshInstallDateTime).totalDays() <= 7.0)
        tags.push_back("new user");
    if (GamesStarted() >= 500) tags.push_back("high frequency user");
    return tags;
}

void KivoServiceDataCenter::PopulateMigrationInformation() {
    AddServiceDataEntry(
        "Is Migrated Native User",
        [] {
            KivoGameManagerBase* gm = Manager();
            return std::string(gm && gm->isMigratedNativeUser ? "True" : "False");
        },
        Both);
    AddServiceDataEntry(
        "Migration Version",
        [] {
            KivoGameManagerBase* gm = Manager();
            return gm && gm->isMigratedNativeUser ? gm->migratedVersion : std::string("N/A");
        },
        Both);
    AddServiceDataEntry(
        "Migration Date",
        [] {
            KivoGameManagerBase* gm = Manager();
            return gm && gm->isMigratedNativeUser ? gm->migratedDate.ToString("G") : std::string("N/A");
        },
        Both);
}

std::string KivoServiceDataCenter::GetProductName() {
    return Format("{0} Free Version {1}", Application::productName(), KivoUtil::versionFull());
}

std::map<std::string, std::string> KivoServiceDataCenter::RetrieveHelpshiftData() {
    std::map<std::string, std::string> data;
    for (const KivoServiceData& entry : serviceData_)
        if (entry.GoesTo(DeliveryLocation::Helpshift)) data[entry._title] = entry.entryData();
    return data;
}

std::string KivoServiceDataCenter::RetrieveEmailData() {
    std::vector<const KivoServiceData*> entries;
    for (const KivoServiceData& entry : serviceData_)
        if (entry.GoesTo(DeliveryLocation::Email)) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const KivoServiceData* a, const KivoServiceData* b) { return a->_title < b->_title; });
    std::string body;
    for (const KivoServiceData* entry : entries) body += Format("{0} : {1}", entry->_title, entry->entryData()) + "\n";
    return body;
}

void KivoServiceDataCenter::ValidateUniqueKeys() const {
    Log::Info("Validating Service Keys - Start");
    std::set<std::string> seen;
    for (const KivoServiceData& entry : serviceData_)
        if (!seen.insert(entry._title).second)
            Log::Warning("KivoServiceDataCenter - Duplicate key detected: " + entry._title);
    Log::Info("Validating Service Keys - Done");
}

void TavoServiceDataCenter::PopulateServiceData() {
    KivoServiceDataCenter::PopulateServiceData();
    PopulateOnlineGameInformation();
}

void TavoServiceDataCenter::PopulateOnlineGameInformation() {
    // Online play does not exist in this app, so every online fact reads "Disabled".
    // TODO(online): the online game manager's identities and games when it exists
    for (const char* title : {"Online PlayFab ID", "Online Backup PlayFab ID", "Online Title ID", "Online Current Game",
                              "Online Last Games"})
        AddServiceDataEntry(
            title, [] { return std::string("Disabled"); }, Both);
}
