/*
 * Declares the month tile of the trophy room and the colour sets it is painted with. The setters
 * for the selected and enabled flags repaint at once, whereas a plain field such as year does not,
 * so a caller that writes year directly must follow with UpdateInformation. Init comes first, as
 * it supplies the archives, the date and the month.
 */
#pragma once
#include "core/prompts/KivoThemeEvents.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"

class Button;
class Image;
class KivoDailyChallengesArchives;
class KivoHotSwapImage;
class KivoTrophyMonthView;
class Label;

/// The three shades of one part of a month tile: greyed, plain and picked.
struct ColorStates {
    CORVANE_STRUCT(ColorStates)
  public:
    Color DisabledColor = Color(0.5f, 0.5f, 0.5f, 1);
    Color EnabledColor = Color(0, 0, 0, 1);
    Color SelectedColor = Color(1, 1, 1, 1);
};

/// One month of the trophy room: its name, the crowns earned over its days and its trophy, or the
/// empty stand when it has none.
class KivoTrophyMonthButton : public Behaviour {
    CORVANE_OBJECT(KivoTrophyMonthButton, Behaviour)
  public:
    Ref<Button> button;
    Ref<Label> monthTitle;
    Ref<Label> crownCount;
    Ref<Image> headerBackground;
    Ref<KivoHotSwapImage> trophyImageBank;
    Ref<Image> trophy;
    Ref<KivoTrophyMonthView> trophyView;
    Ref<KivoHotSwapImage> backgroundSelectedImageBank;
    ColorStates crownTextColor;
    ColorStates headerTextColor;
    // An enabled, picked tile with no trophy is tinted white, not with SelectedColor.
    ColorStates trophyColors;

    int year = 0;
    // Without a medal this swaps between None and SelectedNone as the tile is let go and picked.
    TrophyImages trophyImage = TrophyImages::None;
    // As last read by UpdateInformation; 0 without archives.
    int completedDays = 0;
    DateTime currDateTime;
    KivoDailyChallengesArchives* dailyChallengeArchives = nullptr;
    // MonthSelected calls this but setSelected does not, so the room can move the selection in
    // code without an echo.
    Delegate<void(Month)> selectedCallback;

    Month month() const { return month_; }
    bool selected() const { return selected_; }
    void setSelected(bool value);
    bool ItemMonthTileEnabled() const { return itemMonthTileEnabled_; }
    void setItemMonthTileEnabled(bool value);

    void Init(Month updatedMonth, const DateTime& argCurrDateTime,
              KivoDailyChallengesArchives* argDailyChallengeArchives);
    void UpdateInformation();
    void UpdateUi();
    void MonthSelected();
    void SetYear(int updatedYear, bool argSelected);
    void SetTrophyImage(TrophyImages newTrophyType);
    void SetTrophyImage(KivoDailyChallengeTrophyType trophyType, bool argSelected);

  private:
    void SetEnabled();
    void SetBackground();
    void SetMonthText();
    void SetCounterText(int crownsEarned);
    DateTime FirstDay() const;

    Month month_ = Month::January;
    bool selected_ = false;
    // Kept beside the button's own interactable state, so the flag also works for a tile without a
    // button.
    bool itemMonthTileEnabled_ = true;
};
