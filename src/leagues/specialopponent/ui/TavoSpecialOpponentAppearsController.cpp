/*
 * Fills and closes the popup that announces the month's opponent. The controller's Populate builds
 * one close_ action and hands each layout a callback into it; the back key uses the same action,
 * so both ways out play the sound, dismiss the popup and then run the opener's completion. A
 * layout writes its labels from the definition, the server clock and the manager, and resizes its
 * panel to suit the body text. DoUpdate only reaches the layout on display.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentAppearsController.h"

#include <cmath>

#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "core/time/KivoDateTime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(TavoSpecialOpponentAppearsElement) {
    using E = TavoSpecialOpponentAppearsElement;
    r.Field("headerLabel", &E::headerLabel);
    r.Field("titleText", &E::titleText);
    r.Field("bodyText", &E::bodyText);
    r.Field("specialOpponentWidget", &E::specialOpponentWidget).Required();
    r.Field("closeButton", &E::closeButton);
}

REFLECT(TavoSpecialOpponentAppearsController) {
    using C = TavoSpecialOpponentAppearsController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

namespace {
std::string ParticipantName(const TavoSpecialOpponentDefinition& definition) {
    return definition.participantDefinition ? definition.participantDefinition->GetName() : std::string{};
}
}  // namespace

void TavoSpecialOpponentAppearsElement::Populate(const Shared<TavoSpecialOpponentDefinition>& definition,
                                                 Action onCompletion) {
    if (!definition) return;
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    // A null archive is passed on to the widget unchanged; the layout itself doesn't read it.
    Shared<TavoSpecialOpponentProgressArchive> archive =
        manager ? manager->GetSpecialOpponentProgressArchiveById(definition->uniqueId()) : nullptr;
    if (specialOpponentWidget) {
        specialOpponentWidget->node().SetActive(true);
        specialOpponentWidget->Populate(definition, archive);
    }
    if (titleText && bodyText) {
        const DateTime now = TavoSpecialOpponentSystemConfiguration::CurrentTime();
        const DateTime leave = definition->CalculateLeaveDate(now);
        // The real time left, from the UTC now: a summer-time change before the leave date moves the faces.
        const double days =
            KivoDateTime::RealTimeBetween(TavoSpecialOpponentSystemConfiguration::CurrentTimeUtc(), leave).totalDays();
        if (headerLabel)
            headerLabel->setText(KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_POPUP_TITLE"),
                                                       KivoLocalization::GetMonthName(definition->month(), true)));
        const std::string name = ParticipantName(*definition);
        // Days are rounded up: 1.2 days left reads as 2, and exactly 1 reads as 1. Anything
        // shorter, 0.9 for instance, goes to the timer text below.
        if (days >= 1) {
            titleText->setText(KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_POPUP_FIRST_BODY"), name,
                                                     std::to_string(static_cast<long long>(std::ceil(days)))));
        } else {
            // Written once: the popup does not count down.
            TavoTimerTextUpdater once;
            // Handing in {0} as the argument puts a placeholder back into the localized text, and
            // the result serves as the format in which the timer writes the time.
            const std::string format =
                KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_POPUP_FIRST_BODY_ALT"), name, "{0}");
            once.TryUpdateTimer(*titleText, leave, TavoSpecialOpponentSystemConfiguration::CurrentTimeUtc(), format,
                                false);
        }
        const std::string body =
            manager ? manager->GetPopupBodyTextBasedOnSpecialOpponentRewards(definition) : std::string{};
        bodyText->setText(body);
        FitPanelToBody(!body.empty());
    }
    if (closeButton) {
        if (closeButton->label)
            closeButton->label->setText(KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_POPUP_CONTINUE")));
        // Populate can run more than once on a layout; without this, one click would run the
        // completion of each earlier call too.
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener({this, [onCompletion] {
                                              if (onCompletion) onCompletion();
                                          }});
    }
}

void TavoSpecialOpponentAppearsElement::FitPanelToBody(bool hasBody) {
    RectTransform* body = bodyText ? bodyText->rectTransform() : nullptr;
    // The panel is the direct parent of the body label. If that parent has no RectTransform the
    // cast gives null, and neither the label nor the panel is changed.
    auto* panel =
        body ? dynamic_cast<RectTransform*>(body->node().parent() ? &body->node().parent()->transform() : nullptr)
             : nullptr;
    if (!panel) return;
    // The height is measured once, before this method first changes it, with -1 meaning not
    // measured. From 600 with a body of 40, an empty text gives 560; measuring again next time
    // would shrink it to 520.
    if (fullPanelHeight_ < 0) fullPanelHeight_ = panel->rect().height;
    bodyText->node().SetActive(hasBody);
    // The panel is centred, so its top and bottom rows each move in by half the line.
    panel->SetSizeWithCurrentAnchors(RectAxis::Vertical,
                                     hasBody ? fullPanelHeight_ : fullPanelHeight_ - body->rect().height);
}

void TavoSpecialOpponentAppearsController::Populate(const Shared<TavoSpecialOpponentDefinition>& definition,
                                                    Action onComplete) {
    // Every layout shares one close: whichever layout or key closes the popup, the opener hears once.
    auto done = std::make_shared<bool>(false);
    close_ = [self = Ref<TavoSpecialOpponentAppearsController>(this), onComplete, done] {
        // The flag is set before anything else runs, so a call to close_ from within the dismissal
        // or the completion returns at once. Each Populate makes a new flag, so a popup filled
        // again can close again.
        if (*done) return;
        *done = true;
        if (self) self->HandleCloseButtonClicked();
        if (onComplete) onComplete();
    };
    ForEachLayout([this, &definition](TavoSpecialOpponentAppearsElement& element) {
        // The callback looks up close_ when it is clicked instead of keeping a copy, so it runs
        // the action of the latest Populate.
        element.Populate(definition, [self = Ref<TavoSpecialOpponentAppearsController>(this)] {
            if (self && self->close_) self->close_();
        });
    });
}

// This doesn't run the opener's completion by itself; go through close_ for that.
void TavoSpecialOpponentAppearsController::HandleCloseButtonClicked() {
    if (TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::GetAudioHooks())
        hooks->newOpponentPopupClosed.Play();
    DismissPopup();
}

bool TavoSpecialOpponentAppearsController::HandleBackButtonPressed() {
    if (close_) close_();
    // Returns true even when Populate hasn't set close_ yet.
    return true;
}

void TavoSpecialOpponentAppearsController::DoUpdate(KivoTimeVals timeVals) {
    if (auto* element = currentlyDisplayedElement())
        if (element->specialOpponentWidget) element->specialOpponentWidget->DoUpdate(timeVals);
}
