/*
 * Turns what happens in the community event's popups and toolbar button into analytics events, all
 * sent through LogCommunity so that they reach the same services. PopulatePlayerData logs nothing
 * itself and only adds a value to the event it is handed.
 */
#include "liveops/community/KivoCommunityEventAnalytics.h"

#include "analytics/KivoAnalyticsManager.h"
#include "liveops/community/KivoCommunityEventManager.h"

namespace {
void LogCommunity(const char* name) { KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, name); }
}  // namespace

void KivoCommunityEventAnalytics::DidShowPopup(KivoCommunityEventPopupType type) const {
    switch (type) {
        case KivoCommunityEventPopupType::StartingSoon:
            return LogCommunity(FIRST_PROMPT);
        case KivoCommunityEventPopupType::TimeToPlay:
            return LogCommunity(TIME_TO_PLAY_PROMPT);
        case KivoCommunityEventPopupType::Hub:
            return LogCommunity(HUB_SHOWN);
        // Popup types without an event of their own are ignored silently.
        default:
            return;
    }
}

void KivoCommunityEventAnalytics::DidClickPopupButton(KivoCommunityEventPopupType type, bool actionButton) const {
    // The starting-soon popup logs the same event whichever button was pressed; actionButton
    // matters only for the time-to-play popup.
    if (type == KivoCommunityEventPopupType::StartingSoon) return LogCommunity(CONFIRM_PRESS);
    if (type == KivoCommunityEventPopupType::TimeToPlay)
        return LogCommunity(actionButton ? TIME_TO_PLAY_HUB_PRESS : TIME_TO_PLAY_CLOSE_PRESS);
}

void KivoCommunityEventAnalytics::DidClickToolbarButton() const { LogCommunity(BUTTON_PRESS); }

void KivoCommunityEventAnalytics::PopulatePlayerData(const KivoCommunityEventManager& manager,
                                                     AnalyticsEvent& playerData) const {
    const Shared<KivoCommunityEventData>& event = manager.activeEvent;
    // Without an active event or participation the column is left unset, so a missing choice stays
    // distinct from a selected variant.
    if (event && event->hasParticipatedInEvent) playerData.Set(CHOICE, event->variantSelected);
}
