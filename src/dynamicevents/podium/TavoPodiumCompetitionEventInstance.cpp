/*
 * Runs one occurrence of the podium event, from drawing its field to handing out a trophy and
 * showing the closing popup. Starting, resuming and loading leave a field of participants in the
 * progress archive and subscribe to the definition's objective, whose awards then add to the
 * user's amount. Per-frame updates ask the bots to move their scores at intervals, and a
 * remembered quiet spell skips that work while no bot could answer differently. Finishing stops
 * the awards, runs the bots a last time and sorts the field, and the reward, popup, record and
 * analytics take the user's rank from the same archive. Most steps tolerate a missing definition,
 * manager or human participant by doing less.
 */
#include "dynamicevents/podium/TavoPodiumCompetitionEventInstance.h"

#include <algorithm>
#include <limits>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/time/KivoServerTimeManager.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "dynamicevents/podium/TavoPodiumCompetitionHistoricArchive.h"
#include "dynamicevents/podium/TavoPodiumCompetitionManager.h"
#include "dynamicevents/podium/TavoPodiumCompetitionParticipant.h"
#include "dynamicevents/podium/TavoPodiumCompetitionScoreTracker.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionEndPopups.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenController.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStartController.h"
#include "goals/objective/TavoObjective.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "services/notifications/KivoNotification.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/TavoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
// Each text takes one argument in GetEventNotifications: the app title for the first day, the
// game's emoji for the last.
constexpr auto FIRST_DAY_NOTIFICATION_BODY = LocKey::TavoKey("CTC_FIRST_DAY_NOTIFICATION_BODY");
constexpr auto LAST_DAY_NOTIFICATION_BODY = LocKey::TavoKey("CTC_LAST_DAY_NOTIFICATION_BODY");
// Hour of the day at which both reminders are due, counted in whatever kind the event's dates
// carry.
constexpr int kNotificationHour = 10;

/// Universal time, with the largest date kept as it is.
DateTime Universal(DateTime date) {
    // DateTime::MaxValue stands for "no limit" in the expiry calculation. Converting it could
    // shift it by the zone's offset, so it is merely relabelled as UTC.
    if (date == DateTime::MaxValue) return DateTime::SpecifyKind(date, DateTimeKind::Utc);
    return date.ToUniversalTime();
}

// What the round's own parameters already say stands.
void AddIfAbsent(AnalyticsParams& parameters, const std::string& key, int value) {
    parameters.TryAdd(key, std::to_string(value));
}
}  // namespace

// The listener is bound here but joins the objective later, in LoadObjective. It is kept as a
// member so that the same delegate can be passed to both the add and the remove call.
TavoPodiumCompetitionEventInstance::TavoPodiumCompetitionEventInstance(
    TavoPodiumCompetitionManager* manager, Shared<TavoPodiumCompetitionEventDefinition> eventDefinition,
    Shared<TavoPodiumCompetitionScheduleDefinition> scheduleDefinition)
    : TavoDynamicEventInstanceBase(manager, std::move(eventDefinition), std::move(scheduleDefinition)),
      awardListener_(this, &TavoPodiumCompetitionEventInstance::AwardPointsForMetObjective) {}

// The objective belongs to the shared definition and may outlive this instance, so the listener
// has to be taken off before the instance goes.
TavoPodiumCompetitionEventInstance::~TavoPodiumCompetitionEventInstance() { UnsubscribeObjective(); }

// Points into the definition, which keeps ownership. The result is null without a definition, so
// callers test it before playing a sound.
TavoPodiumCompetitionAudioHooks* TavoPodiumCompetitionEventInstance::GetAudioHooks() const {
    const auto& definition = GetTypedEventDefinition();
    return definition ? &definition->podiumCompetitionAudioHooks : nullptr;
}

TavoObjective* TavoPodiumCompetitionEventInstance::GetObjective() {
    const auto& definition = GetTypedEventDefinition();
    return definition ? definition->GetObjective() : nullptr;
}

// ---- the occurrence

void TavoPodiumCompetitionEventInstance::StartNewEvent(DateTime startDate, DateTime endDate, DateTime now) {
    // The order matters: the base sets up the occurrence, then the field is drawn, and last the
    // objective is heard. AwardPointsForMetObjective refuses points while there is no human
    // participant, so listening must not begin before the draw.
    TavoDynamicEventInstanceBase::StartNewEvent(startDate, endDate, now);
    GetTypedProgressArchive().GenerateParticipants(now);
    LoadObjective();
}

void TavoPodiumCompetitionEventInstance::ResumeEvent() {
    TavoDynamicEventInstanceBase::ResumeEvent();
    LoadObjective();
}

// Checks the field once the base has read the saved data. A wrong count or a missing human has the
// field generated anew, not just the gap filled, and reckoned from the scheduled start because the
// event may have been running for some time.
void TavoPodiumCompetitionEventInstance::LoadMyData(KivoIStorageReader& reader) {
    TavoDynamicEventInstanceBase::LoadMyData(reader);
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    if (archive.participants.size() != TavoPodiumCompetitionProgressArchive::kParticipantCount ||
        !archive.humanParticipant) {
        KivoLogger::LogErrorFormatAsException("Regenerating participants, missing certain participants");
        archive.GenerateParticipants(archive.scheduledStartDate);
    }
}

// Called on both start and resume, so it must bear repetition: the old subscription is removed
// before a new one is made, and an award is not counted twice. The listener has to be added after
// Initialize, which would otherwise drop it. Without an objective, nothing changes.
void TavoPodiumCompetitionEventInstance::LoadObjective() {
    TavoObjective* objective = GetObjective();
    if (!objective) return;
    UnsubscribeObjective();
    objective->Initialize();  // drops every earlier listener
    objective->AddAwardPointsListener(awardListener_);
    subscribedObjective_ = objective;
}

// Uses the remembered pointer rather than asking the definition again, so the listener leaves the
// very objective it joined. Clearing the pointer makes a second call do nothing.
void TavoPodiumCompetitionEventInstance::UnsubscribeObjective() {
    if (subscribedObjective_) subscribedObjective_->RemoveAwardPointsListener(awardListener_);
    subscribedObjective_ = nullptr;
}

// Listener for the objective's awards. Points are dropped with a log entry when the field has no
// human yet, or when the manager's active event is not this one, so an occurrence that is no
// longer active gains nothing.
void TavoPodiumCompetitionEventInstance::AwardPointsForMetObjective(int points) {
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    if (!archive.humanParticipant) {
        KivoLogger::LogError("Trying to award points for an event that has not finished initializing.");
        return;
    }
    TavoPodiumCompetitionManager* manager = GetTypedManager();
    if (!manager || manager->activeEvent().get() != this) {
        KivoLogger::LogError("Trying to award points for a non active event.");
        return;
    }
    // Points may be negative, but the total stops at zero: 3 with an award of -5 becomes 0, not
    // -2. The human participant is given the unclamped points and keeps its own amount.
    archive.collectionAmount = std::max(0, archive.collectionAmount + points);
    archive.humanParticipant->AddCollectionAmount(points);
    // The returned list is ignored; the call is made so that the field is sorted again after the
    // change of score.
    archive.GetSortedParticipants(true);
}

void TavoPodiumCompetitionEventInstance::DoUpdate(const KivoTimeVals& timeVals) {
    TavoDynamicEventInstanceBase::DoUpdate(timeVals);
    // Asked every frame: one look-up of the clock, without a handle copied for it, answers both whether
    // it is trusted and the time.
    KivoServerTimeManager* time = KivoServerTimeManager::current();
    // Returning before the timestamp is written means waiting for a trusted clock uses up no
    // interval, and the bots can be asked on the first frame that has one.
    if (!time || !time->IsServerTimeAvailableAndTrusted()) return;
    // UTC ticks, as the bots' quiet spells are reckoned.
    const int64_t ticks = time->currentTimeUtc().ticks();
    if (ticks - lastBotRequestTimestamp < timeBetweenBotRequestCheckedMs) return;
    // Written before the quiet check, so an attempt that finds the bots quiet also starts a new
    // interval.
    lastBotRequestTimestamp = ticks;
    if (AreBotsQuiet(ticks)) return;
    // Run first, note second: RunBotUpdates drops the old spell, and the new one must describe the
    // trackers as this update leaves them.
    RunBotUpdates();
    NoteBotsQuietSpell();
}

// The spell holds while its end lies ahead and the field, the human, the human's rank and both
// dates match what was noted. If an award lifts the user from place 4 to 3, the spell no longer
// matches and the bots are asked again, however far off its end was. The stored human pointer is
// compared, not dereferenced.
bool TavoPodiumCompetitionEventInstance::AreBotsQuiet(int64_t nowTicks) {
    if (!botsQuiet_ || nowTicks >= botsQuiet_->untilTicks) return false;
    const TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    const TavoPodiumCompetitionParticipant* human = archive.humanParticipant.get();
    return botsQuiet_->fieldGeneration == archive.fieldGeneration && botsQuiet_->human == human &&
           botsQuiet_->humanRank == (human ? human->rank : 0) &&
           botsQuiet_->startTicks == archive.scheduledStartDate.ticks() &&
           botsQuiet_->endTicks == archive.scheduledEndDate.ticks();
}

// Asked right after the bots were: a bot that just updated, or any not found quiet, leaves the
// next frame to ask them all again.
void TavoPodiumCompetitionEventInstance::NoteBotsQuietSpell() {
    // Cleared first, so that each early return below leaves no spell and the bots are asked at the
    // next interval.
    botsQuiet_.reset();
    if (!TavoDynamicEventCollectionConfiguration::IsCurrentServerTimeTrusted()) return;
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTimeUtc();
    const TavoPodiumCompetitionParticipant* human = archive.humanParticipant.get();
    // Starting from the largest value lets the first bot set the limit. If no bot has a tracker it
    // stays there, and the spell then lasts until the field, dates or rank change.
    int64_t until = std::numeric_limits<int64_t>::max();
    for (const auto& participant : archive.participants) {
        TavoPodiumCompetitionParticipantBot* bot = participant ? participant->AsBot() : nullptr;
        if (!bot || !bot->scoreTracker) continue;
        const std::optional<int64_t> quietUntil =
            bot->scoreTracker->QuietUntilTicks(archive.scheduledStartDate, now, archive.scheduledEndDate, human);
        // One bot without a known quiet time is enough to give up the spell for the whole field.
        if (!quietUntil) return;
        // The earliest moment wins: with bots quiet until 500, 300 and 900 the spell ends at 300,
        // and AreBotsQuiet already answers false at exactly 300.
        until = std::min(until, *quietUntil);
    }
    // The rank is stored as 0 without a human, the same substitute AreBotsQuiet uses, so a field
    // with no human can still match.
    botsQuiet_ = BotsQuietSpell{until,
                                archive.scheduledStartDate.ticks(),
                                archive.scheduledEndDate.ticks(),
                                human,
                                human ? human->rank : 0,
                                archive.fieldGeneration};
}

// Besides the regular update, WillFinishEvent calls this directly, past the interval and the quiet
// check. Without trusted server time no bot is asked, but the spell is gone all the same.
void TavoPodiumCompetitionEventInstance::RunBotUpdates() {
    botsQuiet_.reset();  // what this asks may change the trackers
    if (!TavoDynamicEventCollectionConfiguration::IsCurrentServerTimeTrusted()) return;
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    // The UTC now: in the hour the clocks go back the local one names two moments.
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTimeUtc();
    // Empty entries and the human are passed over. The bots receive the human as a plain pointer,
    // which is null when the field has none.
    for (const auto& participant : archive.participants)
        if (TavoPodiumCompetitionParticipantBot* bot = participant ? participant->AsBot() : nullptr)
            bot->AttemptToRunScoreUpdate(archive.scheduledStartDate, now, archive.scheduledEndDate,
                                         archive.humanParticipant.get());
}

// The listener goes first, so that no award arrives while the result is being settled. The bots
// then get their last update before the sort, so the closing order counts their final scores.
void TavoPodiumCompetitionEventInstance::WillFinishEvent() {
    UnsubscribeObjective();
    RunBotUpdates();
    GetTypedProgressArchive().GetSortedParticipants(true);
}

Shared<TavoDynamicEventCompletedArchiveBase> TavoPodiumCompetitionEventInstance::GenerateCompletedArchive() {
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    auto record = MakeShared<TavoPodiumCompetitionCompletedArchive>(archive.scheduledEndDate);
    record->engagedWithEvent = archive.hasViewedEventHub;
    // A record without a human participant carries -1 as its place, whereas the reward and popup
    // code below uses 0 for the same case.
    record->finalPlacement = archive.humanParticipant ? archive.humanParticipant->rank : -1;
    record->collectionAmount = archive.collectionAmount;
    return record;
}

// ---- the widget and the screen

bool TavoPodiumCompetitionEventInstance::ShouldSuppressWidget() {
    // Without a manager the base's answer alone decides.
    TavoPodiumCompetitionManager* manager = GetTypedManager();
    return TavoDynamicEventInstanceBase::ShouldSuppressWidget() ||
           (manager && manager->ShouldCurrentStateSuppressAllFeatureUI());
}

// Opened by hand, the start popup offers no "try later" and has no follow-up action; its main
// button just plays its sound.
void TavoPodiumCompetitionEventInstance::OnClickEventInfoButton() { ShowEventStartScreen(false, false, {}, {}); }

void TavoPodiumCompetitionEventInstance::OnFinishedWidgetClicked() {
    TavoDynamicEventInstanceBase::OnFinishedWidgetClicked();
    ShowEventScreen("Playfield_Finished", {}, {}, false);
}

// ---- the reward and the popups

Shared<TavoAvatarTrophyReward> TavoPodiumCompetitionEventInstance::GiveEventRewardIfQualified(DateTime finishTime) {
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    const auto& definition = GetTypedEventDefinition();
    // Places count from 1, so 0 marks a missing human and fails the check below.
    const int rank = archive.humanParticipant ? archive.humanParticipant->rank : 0;
    // With three trophies, place 3 takes entry 2 and place 4 gets nothing. An empty entry in the
    // list also earns nothing.
    if (!definition || rank < 1 || static_cast<int>(definition->topXTrophies.size()) < rank) return {};
    Shared<TavoAvatarTrophyReward> trophy = definition->topXTrophies[static_cast<size_t>(rank - 1)];
    if (!trophy) return {};

    // A trophy never outlives the end of the event running next.
    const DateTime longest = finishTime.AddDays(definition->maxDaysToKeepAvatarTrophy);
    // The largest date means "no limit" here and for the next event's end, so a bound that does
    // not exist can't win the minimum below. The active event is left out when it is this one,
    // whose own end is no bound for its trophy.
    DateTime activeEnd = DateTime::MaxValue;
    if (TavoPodiumCompetitionManager* manager = GetTypedManager())
        if (auto active = manager->activeEvent(); active && active.get() != this)
            activeEnd = active->GetProgressArchive().scheduledEndDate;
    DateTime nextEnd = DateTime::MaxValue;
    if (const auto& schedule = GetScheduleDefinition()) {
        const DateTime end = schedule->GetEndDateOfNextEvent(finishTime);
        // A default DateTime from the schedule means there is no next event. Taken as a real date
        // it would be the smallest of the three, and the trophy would expire at once.
        if (end != DateTime()) nextEnd = end;
    }
    // All three dates are brought to UTC first, since comparing local and universal values would
    // mix time scales. With a finish on the 10th, a limit of 7 days and a next event ending on the
    // 15th, the trophy expires on the 15th, not the 17th.
    const DateTime expiry = DateTime::SpecifyKind(
        std::min({Universal(longest), Universal(activeEnd), Universal(nextEnd)}), DateTimeKind::Utc);

    if (Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance())
        rewards->UnlockReward(trophy.get(), expiry);
    else
        KivoLogger::LogError("Game does not support unlockable rewards");
    // Returned even when no rewards manager exists to unlock it, so the caller can still show the
    // winning popup.
    return trophy;
}

void TavoPodiumCompetitionEventInstance::PlayEventEndCloseAudio(int rank) {
    if (TavoPodiumCompetitionAudioHooks* hooks = GetAudioHooks())
        TavoPodiumCompetitionAudioHooks::PlayIfSet(hooks->GetResultsPopupCloseAudioForRank(rank));
}

// The reward, not the place, picks the popup: with a trophy it is the winning one, otherwise the
// losing one. The place chooses the sounds. If no popup can be made, onClose runs at once, so a
// caller waiting for it is not left hanging.
void TavoPodiumCompetitionEventInstance::ShowEventResultsPopup(Shared<TavoAvatarTrophyReward> newReward,
                                                               Action onClose) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const auto& definition = GetTypedEventDefinition();
    if (!ui || !definition) {
        if (onClose) onClose();
        return;
    }
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    const int placement = archive.humanParticipant ? archive.humanParticipant->rank : 0;
    const DateTime expiry = newReward ? newReward->expirationTime : DateTime::MinValue;
    const DateTime nextStart = GetScheduleDefinition()
                                   ? GetScheduleDefinition()->GetStartDateOfNextEvent(archive.scheduledEndDate)
                                   : DateTime();

    // Two views of the same object: the first is what the UI manager shows and dismisses, the
    // second serves the casts to the concrete controller and gives the node name for analytics.
    KivoIPresentableUIView* popup = nullptr;
    Behaviour* popupBehaviour = nullptr;
    if (newReward) {
        auto* won =
            ui->InstantiateMultiLayoutUI<TavoPodiumCompetitionEndWinController>(definition->eventEndWonPopupController);
        if (won) {
            popup = won;
            popupBehaviour = won;
        }
    } else {
        auto* lost = ui->InstantiateMultiLayoutUI<TavoPodiumCompetitionEndLossController>(
            definition->eventEndLossPopupController);
        if (lost) {
            popup = lost;
            popupBehaviour = lost;
        }
    }
    if (!popup) {
        if (onClose) onClose();
        return;
    }
    // The button's action dismisses the very popup it sits on.
    auto slot = std::make_shared<KivoIPresentableUIView*>(popup);
    auto action = [this, placement, onClose, slot]() {
        PlayEventEndCloseAudio(placement);
        // The UI manager is looked up again because the button may be pressed long after this
        // method has returned.
        if (Ref<KivoUIManager> manager = KivoUIManager::instance(); manager && *slot) manager->DismissView(*slot);
        *slot = nullptr;
        if (onClose) onClose();
    };
    // The popup gets its content and button action before ShowView below, so it does not appear
    // unfilled.
    if (auto* won = dynamic_cast<TavoPodiumCompetitionEndWinController*>(popupBehaviour))
        won->Init(this, placement, expiry, action);
    else if (auto* lost = dynamic_cast<TavoPodiumCompetitionEndLossController*>(popupBehaviour))
        lost->Init(this, nextStart, action);

    ui->ShowView(popup);
    if (TavoPodiumCompetitionAudioHooks* hooks = GetAudioHooks())
        TavoPodiumCompetitionAudioHooks::PlayIfSet(hooks->GetResultsPopupShowAudioForRank(placement));
    LogCaptureTheCrownsEndPopupEvent(popupBehaviour->node().name());
}

// The first argument is not used. Unlike the results popup, a missing UI manager, definition or
// prefab ends this quietly, with neither callback being run.
void TavoPodiumCompetitionEventInstance::ShowEventStartScreen(bool, bool showTryLater, Action onLetsGo,
                                                              Action onTryLater) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const auto& definition = GetTypedEventDefinition();
    if (!ui || !definition) return;
    auto* popup =
        ui->InstantiateMultiLayoutUI<TavoPodiumCompetitionStartController>(definition->eventStartPopupController);
    if (!popup) return;
    auto letsGo = [this, onLetsGo = std::move(onLetsGo)]() {
        if (TavoPodiumCompetitionAudioHooks* hooks = GetAudioHooks())
            TavoPodiumCompetitionAudioHooks::PlayIfSet(hooks->letsGoButtonPressed);
        if (onLetsGo) onLetsGo();
    };
    popup->Populate(this, std::move(letsGo), showTryLater, std::move(onTryLater));
    // Asked before the popup is shown, so the answer describes the screen beneath it.
    const bool screenShowing = ui->IsShowingUI<TavoPodiumCompetitionScreenController>();
    ui->ShowView(popup, {}, {}, true, screenShowing);
    if (TavoPodiumCompetitionAudioHooks* hooks = GetAudioHooks())
        TavoPodiumCompetitionAudioHooks::PlayIfSet(hooks->eventStartingPopupShow);
    // Set once the popup has really been shown; the early returns above leave it as it was.
    GetTypedProgressArchive().hasShownStartPopup = true;
    AnalyticsParams parameters;
    parameters.Add("parameter_popup_name", popup->node().name());
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "PopupShown", parameters);
}

// ---- analytics

void TavoPodiumCompetitionEventInstance::LogCaptureTheCrownsEndPopupEvent(std::string_view popupName) {
    // Sends the same event name as the start popup, told apart by the popup's name. The place is
    // left out when there is no human, while the bots' figures are still sent.
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    AnalyticsParams parameters;
    parameters.Add("parameter_popup_name", std::string(popupName));
    if (archive.humanParticipant)
        parameters.Add("parameter_crown_position", std::to_string(archive.humanParticipant->rank));
    parameters.Add("parameter_opponent_highest_crown_score", std::to_string(archive.GetHighestBotScore()));
    parameters.Add("parameter_opponent_highest_crown_score_range", std::to_string(archive.botRangeMaximum));
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "PopupShown", parameters);
}

void TavoPodiumCompetitionEventInstance::AddRoundEndAnalyticsParametersToDictionary(AnalyticsParams& parameters) {
    // The base fills in its parameters first, and AddIfAbsent then leaves any key that is already
    // present untouched. Without a human participant none of the event's own values are added, not
    // even the bots' scores.
    TavoDynamicEventInstanceBase::AddRoundEndAnalyticsParametersToDictionary(parameters);
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    if (!archive.humanParticipant) return;
    AddIfAbsent(parameters, "parameter_crown", archive.humanParticipant->lastCollectionIncrement);
    AddIfAbsent(parameters, "parameter_crown_position", archive.humanParticipant->rank);
    AddIfAbsent(parameters, "parameter_opponent_highest_crown_score", archive.GetHighestBotScore());
    AddIfAbsent(parameters, "parameter_opponent_highest_crown_score_range", archive.botRangeMaximum);
}

// ---- reminders

DateTime TavoPodiumCompetitionEventInstance::SetDateTime(DateTime date, int hour) {
    // Keeps the date's kind, so the result still compares and converts like the date it came from:
    // the 3rd at 17:45 with hour 10 becomes the 3rd at 10:00.
    return DateTime(date.year(), date.month(), date.day(), hour, 0, 0, date.kind());
}

void TavoPodiumCompetitionEventInstance::GetEventNotifications(std::vector<KivoNotification>& notifications) {
    TavoPodiumCompetitionProgressArchive& archive = GetTypedProgressArchive();
    const DateTime now = TavoDynamicEventCollectionConfiguration::CurrentServerTime();
    const DateTime firstDay = archive.scheduledStartDate;
    // One day before the scheduled end: for an event ending on Monday at midnight, the reminder
    // falls on Sunday at 10:00.
    const DateTime finalDay = archive.scheduledEndDate.AddDays(-1);
    std::string appTitle;
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) appTitle = game->GetAppTitle();

    DateTime startedAt = SetDateTime(firstDay, kNotificationHour);
    // From 10:00 on the first day onwards this occurrence's opening reminder is past, so the next
    // occurrence's start is used instead.
    if (!(now < startedAt)) {
        const DateTime nextStart =
            GetScheduleDefinition() ? GetScheduleDefinition()->GetStartDateOfNextEvent(now) : DateTime();
        startedAt = nextStart == DateTime() ? DateTime() : SetDateTime(nextStart, kNotificationHour);
    }
    // A default date means no further occurrence is known, and the opening reminder is then left
    // out.
    if (startedAt != DateTime())
        notifications.push_back(TavoNotificationManager::GenerateNotification(
            int32_t(KivoNotificationManager::KivoRequestCodes::CaptureTheCrownsHasStarted),
            "CaptureTheCrownsHasStarted", TavoNotificationManager::NOTIFICATION_CHANNEL_ID_DYNAMIC_EVENTS, "",
            KivoLocalization::Get(FIRST_DAY_NOTIFICATION_BODY, appTitle), "", startedAt, ""));

    std::string emoji;
    // Without a game manager the emoji stays empty and the reminder is still added.
    if (TavoGameManager* game = TavoGameManager::tavoInstance()) emoji = game->GetGameEmojiRepresentation();
    notifications.push_back(TavoNotificationManager::GenerateNotification(
        int32_t(KivoNotificationManager::KivoRequestCodes::CaptureTheCrownsFinalDay), "CaptureTheCrownsFinalDay",
        TavoNotificationManager::NOTIFICATION_CHANNEL_ID_DYNAMIC_EVENTS, "",
        KivoLocalization::Get(LAST_DAY_NOTIFICATION_BODY, emoji), "", SetDateTime(finalDay, kNotificationHour), ""));
}
