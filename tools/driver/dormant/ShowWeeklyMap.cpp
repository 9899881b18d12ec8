// The weekly level map for `show` and the tour, opened through the UI manager as the weekly events
// open it: from the table's button at the level the week has reached (`show weeklyMap`), or after a
// won weekly deal, the level won celebrated before the walk to the next (`show weeklyBadgeEarned`:
// the third level, a badge level, has just been won).
#include <string>

#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/render/Camera.h"
#include "events/framework/maps/screens/KivoSagaMapScreenController.h"
#include "events/framework/maps/scroller/KivoSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scrollview/KivoSagaMapWorldSpaceScrollView.h"
#include "events/framework/maps/world/KivoSagaMapWorldSpaceController.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
// The weekly event stands aside while the events hub runs, so a tour that lays every feature lays
// these screens without the hub and the timed events under it.
constexpr const char* kGates = R"({"_args": ["--dormant", "weekly"], "_apart": ["events"]})";

bool OpenWeeklyMap(DriveShowContext& c, bool badgeEarned) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    if (!ui) return c.Fail("the app has no UI manager");
    if (!weekly) return c.Fail("the weekly events are not laid (--dormant weekly)");
    if (!KivoWeeklyEventsManager::IsFeatureAvailable())
        return c.Fail("the weekly events are off while the events hub is laid");
    if (!ui->GetWeeklyEventSagaMapWorldSpaceController()) return c.Fail("the weekly events have no map");
    if (weekly->dealsInCurrentEvent < 4) return c.Fail("the week has too few deals for a map");
    // A user who keeps the events switched on, past the new-user week.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    weekly->ForceDelayedStartHasPassed();
    ui->DismissSagaMap();
    c.frames(2);

    if (!badgeEarned) {
        // Three levels of the week won; the map opens on the fourth.
        while (weekly->dealsCompleted < 3) weekly->OnDealComplete();
        ui->ShowWeeklyEventsPopup();
        c.frames(30);
    } else {
        // The third win is the one celebrated: two before it, then the game-won step of the third.
        while (weekly->dealsCompleted < 2) weekly->OnDealComplete();
        weekly->OnDealComplete();
        ui->ShowWeeklyEventsGameWonPopup({}, {});
        c.frames(1);
    }
    c.out["level"] = weekly->highestUnlockedLevel();
    c.out["deals"] = weekly->dealsInCurrentEvent;
    // Where the strip lies in the world against its camera's view, to check the scroll area's measure.
    KivoSagaMapWorldSpaceController* map = ui->GetWeeklyEventSagaMapWorldSpaceController();
    KivoSagaMapProceduralVerticalScroller* strip =
        map->sagaMapWorldSpaceScrollView ? map->sagaMapWorldSpaceScrollView->scroller.get() : nullptr;
    if (strip && map->sagaMapCamera) {
        const Rect area = strip->scrollRect();
        const Camera& camera = *map->sagaMapCamera;
        const Vector3 centre = camera.transform().position();
        const float height = camera.orthographicSize * 2;
        c.out["scrollRect"] = {area.x, area.y, area.width, area.height};
        c.out["cameraView"] = {centre.x - height * camera.aspect() / 2, centre.y - height / 2, height * camera.aspect(),
                               height};
    }
    return ui->IsSagaMapEnabled() || c.Fail("the weekly map screen did not open");
}
}  // namespace

CORVANE_DRIVE_SHOW(weeklyMap, "weekly", kGates, kClosePages,
                   [](DriveShowContext& c) { return OpenWeeklyMap(c, false); });
CORVANE_DRIVE_SHOW(weeklyBadgeEarned, "weekly", kGates, kClosePages,
                   [](DriveShowContext& c) { return OpenWeeklyMap(c, true); });
