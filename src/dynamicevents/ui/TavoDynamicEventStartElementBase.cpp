/*
 * Fills one layout of the start popup: time left, buttons and the box for opting out of events.
 * Populate receives button actions the controller has already wrapped, so this code just attaches
 * them. The opt-out state lives in the event's manager, reached through the instance, and
 * RefreshCheckmark copies it to the checkmark. The instance is kept as a raw pointer in the box's
 * listener and must outlive it; the controller's hold serves that.
 */
#include "dynamicevents/ui/TavoDynamicEventStartElementBase.h"

#include "core/time/KivoDateTime.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoDynamicEventStartElementBase) {
    using C = TavoDynamicEventStartElementBase;
    r.OwnNode(false);
    r.Field("_layoutType", &C::_layoutType);
    r.Field("presentationTarget", &C::presentationTarget);
    r.Field("presentationParams", &C::presentationParams);
    r.Field("timeLeftText", &C::timeLeftText);
    r.Field("eventSuppressionContainer", &C::eventSuppressionContainer);
    r.Field("eventSuppressionCheckmark", &C::eventSuppressionCheckmark);
    r.Field("eventSuppressionButton", &C::eventSuppressionButton);
    r.Field("tryLaterButton", &C::tryLaterButton);
    r.Field("letsGoButton", &C::letsGoButton);
}

namespace {
// Null for a null instance, so callers need one check for both cases.
TavoIDynamicEventManager* ManagerOf(TavoIDynamicEventInstance* instance) {
    return instance ? instance->GetAssociatedManager() : nullptr;
}

// Adds a listener without removing earlier ones, so it counts on being called once per button. An
// empty action leaves a button that does nothing when pressed.
void SetButton(KivoTMPButton& button, std::string_view key, std::function<void()> action) {
    if (button.label) button.label->setText(KivoLocalization::Get(LocKey::TavoKey(key)));
    button.onClick.AddListener({&button, [action = std::move(action)] {
                                    if (action) action();
                                }});
}
}  // namespace

void TavoDynamicEventStartElementBase::Populate(TavoIDynamicEventInstance* eventInstance,
                                                std::function<void()> onTryLater, std::function<void()> onLetsGo,
                                                bool useTryLaterOption) {
    // Worked out once here and not refreshed by this class. Without an instance the label keeps
    // its text; without a definition the sentence appears with an empty time.
    if (timeLeftText && eventInstance) {
        // The real time left, from the UTC now: a summer-time change before the end moves the clock faces.
        const TimeSpan timeLeft = KivoDateTime::RealTimeBetween(
            TavoDynamicEventCollectionConfiguration::CurrentServerTimeUtc(), eventInstance->GetExpirationDate());
        Shared<TavoDynamicEventDefinitionBase> definition = eventInstance->GetEventDefinition();
        timeLeftText->setText(KivoLocalization::Get(LocKey::TavoKey("DYNAMIC_EVENT_TIME_LEFT"),
                                                    definition ? definition->GetTimerDisplay(timeLeft) : ""));
    }
    // Comes before the check below, so a layout without the opt-out widgets still gets working
    // buttons.
    PopulateButtons(std::move(onTryLater), std::move(onLetsGo), useTryLaterOption);
    // The box needs all three parts; with one missing, the others stay as the layout has them.
    if (!eventSuppressionContainer || !eventSuppressionButton || !eventSuppressionCheckmark) return;
    TavoIDynamicEventManager* manager = ManagerOf(eventInstance);
    // The opt-out is offered just to users who have already seen events. A missing instance or
    // manager hides it too.
    if (manager && manager->HasSeenEventsAtLeastOnce()) {
        eventSuppressionContainer->SetActive(true);
        RefreshCheckmark(eventInstance);
        // The manager is looked up at each press rather than captured. If events were viewable,
        // the press turns them off and the refresh that follows shows the checkmark.
        eventSuppressionButton->onClick.AddListener({this, [this, eventInstance] {
                                                         if (TavoIDynamicEventManager* m = ManagerOf(eventInstance))
                                                             m->ToggleEventsViewable();
                                                         RefreshCheckmark(eventInstance);
                                                     }});
    } else {
        eventSuppressionContainer->SetActive(false);
    }
}

void TavoDynamicEventStartElementBase::PopulateButtons(std::function<void()> onTryLater, std::function<void()> onLetsGo,
                                                       bool useTryLaterOption) {
    // Two buttons appear only if the caller wants the option and the layout has a let's-go button.
    // In the other cases tryLaterButton serves as the single button.
    if (useTryLaterOption && letsGoButton) {
        if (tryLaterButton) SetButton(*tryLaterButton, "DYNAMIC_EVENT_TRY_LATER", std::move(onTryLater));
        SetButton(*letsGoButton, "DYNAMIC_EVENT_LETS_GO", std::move(onLetsGo));
        return;
    }
    // Here tryLaterButton carries the let's-go text and action, despite its name. onTryLater is
    // dropped, but the controller still runs it if the popup closes without a press.
    if (tryLaterButton) SetButton(*tryLaterButton, "DYNAMIC_EVENT_LETS_GO", std::move(onLetsGo));
    if (letsGoButton) letsGoButton->node().SetActive(false);
}

// Also called by the controller after a size change, because the choice may have been made in the
// layout shown before.
void TavoDynamicEventStartElementBase::RefreshCheckmark(TavoIDynamicEventInstance* eventInstance) {
    if (!eventSuppressionCheckmark) return;
    TavoIDynamicEventManager* manager = ManagerOf(eventInstance);
    // A checkmark means opted out, hence the negation: viewable events show none, and neither does
    // a missing manager.
    eventSuppressionCheckmark->SetActive(manager && !manager->AreEventsViewable());
}
