/*
 * Fills every layout of the skip confirmation with the same opponent and the same two guarded
 * actions, then closes the popup a single time. Both buttons and the back key go through
 * HandleCloseButtonClicked, which dismisses, logs the choice and plays its sound. The caller's
 * action is run afterwards by the button's own wrapper, which is why the back key runs none. The
 * closed flag is shared by all layouts.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentOptOutController.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsKeys.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "analytics/events/TavoAnalyticsKeys.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentAudioHooks.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionContentView.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(TavoSpecialOpponentOptOutElement) {
    using E = TavoSpecialOpponentOptOutElement;
    r.Field("opponentView", &E::opponentView).Required();
    r.Field("bodyText", &E::bodyText).Required();
    r.Field("closeButton", &E::closeButton).Required();
    r.Field("optOutButton", &E::optOutButton).Required();
}

REFLECT(TavoSpecialOpponentOptOutController) {
    using C = TavoSpecialOpponentOptOutController;
    r.OwnNode(false);
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("bgDim", &C::bgDim);
}

// Replaces the listeners, so a repeated call does not leave older actions attached. Either action
// may be empty and is then skipped.
void TavoSpecialOpponentOptOutElement::Populate(const Shared<TavoSpecialOpponentProgressArchive>& archive,
                                                Action onConfirmOptOut, Action onCancelOptOut) {
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener({this, [onCancelOptOut] {
                                              if (onCancelOptOut) onCancelOptOut();
                                          }});
    }
    if (optOutButton) {
        optOutButton->onClick.RemoveAllListeners();
        optOutButton->onClick.AddListener({this, [onConfirmOptOut] {
                                               if (onConfirmOptOut) onConfirmOptOut();
                                           }});
    }
    Shared<TavoSpecialOpponentDefinition> definition = archive ? archive->specialOpponentConfig : nullptr;
    if (opponentView) opponentView->Populate(definition, archive);
    // The name stays empty when the archive, its definition or the participant definition is
    // missing; the body text is set all the same.
    std::string name;
    if (definition && definition->participantDefinition) name = definition->participantDefinition->GetName();
    if (bodyText) bodyText->setText(KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_OPT_OUT_BODY"), name));
}

void TavoSpecialOpponentOptOutController::Populate(const Shared<TavoSpecialOpponentProgressArchive>& archive,
                                                   Action onConfirm, Action onCancel) {
    Ref<TavoSpecialOpponentOptOutController> self(this);
    ForEachLayout([&](TavoSpecialOpponentOptOutElement& element) {
        element.Populate(
            archive,
            [self, onConfirm] {
                // The flag is tested here as well as in HandleCloseButtonClicked, whose early
                // return the wrapper cannot see. Without this test a second tap would run the
                // confirm action again.
                if (!self || self->closed_) return;
                self->HandleCloseButtonClicked(true);
                if (onConfirm) onConfirm();
            },
            [self, onCancel] {
                if (!self || self->closed_) return;
                self->HandleCloseButtonClicked(false);
                if (onCancel) onCancel();
            });
    });
}

void TavoSpecialOpponentOptOutController::HandleCloseButtonClicked(bool confirmed) {
    if (closed_) return;
    // Set before the dismissal, so a call that arrives while the popup is going away returns at
    // once and the choice is logged only one time.
    closed_ = true;
    DismissPopup();
    // A tap on the skip button is logged as "Yes"; the close button and the back key are both
    // logged as "Close".
    KivoAnalyticsManager::LogEvent(TreasureData, KivoAnalyticsKeys::POPUP_SELECTION,
                                   TavoAnalyticsKeys::PARAMETER_POPUP_OPTION, confirmed ? "Yes" : "Close",
                                   TavoAnalyticsKeys::PARAMETER_POPUP_NAME, "Skip Special Match");
    if (TavoSpecialOpponentAudioHooks* hooks = TavoSpecialOpponentManager::GetAudioHooks())
        (confirmed ? hooks->optOutPopupConfirmed : hooks->optOutPopupCancelled).Play();
}

// Reports the key as handled even when the popup is already closed, in which case the call above
// does nothing.
bool TavoSpecialOpponentOptOutController::HandleBackButtonPressed() {
    HandleCloseButtonClicked(false);
    return true;
}

void TavoSpecialOpponentOptOutController::DoUpdate(KivoTimeVals timeVals) {
    // Only the displayed layout's card is updated, and none while no layout is displayed.
    if (auto* element = currentlyDisplayedElement())
        if (element->opponentView) element->opponentView->DoUpdate(timeVals);
}
