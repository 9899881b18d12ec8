// The banner of a won daily challenge over the end-of-game calendar, on today's month with a few days
// won: the jeweled crown as it lands on its day; "trophy" shows the month's gold trophy instead.
#include <algorithm>

#include "DriveShow.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/calendar/KivoDailyChallengeDayIcon.h"
#include "daily/challenges/ui/trophies/KivoTrophyMeterView.h"
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"
#include "daily/challenges/ui/victory/KivoDailyChallengesEndGameCalendarController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr const char* kGates = R"({"_args": ["--dormant", "daily"]})";
}  // namespace

CORVANE_DRIVE_SHOW_VARIANTS(dailyVictory, "daily", kGates, "", ({"trophy"}), [](DriveShowContext& c) {
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!daily || !time || !ui) return c.Fail("there is no daily-challenges, server-time or UI manager");
    KivoDailyChallengeVictoryAnimation* view = ui->dailyChallengeVictoryAnimation.get();
    if (!view || !view->calendarController) return c.Fail("there is no daily-challenge banner");
    KivoDailyChallengesArchives& archives = daily->archives();
    const DateTime today = time->currentTime().date();
    const int won = std::min(today.day(), 10);
    for (int day = 1; day <= won; ++day)
        archives.SetDataForDay(DateTime(today.year(), today.month(), day), KivoDailyChallengeStatus::CompletedOnTime,
                               10, 300, 40);
    // The banner comes after a won game, over the table alone.
    ui->DismissAllViewsImmediately();
    view->node().SetAsLastSibling();
    view->node().SetActive(true);
    if (c.variant == "trophy") {
        view->SetTrophyView(static_cast<Month>(today.month()), KivoTrophyMonthView::TrophyType::Gold);
        view->SetHeaderText(KivoLocalization::Get(LocKey::KivoKey("DAILY_CHALLENGE_TROPHY_HEADLINE")),
                            KivoVictoryAnimation::VictoryColor::Golden, 200, 110);
        view->SetSubheaderText(KivoLocalization::Get(LocKey::KivoKey("DAILY_CHALLENGE_TROPHY_GOLD")),
                               KivoVictoryAnimation::VictoryColor::Golden, 200, 110);
        if (ClipPlayer* player = view->victoryAnimation()) player->Play("Anim_Victory_GoldTrophy");
        c.frames(45);
        return true;
    }
    view->SetCrownView(CrownImages::JeweledCrown);
    KivoDailyChallengesEndGameCalendarController& calendar = *view->calendarController;
    calendar.node().SetActive(true);
    KivoDailyChallengesEndGameCalendarElements* layout = calendar.currentlyDisplayedElement();
    if (!layout) return c.Fail("the end-of-game calendar has no layout");
    layout->Init(*time, archives);
    layout->SelectDay(today);
    if (KivoTrophyMeterView* meter = layout->trophyMeter()) {
        meter->Init(archives);
        meter->SetStateImmediate(today, 0);
    }
    c.frames(2);
    // The crown as it settles on its day, a little larger than the day's own picture.
    if (KivoDailyChallengeDayIcon* icon = layout->GetDayIconForDate(today); icon && view->iconRoot) {
        view->iconRoot->setPosition(icon->node().transform().position());
        view->iconRoot->setLocalScale(Vector3(0.5f, 0.5f, 1));
    }
    c.frames(2);
    return true;
});
