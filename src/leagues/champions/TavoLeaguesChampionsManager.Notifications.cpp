// The promotion-zone warning, the prompt that asks for it, and the champions introduction.
#include <algorithm>

#include "core/time/KivoDateTime.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/champions/ui/TavoLeaguesChampionsInfoController.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "services/notifications/KivoNotificationManager.h"
#include "services/notifications/TavoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
using ButtonColor = KivoMessageBoxController::ButtonColor;
// Only keys are kept here; the text is looked up when a box or a warning is built.
constexpr auto ZONE_WARNING = LocKey::TavoKey("LEAGUE_CHAMPION_PROMOTION_ZONE_NOTIFICATION");
constexpr auto PROMPT_CONTENT = LocKey::TavoKey("LEAGUE_CHAMPION_NOTIFICATION_PROMPT_CONTENT");
constexpr auto PROMPT_ENABLE = LocKey::TavoKey("LEAGUE_CHAMPION_NOTIFICATION_PROMPT_ENABLE");
constexpr auto NOTIFICATIONS = LocKey::KivoKey("NOTIFICATIONS");
constexpr auto CANCEL = LocKey::KivoKey("CANCEL");
constexpr auto ALLOW_TITLE = LocKey::KivoKey("ALLOW_NOTIFICATIONS_TITLE");
constexpr auto ALLOW_MESSAGE = LocKey::KivoKey("ALLOW_NOTIFICATIONS_MESSAGE");
constexpr auto NO_THANKS = LocKey::KivoKey("NO_THANKS");
constexpr auto YES = LocKey::KivoKey("YES");
constexpr const char* PROMPT_IMAGE = "Message Box Images/img_messagebox_happy_king";
constexpr const char* WARNING_IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_Warning_";
}  // namespace

// ---- the promotion-zone warning

std::vector<KivoNotification> TavoLeaguesChampionsManager::GetLocalNotificationsToSchedule() {
    std::vector<KivoNotification> notifications;
    // With notifications off or outside the champions tiers the list stays empty, so nothing is
    // offered for scheduling.
    if (notificationsEnabled && IsInChampionTier()) AddChampionsNotifications(notifications);
    return notifications;
}

// Predicts when the user will drop out of the promotion zone and adds one warning for that moment.
// It counts the bots already ahead, estimates when each bot behind will catch up, and picks the
// passing that uses up the last place.
void TavoLeaguesChampionsManager::AddChampionsNotifications(std::vector<KivoNotification>& notifications) {
    Shared<TavoChampionsTierDefinition> tier = GetCurrentChampionTier();
    TavoLeaguesManager* leagues = leaguesManager();
    if (!tier || !leagues || !leagues->humanPlayerParticipantData || !IsPromotionTimeFrameActive() ||
        !notificationsEnabled)
        return;
    const TavoLeaguesParticipantData& user = *leagues->humanPlayerParticipantData;
    const int zone = tier->numPromotingParticipants;
    // A user already below the zone has no place to lose.
    if (user.currentRankInTier > zone) return;

    const DateTime now = KivoDateTime::Now();
    const int userPoints = user.currentPoints;
    const bool gameOn = leagues->IsLeaguesGameActive();
    const auto& players = leagues->GetActiveLeaguesPlayersInCurrentGame();
    int ahead = 0;
    std::vector<DateTime> passing;
    for (const auto& record : leagues->sortedParticipantsInTier) {
        if (!record || record->isHumanPlayer) continue;
        const TavoLeaguesParticipantChampionsData& data = record->championsData;
        // Only a strict lead counts as ahead. A bot level with the user goes on to the estimate,
        // where its share is 0 and it meets the user at the start of its rise.
        if (record->currentPoints > userPoints) {
            ++ahead;
            continue;
        }
        const bool playing = gameOn && std::any_of(players.begin(), players.end(), [&](const auto& p) {
                                 return p && p->uniqueId() == record->uniqueId();
                             });
        // A bot whose target is not above the user's points will not pass on its present course.
        // Leaving it out also keeps the divisor below positive, since target > user >= current.
        if (playing || data.targetScore <= userPoints) continue;
        // When its steady rise meets the user's points, but never before its next update.
        const DateTime start = data.dateTimeToStartSimulations < now ? now : data.dateTimeToStartSimulations;
        // With the user at 300 and a bot at 200 aiming for 400, the share is 100 / 200 = 0.5. If
        // that bot has 10 hours left to its target, it meets the user in 5.
        const double share = static_cast<double>(userPoints - record->currentPoints) /
                             static_cast<double>(data.targetScore - record->currentPoints);
        const DateTime meets =
            start + TimeSpan(static_cast<int64_t>(share * (data.dateTimeToReachTargetScore - start).ticks()));
        // The same choice of interval as in TryUpdateBotPoints. The two must agree, or the warning
        // is timed for a moment when the bot's points do not move.
        const int hours = areBotsInChaseMode || IsBotAChallenger(*record)
                              ? TIME_FRAME_BUFFER_CHALLENGER_BOT_POINTS_UPDATE_HOURS
                              : TIME_FRAME_BUFFER_GENERAL_BOT_POINTS_UPDATE_HOURS;
        passing.push_back(std::max(data.lastTimeChampionPointsUpdated.AddHours(hours), meets));
    }
    // The places the user can still lose. With a zone of 5 and 2 bots ahead, room is 3: the third
    // bot to pass puts the user at rank 6, so its time is the one used.
    const int room = zone - ahead;
    // With fewer likely passers than places to spare, the user is expected to stay in the zone and
    // no warning is added.
    if (room <= 0 || static_cast<int>(passing.size()) < room) return;
    // Needed because the times were collected in ranking order, while the index room - 1 has to
    // mean the room-th earliest.
    std::sort(passing.begin(), passing.end());
    notifications.push_back(TavoNotificationManager::GenerateNotification(
        static_cast<int32_t>(KivoNotificationManager::KivoRequestCodes::ChampionPromoteZoneLoss), NOTIFICATION_FLAG_KEY,
        NOTIFICATION_CHANNEL_ID, "", KivoLocalization::Get(ZONE_WARNING, tier->tierTitle.Get()), "",
        passing[static_cast<size_t>(room - 1)], ""));
}

void TavoLeaguesChampionsManager::RefreshNotifications() {
    if (!notificationsEnabled) return;
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RefreshLocalNotifications();
}

// ---- asking for it

bool TavoLeaguesChampionsManager::AttemptToShowNotificationPrompt(Action onCloseCallback) {
    // True means the prompt has taken over the callback. On false it has not been run, so the
    // caller has to go on by itself.
    if (notificationsEnabled || !IsInChampionTier() || IsPromotingUsingPointsThreshold()) return false;
    if (notificationPopupDeniedCount >= MAX_NOTIFICATION_POPUP_DENIED_COUNT) return false;
    // After no denial or one, the next prompt waits a day; from the second on it waits seven,
    // until the maximum count ends the prompts.
    const TimeSpan wait = TimeSpan::FromDays(notificationPopupDeniedCount >= 2 ? 7 : 1);
    if (KivoDateTime::Now() - lastNotificationPopupSeenTime < wait) return false;
    if (!IsPlayerInThePromotionZone()) return false;
    ShowNotificationPrompt(std::move(onCloseCallback));
    return true;
}

void TavoLeaguesChampionsManager::ShowNotificationPrompt(Action onDismissedCallback) {
    if (!IsInChampionTier()) return;
    // Noted before the box is created, so the wait starts even if there turns out to be no box.
    lastNotificationPopupSeenTime = KivoDateTime::Now();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Without a box the hub goes on at once.
    if (!box) {
        DelegateExtensions::InvokeNullCheck(onDismissedCallback);
        return;
    }
    // Shared, so that copies of the dismissal handler all refer to one callback and using it up in
    // one uses it up for all.
    auto dismissed = std::make_shared<Action>(std::move(onDismissedCallback));
    // The cancel button and the cancel action both go to AddPromptDenial. The enable button asks
    // for permission first and needs no answer back, hence the empty callback.
    box->SetTitle(KivoLocalization::Get(NOTIFICATIONS))
        .SetMainText(KivoLocalization::Get(PROMPT_CONTENT))
        .SetImage(PROMPT_IMAGE)
        .SetButton1(KivoLocalization::Get(CANCEL), Guard([](TavoLeaguesChampionsManager& m) { m.AddPromptDenial(); }),
                    ButtonColor::Grey)
        .SetButton2(KivoLocalization::Get(PROMPT_ENABLE),
                    Guard([](TavoLeaguesChampionsManager& m) { m.EnableNotifications([](bool) {}, true); }),
                    ButtonColor::Blue)
        .SetCancelable(true)
        .SetCancelAction(Guard([](TavoLeaguesChampionsManager& m) { m.AddPromptDenial(); }))
        .SetOnDismissedAction([dismissed] {
            // Moved out and cleared before the call, so a second dismissal, even one set off by
            // the callback itself, finds nothing to run.
            Action once = std::move(*dismissed);
            *dismissed = nullptr;
            DelegateExtensions::InvokeNullCheck(once);
        });
    ui->ShowMessageBox(box);
}

// With the flag set, the switch waits for the permission answer. Without it, or without a
// notification manager, the handler runs at once as if permission had been given.
void TavoLeaguesChampionsManager::EnableNotifications(std::function<void(bool)> onRequestProcessed,
                                                      bool onlyEnableIfPermissionGranted) {
    // The answer may arrive after this manager has gone. The handler holds only a weak reference
    // and checks it before touching a member; if the manager is no longer alive,
    // onRequestProcessed is not called either.
    auto life = std::weak_ptr<LifeToken>(lifeToken());
    auto handler = [life, this, onRequestProcessed](bool allowed) {
        auto token = life.lock();
        if (!token || !token->alive) return;
        // If notifications are already on, the answer changes nothing here and brings up no
        // prompt, but the callback is still told.
        if (!notificationsEnabled) {
            if (allowed) {
                notificationsEnabled = true;
                RefreshNotifications();
            } else {
                ShowOpenOSNotificationPagePrompt();
            }
        }
        // Passes on the permission answer, which can differ from notificationsEnabled when that
        // was already on.
        if (onRequestProcessed) onRequestProcessed(allowed);
    };
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    if (onlyEnableIfPermissionGranted && notifications)
        notifications->RegisterForLocalNotifications(handler);
    else
        handler(true);
}

// Follows a refused permission: offers to open the app's notification page in the system settings.
// Without a box it simply does nothing, as there is no callback waiting on it.
void TavoLeaguesChampionsManager::ShowOpenOSNotificationPagePrompt() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(ALLOW_TITLE))
        .SetMainText(KivoLocalization::Get(ALLOW_MESSAGE))
        .SetImage(WARNING_IMAGE)
        .SetButton1(KivoLocalization::Get(NO_THANKS),
                    Guard([](TavoLeaguesChampionsManager& m) { m.AddPromptDenial(); }), ButtonColor::Red)
        .SetButton2(KivoLocalization::Get(YES), Guard([](TavoLeaguesChampionsManager& m) {
                        // Switched on and refreshed before the page opens; what the user then
                        // chooses there is not read back here.
                        m.notificationsEnabled = true;
                        m.RefreshNotifications();
                        KivoUtil::OpenAppNotificationsPage();
                    }),
                    ButtonColor::Green);
    ui->ShowMessageBox(box);
}

// ---- the introduction

bool TavoLeaguesChampionsManager::TryShowChampionsFTUEPopup(Action onContinueHubAnimations) {
    // True means the callback has been taken over, not that a popup is showing:
    // ShowChampionsFTUEPopup may run it at once. Callers should continue only from the callback.
    if (!IsInChampionTier() || hasSeenChampionsFTUEPopup || IsPromotingUsingPointsThreshold()) return false;
    ShowChampionsFTUEPopup(std::move(onContinueHubAnimations));
    return true;
}

void TavoLeaguesChampionsManager::ShowChampionsFTUEPopup(Action onCompletion) {
    TavoLeaguesManager* leagues = leaguesManager();
    // Suppression is tested first, so a suppressed run does not open the popup at all.
    TavoLeaguesChampionsInfoController* popup = !suppressChampionsFTUEPrompt() && leagues && leagues->uiManager
                                                    ? leagues->uiManager->ShowChampionsLeaguesInfoPopup()
                                                    : nullptr;
    // Suppressed, or no popup to show: the hub goes on at once.
    if (!popup) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    popup->SetOnCloseCallback(std::move(onCompletion));
    // Set only once a popup is really up, so a run that was suppressed or found no popup leaves
    // the introduction for a later visit.
    hasSeenChampionsFTUEPopup = true;
}
