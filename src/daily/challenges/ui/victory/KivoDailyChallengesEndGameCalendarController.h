#pragma once
#include "daily/challenges/ui/calendar/KivoDailyChallengesCalendarView.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoDailyChallengeDayIcon;
class KivoThemedDailyChallengeUI;
class KivoTrophyMeterView;
class Label;
class Texture;
class Transform;

/// One layout of the calendar shown over the table when a daily challenge is won: the month, its
/// meter and its theme, which the crown flies into.
class KivoDailyChallengesEndGameCalendarElements : public KivoDailyChallengesCalendarView,
                                                   public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoDailyChallengesEndGameCalendarElements, KivoDailyChallengesCalendarView)
  public:
    KivoLayout _layoutType;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Transform> presentationTarget;
    Ref<Label> headerLabel;
    Ref<KivoTrophyMeterView> _trophyMeter;
    Ref<KivoThemedDailyChallengeUI> themedElements;

    const KivoLayout& layoutType() const override { return _layoutType; }
    KivoTrophyMeterView* trophyMeter() const { return _trophyMeter.get(); }
    KivoPresentationParams* GetPresentationParams() const { return presentationParams.get(); }
    Transform* GetPresentationTarget() const { return presentationTarget.get(); }

    void SelectDay(const DateTime& date) override;
    /// The shown icon of that day of the month, or none.
    KivoDailyChallengeDayIcon* GetDayIconForDate(const DateTime& argDate) const;
    void SetBackgroundImage(const Shared<Texture>& argBackgroundImage);
    void UnloadResources();
};

/// The end-of-game calendar: every layout for this device, made once by the victory view.
class KivoDailyChallengesEndGameCalendarController
    : public KivoMultiLayoutUI<KivoDailyChallengesEndGameCalendarElements>,
      public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoDailyChallengesEndGameCalendarController, Behaviour)
  public:
    void SetBackgroundImage(const Shared<Texture>& argBackgroundImage);

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    /// The back key waits for the crown to land.
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
