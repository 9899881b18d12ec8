#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "liveops/community/KivoCommunityEventAnalytics.h"
#include "liveops/community/KivoCommunityEventData.h"
#include "liveops/community/KivoCommunityEventServer.h"
#include "liveops/community/KivoCommunityEventTypes.h"
#include "liveops/timedevents/KivoTimedEventManagerBase.h"

class KivoCommunityEventAudioHooks;
class KivoCommunityEventLazyLoadingDefinitions;

/// The community events: one record per known definition, the first eligible one that is due
/// made active, its popups in a fixed order, the user's won games posted to the server and the
/// shared total turned into tiers and rewards. It sits under the timed-event library.
class KivoCommunityEventManager : public KivoTimedEventManagerBase<KivoCommunityEventData> {
    CORVANE_OBJECT(KivoCommunityEventManager, Behaviour)
  public:
    static constexpr int32_t INTRO_MESSAGE_TEXT = static_cast<int32_t>(0x4B11196Au);
    static constexpr int32_t FINAL_TIER_MESSAGE_TEXT = static_cast<int32_t>(0x837E8FE5u);
    static constexpr int32_t TIER_MESSAGE_TEXT = static_cast<int32_t>(0x000B6114u);
    static constexpr int32_t EXPIRING_MESSAGE_TEXT = static_cast<int32_t>(0xFCCE796Au);

    Shared<KivoCommunityEventDefinitionLibrary> communityEventLibrary;
    KivoCommunityEventServerConfiguration communityEventServerConfig;
    std::unique_ptr<KivoCommunityEventServerManager> serverManager;
    KivoCommunityEventAnalytics analytics;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    KivoITimedEventData* AttemptToActivateEvent() override;
    bool AttemptToDeactivateEvent() override;
    void HandleAdParamsReady() override;
    void OnGameWon() override { WinXGames(1); }
    bool ShowStartupPrompts() override { return AttemptToShowNextPopupInQueue(true); }
    bool ShowAfterGamePrompts() override { return AttemptToShowNextPopupInQueue(true); }
    bool HandleToolbarButtonClicked() override;
    void PopulatePlayerData(AnalyticsEvent& playerData) override { analytics.PopulatePlayerData(*this, playerData); }
    bool WillOverrideUpcomingResultsScreenWindowInAudio() override { return IsCurrentlyParticipatingInPlayableEvent(); }
    void ConfigureResultsScreen(KivoGameWonResult* result, KivoResultsController* resultsScreen) override;
    bool ShouldShowToolbar() override;
    std::optional<std::string> GetToolbarMessageText() override;
    std::optional<KivoStringBackedSceneObjectAsset> GetToolbarAsset() override;

    /// True only when a popup was shown.
    bool AttemptToShowNextPopupInQueue(bool argEnableUnlockPopup);
    void OnVariantChosen(std::string_view variantId);
    void ShowHub();
    void ShowNextUnlockedPopupIfNeeded();
    void MarkDidSeeEventEndPopupForEvent(KivoCommunityEventData& event);
    void PlayAudio(KivoCommunityEventAudioType type);
    void WinXGames(int count);
    bool IsCurrentlyParticipatingInPlayableEvent() const;
    const KivoCommunityEventAnalytics& GetAnalytics() const { return analytics; }
    /// True when a popup of that type was made and shown.
    bool ShowPopup(KivoCommunityEventPopupType type);

    /// The community sub-table of the UI manager's screen definitions, or none.
    static const KivoCommunityEventLazyLoadingDefinitions* GetPrefabDefinitions();
    /// The community sound hooks of the audio manager's core hooks, or none.
    static Shared<KivoCommunityEventAudioHooks> GetAudioHooks();
    /// Opens the customisation preview with the tier's rewards in place of the current choices.
    static void PreviewRewards(KivoCommunityEventTierRewards* rewards, std::function<void()> onSet,
                               std::function<void()> onCancel);
    /// The manager under the timed-event library, or none.
    static KivoCommunityEventManager* Find();

  private:
    Shared<KivoCommunityEventData> BuildEventDataForDefinition(const Shared<KivoCommunityEventDefinition>& definition);
};
