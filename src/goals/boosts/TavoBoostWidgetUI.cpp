/*
 * Shows a running boost's time left, either alone, with a tooltip opened by a button, or as a
 * play-menu entry with two backgrounds. Init stores the boost's key and writes the first
 * countdown; later calls to TryUpdateTimer bring the current expiry and answer whether the time is
 * over. The tooltip variant chooses its phone or tablet view afresh at each use, and shows and
 * dismisses it through the UI manager.
 */
#include "goals/boosts/TavoBoostWidgetUI.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/TavoAnalyticsKeys.h"
#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/popups/TavoTooltipView.h"

REFLECT(TavoBoostWidgetUI) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("timeLeftLabel", &TavoBoostWidgetUI::timeLeftLabel).Required();
}

REFLECT(TavoBoostWidgetUITooltip) {
    r.Field("tooltipText", &TavoBoostWidgetUITooltip::tooltipText);
    r.Field("tooltipViewPhone", &TavoBoostWidgetUITooltip::tooltipViewPhone);
    r.Field("tooltipViewTablet", &TavoBoostWidgetUITooltip::tooltipViewTablet);
    r.Field("tooltipBounds", &TavoBoostWidgetUITooltip::tooltipBounds);
    r.Field("sharedTooltipDimmer", &TavoBoostWidgetUITooltip::sharedTooltipDimmer);
    r.Field("button", &TavoBoostWidgetUITooltip::button);
    r.Op("OnButtonPressed", &TavoBoostWidgetUITooltip::OnButtonPressed);
}

REFLECT(TavoPlayMenuBoostWidgetUI) {
    r.Field("_layoutType", &TavoPlayMenuBoostWidgetUI::_layoutType);
    r.Field("topButtonBackground", &TavoPlayMenuBoostWidgetUI::topButtonBackground);
    r.Field("midButtonBackground", &TavoPlayMenuBoostWidgetUI::midButtonBackground);
}

TavoBoostWidgetUI::~TavoBoostWidgetUI() = default;

void TavoBoostWidgetUI::Init(const std::string& boostTypeKey, const DateTime& expirationTime) {
    boostType = boostTypeKey;
    TryUpdateTimer(expirationTime);
}

bool TavoBoostWidgetUI::TryUpdateTimer(const DateTime& expirationTime) {
    if (!timerUpdater) timerUpdater = std::make_unique<TavoTimerTextUpdater>();
    // With no label there is nothing to write, but the caller still learns whether the boost has
    // ended.
    if (!timeLeftLabel) return expirationTime < KivoDateTime::Now();
    // A boost's end is held at the device's present offset (the manager moves it when the offset
    // changes), so it is measured at that offset: a summer-time change still ahead must not move it.
    const DateTime now = KivoDateTime::Now(), utcNow = KivoDateTime::UtcNow();
    // Taking off the present offset turns the local end into UTC: at two hours ahead, an end held
    // as 18:00 becomes 16:00 UTC and is compared with utcNow.
    const DateTime end = DateTime::SpecifyKind(expirationTime - (now - utcNow), DateTimeKind::Utc);
    return timerUpdater->TryUpdateTimer(*timeLeftLabel, end, utcNow, "", false);
}

// ---- tooltip

TavoTooltipView* TavoBoostWidgetUITooltip::tooltipView() const {
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // Without a UI manager the phone view is chosen.
    bool tablet = ui && ui->isTablet();
    return tablet ? tooltipViewTablet.get() : tooltipViewPhone.get();
}

void TavoBoostWidgetUITooltip::Init(const std::string& boostTypeKey, const DateTime& expirationTime) {
    TavoBoostWidgetUI::Init(boostTypeKey, expirationTime);
    TavoTooltipView* view = tooltipView();
    // A widget with no view for this device keeps its countdown, but its button is not hooked up.
    if (!view) return;
    view->node().SetActive(false);
    if (button) {
        // Removing the listener first lets Init run again without one press calling the handler
        // twice.
        button->onClick.RemoveListener({this, &TavoBoostWidgetUITooltip::OnButtonPressed});
        button->onClick.AddListener({this, &TavoBoostWidgetUITooltip::OnButtonPressed});
    }
}

void TavoBoostWidgetUITooltip::OnButtonPressed() {
    // The key is empty until Init has set it, so earlier presses do nothing.
    if (boostType.empty()) return;
    TavoTooltipView* view = tooltipView();
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (!view || !ui || !tooltipBounds) return;
    // A press while the tooltip is open closes it at once and shows it anew; it does not toggle
    // it. The view is taken down before Init sets it up again.
    if (ui->IsViewDisplayed(view)) ui->DismissViewImmediately(view);
    view->Init(*tooltipBounds, sharedTooltipDimmer.get(), button.get(), tooltipText.Get(), nullptr, true, false);
    ui->ShowView(view, {}, {}, true, false, false);
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData,
                                   TavoAnalyticsKeys::SPECIAL_OPPONENT_REWARD_XP_BOOSTER_CLICKED);
}

// The tooltip was set up against the bounds of the old screen size, so it is closed, not moved.
void TavoBoostWidgetUITooltip::HandleScreenSizeChanged(const KivoLayout&) { DismissTooltipIfPresent(); }

void TavoBoostWidgetUITooltip::DismissTooltipIfPresent() {
    TavoTooltipView* view = tooltipView();
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    if (view && ui && ui->IsViewDisplayed(view)) ui->DismissViewImmediately(view);
}

// ---- play menu entry

void TavoPlayMenuBoostWidgetUI::UpdateForTopButtonStatus(bool isTopButton) {
    // The two backgrounds are switched as opposites, and either may be absent.
    if (topButtonBackground) topButtonBackground->SetActive(isTopButton);
    if (midButtonBackground) midButtonBackground->SetActive(!isTopButton);
}
