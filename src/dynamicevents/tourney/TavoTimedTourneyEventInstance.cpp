/*
 * Runs one tournament from its start to its removal: it generates the bracket, starts and forfeits
 * matches, offers the announcement and the rewarded replay, and tells when the event may leave the
 * lists. The progress archive holds the state that these steps share, above all the stage count,
 * the forfeit flag and the retry count. The manager is asked about the table, such as whether a
 * tournament game is in play, and may be null. A replay puts the event back to active through the
 * manager and then calls Retry on the archive.
 */
#include "dynamicevents/tourney/TavoTimedTourneyEventInstance.h"

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyAnnouncementController.h"
#include "engine/base/Format.h"
#include "services/notifications/KivoNotification.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/TavoNotificationManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/localization/KivoLocalization.h"

void TavoTimedTourneyEventInstance::OnFinishedWidgetClicked() {
    TavoDynamicEventInstanceBase::OnFinishedWidgetClicked();
    ShowEventScreen("Playfield_Finished", {}, {}, false);
}

void TavoTimedTourneyEventInstance::StartNewEvent(DateTime startDate, DateTime endDate, DateTime now) {
    TavoDynamicEventInstanceBase::StartNewEvent(startDate, endDate, now);
    TavoTimedTourneyProgressArchive& archive = GetTypedProgressArchive();
    // A bracket that cannot be generated does not stop the event: it starts as forfeited, and the
    // error is logged.
    if (!archive.Generate()) {
        archive.didForfeitTournament = true;
        KivoLogger::LogErrorFormatAsException("{0}", "Failed to generate participants in TTO, forfeiting tournament");
    }
}

bool TavoTimedTourneyEventInstance::MayDecideRemoval(DateTime now, bool isTimeTrustedAndOnline) {
    TavoTimedTourneyProgressArchive& archive = GetTypedProgressArchive();
    // Both removal checks pass here first. With an unconfirmed clock the answer is false, unless
    // the expiration was already noted earlier; once set, that flag lets the event go even
    // offline.
    if (!isTimeTrustedAndOnline && !archive.didPreviouslyReachEndOfExpirationTime) return false;
    if (now >= GetExpirationDate()) archive.didPreviouslyReachEndOfExpirationTime = true;
    return true;
}

bool TavoTimedTourneyEventInstance::IsEventReadyToBeRemovedFromActiveEvents(DateTime now, bool isTimeTrustedAndOnline) {
    if (!MayDecideRemoval(now, isTimeTrustedAndOnline)) return false;
    // Asked at every frame: an event neither completed nor expired stays without the deal being asked
    // whether it is the tournament's game in play.
    if (!GetTypedProgressArchive().IsCompleted() && now < GetExpirationDate()) return false;
    TavoTimedTourneyManager* m = GetTypedManager();
    // A completed or expired event still stays while its game is on the table; without a manager
    // nothing holds it.
    return !(m && m->IsTournamentGameActive());
}

bool TavoTimedTourneyEventInstance::IsEventReadyToBeRemovedFromFinishedEvents(bool, DateTime now,
                                                                              bool isTimeTrustedAndOnline) {
    if (!MayDecideRemoval(now, isTimeTrustedAndOnline)) return false;
    // The flag set by OnTimedTourneyGameCompleted holds the event even past its expiration, so
    // that the result does not vanish under the user.
    if (isViewingCompletionOfEventThisSession) return false;
    return now >= GetExpirationDate();
}

void TavoTimedTourneyEventInstance::GetEventNotifications(std::vector<KivoNotification>& notifications) {
    TavoTimedTourneyManager* m = GetTypedManager();
    // focusedEvent prefers the active event, so the reminder to continue comes from the active
    // instance and not from a finished one.
    if (!m || m->focusedEvent() != this || m->GetActiveEvent() != this) return;
    if (!m->IsTournamentGameActive() && !m->HasSuspendedTournamentGameSaved()) return;
    std::string appTitle;
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) appTitle = game->GetAppTitle();
    notifications.push_back(TavoNotificationManager::GenerateNotification(
        int32_t(KivoNotificationManager::KivoRequestCodes::TimedTourneyContinue),
        TavoTimedTourneyManager::NOTIFICATION_FLAG, TavoNotificationManager::NOTIFICATION_CHANNEL_ID_DYNAMIC_EVENTS, "",
        KivoLocalization::Get(LocKey::TavoKey("Tavo_TTO_CONTINUE_REMINDER"), appTitle), "",
        // An hour of real time, whatever the clock faces do meanwhile.
        TavoDynamicEventCollectionConfiguration::CurrentServerTimeUtc().AddHours(1), ""));
}

bool TavoTimedTourneyEventInstance::IsEligibleToStartANewTournamentGame() const {
    TavoTimedTourneyManager* m = GetTypedManager();
    if (m && m->IsTournamentGameActive()) return false;
    return !static_cast<const TavoTimedTourneyProgressArchive&>(GetProgressArchive()).IsCompleted();
}

bool TavoTimedTourneyEventInstance::AttemptToStartNewTournamentGame() {
    // Marked before the deal, as the flag decides later whether the tournament counts: FinishEvent
    // asks for the expiration notice and RemoveFinishedEvent records a placement just for entered
    // tournaments. IsEligibleToStartANewTournamentGame is not checked here, so a caller has to ask
    // it first.
    GetTypedProgressArchive().didEnterAnyTournamentGame = true;
    OnNewLeaguesGameStarted();
    DealNewLeaguesRound();
    return true;
}

bool TavoTimedTourneyEventInstance::AttemptToStartNextTournamentRound() {
    // The next round belongs to the tournament already entered, so neither the flag nor
    // OnNewLeaguesGameStarted is touched.
    DealNewLeaguesRound();
    return true;
}

void TavoTimedTourneyEventInstance::ForfeitCurrentMatch() {
    TavoTimedTourneyProgressArchive& archive = GetTypedProgressArchive();
    Match* match = archive.GetInProgressOrNextMatch();
    if (!match) return;
    // The user is team 0, so winner 1 is a loss. It is entered before the missing winners are
    // filled in, and the stage is counted with its results in place: a forfeit in the first stage
    // takes numberOfStagesCompleted from 0 to 1.
    match->winningTeamIndexes.push_back(1);
    archive.GenerateMissingWinners();
    ++archive.numberOfStagesCompleted;
    if (!archive.PopulateMatchesFromOriginalQualifier()) archive.didForfeitTournament = true;
}

void TavoTimedTourneyEventInstance::ShowEventAnnouncementPopup(std::function<void()> onLetsGo, bool useTryLater,
                                                               std::function<void()> onTryLater) {
    TavoTimedTourneyManager* m = GetTypedManager();
    if (m) m->hasSeenAnnouncementPopup = true;
    const Shared<TavoTimedTourneyEventDefinition>& d = GetTypedEventDefinition();
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    auto* popup =
        ui && d ? ui->InstantiateMultiLayoutUI<TavoTimedTourneyAnnouncementController>(d->eventStartPopupController)
                : nullptr;
    if (!popup) {
        // Without the popup the caller goes on as after "try later", so that a flow waiting on it continues.
        if (onTryLater) onTryLater();
        return;
    }
    // Holds the definition by a shared handle, as the callbacks that copy this lambda run later,
    // when a button is pressed.
    auto hooks = [d]() -> TavoTimedTourneyAudioHooks* { return d ? &d->tourneyAudioHooks : nullptr; };
    popup->Populate(
        this,
        [hooks, onLetsGo = std::move(onLetsGo)] {
            if (auto* h = hooks()) TavoTimedTourneyAudioHooks::PlayIfSet(h->announcementPlayNowButton);
            if (onLetsGo) onLetsGo();
            KivoAnalyticsManager::FirePopupClickedEvent("DailyTournamentAvailablePopup", "TryDailyTournament");
        },
        useTryLater,
        [hooks, onTryLater = std::move(onTryLater)] {
            if (auto* h = hooks()) TavoTimedTourneyAudioHooks::PlayIfSet(h->announcementTryLayerButton);
            if (onTryLater) onTryLater();
            KivoAnalyticsManager::FirePopupClickedEvent("DailyTournamentAvailablePopup", "SkipDailyTournament");
        });
    ui->ShowView(popup);
    if (auto* h = hooks()) TavoTimedTourneyAudioHooks::PlayIfSet(h->announcementShown);
    KivoAnalyticsManager::FirePopupShownEvent("DailyTournamentAvailablePopup");
}

bool TavoTimedTourneyEventInstance::IsEligibleToStartARVReplay() {
    TavoTimedTourneyManager* m = GetTypedManager();
    if (!m || !m->allowsRVReplay() || m->focusedEvent() != this) return false;
    const TavoTimedTourneyProgressArchive& archive = GetTypedProgressArchive();
    const Shared<TavoTimedTourneyEventDefinition>& d = GetTypedEventDefinition();
    // A tournament that is won or unfinished has nothing to replay. The fallback without a
    // definition equals GetMaximumRetries: 0 retries so far passes, 1 does not.
    return archive.IsCompleted() && !archive.IsTournamentWinner() &&
           archive.numberOfRetries < (d ? d->GetMaximumRetries() : 1);
}

void TavoTimedTourneyEventInstance::GrantReplay(const std::function<void()>& onCompletion) {
    // Asked again because a whole video may run between the offer and the grant, and another event
    // may be in focus by then.
    if (!IsEligibleToStartARVReplay()) return;
    // The event goes back to active before its archive retries. The viewing flag is cleared
    // afterwards, as the old result is no longer on show and must not hold the event later.
    if (TavoTimedTourneyManager* m = GetTypedManager()) m->ReactivateEvent(this);
    GetTypedProgressArchive().Retry();
    isViewingCompletionOfEventThisSession = false;
    if (onCompletion) onCompletion();
}

void TavoTimedTourneyEventInstance::ActivateRVReplay(std::function<void()> onCompletion) {
    if (!IsEligibleToStartARVReplay()) return;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Without ads the replay is granted at once, with no video.
    if (!ads || !ads->AreAdsEnabled()) {
        GrantReplay(onCompletion);
        return;
    }
    // The stage count becomes part of the name: two completed stages give "Daily Tournament2
    // Rematch".
    const std::string location =
        Format(RV_LOCATION_ANALYTICS_NAME_FORMATTER, GetTypedProgressArchive().numberOfStagesCompleted);
    TavoTimedTourneyManager* m = GetTypedManager();
    // The manager outlives its occurrences; the replay looks the instance up again when the video ends.
    ads->DisplayRewardedVideo(
        nullptr,
        [m, onCompletion] {
            if (!m) return;
            if (auto* focused = m->focusedEvent()) focused->GrantReplay(onCompletion);
        },
        [] {
            if (Ref<KivoAdManager> a = KivoAdManager::instance()) a->ShowNoSkippingAdMessage({});
        },
        [] {
            if (Ref<KivoAdManager> a = KivoAdManager::instance()) a->ShowAdNotAvailableMessage({});
        },
        std::make_shared<KivoRewardedAdEventParams>(location, location, 1));
}
