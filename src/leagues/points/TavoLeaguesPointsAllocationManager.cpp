/*
 * Decides which points table a league game pays from and moves the user from one scheme to
 * another. The applied state (current id and dynamic switch) is saved with the user, while the
 * wanted state comes from remote config or the in-app defaults. A rebalance is pending while the
 * two differ in a way that matters. Applying it copies the wanted state over the applied one and
 * asks for novice bots. That happens silently when the remote values arrive and the user has no
 * points yet, otherwise through the hub popup.
 */
#include "leagues/points/TavoLeaguesPointsAllocationManager.h"

#include <algorithm>
#include <memory>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/points/TavoLeaguesPointsDefinition.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr int kFlurryAndTD = static_cast<int>(AnalyticsServices::FlurryAndTD);
constexpr auto kRebalanceImage = "Message Box Images/img_messagebox_leagues_rebalance";

// Takes a pointer to member so that one helper can play whichever leagues hook is named. Without
// the core hooks or the leagues sub-hooks it plays nothing.
void PlayLeaguesHook(KivoAudioHook TavoLeaguesAudioHooks::*hook) {
    Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance();
    if (Shared<TavoLeaguesAudioHooks> hooks = core ? core->GetSubHooks<TavoLeaguesAudioHooks>() : nullptr)
        ((*hooks).*hook).Play();
}
}  // namespace

TavoLeaguesPointsAllocationManager::TavoLeaguesPointsAllocationManager(
    const Shared<TavoLeaguesConfiguration>& configuration) {
    if (!configuration) return;
    // Schemes are indexed by definitionId, so of two with the same id the later one wins. Without
    // a configuration the map stays empty and each lookup by id fails.
    for (const auto& definition : configuration->alternatePointDefinitions)
        if (definition) pointsAllocationDefinitionsById[definition->definitionId] = definition;
}

// An empty remote id counts as not set, so before the first remote callback the in-app default is
// the wanted scheme.
std::string TavoLeaguesPointsAllocationManager::GetPointsDefinitionIdOverrideForNextRebalance() const {
    return firebaseOverridePointsDefinitionId.empty() ? defaultInAppOverridePointsDefinitionIdValue()
                                                      : firebaseOverridePointsDefinitionId;
}

int TavoLeaguesPointsAllocationManager::HumanTier() {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    return ladder ? ladder->GetHumanPlayerCurrentLeagueTier() : 0;
}

void TavoLeaguesPointsAllocationManager::LoadMyData(KivoIStorageReader& reader) {
    // A user who played before this key existed has seen positive points only; a new one pays as listed.
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Without a game manager the install counts as not fresh, so a missing key then reads as true
    // and negative entries are paid as +1.
    bool freshInstall = game && game->isFreshInstall;
    needsNegativePointsFTUE = reader.GetBool(NEEDS_NEGATIVE_POINTS_FTUE(), !freshInstall);
    needsNoviceBotOverride = reader.GetBool(KEY_LEAGUES_POINTS_ALLOCATION_NEEDS_NOVICE_BOT_OVERRIDE, false);
    currentPointsDefinitionId = reader.GetString(KEY_LEAGUES_POINTS_ALLOCATION_CURRENT_DEFINITION_ID,
                                                 defaultInAppOverridePointsDefinitionIdValue());
    usesDynamicPointProgression = reader.GetBool(KEY_LEAGUES_POINTS_ALLOCATION_USES_DYNAMIC_POINT_PROGRESSION, false);
}

void TavoLeaguesPointsAllocationManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetBool(NEEDS_NEGATIVE_POINTS_FTUE(), needsNegativePointsFTUE);
    writer.SetBool(KEY_LEAGUES_POINTS_ALLOCATION_NEEDS_NOVICE_BOT_OVERRIDE, needsNoviceBotOverride);
    // A missing id is written as an empty string; GetPointsDefinition rejects both alike.
    writer.SetString(KEY_LEAGUES_POINTS_ALLOCATION_CURRENT_DEFINITION_ID, currentPointsDefinitionId.value_or(""));
    writer.SetBool(KEY_LEAGUES_POINTS_ALLOCATION_USES_DYNAMIC_POINT_PROGRESSION, usesDynamicPointProgression);
}

void TavoLeaguesPointsAllocationManager::LoadFirebaseRemoteCallback(bool isFirstRun) {
    (void)isFirstRun;
    KivoFirebaseRemoteConfig* remote = KivoFirebaseRemoteConfig::current();
    // Both remote values are stored before the check at the end, which compares them with the
    // applied state. Without remote config each takes its in-app default.
    firebaseOverridePointsDefinitionId =
        remote ? remote->GetRemoteConfigValueString(KEY_FIREBASE_ALTERNATE_POINTS_DEFINITION_ID,
                                                    defaultInAppOverridePointsDefinitionIdValue())
               : defaultInAppOverridePointsDefinitionIdValue();
    firebaseUsesDynamicLeaguesTierProgression =
        remote ? remote->GetRemoteConfigValueBool(KEY_FIREBASE_DYNAMIC_LEAGUES_TIER_PROGRESSION,
                                                  defaultInAppDynamicLeaguesTierProgressionValue())
               : defaultInAppDynamicLeaguesTierProgressionValue();
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    int totalPoints = ladder ? ladder->GetPlayersTotalTierPoints() : 0;
    // With no points earned there is nothing to explain, so the swap is applied here without a
    // popup. From 1 point upwards it stays pending until AttemptToShowLeaguesRebalancePopup
    // applies it. Without a ladder the total counts as 0, so the swap is made at once.
    if (HasAPendingSwapForAnyPointsRebalance() && totalPoints < 1) AttemptToUpdatePointsDefinition();
}

Shared<TavoLeaguesPointsDefinition> TavoLeaguesPointsAllocationManager::GetPointsDefinition(
    const std::optional<std::string>& id) const {
    if (!id || id->empty()) {
        KivoLogger::LogErrorFormatAsException("null or empty string definition id is not supported");
        return nullptr;
    }
    auto it = pointsAllocationDefinitionsById.find(*id);
    // A scheme with an empty base table counts as missing, even if it has tier tables.
    if (it == pointsAllocationDefinitionsById.end() || !it->second || it->second->pointsForGamePlacement.empty()) {
        KivoLogger::LogErrorFormatAsException("Points Definition does not exist for key {0}", *id);
        return nullptr;
    }
    return it->second;
}

// Returns the whole table rather than the entry for the place; the place selects nothing, it only
// has to fit. The table is a copy, so changing it leaves the scheme alone.
std::optional<std::vector<int>> TavoLeaguesPointsAllocationManager::GetPointsForGamePlacementRules(int place) const {
    Shared<TavoLeaguesPointsDefinition> scheme = GetCurrentPointsDefinition();
    if (!scheme) return std::nullopt;
    std::vector<int> table = scheme->pointsForGamePlacement;
    // The place must fit the base table before the tier's table is considered. With four base
    // entries, place 4 keeps the base table and fails the check below, even if the tier's table
    // has five. A tier without its own table also keeps the base one.
    if (usesDynamicPointProgression && place < static_cast<int>(scheme->pointsForGamePlacement.size()))
        if (auto tierTable = scheme->GetAlternatePointsForLeaguesTier(HumanTier())) table = *tierTable;
    if (place < 0 || place >= static_cast<int>(table.size())) {
        KivoLogger::LogErrorFormatAsException(PLACEMENT_ERROR);
        return std::nullopt;
    }
    return SanitizePointsRulesForNegativePoints(table);
}

// While the popup is still due, {10, 5, 0, -5} is paid as {10, 5, 0, 1}: zero stays zero and just
// the negative entries change. Once the flag is cleared the table passes through as listed.
std::vector<int> TavoLeaguesPointsAllocationManager::SanitizePointsRulesForNegativePoints(
    const std::vector<int>& table) const {
    if (!needsNegativePointsFTUE) return table;
    std::vector<int> paid = table;
    for (int& p : paid)
        if (p < 0) p = 1;
    return paid;
}

// More than a query: when nothing is pending it also brings the applied dynamic switch in line
// with the remote one. Callers that compare the switch before and after must read it before
// calling this.
bool TavoLeaguesPointsAllocationManager::HasAPendingSwapForAnyPointsRebalance() {
    std::string id = GetPointsDefinitionIdOverrideForNextRebalance();
    // An id that names no scheme can never be applied: treat it as no change, or the rebalance stays due
    // for ever (a popup at every hub visit, and every next game against novices).
    bool known = pointsAllocationDefinitionsById.count(id) > 0;
    // An empty, unchanged or unknown id does not end the check, because the dynamic switch alone
    // can still make a rebalance due.
    if (!id.empty() && id != currentPointsDefinitionId.value_or("")) {
        if (known) return true;
        KivoLogger::LogErrorFormat("Leagues: unknown points definition id {0} ignored", id);
    }
    bool remoteDynamic = AllowDynamicLeaguesTierProgressionForNextRebalance();
    if (remoteDynamic != usesDynamicPointProgression) {
        // Reads the map directly because GetPointsDefinition would log an exception for a missing
        // id, which here just means there is no scheme to compare.
        Shared<TavoLeaguesPointsDefinition> scheme =
            currentPointsDefinitionId && pointsAllocationDefinitionsById.count(*currentPointsDefinitionId)
                ? pointsAllocationDefinitionsById.at(*currentPointsDefinitionId)
                : nullptr;
        // A flipped switch matters to the user only if their current tier has its own table.
        // Otherwise the same base table is paid either way and no popup is needed.
        if (scheme && scheme->GetAlternatePointsForLeaguesTier(HumanTier())) return true;
    }
    // Reached when the switch already matches or makes no difference at the user's tier, so it is
    // adopted without a popup or novice bots.
    usesDynamicPointProgression = remoteDynamic;
    return false;
}

bool TavoLeaguesPointsAllocationManager::AttemptToUpdatePointsDefinition() {
    if (!HasAPendingSwapForAnyPointsRebalance()) return false;
    std::string id = GetPointsDefinitionIdOverrideForNextRebalance();
    // The swap may be due to the dynamic switch alone while the wanted id is unknown; the current
    // scheme is then kept.
    if (pointsAllocationDefinitionsById.count(id)) SetCurrentPointsDefinitionId(id);
    // With the switch, and any known id, now equal to the wanted state, the next pending check
    // answers false, so one rebalance is announced once.
    usesDynamicPointProgression = AllowDynamicLeaguesTierProgressionForNextRebalance();
    // Saved with the user, so the request outlasts a restart until
    // AttemptToOverrideBotsToNoviceLevel takes it.
    needsNoviceBotOverride = true;
    return true;
}

// A bad id is logged and the current scheme stays in force.
void TavoLeaguesPointsAllocationManager::SetCurrentPointsDefinitionId(const std::optional<std::string>& id) {
    if (!id || id->empty() || !pointsAllocationDefinitionsById.count(*id)) {
        KivoLogger::LogErrorFormatAsException("Set current points definition id is invalid: {0}",
                                              id ? *id : std::string("_NULL_"));
        return;
    }
    currentPointsDefinitionId = id;
}

// The old value is read before the flag is cleared: after a rebalance the first call answers true
// and the second false.
bool TavoLeaguesPointsAllocationManager::AttemptToOverrideBotsToNoviceLevel() {
    bool novice = needsNoviceBotOverride;
    needsNoviceBotOverride = false;
    return novice;
}

// On false the completion has not been called and the caller must carry on by itself. On true this
// method has taken charge of it.
bool TavoLeaguesPointsAllocationManager::TryShowLeaguesPointsChangePopup(const std::vector<int>& previousConditions,
                                                                         std::function<void()> completion) {
    using Conditions = TavoLeaguesManager::LeaguesAnimationConditions;
    auto has = [&](Conditions c) {
        return std::find(previousConditions.begin(), previousConditions.end(), static_cast<int>(c)) !=
               previousConditions.end();
    };
    if (!needsNegativePointsFTUE || !(has(Conditions::DidPromote) || has(Conditions::IsTopMaxThree))) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // From here on SanitizePointsRulesForNegativePoints lets negative entries through. The flag is
    // cleared even if no box could be made, so the popup is not tried again.
    needsNegativePointsFTUE = false;
    if (!box) {
        if (completion) completion();
        return true;
    }
    box->SetTitle(KivoLocalization::Get(LocKey::GameKey("LEAGUES_NEGATIVE_POINTS_TITLE")))
        .SetMainText(KivoLocalization::Get(LocKey::GameKey("LEAGUES_NEGATIVE_POINTS_MESSAGE")))
        .SetImage("Message Box Images/img_messagebox_multiplayer")
        .SetButton1(KivoLocalization::Get(LocKey::GameKey("LEAGUES_NEGATIVE_POINTS_BUTTON")), [] {
            KivoAnalyticsManager::LogEvent(kFlurryAndTD, "PopupShown", "popup_name", "LeaguesChange", "popup_option",
                                           "LeaguesOkay");
        });
    box->SetButton2Active(false);
    // The completion hangs on the dismissal rather than the button, whose handler only logs the
    // event.
    box->SetOnDismissedCompleteAction([completion] {
        if (completion) completion();
    });
    ui->ShowMessageBox(box);
    return true;
}

bool TavoLeaguesPointsAllocationManager::AttemptToShowLeaguesRebalancePopup(std::function<void()> completion) {
    TavoLeaguesManager* ladder = TavoLeaguesManager::Instance();
    // A running or suspended league game holds the rebalance back, so this path does not change
    // the points table under it. The swap stays pending for a later visit.
    if (ladder && (ladder->HasSuspendedLeaguesGameSaved() || ladder->IsLeaguesGameActive())) return false;
    // The old switch and table must be read first, since AttemptToUpdatePointsDefinition
    // overwrites the state they come from.
    bool dynamicBefore = usesDynamicPointProgression;
    auto before = GetPointsForGamePlacementRules(0);
    if (!AttemptToUpdatePointsDefinition()) return false;
    bool dynamicAfter = usesDynamicPointProgression;
    auto after = GetPointsForGamePlacementRules(0);
    bool sameSwitch = dynamicBefore == dynamicAfter;
    // First place stands for the whole table. If it goes from 10 to 15 with the switch unchanged,
    // the popup says points went up; from 10 to 8, down. If it stays at 10 and only lower places
    // differ, or the switch flipped, the neutral text is used.
    if (before && after && !before->empty() && !after->empty()) {
        if (sameSwitch && before->front() != after->front())
            ShowPointScalingLeaguesRebalancePopup(after->front() > before->front(), completion);
        else
            ShowGenericLeaguesRebalancePopup(completion);
    } else if (sameSwitch) {
        // At least one table is missing here. If the new one exists, the old one did not, which is
        // worded as an increase; without a new one it is worded as a decrease.
        ShowPointScalingLeaguesRebalancePopup(after.has_value(), completion);
    } else {
        ShowGenericLeaguesRebalancePopup(completion);
    }
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "PopupShown", "parameter_popup_name", "LeaguesChange");
    return true;
}

void TavoLeaguesPointsAllocationManager::ShowRebalanceBox(const std::string& text, const std::string& label,
                                                          std::function<void()> completion) {
    // Plays before the box is requested, so the sound is heard even if no box can be made.
    PlayLeaguesHook(&TavoLeaguesAudioHooks::rebalanceTiersPopupAppear);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        // The caller has already been told that a popup is due, so the completion must run here or
        // the hub's chain would stop.
        if (completion) completion();
        return;
    }
    // The back key closes the box too: it must go on with the hub's chain as the button does, once.
    auto done = std::make_shared<bool>(false);
    // The button and the dismissal each hold their own copy of this lambda. The flag is shared
    // through a pointer so that both copies see it; a bool captured by value would let the
    // completion and the closing sound run twice.
    auto finish = [done, completion] {
        if (*done) return;
        *done = true;
        PlayLeaguesHook(&TavoLeaguesAudioHooks::rebalanceTiersPopupDone);
        if (completion) completion();
    };
    box->SetTitle(KivoLocalization::Get(LocKey::GameKey("LEAGUES_REBALANCE_TITLE")))
        .SetMainText(text)
        .SetImage(kRebalanceImage)
        .SetButton1(label, finish);
    box->SetButton2Active(false);
    box->SetOnDismissedCompleteAction(finish);
    ui->ShowMessageBox(box);
}

void TavoLeaguesPointsAllocationManager::ShowGenericLeaguesRebalancePopup(std::function<void()> completion) {
    ShowRebalanceBox(KivoLocalization::Get(LocKey::GameKey("LEAGUES_REBALANCE_MESSAGE")),
                     KivoLocalization::Get(LocKey::GameKey("LEAGUES_REBALANCE_BUTTON")), std::move(completion));
}

// The direction picks both the message and the button label, so the two always agree.
void TavoLeaguesPointsAllocationManager::ShowPointScalingLeaguesRebalancePopup(bool increasing,
                                                                               std::function<void()> completion) {
    ShowRebalanceBox(KivoLocalization::Get(LocKey::GameKey(increasing ? "LEAGUES_REBALANCE_UP_MESSAGE"
                                                                      : "LEAGUES_REBALANCE_DOWN_MESSAGE")),
                     KivoLocalization::Get(
                         LocKey::GameKey(increasing ? "LEAGUES_REBALANCE_UP_BUTTON" : "LEAGUES_REBALANCE_DOWN_BUTTON")),
                     std::move(completion));
}

// Answers for whichever tier is asked, not just the user's, and returns the table as listed, with
// negative entries not raised to +1. A missing scheme gives none without an error log.
std::optional<std::vector<int>> TavoLeaguesPointsAllocationManager::GetOptionalLeaguePointsForTier(int tier) const {
    if (!usesDynamicPointProgression) return std::nullopt;
    auto it = currentPointsDefinitionId ? pointsAllocationDefinitionsById.find(*currentPointsDefinitionId)
                                        : pointsAllocationDefinitionsById.end();
    if (it == pointsAllocationDefinitionsById.end() || !it->second) return std::nullopt;
    return it->second->GetAlternatePointsForLeaguesTier(tier);
}

std::string TavoLeaguesPointsAllocationManager::GetOptionalLeaguesPointsPromotionText(int tier) const {
    auto table = GetOptionalLeaguePointsForTier(tier);
    // The line quotes first and second place, so a table with a single entry gives no text. From
    // {20, 12, 5} it takes 20 and 12.
    if (!table || table->size() < 2) return {};
    return Format(KivoLocalization::Get(LocKey::GameKey("LEAGUES_PROMOTION_POINTS_LINE")), (*table)[0], (*table)[1]);
}
