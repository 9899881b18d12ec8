/*
 * Fills the statistics popup and closes it again. The controller's Init passes the manager to the
 * layouts and routes their close buttons to Dismiss, which the dimmer tap reaches too, so there is
 * one way out. Dismiss notifies the caller and starts the closing; ViewWasDismissed then clears
 * the dimmer and destroys the node.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyStatsController.h"

#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyScreenController.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoTimedTourneyStatsElement) {
    using E = TavoTimedTourneyStatsElement;
    r.Field("closeButton", &E::closeButton);
    r.Field("awardLabels", &E::awardLabels);
}

REFLECT(TavoTimedTourneyStatsController) {
    using C = TavoTimedTourneyStatsController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

// Call it once per element: a further call adds another listener, and nothing here removes the
// earlier one.
void TavoTimedTourneyStatsElement::Init(TavoTimedTourneyManager* manager, std::function<void()> onCompletion) {
    if (closeButton)
        closeButton->onClick.AddListener({this, [onCompletion = std::move(onCompletion)] {
                                              if (onCompletion) onCompletion();
                                          }});
    // The label's position is the index asked of the manager, so an unset entry leaves a gap and
    // does not shift the rest: with the second of three unset, 0 and 2 are asked. N0 groups
    // digits, so 1234 reads 1,234 in the invariant culture; without a manager the labels show 0.
    for (size_t i = 0; i < awardLabels.size(); ++i)
        if (awardLabels[i])
            awardLabels[i]->setText(Format(KivoLocalization::cultureOrInvariant(), "{0:N0}",
                                           manager ? manager->GetSummationOfRewardsAtIndex(static_cast<int>(i)) : 0));
}

void TavoTimedTourneyStatsController::Init(TavoTimedTourneyManager* argManager, std::function<void()> argOnCompletion) {
    manager = argManager;
    onCompletion = std::move(argOnCompletion);
    ForEachLayout([this](TavoTimedTourneyStatsElement& e) { e.Init(manager, [this] { Dismiss(); }); });
}

// The callback is taken out of the member first, so a second Dismiss finds it empty and does not
// notify again.
void TavoTimedTourneyStatsController::Dismiss() {
    std::function<void()> done = std::move(onCompletion);
    onCompletion = nullptr;
    auto d = manager && manager->scheduleDefinition ? manager->scheduleDefinition->eventDefinition : nullptr;
    // Null when the active screen is of another type, which leads to the plain dismissal below.
    auto* hub =
        manager ? dynamic_cast<TavoTimedTourneyScreenController*>(manager->GetActiveEventScreenController()) : nullptr;
    Ref<KivoUIManager> genie = KivoUIManager::instance();
    if (hub && genie) {
        // The popup shrinks into the hub's trophy; its completion runs now and again when the shrink ends.
        genie->DismissViewWithGenieEffect(this, hub->trophyRectTransform(), done,
                                          d ? &d->tourneyAudioHooks.statsDoneButton : nullptr);
        // As done also went to the effect, the callback must tolerate running twice.
        if (done) done();
        return;
    }
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DismissView(this, {}, {}, true, true, true);
    if (d) TavoTimedTourneyAudioHooks::PlayIfSet(d->tourneyAudioHooks.statsDoneButton);
    if (done) done();
}

// The node goes last, since the dimmer is reached through this controller.
void TavoTimedTourneyStatsController::ViewWasDismissed() {
    if (bgDim) bgDim->Clear(false);
    Destroy(&node());
}

KivoPresentationParams* TavoTimedTourneyStatsController::GetPresentationParams() {
    TavoTimedTourneyStatsElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoTimedTourneyStatsController::GetPresentationTarget() {
    TavoTimedTourneyStatsElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
