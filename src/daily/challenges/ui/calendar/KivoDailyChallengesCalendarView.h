#pragma once
#include <vector>

#include "core/time/KivoITimeProvider.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Template.h"
#include "util/containers/KivoPool.h"

class KivoDailyChallengeDayIcon;
class KivoDailyChallengesArchives;
class LayoutElement;
class LayoutGroup;

/// The month grid of the daily-challenge screens: a toggle per day of the selected day's month in
/// weeks from Sunday, today marked, only playable days tappable. A tap on another day goes to the
/// owner, who answers with SelectDay.
class KivoDailyChallengesCalendarView : public Behaviour {
    CORVANE_OBJECT(KivoDailyChallengesCalendarView, Behaviour)
  public:
    static constexpr int MAX_DAYS_PER_MONTH = 31;
    static constexpr const char* SPACER_NAME = "Empty Spacer Element";

    /// Its node's toggle group keeps the days exclusive.
    Ref<LayoutGroup> calendarGrid;
    Shared<Template> calendarDayPrefab;

    const DateTime& selectedDay() const { return selectedDay_; }
    KivoPool<Ref<KivoDailyChallengeDayIcon>> calendarDayPool;
    /// In day order: index = day - 1.
    std::vector<Ref<KivoDailyChallengeDayIcon>> activeCalendarDays;
    KivoPool<Ref<LayoutElement>> spacerPool;
    std::vector<Ref<LayoutElement>> activeSpacers;

    /// Both must outlive the view, or belong to a scene object that the view watches: the clock
    /// when it is one, the daily-challenge manager for the archives it holds.
    void Init(KivoITimeProvider& argTimeProvider, KivoDailyChallengesArchives& argDailyChallengeArchives);
    virtual void SelectDay(const DateTime& date);
    void Populate();
    void Clear();
    void Refresh();
    void SetDaySelectedCallback(Delegate<void(DateTime)> argOnDayButton) {
        newDaySelectedCallback = std::move(argOnDayButton);
    }
    void OnDayButtonToggledOn(DateTime date);

  protected:
    void OnEnabled() override;

    DateTime selectedDay_;
    Delegate<void(DateTime)> newDaySelectedCallback;

    KivoITimeProvider* timeProvider() const;
    KivoDailyChallengesArchives* dailyChallengeArchives() const;

  private:
    KivoITimeProvider* timeProvider_ = nullptr;
    Ref<Object> timeProviderOwner_;
    bool timeProviderOwned_ = false;
    KivoDailyChallengesArchives* dailyChallengeArchives_ = nullptr;
    Ref<Object> archivesOwner_;
    bool archivesOwned_ = false;
};
