#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/Shared.h"

class TavoLeaguesConfiguration;
class TavoLeaguesPointsDefinition;

/// Chooses the points table of a league game among named schemes, per tier when dynamic progression
/// is on; pays negative entries as +1 until the user has seen the negative-points popup; announces a
/// change of scheme in the hub and plays the next game against novice bots.
class TavoLeaguesPointsAllocationManager : public KivoISaveable {
  public:
    static constexpr const char* KEY_LEAGUES_POINTS_ALLOCATION_NEEDS_NOVICE_BOT_OVERRIDE =
        "LeaguesPointsAllocationNeedsNoviceBotOverride";
    static constexpr const char* KEY_LEAGUES_POINTS_ALLOCATION_CURRENT_DEFINITION_ID =
        "LeaguesPointsAllocationCurrentDefinitionId";
    static constexpr const char* KEY_LEAGUES_POINTS_ALLOCATION_USES_DYNAMIC_POINT_PROGRESSION =
        "LeaguesPointsAllocationUsesDynamicPointProgression";
    static constexpr const char* KEY_FIREBASE_ALTERNATE_POINTS_DEFINITION_ID = "leagues_points_definition_id";
    static constexpr const char* KEY_FIREBASE_DYNAMIC_LEAGUES_TIER_PROGRESSION =
        "leagues_points_uses_dynamic_progression";
    static constexpr const char* PLACEMENT_ERROR =
        "Placement exceeds number of placements set by game points. It is likely that you need to override the "
        "placement settings.";

    bool needsNegativePointsFTUE = true;
    bool needsNoviceBotOverride = false;
    std::optional<std::string> currentPointsDefinitionId;
    bool usesDynamicPointProgression = false;
    std::map<std::string, Shared<TavoLeaguesPointsDefinition>> pointsAllocationDefinitionsById;
    std::string firebaseOverridePointsDefinitionId;
    bool firebaseUsesDynamicLeaguesTierProgression = false;

    explicit TavoLeaguesPointsAllocationManager(const Shared<TavoLeaguesConfiguration>& configuration);
    ~TavoLeaguesPointsAllocationManager() override = default;

    virtual std::string GetPointsDefinitionIdOverrideForNextRebalance() const;
    virtual bool AllowDynamicLeaguesTierProgressionForNextRebalance() const {
        return firebaseUsesDynamicLeaguesTierProgression;
    }
    virtual std::string defaultInAppOverridePointsDefinitionIdValue() const { return "DefaultNegative"; }
    virtual bool defaultInAppDynamicLeaguesTierProgressionValue() const { return false; }
    virtual std::string NEEDS_NEGATIVE_POINTS_FTUE() const { return "HasOnlySeenPositivePoints"; }
    /// The negative-points popup after a promotion or a top-three place in the highest tier; false when
    /// it is not due. `previousConditions` are TavoLeaguesManager::LeaguesAnimationConditions values.
    virtual bool TryShowLeaguesPointsChangePopup(const std::vector<int>& previousConditions,
                                                 std::function<void()> completion);
    /// The promotion popup's optional line for a tier's own table; empty without one.
    virtual std::string GetOptionalLeaguesPointsPromotionText(int tier) const;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadFirebaseRemoteCallback(bool isFirstRun);

    Shared<TavoLeaguesPointsDefinition> GetPointsDefinition(const std::optional<std::string>& id) const;
    Shared<TavoLeaguesPointsDefinition> GetCurrentPointsDefinition() const {
        return GetPointsDefinition(currentPointsDefinitionId);
    }
    /// The table for a finishing place; none without a usable scheme or for a place past it.
    std::optional<std::vector<int>> GetPointsForGamePlacementRules(int place) const;
    std::vector<int> SanitizePointsRulesForNegativePoints(const std::vector<int>& table) const;
    bool HasAPendingSwapForAnyPointsRebalance();
    bool AttemptToUpdatePointsDefinition();
    void SetCurrentPointsDefinitionId(const std::optional<std::string>& id);
    /// Answers the novice request and clears it.
    bool AttemptToOverrideBotsToNoviceLevel();
    bool AttemptToShowLeaguesRebalancePopup(std::function<void()> completion);
    void ShowGenericLeaguesRebalancePopup(std::function<void()> completion);
    void ShowPointScalingLeaguesRebalancePopup(bool increasing, std::function<void()> completion);
    std::optional<std::vector<int>> GetOptionalLeaguePointsForTier(int tier) const;

  protected:
    /// The user's current league tier; 0 without the ladder.
    static int HumanTier();
    void ShowRebalanceBox(const std::string& text, const std::string& label, std::function<void()> completion);
};
