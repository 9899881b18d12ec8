/*
 * Declares a month calendar screen as a controller plus interchangeable layouts, each layout
 * holding its own widgets and its own selected day and month. Init hands in a time source and the
 * challenge archives, which the layouts keep as raw pointers, so it has to come before anything
 * that needs dates or results. Input travels outward through delegates: a layout offers slots for
 * its buttons and days, and the controller has matching handlers, its own outward callbacks and a
 * multicast for month changes. The controller also takes the roles that let the screen be
 * presented, dimmed and given a banner ad.
 */
#pragma once
#include <string>

#include "core/time/KivoITimeProvider.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

// These types are named here at most through pointers, references and Ref, so a source file that
// touches their members must include their headers itself.
class Button;
class EventTrigger;
class KivoBackgroundDimmer;
class KivoButtonVisualDisable;
class KivoDailyChallengesArchives;
class KivoDailyChallengesCalendarView;
class KivoHotSwapImage;
class KivoImageFlasher;
class KivoMessageBoxController;
class KivoTMPButton;
class RectTransform;
class KivoThemedDailyChallengeUI;
class KivoTrophyMeterView;
class Label;
class Node;
class Toggle;
struct PointerEvent;

/// One layout of the daily-challenges screen: the month's calendar and meter, the crowns ever
/// earned and the selected day's details with its play button.
class KivoDailyChallengesElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoDailyChallengesElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    static constexpr float BANNER_AD_DEVICE_ASPECT_CUTOFF = 1.66f;

    Ref<Button> doneButton;
    Ref<KivoThemedDailyChallengeUI> themedElements;
    Ref<Label> headerLabel;
    Ref<Button> helpButton;
    Ref<Node> leaderboardVisibility;
    Ref<Button> leaderboardButton;
    Ref<KivoButtonVisualDisable> previousMonthButton;
    Ref<KivoButtonVisualDisable> nextMonthButton;
    // One slot per arrow, not a list: setting a callback again replaces the earlier one.
    Action previousMonthButtonCallback;
    Action nextMonthButtonCallback;
    Ref<KivoDailyChallengesCalendarView> calendar;
    Ref<EventTrigger> draggableCalendarRegion;
    /// In 160-dpi units.
    float changeMonthDragThreshold = 40;
    Ref<Label> totalCrownsEarnedLabel;
    Ref<KivoTrophyMeterView> trophyMeter;
    Ref<Label> todayLabel;
    Ref<Label> dateLabel;
    Ref<Label> solvedStateLabel;
    Ref<Toggle> notificationsToggle;
    Color solvedOnTimeLabelColor = Color::white();
    Ref<KivoHotSwapImage> solvedIcon;
    Ref<Node> containerPlayOptions;
    Ref<Node> containerPlayOptionsPlayFuture;
    Ref<Node> playButtonParent;
    Ref<KivoTMPButton> playButton;
    Ref<Node> futureDayPlayButtonParent;
    Ref<KivoTMPButton> futureDayPlayButton;
    Action playButtonAction;
    // Kept in the layout rather than in a local because one drag arrives as several events, and
    // the flag has to last from one handler call to the next.
    bool changedMonthOnDrag = false;
    Ref<KivoImageFlasher> playButtonFlasher;
    /// The panel below its header: a box over the screen stands there rather than over the header.
    Ref<RectTransform> openArea;

    /// Both must outlive the layout, or belong to a scene object it watches (the server-time
    /// manager, the daily-challenge manager).
    void Init(KivoITimeProvider* argTimeProvider, KivoDailyChallengesArchives* argDailyChallengeArchives);
    // Returns a raw pointer without passing ownership. A caller must not delete it, nor hold it
    // beyond the lifetime that Init demands of the provider.
    KivoITimeProvider* timeProvider() const;
    KivoDailyChallengesArchives* dailyChallengeArchives() const;

    // Returned by value, so a caller holds a snapshot that a later SelectDay does not change.
    DateTime selectedDay() const;
    DateTime selectedMonth() const;

    void Refresh();
    void ClearAndRepopulateCalendar();
    void SelectMonth(const DateTime& month);
    void SelectPreviousMonth();
    void SelectNextMonth();
    void SelectDay(const DateTime& date);
    void SelectCurrentDay();
    DateTime GetBestDayForMonth(const DateTime& month);
    void UpdateNavigationButtons();
    virtual void UpdateChallengeDetails(const DateTime& date);
    void RefreshChallengeDetails();
    void UpdateTheme();
    void UpdateTrophyMeterBadge();
    void UnloadResources();

    // The delegate takes its DateTime by value, the same signature as the controller's
    // OnDayButtonPressed.
    void SetDaySelectedCallback(Delegate<void(DateTime)> argOnDayButton);
    void SetDoneButtonCallback(Action argCallback);
    void SetHelpButtonCallback(Action argCallback);
    void SetPlayButtonCallback(Action argCallback);
    void SetLeaderboardButtonCallback(Action argCallback);
    void SetLeaderboardButtonVisible(bool argIsVisible);
    void SetTrophyMeterButtonCallback(Action argOnTrophyMeterButton);
    // Takes the delegate by value and moves it into the field, so a caller that passes a temporary
    // avoids a copy. Nothing is invoked here.
    void SetPreviousMonthButtonCallback(Action argOnPreviousMonthButton) {
        previousMonthButtonCallback = std::move(argOnPreviousMonthButton);
    }
    void SetNextMonthButtonCallback(Action argOnNextMonthButton) {
        nextMonthButtonCallback = std::move(argOnNextMonthButton);
    }
    void HandlePreviousMonthButtonClicked();
    void HandleNextMonthButtonClicked();
    void ShowMonthMessageBox(const std::string& description);
    virtual void SetNotificationsToggleChecked(bool value);
    virtual void SetCheckBoxOnValueChangedListener(Delegate<void(bool)> listener);
    // The distance to compare with is changeMonthDragThreshold, which is not in pixels: its
    // default of 40 at 160 dpi is a quarter of an inch, hence 80 pixels on a 320-dpi screen.
    // Comparing raw pixels with it would make dense screens turn the month after a much shorter
    // movement of the finger.
    void OnCalendarDrag(PointerEvent& eventData);
    void OnCalendarDragEnd(PointerEvent& eventData);

    // Static, so the question can be asked before any layout exists; areBannerAdsSupported is the
    // per-layout answer.
    static bool IsDeviceTooSquareForBannerAd();
    bool areBannerAdsSupported() const override;

  protected:
    DateTime Today() const;
    bool HasChallengeBeenCompleted(const DateTime& date) const;

  private:
    // The plain pointer is null until Init and keeps nothing alive. The Ref beside it is for the
    // scene object behind the provider, and the flag records whether there is one, since an empty
    // Ref alone cannot tell "never had an owner" from "owner gone". The three belong together and
    // must change together; the archives below follow the same pattern.
    KivoITimeProvider* timeProvider_ = nullptr;
    Ref<Object> timeProviderOwner_;
    bool timeProviderOwned_ = false;
    KivoDailyChallengesArchives* archives_ = nullptr;
    Ref<Object> archivesOwner_;
    bool archivesOwned_ = false;
    Delegate<void(bool)> checkBoxListener_;
};

/// The daily challenge's month calendar: every layout that fits the device, driven together so
/// that a turn of the device shows the same month and day. Made once and kept by the UI manager.
class KivoDailyChallengesController : public KivoMultiLayoutUI<KivoDailyChallengesElements>,
                                      public KivoIPresentableUIView,
                                      public KivoIDimmableView,
                                      public KivoIBannerAdDisplayer,
                                      public KivoIDealPreferenceUI,
                                      public KivoIUIView,
                                      public KivoIBandedView {
    // The parent given to the macro is Behaviour, not the layout template that the class directly
    // derives from.
    CORVANE_OBJECT(KivoDailyChallengesController, Behaviour)
  public:
    using Action = Delegate<void()>;
    static constexpr const char* BANNER_TRACKING_NAME = "DailyChallengesCalendar";

    Action delOnDoneButtonPressed;
    Action delOnHelpButtonPressed;
    std::string analyticsDealEntryPoint;
    bool _onlyDimTablet = true;
    Ref<KivoBackgroundDimmer> _dimmer;
    /// Raised with the first day of the month that arrows or a drag moved to.
    Multicast<void(DateTime)> onMonthSelected;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    // An overload, not a replacement: code that knows only the base class reaches the two-argument
    // form, which carries neither the time provider nor the archives.
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts, KivoITimeProvider* timeProvider,
              KivoDailyChallengesArchives* dailyChallengeArchives);
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void BaseHandleScreenSizeChanged(const KivoLayout& currentLayout);

    DateTime selectedDay() const;
    // Each layout has its own selected day, so a change must reach all of them, or turning the
    // device would reveal a different day.
    void SelectDay(const DateTime& day);
    void PopulateCalendar(const DateTime& month);
    void ClearAndRepopulateCalendar();
    void RefreshCalendar();
    // Only stores the delegate in the controller, so it can be called before Init and needs no
    // layouts. A second call replaces the first callback.
    void SetDoneButtonCallback(Action argCallback) { delOnDoneButtonPressed = std::move(argCallback); }
    void SetHelpButtonCallback(Action argCallback) { delOnHelpButtonPressed = std::move(argCallback); }
    void SetPlayButtonCallback(Action argCallback);
    void SetLeaderboardButtonCallback(Action argCallback);
    void SetLeaderboardButtonVisible(bool argIsVisible);
    void SetTrophyMeterButtonCallback(Action argCallback);
    void OnNotificationsEnabledStateChanged(bool argNotificationsEnabled);
    void ToggleBannerAdSceneObject(bool argIsctive);
    bool DailyChallengesFrameRateBlocker();
    void OnPlayButtonPressed();

    // Both per-frame hooks are deliberately empty, so work added elsewhere in the class cannot
    // count on being polled from here.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    // ---- view roles
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return true; }
    // A tap on the dimmer closes the view, yet this hook adds nothing to that; in particular it
    // does not run the done callback.
    void ViewDismissedByClickingDimmer() override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    const RectTransform* OpenArea() const override;
    bool ShouldShowBannerAd() override;
    BannerAdPosition GetBannerAdPosition() override;
    void ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& argDefinition) override;
    void HideBannerAd() override;
    std::string GetBannerTrackingName() override { return BANNER_TRACKING_NAME; }
    bool DealDefaultGameForScreen() override;

    // Receives the month change as a delegate, so an override can act before and after it. An
    // override that never invokes the delegate leaves that change undone.
    virtual void ChangeSelectedMonth(const Action& changeMonthDelegate);
    virtual void DailyChallengesPopups();
    virtual void OnDayButtonPressed(DateTime date);

  protected:
    void OnDestroyed() override;

  private:
    void OnPreviousMonthButtonPressed();
    void OnNextMonthButtonPressed();
    void OnDoneButtonPressed();
    void OnHelpButtonPressed();
    void OnNotificationsToggled(bool value);
    // The answer to the request comes separately from the toggle's value, so what the player asked
    // for and what was allowed can differ.
    void OnNotificationsRequestProcessed(bool allowed);
    void SetFrameRateBlocker(bool on);
    // Starts false, as nothing is registered yet, and speaks only for this controller's own
    // blocker.
    bool blockerRegistered_ = false;
};
