/*
 * Shows at most one sponsor prompt per attempt, and each prompt only once, with its conditions
 * taken from remote ad parameters. An attempt first checks the player and the device, then goes
 * through the configurations in order until one is eligible and its view could be made. Showing
 * marks the configuration's ID in sponsorshipPromptsShownStatus, which saving and loading carry
 * over to later runs. The buttons of the prompt come back to this manager, which closes the view,
 * logs the choice and, for the call to action, opens the sponsor's page.
 */
#include "liveops/sponsorship/KivoSponsorshipManager.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/scene/Reflect.h"
#include "liveops/sponsorship/KivoSponsorshipPromptConfig.h"
#include "liveops/sponsorship/KivoSponsorshipPromptController.h"
#include "platform/DesktopDevice.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"

REFLECT_STRUCT(KivoSponsorshipPromptConfig) {
    using C = KivoSponsorshipPromptConfig;
    r.Field("ID", &C::ID);
    r.Field("sponsorshipName", &C::sponsorshipName);
    r.Field("CTAButtonName", &C::CTAButtonName);
    r.Field("topCloseButtonName", &C::topCloseButtonName);
    r.Field("bottomCloseButtonName", &C::bottomCloseButtonName);
    r.Field("_promptPrefab", &C::_promptPrefab);
    r.Field("CTAButtonURL", &C::CTAButtonURL);
}

REFLECT(KivoSponsorshipPromptConfigSO) { r.Field("promptConfig", &KivoSponsorshipPromptConfigSO::promptConfig); }

REFLECT(KivoSponsorshipManager) {
    r.OwnNode(false);
    r.Field("sponsorshipPromptConfigs", &KivoSponsorshipManager::sponsorshipPromptConfigs);
}

namespace {

// A game won more than this many times has seen enough of the app for a sponsor's word.
constexpr int kMinGamesWon = 4;

// Puts a configuration's ID into a key format, which gives every prompt its own remote parameters
// and its own saved entry.
std::string Key(const char* format, const std::string& id) { return Format(format, id); }

}  // namespace

// ---------------------------------------------------------------- the rules

bool KivoSponsorshipManager::AttemptToShowSponsorshipPrompt() {
    // These conditions do not depend on a configuration, so they are checked once, before any
    // chance is drawn.
    if (!CanShowAnySponsorshipPrompt()) return false;
    if (sponsorshipPromptConfigs.empty()) return false;
    for (const Shared<KivoSponsorshipPromptConfigSO>& so : sponsorshipPromptConfigs) {
        if (!so) continue;
        // A configuration whose view cannot be made does not end the attempt: the loop goes on to
        // the next one. The order of the list is thus the order of priority.
        if (CanSponsorshipPromptBeShown(so->promptConfig) && ShowSponsorshipPrompt(so->promptConfig)) return true;
    }
    return false;
}

// Any missing piece, such as the game manager, the logic or the statistics, counts as a refusal.
bool KivoSponsorshipManager::CanShowAnySponsorshipPrompt() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (!game || game->isFreshInstall) return false;
    if (!KivoUtil::IsInternetAvailable()) return false;
    if (!KivoUtil::IsCountryUS(true, false)) return false;
    KivoGameLogic* logic = game->gameLogicBase();
    KivoStatistics* stats = logic ? logic->statisticsBase() : nullptr;
    // The comparison is strict: with a limit of 4, four wins are too few and the fifth opens the
    // way.
    return stats && stats->GetNumGamesEverWon() > kMinGamesWon;
}

bool KivoSponsorshipManager::CanSponsorshipPromptBeShown(const KivoSponsorshipPromptConfig& config) {
    // An ID without an entry counts as not shown, which is the case for a configuration that has
    // not been loaded or shown yet.
    auto shown = sponsorshipPromptsShownStatus.find(config.ID);
    if (shown != sponsorshipPromptsShownStatus.end() && shown->second) return false;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Without an ad manager, or without the remote switch, the prompt is off. A configuration in
    // the list does nothing until it is enabled remotely.
    const bool enabled =
        ads ? ads->GetAdParamBool(Key(SPONSORSHIP_PROMPT_ENABLED_AD_PARAMS_KEY_FORMAT, config.ID), false) : false;
    const std::string start =
        ads ? ads->GetAdParamString(Key(SPONSORSHIP_PROMPT_START_DATE_AD_PARAMS_KEY_FORMAT, config.ID), "") : "";
    const std::string end =
        ads ? ads->GetAdParamString(Key(SPONSORSHIP_PROMPT_END_DATE_AD_PARAMS_KEY_FORMAT, config.ID), "") : "";
    // The window stays closed unless both dates are given.
    bool window = false;
    if (!start.empty() && !end.empty()) {
        const DateTime now = KivoDateTime::Now();
        // Both bounds are midnights and both are excluded, so the end date is the first day
        // without the prompt: with an end on the 10th, the 9th at 23:59 is the last minute.
        window = now > ConvertDateStringToDateTime(start) && now < ConvertDateStringToDateTime(end);
    }
    int chance = ads ? ads->GetAdParamInt(Key(SPONSORSHIP_PROMPT_CHANCE_AD_PARAMS_KEY_FORMAT, config.ID), 100) : 100;
    // Brings the remote value into percent: 150 counts as 100 and -5 as 0.
    chance = std::clamp(chance, 0, 100);
    // Drawn for every prompt looked at, whatever else holds.
    Random random;
    // The draw starts at 1, so a chance of 0 can never pass, and a chance of 25 passes on 1 to 25.
    // It is repeated at every attempt, so over many attempts even a low chance tends to come up.
    const bool draw = random.Range(1, 101) <= chance;
    return enabled && window && draw;
}

DateTime KivoSponsorshipManager::ConvertDateStringToDateTime(const std::string& dateString) {
    std::optional<DateTime> parsed =
        DateTime::TryParseExact(dateString, "MM/dd/yyyy", Culture::Invariant(), DateTimeStyles::None);
    if (!parsed) {
        KivoLogger::LogError(
            Format("The date string is not in the expected format: MM/DD/YYYY. dateString: {0}", dateString));
        // The lowest possible date lies before any current time, so a malformed end date keeps the
        // window shut.
        return DateTime::MinValue;
    }
    return parsed->date();
}

// ---------------------------------------------------------------- the prompt

bool KivoSponsorshipManager::ShowSponsorshipPrompt(const KivoSponsorshipPromptConfig& config) {
    if (!config.promptPrefab()) {
        KivoLogger::LogError(Format("Sponsorship prompt prefab is null for config {0}", config.ID));
        return false;
    }
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (!ui) return false;
    auto* prompt = ui->InstantiateMultiLayoutUI<KivoSponsorshipPromptController>(config.promptPrefab());
    if (!prompt) {
        KivoLogger::LogError(Format("Sponsorship prompt prefab of config {0} has no prompt view", config.ID));
        return false;
    }
    prompt->Configure(config);
    // The handlers keep this reference and their own copy of the configuration, so they do not
    // rely on the raw pointer or on the caller's object when a button is pressed much later.
    Ref<KivoSponsorshipPromptController> view(prompt);
    prompt->RegisterForCTAButtonPressed(
        {this, [this, view, config] { HandleSponsorshipPromptCTAButtonPressed(view.get(), config); }});
    prompt->RegisterForCloseButtonPressed({this, [this, view, config](const std::string& name) {
                                               HandleSponsorshipPromptCloseButtonPressed(view.get(), config, name);
                                           }});
    ui->ShowView(prompt, {}, {}, true, true, false);
    // Marked as soon as it is shown, not when it is answered, so a prompt the player leaves open
    // or never touches still counts as seen.
    HandleSponsorshipPromptShown(config);
    return true;
}

void KivoSponsorshipManager::HandleSponsorshipPromptShown(const KivoSponsorshipPromptConfig& config) {
    // Changes the map in memory only; the mark outlasts this run once SaveMyData has written it.
    sponsorshipPromptsShownStatus[config.ID] = true;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, SPONSORSHIP_PROMPT_SHOWN_EVENT,
                                   SPONSORSHIP_PROMPT_PARAM_ID, config.ID, SPONSORSHIP_PROMPT_PARAM_NAME,
                                   config.sponsorshipName);
}

void KivoSponsorshipManager::HandleSponsorshipPromptCTAButtonPressed(KivoSponsorshipPromptController* prompt,
                                                                     const KivoSponsorshipPromptConfig& config) {
    // The prompt is closed and the click logged before the browser opens, so neither depends on
    // whether the page can be opened.
    DismissPrompt(prompt);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, SPONSORSHIP_PROMPT_CLICKED_EVENT,
                                   SPONSORSHIP_PROMPT_PARAM_ID, config.ID, SPONSORSHIP_PROMPT_PARAM_NAME,
                                   config.sponsorshipName, SPONSORSHIP_PROMPT_CLICK_OPTION_PARAM, config.CTAButtonName);
    // A configuration without an address is allowed: its button then only closes the prompt.
    if (config.ctaButtonURL().empty()) return;
    if (!DesktopDevice::OpenUrl(config.ctaButtonURL()))
        KivoLogger::LogWarning(Format("No browser could open {0}", config.ctaButtonURL()));
}

void KivoSponsorshipManager::HandleSponsorshipPromptCloseButtonPressed(KivoSponsorshipPromptController* prompt,
                                                                       const KivoSponsorshipPromptConfig& config,
                                                                       const std::string& closeButtonName) {
    // The name of the pressed button goes into the same parameter as the call to action's name, so
    // one event tells all the ways out of the prompt apart.
    DismissPrompt(prompt);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, SPONSORSHIP_PROMPT_CLICKED_EVENT,
                                   SPONSORSHIP_PROMPT_PARAM_ID, config.ID, SPONSORSHIP_PROMPT_PARAM_NAME,
                                   config.sponsorshipName, SPONSORSHIP_PROMPT_CLICK_OPTION_PARAM, closeButtonName);
}

void KivoSponsorshipManager::DismissPrompt(KivoSponsorshipPromptController* prompt) {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // The view may already be gone when its handler runs; then there is nothing to dismiss and the
    // handler still logs.
    if (ui && prompt) ui->DismissView(prompt, {}, {}, true, true, true);
}

// ---------------------------------------------------------------- saving

void KivoSponsorshipManager::LoadMyData(KivoIStorageReader& reader) {
    // Starts from an empty map, so only the IDs of the present configurations are read back.
    sponsorshipPromptsShownStatus.clear();
    for (const Shared<KivoSponsorshipPromptConfigSO>& so : sponsorshipPromptConfigs) {
        if (!so) continue;
        const std::string& id = so->promptConfig.ID;
        sponsorshipPromptsShownStatus[id] = reader.GetBool(Key(SPONSORSHIP_PROMPT_SHOWN_KEY_FORMAT, id), false);
    }
}

void KivoSponsorshipManager::SaveMyData(KivoIStorageWriter& writer) {
    // Writes what the map holds, not what the list holds: the entries from LoadMyData plus any
    // prompt shown since. The key format has to stay the same as in LoadMyData, or prompts already
    // seen would appear again.
    for (const auto& [id, shown] : sponsorshipPromptsShownStatus)
        writer.SetBool(Key(SPONSORSHIP_PROMPT_SHOWN_KEY_FORMAT, id), shown);
}
