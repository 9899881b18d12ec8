/*
 * Shows the group of nodes that fits the card's state, fills in the user's rank and the required
 * league, and runs the visible countdown. Init narrows the base's event instance to the podium
 * type and wires the button. Populate then reads cardState, eventDefinition and that instance, and
 * stores the start date the upcoming countdown runs to. DoUpdate writes to whichever timer label
 * Populate left visible, so a change of state needs Populate again before the right timer runs.
 */
#include "dynamicevents/podium/ui/TavoDynamicEventPodiumEventUICard.h"

#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/TavoDynamicEventDefinitionBase.h"
#include "dynamicevents/TavoIDynamicEventManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/localization/KivoLocalization.h"

// Registers the widget references under their member names. The timer updater, the podium instance
// and the upcoming start date are left out, being run-time state.
REFLECT(TavoDynamicEventPodiumEventUICard) {
    using C = TavoDynamicEventPodiumEventUICard;
    r.Field("timerLabel", &C::timerLabel);
    r.Field("currentProgressLabel", &C::currentProgressLabel);
    r.Field("activeStateObjects", &C::activeStateObjects);
    r.Field("button", &C::button);
    r.Field("placementLabel", &C::placementLabel);
    r.Field("finishedStateObjects", &C::finishedStateObjects);
    r.Field("upcomingStateObjects", &C::upcomingStateObjects);
    r.Field("upcomingTimerLabel", &C::upcomingTimerLabel);
    r.Field("lockedStateObjects", &C::lockedStateObjects);
    r.Field("lockedLeagueBadge", &C::lockedLeagueBadge);
    r.Field("lockedLeagueName", &C::lockedLeagueName);
}

namespace {
constexpr auto PLACEMENT_TEXT = LocKey::TavoKey("CTC_SPECIAL_CARD_PLACEMENT");

// Null entries are skipped, so a list may have gaps.
void ShowAll(const std::vector<Ref<Node>>& nodes, bool shown) {
    for (const Ref<Node>& node : nodes)
        if (node) node->SetActive(shown);
}
}  // namespace

void TavoDynamicEventPodiumEventUICard::Init(Shared<TavoDynamicEventDefinitionBase> definition,
                                             TavoIDynamicEventInstance* instance, std::string_view state) {
    // Comes first because the cast below reads the base's optionalEventInstance. The definition is
    // moved away here, so later code has to use eventDefinition and not the parameter.
    TavoSpecialGoalsEventUICard::Init(std::move(definition), instance, state);
    optionalPodiumEventInstance = optionalEventInstance.As<TavoPodiumCompetitionEventInstance>();
    if (!button) return;
    // Clearing first keeps a second Init from stacking listeners, which would open the event
    // screen twice on one tap.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener({this, [this] {
                                     // Read at the tap and not captured at Init, so the button
                                     // follows the instance the card holds by then. The local copy
                                     // also keeps hold of it while the screen opens.
                                     Shared<TavoPodiumCompetitionEventInstance> podium = optionalPodiumEventInstance;
                                     if (!podium) return;
                                     if (TavoDynamicEventCollectionConfiguration::HasAccessToOnlineEvents()) {
                                         podium->ShowEventScreen("Special_Event_Tab", {}, {}, false);
                                     } else if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
                                         ui->ShowNetworkNotAvailableMessageBox();
                                     }
                                 }});
}

void TavoDynamicEventPodiumEventUICard::Populate() {
    // Hiding all four lists before showing one makes the order matter: a node that sits in two
    // lists ends up visible if either list belongs to the current state. A state that matches none
    // of the branches leaves everything hidden.
    for (const auto* list : {&activeStateObjects, &finishedStateObjects, &upcomingStateObjects, &lockedStateObjects})
        ShowAll(*list, false);
    if (cardState == ACTIVE_STATE) {
        ShowAll(activeStateObjects, true);
    } else if (cardState == FINISHED_STATE) {
        ShowAll(finishedStateObjects, true);
    } else if (cardState == UPCOMING_STATE) {
        ShowAll(upcomingStateObjects, true);
        // Without a definition or a manager the date keeps its previous value, which is
        // DateTime::MinValue on a new card.
        if (eventDefinition && eventDefinition->GetAssociatedManager())
            upcomingStartDate = eventDefinition->GetAssociatedManager()->GetStartDateOfNextEvent(
                TavoDynamicEventCollectionConfiguration::CurrentServerTime());
    } else if (cardState == LOCKED_STATE) {
        ShowAll(lockedStateObjects, true);
    }

    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // The badge and league name are written in every state, not just the locked one. Without a
    // definition the tier falls back to 0.
    const int tier = eventDefinition ? eventDefinition->minimumLeaguesTierRequirement : 0;
    if (lockedLeagueBadge && leagues) lockedLeagueBadge->SetUpLeagueBadgeIcon(leagues, tier, -1, true);
    if (lockedLeagueName && leagues)
        if (Shared<TavoLeaguesTierDefinition> definition = leagues->GetLeagueTier(tier))
            lockedLeagueName->setText(definition->tierTitle.Get());

    // The rank is a snapshot: a change in the standings shows at the next Populate, not in
    // DoUpdate.
    if (placementLabel && optionalPodiumEventInstance)
        if (auto* human = optionalPodiumEventInstance->GetTypedProgressArchive().GetHumanParticipant())
            placementLabel->setText(KivoLocalization::Get(PLACEMENT_TEXT, human->GetCurrentRankText()));
}

void TavoDynamicEventPodiumEventUICard::DoUpdate(KivoTimeVals timeVals) {
    TavoSpecialGoalsEventUICard::DoUpdate(timeVals);
    // Visibility in the hierarchy picks the timer, so the state lists switched by Populate decide
    // it. The else matters because both labels share one updater: a single call never feeds it two
    // different dates, and the upcoming label wins if both are visible.
    if (upcomingTimerLabel && upcomingTimerLabel->node().activeInHierarchy())
        timerTextUpdater.TryUpdateTimerWithServerTime(*upcomingTimerLabel, upcomingStartDate, "", true);
    else if (timerLabel && timerLabel->node().activeInHierarchy())
        timerTextUpdater.TryUpdateTimerWithServerTime(*timerLabel, GetExpirationDate(), "", true);
}
