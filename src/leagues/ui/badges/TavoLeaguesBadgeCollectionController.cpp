/*
 * Shows one year of season badges across several screen layouts and keeps them all on the same
 * year. Init connects each layout's close button and year selection back to this controller, and
 * every year change passes through LoadYear, which finds the neighbouring years and hands all
 * three to each layout. A showing picks its year in ViewWillBeShown, which also prepares the
 * hidden layouts. Closing is left to the callback in onBackButtonPressed, while presentation and
 * badge animation go to the layout currently displayed.
 */
#include "leagues/ui/badges/TavoLeaguesBadgeCollectionController.h"

#include "core/time/KivoDateTime.h"
#include "engine/scene/Reflect.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsBadgeArchives.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "services/notifications/KivoSmartNotificationConfiguration.h"
#include "services/notifications/KivoSmartNotificationScheduler.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoLeaguesBadgeCollectionController) {
    using C = TavoLeaguesBadgeCollectionController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    // The reflected name has no leading underscore, unlike the member it fills.
    r.Field("dimmer", &C::_dimmer);
    r.Field("isCancellable", &C::isCancellable);
}

// Looked up on each call rather than kept, and the pointer refers to an object the seasons manager
// hands out, so callers must check for null and must not delete it.
TavoLeaguesSeasonsBadgeArchives* TavoLeaguesBadgeCollectionController::archives() {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues && leagues->seasonsManager ? &leagues->seasonsManager->archives() : nullptr;
}

void TavoLeaguesBadgeCollectionController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // The callbacks hold a plain pointer to this controller, so the layouts must not call them
    // after it is gone. Year selection goes through the controller instead of staying in one
    // layout, which keeps the others in step when the screen changes.
    ForEachLayout([this](TavoLeaguesBadgeCollectionElementsBase& layout) {
        layout.SetOnCloseButtonPressed([this] { OnBackButtonPressed(); });
        layout.Init([this](const Shared<TavoLeaguesSeasonsYearArchive>& year) { LoadYear(year); });
        layout.SetCloseButtonVisible(isCancellable);
    });
}

// The flag is stored as well as passed on, because OnBackButtonPressed reads it and Init applies
// it to the layouts. Hiding the button thus also turns off the back key.
void TavoLeaguesBadgeCollectionController::SetCloseButtonVisible(bool visible) {
    isCancellable = visible;
    ForEachLayout([visible](TavoLeaguesBadgeCollectionElementsBase& layout) { layout.SetCloseButtonVisible(visible); });
}

// A null year clears both neighbours too, and the layouts are still told, so they must accept
// three nulls. The same happens when a showing finds no archives.
void TavoLeaguesBadgeCollectionController::LoadYear(const Shared<TavoLeaguesSeasonsYearArchive>& year) {
    TavoLeaguesSeasonsBadgeArchives* all = archives();
    currentYearSelection = year;
    previousYearSelection = year && all ? all->GetNextOrPreviousYearFromGivenYear(year->year, false) : nullptr;
    nextYearSelection = year && all ? all->GetNextOrPreviousYearFromGivenYear(year->year, true) : nullptr;
    ForEachLayout([this](TavoLeaguesBadgeCollectionElementsBase& layout) {
        layout.LoadYear(currentYearSelection, previousYearSelection, nextYearSelection);
    });
}

void TavoLeaguesBadgeCollectionController::OnBackButtonPressed() {
    if (!isCancellable) return;
    DelegateExtensions::InvokeNullCheck(onBackButtonPressed);
}

// Returns true even when the view is not cancellable and the press did nothing.
bool TavoLeaguesBadgeCollectionController::HandleBackButtonPressed() {
    OnBackButtonPressed();
    return true;
}

void TavoLeaguesBadgeCollectionController::ViewWillBeShown() {
    TavoLeaguesSeasonsBadgeArchives* all = archives();
    // Opening a year with no badges still puts it on record, widening the years on record.
    const int year = preSelectedYear < 1 ? KivoDateTime::Today().year() : preSelectedYear;
    // The requested year is used once: asking for 2023 opens 2023 on this showing, and the next
    // one opens the current year unless it is set again.
    preSelectedYear = 0;
    LoadYear(all ? all->GetArchiveForYear(year, true) : nullptr);
    // The collection is kept between showings: a layout an earlier dismissal slid away would come in
    // there if the device turned now, so the hidden ones stand where their presentation ends.
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) {
        TavoLeaguesBadgeCollectionElementsBase* shown = currentlyDisplayedElement();
        ForEachLayout([&](TavoLeaguesBadgeCollectionElementsBase& layout) {
            // These returns leave only the lambda, so the loop goes on to the next layout. The
            // displayed layout is skipped, and with none displayed every layout is positioned.
            if (&layout == shown) return;
            Transform* target = layout.GetPresentationTarget();
            KivoPresentationParams* params = layout.GetPresentationParams();
            if (!target || !params) return;
            if (Shared<KivoTweenerBase> tween = ui->CreateTweener(*target, params->presentParameters, false, nullptr))
                tween->SampleTween(1, false);
        });
    }
    if (KivoSmartNotificationScheduler::Static_IsCapabilityEnabled())
        if (KivoSmartNotificationScheduler* scheduler = KivoSmartNotificationScheduler::instance())
            scheduler->IncrementHistoryForTag(KivoSmartNotificationTag::Seasons);
}

// Layouts that are not displayed are updated as well.
void TavoLeaguesBadgeCollectionController::DoUpdate(KivoTimeVals) {
    ForEachLayout([](TavoLeaguesBadgeCollectionElementsBase& layout) { layout.DoUpdate(); });
}

void TavoLeaguesBadgeCollectionController::SetupLeaguesBadgeTransitionAnimationForBadgeCollection(
    int year, int month, TavoLeaguesTravelAnimationLeaguesBadge* animatedBadge, Action onCompletion) {
    TavoLeaguesBadgeCollectionElementsBase* shown = currentlyDisplayedElement();
    // With no layout displayed there is nothing to animate, so completion is reported at once and
    // a caller waiting for it can continue.
    if (!shown) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    shown->SetupLeaguesBadgeTransitionAnimationForBadgeCollection(year, month, animatedBadge, std::move(onCompletion));
}

// The answer follows the displayed layout and can differ after a layout change. It is null when
// none is displayed, as is the target below.
KivoPresentationParams* TavoLeaguesBadgeCollectionController::GetPresentationParams() {
    TavoLeaguesBadgeCollectionElementsBase* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesBadgeCollectionController::GetPresentationTarget() {
    TavoLeaguesBadgeCollectionElementsBase* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
