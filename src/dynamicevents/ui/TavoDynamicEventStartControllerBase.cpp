/*
 * Makes sure that a start popup is answered at most once, however it closes. MakeButtonActions
 * gives both buttons one shared Answer, and FinishDismissal reads the same Answer once the view is
 * gone. HoldInstance keeps the occurrence alive meanwhile.
 */
#include "dynamicevents/ui/TavoDynamicEventStartControllerBase.h"

#include "dynamicevents/TavoDynamicEventInstanceBase.h"
#include "dynamicevents/TavoDynamicEventManagerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"

void TavoDynamicEventStartControllerCore::HoldInstance(TavoIDynamicEventInstance* eventInstance) {
    if (heldInstance_.get() == eventInstance) return;
    auto* core =
        eventInstance ? dynamic_cast<TavoDynamicEventManagerCore*>(eventInstance->GetAssociatedManager()) : nullptr;
    heldInstance_ = core ? Shared<TavoIDynamicEventInstance>(core->FindInstance(eventInstance))
                         : Shared<TavoIDynamicEventInstance>();
}

std::pair<std::function<void()>, std::function<void()>> TavoDynamicEventStartControllerCore::MakeButtonActions(
    KivoIPresentableUIView* view, std::function<void()> onTryLaterCallback,
    std::function<void()> onLetsGoOnlyCallback) {
    // A fresh Answer per call: actions made earlier keep their own and cannot mark this one.
    answer_ = std::make_shared<Answer>();
    answer_->tryLater = onTryLaterCallback;
    auto choose = [view, answer = answer_](std::function<void()> callback) {
        return [view, answer, callback = std::move(callback)] {
            if (answer->answered) return;
            // Marked before the dismissal, which may reach FinishDismissal: after a press on let's
            // go, that would otherwise run the try-later path as well.
            answer->answered = true;
            DismissThroughUIManager(view);
            if (callback) callback();
        };
    };
    return {choose(std::move(onTryLaterCallback)), choose(std::move(onLetsGoOnlyCallback))};
}

void TavoDynamicEventStartControllerCore::DismissThroughUIManager(KivoIPresentableUIView* view) {
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DismissView(view, {}, {}, true, true, true);
}

void TavoDynamicEventStartControllerCore::FinishDismissal() {
    if (bgDim) bgDim->Clear(false);
    // Moving it out makes a second call do nothing and keeps the Answer alive while its callback
    // runs.
    std::shared_ptr<Answer> answer = std::move(answer_);
    if (!answer || answer->answered) return;
    answer->answered = true;
    if (answer->tryLater) answer->tryLater();
}
