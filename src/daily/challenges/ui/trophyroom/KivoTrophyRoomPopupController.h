/*
 * Splits the trophy room into a controller and its layouts. The controller keeps the tiles, the
 * displayed year and the dismiss callback, and each KivoTrophyRoomPopupElement is an arrangement
 * of widgets that gets its data and button actions from it. Init must run before the other calls,
 * as it creates the tiles and stores the time and the archives; SetYear, SelectMonth and
 * ResetTrophyRoom then change the selection. Through the view interfaces the room can be
 * presented, dimmed and dismissed, and can carry banners.
 */
#pragma once
#include <map>
#include <string>

#include "core/prompts/KivoThemeEvents.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoBackgroundDimmer;
class KivoDailyChallengesArchives;
class KivoSelectedTrophyOverview;
class Button;
class KivoTrophyMonthButton;
class Label;
class ScrollView;
class Template;
class Transform;

/// One layout of the trophy room: the grid the month tiles go into, the picked month's overview,
/// the year with its arrows, close and help.
class KivoTrophyRoomPopupElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoTrophyRoomPopupElement, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    Ref<Transform> monthTrophyParent;
    Ref<KivoSelectedTrophyOverview> selectedTrophyOverview;
    Ref<Label> yearText;
    Ref<Button> previousYearButton;
    Ref<Button> nextYearButton;
    Ref<Button> closeButton;
    Ref<Button> helpButton;
    Ref<ScrollView> scrollRect;

    // Held by plain pointer and not owned. While it is null, both year arrows stay disabled.
    KivoDailyChallengesArchives* dailyChallengeArchives = nullptr;
    DateTime currDateTime;

    bool nextYearButtonEnabled() const;
    void setNextYearButtonEnabled(bool on);
    bool previousYearButtonEnabled() const;
    void setPreviousYearButtonEnabled(bool on);
    bool areBannerAdsSupported() const override;

    void Init(KivoDailyChallengesArchives* argDailyChallengeArchives, const DateTime& argCurrDateTime);
    void SetSelectedMonth(int year, Month month, bool resetScrollPosition);
    void SetSelectedYear(int year, bool resetScrollPosition);
    // Works out what the arrow should be for a given year, whereas nextYearButtonEnabled reads
    // what the button is at the moment.
    bool IsNextYearButtonEnabled(int currentYear) const;
    bool IsPreviousYearButtonEnabled(int currentYear) const;
    /// The tiles, in the order given, as the grid's children.
    void SetTrophyRoomButtons(const std::vector<KivoTrophyMonthButton*>& trophyRoomButtons);
    void SetNextYearCallback(const Action& argCallback);
    void SetPreviousYearCallback(const Action& argCallback);
    void SetCloseButtonCallback(const Action& argCallback);
    void SetHelpButtonCallback(const Action& argCallback);
    void SetSolvedTextFormat(const std::string& argFormatString);
};

/// A year of daily-challenge trophies: twelve month tiles made once and moved into whichever layout
/// shows, and the picked month at large. Made on first opening and destroyed when dismissed.
class KivoTrophyRoomPopupController : public KivoMultiLayoutUI<KivoTrophyRoomPopupElement>,
                                      public KivoIPresentableUIView,
                                      public KivoIFullScreenCover,
                                      public KivoIBannerAdDisplayer,
                                      public KivoIDimmableView,
                                      public KivoIUIView {
    CORVANE_OBJECT(KivoTrophyRoomPopupController, Behaviour)
  public:
    using Action = Delegate<void()>;
    static constexpr const char* BANNER_TRACKING_NAME = "DailyChallengesCalendar";

    // Closing is left to the owner: the room calls this and destroys itself only in
    // ViewWasDismissed.
    Action dismissCallback;
    // Server time as read in Init; SetYear compares with it to tell whether the year on show is
    // the present one.
    DateTime currDateTime;
    // The arrow callbacks count one up or down from here, so it must change along with the year
    // shown in the layouts.
    int currDisplayedYear = 0;
    Shared<Template> trophyMonthButtonPrefab;
    // Sorted by month, which SetYear relies on to find the first viewable month and the grid to
    // get its reversed order. A month is absent when its tile could not be made.
    std::map<Month, Ref<KivoTrophyMonthButton>> trophyMonthButtons;
    KivoDailyChallengesArchives* dailyChallengeArchives = nullptr;
    Ref<KivoBackgroundDimmer> _dimmer;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts,
              KivoDailyChallengesArchives* argDailyChallengeArchives, Action dismiss);
    // Takes the tiles along to the new layout, as there is only one set of them.
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    void ResetTrophyRoom();
    void SetHelpButtonCallback(const Action& argCB);
    void SetSolvedTextFormat(const std::string& argFormatString);
    // The month argument has no effect; the picked month follows from the year and the viewable
    // range.
    void SetYear(int updatedYear, Month month);
    void SelectMonth(Month month);
    void SetTrophyRoomButtonsToLayout();
    static DateTime GetServerDateTime();

    // Nothing in the room advances with time, so both update hooks are empty.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    // ---- view roles
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    // Null when no layout is displayed, and the same goes for the target below.
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;
    bool ShouldShowBannerAd() override;
    BannerAdPosition GetBannerAdPosition() override;
    void ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& argDefinition) override;
    void HideBannerAd() override;
    std::string GetBannerTrackingName() override { return BANNER_TRACKING_NAME; }
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override;
    // This stays false, while ViewDismissedByClickingDimmer still runs the dismiss callback when
    // it is called.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override;

  private:
    void RunDismiss();
};
