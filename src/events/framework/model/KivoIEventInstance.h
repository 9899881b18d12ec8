/*
 * Abstract view of one event occurrence, through which callers read its look, schedule, popup
 * flags and progress without knowing the event type. KivoIEventManager hands these out in its
 * upcoming, active and expired lists and takes one back in HandleEventSelected, while
 * KivoIEventArchive::SetData copies one into a record. Nothing is implemented here, so each
 * concrete event type has to supply every method.
 */
#pragma once
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "engine/base/TimeSpan.h"

// Forward declarations are enough because these types appear only behind pointers or as Shared
// arguments. A source file that uses their members must include their own headers.
class KivoEventHubWidgetThemeDefinition;
class KivoIEventDefinition;
class KivoIEventRewardsStatus;
class Sprite;

/// One scheduled occurrence of a timed event, as the events hub, its cards and the table's events
/// button see it. Time states follow the device clock at the moment of each call.
class KivoIEventInstance {
  public:
    // Virtual, so that destroying an occurrence through this interface also runs the concrete
    // type's destructor.
    virtual ~KivoIEventInstance() = default;

    virtual int eventDefinitionId() const = 0;
    virtual Shared<KivoIEventDefinition> GetDefinition() const = 0;
    virtual Shared<KivoIEventRewardsStatus> GetRewardsStatus() const = 0;

    // What the hub and the button show; they need a bound definition.
    virtual Shared<Sprite> GetEventHubIcon() const = 0;
    virtual Shared<Sprite> GetEventHubIconShadow() const = 0;
    virtual Shared<Sprite> GetEventHubIconLockedOverlay() const = 0;
    virtual Shared<Sprite> GetEventHubBackground() const = 0;
    virtual Shared<Sprite> GetPlayfieldButtonIcon() const = 0;
    virtual Shared<Sprite> GetEventPromptIcon() const = 0;
    /// Valid for the call; null without a definition.
    virtual const KivoEventHubWidgetThemeDefinition* GetEventHubTheme() const = 0;
    virtual Shared<Sprite> GetEventHubBarIcon(int index) const = 0;
    virtual bool ShouldShowCompletedIconInEventsHub() const = 0;
    virtual bool ShouldShowProgressBarInEventsHub() const = 0;
    virtual bool ShouldShowIconProgressBarInEventsHub() const = 0;
    virtual int GetMaxNumberOfIconsToDisplayInEventsHub() const = 0;
    virtual std::string GetEventCardButtonText() const = 0;
    virtual bool IsEventCardInteractable() const = 0;

    // Start and end are set by separate calls, so between the two an occurrence can pair a new
    // start with its old end.
    virtual void SetEventStartTime(const DateTime& time) = 0;
    virtual DateTime GetEventStartTime() const = 0;
    virtual void SetEventEndTime(const DateTime& time) = 0;
    virtual DateTime GetEventEndTime() const = 0;
    virtual TimeSpan GetEventDuration() const = 0;
    /// Negative once started.
    virtual TimeSpan GetTimeUntilEventStarts() const = 0;
    /// Negative once ended.
    virtual TimeSpan GetTimeRemainingInEvent() const = 0;
    // The clock is read on each call, so two of these checks made in a row can fall on either side
    // of a start or end. Code that branches on several of them should allow for the state changing
    // in between.
    virtual bool IsEventUpcoming() const = 0;
    virtual bool IsEventInProgress() const = 0;
    virtual bool IsEventExpired() const = 0;

    virtual void MarkHasShownSignOfDisengagement() = 0;
    virtual bool HasUserShownSignOfDisengagement() const = 0;
    virtual bool HasSeenEventStartedPopup() const = 0;
    virtual bool HasSeenEventEndedPopup() const = 0;
    virtual bool IsEventCompleted() const = 0;
    virtual bool HasEventBeenAttempted() const = 0;
    virtual void MarkEventAttempted() = 0;
    virtual bool HasMadeProgressInEvent() const = 0;
    virtual int GetEventProgress() const = 0;
    virtual float GetEventProgressPercentage() const = 0;
    virtual int GetNumberOfLevelsInEvent() const = 0;
    virtual bool IncrementEventProgress() = 0;
    virtual void SetEventProgress(int progress) = 0;

    virtual bool ShouldShowPlayfieldButtonDuringSuppression() const = 0;
    virtual bool ShouldShowPlayfieldButtonDuringFTUE() const = 0;
    virtual bool ShouldShowPlayfieldButtonForWinSequence() const = 0;
    virtual int GetPlayfieldButtonBadgeNumber() const = 0;
    virtual int GetEventHubBadgeNumber() const = 0;
};
