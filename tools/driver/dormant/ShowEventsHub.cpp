// The events hub's screens over the sample events, for `show` and the tour: the hub, every kind of
// event prompt, the reward collection by year, and the table with its events button.
#include "DriveShow.h"
#include "DriveTable.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "dormant/EventsHubSamples.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "engine/ui/controls/ScrollView.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "events/framework/model/KivoIEventInstance.h"
#include "game/logic/CorvaneGameLogic.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoToastManager.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/localization/KivoLocalization.h"

namespace {
// The screens open over the table, how to play closed.
constexpr const char* kClosePages = "wait 5\npages";
constexpr const char* kGates = R"({"_args": ["--dormant", "events"]})";
// The table opener waits for the table to stand still and its prompts to be turned down itself.
constexpr const char* kTableGates = R"({"_args": ["--dormant", "events"], "_settle": 0})";

Ref<KivoEventsHubManager> Hub(DriveShowContext& c) {
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    if (!hub) c.Fail("the events hub is not laid (--dormant events)");
    return hub;
}

std::string Text(const char* key) { return KivoLocalization::Get(LocKey::KivoKey(key)); }

/// The sample event of a definition id.
Shared<KivoIEventInstance> SampleEvent(int id) {
    Ref<SampleEventsManager> samples = SampleEventsManager::instance();
    if (!samples) return {};
    for (const auto& list : {samples->active(), samples->upcoming()})
        for (const auto& instance : list)
            if (instance->eventDefinitionId() == id) return Shared<KivoIEventInstance>(instance);
    return {};
}

/// Runs frames until the table's entrance is over (the dealer's token down, the seats and score boxes
/// still for three quarters of a second) and no toast is up or waiting: a first run's new-goals notice stands just
/// above the bottom bar as it was when it came, which was before the events button showed.
bool WaitForSettledTable(DriveShowContext& c, KivoUIManager& ui) {
    constexpr int kStillFrames = 45, kMostFrames = 20 * 60;
    nlohmann::ordered_json last;
    for (int frame = 0, still = 0; frame < kMostFrames; ++frame) {
        nlohmann::ordered_json table;
        std::string error;
        if (!DriveTable::Read(table, error)) return c.Fail(error);
        // A phase or a trump named changes the boxes' tags, which fade in where the boxes stand.
        nlohmann::ordered_json places = {table["places"]["seats"], table["places"]["boxes"], table["phase"],
                                         table["trump"]};
        still = places == last ? still + 1 : 0;
        last = std::move(places);
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        const CorvaneGameLogic* logic = game ? game->GetGameLogic<CorvaneGameLogic>() : nullptr;
        const KivoToastManager* toasts = ui.toastManager();
        bool toastIdle = !toasts || !toasts->currentToastInfo();
        for (int type = 0; toastIdle && type <= 9; ++type)
            toastIdle = !toasts->IsToastOfTypeInToastQueue(static_cast<KivoToastManager::ToastType>(type));
        if (logic && logic->IntroAnimationFinished && still >= kStillFrames && toastIdle) {
            c.out["settledAfterFrames"] = frame;
            return true;
        }
        c.frames(1);
    }
    return c.Fail("the table did not settle");
}

/// The user's events switch on, the new-user window over: what a user of some weeks sees.
void AsSettledUser(KivoEventsHubManager& hub) {
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings()) settings->eventsEnabled = true;
    hub.RemoveEventLockoutForNewUsers();
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(eventsHub, "events", kGates, kClosePages, {"end"}, [](DriveShowContext& c) {
    Ref<KivoEventsHubManager> hub = Hub(c);
    if (!hub) return false;
    KivoEventsHubController* screen = hub->ShowEventsHub(false, {});
    c.frames(30);
    // The end of the list: the finished event and the one to come.
    if (screen && c.variant == "end") {
        if (KivoEventsHubElements* layout = screen->currentlyDisplayedElement())
            if (layout->hubScrollRect) layout->hubScrollRect->setVerticalNormalizedPosition(0);
        c.frames(10);
    }
    return hub->eventsHubController() || c.Fail("the events hub did not open");
});

CORVANE_DRIVE_SHOW_VARIANTS(eventsPrompt, "events", kGates, kClosePages,
                            ({"endingSoon", "expired", "locked", "newFeature"}), [](DriveShowContext& c) {
                                Ref<KivoEventsHubManager> hub = Hub(c);
                                if (!hub) return false;
                                const std::string& v = c.variant;
                                const int id = v == "endingSoon" ? 2 : v == "locked" ? 3 : v == "newFeature" ? 4 : 1;
                                Shared<KivoIEventInstance> event = SampleEvent(id);
                                if (!event) return c.Fail("no sample event");
                                std::string title = "EVENTS_SAMPLE_PROMPT_NEW_TITLE",
                                            body = "EVENTS_SAMPLE_PROMPT_NEW_BODY";
                                std::string play = "EVENTS_SAMPLE_PLAY_NOW", close = "EVENTS_SAMPLE_LATER";
                                bool timer = true, year = true, decoration = false, checkBox = v.empty();
                                if (v == "endingSoon") {
                                    title = "EVENTS_SAMPLE_PROMPT_ENDING_TITLE";
                                    body = "EVENTS_SAMPLE_PROMPT_ENDING_BODY";
                                } else if (v == "expired") {
                                    title = "EVENTS_SAMPLE_PROMPT_EXPIRED_TITLE";
                                    body = "EVENTS_SAMPLE_PROMPT_EXPIRED_BODY";
                                    play = "EVENTS_SAMPLE_OK";
                                    close.clear();
                                    timer = false;
                                } else if (v == "locked") {
                                    title = "EVENTS_SAMPLE_PROMPT_LOCKED_TITLE";
                                    body = "EVENTS_SAMPLE_PROMPT_LOCKED_BODY";
                                    play = "EVENTS_SAMPLE_UNLOCK";
                                    close = "EVENTS_SAMPLE_CLOSE";
                                    timer = year = false;
                                    decoration = true;
                                } else if (v == "newFeature") {
                                    title = "EVENTS_SAMPLE_PROMPT_FEATURE_TITLE";
                                    body = "EVENTS_SAMPLE_PROMPT_FEATURE_BODY";
                                    play = "EVENTS_SAMPLE_TRY_NOW";
                                    close.clear();
                                    timer = year = false;
                                }
                                auto text = [](const std::string& key) {
                                    return key.empty() ? std::string() : Text(key.c_str());
                                };
                                auto* prompt = hub->ShowEventsPrompt(
                                    text(title), text(body), text(play), text(close), event->GetEventPromptIcon(),
                                    timer, year, event, "SampleEventPrompt", "PlayNow", "TryLater", {}, {}, decoration,
                                    true, checkBox, checkBox ? text("EVENTS_SAMPLE_DO_NOT_SHOW") : std::string(), {},
                                    checkBox ? "PlayNowDoNotShow" : "", checkBox ? "TryLaterDoNotShow" : "");
                                c.frames(40);
                                return prompt || c.Fail("the prompt did not open");
                            });

CORVANE_DRIVE_SHOW_VARIANTS(eventsRewards, "events", kGates, kClosePages, ({"lastYear", "empty"}),
                            [](DriveShowContext& c) {
                                Ref<KivoEventsHubManager> hub = Hub(c);
                                if (!hub) return false;
                                const DateTime now = KivoDateTime::Now();
                                const DateTime year = c.variant == "lastYear" ? now.AddYears(-1)
                                                      : c.variant == "empty"  ? now.AddYears(-3)
                                                                              : DateTime();
                                auto* collection = hub->ShowEventsRewardCollection(year);
                                c.frames(40);
                                return collection || c.Fail("the reward collection did not open");
                            });

CORVANE_DRIVE_SHOW_VARIANTS(
    eventsTable, "events", kTableGates, kClosePages, ({"leftHanded", "toolbarHidden"}), [](DriveShowContext& c) {
        Ref<KivoEventsHubManager> hub = Hub(c);
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        if (!hub || !ui) return hub ? c.Fail("the app has no UI manager") : false;
        AsSettledUser(*hub);
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        if (c.variant == "leftHanded" && game)
            if (KivoUserSettings* settings = game->baseSettings()) settings->handedness.setValue(KivoHandedness::Left);
        hub->UpdatePlayfieldButton();
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton()) {
            // A first start deals the tutorial, where an event that keeps its button off
            // during it (the jigsaw's, the garden's) would hide it: a sample shows instead.
            Ref<SampleEventsManager> samples = SampleEventsManager::instance();
            const CorvaneGameLogic* logic = game ? game->GetGameLogic<CorvaneGameLogic>() : nullptr;
            const Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
            const Shared<KivoIEventInstance>& shown = button->eventToShow();
            if (samples && !samples->active().empty() && shown && deal && deal->type == KivoDealBase::Type::Tutorial &&
                !shown->ShouldShowPlayfieldButtonDuringFTUE())
                button->SetEvent(Shared<KivoIEventInstance>(samples->active().front()));
            button->SetButtonVisible(true);
        }
        if (c.variant == "toolbarHidden") ui->SetToolbarShowing(false);
        c.frames(40);
        if (!WaitForSettledTable(c, *ui)) return false;
        // Prompts that other features lay over the table: the user turns each down with the back key.
        // Once one is turned down, the table is watched a second more for the next. The table is pictured
        // at the user's first card: before it an upcard may still be flying to the dealer's hand and the
        // trump's mark to the cloth's middle, and a laid race asks at that turn.
        auto turnedDown = nlohmann::ordered_json::array();
        bool awaitTurn = true;
        for (int clear = 0, frame = 0; frame < 20 * 60; ++frame) {
            KivoIPresentableUIView* top = ui->GetTopDisplayedView();
            clear = top ? 0 : clear + 1;
            if (awaitTurn) {
                nlohmann::ordered_json table;
                std::string error;
                if (DriveTable::Read(table, error) && table["phase"] == "TrickTaking" && table["turn"] == 0)
                    awaitTurn = false, clear = 0;
            }
            const bool watched =
                turnedDown.empty() && !TavoPodiumCompetitionManager::instance() ? clear >= 1 : clear >= 60;
            if (!top && !awaitTurn && watched) break;
            if (top && frame % 30 == 29) {
                if (auto* view = dynamic_cast<Behaviour*>(top)) turnedDown.push_back(view->node().name());
                top->HandleBackButtonPressed();
            }
            c.frames(1);
        }
        c.out["turnedDown"] = turnedDown;
        if (ui->GetTopDisplayedView()) return c.Fail("a prompt stays over the table");
        KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton();
        if (!button) return c.Fail("the events button was not made");
        c.out["buttonVisible"] = button->IsButtonVisibleForCurrentLayout();
        return button->IsButtonVisibleForCurrentLayout() || c.Fail("the events button is hidden");
    });
