/*
 * Keeps the state and callbacks that event screens share whatever their layouts. Initialisation
 * records the entry point and what to call on dismissal; animation callbacks gather until they are
 * played or the screen is dismissed, whichever comes first.
 */
#include "dynamicevents/ui/TavoDynamicEventScreenControllerBase.h"

#include "dynamicevents/TavoDynamicEventProgressArchiveBase.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "ui/views/KivoUIManagerBase.h"

void TavoDynamicEventScreenControllerCore::InternalInitControllerOnly(TavoIDynamicEventManager*,
                                                                      TavoIDynamicEventInstance* optionalEventInstance,
                                                                      std::string_view argEntryPoint,
                                                                      std::function<void()> onComplete,
                                                                      bool argIsFinishingEvent) {
    if (optionalEventInstance) {
        TavoDynamicEventProgressArchiveBase& archive = optionalEventInstance->GetProgressArchive();
        // Read before it is set, so only the opening that finds the archive unmarked counts as the
        // first. Without an instance, isFirstHubOpen keeps its former value.
        isFirstHubOpen = !archive.hasViewedEventHub;
        archive.hasViewedEventHub = true;
    }
    onDismissedCallback = std::move(onComplete);
    entryPoint = std::string(argEntryPoint);
    isFinishingEvent = argIsFinishingEvent;
}

void TavoDynamicEventScreenControllerCore::AddAnimationCallbackCore(std::function<void()> callback) {
    if (callback) onAnimationCompletedCallback.push_back(std::move(callback));
}

void TavoDynamicEventScreenControllerCore::PlayAnimationCallback() {
    // Taken out before the loop, so a callback that adds another does not disturb the iteration;
    // the new one waits for the next call.
    std::vector<std::function<void()>> pending = std::move(onAnimationCompletedCallback);
    onAnimationCompletedCallback.clear();
    for (std::function<void()>& callback : pending)
        if (callback) callback();
}

void TavoDynamicEventScreenControllerCore::RunDismissalCallbacks() {
    PlayAnimationCallback();
    if (std::function<void()> done = std::move(onDismissedCallback)) done();
}

void TavoDynamicEventScreenControllerCore::DismissThroughUIManager(KivoIPresentableUIView* view) {
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DismissView(view, {}, {}, true, true, true);
}
