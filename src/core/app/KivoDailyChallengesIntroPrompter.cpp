#include "core/app/KivoDailyChallengesIntroPrompter.h"
#include "analytics/KivoAnalyticsManager.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/TimeSpan.h"
#include "ui/manager/KivoUIManager.h"

KivoDailyChallengesIntroPrompter::KivoDailyChallengesIntroPrompter() : nextShowDateTime(KivoDateTime::UtcNow()) {}

bool KivoDailyChallengesIntroPrompter::AttemptToShowDailyChallengeIntroPrompt() {
    // TODO(daily): false unless KivoDailyChallengesManager::instance() exists and AreDailyChallengesUnlocked();
    // then false when the statistics hold NORMAL_GAMES_WON_REQ - 1 wins or fewer, when the archives'
    // hasPlayedAnyChallenges, or when KivoDateTime::UtcNow() < nextShowDateTime; else
    // ShowDailyChallengeIntroPrompt() and true. Without the manager the introduction has nothing to show.
    return false;
}

void KivoDailyChallengesIntroPrompter::ShowDailyChallengeIntroPrompt() {
    SetNextShowDateTime();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "DailyPromptFirstTime");
    // TODO(daily): the message box: title, GetDailyChallengeIntroPromptBodyText, image
    // "Message Box Images/img_messagebox_icon_daily_challenges_", a red dismiss button (and cancel) logging
    // "DailyPromptFirstTime_Dismissed", a green play button logging "DailyPromptFirstTime_Played", setting the
    // game logic's last entry point "DailyChallengePrompt" and calling PlayDailyChallenge
}

void KivoDailyChallengesIntroPrompter::SetNextShowDateTime() {
    nextShowDateTime = KivoDateTime::UtcNow() + TimeSpan::FromDays(DAYS_BETWEEN_PROMPTS);
}

void KivoDailyChallengesIntroPrompter::PlayDailyChallenge() {
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->DismissResultsUI();
        ui->SetUIForAfterGame();
    }
    // TODO(daily): deal today's daily challenge (offset 0)
}

void KivoDailyChallengesIntroPrompter::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(NEXT_SHOW_DATE_KEY, nextShowDateTime);
}

void KivoDailyChallengesIntroPrompter::LoadMyData(KivoIStorageReader& reader) {
    nextShowDateTime = reader.GetDateTime(NEXT_SHOW_DATE_KEY, KivoDateTime::UtcNow());
}
