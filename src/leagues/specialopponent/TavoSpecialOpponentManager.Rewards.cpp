// The special opponent's rewards: which are on offer, and granting the earned ones one popup at a time.
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"

#include <cctype>

#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

namespace {
/// Dotted version numbers, part by part; a missing part counts as 0.
int CompareVersions(const std::string& a, const std::string& b) {
    // Parts are compared as numbers, so "1.10" is later than "1.9". For "1.2" and "1.2.0" the
    // third pass reads 0 on both sides, and the result is 0.
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        long x = 0, y = 0;
        while (i < a.size() && a[i] != '.')
            x = x * 10 + (std::isdigit(static_cast<unsigned char>(a[i])) ? a[i] - '0' : 0), ++i;
        while (j < b.size() && b[j] != '.')
            y = y * 10 + (std::isdigit(static_cast<unsigned char>(b[j])) ? b[j] - '0' : 0), ++j;
        if (x != y) return x < y ? -1 : 1;
        ++i, ++j;
    }
    return 0;
}
}  // namespace

bool TavoSpecialOpponentManager::IsRewardAccessible(const TavoSpecialOpponentRewardDefinition& reward) const {
    return reward.rewardType != SpecialOpponentRewardType::XPBoost || firebaseAppSpecialOpponentUsesXPBoost;
}

bool TavoSpecialOpponentManager::IsPendingReward() const {
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    return archive && archive->GetNextLockedReward(true) != nullptr;
}

bool TavoSpecialOpponentManager::AttemptToShowSpecialOpponentRewardsEarned(bool inEndgameFlow,
                                                                           Action onFinishShowingRewards) {
    Shared<TavoSpecialOpponentProgressArchive> archive = GetActiveSpecialOpponentProgressArchive();
    // Without an active opponent the callback stays uncalled, so the caller can pass it to its
    // next attempt.
    if (!archive) return false;
    // The lambda shares ownership of the archive, which therefore outlives a change of the active
    // opponent while the chain is running.
    return archive->AttemptToUnlockNextRewardAndShowPopup(
        inEndgameFlow, [this, archive, inEndgameFlow, onFinishShowingRewards] {
            GrantNextEarnedReward(*archive, inEndgameFlow, 1, onFinishShowingRewards);
        });
}

void TavoSpecialOpponentManager::GrantNextEarnedReward(TavoSpecialOpponentProgressArchive& archive, bool inEndgameFlow,
                                                       int count, Action onFinishShowingRewards) {
    // count bounds the chain: with 3 available rewards, calls with 1, 2 and 3 may show another
    // popup, and the call with 4 finishes even if the archive still reports a reward to unlock.
    const int available = static_cast<int>(archive.GetAvailableRewards().size());
    // The parameter is a plain reference, so the owning pointer is looked up by id for the next
    // lambda; an archive that is no longer stored ends the chain.
    Shared<TavoSpecialOpponentProgressArchive> keep = GetSpecialOpponentProgressArchiveById(archive.uniqueID);
    if (keep && archive.GetNextLockedReward(true) && count <= available &&
        archive.AttemptToUnlockNextRewardAndShowPopup(
            inEndgameFlow, [this, keep, inEndgameFlow, count, onFinishShowingRewards] {
                GrantNextEarnedReward(*keep, inEndgameFlow, count + 1, onFinishShowingRewards);
            }))
        return;
    // The track is noted before the callback runs, so code started from there already sees it.
    archive.lastKnownRewardTrackID = archive.selectedRewardsTrack;
    if (onFinishShowingRewards) onFinishShowingRewards();
}

bool TavoSpecialOpponentManager::AttemptToShowRewardsEarnedForAnyRetroactiveOpponents(bool,
                                                                                      Action onFinishShowingRewards) {
    if (!supportsRetroactiveCosmeticRewards()) return false;
    const std::optional<std::string> minimum = minimumVersionForRetroactiveCosmeticRewards();
    const std::optional<std::string> maximum = maximumVersionForRetroactiveCosmeticRewards();
    bool unlocked = false;
    for (const auto& [id, archive] : specialOpponentProgressArchivesById) {
        // The active opponent's rewards go through the popup chain above instead.
        if (id == activeSpecialOpponentUniqueId) continue;
        const std::string& version = archive->startedForUserVersion;
        bool inWindow = true;
        // The minimum is inclusive and the maximum exclusive: with 2.0 and 2.3, version 2.2.9 is
        // inside and 2.3.0 is not. An archive without a version fails any minimum but passes a
        // lone maximum.
        if (minimum) inWindow = !version.empty() && CompareVersions(version, *minimum) >= 0;
        if (maximum) inWindow = inWindow && (version.empty() ? !minimum : CompareVersions(version, *maximum) < 0);
        // The unlock stands left of the || so that it runs for each archive in the window, even
        // after an earlier one has succeeded.
        if (inWindow) unlocked = archive->RetroactiveUnlockEligibleCosmeticRewards() || unlocked;
    }
    if (!unlocked) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // The rewards are already unlocked here, so a missing message box skips the message but still
    // continues the caller's flow.
    if (!box) {
        if (onFinishShowingRewards) onFinishShowingRewards();
        return true;
    }
    box->SetTitle(KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_RETROACTIVE_TITLE")))
        .SetMainText(KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_RETROACTIVE_TEXT")))
        .SetCancelable(false)
        .SetButton1(
            KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_RETROACTIVE_CLOSE")), "SORetroactive", "Close",
            [onFinishShowingRewards] {
                if (onFinishShowingRewards) onFinishShowingRewards();
            },
            KivoMessageBoxController::ButtonColor::Grey);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
    return true;
}
