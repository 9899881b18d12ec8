#pragma once
// What the events that open an events-hub map (holiday, travel) do alike with it.
#include <map>
#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"

class KivoEventHubBadgeWidget;
class KivoEventsHubSagaMapConfigData;
class KivoEventsHubSagaMapWorldSpaceController;
class KivoTweenSequenceController;
class Lifetime;
class Node;
class Template;

/// How a badge earned on an events map moves, read from an event's badge-node configuration (each event
/// has its own type with these fields).
struct KivoEventsHubSagaMapBadgeFlightTimings {
    float dimmerAlpha = 0;
    float dimmerFadeInDuration = 0;
    float badgeFadeInDuration = 0;
    float badgeAppearDuration = 0;
    float holdDuration = 0;
    float moveToTabDuration = 0;
    float badgeFadeOutDuration = 0;
    float minimumBadgeScale = 0;
    float appearTweenElasticity = 1;

    template <class Config>
    static KivoEventsHubSagaMapBadgeFlightTimings From(const Config& config) {
        KivoEventsHubSagaMapBadgeFlightTimings t;
        t.dimmerAlpha = config.dimmerAlpha;
        t.dimmerFadeInDuration = config.dimmerFadeInDuration;
        t.badgeFadeInDuration = config.badgeFadeInDuration;
        t.badgeAppearDuration = config.badgeAppearDuration;
        t.holdDuration = config.holdDuration;
        t.moveToTabDuration = config.moveToTabDuration;
        t.badgeFadeOutDuration = config.badgeFadeOutDuration;
        t.minimumBadgeScale = config.minimumBadgeScale;
        t.appearTweenElasticity = config.appearTweenElasticity;
        return t;
    }
};

/// Each layout's running badge flight, so that it can be stopped and its end known.
using KivoEventsHubSagaMapBadgeFlights =
    std::map<KivoEventsHubSagaMapScreenElements*, Shared<KivoTweenSequenceController>>;

/// Starts one layout's earned badge, the widget already dressed for the week: the dimmer comes in with
/// the confetti, the badge pops up and holds, then `container` shrinks into the rewards button's lower
/// right corner, which gains a badge, and everything fades. The flight is kept in `flights` while it
/// runs; the first to end tells `pending` that the badge played. Callbacks live as long as `owner`,
/// which holds `flights`.
void KivoPlayEventsHubSagaMapBadgeFlight(Lifetime* owner, KivoEventsHubSagaMapScreenElements& element,
                                         const Ref<KivoEventHubBadgeWidget>& widget, const Ref<Node>& container,
                                         const Vector3& badgeSize,
                                         const KivoEventsHubSagaMapBadgeFlightTimings& timings, bool completed,
                                         KivoEventsHubSagaMapBadgeFlights& flights,
                                         const std::shared_ptr<Delegate<void(bool)>>& pending);

/// Once every layout was tried: with no flight running, `pending` learns at once that nothing played.
void KivoEndEventsHubSagaMapBadgeFlightsIfNone(const KivoEventsHubSagaMapBadgeFlights& flights,
                                               const std::shared_ptr<Delegate<void(bool)>>& pending);

/// The screen's colours from an event's map theme (each event has its own type with these fields).
template <class MapTheme>
KivoEventsHubSagaMapScreenThemeConfig KivoEventsHubSagaMapScreenThemeFrom(const MapTheme& map) {
    KivoEventsHubSagaMapScreenThemeConfig theme;
    theme.headerColor = map.mapBackgroundColor;
    theme.footerColor = map.mapBackgroundColor;
    theme.subHeaderColor = map.subheaderColor;
    theme.homeButtonColor = map.buttonColor;
    theme.progressionBarColor = map.progressionColor;
    theme.dividerColor = map.dividerColor;
    return theme;
}

/// The map's world made from `prefab` (the lazy-loading definition named `pathName`), active and gone
/// when its view is dismissed, `onBlockerUpdated` told of its blocker's changes; none, logged, when the
/// template did not load or holds no map controller.
KivoEventsHubSagaMapWorldSpaceController* KivoMakeEventsHubSagaMapWorld(const Shared<Template>& prefab,
                                                                        const std::string& pathName,
                                                                        Delegate<void()> onBlockerUpdated);

/// Hands the map the event's configuration and level and lays it out again; nothing without either.
void KivoRefreshEventsHubSagaMap(KivoEventsHubSagaMapWorldSpaceController* map,
                                 const Shared<KivoEventsHubSagaMapConfigData>& config, int level);

/// The walk from the level just won to the current one; without a map, done at once.
void KivoTransitionEventsHubSagaMap(KivoEventsHubSagaMapWorldSpaceController* map, Delegate<void()> onComplete);
