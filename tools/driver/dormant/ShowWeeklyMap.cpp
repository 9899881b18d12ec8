// The weekly level map for `show` and the tour, as the weekly events would open it: the week's own
// place, levels, badges and decorations from the weekly events manager, shown at the level the
// week has reached (`show weeklyMap`) or with the badge of a level just won being celebrated before
// the walk to the next level (`show weeklyBadgeEarned`).
#include <algorithm>
#include <string>

#include "DriveShow.h"
#include "core/time/KivoDateTime.h"
#include "dormant/Dormant.h"
#include "engine/base/Format.h"
#include "engine/base/Lifetime.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/maps/config/KivoSagaMapConfigData.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "weekly"]})";
// Far from the table and from the events maps, so that the map's cameras see only the map.
constexpr Vector3 kMapPlace{-1000, 0, 0};

std::string Text(const char* key) { return KivoLocalization::Get(LocKey::KivoKey(key)); }

/// What the sample keeps between frames: the weekly map, which outlives its screens, and the screen.
struct WeeklySample : Lifetime {
    Ref<KivoSagaMapWorldSpaceController> map;
    Ref<KivoSagaMapScreenController> screen;
};

WeeklySample& Sample() {
    static WeeklySample sample;
    return sample;
}

std::string PlayText(int level) { return KivoLocalization::Get(LocKey::KivoKey("EVENTS_MAP_SAMPLE_PLAY"), level); }

KivoSagaMapWorldSpaceController* MakeMap(KivoWeeklyEventsManager& weekly, int level) {
    WeeklySample& sample = Sample();
    if (sample.map) Destroy(&sample.map->node());
    Node* made = Instantiate(Template::Load("events/maps/weekly/WorldMap"), nullptr);
    auto* map = made ? made->GetComponent<KivoSagaMapWorldSpaceController>() : nullptr;
    if (!map) return nullptr;
    made->transform().setPosition(kMapPlace);
    sample.map = Ref<KivoSagaMapWorldSpaceController>(map);

    Shared<KivoWeeklyEventDefinition> definition = weekly.GetCurrentEventDefinition();
    auto config = MakeShared<KivoSagaMapWeeklyEventsConfigData>(
        weekly.dealsInCurrentEvent, weekly.dealsToBadgeStatus, weekly.dealsToDecorationNodeStatus,
        weekly.sagaMapDefinitions, definition, definition ? definition->eventResources : nullptr);
    map->Configure(level, config, {});
    map->UpdateSagaMapWithCurrentConfig();
    return map;
}

/// The strip's area is the screen's open area, as the map's camera sees it.
void FitStripToScreen(KivoSagaMapWorldSpaceController& map, KivoSagaMapScreenController& screen) {
    KivoSagaMapProceduralVerticalScroller* scroller =
        map.sagaMapWorldSpaceScrollView ? map.sagaMapWorldSpaceScrollView->scroller.get() : nullptr;
    KivoSagaMapScreenElements* layout = screen.currentlyDisplayedElement();
    if (!scroller || !map.sagaMapCamera || !layout || !layout->scrollArea) return;
    Canvas::ForceUpdateCanvases();
    const auto corners = layout->scrollArea->GetWorldCorners();
    const Vector3 low = map.sagaMapCamera->ScreenToWorldPoint({corners[0].x, corners[0].y, 0});
    const Vector3 high = map.sagaMapCamera->ScreenToWorldPoint({corners[2].x, corners[2].y, 0});
    scroller->setScrollRect({low.x, low.y, high.x - low.x, high.y - low.y});
}

bool OpenWeeklyMap(DriveShowContext& c, bool badgeEarned) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    if (!weekly || !KivoWeeklyEventsManager::IsFeatureAvailable()) return c.Fail("the weekly events are off");
    if (weekly->dealsInCurrentEvent < 4) return c.Fail("the week has too few deals for a map");
    WeeklySample& sample = Sample();
    if (sample.screen) ui->DismissViewImmediately(sample.screen.get());
    c.frames(2);

    // The sample week has three deals won; the badge celebration is of the third, a badge level.
    const int deals = weekly->dealsInCurrentEvent;
    const int won = std::min(3, deals - 1);
    const int reached = won + 1;
    KivoSagaMapWorldSpaceController* map = MakeMap(*weekly, reached);
    if (!map) return c.Fail("the weekly map did not load");
    map->isUnlockNextLevelTransitionInProgress = badgeEarned;

    auto* screen = ui->InstantiateMultiLayoutUI<KivoSagaMapScreenController>("events/maps/screens/WeeklyMapScreen");
    if (!screen) return c.Fail("the weekly map screen did not load");
    sample.screen = Ref<KivoSagaMapScreenController>(screen);
    screen->Configure(map, {});
    FitStripToScreen(*map, *screen);
    screen->UpdatePlayButtonText(PlayText(reached), map->IsLevelBlocked(reached));
    ui->ShowView(screen, {}, {}, true, false, false);

    if (!badgeEarned) {
        screen->SetSagaMapToLevel(std::min(reached, deals), true, true);
        screen->SetSagaMapLevelMarkerToLevel(std::min(reached, deals));
        screen->SetPlayButtonEnabled(true, true);
        c.frames(30);
        return sample.screen || c.Fail("the weekly map screen closed");
    }

    ui->DisableInput();
    screen->SetPlayButtonEnabled(false, true);
    map->SetSagaMapToLevel(std::min(won, deals), true, true);
    map->SetSagaMapLevelMarkerToLevel(std::min(won, deals), false);
    map->ShowPathToHighestLevelLocked();
    const std::string year = Format("{0}", weekly->currentEventStartDate().year());
    screen->AttemptShowBadgeEarnedAnimation(
        won, weekly->GetCurrentEventDefinition(), weekly->weeklyEventsData, weekly->GetBadgeStatusForLevel(won),
        weekly->eventCompleted(), year,
        {&Sample(), [](bool) {
             WeeklySample& s = Sample();
             if (!s.map) return;
             s.map->TransitionFromLastLevelToCurrentLevel({&Sample(), [] {
                                                               WeeklySample& done = Sample();
                                                               if (done.screen)
                                                                   done.screen->SetPlayButtonEnabled(true, true);
                                                               if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                                                                   ui->EnableInput();
                                                           }});
         }});
    c.frames(1);
    return sample.screen || c.Fail("the weekly map screen closed");
}
}  // namespace

CORVANE_DRIVE_SHOW(weeklyMap, "weekly", kGates, kClosePages,
                   [](DriveShowContext& c) { return OpenWeeklyMap(c, false); });
CORVANE_DRIVE_SHOW(weeklyBadgeEarned, "weekly", kGates, kClosePages,
                   [](DriveShowContext& c) { return OpenWeeklyMap(c, true); });

CORVANE_DORMANT(weekly, {
                            .update =
                                [](KivoTimeVals timeVals) {
                                    WeeklySample& sample = Sample();
                                    if (!sample.map) return;
                                    sample.map->DoUpdate(timeVals._deltaGameTime, timeVals._deltaRealTime);
                                    if (!sample.screen) return;
                                    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
                                    if (!weekly) return;
                                    const TimeSpan left = weekly->nextEventRefreshTime - KivoDateTime::Now();
                                    sample.screen->UpdateTimeLeftLabel(
                                        static_cast<int>(left.totalSeconds()),
                                        Format("{0} {1}", Text("EVENTS_HUB_ENDS_IN"),
                                               KivoLocalization::Get(LocKey::KivoKey("EVENTS_HUB_TIME_DAYS_HOURS"),
                                                                     left.days(), left.hours())));
                                },
                        });
