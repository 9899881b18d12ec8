// The community event as a game that shipped it would run it: the timed-event library with the
// community manager under it (content/scenes/Dormant.xml), its four hooks handed to the card-game
// manager as a sub-manager, the game's screen definitions and sound hooks offering the community
// tables, and a sample event whose dates the ad parameters set around today.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "DriveShow.h"
#include "DriveTable.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoIUpdatable.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/storage/KivoPlayerPrefs.h"
#include "core/storage/KivoStorageManager.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflect.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneLazyLoadingDefinitions.h"
#include "game/ui/CorvaneUIManager.h"
#include "liveops/community/KivoCommunityEventAudioHooks.h"
#include "liveops/community/KivoCommunityEventLazyLoadingDefinitions.h"
#include "liveops/community/KivoCommunityEventManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "platform/PlatformSettings.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/results/KivoResultsController.h"

/// The game's screen definitions with the community event's table offered beside its own.
class DormantCommunityLazyLoadingDefinitions : public CorvaneLazyLoadingDefinitions {
    CORVANE_OBJECT(DormantCommunityLazyLoadingDefinitions, CorvaneLazyLoadingDefinitions)
  public:
    Shared<KivoCommunityEventLazyLoadingDefinitions> communityDefinitions;
    const void* GetSubDefinitionOf(const TypeInfo& type) const override {
        if (communityDefinitions && communityDefinitions->typeInfo().IsA(type)) return communityDefinitions.get();
        return CorvaneLazyLoadingDefinitions::GetSubDefinitionOf(type);
    }
};

/// The game's sound hooks with the community event's group offered beside its own.
class DormantCommunityAudioHooks : public CorvaneAudioHooks {
    CORVANE_OBJECT(DormantCommunityAudioHooks, CorvaneAudioHooks)
  public:
    Shared<KivoCommunityEventAudioHooks> communityAudioHooks;
    std::shared_ptr<DataAsset> GetSubHooksOf(const TypeInfo& type) const override {
        if (communityAudioHooks && communityAudioHooks->typeInfo().IsA(type)) return communityAudioHooks.std();
        return CorvaneAudioHooks::GetSubHooksOf(type);
    }
};

REFLECT(DormantCommunityLazyLoadingDefinitions) {
    r.Field("communityDefinitions", &DormantCommunityLazyLoadingDefinitions::communityDefinitions);
}
REFLECT(DormantCommunityAudioHooks) {
    r.Field("communityAudioHooks", &DormantCommunityAudioHooks::communityAudioHooks);
}

namespace {

constexpr const char* SAMPLE_EVENT_ID = "sampleCommunity";

Ref<KivoTimedEventLibraryManager> Library() { return KivoTimedEventLibraryManager::instance(); }
KivoCommunityEventManager* Community() { return KivoCommunityEventManager::Find(); }

/// Hands the game manager's hooks to the library while it lives.
class CommunitySubManager : public Lifetime, public KivoIUpdatable, public KivoISaveable {
  public:
    void DoFirstUpdate() override {
        auto library = Library();
        if (!library) return;
        // Laid after the game manager had loaded: the library reads the store it loaded.
        if (!loaded) {
            loaded = true;
            Ref<KivoStorageManager> storage = KivoStorageManager::instance();
            KivoDictionaryStorage empty;
            KivoPlayerPrefs* prefs = storage ? storage->thePlayerPrefs() : nullptr;
            if (prefs)
                library->LoadMyData(*prefs);
            else
                library->LoadMyData(empty);
        }
        library->DoFirstUpdate();
    }
    void DoUpdate(KivoTimeVals timeVals) override {
        if (auto* library = KivoTimedEventLibraryManager::current()) library->DoUpdate(timeVals);
    }
    void LoadMyData(KivoIStorageReader& reader) override {
        loaded = true;
        if (auto library = Library()) library->LoadMyData(reader);
    }
    void SaveMyData(KivoIStorageWriter& writer) override {
        if (auto library = Library()) library->SaveMyData(writer);
    }

  private:
    bool loaded = false;
};

bool& DrivenByGameManager() {
    static bool driven = false;
    return driven;
}

/// Set by `community soon`: the sample is announced, starting tomorrow, so that its starting-soon
/// prompt comes in the start-up chain. Kept for the rest of the driver's run.
bool& SampleStartsSoon() {
    static bool soon = false;
    return soon;
}

std::string MonthDayYear(const DateTime& date) { return Format("{0}/{1}/{2}", date.month(), date.day(), date.year()); }

/// The sample event's configuration: from two days ago to five days on, or from tomorrow for a week
/// once announced.
std::string SampleConfig() {
    const DateTime today = KivoDateTime::Now().date();
    const bool soon = SampleStartsSoon();
    JsonValue config = JsonValue::MakeObject();
    config.Set("startDate", MonthDayYear(today.AddDays(soon ? 1 : -2)));
    config.Set("endDate", MonthDayYear(today.AddDays(soon ? 8 : 5)));
    config.Set("serverID", 1);
    config.Set("tierRequirements", JsonValue(JsonValue::Array{1, 3, 6}));
    config.Set("helperThresholds", JsonValue(JsonValue::Array{1, 2, 3, 4, 5, 6, 7}));
    config.Set("helperTiers", JsonValue(JsonValue::Array{100000, 10000, 1000, 100}));
    return config.Dump();
}

/// The sample's configuration under the settings' own ad parameters, which still win.
void LaySampleAdParams() {
    const PlatformSettings& now = PlatformSettings::current();
    if (now.saveCipherKey().empty()) return;
    JsonValue params = JsonValue::MakeObject();
    params.Set(Format(KivoCommunityEventDefinition::AD_PARAMS_CONFIG, SAMPLE_EVENT_ID), SampleConfig());
    if (now.adParams().isObject())
        for (const auto& [key, value] : now.adParams().object()) params.Set(key, value);
    JsonValue overlay = JsonValue::MakeObject();
    overlay.Set("adParams", params);
    try {
        PlatformSettings::SetCurrent(PlatformSettings::FromText(now.root().Dump(), overlay.Dump()));
    } catch (const std::exception& e) {
        KivoLogger::LogError(Format("The community event's sample ad parameters could not be laid: {0}", e.what()));
    }
}

/// Offers the community tables through the game's screen definitions and sound hooks.
void OfferCommunityTables() {
    if (Ref<CorvaneUIManager> ui = KivoUIManager::instance().As<CorvaneUIManager>(); ui && ui->wrenPrefabDefs)
        if (!ui->wrenPrefabDefs->typeInfo().IsA(DormantCommunityLazyLoadingDefinitions::StaticType())) {
            auto defs = MakeShared<DormantCommunityLazyLoadingDefinitions>();
            CopyFields(*ui->wrenPrefabDefs, *defs, {});
            defs->communityDefinitions =
                DataAsset::Load<KivoCommunityEventLazyLoadingDefinitions>("dormant/community/LazyLoadingDefinitions");
            ui->wrenPrefabDefs = defs;
        }
    if (Ref<CorvaneAudioManager> audio = CorvaneAudioManager::gameInstance(); audio && audio->audioHooks)
        if (!audio->audioHooks->typeInfo().IsA(DormantCommunityAudioHooks::StaticType())) {
            auto hooks = MakeShared<DormantCommunityAudioHooks>();
            CopyFields(*audio->audioHooks, *hooks, {});
            hooks->communityAudioHooks = DataAsset::Load<KivoCommunityEventAudioHooks>("dormant/community/AudioHooks");
            audio->audioHooks = hooks;
        }
}

void SetUpCommunity(Node&) {
    LaySampleAdParams();
    OfferCommunityTables();
    DrivenByGameManager() = false;
    if (TavoGameManager* game = TavoGameManager::tavoInstance()) {
        game->AddSubManager(MakeShared<CommunitySubManager>());
        DrivenByGameManager() = true;
    }
}

nlohmann::ordered_json Describe(const KivoCommunityEventData& event) {
    nlohmann::ordered_json tiers = nlohmann::ordered_json::array();
    if (const auto* requirements = event.GetTierRequirements())
        for (const auto& tier : *requirements) tiers.push_back(tier.requirementCount);
    return {{"id", event.eventDefinition ? event.eventDefinition->eventId : std::string()},
            {"status", EnumName(event.currentEventStatus)},
            {"variant", event.variantSelected},
            {"wins", event.playerWins},
            {"total", event.serverData.cachedCommunityProgress},
            {"seen", event.serverData.lastViewedCommunityProgress},
            {"tiers", tiers},
            {"tiersCompleted", event.GetNumberOfTiersCompleted()},
            {"ranking", const_cast<KivoCommunityEventData&>(event).GetHelperRankingTopPlayersNumberText(false)},
            {"endPopupSeen", event.hasShownEventEndPopup}};
}

// `community` reports the active event; `community choose ID` joins a side; `community total N` sets
// the community total as an answer of the server would; `community soon` announces the sample as an
// event that starts tomorrow, now and at every later start.
bool CommunityCommand(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    if (args.size() == 1 && args[0] == "soon") {
        SampleStartsSoon() = true;
        // The running event is announced at once; its status only moves on by itself, and the
        // configuration it keeps in the save holds the new dates for the next start.
        KivoCommunityEventManager* running = Community();
        if (Shared<KivoCommunityEventData> event = running ? running->activeEvent : nullptr;
            event && event->eventDefinition && event->eventDefinition->eventId == SAMPLE_EVENT_ID) {
            const std::string config = SampleConfig();
            if (event->eventDefinition->AttemptUpdateConfig(config)) {
                event->hasShownEventStartingSoonPopup = false;
                event->SetTimedEventStatus(static_cast<int>(KivoTimedEventStatus::BeforePlayable));
            }
        }
    }
    KivoCommunityEventManager* manager = Community();
    if (!manager)
        return (error = Format("there is no community event manager ({0} managers under the library)",
                               Library() ? Library()->eventManagers.size() : 0),
                false);
    Shared<KivoCommunityEventData> event = manager->activeEvent;
    if (!args.empty()) {
        if (!event) return (error = "no community event is active", false);
        if (args.size() == 2 && args[0] == "choose") {
            if (!event->GetVariant(args[1])) return (error = "no such side: " + args[1], false);
            manager->OnVariantChosen(args[1]);
        } else if (args.size() == 2 && args[0] == "total") {
            std::optional<int32_t> total = ParseInt(args[1]);
            if (!total || *total < 0) return (error = "usage: community total N", false);
            event->serverData.SetCommunityValue(std::max(*total, event->serverData.cachedCommunityProgress));
        } else if (args.size() != 1 || args[0] != "soon") {
            return (error = "usage: community [choose ID | total N | soon]", false);
        }
    }
    out["events"] = manager->eventList.size();
    out["active"] = event ? Describe(*event) : nlohmann::ordered_json();
    out["toolbar"] = manager->ShouldShowToolbar();
    return true;
}

CORVANE_DORMANT(community, {
                               .setUp = &SetUpCommunity,
                               .firstUpdate =
                                   [] {
                                       if (DrivenByGameManager()) return;
                                       if (auto library = Library()) {
                                           KivoDictionaryStorage empty;
                                           library->LoadMyData(empty);
                                           library->DoFirstUpdate();
                                       }
                                   },
                               .update =
                                   [](KivoTimeVals t) {
                                       if (DrivenByGameManager()) return;
                                       if (auto* library = KivoTimedEventLibraryManager::current())
                                           library->DoUpdate(t);
                                   },
                               .commands = {{"community", &CommunityCommand}},
                               .present = [] { return static_cast<bool>(Library()); },
                           });

// ---------------------------------------------------------------- screens

/// The sample event active and playable, the user on the first side, the total inside the second
/// tier and last seen inside the first; false with the reason when the event is not there.
bool PrepareSample(DriveShowContext& c, Shared<KivoCommunityEventData>& event) {
    KivoCommunityEventManager* manager = Community();
    if (!manager) return c.Fail("run the driver with --dormant community");
    event = manager->activeEvent;
    if (!event) return c.Fail("no community event is active");
    // The first run's own popups stand aside, so the picture shows the event's screen alone.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    auto* variants = event->GetVariants();
    if (event->variantSelected.empty() && variants && !variants->empty())
        manager->OnVariantChosen((*variants)[0].variantId);
    event->playerWins = std::max(event->playerWins, 2);
    event->serverData.SetCommunityValue(std::max(event->serverData.cachedCommunityProgress, 2));
    event->serverData.lastViewedCommunityProgress = 0;
    return true;
}

/// The round goes on without the user: cards may cross the table (the deal, a computer dealer's
/// discard, a trick being gathered) until the user is asked for a move.
bool PlaysOnWithoutUser() {
    nlohmann::ordered_json table;
    std::string error;
    return DriveTable::Read(table, error) && table["turn"] != 0 && table["phase"] != "Finished";
}

bool Open(DriveShowContext& c, KivoCommunityEventPopupType type) {
    KivoCommunityEventManager* manager = Community();
    if (!manager || !manager->ShowPopup(type)) return c.Fail(Format("the {0} popup did not open", type));
    c.frames(40);
    return true;
}

constexpr const char* GATES = R"({"_args": ["--dormant", "community"]})";

CORVANE_DRIVE_SHOW(communityChoice, "community", GATES, "wait 5\npages", [](DriveShowContext& c) {
    KivoCommunityEventManager* manager = Community();
    if (!manager || !manager->activeEvent) return c.Fail("no community event is active");
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    return Open(c, KivoCommunityEventPopupType::Choice);
});

CORVANE_DRIVE_SHOW(communityStartingSoon, "community", GATES, "wait 5\npages", [](DriveShowContext& c) {
    Shared<KivoCommunityEventData> event;
    if (!PrepareSample(c, event)) return false;
    // Two days and a little before its start, as it is shown while it is announced.
    event->eventDefinition->startDate = KivoDateTime::Now().date().AddDays(2);
    event->SetTimedEventStatus(static_cast<int>(KivoTimedEventStatus::BeforePlayable));
    return Open(c, KivoCommunityEventPopupType::StartingSoon);
});

CORVANE_DRIVE_SHOW(communityTimeToPlay, "community", GATES, "wait 5\npages", [](DriveShowContext& c) {
    Shared<KivoCommunityEventData> event;
    return PrepareSample(c, event) && Open(c, KivoCommunityEventPopupType::TimeToPlay);
});

CORVANE_DRIVE_SHOW(communityHub, "community", GATES, "wait 5\npages", [](DriveShowContext& c) {
    Shared<KivoCommunityEventData> event;
    return PrepareSample(c, event) && Open(c, KivoCommunityEventPopupType::Hub);
});

CORVANE_DRIVE_SHOW(communityEnd, "community", GATES, "wait 5\npages", [](DriveShowContext& c) {
    Shared<KivoCommunityEventData> event;
    return PrepareSample(c, event) && Open(c, KivoCommunityEventPopupType::End);
});

CORVANE_DRIVE_SHOW(communityRewardUnlocked, "community", GATES, "wait 5\npages", [](DriveShowContext& c) {
    Shared<KivoCommunityEventData> event;
    if (!PrepareSample(c, event)) return false;
    event->hasShownUnlockedPopupForTier.assign(static_cast<size_t>(event->GetMaximumNumberOfTiers()), false);
    return Open(c, KivoCommunityEventPopupType::RewardUnlocked);
});

// The results screen of a won round in the event: the tiers in place of its header, the time left
// and the ranking before its statistics.
CORVANE_DRIVE_SHOW(communityResults, "community", GATES, "wait 5\npages", [](DriveShowContext& c) {
    Shared<KivoCommunityEventData> event;
    if (!PrepareSample(c, event)) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("there is no UI manager");
    KivoResultsController* screen = ui->ShowResultsUI(false, {});
    if (!screen) return c.Fail("the results screen did not open");
    if (!screen->_modularContents.size()) Community()->ConfigureResultsScreen(nullptr, screen);
    if (screen->_modularContents.empty()) return c.Fail("no community panel was attached");
    c.frames(60);
    return true;
});

// The bar above the toolbar with the event's button and its first message. The message slides out
// once, on the first frame with no view up, and the first deal's settling lays the table out again,
// which puts it away: the picture waits for the settled table and lets the message slide out then.
CORVANE_DRIVE_SHOW(communityBar, "community", GATES, "wait 5\npages\nwait 6", [](DriveShowContext& c) {
    Shared<KivoCommunityEventData> event;
    if (!PrepareSample(c, event)) return false;
    // The bar is pictured over a settled table, once the user is asked for a move.
    for (int frame = 0; frame < 30 * 60 && PlaysOnWithoutUser(); frame += 6) c.frames(6);
    auto library = Library();
    library->UpdateActiveEventStatusIfNeeded();
    if (!library->ShouldShowToolbar()) return c.Fail("the timed-event bar is not wanted");
    c.frames(30);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !ui->timedEventToolbar) return c.Fail("the timed-event bar was not made");
    ui->timedEventToolbar->HandlePlayfieldButtonMessageAnimation();
    c.frames(45);
    return true;
});

}  // namespace
