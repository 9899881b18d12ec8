/*
 * Moves the player through the levels and keeps the state around that. AddExpToPlayer is the
 * centre: it turns experience into level steps, writes them to the progression profile and returns
 * a delta, which it can also queue. The profile is therefore ahead of the queue, and the GetDelta
 * methods report the values from the front delta until it is dequeued. Saving and loading cover
 * win counts, login bonus, new titles and the event, while level and experience live in the
 * profile. Restore links end in the same AddExpToPlayer path.
 */
#include "goals/progression/KivoProgressionManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/scene/Reflect.h"
#include "platform/PlatformSettings.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/progression/KivoProgressionController.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoProgressionManager) {
    r.OwnNode(false);
    r.Field("levelData", &KivoProgressionManager::levelData);
    r.Field("titles", &KivoProgressionManager::titles);
    r.Field("canUseGenderNeutralTitles", &KivoProgressionManager::canUseGenderNeutralTitles);
    r.Field("genderNeutralTitles", &KivoProgressionManager::genderNeutralTitles);
    r.Field("dailyLoginBonuses", &KivoProgressionManager::dailyLoginBonuses);
}

// ---- hooks

void KivoProgressionManager::DoFirstUpdate() {
    if (progressionEvent) progressionEvent->DoFirstUpdate();
    if (!AreGenderNeutralTitlesSupported()) return;
    // A fresh install switches to neutral titles; otherwise the loaded flag stands. LoadMyData
    // overwrites the flag, so it has to run before this.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); game && game->isFreshInstall)
        isUsingGenderNeutralTitles = true;
    if (!isUsingGenderNeutralTitles) return;
    // Neutral titles need no gender, so the bar offers no choice.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->progressionBarController)
        ui->progressionBarController->SetGenderSelectionAvailable(false);
}

void KivoProgressionManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(SHOULD_USE_GENDER_NEUTRAL_TITLES_KEY, isUsingGenderNeutralTitles);
    writer.SetString(NEW_TITLE_SAVE_KEY, NewTitlesText());
    writer.SetDateTime(LAST_FIRST_WIN_OF_THE_DAY_TIME_KEY, lastFirstWinOfTheDayTime);
    writer.SetInt(NUM_WINS_FOR_CURRENT_DAY, numWinsForCurrentDay_);
    writer.SetDateTime(PROGRESSION_LOGIN_BONUS_DATE_SAVE_KEY, lastDateLoginBonusAwarded);
    writer.SetInt(PROGRESSION_LOGIN_BONUS_CONSECUTIVE_DAYS_SAVE_KEY, numConsecutiveDaysLoggedIn);
    if (progressionEvent) writer.SaveMyDataWithPrefix(*progressionEvent, PROGRESSION_EVENT_KEY_PREFIX);
}

void KivoProgressionManager::LoadMyData(KivoIStorageReader& reader) {
    isUsingGenderNeutralTitles = reader.GetBool(SHOULD_USE_GENDER_NEUTRAL_TITLES_KEY, false);
    ReadNewTitlesText(reader.GetString(NEW_TITLE_SAVE_KEY, ""));
    lastFirstWinOfTheDayTime = reader.GetDateTime(LAST_FIRST_WIN_OF_THE_DAY_TIME_KEY, DateTime::MinValue);
    // The first-win time must already be loaded, because QualifiesForFirstWinOfTheDay reads it. If
    // that day is over, the saved count is dropped and the next win counts as the first.
    numWinsForCurrentDay_ = QualifiesForFirstWinOfTheDay() ? 0 : reader.GetInt(NUM_WINS_FOR_CURRENT_DAY, 0);
    lastDateLoginBonusAwarded = reader.GetDateTime(PROGRESSION_LOGIN_BONUS_DATE_SAVE_KEY, DateTime::MinValue);
    numConsecutiveDaysLoggedIn = reader.GetInt(PROGRESSION_LOGIN_BONUS_CONSECUTIVE_DAYS_SAVE_KEY, 0);
    // Each load starts from a new event, so values from an earlier one do not linger.
    progressionEvent = MakeShared<KivoProgressionEvent>();
    reader.LoadMyDataWithPrefix(*progressionEvent, PROGRESSION_EVENT_KEY_PREFIX);
}

std::string KivoProgressionManager::NewTitlesText() const {
    std::string text;
    // The separator follows every ID, the last one included.
    for (int32_t id : newTitleIDs) text += std::to_string(id) + NEW_TITLE_VALUE_SEPARATOR;
    return text;
}

void KivoProgressionManager::ReadNewTitlesText(const std::string& text) {
    if (text.empty()) return;
    newTitleIDs.clear();
    size_t start = 0;
    // Empty pieces and pieces that are not numbers are skipped. With a comma as separator, "3,7,"
    // yields 3 and 7; the search then starts at the end of the text, finds an empty piece and
    // stops.
    while (start <= text.size()) {
        size_t end = text.find(NEW_TITLE_VALUE_SEPARATOR, start);
        if (end == std::string::npos) end = text.size();
        if (end > start)
            if (auto id = ParseInt(std::string_view(text).substr(start, end - start))) newTitleIDs.insert(*id);
        start = end + 1;
    }
}

// ---- levels

uint32_t KivoProgressionManager::GetPlayerLevel() const {
    return progressionProfile ? progressionProfile->GetPlayerProgressionLevel() : 0;
}

uint32_t KivoProgressionManager::GetExpForCurrentPlayerLevel() const {
    return progressionProfile ? progressionProfile->GetExpForCurrentPlayerProgressionLevel() : 0;
}

uint32_t KivoProgressionManager::GetExpThresholdForLevel(uint32_t level) const {
    return levelData ? levelData->GetExperiencePointsNeededForLevel(level) : 0;
}

uint64_t KivoProgressionManager::GetTotalExperiencePointsNeededForLevel(uint32_t level) const {
    return levelData ? levelData->GetTotalExperiencePointsNeededForLevel(level) : 0;
}

uint32_t KivoProgressionManager::GetExpThresholdForNextPlayerLevel() const {
    // The threshold stored for a level is the cost of reaching it from the level below, hence the
    // + 1.
    return GetExpThresholdForLevel(GetPlayerLevel() + 1);
}

uint32_t KivoProgressionManager::GetRemainingExpThresholdForNextPlayerLevel() const {
    // A save made under another level table can hold more than the level needs: nothing remains then.
    const uint32_t threshold = GetExpThresholdForNextPlayerLevel(), exp = GetExpForCurrentPlayerLevel();
    return exp < threshold ? threshold - exp : 0;
}

uint64_t KivoProgressionManager::GetTotalPlayerExp() const {
    // With thresholds 0, 100, 200, a player at level 2 with 50 experience has 300 + 50 = 350 in
    // total.
    return GetTotalExperiencePointsNeededForLevel(GetPlayerLevel()) + GetExpForCurrentPlayerLevel();
}

bool KivoProgressionManager::GetIsOnSignificantLevel() const {
    const uint32_t interval = levelData ? levelData->GetSignificantLevelUpInterval() : 0;
    // The zero test comes first because the remainder by 0 is undefined.
    return interval != 0 && GetPlayerLevel() % interval == 0;
}

bool KivoProgressionManager::IsInitialized() {
    Ref<KivoProgressionManager> manager = instance();
    // The login bonus table is not required here; AwardLoginBonusIfAvailable checks for it itself.
    return manager && manager->levelData && manager->GetTitles() && manager->progressionProfile;
}

bool KivoProgressionManager::IsProgressionEnabled() {
    Ref<KivoProgressionManager> manager = instance();
    return manager && manager->IsProgressionAvailable() && IsInitialized();
}

// Experience is held relative to the current level, so each step up subtracts the threshold just
// passed. With thresholds 0, 100, 200, a player at level 0 with 80 who gains 250 has 330: level 1
// leaves 230, level 2 leaves 30, and the next step costs 200 again, so the loop ends. The delta
// records 250 added, from level 0 with 80 to level 2 with 30.
Shared<KivoProgressionDelta> KivoProgressionManager::AddExpToPlayer(uint32_t expToAdd, bool queueDelta,
                                                                    bool updateNewTitles) {
    const uint32_t startLevel = GetPlayerLevel();
    const uint32_t startExp = GetExpForCurrentPlayerLevel();
    // The flag describes the latest call alone, so an award without a level up clears it.
    newLevelGained_ = false;
    // At the top of the range the experience stays there rather than wrapping to almost nothing.
    uint32_t exp = expToAdd > UINT32_MAX - startExp ? UINT32_MAX : startExp + expToAdd;
    uint32_t level = startLevel;
    KivoProgressionTitleData* table = GetTitles();
    const size_t tableSize = levelData ? levelData->levelData.size() : 0;
    while (true) {
        const uint32_t threshold = GetExpThresholdForLevel(level + 1);
        if (exp < threshold) break;
        // A zero threshold that repeats for every further level would level up for ever.
        if (threshold == 0 && size_t(level) + 1 >= tableSize) break;
        newLevelGained_ = true;
        if (table) {
            // Titles are compared at every step, so one large award also notices the titles of the
            // levels it passes through.
            const KivoTitleData* before = table->GetNewestTitleForLevel(level);
            const KivoTitleData* after = table->GetNewestTitleForLevel(level + 1);
            if (after && before != after) {
                // A title is marked as new once its wording is settled: either a gender is chosen
                // or no title depends on one.
                if (updateNewTitles && (GetTitleGenderSelected() != KivoGender::Unknown || AreAllTitlesGenderNeutral()))
                    newTitleIDs.insert(after->titleID);
                // For a queued delta the worn title changes later, in
                // DequeueProgressionDeltaQueue.
                if (!queueDelta) AutoLevelTitleIfNeeded(level, level + 1);
            }
        }
        if (progressionProfile) progressionProfile->SetPlayerProgressionLevel(level + 1);
        exp -= threshold;
        level += 1;
    }
    // What is left is below the next threshold, except where the zero-threshold stop ended the
    // loop. It is written once, after the last level step.
    if (progressionProfile) progressionProfile->SetExpForCurrentPlayerProgressionLevel(exp);
    auto delta = MakeShared<KivoProgressionDelta>(expToAdd, startLevel, startExp, level, exp);
    if (queueDelta) progressionDeltaQueue.push_back(delta);
    // The profile already holds the new level and experience at this point.
    ReportProgressionLeaderboardData();
    return delta;
}

// ---- the delta queue

Shared<KivoProgressionDelta> KivoProgressionManager::PeekProgressionDeltaQueue() const {
    return progressionDeltaQueue.empty() ? Shared<KivoProgressionDelta>() : progressionDeltaQueue.front();
}

Shared<KivoProgressionDelta> KivoProgressionManager::DequeueProgressionDeltaQueue() {
    if (progressionDeltaQueue.empty()) return {};
    // This copy of the pointer keeps the delta alive after pop_front removes it from the queue.
    Shared<KivoProgressionDelta> delta = progressionDeltaQueue.front();
    // The title follows the levels of this delta alone; later deltas in the queue apply theirs
    // when they are dequeued.
    AutoLevelTitleIfNeeded(delta->startingLevel, delta->endingLevel);
    progressionDeltaQueue.pop_front();
    return delta;
}

uint32_t KivoProgressionManager::GetDeltaExpSinceLevel() const {
    // While deltas wait, this is the experience from before the front one, not the profile's newer
    // value.
    return progressionDeltaQueue.empty() ? GetExpForCurrentPlayerLevel() : progressionDeltaQueue.front()->startingExp;
}

uint32_t KivoProgressionManager::GetDeltaCurrentLevel() const {
    return progressionDeltaQueue.empty() ? GetPlayerLevel() : progressionDeltaQueue.front()->startingLevel;
}

uint32_t KivoProgressionManager::GetDeltaNextLevel() const {
    // With a front delta from level 3 to 5 this gives 5, while GetDeltaCurrentLevel gives 3. With
    // an empty queue it is the level after the player's own.
    return progressionDeltaQueue.empty() ? GetPlayerLevel() + 1 : progressionDeltaQueue.front()->endingLevel;
}

bool KivoProgressionManager::GetDeltaWillLevel() const {
    return !progressionDeltaQueue.empty() &&
           progressionDeltaQueue.front()->startingLevel != progressionDeltaQueue.front()->endingLevel;
}

// ---- analytics

std::map<std::string, std::string> KivoProgressionManager::GetProgressionEventInformation() {
    std::map<std::string, std::string> info;
    info["progression_currentlevel"] = std::to_string(GetPlayerLevel());
    info["progression_currentxp"] = std::to_string(GetExpForCurrentPlayerLevel());
    // This is the base experience for a win, without the bonuses for the first, fifth or tenth
    // win.
    info["progression_gamesxp"] = std::to_string(GetExpEarnedOnCurrGameWon());
    uint64_t unlocked = 0;
    // Repeated titles count once per title level: titles at levels 2, 1 and 1 add up to 4.
    for (const KivoTitleData* title : GetTitlesAvailableForLevel(GetPlayerLevel()))
        unlocked += GetTitleLevel(title->titleID);
    info["progression_titlesunlocked"] = std::to_string(unlocked);
    return info;
}

void KivoProgressionManager::PopulatePlayerData(AnalyticsEvent* playerData) const {
    if (!playerData) return;
    playerData->Set("stat_level", std::to_string(GetPlayerLevel()));
    playerData->Set("stat_totalxp", std::to_string(GetTotalPlayerExp()));
    playerData->Set("stat_xptolevel", std::to_string(GetRemainingExpThresholdForNextPlayerLevel()));
}

// ---- other

void KivoProgressionManager::ResetAllProgression() {
    // The login bonus date and its day count are left as they are.
    if (progressionProfile) progressionProfile->ResetProgression();
    numWinsForCurrentDay_ = 0;
    newLevelGained_ = false;
    // This value makes QualifiesForFirstWinOfTheDay true, so the next win opens a new day.
    lastFirstWinOfTheDayTime = DateTime::MinValue;
    progressionDeltaQueue.clear();
    newTitleIDs.clear();
}

std::string KivoProgressionManager::RESTORE_MD5_SALT() {
    return PlatformSettings::current().salt("progressionRestore");
}

void KivoProgressionManager::AttemptRestoreFromUrl(const std::string& levelText, const std::string& hashText) {
    const std::string salt = RESTORE_MD5_SALT();
    // Without a configured salt anyone could forge a link.
    if (salt.empty()) {
        KivoLogger::LogError("Progression restore links are refused: no restore salt is configured.");
        return;
    }
    // The hash covers the level text exactly as received, followed by the salt, so "5" and "05"
    // need different hashes. It is compared before the text is parsed.
    if (hashText != KivoUtil::CalcMD5(levelText + salt)) {
        KivoLogger::LogErrorFormat(
            "Progression restore hash code does not match. Restore level = {0}, restore hash = {1}.", levelText,
            hashText);
        return;
    }
    // Text that is not a number becomes -1 and is refused together with 0 and negative levels.
    const int32_t level = ParseInt(levelText).value_or(-1);
    if (level < 1) {
        KivoLogger::LogErrorFormat("Progression restore level is out of range. Restore level = {0}.", levelText);
        return;
    }
    // Experience is counted in 32 bits: a link past the last level whose total still fits is taken
    // as one to that level, where the count would otherwise wrap and take experience away.
    uint32_t target = uint32_t(level);
    if (levelData && !levelData->levelData.empty() && GetTotalExperiencePointsNeededForLevel(target) > UINT32_MAX) {
        const size_t last = levelData->levelData.size() - 1;
        const uint64_t atLast = GetTotalExperiencePointsNeededForLevel(uint32_t(last));
        const uint64_t step = levelData->levelData[last].experiencePointThreshold;
        if (atLast > UINT32_MAX) {
            while (target > 0 && GetTotalExperiencePointsNeededForLevel(target) > UINT32_MAX) --target;
        } else {
            // Whole steps of the last threshold are added while the total still fits. With a last
            // level of 2, a total of 300 there and steps of 200, 21474834 more levels fit, giving
            // target 21474836 and a total of 4294967100.
            target = uint32_t(last + (step ? (UINT32_MAX - atLast) / step : 0));
        }
    }
    // A link can raise the level but not lower it.
    if (GetPlayerLevel() >= target) return;
    // Experience beyond the level (a save made under another table) may already pass the target.
    const uint64_t targetTotal = GetTotalExperiencePointsNeededForLevel(target), playerTotal = GetTotalPlayerExp();
    // The comparison keeps the unsigned subtraction from wrapping. With thresholds 0, 100, 200,
    // level 1 with 40 holds 140, so target 2 needs 300 - 140 = 160.
    const uint64_t needed = targetTotal > playerTotal ? targetTotal - playerTotal : 0;
    // This call is made even when 0 is needed, since its loop can turn surplus experience already
    // held into levels. Nothing is queued, so a worn latest title is followed up within the call.
    AddExpToPlayer(uint32_t(std::min<uint64_t>(needed, UINT32_MAX)), false, true);
    MarkAllTitlesAsSeen();
}
