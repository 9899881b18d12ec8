/*
 * Declares a stateless logger: its methods are const and it holds only constants, while the
 * event's state comes in through the manager passed to PopulatePlayerData.
 */
#pragma once
#include "analytics/events/KivoAnalyticsTypes.h"
#include "liveops/community/KivoCommunityEventTypes.h"

// A forward declaration is enough because the manager is only taken by reference here; the source
// file includes the full type.
class KivoCommunityEventManager;

/// The community event's analytics events and its player-data column.
class KivoCommunityEventAnalytics {
  public:
    static constexpr const char* FIRST_PROMPT = "CommunityEventFirstPrompt";
    static constexpr const char* CONFIRM_PRESS = "CommunityEventConfirmPress";
    static constexpr const char* BUTTON_PRESS = "CommunityEventButtonPress";
    static constexpr const char* HUB_SHOWN = "CommunityEventHubShown";
    static constexpr const char* TIME_TO_PLAY_PROMPT = "CommunityEventTimeToPlayPrompt ";
    static constexpr const char* TIME_TO_PLAY_HUB_PRESS = "CommunityEventTTPHubPress";
    static constexpr const char* TIME_TO_PLAY_CLOSE_PRESS = "CommunityEventTTPClosePress";
    // Unlike the names above, this is the key of a value set on the player data, not an event that
    // gets logged.
    static constexpr const char* CHOICE = "CommunityEventChoice";

    void DidShowPopup(KivoCommunityEventPopupType type) const;
    void DidClickPopupButton(KivoCommunityEventPopupType type, bool actionButton) const;
    void DidClickToolbarButton() const;
    void PopulatePlayerData(const KivoCommunityEventManager& manager, AnalyticsEvent& playerData) const;
};
