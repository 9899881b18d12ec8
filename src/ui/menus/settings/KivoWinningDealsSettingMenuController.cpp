/*
 * Lets the user pick a factor with a slider and see it as a percentage, with a separate text for
 * zero. When the view is about to be shown, the controller reads the factor through the getter and
 * hands it to each layout; after that, slider changes go from the layout to the controller and
 * straight on to the setter. Done therefore has nothing to save: it asks for the dismissal and
 * calls the owner. The accessors must be set before the view is shown, or the layouts are not
 * filled.
 */
#include "ui/menus/settings/KivoWinningDealsSettingMenuController.h"

#include <cfloat>
#include <cmath>

#include "core/app/KivoGameManagerBase.h"
#include "core/loading/AppNameStringFormatter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoWinningDealsSettingMenuElements) {
    r.Field("doneButton", &KivoWinningDealsSettingMenuElements::doneButton);
    r.Field("currentValueLabel", &KivoWinningDealsSettingMenuElements::currentValueLabel);
    r.Field("descriptionLabel", &KivoWinningDealsSettingMenuElements::descriptionLabel);
    r.Field("descriptionLabelLowerSection", &KivoWinningDealsSettingMenuElements::descriptionLabelLowerSection);
    r.Field("starContainer", &KivoWinningDealsSettingMenuElements::starContainer);
    r.Field("slider", &KivoWinningDealsSettingMenuElements::slider);
}

REFLECT(KivoWinningDealsSettingMenuController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoWinningDealsSettingMenuController::layoutPrefabs);
    r.Field("_dimmer", &KivoWinningDealsSettingMenuController::_dimmer);
    r.Op("OnDoneButtonPressed", &KivoWinningDealsSettingMenuController::OnDoneButtonPressed);
}

// ---- one layout

void KivoWinningDealsSettingMenuElements::OnCreated() {
    KivoMultiLayoutElementBase::OnCreated();
    if (doneButton) doneButton->onClick.AddListener({this, &KivoWinningDealsSettingMenuElements::OnDoneButtonPressed});
    // The layout handles its own slider first, so the label follows the slider even when no
    // controller callback is set.
    if (slider) slider->onValueChanged.AddListener({this, &KivoWinningDealsSettingMenuElements::OnSliderValueChanged});
    if (descriptionLabelLowerSection)
        descriptionLabelLowerSection->setText(
            KivoLocalization::Get(LocKey::KivoKey("WINNING_DEALS_SETTING_DESCRIPTION_2")));
    if (descriptionLabel)
        AppNameStringFormatter::SetFormatedString(
            *descriptionLabel, KivoLocalization::Get(LocKey::KivoKey("WINNING_DEALS_SETTING_DESCRIPTION_1")));
}

void KivoWinningDealsSettingMenuElements::OnDoneButtonPressed() {
    DelegateExtensions::InvokeNullCheck(onDoneButtonPressed);
}

// Fills a layout from the stored factor. The slider is set without a notification, so the label
// has to be written here, and the value does not travel back to the setter.
void KivoWinningDealsSettingMenuElements::SetSettingValue(float argWinningDealsFactor) {
    UpdateCurrentValueLabel(argWinningDealsFactor);
    if (slider) slider->SetValueWithoutNotify(argWinningDealsFactor);
}

void KivoWinningDealsSettingMenuElements::OnSliderValueChanged(float argNewValue) {
    UpdateCurrentValueLabel(argNewValue);
    DelegateExtensions::InvokeNullCheck(onSliderValueChanged, argNewValue);
}

void KivoWinningDealsSettingMenuElements::UpdateCurrentValueLabel(float argWinningDealsSettingValue) {
    if (!currentValueLabel) return;
    // Two decimals, halves to the even digit, then as a percentage.
    const double hundredths = std::nearbyint(static_cast<double>(argWinningDealsSettingValue) * 100.0);
    // A factor of 0.125 gives 12.5 hundredths, which the default rounding mode takes to 12, so p
    // is 12; 0.375 gives 37.5 and goes up to 38. A factor of 0.004 gives 0.4 and ends as 0.
    const float p = static_cast<float>(hundredths / 100.0) * 100.0f;
    // After the rounding p is either zero or about 1 or more in size, so the tiny threshold picks
    // out just the factors that rounded to zero. A factor of 0.004 thus gets the select-each-time
    // text and not a percentage.
    const bool zero = std::fabs(p) < 8 * FLT_TRUE_MIN || std::fabs(p) < 1e-6f * std::fabs(p);
    if (zero)
        currentValueLabel->setText(KivoLocalization::Get(LocKey::KivoKey("WINNING_DEALS_SETTING_SELECT_EACH_TIME")));
    else
        currentValueLabel->setText(KivoLocalization::Get(LocKey::KivoKey("WINNING_DEALS_SETTING_PERCENTAGE"), p));
}

// ---- controller

void KivoWinningDealsSettingMenuController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoWinningDealsSettingMenuElements>::Init(currentLayout, supportedLayouts);
    // Done and slider changes are both routed back here, so a layout needs to know neither the
    // accessors nor the UI manager.
    ForEachLayout([this](KivoWinningDealsSettingMenuElements& e) {
        e.SetOnDoneButtonPressed([this] { OnDoneButtonPressed(); });
        e.onSliderValueChanged = [this](float v) { OnSliderValueChanged(v); };
    });
}

bool KivoWinningDealsSettingMenuController::clickingDimmerDismissesView() {
    auto ui = KivoUIManagerBase::instance();
    return ui && ui->isTablet();
}

bool KivoWinningDealsSettingMenuController::HandleBackButtonPressed() {
    OnDoneButtonPressed();
    // The press counts as handled even if no UI manager was there to dismiss the view.
    return true;
}

void KivoWinningDealsSettingMenuController::ViewWillBeShown() {
    // With no getter there is no value to show, and the layouts are left as they are.
    if (!winningDealsSettingGetter) return;
    // Read once, ahead of the loop, so that the layouts start from the same number.
    const float value = winningDealsSettingGetter();
    ForEachLayout([&](KivoWinningDealsSettingMenuElements& e) { e.SetSettingValue(value); });
}

void KivoWinningDealsSettingMenuController::ViewWasDismissed() { Destroy(&node()); }

KivoPresentationParams* KivoWinningDealsSettingMenuController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoWinningDealsSettingMenuController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}

bool KivoWinningDealsSettingMenuController::IsCovering() {
    auto* e = currentlyDisplayedElement();
    return e && e->isCovering();
}

void KivoWinningDealsSettingMenuController::SetWinningDealsSettingAccessors(
    std::function<float()> argWinningDealsSettingGetter, std::function<void(float)> argWinningDealsSettingSetter) {
    // Both are replaced together, and either may be empty: without a getter ViewWillBeShown fills
    // nothing, without a setter the label still follows the slider but the change is not written.
    winningDealsSettingGetter = std::move(argWinningDealsSettingGetter);
    winningDealsSettingSetter = std::move(argWinningDealsSettingSetter);
}

void KivoWinningDealsSettingMenuController::OnSliderValueChanged(float argNewValue) {
    // Runs for each change the slider reports, so one drag can call the setter many times.
    DelegateExtensions::InvokeNullCheck(winningDealsSettingSetter, argNewValue);
}

void KivoWinningDealsSettingMenuController::OnDoneButtonPressed() {
    // The dismissal is requested before the owner hears of it. The inner callback looks up the
    // game manager only when it runs and uses nothing of this view.
    if (auto ui = KivoUIManagerBase::instance())
        ui->DismissView(this, {}, [] {
            if (auto gm = KivoGameManagerBase::instance()) gm->OnBlockingViewDismissed();
        });
    DelegateExtensions::InvokeNullCheck(onDoneButtonPressed);
}
