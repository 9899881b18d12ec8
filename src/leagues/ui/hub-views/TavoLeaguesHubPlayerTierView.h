#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

struct KivoTimeVals;
class Image;
class KivoButton;
class Label;
class RectTransform;
class TavoLeaguesBadge;
class TimeSpan;

/// The hub's header: the badge and name of the user's tier, the points the next tier needs and,
/// while seasons run, the countdown to the season's end and the season badge collection.
class TavoLeaguesHubPlayerTierView : public Behaviour {
    CORVANE_OBJECT(TavoLeaguesHubPlayerTierView, Behaviour)
  public:
    static constexpr const char* tierAndSeriesFormat = "{0}\n<size=65%>{1}</size>";

    struct LeaguesHubPlayerTierViewSeasonsElements {
        Ref<Label> seasonTimerLabel;
        std::string timerExpiredText;
        float timerTextFontSize = 72;
        float timerTextFontSizeWhenTimerExpired = 60;
        Ref<Image> clockIcon;
        Ref<KivoButton> badgeCollectionButton;
        bool isSet() const { return seasonTimerLabel || clockIcon || badgeCollectionButton; }
    };

    Ref<Label> leagueTierLabel;
    Ref<TavoLeaguesBadge> holletLeaguesBadge;
    Ref<Label> leagueTierProgressLabel;
    LeaguesHubPlayerTierViewSeasonsElements seasonsElements;
    int remainingMinutesLastTimerUpdate = -1;
    bool isInChampionsTier = false;
    int remainingMinutesLastPromotionTimerUpdate = -1;

    virtual void OnSeasonsBadgeCollectionButtonClicked();

    void Populate();
    void DoUpdate(KivoTimeVals timeVals);
    RectTransform* GetSeasonBadgeCollectionBadgeTransform() const;
    void PopulateChampionsTierTimer(bool argForcePopulate);
    /// The countdown's text and size for the time left; the expired text below zero minutes.
    void ShowSeasonTimeLeft(const TimeSpan& remaining);
};
