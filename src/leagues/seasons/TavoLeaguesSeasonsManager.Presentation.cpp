// How a season change is shown: the introduction when seasons begin, then, for a month that earned a
// badge, its presentation ending in the hub.
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "engine/scene/Node.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"
#include "leagues/seasons/TavoLeaguesSeasonsFTUEController.h"
#include "leagues/seasons/TavoLeaguesSeasonsStartEndController.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/DelegateExtensions.h"

namespace {
TavoLeaguesUIManager* LeaguesUI() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->uiManager.get() : nullptr;
}

bool IsHubShowing() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->IsShowingUI<TavoLeaguesHubController>();
}
}  // namespace

bool TavoLeaguesSeasonsManager::AttemptToDisplaySeasonsAnimations(const Shared<TavoLeaguesSeasonsChangeResult>&,
                                                                  const Action& onAnimationCompletedHandler) {
    if (NeedsToSeeFTUEPopup()) {
        if (TavoLeaguesUIManager* leaguesUI = LeaguesUI(); leaguesUI && IsHubShowing())
            leaguesUI->RefreshHubUI(false, false);
        ShowSeasonsFTUEPopup(onAnimationCompletedHandler);
        return true;
    }
    const DateTime date = archives().pendingBadgeEarnedTime;
    if (!archives().IsPendingBadgeEarnedDateValid(date)) return false;
    archives().ResetPendingBadgeEarned();
    Shared<TavoLeaguesSeasonsMonthArchive> month = archives().GetArchiveForMonth(date, false);
    if (!month) return false;
    if (!month->IsSeasonsDataValidForSummaryScreen())
        return DisplaySeasonsBadgeAnimation(date, onAnimationCompletedHandler);
    const int year = date.year();
    ShowSeasonMonthCompletedTextSummary(date, [this, month, year, date, onAnimationCompletedHandler] {
        // TODO(leagues): dismiss the season-completed text view and forget it once its tween ends
        ShowSeasonsSummary(month, year, false, [this, date, onAnimationCompletedHandler] {
            DisplaySeasonsBadgeAnimation(date, onAnimationCompletedHandler);
        });
    });
    return true;
}

void TavoLeaguesSeasonsManager::ShowSeasonsFTUEPopup(const Action& onCompletion) {
    hasSeenFTUESeasonsPopup = true;
    if (suppressLeaguesSeasonsFTUEPrompt()) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
    TavoLeaguesSeasonsFTUEController* popup =
        ui && defs ? ui->InstantiateMultiLayoutUI<TavoLeaguesSeasonsFTUEController>(defs->GetSeasonFTUEPrefab())
                   : nullptr;
    // Without the popup the hub's chain still goes on.
    if (!popup) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    popup->Init(onCompletion);
    ui->ShowView(popup);
    KivoAnalyticsManager::LogEvent(TreasureData, "PopupShown", "parameter_popup_name", "SeasonsFTUE");
}

void TavoLeaguesSeasonsManager::ShowSeasonMonthCompletedTextSummary(const DateTime&, const Action& onComplete) {
    // TODO(leagues): the season-completed text view (InitSeasonCompletedTextAnimation) once it exists; it
    // closes by itself, so without it the sequence goes straight on
    DelegateExtensions::InvokeNullCheck(onComplete);
}

void TavoLeaguesSeasonsManager::ShowSeasonsSummary(const Shared<TavoLeaguesSeasonsMonthArchive>& seasonMonthArchive,
                                                   int, bool, const Action& onCompletion) {
    if (!seasonMonthArchive) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    // TODO(leagues): the season summary view from GetSeasonSummaryPrefab once it exists
    DelegateExtensions::InvokeNullCheck(onCompletion);
}

bool TavoLeaguesSeasonsManager::DisplaySeasonsBadgeAnimation(const DateTime& month,
                                                             const Action& onAnimationCompletedHandler) {
    Shared<TavoLeaguesSeasonsMonthArchive> archive =
        archives().IsPendingBadgeEarnedDateValid(month) ? archives().GetArchiveForMonth(month, false) : nullptr;
    if (!archive) {
        DelegateExtensions::InvokeNullCheck(onAnimationCompletedHandler);
        return false;
    }
    const int year = month.year();
    if (TavoLeaguesUIManager* leaguesUI = LeaguesUI(); leaguesUI && !IsHubShowing())
        leaguesUI->ShowLeaguesHubUI(false, false, false);
    ShowSeasonsBadgeAwardedPopup(archive, [this, archive, year, onAnimationCompletedHandler](TavoLeaguesBadge* badge) {
        OnSeasonsBadgeAwardedPopupCompleted(badge, archive, year, onAnimationCompletedHandler);
    });
    return true;
}

TavoLeaguesSeasonsStartEndController* TavoLeaguesSeasonsManager::leaguesSeasonsStartEndController() {
    if (_startEndController) return _startEndController.get();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
    if (!ui || !defs || !defs->GetSeasonsStartEndPrefab()) return nullptr;
    auto* view = ui->InstantiateMultiLayoutUI<TavoLeaguesSeasonsStartEndController>(defs->GetSeasonsStartEndPrefab());
    if (view) view->node().SetActive(false);
    _startEndController = view;
    return view;
}

void TavoLeaguesSeasonsManager::ShowSeasonsBadgeAwardedPopup(
    const Shared<TavoLeaguesSeasonsMonthArchive>& month, const std::function<void(TavoLeaguesBadge*)>& onCompletion) {
    auto finish = [onCompletion](TavoLeaguesBadge* badge) {
        if (onCompletion) onCompletion(badge);
    };
    if (!month) {
        finish(nullptr);
        return;
    }
    if (!month->IsSeasonsDataValidForSummaryScreen()) {
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        TavoLeaguesSeasonsStartEndController* view = leaguesSeasonsStartEndController();
        if (!ui || !view) {
            finish(nullptr);
            return;
        }
        Ref<TavoLeaguesSeasonsStartEndController> shown = view;
        auto done = std::make_shared<bool>(false);
        view->InitSeasonsStartEndInfo(*month, [shown, done, finish] {
            if (*done) return;
            *done = true;
            TavoLeaguesBadge* badge = shown ? shown->GetCurrentBadgeObject() : nullptr;
            if (Ref<KivoUIManager> u = KivoUIManager::instance(); u && shown) u->DismissView(shown.get());
            if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
                leagues->PlayAudio(TavoLeaguesAudioType::NewTierClosePopupSound);
            finish(badge);
        });
        view->node().SetActive(true);
        ui->ShowView(view);
        return;
    }
    // TODO(leagues): the summary-badge view (InitSeasonsBadgeEarnedInfo) from GetSeasonsSummaryBadgePrefab once it
    // exists; without it no badge is shown and the sequence goes on
    finish(nullptr);
}

void TavoLeaguesSeasonsManager::OnSeasonsBadgeAwardedPopupCompleted(TavoLeaguesBadge*,
                                                                    const Shared<TavoLeaguesSeasonsMonthArchive>&, int,
                                                                    const Action& onAnimationCompletedHandler) {
    // TODO(leagues): the flying badge (InitiateBadgeTransitionWithOriginBadge) into the badge collection popup
    // (ShowSeasonsBadgeCollectionUI), then the collection's genie into the hub's season badge, once both exist;
    // until then the hub is refreshed and its chain goes on
    if (TavoLeaguesUIManager* leaguesUI = LeaguesUI()) {
        if (IsHubShowing())
            leaguesUI->RefreshHubUI(false, false);
        else
            leaguesUI->ShowLeaguesHubUI(false, false, false);
    }
    DelegateExtensions::InvokeNullCheck(onAnimationCompletedHandler);
}

void TavoLeaguesSeasonsManager::HandleScreenResize(const KivoLayout& layout) {
    if (_startEndController) _startEndController->HandleScreenSizeChanged(layout);
}
