// How a season change is shown: the introduction when seasons begin, then, for a month that earned a
// badge, its presentation ending in the hub.
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"
#include "leagues/seasons/TavoLeaguesSeasonsFTUEController.h"
#include "leagues/seasons/TavoLeaguesSeasonsStartEndController.h"
#include "leagues/seasons/TavoLeaguesSeasonsSummaryController.h"
#include "leagues/seasons/TavoLeaguesSeasonsSummaryTextAnimationController.h"
#include "leagues/seasons/TavoLeaguesSummaryBadgeController.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "leagues/ui/TavoLeaguesTravelAnimationBadge.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/badges/TavoLeaguesBadgeCollectionController.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/DelegateExtensions.h"

namespace {
// Null when the leagues or their UI manager do not exist. Callbacks that run later call this again
// instead of capturing the pointer, so they see the state of that moment.
TavoLeaguesUIManager* LeaguesUI() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->uiManager.get() : nullptr;
}

bool IsHubShowing() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a UI manager the hub counts as not showing.
    return ui && ui->IsShowingUI<TavoLeaguesHubController>();
}
}  // namespace

// Picks one sequence per call. The introduction comes first; otherwise a valid pending date starts
// the chain of completed-month text, summary, badge popup and badge collection, each step launched
// by the completion of the one before. The change result is left unnamed because the pending date
// alone decides.
bool TavoLeaguesSeasonsManager::AttemptToDisplaySeasonsAnimations(const Shared<TavoLeaguesSeasonsChangeResult>&,
                                                                  const Action& onAnimationCompletedHandler) {
    if (NeedsToSeeFTUEPopup()) {
        if (TavoLeaguesUIManager* leaguesUI = LeaguesUI(); leaguesUI && IsHubShowing())
            leaguesUI->RefreshHubUI(false, false);
        // The pending date is not touched on this path, so a badge earned at the same time is
        // still waiting for the next call.
        ShowSeasonsFTUEPopup(onAnimationCompletedHandler);
        return true;
    }
    const DateTime date = archives().pendingBadgeEarnedTime;
    if (!archives().IsPendingBadgeEarnedDateValid(date)) return false;
    // Cleared before anything is shown, so the same badge is not presented again if the sequence
    // breaks off. From here on the local copy of the date is passed along.
    archives().ResetPendingBadgeEarned();
    Shared<TavoLeaguesSeasonsMonthArchive> month = archives().GetArchiveForMonth(date, false);
    if (!month) return false;
    // Months without season start values, such as those RestoreBadges adds, skip the text and the
    // summary and go straight to the badge.
    if (!month->IsSeasonsDataValidForSummaryScreen())
        return DisplaySeasonsBadgeAnimation(date, onAnimationCompletedHandler);
    const int year = date.year();
    // A tap and the end of the popup's clip may both report; the summary follows once.
    auto done = std::make_shared<bool>(false);
    ShowSeasonMonthCompletedTextSummary(date, [this, done, month, year, date, onAnimationCompletedHandler] {
        // The flag lives behind a shared pointer because a std::function may be copied: all copies
        // then see the same flag, where a bool captured by value would be separate in each.
        if (*done) return;
        *done = true;
        if (Ref<TavoLeaguesSeasonsSummaryTextAnimationController> text = _summaryTextController) {
            // The field is emptied before the dismissal, so the next request for this controller
            // builds a new view instead of reusing the one that is leaving.
            _summaryTextController = nullptr;
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(text.get());
        }
        // The handler is passed on rather than run here; it belongs to the end of the whole chain.
        ShowSeasonsSummary(month, year, false, [this, date, onAnimationCompletedHandler] {
            DisplaySeasonsBadgeAnimation(date, onAnimationCompletedHandler);
        });
    });
    return true;
}

void TavoLeaguesSeasonsManager::ShowSeasonsFTUEPopup(const Action& onCompletion) {
    // Set before anything can fail, so a suppressed or missing popup also counts as seen.
    hasSeenFTUESeasonsPopup = true;
    if (suppressLeaguesSeasonsFTUEPrompt()) {
        // A suppressed introduction still completes, because the caller's chain continues from
        // this handler.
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
    // Init comes before ShowView so that the texts and the close callback are in place when the
    // popup appears.
    popup->Init(onCompletion);
    ui->ShowView(popup);
    // Reached only when a popup was really shown; the early returns above log nothing.
    KivoAnalyticsManager::LogEvent(TreasureData, "PopupShown", "parameter_popup_name", "SeasonsFTUE");
}

TavoLeaguesSeasonsSummaryTextAnimationController*
TavoLeaguesSeasonsManager::leaguesSeasonsSummaryTextAnimationController() {
    // Created on first use and then reused until the field is emptied, which the sequence in
    // AttemptToDisplaySeasonsAnimations does when it closes the text.
    if (_summaryTextController) return _summaryTextController.get();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
    if (!ui || !defs || !defs->GetSeasonsSummaryTextAnimationPrefab()) return nullptr;
    auto* view = ui->InstantiateMultiLayoutUI<TavoLeaguesSeasonsSummaryTextAnimationController>(
        defs->GetSeasonsSummaryTextAnimationPrefab());
    // Stays inactive until ShowSeasonMonthCompletedTextSummary activates it, so merely fetching
    // the controller shows nothing.
    if (view) view->node().SetActive(false);
    // A failed creation stores null, so the next call tries again.
    _summaryTextController = view;
    return view;
}

void TavoLeaguesSeasonsManager::ShowSeasonMonthCompletedTextSummary(const DateTime& month, const Action& onComplete) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    TavoLeaguesSeasonsSummaryTextAnimationController* view = leaguesSeasonsSummaryTextAnimationController();
    // It closes by itself, so without it the sequence goes straight on.
    if (!ui || !view) {
        DelegateExtensions::InvokeNullCheck(onComplete);
        return;
    }
    // The view was created inactive and is switched on before its animation is set up.
    view->node().SetActive(true);
    view->InitSeasonCompletedTextAnimation(month, onComplete);
    ui->ShowView(view);
}

void TavoLeaguesSeasonsManager::ShowSeasonsSummary(const Shared<TavoLeaguesSeasonsMonthArchive>& seasonMonthArchive,
                                                   int year, bool isShowingSummaryFromBadgeCollection,
                                                   const Action& onCompletion) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
    // A null archive, UI manager, definitions or prefab all lead to the same null, handled once
    // below. Unlike the text view, this one is not kept in a field, so every call makes a new
    // view.
    TavoLeaguesSeasonsSummaryController* summary =
        seasonMonthArchive && ui && defs && defs->GetSeasonSummaryPrefab()
            ? ui->InstantiateMultiLayoutUI<TavoLeaguesSeasonsSummaryController>(defs->GetSeasonSummaryPrefab())
            : nullptr;
    if (!summary) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    // The lambda holds its own copy of the completion, since the parameter is a reference that may
    // be gone by the time the summary closes.
    summary->Init(seasonMonthArchive, year, isShowingSummaryFromBadgeCollection,
                  [onCompletion] { DelegateExtensions::InvokeNullCheck(onCompletion); });
    ui->ShowView(summary);
}

bool TavoLeaguesSeasonsManager::DisplaySeasonsBadgeAnimation(const DateTime& month,
                                                             const Action& onAnimationCompletedHandler) {
    // Validity is judged on the date passed in. The pending field cannot be used because
    // AttemptToDisplaySeasonsAnimations has already reset it.
    Shared<TavoLeaguesSeasonsMonthArchive> archive =
        archives().IsPendingBadgeEarnedDateValid(month) ? archives().GetArchiveForMonth(month, false) : nullptr;
    if (!archive) {
        DelegateExtensions::InvokeNullCheck(onAnimationCompletedHandler);
        return false;
    }
    const int year = month.year();
    // The hub is brought up before the popup, so the popup opens over it and the sequence can end
    // there.
    if (TavoLeaguesUIManager* leaguesUI = LeaguesUI(); leaguesUI && !IsHubShowing())
        leaguesUI->ShowLeaguesHubUI(false, false, false);
    // The archive is captured as a shared pointer, which keeps it alive while the popup is open.
    ShowSeasonsBadgeAwardedPopup(archive, [this, archive, year, onAnimationCompletedHandler](TavoLeaguesBadge* badge) {
        OnSeasonsBadgeAwardedPopupCompleted(badge, archive, year, onAnimationCompletedHandler);
    });
    return true;
}

TavoLeaguesSeasonsStartEndController* TavoLeaguesSeasonsManager::leaguesSeasonsStartEndController() {
    // Built on first use, like the text controller. Its closing callback below does not empty this
    // field, so the view is reused for as long as the reference is set.
    if (_startEndController) return _startEndController.get();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
    if (!ui || !defs || !defs->GetSeasonsStartEndPrefab()) return nullptr;
    auto* view = ui->InstantiateMultiLayoutUI<TavoLeaguesSeasonsStartEndController>(defs->GetSeasonsStartEndPrefab());
    if (view) view->node().SetActive(false);
    _startEndController = view;
    return view;
}

// Shows one of two popups: the start and end view for a month without summary data, the summary
// badge for the others. The completion receives the badge object on display, or null when nothing
// could be shown, so it must accept null.
void TavoLeaguesSeasonsManager::ShowSeasonsBadgeAwardedPopup(
    const Shared<TavoLeaguesSeasonsMonthArchive>& month, const std::function<void(TavoLeaguesBadge*)>& onCompletion) {
    // Copies the completion for later use and tests it, because calling an empty std::function
    // throws.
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
        // Lets the closing code run once, even if the view reports its end several times;
        // otherwise the badge would set off on its flight twice.
        auto done = std::make_shared<bool>(false);
        view->InitSeasonsStartEndInfo(*month, [shown, done, finish] {
            if (*done) return;
            *done = true;
            // Taken before the view is dismissed, while the popup still displays it; it becomes
            // the starting point of the flight to the collection.
            TavoLeaguesBadge* badge = shown ? shown->GetCurrentBadgeObject() : nullptr;
            if (Ref<KivoUIManager> u = KivoUIManager::instance(); u && shown) u->DismissView(shown.get());
            if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
                leagues->PlayAudio(TavoLeaguesAudioType::NewTierClosePopupSound);
            finish(badge);
        });
        // Activated once the month's data is in place; the view was created inactive.
        view->node().SetActive(true);
        ui->ShowView(view);
        return;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
    // Made anew for each badge and not stored, so the closing callback below carries its own
    // reference to it.
    TavoLeaguesSummaryBadgeController* popup =
        ui && defs && defs->GetSeasonsSummaryBadgePrefab()
            ? ui->InstantiateMultiLayoutUI<TavoLeaguesSummaryBadgeController>(defs->GetSeasonsSummaryBadgePrefab())
            : nullptr;
    // Without it no badge is shown and the sequence goes on.
    if (!popup) {
        finish(nullptr);
        return;
    }
    Ref<TavoLeaguesSummaryBadgeController> shown = popup;
    auto done = std::make_shared<bool>(false);
    popup->InitSeasonsBadgeEarnedInfo(*month, [shown, done, finish] {
        if (*done) return;
        *done = true;
        // As in the other branch, the badge is fetched first, then the view is dismissed and the
        // sound played, and the next step starts last.
        TavoLeaguesBadge* badge = shown ? shown->GetCurrentBadgeObject() : nullptr;
        if (Ref<KivoUIManager> u = KivoUIManager::instance(); u && shown) u->DismissView(shown.get());
        if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
            leagues->PlayAudio(TavoLeaguesAudioType::NewTierClosePopupSound);
        finish(badge);
    });
    ui->ShowView(popup);
}

// Last part of the sequence: a copy of the badge flies from the popup to its month in the badge
// collection, then the collection shrinks towards the hub's season badge and the handler runs.
// Each fallback still updates the hub and runs the handler, so the caller's chain does not stall.
void TavoLeaguesSeasonsManager::OnSeasonsBadgeAwardedPopupCompleted(
    TavoLeaguesBadge* badge, const Shared<TavoLeaguesSeasonsMonthArchive>& lastEarnedMonth, int year,
    const Action& onAnimationCompletedHandler) {
    TavoLeaguesUIManager* leaguesUI = LeaguesUI();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Captures nothing and looks the hub up when it runs, because it is used both at once, in the
    // fallback below, and much later, after the flight. A hub already on screen is refreshed, not
    // opened a second time.
    auto showHub = [] {
        if (TavoLeaguesUIManager* l = LeaguesUI()) {
            if (IsHubShowing())
                l->RefreshHubUI(false, false);
            else
                l->ShowLeaguesHubUI(false, false, false);
        }
    };
    TavoLeaguesBadgeCollectionController* collection =
        leaguesUI && ui && lastEarnedMonth ? leaguesUI->leaguesSeasonBadgeCollectionPopup() : nullptr;
    // Without the collection the badge has nowhere to fly: the hub is brought up to date and its chain goes on.
    if (!collection) {
        showHub();
        DelegateExtensions::InvokeNullCheck(onAnimationCompletedHandler);
        return;
    }
    // Created once as a child of the collection's node and reused while the reference is set. If
    // the prefab or its component is missing it stays null, and the collection is opened without a
    // flying badge.
    if (!leaguesAnimatedLeaguesBadge) {
        const TavoLeaguesLazyLoadingDefinitions* defs = TavoLeaguesUIManager::GetPrefabDefinitions();
        Shared<Template> prefab = defs ? defs->GetLeaguesAnimatedLeaguesBadgePrefab() : nullptr;
        Node* made = prefab ? Instantiate(prefab, &collection->node()) : nullptr;
        leaguesAnimatedLeaguesBadge = Ref<TavoLeaguesTravelAnimationLeaguesBadge>(
            made ? made->GetComponent<TavoLeaguesTravelAnimationLeaguesBadge>() : nullptr);
    }
    TavoLeaguesTravelAnimationLeaguesBadge* flying = leaguesAnimatedLeaguesBadge.get();
    // Runs before the collection opens, so the flight is prepared from the popup's badge. That
    // badge is null when no popup could be shown.
    if (flying) flying->InitiateBadgeTransitionWithOriginBadge(badge, *lastEarnedMonth);
    leaguesUI->ShowSeasonsBadgeCollectionUI(year, true);
    // Must follow the call that opens the collection, so the badge is raised above what has just
    // been shown.
    if (flying) flying->ForceBadgeToTop();
    Ref<TavoLeaguesBadgeCollectionController> shown = collection;
    // The month is given as a number next to the year, which together name the tile the badge
    // lands on. A null flying badge is passed on as it is, so this call has to accept one.
    collection->SetupLeaguesBadgeTransitionAnimationForBadgeCollection(
        year, static_cast<int>(lastEarnedMonth->month), flying, [this, shown, showHub, onAnimationCompletedHandler] {
            // Landed: its month's tile shows the badge from now on.
            if (leaguesAnimatedLeaguesBadge) leaguesAnimatedLeaguesBadge->SetBadgeActive(false);
            // Managers, hub and target are looked up at landing, not captured at the start,
            // because the flight takes time and the interface may have changed by then.
            Ref<KivoUIManager> u = KivoUIManager::instance();
            TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
            TavoLeaguesUIManager* l = LeaguesUI();
            TavoLeaguesHubController* hub = l ? l->leaguesHubController() : nullptr;
            TavoLeaguesHubElements* hubLayout = hub ? hub->currentlyDisplayedElement() : nullptr;
            // Null when there is no hub, no displayed layout or no such transform; the effect
            // below then gets no target.
            RectTransform* target = hubLayout ? hubLayout->GetSeasonBadgeTransform() : nullptr;
            TavoLeaguesAudioHooks* hooks = leagues ? leagues->GetAudioHooks() : nullptr;
            // The collection or the UI manager may have gone during the flight; the hub is then
            // updated directly, without the closing effect.
            if (!u || !shown) {
                showHub();
                DelegateExtensions::InvokeNullCheck(onAnimationCompletedHandler);
                return;
            }
            // Here the handler is not run directly but handed to the effect, together with showHub
            // as a separate callback. Calling either one here as well would run it twice.
            u->DismissViewWithGenieEffect(
                shown.get(), target,
                [onAnimationCompletedHandler] { DelegateExtensions::InvokeNullCheck(onAnimationCompletedHandler); },
                hooks ? &hooks->seasonsAnimationBadgeCollectionHides : nullptr, showHub);
        });
}

// Reaches just the two controllers kept in fields, and either may be empty at the time. The
// summary, introduction and badge popups are not stored in this code and so are not forwarded to
// here.
void TavoLeaguesSeasonsManager::HandleScreenResize(const KivoLayout& layout) {
    if (_startEndController) _startEndController->HandleScreenSizeChanged(layout);
    if (_summaryTextController) _summaryTextController->HandleScreenSizeChanged(layout);
}
