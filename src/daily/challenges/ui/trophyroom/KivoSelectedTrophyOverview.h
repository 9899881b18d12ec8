/*
 * Shows one picked month of the trophy room in detail. A KivoTrophyRoomPopupElement passes in the
 * archives and the current time through Init, and later hands over the picked year and month
 * through SetSelectedMonth. The Ref members point at the widgets, while the plain fields hold the
 * state of the month on show.
 */
#pragma once
#include <string>

#include "core/prompts/KivoThemeEvents.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"

class KivoDailyChallengesArchives;
class KivoHotSwapImage;
class KivoTrophyMonthView;
class Label;
class Node;

/// The picked month of the trophy room at large: its trophy, its name and year, how many days were
/// solved and how many crowns the next trophy still needs.
class KivoSelectedTrophyOverview : public Behaviour {
    CORVANE_OBJECT(KivoSelectedTrophyOverview, Behaviour)
  public:
    Ref<KivoHotSwapImage> trophyHotSwap;
    Ref<KivoTrophyMonthView> trophyMonthView;
    Ref<Label> monthYearText;
    Ref<Label> solvedText;
    Ref<Label> numberUntilNextText;
    Ref<Node> earnedTrophyRadialAnimation;

    TrophyImages trophyImage = TrophyImages::None;
    Month month = Month::January;
    int year = 0;
    int numberSolved = 0;
    int untilNextTrophy = 0;
    bool canViewMonth = false;
    // A plain pointer that starts as null; the archives have to outlive its use here.
    KivoDailyChallengesArchives* dailyChallengeArchives = nullptr;
    DateTime currDateTime;
    std::string solvedTextFormat;

    void Init(KivoDailyChallengesArchives* argDailyChallengeArchives, const DateTime& argCurrDateTime);
    void SetSelectedMonth(int updatedYear, Month updatedMonth);
    void UpdateUI();
    // Reached from the room's SetSolvedTextFormat, which passes the same string to the overview of
    // each layout.
    void SetSolvedTextFormat(const std::string& argFormatString);

  private:
    void SetTrophyImage(TrophyImages image);
    void SetDateText(int forYear, Month forMonth);
    void SetSolvedText(int solved, int forYear, Month forMonth);
    void SetNumberUntilTrophy(int numberUntilTrophy, TrophyImages nextTrophy, bool argCanViewMonth);
};
