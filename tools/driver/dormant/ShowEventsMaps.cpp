// A sample holiday level map for `show` and the tour, driven here as a holiday event's manager
// would drive it: a map of sixty levels with badges, a challenge and a gate every five levels,
// shown plain, with a level being unlocked, and with the unlock ending at the gate.
#include <string>

#include "DriveShow.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/base/Lifetime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/maps/blockers/KivoSagaMapBlockerDefinition.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapDefinitions.h"
#include "events/framework/maps/holiday/KivoHolidayEventsHubSagaMapScreenController.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapConfigData.h"
#include "events/framework/maps/world/KivoEventsHubSagaMapWorldSpaceController.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "events"]})";
// Goes to the config as the map's length and caps the level scrolled to and marked. The levels
// opened below run from 6 to 9, well under it.
constexpr int kTotalLevels = 60;
// Far from the table, so that the map's cameras see only the map.
constexpr Vector3 kMapPlace{1000, 0, 0};

// For keys without placeholders. Texts that carry a level or a countdown call
// KivoLocalization::Get themselves with the extra argument.
std::string Text(const char* key) { return KivoLocalization::Get(LocKey::KivoKey(key)); }

// A string that does not parse as a colour gives white rather than an error, so a mistyped value
// shows up only in the picture.
Color Hex(std::string_view text) { return Color::FromHex(text).value_or(Color::white()); }

/// A gate every five levels, as when rewarded videos can be shown.
class SampleBlockerDefinition : public KivoSagaMapBlockerDefinition {
  public:
    using KivoSagaMapBlockerDefinition::KivoSagaMapBlockerDefinition;
    // MakeConfig passes 5 or 0 for the distance, so 0 is how a variant asks for a map without
    // gates.
    bool IsBlockerEnabled() override { return blockerLevelsDistance > 0; }
};

/// What the sample holiday event keeps between frames: its map and the screen over it.
struct SampleMap : Lifetime {
    // Code that runs on later frames, such as the prompt, the end of the unlock and the update,
    // tests this and the screen before using them, since either can be gone by then.
    Ref<KivoEventsHubSagaMapWorldSpaceController> map;
    Ref<KivoHolidayEventsHubSagaMapScreenController> screen;
    // Held here because ShowBlockerPrompt reads the gate's unblock time from it after MakeConfig's
    // caller has moved on.
    Shared<KivoHolidayEventsSagaMapConfigData> config;
    // Set afresh by each OpenMap; the update at the end of the file works out the time-left label
    // from it.
    DateTime ends;
    // Raised by ShowBlockerPrompt and polled by OpenMap, which holds the "blocked" picture until
    // the prompt is up.
    bool promptShown = false;
};

// One object for the whole run, made on the first call. The map's and the screen's callbacks are
// bound to it rather than to anything local to OpenMap, because they fire after OpenMap's own
// steps have moved on.
SampleMap& Sample() {
    static SampleMap sample;
    return sample;
}

// Makes a new look on each call, so the badge levels do not share one object and one can be
// changed without touching the others.
Shared<KivoEventsHubSagaMapBadgeNodeConfigData> BadgeLook() {
    auto look = MakeShared<KivoEventsHubSagaMapBadgeNodeConfigData>();
    look->badgeSprite = Resources::TryLoad<Sprite>("art/events/maps/nodes/badge");
    look->badgeFillSprite = Resources::TryLoad<Sprite>("art/events/maps/nodes/badge_fill");
    look->badgeLockedSprite = Resources::TryLoad<Sprite>("art/events/maps/nodes/badge_locked");
    look->borderSprite = Resources::TryLoad<Sprite>("art/events/maps/nodes/badge_border");
    look->shadowSprite = Resources::TryLoad<Sprite>("art/events/maps/nodes/node_shadow");
    look->badgeUnlockedColor = Hex("#F2B63D");
    look->badgeLockedColor = Hex("#5B6E8F");
    look->borderColor = Hex("#F2B63D");
    return look;
}

/// A decoration card of the lantern festival: a cream card back with a gold rim, a lantern face.
Shared<SagaMapDecorationNodeConfigData> DecorationLook() {
    auto look = MakeShared<SagaMapDecorationNodeConfigData>();
    look->baseColor = Hex("#FBF6EA");
    look->ringColor = Hex("#F2B63D");
    look->shadowColor = Hex("#17233B66");
    look->centerSpriteColor = Hex("#F3E6C6");
    look->lockColor = Hex("#5B6E8F");
    look->outlineLockedColor = Hex("#8FA3B8");
    look->outlineAchievedColor = Hex("#2FA866");
    look->outlineInProgressColor = Hex("#F2B63D");
    look->nodeCompleteIconColor = Hex("#2FA866");
    look->nodeInCompleteIconColor = Hex("#5B6E8F");
    look->cardBackSpriteColor = Hex("#E9DCC0");
    look->cardBackOutlineColor = Hex("#F2B63D");
    return look;
}

// Builds the whole look of the map for one opening. With gates false the blocker definition is
// still made, but with distance 0, so code that reads config->blockerDefinition finds an object
// whose IsBlockerEnabled answers false.
Shared<KivoHolidayEventsSagaMapConfigData> MakeConfig(KivoEventsHubSagaMapWorldSpaceController* map, bool gates) {
    MapPathConfigData path;
    path.pathBaseColor = Hex("#E9DDC2");
    path.pathFillColor = Hex("#F2B63D");
    auto blocker = MakeShared<SampleBlockerDefinition>(gates ? 5 : 0, BlockerExclusionMode::SkipPosition,
                                                       std::vector<BlockerExcludeRange>{});
    auto config = MakeShared<KivoHolidayEventsSagaMapConfigData>(
        Ref<KivoEventsHubSagaMapWorldSpaceController>(map),
        DataAsset::Load<KivoEventsHubSagaMapDefinitions>("data/events/maps/HolidaySagaMapDefinitions"), path, blocker,
        kTotalLevels);
    // A reference into the config: the colours below are written straight to it, with nothing to
    // assign back.
    HolidayEventBaseNodeConfigData& plain = config->baseNodeConfigData;
    plain.nodeBaseColor = Hex("#FBF6EA");
    plain.nodeRingColor = Hex("#F2B63D");
    plain.nodeShadowColor = Hex("#17233B66");
    plain.nodeLockColor = Hex("#5B6E8F");
    plain.nodeOutlineLockedColor = Hex("#8FA3B8");
    plain.nodeOutlineAchievedColor = Hex("#2FA866");
    plain.nodeOutlineInProgressColor = Hex("#F2B63D");
    HolidayEventChallengeNodeConfigData& challenge = config->challengeNodeLevelConfigData;
    challenge.nodeBaseColor = Hex("#FDE7E4");
    challenge.nodeRingColor = Hex("#D9483B");
    challenge.nodeShadowColor = Hex("#17233B66");
    challenge.nodeLockColor = Hex("#7A3B35");
    challenge.nodeOutlineLockedColor = Hex("#B98A84");
    challenge.nodeOutlineAchievedColor = Hex("#2FA866");
    challenge.nodeOutlineInProgressColor = Hex("#D9483B");
    // Badge, decoration and challenge levels are kept apart: no number is in two of the lists.
    // OpenMap's "decoration" variant relies on 8 being a decoration level, and "unlock" on 9 being
    // a challenge.
    for (int level : {10, 20, 30, 40, 50}) config->badgeNodeLevelConfigData[level] = BadgeLook();
    for (int level : {8, 17, 26}) config->decorationNodeLevelConfigData[level] = DecorationLook();
    config->backgroundSprite = Resources::TryLoad<Sprite>("art/events/maps/eventsHub/background_shore_wide");
    // Stands after the badge and decoration levels are entered and before the challenge levels are
    // added; keep that order when adding another kind of node.
    config->UpdateSpecialNodeLocations();
    // The challenge levels a holiday event would name.
    config->AddChallengeNodeLocations({9, 14});
    return config;
}

KivoEventsHubSagaMapScreenThemeConfig Theme() {
    KivoEventsHubSagaMapScreenThemeConfig theme;
    theme.headerColor = Hex("#17233B");
    theme.footerColor = Hex("#17233B");
    theme.subHeaderColor = Hex("#2A3857");
    theme.homeButtonColor = Hex("#F1E9D8");
    theme.progressionBarColor = Hex("#0C1526");
    theme.dividerColor = Hex("#F2B63D");
    return theme;
}

// Used both when the screen opens and when an unlock ends, so the button reads the same way in
// both.
std::string PlayText(int level) { return KivoLocalization::Get(LocKey::KivoKey("EVENTS_MAP_SAMPLE_PLAY"), level); }

/// The experience of a player who has won the rounds of the levels behind the one reached, so that the
/// map's bar does not stand at the very start of the first player level.
void GiveExperienceOfLevelsWon(int level) {
    // Tops the total up to what the wins would have earned and never lowers it. If a win gave 100,
    // level 7 would stand for six wins, 600 in all: a player with 250 gets 350, and opening the
    // map again adds nothing.
    Ref<KivoProgressionManager> progression = KivoProgressionManager::instance();
    // Level 1 has no wins behind it, and a level below it would turn into a huge number in the
    // unsigned cast that follows.
    if (!progression || level <= 1) return;
    const uint64_t earned = static_cast<uint64_t>(level - 1) * progression->GetExpEarnedOnGameWon(nullptr);
    const uint64_t total = progression->GetTotalPlayerExp();
    // The comparison comes first because both values are unsigned: with a total above the earned
    // amount the subtraction would wrap around.
    if (total < earned) progression->AddExpToPlayer(static_cast<uint32_t>(earned - total), false, true);
}

/// The gate's prompt: what a holiday event shows when the player reaches a closed level.
void ShowBlockerPrompt() {
    // The map calls this through the callback given to Configure.
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    SampleMap& sample = Sample();
    // Returning here leaves promptShown false, so OpenMap then waits out its full count of frames.
    if (!hub || !sample.map) return;
    sample.promptShown = true;
    const int level = sample.map->currentDisplayedLevel;
    // The gate's countdown, as its timer on the map shows it.
    TimeSpan left = sample.config && sample.config->blockerDefinition
                        ? sample.config->blockerDefinition->blockerUnblockTime() - KivoDateTime::Now()
                        : TimeSpan();
    // A gate whose time has already passed shows 00:00:00 instead of negative figures.
    if (left.ticks() < 0) left = TimeSpan();
    // Total hours, not the hours of the day, so a wait of 26 hours would read 26 and not 02. The
    // 3725 seconds set for the "blocked" variant are 01:02:05, less the time the unlock took to
    // play.
    const std::string countdown =
        Format("{0:00}:{1:00}:{2:00}", static_cast<int>(left.totalHours()), left.minutes(), left.seconds());
    hub->ShowEventsPrompt(KivoLocalization::Get(LocKey::KivoKey("EVENTS_MAP_SAMPLE_GATE_TITLE"), level),
                          KivoLocalization::Get(LocKey::KivoKey("EVENTS_MAP_SAMPLE_GATE_BODY"), countdown),
                          Text("EVENTS_MAP_SAMPLE_GATE_WATCH"), Text("EVENTS_MAP_SAMPLE_GATE_LATER"),
                          Resources::TryLoad<Sprite>("art/events/hub/samples/lantern"), false, false, {},
                          "SampleMapGatePrompt", "WatchVideo", "Later", {}, {}, false, true, false, {}, {}, "", "");
}

// Replaces any earlier sample map, then builds in order: map, config, level, screen, and last
// either a map at rest or an unlock in motion. It runs frames itself, so callbacks and the update
// below can run before it returns.
bool OpenMap(DriveShowContext& c, const std::string& variant) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    SampleMap& sample = Sample();
    // A second `show` in the same run finds the last screen still recorded here. It is dismissed,
    // and two frames pass, before the new map and screen take its place in the sample.
    if (sample.screen) ui->DismissViewImmediately(sample.screen.get());
    c.frames(2);

    // These three variants start one level back and travel to the level; the others open standing
    // on it.
    const bool unlock = variant == "unlock" || variant == "blocked" || variant == "decoration";
    // Cleared before the new map exists; a value left true by an earlier "blocked" run would end
    // the wait for the prompt at once.
    sample.promptShown = false;
    // Level 6 is the first beyond a gate five levels in, 9 is a challenge and 8 a decoration card,
    // as MakeConfig places them. The plain map stands at 7, an ordinary level.
    const int level = variant == "blocked" ? 6 : variant == "unlock" ? 9 : variant == "decoration" ? 8 : 7;

    Node* made = Instantiate(Template::Load("events/maps/holiday/WorldMap"), nullptr);
    auto* map = made ? made->GetComponent<KivoEventsHubSagaMapWorldSpaceController>() : nullptr;
    if (!map) return c.Fail("the map did not load");
    made->transform().setPosition(kMapPlace);
    // Ties the map's life to its screen, so dismissing the screen at the next opening takes the
    // old map along.
    map->destroyOnViewDismissed = true;
    sample.map = Ref<KivoEventsHubSagaMapWorldSpaceController>(map);
    // "unlock" and "decoration" get no gates, so nothing closes the level they travel to.
    sample.config = MakeConfig(map, variant == "blocked" || variant.empty() || variant == "plain");
    sample.ends = KivoDateTime::Now().AddDays(3).AddHours(4);

    // Set ahead of Configure and the level updates, so the map knows from the start that the step
    // to this level is still to be played.
    map->isUnlockNextLevelTransitionInProgress = unlock;
    map->Configure(sample.config, level, {}, {&Sample(), [] { ShowBlockerPrompt(); }}, ui->GetUiRoot());
    if (variant == "blocked") {
        // The deal just won reaches the gate: it counts down from an hour, two minutes and five seconds.
        sample.config->blockerDefinition->SetBlockerLevel(level);
        map->OnDealCompleted(level, KivoDateTime::Now().AddSeconds(3725), level);
    }
    // Comes after the gate has been given its level and time, so the config handed over already
    // holds them.
    map->SetSagaMapConfigData(sample.config);
    map->UpdateSagaMapCurrentLevel(level);
    map->UpdateSagaMapWithCurrentConfig();
    // Done before the screen is made, so its bar starts from the raised experience.
    GiveExperienceOfLevelsWon(level);

    auto* screen = ui->InstantiateMultiLayoutUI<KivoHolidayEventsHubSagaMapScreenController>(
        "events/maps/screens/HolidayMapScreen");
    if (!screen) return c.Fail("the map screen did not load");
    sample.screen = Ref<KivoHolidayEventsHubSagaMapScreenController>(screen);
    screen->Configure(map, Text("EVENTS_MAP_SAMPLE_TITLE"), Theme(), {});
    screen->SetSagaMapUIButtonCallback({}, {&Sample(), [] {
                                                // The manager and the screen are looked up again at
                                                // the press, as OpenMap's locals are long gone by
                                                // then.
                                                if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                                                    if (Sample().screen) ui->DismissView(Sample().screen.get());
                                            }});
    // A level with no entry counts as Normal, so the border comes on for level 9 and stays off for
    // 7.
    screen->SetPlayButtonBorder(
        sample.config->specialNodeLocations.GetOr(level, KivoEventsHubSagaMapNodeButtonBase::NodeType::Normal) ==
        KivoEventsHubSagaMapNodeButtonBase::NodeType::Challenge);
    screen->UpdatePlayButtonText(PlayText(level), map->IsLevelBlocked(level));
    ui->ShowView(screen, {}, {}, true, false, false);

    if (!unlock) {
        map->SetSagaMapToLevel(std::min(level, kTotalLevels), true, true);
        // A closed level shows no marker, since the player does not stand on it yet.
        if (map->IsLevelBlocked(level))
            map->RemoveLevelMarker();
        else
            map->SetSagaMapLevelMarkerToLevel(std::min(level, kTotalLevels), false);
        screen->SetPlayButtonEnabled(true, true, false);
    } else {
        // The play button stays off while the marker travels; the callback at the end of the
        // transition sets it again.
        screen->SetPlayButtonEnabled(false, false, false);
        // For "unlock" the map and marker are put at 8 first, so that the transition has a step
        // from 8 to 9 to show.
        map->SetSagaMapToLevel(level - 1, true, true);
        map->SetSagaMapLevelMarkerToLevel(level - 1, false);
        map->ShowPathToHighestLevelLocked();
        map->TransitionFromLastLevelToCurrentLevel({&Sample(), [] {
                                                        // Input is given back before the checks below, so it
                                                        // returns even when the screen or the map has gone
                                                        // in the meantime.
                                                        if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                                                            ui->EnableInput();
                                                        SampleMap& s = Sample();
                                                        if (!s.screen || !s.map) return;
                                                        // Read from the map at the end of the travel,
                                                        // because the callback captures nothing from
                                                        // OpenMap.
                                                        const int reached = s.map->currentDisplayedLevel;
                                                        const bool blocked = s.map->IsLevelBlocked(reached);
                                                        s.screen->SetPlayButtonEnabled(true, !blocked, false);
                                                        s.screen->UpdatePlayButtonText(PlayText(reached), blocked);
                                                    }});
    }
    c.frames(30);
    if (variant == "blocked") {
        // The gate's prompt comes at the end of the unlock; the picture is of the prompt standing.
        for (int i = 0; i < 600 && !sample.promptShown; ++i) c.frames(1);
        // Gives the prompt time to come to rest. The wait above stops after 600 frames without
        // failing, so this is also reached when no prompt came.
        c.frames(45);
    }
    // Tests the stored reference again, not the local pointer, because many frames have run since
    // the screen was shown.
    return sample.screen || c.Fail("the map screen closed");
}
}  // namespace

// With no variant named, OpenMap gets an empty string and shows the same map as "plain": level 7,
// gates on.
CORVANE_DRIVE_SHOW_VARIANTS(eventsMap, "events", kGates, kClosePages, ({"plain", "unlock", "blocked", "decoration"}),
                            [](DriveShowContext& c) { return OpenMap(c, c.variant); });

// Does the per-frame work a holiday event's manager would do, and nothing until OpenMap has made a
// map.
CORVANE_DORMANT(events, {
                            .update =
                                [](KivoTimeVals timeVals) {
                                    SampleMap& sample = Sample();
                                    if (!sample.map) return;
                                    // Comes before the screen test, so the map keeps moving while
                                    // no screen is recorded, as between its loading and the
                                    // screen's.
                                    sample.map->DoUpdate(timeVals._deltaGameTime, timeVals._deltaRealTime);
                                    if (!sample.screen) return;
                                    const TimeSpan left = sample.ends - KivoDateTime::Now();
                                    const int seconds = static_cast<int>(left.totalSeconds());
                                    // days() and hours() are parts of one span, not totals.
                                    // Moments after opening, 3 days and 4 hours have become 3
                                    // days, 3 hours and 59 minutes, so the label gets 3 and 3.
                                    sample.screen->UpdateTimeLeftLabel(
                                        seconds,
                                        Format("{0} {1}", Text("EVENTS_HUB_ENDS_IN"),
                                               KivoLocalization::Get(LocKey::KivoKey("EVENTS_HUB_TIME_DAYS_HOURS"),
                                                                     left.days(), left.hours())));
                                },
                        });
