// The garden outside its screen for the tour: its card in the events hub, the new-feature popup
// and the event-started prompt, on the first day of a garden week.
#include <algorithm>

#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "events/framework/hub/screen/KivoEventsHubEventCard.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "ui/manager/KivoUIManager.h"

namespace {

constexpr const char* kGates = R"({"_args": ["--dormant", "events,garden", "--date", "2025-06-10T10:00:01"]})";

Ref<KivoRoyalGardenEventsManager> Ready(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = KivoRoyalGardenEventsManager::instance();
    if (!garden) return (c.Fail("the garden event is not laid (--dormant garden)"), garden);
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    if (!garden->activeEvent())
        return (c.Fail("no garden week runs on this date"), Ref<KivoRoyalGardenEventsManager>());
    return garden;
}

bool OpenNewFeature(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = Ready(c);
    if (!garden) return false;
    if (!garden->CanShowNewFeaturePopup()) return c.Fail("the new-feature popup is not due");
    garden->ShowNewFeaturePopup();
    c.frames(30);
    return true;
}

bool OpenPrompt(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = Ready(c);
    if (!garden) return false;
    if (!KivoEventsHubManager::IsFeatureAvailable()) return c.Fail("the events hub is not laid (--dormant events)");
    if (!garden->AttemptToShowNewEventPrompt()) return c.Fail("the event-started prompt was refused");
    c.frames(30);
    return true;
}

// The week's card among the hub's sample events, with its cans as the card's badge.
bool OpenHub(DriveShowContext& c) {
    Ref<KivoRoyalGardenEventsManager> garden = Ready(c);
    if (!garden) return false;
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!hub || !KivoEventsHubManager::IsFeatureAvailable())
        return c.Fail("the events hub is not laid (--dormant events)");
    hub->RemoveEventLockoutForNewUsers();
    KivoEventsHubController* screen = hub->ShowEventsHub(false, {});
    c.frames(30);
    // The garden's card comes after the samples that end sooner: the list is scrolled to bring it to
    // the middle of the view, as far as the list goes.
    KivoEventsHubElements* layout = screen ? screen->currentlyDisplayedElement() : nullptr;
    ScrollView* scroll = layout ? layout->hubScrollRect.get() : nullptr;
    const KivoIEventInstance* week = garden->activeEvent().get();
    const auto cards = layout ? layout->activeCards() : decltype(layout->activeCards()){};
    for (const auto& [instance, card] : cards) {
        if (instance.get() != week || !card || !scroll || !scroll->content || !scroll->viewport) continue;
        const auto content = scroll->content->GetWorldCorners();
        const auto view = scroll->viewport->GetWorldCorners();
        const auto shown = card->node().transformAs<RectTransform>()->GetWorldCorners();
        const float range = (content[1].y - content[0].y) - (view[1].y - view[0].y);
        const float fromTop = content[1].y - (shown[0].y + shown[1].y) / 2 - (view[1].y - view[0].y) / 2;
        scroll->setVerticalNormalizedPosition(range > 0 ? std::clamp(1 - fromTop / range, 0.0f, 1.0f) : 1.0f);
    }
    c.frames(10);
    return hub->eventsHubController() || c.Fail("the events hub did not open");
}

}  // namespace

CORVANE_DRIVE_SHOW(gardenHub, "events", kGates, "wait 1\npages", OpenHub);
CORVANE_DRIVE_SHOW(gardenNewFeature, "events", kGates, "wait 1\npages", OpenNewFeature);
CORVANE_DRIVE_SHOW(gardenPrompt, "events", kGates, "wait 1\npages", OpenPrompt);
