/*
 * Fills the trophy room's panel for one selected month: its picture, its date, the crowns solved
 * and the way to the next trophy. Init comes first with the archives and the current date;
 * SetSelectedMonth then works out all values, stores them and has UpdateUI hand them to the
 * setters. An earned trophy is drawn by the KivoTrophyMonthView, anything else by the hot-swapped
 * picture, and only one of the two is active at a time.
 */
#include "daily/challenges/ui/trophyroom/KivoSelectedTrophyOverview.h"

#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "daily/challenges/ui/trophies/KivoTrophyMonthView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(KivoSelectedTrophyOverview) {
    using O = KivoSelectedTrophyOverview;
    r.RequireTransform<RectTransform>();
    r.Field("trophyHotSwap", &O::trophyHotSwap).Required();
    r.Field("trophyMonthView", &O::trophyMonthView).Required();
    r.Field("monthYearText", &O::monthYearText);
    r.Field("solvedText", &O::solvedText);
    r.Field("numberUntilNextText", &O::numberUntilNextText);
    r.Field("earnedTrophyRadialAnimation", &O::earnedTrophyRadialAnimation);
}

namespace {
constexpr LocKey::Kivo TROPHY_OVERVIEW_DATE_FORMAT = LocKey::KivoKey("TROPHY_OVERVIEW_DATE_FORMAT");
constexpr LocKey::Kivo TROPHY_OVERVIEW_SOLVED_TEXT_FORMAT = LocKey::KivoKey("TROPHY_OVERVIEW_SOLVED_TEXT_FORMAT");
constexpr LocKey::Kivo TROPHY_OVERVIEW_UNTIL_NEXT_TROPHY_FORMAT =
    LocKey::KivoKey("TROPHY_OVERVIEW_UNTIL_NEXT_TROPHY_FORMAT");
constexpr LocKey::Kivo NO_TROPHY = LocKey::KivoKey("NO_TROPHY");

// False for every other value too, including the one past gold that UpdateUI can produce.
bool IsTrophy(TrophyImages image) {
    return image == TrophyImages::Bronze || image == TrophyImages::Silver || image == TrophyImages::Gold;
}
}  // namespace

// Only stores its arguments; the panel changes with the next SetSelectedMonth. Null archives are
// allowed and count as no trophy and 0 crowns.
void KivoSelectedTrophyOverview::Init(KivoDailyChallengesArchives* argDailyChallengeArchives,
                                      const DateTime& argCurrDateTime) {
    dailyChallengeArchives = argDailyChallengeArchives;
    currDateTime = argCurrDateTime;
}

void KivoSelectedTrophyOverview::SetSelectedMonth(int updatedYear, Month updatedMonth) {
    year = updatedYear;
    month = updatedMonth;
    // The first day stands for the whole month in the queries below.
    const DateTime first(year, static_cast<int>(month), 1);
    KivoDailyChallengesArchives* archives = dailyChallengeArchives;
    const KivoDailyChallengeTrophyType current =
        archives ? archives->GetCurrentTrophyForMonth(first, 0) : KivoDailyChallengeTrophyType::None;
    trophyImage = TrophyImagesMethods::GetTrophyImageType(current, true);
    numberSolved = archives ? archives->GetNumEarnedCrownsForMonth(first, false) : 0;
    // Without archives the next trophy is bronze, so the full bronze requirement is left to earn.
    const KivoDailyChallengeTrophyType next =
        archives ? archives->GetNextTrophyForMonth(first) : KivoDailyChallengeTrophyType::Bronze;
    // If the next trophy needs 20 crowns and 13 are solved, 7 remain.
    untilNextTrophy = KivoDailyChallengesArchives::GetNumCrownsNeededForTrophy(next, first) - numberSolved;
    canViewMonth = KivoDailyChallengesManager::CanViewMonth(first, currDateTime);
    UpdateUI();
}

// Works from the stored values alone, so it can run again without asking the archives.
void KivoSelectedTrophyOverview::UpdateUI() {
    SetTrophyImage(trophyImage);
    SetDateText(year, month);
    SetSolvedText(numberSolved, year, month);
    // The picture after this one is the next trophy: bronze after none, up to past gold.
    SetNumberUntilTrophy(untilNextTrophy, static_cast<TrophyImages>(static_cast<int>(trophyImage) + 1), canViewMonth);
}

// The format receives the crowns solved as {0} and the days of the month as {1}. The label is
// rewritten at once, and an empty format brings back the localized text.
void KivoSelectedTrophyOverview::SetSolvedTextFormat(const std::string& argFormatString) {
    solvedTextFormat = argFormatString;
    SetSolvedText(numberSolved, year, month);
}

void KivoSelectedTrophyOverview::SetTrophyImage(TrophyImages image) {
    const bool earned = IsTrophy(image);
    // The two pictures are switched in opposite directions, so that a month going from no trophy
    // to an earned one never shows both.
    if (trophyHotSwap) trophyHotSwap->node().SetActive(!earned);
    if (trophyMonthView) trophyMonthView->node().SetActive(earned);
    if (earnedTrophyRadialAnimation) earnedTrophyRadialAnimation->SetActive(earned);
    // Subtracting 1 turns a TrophyImages value into the matching TrophyType, as
    // ConvertTrophyImageToViewTime does. The trophy is loaded with its wreath and not disabled.
    if (earned && trophyMonthView)
        trophyMonthView->LoadTrophy(month, static_cast<KivoTrophyMonthView::TrophyType>(static_cast<int>(image) - 1),
                                    true, false);
    else if (trophyHotSwap)
        trophyHotSwap->SwapTo(static_cast<int>(image));
}

void KivoSelectedTrophyOverview::SetDateText(int forYear, Month forMonth) {
    if (monthYearText)
        monthYearText->setText(KivoLocalization::Get(
            TROPHY_OVERVIEW_DATE_FORMAT, KivoLocalization::GetMonthName(static_cast<int>(forMonth), true), forYear));
}

void KivoSelectedTrophyOverview::SetSolvedText(int solved, int forYear, Month forMonth) {
    // While the year is 0 there is no month to count days for, so a format set before any
    // selection is only stored and used later.
    if (!solvedText || year == 0) return;
    // 12 crowns in April are written with 12 and 30.
    const int days = DateTime::DaysInMonth(forYear, static_cast<int>(forMonth));
    if (solvedTextFormat.empty())
        solvedText->setText(KivoLocalization::Get(TROPHY_OVERVIEW_SOLVED_TEXT_FORMAT, solved, days));
    else
        solvedText->setText(Format(solvedTextFormat, solved, days));
}

// For a month that can be viewed, the label names the next trophy and the crowns missing: after
// silver it speaks of gold, and after gold it is hidden.
void KivoSelectedTrophyOverview::SetNumberUntilTrophy(int numberUntilTrophy, TrophyImages nextTrophy,
                                                      bool argCanViewMonth) {
    if (!numberUntilNextText) return;
    Node& text = numberUntilNextText->node();
    if (argCanViewMonth) {
        // This test also keeps the value past gold away from ConvertTrophyImageToViewTime, which
        // would log an error for it.
        const bool more = IsTrophy(nextTrophy);
        text.SetActive(more);
        if (more)
            numberUntilNextText->setText(
                KivoLocalization::Get(TROPHY_OVERVIEW_UNTIL_NEXT_TROPHY_FORMAT, numberUntilTrophy,
                                      KivoTrophyMonthView::GetNameForTrophyType(
                                          KivoTrophyMonthView::ConvertTrophyImageToViewTime(nextTrophy))));
        return;
    }
    // A month that can no longer be played only says so when it earned nothing.
    const bool none = nextTrophy == TrophyImages::Bronze;
    // Bronze as the next trophy means that none was earned; after bronze or better the label is
    // hidden and the picture speaks for itself.
    text.SetActive(none);
    if (none) numberUntilNextText->setText(KivoLocalization::Get(NO_TROPHY));
}
