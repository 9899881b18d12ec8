// Restore links, as the support team issues them to a user: the input is the launch link, whose
// restore codes each go to the laid manager that reads them (and the rewards' code to the registry
// of unlockable rewards). Each code is signed here as the issuer signs it, so that what reads the
// code is reached and not only the refusal of a forgery.
#include <map>
#include <string>

#include "Fuzz.h"
#include "Laid.h"
#include "core/app/KivoGameManagerBase.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/restore/KivoDailyChallengesCrownRestore.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "dynamicevents/TavoDynamicEventCollectionManager.h"
#include "engine/base/Regex.h"
#include "engine/base/Url.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "util/core/KivoUtil.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

namespace {
// Salts of our own: the shipped settings carry none, which refuses every link.
constexpr std::string_view kSalts = R"({"salts": {
    "multiRestore": "fuzz-multi", "dailyChallengeCrownRestore": "fuzz-crowns",
    "weeklyBadgeRestore": "fuzz-badges", "puzzleRestore": "fuzz-puzzles", "dailyStreakRestore": "fuzz-streak",
    "rewardsRestore": "fuzz-rewards"}})";

std::string Param(const std::string& link, std::string_view name) {
    return KivoUtil::GetUrlParamByName(name, link).value_or(std::string());
}
std::string Sign(const std::string& code, const std::string& salt) { return KivoUtil::CalcMD5(code + salt); }

// The values of a multi restore code ("name:count|..."), read as the game manager reads them.
std::map<std::string, std::string> MultiValues(std::string code) {
    if (code.find('|') == std::string::npos && code.find("%7C") != std::string::npos)
        code = Url::Unescape(code, true).value_or(code);
    static const Regex pattern{std::string(KivoGameManagerBase::MULTI_RESTORE_DATA_REGEX_FORMAT)};
    std::map<std::string, std::string> values;
    for (const RegexMatch& m : pattern.Matches(code))
        values.emplace(m.group(size_t(1)).value, m.group(size_t(2)).value);
    return values;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    (void)fuzz::LayAll(kSalts);
    std::string raw(fuzz::Text(data, size));
    std::string link = Url::Unescape(raw, false).value_or(raw);
    if (!KivoGameManagerBase::IsValidLaunchUrl(link)) return 0;
    try {
        if (std::string code = Param(link, "dccr"); !code.empty())
            if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance())
                KivoDailyChallengesCrownRestore::RestoreCrowns(
                    daily->archives(), code, Sign(code, KivoDailyChallengesCrownRestore::RESTORE_SECRET()));
        if (std::string code = Param(link, "pzlr"); !code.empty())
            if (Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance())
                puzzles->AttemptPuzzleRestoreFromUrl(code, Sign(code, KivoPuzzleManager::PUZZLE_RESTORE_MD5_SALT()));
        if (std::string code = Param(link, "brst"); !code.empty())
            if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance())
                weekly->AttemptBadgeCollectionRestoreFromUrl(code,
                                                             Sign(code, KivoWeeklyEventsManager::RESTORE_MD5_SALT()));
        if (std::string code = Param(link, "kert"); !code.empty())
            if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance())
                streak->AttemptRestoreStreakFromUrl(code, Sign(code, KivoDailyStreakManager::STREAK_RESTORE_SALT()));
        if (std::string code = Param(link, "urwd"); !code.empty()) {
            // The game manager's registry of unlockable rewards, here with no reward assets.
            static KivoVisualCustomizationUnlockableRewards rewards;
            rewards.AttemptRewardRestoreAFromUrl(
                code, Sign(code, KivoVisualCustomizationUnlockableRewards::REWARDS_RESTORE_MD5_SALT()));
        }
        if (std::string code = Param(link, "mrst"); !code.empty()) {
            auto values = MultiValues(code);
            if (KivoEventsHubManager::IsFeatureAvailable())
                KivoEventsHubManager::instance()->HandleMultiRestoreParameters(values);
            if (Ref<TavoDynamicEventCollectionManager> events = TavoDynamicEventCollectionManager::instance())
                events->HandleMultiRestoreParameters(values);
        }
    } catch (const std::exception&) {
        // the game drops a link that throws, and logs it
    }
    return 0;
}
