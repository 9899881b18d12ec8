// The weekly event's prompts for `show` and the tour, through the UI manager as the weekly manager
// would open them: the new week (`show weeklyPrompt`), last week ended, this one ending soon and a
// blocked level of the map.
#include "DriveShow.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "ui/manager/KivoUIManager.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsPromptController.h"

namespace {
constexpr const char* kClosePages = "wait 5\npages";
// The weekly event stands aside while the events hub runs, so a tour that lays every feature lays
// these screens without the hub and the timed events under it.
constexpr const char* kGates = R"({"_args": ["--dormant", "weekly"], "_apart": ["events"]})";
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(weeklyPrompt, "weekly", kGates, kClosePages, ({"ended", "endingSoon", "blocked"}),
                            [](DriveShowContext& c) {
                                Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
                                Ref<KivoUIManager> ui = KivoUIManager::instance();
                                if (!weekly || !ui) return c.Fail("the weekly events are not laid (--dormant weekly)");
                                // With the events hub laid the weekly events stand aside: a prompt
                                // forced then would tell of a week that never started.
                                if (!KivoWeeklyEventsManager::IsFeatureAvailable())
                                    return c.Fail("the weekly events are off while the events hub is laid");
                                // A user who keeps the events switched on, past the new-user week.
                                if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
                                    if (KivoUserSettings* settings = game->baseSettings())
                                        settings->eventsEnabled = true;
                                weekly->ForceDelayedStartHasPassed();
                                const std::string& v = c.variant;
                                if (v == "ended") {
                                    weekly->shouldShowEndEventPopupForCurrEvent = true;
                                    if (!weekly->AttemptToShowEndEventPrompt()) return c.Fail("no end-event prompt");
                                } else if (v == "endingSoon") {
                                    weekly->hasShownEndingSoonPopupForCurrentEvent = false;
                                    weekly->firebaseEndingSoonPopupTimerSecondsLeft = 7 * 86400;
                                    if (!weekly->AttemptToShowWeeklyEventsEndingSoonPopup())
                                        return c.Fail("no ending-soon prompt");
                                } else if (v == "blocked") {
                                    // The first blocker stands a distance past the first level:
                                    // the week is played up to it.
                                    const int32_t blocker = weekly->currentBlockerLevelDistance + 1;
                                    while (blocker > 1 && weekly->highestUnlockedLevel() < blocker &&
                                           weekly->highestUnlockedLevel() < weekly->dealsInCurrentEvent)
                                        weekly->OnDealComplete();
                                    ui->ShowWeeklyEventSagaMapBlockerPopup(weekly->highestUnlockedLevel());
                                } else {
                                    weekly->shouldShowNewEventPopupForCurrEvent = true;
                                    if (!weekly->AttemptToShowNewEventPrompt()) return c.Fail("no new-event prompt");
                                }
                                c.frames(30);
                                return ui->IsShowingUI<KivoWeeklyEventsPromptController>() ||
                                       c.Fail("the weekly prompt did not open");
                            });
