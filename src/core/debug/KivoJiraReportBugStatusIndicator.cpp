/*
 * Shows one of three groups of objects for a report's status and, independently of that status,
 * animates the dots of the sending text on each update.
 */
#include "core/debug/KivoJiraReportBugStatusIndicator.h"

#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "util/core/KivoUtil.h"

namespace Kivo::DebugOptions {

REFLECT(KivoJiraReportBugStatusIndicator) {
    r.Field("pendingObjects", &KivoJiraReportBugStatusIndicator::pendingObjects);
    r.Field("successObjects", &KivoJiraReportBugStatusIndicator::successObjects);
    r.Field("failureObjects", &KivoJiraReportBugStatusIndicator::failureObjects);
    r.Field("statusText", &KivoJiraReportBugStatusIndicator::statusText);
}

// Each group is set on every call, so a change also hides the previous group; None hides all
// three.
void KivoJiraReportBugStatusIndicator::UpdateStatus(JiraReportBugStatus status) {
    KivoUtil::SetObjectsActive(pendingObjects, status == JiraReportBugStatus::Pending);
    KivoUtil::SetObjectsActive(successObjects, status == JiraReportBugStatus::Success);
    KivoUtil::SetObjectsActive(failureObjects, status == JiraReportBugStatus::Failure);
}

void KivoJiraReportBugStatusIndicator::OnUpdate() {
    timeElapsed += Time::deltaTime();
    if (timeElapsed < UPDATE_LOADING_TEXT_TIME) return;
    timeElapsed = 0;
    // Runs 0, 1, 2, 3 and back to 0, as (3 + 1) % 4 is 0; the text then shows no dots.
    dotCount = (dotCount + 1) % 4;
    if (statusText) statusText->setText("Ticket Sending" + std::string(static_cast<size_t>(dotCount), '.'));
}

}  // namespace Kivo::DebugOptions
