/*
 * Fills the announcement popup's texts and wires its two buttons. Populate hands the callbacks to
 * the base class, then writes the header and a description that depends on whether the event's
 * manager doubles league points for the final. PopulateButtons connects the callbacks to the
 * buttons. Labels and buttons are optional, so a layout may leave some out.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyAnnouncementController.h"

#include "dynamicevents/TavoIDynamicEventInstance.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoTimedTourneyAnnouncementElement) {
    using E = TavoTimedTourneyAnnouncementElement;
    r.Field("headerLabel", &E::headerLabel);
    r.Field("descriptionLabel", &E::descriptionLabel);
}

REFLECT(TavoTimedTourneyAnnouncementController) {
    using C = TavoTimedTourneyAnnouncementController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

void TavoTimedTourneyAnnouncementElement::Populate(TavoIDynamicEventInstance* eventInstance,
                                                   std::function<void()> onTryLater, std::function<void()> onLetsGo,
                                                   bool useTryLaterOption) {
    // The callbacks are moved into the base call and must not be used in this method afterwards.
    TavoDynamicEventStartElementBase::Populate(eventInstance, std::move(onTryLater), std::move(onLetsGo),
                                               useTryLaterOption);
    // The localized app title is passed as an argument to the header text.
    if (headerLabel)
        headerLabel->setText(KivoLocalization::Get(LocKey::TavoKey("Tavo_TTO_ANNOUNCE_HEADER"),
                                                   KivoLocalization::Get(LocKey::GameKey("APPTITLE"))));
    // Without an event, or with a manager of another type, the text for normal points is used.
    auto* tourney =
        eventInstance ? dynamic_cast<TavoTimedTourneyManager*>(eventInstance->GetAssociatedManager()) : nullptr;
    const bool doubles = tourney && tourney->doubleLeaguesPointsForFinalMatch();
    if (descriptionLabel)
        descriptionLabel->setText(
            KivoLocalization::Get(LocKey::TavoKey(doubles ? "Tavo_TTO_ANNOUNCE_LINE_ONE_DOUBLE_PTS"
                                                          : "Tavo_TTO_ANNOUNCE_LINE_ONE_NORMAL_PTS")) +
            "\n\n" + KivoLocalization::Get(LocKey::TavoKey("Tavo_TTO_ANNOUNCE_LINE_TWO")));
}

void TavoTimedTourneyAnnouncementElement::PopulateButtons(std::function<void()> onTryLater,
                                                          std::function<void()> onLetsGo, bool useTryLaterOption) {
    if (tryLaterButton) {
        // Set either way, so a button hidden by an earlier call appears again when the option is
        // on.
        tryLaterButton->node().SetActive(useTryLaterOption);
        if (useTryLaterOption)
            tryLaterButton->onClick.AddListener({this, [onTryLater = std::move(onTryLater)] {
                                                     // Calling an empty std::function throws, so a caller
                                                     // may leave a callback out.
                                                     if (onTryLater) onTryLater();
                                                 }});
    }
    if (letsGoButton)
        letsGoButton->onClick.AddListener({this, [onLetsGo = std::move(onLetsGo)] {
                                               if (onLetsGo) onLetsGo();
                                           }});
}
