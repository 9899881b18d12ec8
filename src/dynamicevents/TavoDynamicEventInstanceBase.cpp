/*
 * Implements what event occurrences share on top of a progress archive, which holds the start, end
 * and viewing dates and does the loading and saving. Widget templates come from the event's
 * definition, and opening a screen is passed on to the manager attached to that definition. Two
 * checks tell when the occurrence may leave the active and the finished events; both take the
 * current time from the caller and answer no while it is not trusted.
 */
#include "dynamicevents/TavoDynamicEventInstanceBase.h"

#include "core/app/KivoTimeVals.h"
#include "core/time/KivoDateTime.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "dynamicevents/TavoIDynamicEventWidgetTracker.h"
#include "engine/scene/Template.h"

TavoDynamicEventInstanceCore::TavoDynamicEventInstanceCore(std::unique_ptr<TavoDynamicEventProgressArchiveBase> archive)
    : progressArchive(std::move(archive)) {
    // The archive must not be null, as it is dereferenced here. It gets a plain pointer back to
    // the instance that owns it.
    progressArchive->eventInstance = this;
}

void TavoDynamicEventInstanceCore::StartNewEvent(DateTime startDate, DateTime endDate, DateTime) {
    progressArchive->scheduledStartDate = startDate;
    progressArchive->scheduledEndDate = endDate;
}

void TavoDynamicEventInstanceCore::LoadMyData(KivoIStorageReader& reader) { progressArchive->LoadMyData(reader); }

void TavoDynamicEventInstanceCore::SaveMyData(KivoIStorageWriter& writer) { progressArchive->SaveMyData(writer); }

void TavoDynamicEventInstanceCore::DoUpdate(const KivoTimeVals&) {}

void TavoDynamicEventInstanceCore::ShowEventScreen(std::string_view entryLocation, std::function<void()> onComplete,
                                                   std::function<void()> onEventAnimationsComplete,
                                                   bool suppressSpecialTransitions) {
    Shared<TavoDynamicEventDefinitionBase> definition = GetEventDefinition();
    // Without a definition, or with one that has no manager attached, nothing opens and neither
    // callback is run.
    if (!definition || !definition->eventManager) return;
    definition->eventManager->ShowEventScreen(definition, this, entryLocation, std::move(onComplete),
                                              std::move(onEventAnimationsComplete), suppressSpecialTransitions);
}

Shared<Template> TavoDynamicEventInstanceCore::TryGetPrefabToInstantiate(TavoIDynamicEventWidgetTracker& tracker) {
    Shared<TavoDynamicEventDefinitionBase> definition = GetEventDefinition();
    return definition ? definition->GetPrefabForLocationStringIfAny(tracker.GetLocationStringKey()) : nullptr;
}

bool TavoDynamicEventInstanceCore::IsUserEligibleToActivateANewEventOfType() const {
    // Having no manager counts as not eligible, so an unseen finished result is then not held back
    // for viewing.
    return associatedManager_ && associatedManager_->IsUserEligibleToActivateANewEventOfType();
}

void TavoDynamicEventInstanceCore::OnActiveWidgetClicked(std::string_view location) {
    ShowEventScreen(location, {}, {}, false);
}

bool TavoDynamicEventInstanceCore::IsEventReadyToBeRemovedFromActiveEvents(DateTime now, bool isTimeTrustedAndOnline) {
    // The comparison is strict: at the exact end moment the event still stays active.
    return isTimeTrustedAndOnline && now > progressArchive->scheduledEndDate;
}

bool TavoDynamicEventInstanceCore::IsEventReadyToBeRemovedFromFinishedEvents(bool isFirstRun, DateTime now,
                                                                             bool isTimeTrustedAndOnline) {
    if (!isTimeTrustedAndOnline) return false;
    bool viewed = progressArchive->viewedFinishedEvent != DateTime();
    // An eligible user keeps an unseen result until it is seen.
    if (!viewed && IsUserEligibleToActivateANewEventOfType()) return false;
    // A result seen in an earlier run goes at the first check of this one.
    if (viewed && isFirstRun) return true;
    // The default applies unless the collection exists and has a configuration. With a limit of
    // 24, a result viewed 23.5 hours ago stays and one viewed 24 hours ago goes. An unseen result
    // of a user who is not eligible reaches this test too, measured from the unset date.
    double hours = kDefaultHoursFinishedEventVisibleAfterViewing;
    if (Ref<TavoDynamicEventCollectionManager> collection = TavoDynamicEventCollectionManager::instance();
        collection && collection->configuration)
        hours = collection->configuration->numberOfHoursFinishedEventVisibleAfterViewing;
    // Real hours: a summer-time change since the viewing moves the clock faces an hour.
    return KivoDateTime::RealTimeBetween(progressArchive->viewedFinishedEvent, now).totalHours() >= hours;
}

DateTime TavoDynamicEventInstanceCore::GetExpirationDate() const { return progressArchive->scheduledEndDate; }

bool TavoDynamicEventInstanceCore::HasSameWindowAs(const TavoDynamicEventInstanceCore& other) const {
    // Only the two dates are compared, so occurrences of different event types can match.
    return other.progressArchive->scheduledStartDate == progressArchive->scheduledStartDate &&
           other.progressArchive->scheduledEndDate == progressArchive->scheduledEndDate;
}
