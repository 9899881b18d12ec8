/*
 * Defines the interface through which a library of timed events drives each kind of event, and a
 * template that keeps the state behind it. A concrete manager fills `eventList` and moves one
 * entry at a time through `ActivateEvent` and `DeactivateActiveEvent`, which keep `activeEvent`
 * and the event's own flag in step. The two queries read only that pointer, so they cost nothing
 * to ask. The template answers the game's hooks with no effect or false, and leaves starting,
 * ending and the toolbar's text and asset to the concrete manager.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoIManager.h"
#include "core/app/KivoISaveable.h"
#include "core/app/KivoISingleton.h"
#include "core/app/KivoISingletonManager.h"
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "util/assets/KivoAssetDefinitions.h"

class KivoGameWonResult;
class KivoITimedEventData;
class KivoResultsController;

/// What the timed-event library asks of each kind of timed event it holds.
class KivoITimedEventManagerBase : public KivoISingletonManager,
                                   public KivoISingleton,
                                   public KivoIManager,
                                   public KivoIUpdatable,
                                   public KivoISaveable {
  public:
    virtual KivoITimedEventData* GetActiveEvent() const = 0;
    virtual bool HasActiveEvent() const = 0;
    virtual KivoITimedEventData* AttemptToActivateEvent() = 0;
    virtual bool AttemptToDeactivateEvent() = 0;
    virtual void HandleAdParamsReady() = 0;
    virtual void OnGameWon() = 0;
    virtual bool ShowStartupPrompts() = 0;
    virtual bool ShowPromptForDeal() = 0;
    virtual bool ShowAfterGamePrompts() = 0;
    virtual bool HandleToolbarButtonClicked() = 0;
    virtual void PopulatePlayerData(AnalyticsEvent& playerData) = 0;
    virtual bool WillOverrideUpcomingResultsScreenWindowInAudio() = 0;
    virtual void ConfigureResultsScreen(KivoGameWonResult* result, KivoResultsController* resultsScreen) = 0;
    virtual bool ShouldShowToolbar() = 0;
    virtual std::optional<std::string> GetToolbarMessageText() = 0;
    virtual std::optional<KivoStringBackedSceneObjectAsset> GetToolbarAsset() = 0;
};

/// A kind of timed event: every event it knows and at most one active one. The concrete manager
/// fills the list and decides when an event starts and ends.
template <class T>
class KivoTimedEventManagerBase : public Behaviour, public KivoITimedEventManagerBase {
  public:
    Shared<T> activeEvent;
    std::vector<Shared<T>> eventList;

    // The pointer is borrowed and null when no event is active. It stays good only while something
    // holds the event, so don't keep it across a deactivation.
    KivoITimedEventData* GetActiveEvent() const final { return activeEvent.get(); }
    bool HasActiveEvent() const final { return static_cast<bool>(activeEvent); }

    // Reaches the whole list, not just the active event, since a parameter change can matter to
    // one that has not started. Null entries are skipped.
    void HandleAdParamsReady() override {
        for (const Shared<T>& event : eventList)
            if (event) event->HandleAdParamsReady();
    }
    // An event that was active before is replaced without its flag being cleared, so call
    // `DeactivateActiveEvent` first. Passing null leaves no event active.
    virtual void ActivateEvent(Shared<T> event) {
        activeEvent = std::move(event);
        if (activeEvent) activeEvent->SetIsActive(true);
    }
    virtual void DeactivateActiveEvent() {
        if (!activeEvent) return;
        // The flag is cleared before the pointer is dropped, because `activeEvent` may be the last
        // hold on the event.
        activeEvent->SetIsActive(false);
        activeEvent = {};
    }
    void OnGameWon() override {}
    bool ShowStartupPrompts() override { return false; }
    bool ShowPromptForDeal() override { return false; }
    bool ShowAfterGamePrompts() override { return false; }
    bool HandleToolbarButtonClicked() override { return false; }
    void PopulatePlayerData(AnalyticsEvent&) override {}
    bool WillOverrideUpcomingResultsScreenWindowInAudio() override { return false; }
    void ConfigureResultsScreen(KivoGameWonResult*, KivoResultsController*) override {}
    bool ShouldShowToolbar() override { return HasActiveEvent(); }
};
