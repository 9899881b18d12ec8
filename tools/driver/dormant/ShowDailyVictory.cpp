// The end-of-game steps of a daily challenge won today, with the month's first days won before it: the
// crown as it lands on its day in the end-of-game calendar; "meter" once the crown has reached the
// month's meter and the bar has filled to it, before the calendar goes; "trophy" the month trophy's banner.
#include <algorithm>
#include <memory>

#include "DriveShow.h"
#include "DriveTable.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/daily/KivoDailyChallengeVictoryAnimationSequence.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/time/KivoServerTimeManager.h"
#include "core/timers/KivoTimerBase.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"
#include "engine/scene/Node.h"
#include "game/hints/CorvaneHintManager.h"
#include "ui/manager/KivoUIManager.h"

namespace {
// The opener times each step itself: the picture comes right after it, before the banner goes.
constexpr const char* kGates = R"({"_args": ["--dormant", "daily"], "_settle": 0})";

// Ends the table's hints of the user's turn, its situation hints among them, and their timer.
void PutAwayTurnHints() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    KivoHintManager* hints = logic ? logic->hintManagerBase() : nullptr;
    if (!hints) return;
    if (hints->autoHintTimer) hints->autoHintTimer->Stop();
    hints->autoHintTimer = nullptr;
    if (auto* corvane = dynamic_cast<CorvaneHintManager*>(hints))
        corvane->ClearHints(true, true, false, true);
    else
        hints->ClearHints();
}
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(dailyVictory, "daily", kGates, "wait 5\npages\nwait 6", ({"meter", "trophy"}),
                            [](DriveShowContext& c) {
                                Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
                                Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
                                Ref<KivoUIManager> ui = KivoUIManager::instance();
                                if (!daily || !time || !ui)
                                    return c.Fail("there is no daily-challenges, server-time or UI manager");
                                ui->BuildDailyChallengeVictoryAnimation();
                                if (!ui->dailyChallengeVictoryAnimation)
                                    return c.Fail("there is no daily-challenge banner");
                                KivoDailyChallengesArchives& archives = daily->archives();
                                const DateTime today = time->currentTime().date();
                                // Nine days before today, then today on time: the tenth crown, and bronze with it.
                                const int before = std::min(today.day() - 1, 9);
                                for (int day = 1; day <= before; ++day)
                                    archives.SetDataForDay(DateTime(today.year(), today.month(), day),
                                                           KivoDailyChallengeStatus::CompletedOnTime, 10, 300, 40);
                                archives.SetDataForDay(today, KivoDailyChallengeStatus::CompletedOnTime, 10, 300, 40);
                                Shared<KivoDealBase> deal = daily->CreateGameDeal();
                                if (!deal) return c.Fail("the manager made no deal");
                                deal->type = KivoDealBase::Type::Daily;
                                deal->date = today;
                                // The steps come after a won game, over the table alone: no turn waits on
                                // the user there, so the hints of the turn the table stands at are put away,
                                // before the step and again before the picture.
                                ui->DismissAllViewsImmediately();
                                // The table behind stands at the user's turn of a trick, its bid made and
                                // the partnerships' roles shown on their boxes, however long the deal and
                                // the bidding took.
                                for (int i = 0; i < 120; ++i) {
                                    nlohmann::ordered_json table;
                                    std::string error;
                                    if (!DriveTable::Read(table, error) ||
                                        (table["phase"] == "TrickTaking" && table["turn"] == 0))
                                        break;
                                    c.frames(10);
                                }
                                PutAwayTurnHints();
                                ui->dailyChallengeVictoryAnimation->node().SetAsLastSibling();
                                Shared<KivoIWinningSequence> step;
                                if (c.variant == "trophy")
                                    step = ui->CreateTrophyVictorySequence(deal);
                                else
                                    step = ui->CreateCrownVictorySequence(deal);
                                if (!step) return c.Fail("the UI manager made no step");
                                auto done = std::make_shared<bool>(false);
                                step->StartSequence(Delegate<void()>::Unowned([done] { *done = true; }));
                                // The meter's count goes up as the crown reaches it, its bar only after the
                                // crown's flight: the picture waits for the bar, in the pause before the
                                // calendar is dismissed.
                                c.frames(c.variant == "trophy" ? 50 : c.variant == "meter" ? 440 : 150);
                                PutAwayTurnHints();
                                c.out["done"] = *done;
                                // The step stays on screen for the picture; the next command's frames end it.
                                static Shared<KivoIWinningSequence> shown;
                                shown = step;
                                return true;
                            });
