#pragma once
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"
#include "ui/widgets/toggles/KivoToggle.h"

class Image;
class KivoHotSwapImage;

/// One day of the daily-challenge calendar: its number, or the crown that tells how it was met.
class KivoDailyChallengeDayIcon : public KivoToggle {
    CORVANE_OBJECT(KivoDailyChallengeDayIcon, KivoToggle)
  public:
    /// Raised with the icon's date when it turns on.
    Multicast<void(DateTime)> onToggledOn;
    Ref<KivoHotSwapImage> crownImage;
    Ref<Image> currentDayIndicator;
    DateTime date;

    int DayOfMonth() const { return date.day(); }
    bool IsCurrentDay() const;
    void SetIsCurrentDay(bool value);

    void SetData(const DateTime& argDate, KivoDailyChallengeStatus status);
    /// The crown picture's rectangle, which a flying crown shrinks to.
    Vector2 GetImageDimensions() const;

    /// The crown for a completed status, none for the others.
    static bool GetCrownForStatus(KivoDailyChallengeStatus status, CrownImages& crown);

  protected:
    void OnStart() override;

  private:
    void OnToggleValueChanged(bool value);
};
