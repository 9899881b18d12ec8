/*
 * Builds and drives the trophy room: one set of month tiles shared by the layouts, and a selection
 * that is passed to each layout. Init creates the tiles, and SetTrophyRoomButtonsToLayout moves
 * them into whichever layout is displayed, again after a screen size change. A tile pick arrives
 * in SelectMonth and a year arrow in SetYear; both call SetSelectedMonth on the layouts, which
 * refreshes the year label, the arrows and the overview. The close button, the back button and the
 * dimmer all meet in RunDismiss, and the room is destroyed once the view has been dismissed.
 */
#include "daily/challenges/ui/trophyroom/KivoTrophyRoomPopupController.h"

#include <vector>

#include "ads/banners/KivoBannerAd.h"
#include "core/app/KivoGameManagerBase.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"
#include "daily/challenges/ui/trophyroom/KivoSelectedTrophyOverview.h"
#include "daily/challenges/ui/trophyroom/KivoTrophyMonthButton.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoTrophyRoomPopupElement) {
    using E = KivoTrophyRoomPopupElement;
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &E::_layoutType);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("_areBannerAdsSupported", &E::_areBannerAdsSupported);
    r.Field("_bannerAdPosition", &E::_bannerAdPosition);
    r.Field("_isCovering", &E::_isCovering);
    r.Field("monthTrophyParent", &E::monthTrophyParent).Required();
    r.Field("selectedTrophyOverview", &E::selectedTrophyOverview).Required();
    r.Field("yearText", &E::yearText).Required();
    r.Field("previousYearButton", &E::previousYearButton).Required();
    r.Field("nextYearButton", &E::nextYearButton).Required();
    r.Field("closeButton", &E::closeButton).Required();
    // The help button and the scroll view are not marked Required(), so a layout may leave them
    // out; the code that uses them checks for null.
    r.Field("helpButton", &E::helpButton);
    r.Field("scrollRect", &E::scrollRect);
}

REFLECT(KivoTrophyRoomPopupController) {
    using C = KivoTrophyRoomPopupController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
    r.Field("trophyMonthButtonPrefab", &C::trophyMonthButtonPrefab).Required();
    r.Field("dimmer", &C::_dimmer);
}

namespace {
void PlayTapSound() {
    // Without an instance of the hooks the tap stays silent.
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->defaultButtonTapSound);
}

void Listen(const Ref<Button>& button, const Delegate<void()>& action) {
    // A layout may lack the button and the action may be empty; in either case nothing is
    // registered.
    if (button && action) button->onClick.AddListener(action);
}
}  // namespace

// ---------------------------------------------------------------- one layout

bool KivoTrophyRoomPopupElement::nextYearButtonEnabled() const {
    // The button itself holds the state, and a missing button reads as disabled.
    return nextYearButton && nextYearButton->interactable();
}
void KivoTrophyRoomPopupElement::setNextYearButtonEnabled(bool on) {
    if (nextYearButton) nextYearButton->setInteractable(on);
}
bool KivoTrophyRoomPopupElement::previousYearButtonEnabled() const {
    return previousYearButton && previousYearButton->interactable();
}
void KivoTrophyRoomPopupElement::setPreviousYearButtonEnabled(bool on) {
    if (previousYearButton) previousYearButton->setInteractable(on);
}

bool KivoTrophyRoomPopupElement::areBannerAdsSupported() const {
    // Both must hold: the base class allows a banner for this layout, and the device is not too
    // square to fit one.
    return KivoMultiLayoutElementBase::areBannerAdsSupported() &&
           !KivoDailyChallengesElements::IsDeviceTooSquareForBannerAd();
}

void KivoTrophyRoomPopupElement::Init(KivoDailyChallengesArchives* argDailyChallengeArchives,
                                      const DateTime& argCurrDateTime) {
    // Stored first, because the two year checks below read these members.
    dailyChallengeArchives = argDailyChallengeArchives;
    currDateTime = argCurrDateTime;
    if (selectedTrophyOverview) selectedTrophyOverview->Init(argDailyChallengeArchives, argCurrDateTime);
    setNextYearButtonEnabled(IsNextYearButtonEnabled(argCurrDateTime.year()));
    setPreviousYearButtonEnabled(IsPreviousYearButtonEnabled(argCurrDateTime.year()));
    // The scroll view is passed by reference, so it has to exist before it is handed over; a
    // layout without one is not observed.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance(); game && scrollRect)
        game->FrameRateLimiterObserveScrollRect(*scrollRect);
}

void KivoTrophyRoomPopupElement::SetSelectedMonth(int year, Month month, bool resetScrollPosition) {
    SetSelectedYear(year, resetScrollPosition);
    if (selectedTrophyOverview) selectedTrophyOverview->SetSelectedMonth(year, month);
}

void KivoTrophyRoomPopupElement::SetSelectedYear(int year, bool resetScrollPosition) {
    setNextYearButtonEnabled(IsNextYearButtonEnabled(year));
    setPreviousYearButtonEnabled(IsPreviousYearButtonEnabled(year));
    if (yearText) yearText->setText(std::to_string(year));
    // A change of year resets the list, while a pick of a tile passes false so that the grid stays
    // where the player scrolled it.
    if (resetScrollPosition && scrollRect) scrollRect->setVerticalNormalizedPosition(1);
}

bool KivoTrophyRoomPopupElement::IsNextYearButtonEnabled(int currentYear) const {
    if (!dailyChallengeArchives) return false;
    // Strictly less, so the arrow goes dead on the last year: with a newest viewable month in
    // 2025, 2024 gives true and 2025 gives false.
    return currentYear < KivoDailyChallengesArchives::GetNewestViewableMonth(currDateTime).year();
}

bool KivoTrophyRoomPopupElement::IsPreviousYearButtonEnabled(int currentYear) const {
    if (!dailyChallengeArchives) return false;
    // The mirror of the check above: with an oldest viewable month in 2022, 2023 gives true and
    // 2022 gives false.
    return dailyChallengeArchives->GetOldestViewableMonth(currDateTime).year() < currentYear;
}

void KivoTrophyRoomPopupElement::SetTrophyRoomButtons(const std::vector<KivoTrophyMonthButton*>& trophyRoomButtons) {
    if (!monthTrophyParent) return;
    for (KivoTrophyMonthButton* tile : trophyRoomButtons) {
        if (!tile) continue;
        tile->node().transform().SetParent(monthTrophyParent.get(), false);
        // Sending each tile to the end in turn leaves the children in the order of the vector,
        // even when the tiles already sit in this parent.
        tile->node().transform().SetAsLastSibling();
    }
}

void KivoTrophyRoomPopupElement::SetNextYearCallback(const Action& argCallback) { Listen(nextYearButton, argCallback); }
void KivoTrophyRoomPopupElement::SetPreviousYearCallback(const Action& argCallback) {
    Listen(previousYearButton, argCallback);
}
void KivoTrophyRoomPopupElement::SetCloseButtonCallback(const Action& argCallback) { Listen(closeButton, argCallback); }
void KivoTrophyRoomPopupElement::SetHelpButtonCallback(const Action& argCallback) { Listen(helpButton, argCallback); }

void KivoTrophyRoomPopupElement::SetSolvedTextFormat(const std::string& argFormatString) {
    if (selectedTrophyOverview) selectedTrophyOverview->SetSolvedTextFormat(argFormatString);
}

// ---------------------------------------------------------------- the room

void KivoTrophyRoomPopupController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // With no archives the room still builds, but its tiles are hidden and both year arrows are
    // disabled; with no dismiss action there is nothing for the close button to call.
    Init(currentLayout, supportedLayouts, nullptr, {});
}

void KivoTrophyRoomPopupController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts,
                                         KivoDailyChallengesArchives* argDailyChallengeArchives, Action dismiss) {
    dailyChallengeArchives = argDailyChallengeArchives;
    dismissCallback = std::move(dismiss);
    // Sets up the layouts that the ForEachLayout calls below work through, so it has to come
    // before them.
    KivoMultiLayoutUI<KivoTrophyRoomPopupElement>::Init(currentLayout, supportedLayouts);
    currDateTime = GetServerDateTime();
    currDisplayedYear = currDateTime.year();
    // Each layout needs the archives and the date before SetSelectedMonth runs further down,
    // because the state of the arrows is worked out from them.
    ForEachLayout([this](KivoTrophyRoomPopupElement& e) { e.Init(dailyChallengeArchives, currDateTime); });
    for (int m = static_cast<int>(Month::January); m <= static_cast<int>(Month::December); ++m) {
        const Month month = static_cast<Month>(m);
        // The tile starts out under the room's own node and is moved into the displayed layout
        // after the loop.
        Node* copy = trophyMonthButtonPrefab ? Instantiate(trophyMonthButtonPrefab, &node()) : nullptr;
        KivoTrophyMonthButton* tile = copy ? copy->GetComponent<KivoTrophyMonthButton>() : nullptr;
        // A prefab that is missing or lacks the tile component leaves this month out of the map,
        // and the rest of the room carries on without it.
        if (!tile) continue;
        tile->Init(month, currDateTime, dailyChallengeArchives);
        // Init sets the selected flag directly, so the present month is picked without a call to
        // SelectMonth and without a tap sound.
        tile->selectedCallback = {this, &KivoTrophyRoomPopupController::SelectMonth};
        trophyMonthButtons[month] = Ref<KivoTrophyMonthButton>(tile);
    }
    SetTrophyRoomButtonsToLayout();
    ForEachLayout([this](KivoTrophyRoomPopupElement& e) {
        e.SetSelectedMonth(currDateTime.year(), static_cast<Month>(currDateTime.month()), true);
        // The year is read when the arrow is tapped, not when the callback is made, so repeated
        // taps go from 2024 to 2023 and on to 2022. SetYear does no range check of its own; the
        // disabled arrows keep the year within the viewable range.
        e.SetNextYearCallback({this, [this] { SetYear(currDisplayedYear + 1, Month::January); }});
        e.SetPreviousYearCallback({this, [this] { SetYear(currDisplayedYear - 1, Month::January); }});
        e.SetCloseButtonCallback({this, &KivoTrophyRoomPopupController::RunDismiss});
    });
}

void KivoTrophyRoomPopupController::RunDismiss() { DelegateExtensions::InvokeNullCheck(dismissCallback); }

void KivoTrophyRoomPopupController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // The base class goes first so that currentlyDisplayedElement gives the new layout when the
    // tiles are moved.
    KivoMultiLayoutUI<KivoTrophyRoomPopupElement>::HandleScreenSizeChanged(currentLayout);
    SetTrophyRoomButtonsToLayout();
}

void KivoTrophyRoomPopupController::ResetTrophyRoom() {
    const DateTime now = GetServerDateTime();
    currDisplayedYear = now.year();
    const Month current = static_cast<Month>(now.month());
    for (auto& [month, tile] : trophyMonthButtons) {
        if (!tile) continue;
        // Each tile is cleared and read again for the present year before the current month is
        // picked, so an earlier pick does not linger.
        tile->setSelected(false);
        tile->year = currDisplayedYear;
        tile->UpdateInformation();
        tile->UpdateUi();
        if (month == current) {
            tile->setSelected(true);
            tile->UpdateUi();
            // The information was last read with the tile unpicked, and the trophy image depends
            // on that flag, so it is read again now that the tile is selected.
            tile->UpdateInformation();
        }
    }
    SetTrophyRoomButtonsToLayout();
    ForEachLayout([&](KivoTrophyRoomPopupElement& e) { e.SetSelectedMonth(currDisplayedYear, current, true); });
}

void KivoTrophyRoomPopupController::SetHelpButtonCallback(const Action& argCB) {
    ForEachLayout([&argCB](KivoTrophyRoomPopupElement& e) { e.SetHelpButtonCallback(argCB); });
}

void KivoTrophyRoomPopupController::SetSolvedTextFormat(const std::string& argFormatString) {
    ForEachLayout([&argFormatString](KivoTrophyRoomPopupElement& e) { e.SetSolvedTextFormat(argFormatString); });
}

void KivoTrophyRoomPopupController::SetYear(int updatedYear, Month) {
    currDisplayedYear = updatedYear;
    PlayTapSound();
    KivoTrophyMonthButton* picked = nullptr;
    // The present year opens on the present month, and another year on its first viewable month.
    const bool thisYear = updatedYear == currDateTime.year();
    for (auto& [month, tile] : trophyMonthButtons) {
        if (!tile) continue;
        tile->setSelected(false);
        tile->year = updatedYear;
        // Brings the enabled flag up to date for the new year; the pick below depends on it.
        tile->UpdateInformation();
        tile->UpdateUi();
        // The map runs from January to December, and the test on picked stops at the first match.
        // If the oldest viewable month is April 2022, going back to 2022 passes over January to
        // March and picks April.
        const bool pick =
            thisYear ? static_cast<int>(month) == currDateTime.month() : !picked && tile->ItemMonthTileEnabled();
        if (pick) {
            picked = tile.get();
            // Uses the setter and not MonthSelected, so SelectMonth does not run and the tap sound
            // is not played twice.
            tile->setSelected(true);
            tile->UpdateUi();
        }
    }
    // January stands in when no tile was picked, so the overview still gets a month.
    const Month month = picked ? picked->month() : Month::January;
    ForEachLayout([&](KivoTrophyRoomPopupElement& e) { e.SetSelectedMonth(updatedYear, month, true); });
}

void KivoTrophyRoomPopupController::SelectMonth(Month month) {
    PlayTapSound();
    // Every layout gets the pick, including those not on show, so a turn of the device keeps the
    // same month.
    ForEachLayout([&](KivoTrophyRoomPopupElement& e) { e.SetSelectedMonth(currDisplayedYear, month, false); });
    // The picked tile is left alone, as it has already marked itself in MonthSelected.
    for (auto& [other, tile] : trophyMonthButtons)
        if (tile && other != month) tile->setSelected(false);
}

void KivoTrophyRoomPopupController::SetTrophyRoomButtonsToLayout() {
    KivoTrophyRoomPopupElement* shown = currentlyDisplayedElement();
    if (!shown) return;
    std::vector<KivoTrophyMonthButton*> tiles;
    // Walks the map backwards, so the latest month comes first in the grid: December, November and
    // so on down to January. Null entries are passed on here and skipped by SetTrophyRoomButtons.
    for (auto it = trophyMonthButtons.rbegin(); it != trophyMonthButtons.rend(); ++it)
        tiles.push_back(it->second.get());
    shown->SetTrophyRoomButtons(tiles);
}

DateTime KivoTrophyRoomPopupController::GetServerDateTime() { return KivoDailyChallengesManager::ServerNow(); }

// ---------------------------------------------------------------- view roles

void KivoTrophyRoomPopupController::ViewWillBeShown() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    KivoTrophyRoomPopupElement* shown = currentlyDisplayedElement();
    // A layout that is not shown waits where its present tween ends, for a turn of the device.
    ForEachLayout([&](KivoTrophyRoomPopupElement& e) {
        // The displayed layout is left to the presentation of the view itself, which gets it
        // through GetPresentationTarget. Without a UI manager there is nothing to make a tweener
        // with.
        if (&e == shown || !ui) return;
        KivoPresentationParams* params = e.GetPresentationParams();
        // A layout that names no target of its own is moved as a whole.
        Transform* target = e.GetPresentationTarget() ? e.GetPresentationTarget() : &e.node().transform();
        if (!params || !target) return;
        if (Shared<KivoTweenerBase> tween = ui->CreateTweener(*target, params->presentParameters, false, {}))
            tween->SampleTween(1, true);
    });
}

// The next opening builds a new room.
void KivoTrophyRoomPopupController::ViewWasDismissed() { Destroy(&node()); }

bool KivoTrophyRoomPopupController::HandleBackButtonPressed() {
    // The press counts as handled even though the room stays until its owner dismisses it.
    RunDismiss();
    return true;
}

void KivoTrophyRoomPopupController::ViewDismissedByClickingDimmer() { RunDismiss(); }

// A device with a safe area gives false, and one without gives true.
bool KivoTrophyRoomPopupController::onlyDimTablet() { return !KivoUtil::DeviceHasSafeArea(); }

KivoPresentationParams* KivoTrophyRoomPopupController::GetPresentationParams() {
    KivoTrophyRoomPopupElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoTrophyRoomPopupController::GetPresentationTarget() {
    KivoTrophyRoomPopupElement* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

bool KivoTrophyRoomPopupController::IsCovering() {
    KivoTrophyRoomPopupElement* e = currentlyDisplayedElement();
    return e && e->isCovering();
}

bool KivoTrophyRoomPopupController::ShouldShowBannerAd() {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // The UI manager decides when there is one; otherwise the device itself is asked.
    const bool tablet = ui ? ui->isTablet() : KivoUtil::IsDeviceTablet();
    // A tablet in landscape gets no banner whatever its layout says, while a phone in landscape
    // still goes by the layout.
    if (tablet && KivoUIManagerBase::isLandscape()) return false;
    KivoTrophyRoomPopupElement* e = currentlyDisplayedElement();
    return e && e->areBannerAdsSupported();
}

BannerAdPosition KivoTrophyRoomPopupController::GetBannerAdPosition() {
    KivoTrophyRoomPopupElement* e = currentlyDisplayedElement();
    // Gives a usable position even when no layout is displayed.
    return e ? e->bannerAdPosition() : BannerAdPosition::TopCenter;
}

void KivoTrophyRoomPopupController::ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& argDefinition) {
    ForEachLayout([&argDefinition](KivoTrophyRoomPopupElement& e) {
        auto* banner = e.node().GetComponentInChildren<KivoBannerAd>(true);
        // Each layout is asked on its own, so one that supports banners can show the ad while
        // another goes without.
        if (banner && e.areBannerAdsSupported()) banner->Show(argDefinition);
    });
}

void KivoTrophyRoomPopupController::HideBannerAd() {
    ForEachLayout([](KivoTrophyRoomPopupElement& e) {
        // There is no support check here, unlike in ShowBannerAd, so a banner is hidden even if
        // its layout no longer allows one.
        if (auto* banner = e.node().GetComponentInChildren<KivoBannerAd>(true)) banner->Hide();
    });
}
