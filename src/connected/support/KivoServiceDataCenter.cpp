/*
 * Keeps a list of titled closures about the device, settings, events, tests and online play, and
 * runs them only when a support request is put together. The Populate methods fill the list once
 * through AddServiceDataEntry; RetrieveHelpshiftData and RetrieveEmailData then walk it, pick the
 * entries meant for their channel and call each closure for a fresh value. Whether an optional
 * entry exists is decided while the list is filled, but its value is read at retrieval, so the
 * closures look their managers up again and answer with a placeholder when one is gone. The free
 * functions in the unnamed namespace share those lookups, register the event groups and define the
 * title order used by the email.
 */
#include "connected/support/KivoServiceDataCenter.h"

#include <algorithm>
#include <climits>
#include <set>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/abtests/KivoABTestManager.h"
#include "analytics/events/TreasureDataManager.h"
#include "analytics/qnes/QNESManager.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/env/KivoPlatformSchemeStrings.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "online/TavoOnlineGameManager.h"
#include "online/TavoOnlineGameServiceDataManager.h"
#include "platform/DesktopDevice.h"
#include "platform/JavaBridge.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "util/core/KivoUtil.h"
#include "util/ui/KivoScreen.h"

namespace {
// Entries with this location appear in the metadata map as well as the email body; an entry for a
// single channel names that channel instead.
constexpr auto Both = DeliveryLocation::HelpshiftAndEmail;

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// The pointer may be null, so callers test it before use. Closures call this at retrieval and keep
// no pointer from registration.
KivoGameManagerBase* Manager() { return KivoGameManagerBase::instance().get(); }

// The brain-training group when the type was available at construction, else its switch alone.
// The name and definition id of an event type's running week, its progress and its badges.
template <class TManager>
void AddEventProgressEntries(KivoServiceDataCenter& center, const std::string& title) {
    // Captures nothing, so each entry can hold its own copy. The manager and its event are looked
    // up on every call, which lets the entries follow a change of event without being registered
    // again.
    auto active = [] {
        Ref<TManager> manager = TManager::instance();
        return manager ? manager->activeEvent() : nullptr;
    };
    // A missing event gives "N/A", while an event without a definition still shows its id after an
    // empty name, as in ", ID:7".
    center.AddServiceDataEntry(
        title + " Event",
        [active] {
            auto event = active();
            if (!event) return std::string("N/A");
            auto definition = event->eventDefinition();
            return Format("{0}, ID:{1}", definition ? definition->GetEventName().GetEnglish() : std::string(),
                          event->eventDefinitionId());
        },
        Both);
    // Progress over the number of levels: 3 of 10 reads "3/10".
    center.AddServiceDataEntry(
        title + " Event Progress",
        [active] {
            auto event = active();
            return event ? Format("{0}/{1}", event->GetEventProgress(), event->GetNumberOfLevelsInEvent())
                         : std::string("N/A");
        },
        Both);
}

// Needs only instance() and GetNumRewardsEarned() from the manager. The badge count belongs to the
// manager and not to the running event, so it is still shown when no event is active. The title
// "Travel" gives the entry "Travel Events Num Badges".
template <class TManager>
void AddEventBadgeEntry(KivoServiceDataCenter& center, const std::string& title) {
    center.AddServiceDataEntry(
        title + " Events Num Badges",
        [] {
            Ref<TManager> manager = TManager::instance();
            return manager ? std::to_string(manager->GetNumRewardsEarned()) : std::string("N/A");
        },
        Both);
}

// The holiday group when the type was available at construction, else its switch alone.
void AddHolidayEventEntries(KivoServiceDataCenter& center) {
    // Asked once, at registration. When it fails, the group consists of this one "Off" entry, and
    // the progress and badge titles are absent from the list altogether.
    if (!KivoHolidayEventsManager::IsFeatureAvailable()) {
        center.AddServiceDataEntry(
            "Holiday Events Enabled", [] { return std::string("Off"); }, Both);
        return;
    }
    // A fixed answer: it repeats what the check above found at registration and is not asked again
    // at retrieval.
    center.AddServiceDataEntry(
        "Holiday Events Enabled", [] { return std::string("On"); }, Both);
    AddEventProgressEntries<KivoHolidayEventsManager>(center, "Holiday");
    AddEventBadgeEntry<KivoHolidayEventsManager>(center, "Holiday");
}

// The travel group, with the objective's deal number while one of its deals is played.
void AddTravelEventEntries(KivoServiceDataCenter& center) {
    if (!KivoTravelEventsManager::IsFeatureAvailable()) {
        center.AddServiceDataEntry(
            "Travel Events Enabled", [] { return std::string("Off"); }, Both);
        return;
    }
    // Unlike the holiday switch, this one asks again at each retrieval, so it can turn to "Off"
    // after the group was registered.
    center.AddServiceDataEntry(
        "Travel Events Enabled",
        [] { return std::string(KivoTravelEventsManager::IsFeatureAvailable() ? "On" : "Off"); }, Both);
    AddEventProgressEntries<KivoTravelEventsManager>(center, "Travel");
    // The conditions run from left to right: the manager must exist before its event is asked for,
    // and the deal number is read only while an event deal is being played. Otherwise the entry
    // reads "N/A".
    center.AddServiceDataEntry(
        "Current Travel Event Deal Seed",
        [] {
            Ref<KivoTravelEventsManager> travel = KivoTravelEventsManager::instance();
            return travel && travel->activeEvent() && travel->IsPlayingEventDeal()
                       ? std::to_string(travel->GetCurrentDealNumber())
                       : std::string("N/A");
        },
        Both);
    AddEventBadgeEntry<KivoTravelEventsManager>(center, "Travel");
}

// Written out instead of using the shared progress template, because progress here is counted in
// card and mini-game points against the current tier and not in levels. The event entry itself has
// the same form as the template's.
void AddBrainTrainingEventEntries(KivoServiceDataCenter& center) {
    if (!KivoBrainTrainingEventsManager::IsFeatureAvailable()) {
        center.AddServiceDataEntry(
            "Brain Training Events Enabled", [] { return std::string("Off"); }, Both);
        return;
    }
    auto active = [] {
        Ref<KivoBrainTrainingEventsManager> brain = KivoBrainTrainingEventsManager::instance();
        return brain ? brain->activeEvent() : nullptr;
    };
    center.AddServiceDataEntry(
        "Brain Training Events Enabled",
        [] { return std::string(KivoBrainTrainingEventsManager::IsFeatureAvailable() ? "On" : "Off"); }, Both);
    center.AddServiceDataEntry(
        "Brain Training Event",
        [active] {
            Shared<KivoBrainTrainingEventInstance> event = active();
            if (!event) return std::string("N/A");
            Shared<KivoBrainTrainingEventDefinition> definition = event->eventDefinition();
            return Format("{0}, ID:{1}", definition ? definition->GetEventName().GetEnglish() : std::string(),
                          event->eventDefinitionId());
        },
        Both);
    // With 30 of 50 card points and 2 of 5 mini-game points the text ends "Card: 30/50, MiniGame:
    // 2/5". Without a tier configuration both requirements print as 0, giving "Card: 30/0", and
    // without a rewards status the tier is the name of NONE.
    center.AddServiceDataEntry(
        "Brain Training Event Progress",
        [active] {
            Shared<KivoBrainTrainingEventInstance> event = active();
            if (!event) return std::string("N/A");
            const KivoBrainTrainingEventTierPointsConfig* tier = event->GetCurrentTierPointsConfig();
            Shared<KivoBrainTrainingEventRewardsStatus> status = event->rewardsStatus();
            return Format("Tier: {0}, Card: {1}/{2}, MiniGame: {3}/{4}",
                          EnumName(status ? status->highestCompletedBadgeTier : KivoBrainTrainingEventBadgeTier::NONE),
                          event->cardGamePoints, tier ? tier->cardGamePointsRequired() : 0, event->miniGamePoints,
                          tier ? tier->miniGamePointsRequired() : 0);
        },
        Both);
    // The number is the gameId of the deal on the table, reached through the game logic, whereas
    // the travel entry asks its own manager. It is shown only if the brain-training manager says
    // that an event deal is being played; an ordinary deal gives "N/A".
    center.AddServiceDataEntry(
        "Current Brain Training Event Deal Seed",
        [] {
            Ref<KivoBrainTrainingEventsManager> brain = KivoBrainTrainingEventsManager::instance();
            KivoGameManagerBase* game = Manager();
            KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
            Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
            return brain && deal && brain->IsPlayingEventDeal() ? std::to_string(deal->gameId) : std::string("N/A");
        },
        Both);
    center.AddServiceDataEntry(
        "Brain Training Events Num Badges",
        [] {
            Ref<KivoBrainTrainingEventsManager> brain = KivoBrainTrainingEventsManager::instance();
            return brain ? std::to_string(brain->GetNumRewardsEarned()) : std::string("N/A");
        },
        Both);
}

// The jigsaw group when the type was available at construction, else its switch alone.
void AddJigsawEventEntries(KivoServiceDataCenter& center) {
    // As with the other groups, the result at registration decides whether the entries below exist
    // at all.
    if (!KivoJigsawEventsManager::IsFeatureAvailable()) {
        center.AddServiceDataEntry(
            "Jigsaw Events Enabled", [] { return std::string("Off"); }, Both);
        return;
    }
    auto active = [] {
        Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
        return jigsaw ? jigsaw->activeEvent() : nullptr;
    };
    // Turns a pointer to one of the manager's const counters into an entry closure, so the badge
    // and puzzle counts share one null check. The inner closure copies the member pointer and
    // looks the manager up on each call, so it holds no reference to this function's locals after
    // they are gone.
    auto count = [](int32_t (KivoJigsawEventsManager::*statistic)() const) {
        return [statistic] {
            Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
            return jigsaw ? std::to_string((jigsaw.get()->*statistic)()) : std::string("N/A");
        };
    };
    center.AddServiceDataEntry(
        "Jigsaw Events Enabled", [] { return std::string("On"); }, Both);
    // The name comes from the definition's eventName field, where the shared template calls
    // GetEventName().
    center.AddServiceDataEntry(
        "Jigsaw Event",
        [active] {
            Shared<KivoJigsawEventInstance> event = active();
            if (!event) return std::string("N/A");
            Shared<KivoJigsawEventDefinition> definition = event->eventDefinition();
            return Format("{0}, ID:{1}", definition ? definition->eventName.GetEnglish() : std::string(),
                          event->eventDefinitionId());
        },
        Both);
    center.AddServiceDataEntry(
        "Jigsaw Event Progress",
        [active] {
            Shared<KivoJigsawEventInstance> event = active();
            return event ? Format("{0}/{1}", event->GetEventProgress(), event->GetNumberOfLevelsInEvent())
                         : std::string("N/A");
        },
        Both);
    center.AddServiceDataEntry("Jigsaw Events Num Badges", count(&KivoJigsawEventsManager::GetNumRewardsEarned), Both);
    center.AddServiceDataEntry("Jigsaw Events Num Puzzles Completed",
                               count(&KivoJigsawEventsManager::GetNumPuzzlesCompleted), Both);
}

// Null when there is no manager or it has no settings. The entries built on it then report "Off",
// so that answer can also mean that the settings were not there to read.
KivoUserSettings* Settings() {
    KivoGameManagerBase* gm = Manager();
    return gm ? gm->baseSettings() : nullptr;
}

// Null when the manager or its logic is missing. The entries for deals and styles turn that into
// empty text.
KivoGameLogic* Logic() {
    KivoGameManagerBase* gm = Manager();
    return gm ? gm->gameLogicBase() : nullptr;
}

// Null when either the analytics manager or its data manager is absent. Callers use the pointer at
// once, inside the closure, and do not store it.
TreasureDataManager* EventData() {
    Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
    return analytics && analytics->treasureDataManager ? analytics->treasureDataManager.get() : nullptr;
}

/// The player's own picture has the smallest id.
std::string StyleId(int id) { return id == INT32_MIN ? std::string("Custom") : std::to_string(id); }

// The class is looked up first so that a host without android.os.Build gives empty text and the
// static read is not attempted. The argument must be the name of a static field of that class,
// such as "BRAND".
std::string BuildField(const char* field) {
    return JavaBridge::HasClass("android.os.Build") ? JavaBridge::GetStatic("android.os.Build", field).AsString()
                                                    : std::string();
}

// A missing manager, logic or statistics object counts as 0 games. The "Games Played" entry and
// the "high frequency user" tag both use this function, so they rest on the same number.
int GamesStarted() {
    KivoGameManagerBase* gm = Manager();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    KivoStatistics* statistics = logic ? logic->statisticsBase() : nullptr;
    return statistics ? statistics->GetNumGamesEverStarted() : 0;
}
// Titles in the order a reader expects of a sorted list, as the invariant culture orders text: letters
// by their letter whatever their case ("Country Code" before "CPU Architecture"), spaces and marks
// before digits before letters, and only then lower case before upper case and the bytes themselves.
int TitleWeight(unsigned char c) {
    // The offsets set up bands that do not overlap: other ASCII below 0x80, digits from 0x130 to
    // 0x139, letters from 0x261 to 0x27A, and these bytes from 0x380 to 0x3FF. A changed offset
    // must keep the bands apart, or unlike characters would compare as equal.
    if (c >= 0x80) return 0x300 + c;  // beyond ASCII: after every letter, in byte order
    if (c >= 'a' && c <= 'z') return 0x200 + c;
    // Folds upper case onto lower case: 'C' and 'c' both weigh 0x263.
    if (c >= 'A' && c <= 'Z') return 0x200 + (c - 'A' + 'a');
    if (c >= '0' && c <= '9') return 0x100 + c;
    return c;
}

// Used as the comparison of a standard sort, so it must stay a strict ordering: false for equal
// titles and never true both ways round. It compares weights first, then length, then case. For
// "Country Code" and "CPU Architecture" the first letters tie, then 'o' at 0x26F is below 'p' at
// 0x270, so "Country Code" comes first.
bool TitleBefore(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int x = TitleWeight(static_cast<unsigned char>(a[i])), y = TitleWeight(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    // One title is the beginning of the other, leaving case aside, and the shorter goes first:
    // "Device" before "Device Model".
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached only by titles that differ in case at most. The first place where the case differs
    // decides, so "tags" would come before "Tags", the reverse of byte order.
    for (size_t i = 0; i < n; ++i) {
        const bool lowerA = a[i] >= 'a' && a[i] <= 'z', lowerB = b[i] >= 'a' && b[i] <= 'z';
        if (lowerA != lowerB) return lowerA;
    }
    // Weight and case have agreed at every position by now, so the titles are equal and the result
    // is false, as a strict ordering requires.
    return a < b;
}

}  // namespace

// Stores the closure without running it. Titles are not checked for duplicates here;
// ValidateUniqueKeys reports them. The order of registration does not show in the output unless
// titles repeat, since the map is keyed by title and the email is sorted.
void KivoServiceDataCenter::AddServiceDataEntry(const std::string& title,
                                                KivoServiceData::DataCollection collectionDelegate,
                                                DeliveryLocation deliveryLocation) {
    serviceData_.push_back(KivoServiceData{title, deliveryLocation, std::move(collectionDelegate)});
}

// Meant to run once per object: it appends and clears nothing, so a second call would register
// every title again. The managers behind optional entries must be up before it runs, because one
// that appears later gets no entry.
void KivoServiceDataCenter::PopulateServiceData() {
    // The device.
    AddServiceDataEntry(
        "Device Orientation",
        // The engine's name of the orientation: a wide window stands as its left-hand landscape.
        [] { return std::string(KivoScreen::width() >= KivoScreen::height() ? "LandscapeLeft" : "Portrait"); }, Both);
    AddServiceDataEntry(
        "Screen Resolution", [] { return Format("{0} x {1}", KivoScreen::width(), KivoScreen::height()); }, Both);
    AddServiceDataEntry(
        "Screen DPI", [] { return Format("{0:N2}", KivoUtil::GetScreenDPI()); }, Both);
    // Android counts density relative to 160 dots per inch, so 320 gives "2.00" and 440 gives
    // "2.75".
    AddServiceDataEntry(
        "Density", [] { return Format("{0:N2}", KivoUtil::GetScreenDPI() / 160.0f); }, Both);
    AddServiceDataEntry(
        "Screen Size (inches)", [] { return Format("{0:N2}", KivoUtil::GetScreenDiagonal()); }, Both);
    PopulateApplicationInformation();
    PopulateOperatingSystemInformation();
    PopulateMigrationInformation();
    AddServiceDataEntry(
        "Don't Keep Activities", [] { return std::string(OnOff(KivoUtil::IsDontKeepActivitiesEnabled())); }, Both);
    // Three answers: "Unavailable" when there is no manager or the setting is not offered,
    // otherwise the setting as "On" or "Off".
    AddServiceDataEntry(
        "Fullscreen",
        [] {
            KivoGameManagerBase* gm = Manager();
            if (!gm || !gm->ShouldShowAndroidFullscreenSetting()) return std::string("Unavailable");
            return std::string(OnOff(gm->GetAndroidFullscreenSetting()));
        },
        Both);
    PopulateABTestInformation();
    // The closure captures this object and is stored in its own list, so a copied or moved center
    // would hold a closure that still points to the old one. The tags are joined with commas and
    // no spaces, as in "android,new user". The title has the same text as the provider's TAGS_KEY,
    // and the entry stays out of the email.
    AddServiceDataEntry(
        "tags",
        [this] {
            std::string joined;
            for (const std::string& tag : TagInformation()) joined += (joined.empty() ? "" : ",") + tag;
            return joined;
        },
        DeliveryLocation::Helpshift);
    // Tested at registration to decide whether the entry exists, and again in the closure because
    // the object may be gone by the time the value is read.
    if (KivoFirebaseRemoteConfig::current())
        AddServiceDataEntry(
            "Firebase Remote Config Parameters",
            [] {
                KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
                return remote ? remote->GetFirebaseRemoteConfigInfo() : std::string();
            },
            Both);
}

void KivoServiceDataCenter::PopulateApplicationInformation() {
    AddServiceDataEntry(
        "Engine Version", [] { return Application::version(); }, Both);
    AddServiceDataEntry(
        "Install Date",
        [] {
            KivoGameManagerBase* gm = Manager();
            return gm ? gm->freshInstallDateTime.ToString("MM/dd/yyyy") : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Games Played", [] { return std::to_string(GamesStarted()); }, Both);
    // The main switch is tested first, so the reduced flag counts only while audio is on: audio
    // off with reduced on still reads "Off".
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
    // Registered only if the game logic already exists at this point and offers a dark mode;
    // otherwise the title is absent and does not read "Off".
    if (KivoGameLogic* logic = Logic(); logic && logic->darkModeAvailable())
        AddServiceDataEntry(
            "Dark Mode",
            [] {
                KivoUserSettings* s = Settings();
                return std::string(OnOff(s && s->isDarkModeEnabled));
            },
            Both);
    // Both goal entries depend on this one check at registration. If the manager is missing later,
    // they read "Off".
    if (KivoGoalsManager::IsGoalsEnabled()) {
        AddServiceDataEntry(
            "Goal Animations",
            [] {
                Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
                return std::string(OnOff(goals && goals->goalAnimationsEnabled()));
            },
            Both);
        AddServiceDataEntry(
            "Goal Notifications",
            [] {
                Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
                return std::string(OnOff(goals && goals->goalNotificationsEnabled()));
            },
            Both);
    }
    AddServiceDataEntry(
        "Last Winning Animation", [] { return KivoWinningAnimations::lastAnimationPlayedDescription(); }, Both);
    AddServiceDataEntry(
        "Current Game",
        [] {
            KivoGameLogic* logic = Logic();
            return logic ? logic->currDealDescription() : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Last Game Played",
        [] {
            KivoGameLogic* logic = Logic();
            return logic ? logic->previousDealDescription() : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Last Game Score",
        [] {
            KivoGameLogic* logic = Logic();
            return logic ? logic->lastGameScoreInfo : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Treasure Data UUID",
        [] {
            TreasureDataManager* td = EventData();
            return td ? td->treasureDataUUID() : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Treasure Data Session",
        [] {
            TreasureDataManager* td = EventData();
            return td ? td->currentSessionID() : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Ad Control Version",
        [] {
            Ref<KivoAdManager> ads = KivoAdManager::instance();
            return ads ? ads->GetAdControlVersion() : std::string("N/A");
        },
        Both);
    // The optional tells two cases apart: empty text means that the ad manager has no last
    // networks to report, "N/A" that there is no ad manager.
    AddServiceDataEntry(
        "Last Ad Networks",
        [] {
            Ref<KivoAdManager> ads = KivoAdManager::instance();
            return ads ? ads->GetLastAdNets().value_or(std::string()) : std::string("N/A");
        },
        Both);
    AddServiceDataEntry(
        "QNID",
        [] {
            Ref<KivoAdManager> ads = KivoAdManager::instance();
            return ads ? ads->GetQNXID() : std::string("N/A");
        },
        Both);
    AddServiceDataEntry(
        "QNES Session ID", [] { return QNESManager::instance().GetQNESSessionID(); }, Both);
    AddServiceDataEntry(
        "Language", [] { return Application::systemLanguage(); }, DeliveryLocation::Email);
    AddServiceDataEntry(
        "Card Face",
        [] {
            KivoGameLogic* logic = Logic();
            return logic && logic->CurrentCardFace() ? std::to_string(logic->CurrentCardFace()->UniqueId())
                                                     : std::string();
        },
        Both);
    // Goes through StyleId because a card back may be the player's own picture, whose id INT32_MIN
    // is shown as "Custom". Card face and card spot print their ids unchanged.
    AddServiceDataEntry(
        "Card Back",
        [] {
            KivoGameLogic* logic = Logic();
            return logic && logic->CurrentCardBack() ? StyleId(logic->CurrentCardBack()->UniqueId()) : std::string();
        },
        Both);
    // Follows the same rule as the card back: INT32_MIN reads "Custom", and no logic or no
    // background gives empty text.
    AddServiceDataEntry(
        "Background",
        [] {
            KivoGameLogic* logic = Logic();
            return logic && logic->CurrentBackground() ? StyleId(logic->CurrentBackground()->UniqueId())
                                                       : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Card Spot",
        [] {
            KivoGameLogic* logic = Logic();
            return logic && logic->CurrentCardSpot() ? std::to_string(logic->CurrentCardSpot()->UniqueId())
                                                     : std::string();
        },
        Both);
    AddServiceDataEntry(
        "Store", [] { return std::string("Google"); }, Both);
    AddServiceDataEntry(
        "App Version Full", [] { return KivoUtil::versionFull(); }, Both);
    AddServiceDataEntry(
        "App Identifier", [] { return std::string(DesktopDevice::PACKAGE_NAME); }, DeliveryLocation::Email);
    AddServiceDataEntry(
        "Environment", [] { return std::string(EnumName(EnvironmentType::Prod)); }, Both);
    // With the hub unavailable none of the event titles is registered, not even the "Off"
    // switches; those appear only when the hub is available and a single event type is not.
    if (KivoEventsHubManager::IsFeatureAvailable()) {
        AddHolidayEventEntries(*this);
        AddTravelEventEntries(*this);
        AddBrainTrainingEventEntries(*this);
        AddJigsawEventEntries(*this);
    }
    // The streak is worked out for the moment of retrieval, so a list filled yesterday still gives
    // today's value.
    if (KivoDailyStreakManager::instance())
        AddServiceDataEntry(
            "Current Daily Streak",
            [] {
                Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance();
                return streak ? std::to_string(streak->GetCurrentStreak(KivoDateTime::Now())) : std::string();
            },
            Both);
    if (KivoABTestManager::instance())
        AddServiceDataEntry(
            "ABTests",
            [] {
                Ref<KivoABTestManager> tests = KivoABTestManager::instance();
                return tests ? tests->GetActiveABTestServiceData() : std::string();
            },
            Both);
}

void KivoServiceDataCenter::PopulateOperatingSystemInformation() {
    AddServiceDataEntry(
        "Country Code", [] { return KivoUtil::GetCountryCode(false); }, Both);
    AddServiceDataEntry(
        "Brand", [] { return BuildField("BRAND"); }, Both);
    AddServiceDataEntry(
        "System Time", [] { return KivoDateTime::Now().ToString("G"); }, Both);
    AddServiceDataEntry(
        "Manufacturer", [] { return BuildField("MANUFACTURER"); }, Both);
    AddServiceDataEntry(
        "CPU Architecture", [] { return KivoUtil::GetCPUArchitecture(); }, Both);
    // An absent analytics manager and an empty id both end as empty text here, so both read "No
    // IDFA".
    AddServiceDataEntry(
        "IDFA",
        [] {
            Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance();
            std::string id = analytics ? analytics->advertisingID : std::string();
            return id.empty() ? std::string("No IDFA") : id;
        },
        Both);
    // Sent by email only, like "Device Model", "Language" and "App Identifier", so the metadata
    // map has no key for it.
    AddServiceDataEntry(
        "Android Version", [] { return KivoUtil::GetDeviceOSVersion(); }, DeliveryLocation::Email);
    AddServiceDataEntry(
        "Android SDK", [] { return std::to_string(KivoUtil::GetAndroidSDKVersionInt()); }, Both);
    AddServiceDataEntry(
        "Device Model", [] { return KivoUtil::GetDeviceModel(); }, DeliveryLocation::Email);
    AddServiceDataEntry(
        "Device", [] { return BuildField("DEVICE"); }, Both);
}

// Three titles are registered however many tests are running. The index passed on starts at 0
// while the title starts at 1, so "AB TEST 1" describes index 0. The closure must copy the index,
// because the loop variable no longer exists when the value is read.
void KivoServiceDataCenter::PopulateABTestInformation() {
    for (int index = 0; index < 3; ++index)
        AddServiceDataEntry(
            "AB TEST " + std::to_string(index + 1),
            [index] {
                Ref<KivoABTestManager> tests = KivoABTestManager::instance();
                return tests ? tests->GetDescriptionOfABTest(index) : std::string("(None)");
            },
            Both);
    // Without a test manager this reads "0", which looks the same as a real segment value of 0.
    AddServiceDataEntry(
        "AB Test User Segment",
        [] {
            Ref<KivoABTestManager> tests = KivoABTestManager::instance();
            return std::to_string(tests ? tests->userSegmentValue : 0);
        },
        Both);
}

// The first tag is unconditional, so the list is never empty. The other two are tested
// independently, and a player can have both. All are worked out anew on each call.
std::vector<std::string> KivoServiceDataCenter::TagInformation() {
    std::vector<std::string> tags{"android"};
    KivoGameManagerBase* gm = Manager();
    // The limit is inclusive and counts elapsed time, not calendar days: 7.0 days still earns the
    // tag, 7.1 does not. Without a manager there is no install date, and the tag is left out.
    if (gm && gm->freshInstallDateTime != DateTime::MinValue &&
        (KivoDateTime::Now() - gm->freshInstallDateTime).totalDays() <= 7.0)
        tags.push_back("new user");
    // 500 games are enough; 499 are not.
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
    // Version and date are shown only while the migrated flag is set; for other players both read
    // "N/A", whatever the fields hold.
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

// Runs the closures of this channel at the time of the call, so two calls can give different
// values. Empty values are kept as keys with empty text. If a title occurs twice, the later
// registration overwrites the earlier one.
std::map<std::string, std::string> KivoServiceDataCenter::RetrieveHelpshiftData() {
    std::map<std::string, std::string> data;
    for (const KivoServiceData& entry : serviceData_)
        if (entry.GoesTo(DeliveryLocation::Helpshift)) data[entry._title] = entry.entryData();
    return data;
}

// Sorts first and collects afterwards, so the closures run in title order and not in the order of
// registration. Each entry becomes one line, such as "Density : 2.75", and the body ends with a
// line break unless it is empty.
std::string KivoServiceDataCenter::RetrieveEmailData() {
    std::vector<const KivoServiceData*> entries;
    // The vector holds pointers into the stored list, which avoids copying the closures. No
    // closure may add entries during retrieval, since a growing list could move its elements and
    // leave these pointers dangling.
    for (const KivoServiceData& entry : serviceData_)
        if (entry.GoesTo(DeliveryLocation::Email)) entries.push_back(&entry);
    // Being stable, the sort leaves entries with the same title in the order they were registered.
    // The email prints all of them, whereas the metadata map keeps only the last.
    std::stable_sort(entries.begin(), entries.end(), [](const KivoServiceData* a, const KivoServiceData* b) {
        return TitleBefore(a->_title, b->_title);
    });
    std::string body;
    for (const KivoServiceData* entry : entries) body += Format("{0} : {1}", entry->_title, entry->entryData()) + "\n";
    return body;
}

// Only logs; the list is left as it is. It makes sense after the Populate methods have run, since
// an empty list gives just the two framing messages.
void KivoServiceDataCenter::ValidateUniqueKeys() const {
    Log::Info("Validating Service Keys - Start");
    std::set<std::string> seen;
    // The insertion fails from the second occurrence on, so a title used three times gives two
    // warnings. The location is not considered: an entry for email and one for metadata with the
    // same title are also reported.
    for (const KivoServiceData& entry : serviceData_)
        if (!seen.insert(entry._title).second)
            Log::Warning("KivoServiceDataCenter - Duplicate key detected: " + entry._title);
    Log::Info("Validating Service Keys - Done");
}

// The online entries are appended to the same list after the common ones, so retrieval, sorting
// and the duplicate check treat them alike.
void TavoServiceDataCenter::PopulateServiceData() {
    KivoServiceDataCenter::PopulateServiceData();
    PopulateOnlineGameInformation();
}

void TavoServiceDataCenter::PopulateOnlineGameInformation() {
    using Collect = std::function<std::string(TavoOnlineGameServiceDataManager&)>;
    // "Disabled" without the online manager, "None" for an empty value.
    auto entry = [this](const char* title, Collect collect) {
        // The title is copied into the stored entry, and the closure owns its copy of the
        // collector, so nothing refers to this method's locals after it returns.
        AddServiceDataEntry(
            title,
            [collect] {
                // The manager and its data object are tested before the collector runs, which is
                // why collectors can take a reference and need no null check of their own.
                Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance();
                if (!online || !online->serviceDataManager) return std::string("Disabled");
                std::string text = collect(*online->serviceDataManager);
                return text.empty() ? std::string("None") : text;
            },
            Both);
    };
    entry("Online PlayFab ID", [](TavoOnlineGameServiceDataManager& data) { return data.previousQNXCustomId; });
    entry("Online Backup PlayFab ID",
          [](TavoOnlineGameServiceDataManager& data) { return data.previousBackupCustomId; });
    entry("Online Title ID", [](TavoOnlineGameServiceDataManager& data) { return data.previousEntityId; });
    // Calls the update before reading, as "Online Last Games" does too, so neither entry relies on
    // the other having been collected first.
    entry("Online Current Game", [](TavoOnlineGameServiceDataManager& data) {
        data.UpdateGameInfoForCS();
        return data.RetrieveCurrentGameInfoForCS();
    });
    entry("Online Last Games", [](TavoOnlineGameServiceDataManager& data) {
        data.UpdateGameInfoForCS();
        return data.RetrieveLastGameInfoForCS();
    });
}
