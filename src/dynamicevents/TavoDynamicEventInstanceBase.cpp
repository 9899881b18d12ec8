#include "dynamicevents/TavoDynamicEventInstanceBase.h"

#include "core/app/KivoTimeVals.h"

TavoDynamicEventInstanceCore::TavoDynamicEventInstanceCore(std::unique_ptr<TavoDynamicEventProgressArchiveBase> archive)
    : progressArchive(std::move(archive)) {
    progressArchive->eventInstance = this;
}

void TavoDynamicEventInstanceCore::StartNewEvent(DateTime startDate, DateTime endDate, DateTime) {
    progressArchive->scheduledStartDate = startDate;
    progressArchive->scheduledEndDate = endDate;
}

void TavoDynamicEventInstanceCore::LoadMyData(KivoIStorageReader& reader) { progressArchive->LoadMyData(reader); }

void TavoDynamicEventInstanceCore::SaveMyData(KivoIStorageWriter& writer) { progressArchive->SaveMyData(writer); }

void TavoDynamicEventInstanceCore::DoUpdate(const KivoTimeVals&) {}

void TavoDynamicEventInstanceCore::ShowEventScreen(std::string_view, std::function<void()>, std::function<void()>,
                                                   bool) {
    // TODO(dynamicevents): the definition's eventManager->ShowEventScreen(definition, this, entry location,
    // onComplete, onEventAnimationsComplete, suppressSpecialTransitions) belongs here.
}

void TavoDynamicEventInstanceCore::OnActiveWidgetClicked(std::string_view location) {
    ShowEventScreen(location, {}, {}, false);
}

bool TavoDynamicEventInstanceCore::IsEventReadyToBeRemovedFromActiveEvents(DateTime now, bool isTimeTrustedAndOnline) {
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
    // TODO(dynamicevents): the collection configuration's numberOfHoursFinishedEventVisibleAfterViewing
    // belongs here; the default stands in while no collection exists.
    return now.Subtract(progressArchive->viewedFinishedEvent).totalHours() >=
           kDefaultHoursFinishedEventVisibleAfterViewing;
}

DateTime TavoDynamicEventInstanceCore::GetExpirationDate() const { return progressArchive->scheduledEndDate; }

bool TavoDynamicEventInstanceCore::HasSameWindowAs(const TavoDynamicEventInstanceCore& other) const {
    return other.progressArchive->scheduledStartDate == progressArchive->scheduledStartDate &&
           other.progressArchive->scheduledEndDate == progressArchive->scheduledEndDate;
}
