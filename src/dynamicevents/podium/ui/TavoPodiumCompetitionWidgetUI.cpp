/*
 * Holds the event widget's updates to an interval and, on each one let through, sets the
 * notification icon from the event's progress archive.
 */
#include "dynamicevents/podium/ui/TavoPodiumCompetitionWidgetUI.h"

#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "engine/scene/Node.h"

REFLECT(TavoPodiumCompetitionWidgetUI) {
    using W = TavoPodiumCompetitionWidgetUI;
    r.Field("notificationIcon", &W::notificationIcon);
    r.Field("maxUpdateTime", &W::maxUpdateTime);
}

void TavoPodiumCompetitionWidgetUI::Init(TavoIDynamicEventInstance* argEvent) {
    TavoDynamicEventWidgetUI::Init(argEvent);
    // The cast gives null for another event type, and DoUpdate then hides the icon.
    if (!podiumEventInstance) podiumEventInstance = dynamic_cast<TavoPodiumCompetitionEventInstance*>(argEvent);
}

bool TavoPodiumCompetitionWidgetUI::DoUpdate(KivoTimeVals timeVals) {
    // A negative time skips the wait; otherwise, with a maximum of 1, steps of 0.4 pass on the
    // third, dropping the extra 0.2.
    if (updateTime >= 0) {
        updateTime += timeVals._deltaGameTime;
        if (updateTime < maxUpdateTime) return false;
    }
    updateTime = 0;
    if (notificationIcon)
        notificationIcon->SetActive(
            podiumEventInstance &&
            podiumEventInstance->GetTypedProgressArchive().ShouldShowNotificationOnEventWidget());
    return TavoDynamicEventWidgetUI::DoUpdate(timeVals);
}
