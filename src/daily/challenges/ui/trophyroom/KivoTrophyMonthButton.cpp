/*
 * Keeps a month tile in step with the archives and paints it. Data flows in two stages:
 * UpdateInformation reads the trophy, the crown count and the viewable range for the tile's year
 * and month, then UpdateUi paints from those stored values and from the selected and enabled
 * flags. A change of flag through its setter repaints without asking the archives again. A pick
 * goes through MonthSelected to selectedCallback, by which the room clears the other tiles.
 */
#include "daily/challenges/ui/trophyroom/KivoTrophyMonthButton.h"

#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/ui/trophies/KivoTrophyMonthView.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT_STRUCT(ColorStates) {
    r.Field("DisabledColor", &ColorStates::DisabledColor);
    r.Field("EnabledColor", &ColorStates::EnabledColor);
    r.Field("SelectedColor", &ColorStates::SelectedColor);
}

REFLECT(KivoTrophyMonthButton) {
    using B = KivoTrophyMonthButton;
    r.RequireTransform<RectTransform>();
    r.Field("button", &B::button).Required();
    r.Field("monthTitle", &B::monthTitle).Required();
    r.Field("crownCount", &B::crownCount).Required();
    // Without Required() a tile may lack this part, and the painting code checks it for null.
    r.Field("headerBackground", &B::headerBackground);
    r.Field("trophyImageBank", &B::trophyImageBank).Required();
    r.Field("trophy", &B::trophy).Required();
    r.Field("trophyView", &B::trophyView).Required();
    r.Field("backgroundSelectedImageBank", &B::backgroundSelectedImageBank);
    r.Field("crownTextColor", &B::crownTextColor);
    r.Field("headerTextColor", &B::headerTextColor);
    r.Field("trophyColors", &B::trophyColors);
    r.Op("MonthSelected", &B::MonthSelected);
}

namespace {
constexpr LocKey::Kivo TROPHY_MONTH_TILE_CROWN_COUNT_FORMAT = LocKey::KivoKey("TROPHY_MONTH_TILE_CROWN_COUNT_FORMAT");
}  // namespace

void KivoTrophyMonthButton::setSelected(bool value) {
    selected_ = value;
    UpdateUi();
}

void KivoTrophyMonthButton::setItemMonthTileEnabled(bool value) {
    itemMonthTileEnabled_ = value;
    // Both the flag and the button must change before the repaint: SetEnabled reads the button,
    // while SetCounterText and SetTrophyImage read the flag.
    if (button) button->setInteractable(value);
    UpdateUi();
}

// The archives are asked by date, so a month is named by its first day: March 2024 becomes 1 March
// 2024.
DateTime KivoTrophyMonthButton::FirstDay() const { return DateTime(year, static_cast<int>(month_), 1); }

void KivoTrophyMonthButton::Init(Month updatedMonth, const DateTime& argCurrDateTime,
                                 KivoDailyChallengesArchives* argDailyChallengeArchives) {
    dailyChallengeArchives = argDailyChallengeArchives;
    currDateTime = argCurrDateTime;
    month_ = updatedMonth;
    // Set ahead of the first repaint, which may load a trophy into the view.
    if (trophyView) trophyView->disabledTint = trophyColors.DisabledColor;
    year = argCurrDateTime.year();
    // Comparing the month alone is enough, because the tile has just taken the year of the same
    // date.
    selected_ = static_cast<int>(updatedMonth) == argCurrDateTime.month();
    UpdateInformation();
    UpdateUi();
}

void KivoTrophyMonthButton::UpdateInformation() {
    const DateTime first = FirstDay();
    KivoDailyChallengesArchives* archives = dailyChallengeArchives;
    const KivoDailyChallengeTrophyType current =
        archives ? archives->GetCurrentTrophyForMonth(first, 0) : KivoDailyChallengeTrophyType::None;
    // The selected flag goes into the choice of image, so it has to be up to date before this
    // method runs.
    trophyImage = TrophyImagesMethods::GetTrophyImageType(current, selected_);
    completedDays = archives ? archives->GetNumEarnedCrownsForMonth(first, false) : 0;
    // Both ends count as viewable. With an oldest month of 1 May 2023, the tile for May 2023
    // passes and the one for April 2023 is switched off and hidden. Without archives no month is
    // viewable.
    const bool viewable = archives && first >= archives->GetOldestViewableMonth(currDateTime) &&
                          first <= KivoDailyChallengesArchives::GetNewestViewableMonth(currDateTime);
    // This repaints through UpdateUi, so trophyImage and completedDays must be stored first.
    setItemMonthTileEnabled(viewable);
    node().SetActive(viewable);
}

void KivoTrophyMonthButton::UpdateUi() {
    SetEnabled();
    SetBackground();
    SetMonthText();
    // Runs after SetEnabled and has the last word on the crown colour, so a picked tile gets the
    // selected shade even when it is disabled.
    SetCounterText(completedDays);
    SetTrophyImage(trophyImage);
}

void KivoTrophyMonthButton::SetEnabled() {
    if (backgroundSelectedImageBank) backgroundSelectedImageBank->node().SetActive(true);
    // A tile without a button is painted as disabled.
    if (button && button->interactable()) {
        if (headerBackground) headerBackground->setEnabled(true);
        if (monthTitle) monthTitle->setColor(selected_ ? headerTextColor.SelectedColor : headerTextColor.EnabledColor);
    } else {
        if (headerBackground) headerBackground->setEnabled(false);
        if (monthTitle) monthTitle->setColor(headerTextColor.DisabledColor);
        if (crownCount) crownCount->setColor(crownTextColor.DisabledColor);
    }
}

void KivoTrophyMonthButton::SetBackground() {
    if (backgroundSelectedImageBank)
        backgroundSelectedImageBank->SwapTo(
            static_cast<int>(selected_ ? SelectedImages::Selected : SelectedImages::NotSelected));
}

void KivoTrophyMonthButton::SetMonthText() {
    if (monthTitle) monthTitle->setText(KivoLocalization::GetMonthName(static_cast<int>(month_), true));
}

void KivoTrophyMonthButton::SetCounterText(int crownsEarned) {
    if (!crownCount) return;
    crownCount->setColor(selected_               ? crownTextColor.SelectedColor
                         : itemMonthTileEnabled_ ? crownTextColor.EnabledColor
                                                 : crownTextColor.DisabledColor);
    // The format receives the crowns earned and the length of the month, such as 12 and 29 for
    // February 2024.
    crownCount->setText(KivoLocalization::Get(TROPHY_MONTH_TILE_CROWN_COUNT_FORMAT, crownsEarned,
                                              DateTime::DaysInMonth(year, static_cast<int>(month_))));
}

void KivoTrophyMonthButton::SetTrophyImage(TrophyImages newTrophyType) {
    // A medal is drawn by trophyView and everything else by the flat trophy image, so one is
    // switched on and the other off. The cast below turns the image into a TrophyType by
    // subtracting 1, so the order of the two enums must stay in step.
    if (newTrophyType == TrophyImages::Bronze || newTrophyType == TrophyImages::Silver ||
        newTrophyType == TrophyImages::Gold) {
        if (trophyView) trophyView->node().SetActive(true);
        if (trophy) trophy->node().SetActive(false);
        // Only the picked tile shows its trophy in full colour.
        if (trophyView)
            trophyView->LoadTrophy(month_,
                                   static_cast<KivoTrophyMonthView::TrophyType>(static_cast<int>(newTrophyType) - 1),
                                   true, !selected_);
        trophyImage = newTrophyType;
        return;
    }
    if (trophyView) trophyView->node().SetActive(false);
    if (trophy) trophy->node().SetActive(true);
    // Read before trophyImage is overwritten below, since the choice of tint depends on the old
    // value.
    const TrophyImages stored = trophyImage;
    const TrophyImages shown = selected_ ? TrophyImages::SelectedNone : TrophyImages::None;
    // Stays empty when an enabled, unpicked tile is handed None while a medal was stored; the
    // image then keeps its colour.
    std::optional<Color> tint;
    if (!itemMonthTileEnabled_)
        tint = trophyColors.DisabledColor;
    else if (selected_)
        tint = Color::white();
    else if (newTrophyType == TrophyImages::SelectedNone || stored == TrophyImages::None)
        tint = trophyColors.EnabledColor;
    // SelectedNone is stored while the tile is picked. When an enabled tile is let go, that value
    // comes back in as newTrophyType and leads to the None image with the enabled tint.
    trophyImage = shown;
    if (trophyImageBank) trophyImageBank->SwapTo(static_cast<int>(shown));
    if (trophy && tint) trophy->setColor(*tint);
}

void KivoTrophyMonthButton::SetTrophyImage(KivoDailyChallengeTrophyType trophyType, bool argSelected) {
    SetTrophyImage(TrophyImagesMethods::GetTrophyImageType(trophyType, argSelected));
}

void KivoTrophyMonthButton::MonthSelected() {
    // The tile marks itself picked before the callback, because the room's SelectMonth only clears
    // the other tiles.
    setSelected(true);
    DelegateExtensions::InvokeNullCheck(selectedCallback, month_);
}

void KivoTrophyMonthButton::SetYear(int updatedYear, bool argSelected) {
    // The year and the flag go in first, since UpdateInformation reads both.
    year = updatedYear;
    selected_ = argSelected;
    UpdateInformation();
    UpdateUi();
}
