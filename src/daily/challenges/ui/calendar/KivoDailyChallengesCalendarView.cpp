/*
 * Builds a month of day toggles from two pools, one of icons and one of blank spacers, and lines
 * them up under the grid's node. Init sets the clock, the archives and the pools; SelectDay stores
 * the day and calls Populate when another month must be built; Clear hands the shown items back. A
 * tap runs from the icon's onToggledOn through OnDayButtonToggledOn to the owner's callback, and
 * selectedDay_ stays as it was until the owner answers with SelectDay.
 */
#include "daily/challenges/ui/calendar/KivoDailyChallengesCalendarView.h"

#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/calendar/KivoDailyChallengeDayIcon.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

REFLECT(KivoDailyChallengesCalendarView) {
    r.Field("calendarGrid", &KivoDailyChallengesCalendarView::calendarGrid).Required();
    r.Field("calendarDayPrefab", &KivoDailyChallengesCalendarView::calendarDayPrefab).Required();
}

namespace {
// Ignores the time of day, so 00:00 and 23:59 of one date count as the same.
bool SameDate(const DateTime& a, const DateTime& b) { return a.date() == b.date(); }
}  // namespace

KivoITimeProvider* KivoDailyChallengesCalendarView::timeProvider() const {
    // The flag remembers that the clock had an owner to watch. An empty Ref alone could mean
    // either that the owner is gone (null is returned) or that there never was one (the pointer is
    // returned).
    return timeProviderOwned_ && !timeProviderOwner_ ? nullptr : timeProvider_;
}

KivoDailyChallengesArchives* KivoDailyChallengesCalendarView::dailyChallengeArchives() const {
    return archivesOwned_ && !archivesOwner_ ? nullptr : dailyChallengeArchives_;
}

void KivoDailyChallengesCalendarView::Init(KivoITimeProvider& argTimeProvider,
                                           KivoDailyChallengesArchives& argDailyChallengeArchives) {
    timeProvider_ = &argTimeProvider;
    auto* clockObject = dynamic_cast<Object*>(&argTimeProvider);
    timeProviderOwner_ = clockObject;
    timeProviderOwned_ = clockObject != nullptr;
    dailyChallengeArchives_ = &argDailyChallengeArchives;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    // The archives are no watched object themselves, so their address is compared with the
    // manager's. Only when they are the manager's own does its life stand for theirs.
    archivesOwned_ = manager && &manager->archives() == &argDailyChallengeArchives;
    archivesOwner_ = archivesOwned_ ? Ref<Object>(manager.get()) : Ref<Object>();

    // The icons of an earlier pool are let go: a new one is made for every start.
    Clear();
    // Follows the view's own Clear, which has taken the listeners off the shown icons and emptied
    // the active lists, so neither list refers to an icon of the old pool.
    calendarDayPool.Clear();
    spacerPool.Clear();

    calendarDayPool.Init(
        // The pools belong to the view, so their makers may keep it.
        [this]() -> Ref<KivoDailyChallengeDayIcon> {
            Node* made = calendarDayPrefab ? Instantiate(calendarDayPrefab, &node()) : nullptr;
            auto* icon = made ? made->GetComponent<KivoDailyChallengeDayIcon>() : nullptr;
            if (!icon) {
                // A prefab without the icon component would leave a stray node under the view, so
                // it is destroyed; Populate skips the empty Ref returned here.
                if (made) Destroy(made);
                return {};
            }
            made->SetActive(false);
            return Ref<KivoDailyChallengeDayIcon>(icon);
        },
        [](Ref<KivoDailyChallengeDayIcon>& icon) {
            if (icon) Destroy(&icon->node());
        },
        [](Ref<KivoDailyChallengeDayIcon>& icon) {
            if (icon) icon->node().SetActive(true);
        },
        [](Ref<KivoDailyChallengeDayIcon>& icon) {
            if (icon) icon->node().SetActive(false);
        });
    calendarDayPool.Prepopulate(MAX_DAYS_PER_MONTH);

    spacerPool.Init(
        [this]() -> Ref<LayoutElement> {
            Node* spacer = Node::Create(SPACER_NAME, &node(), &RectTransform::StaticType());
            return Ref<LayoutElement>(spacer->AddComponent<LayoutElement>());
        },
        [](Ref<LayoutElement>& spacer) {
            if (spacer) Destroy(&spacer->node());
        },
        [](Ref<LayoutElement>& spacer) {
            if (spacer) spacer->node().SetActive(true);
        },
        [](Ref<LayoutElement>& spacer) {
            if (spacer) spacer->node().SetActive(false);
        });
}

void KivoDailyChallengesCalendarView::Populate() {
    Clear();
    if (!calendarGrid) return;
    Node& grid = calendarGrid->node();
    ToggleGroup* group = grid.GetComponent<ToggleGroup>();

    KivoITimeProvider* clock = timeProvider();
    DateTime now = clock ? clock->currentTime() : DateTime();
    // With no clock, or one that reports no real year, the selected day stands in for the present:
    // it gets the today mark, and the days up to it stay tappable.
    if (now.year() <= 1) now = selectedDay_;

    const int year = selectedDay_.year();
    const int month = selectedDay_.month();
    // The weekday number of the 1st is the count of blank cells before it, Sunday being 0: a month
    // that begins on a Wednesday gets 3 spacers, one that begins on a Sunday none.
    const int leading = static_cast<int>(DateTime(year, month, 1).dayOfWeek());
    for (int i = 0; i < leading; ++i) {
        Ref<LayoutElement> spacer = spacerPool.Fetch();
        if (!spacer) continue;
        spacer->node().SetParent(&grid, false);
        // A reused node may still sit among the grid's children in an old position. Moving each
        // one to the end as it is fetched gives spacers first, then the days in order.
        spacer->node().SetAsLastSibling();
        activeSpacers.push_back(spacer);
    }

    KivoDailyChallengesArchives* archives = dailyChallengeArchives();
    const int days = DateTime::DaysInMonth(year, month);
    for (int day = 1; day <= days; ++day) {
        Ref<KivoDailyChallengeDayIcon> icon = calendarDayPool.Fetch();
        if (!icon) continue;
        const DateTime date(year, month, day);
        Node& iconNode = icon->node();
        iconNode.SetParent(&grid, false);
        iconNode.transform().setLocalPosition(Vector3(0, 0, 0));
        iconNode.transform().setLocalScale(Vector3(1, 1, 1));
        iconNode.SetAsLastSibling();
        // Clear does not turn icons off, so one fetched again may still be on from the month shown
        // before.
        icon->SetIsOn(false);
        icon->setGroup(group);
        icon->onToggledOn.Add({this, &KivoDailyChallengesCalendarView::OnDayButtonToggledOn});
        icon->SetData(date, archives ? archives->GetStatusForDay(date) : KivoDailyChallengeStatus::NeverAttempted);
        icon->SetIsCurrentDay(SameDate(date, now));
        // `date` is midnight while `now` carries a time, so today itself passes the first test.
        // Later days are tappable only within the manager's future range.
        icon->setInteractable(date <= now || KivoDailyChallengesManager::IsDateWithinFutureDateRange(date, now.date()));
        activeCalendarDays.push_back(icon);
    }
}

void KivoDailyChallengesCalendarView::SelectDay(const DateTime& date) {
    const DateTime previous = selectedDay_;
    // Must be stored before Populate, which reads the year and month to build from it.
    selectedDay_ = date;
    // A second Init lets the shown icons go, so a day of the same month must build the grid anew.
    if (previous.year() != date.year() || previous.month() != date.month() || activeCalendarDays.empty()) Populate();
    const int index = date.day() - 1;
    // Turning the icon on raises OnDayButtonToggledOn, but selectedDay_ already equals this date,
    // so nothing goes back to the owner and the round ends there.
    if (index >= 0 && index < static_cast<int>(activeCalendarDays.size()) && activeCalendarDays[index])
        activeCalendarDays[index]->SetIsOn(true);
}

void KivoDailyChallengesCalendarView::Clear() {
    for (Ref<KivoDailyChallengeDayIcon>& icon : activeCalendarDays) {
        if (!icon) continue;
        // Taken off before the icon returns to its pool, since Populate adds the listener again at
        // the next fetch.
        icon->onToggledOn.Remove({this, &KivoDailyChallengesCalendarView::OnDayButtonToggledOn});
        icon->SetIsCurrentDay(false);
        calendarDayPool.Return(icon);
    }
    activeCalendarDays.clear();
    for (Ref<LayoutElement>& spacer : activeSpacers) spacerPool.Return(spacer);
    activeSpacers.clear();
}

void KivoDailyChallengesCalendarView::Refresh() {
    KivoDailyChallengesArchives* archives = dailyChallengeArchives();
    for (size_t i = 0; i < activeCalendarDays.size(); ++i) {
        if (!activeCalendarDays[i]) continue;
        // The date comes from the position: index 0 is the 1st, index 14 the 15th.
        const DateTime date(selectedDay_.year(), selectedDay_.month(), static_cast<int>(i) + 1);
        activeCalendarDays[i]->SetData(
            date, archives ? archives->GetStatusForDay(date) : KivoDailyChallengeStatus::NeverAttempted);
    }
}

void KivoDailyChallengesCalendarView::OnDayButtonToggledOn(DateTime date) {
    if (SameDate(date, selectedDay_) || !newDaySelectedCallback.isSet()) return;
    auto callback = newDaySelectedCallback;
    callback(date);
}

void KivoDailyChallengesCalendarView::OnEnabled() {
    Super::OnEnabled();
    if (selectedDay_ == DateTime()) return;
    // Built anew at each enabling, so the today mark and the tappable days follow the clock.
    // Populate leaves the icons off, hence the search below for the selected one.
    Populate();
    for (Ref<KivoDailyChallengeDayIcon>& icon : activeCalendarDays) {
        if (icon && icon->DayOfMonth() == selectedDay_.day()) {
            icon->SetIsOn(true);
            break;
        }
    }
}
