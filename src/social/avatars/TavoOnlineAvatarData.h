#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Shared.h"
#include "social/avatars/TavoOnlineAvatarDefinitions.h"

/// A built avatar: five part ids (base, hair style, hair colour, overlay, hat) and a cache of
/// their resolved definitions. Its compact JSON text is how an avatar is saved or sent.
class TavoOnlineAvatarData {
  public:
    static constexpr int32_t UNSET_COMPONENT_ID = -1;
    static constexpr const char* VERSION_KEY = "vers";
    static constexpr const char* BASE_ID_KEY = "base";
    static constexpr const char* HAIRSTYLE_ID_KEY = "hair";
    static constexpr const char* HAIR_COLOR_ID_KEY = "hairc";
    static constexpr const char* OVERLAY_ID_KEY = "overlay";
    static constexpr const char* HAT_ID_KEY = "hat";
    static constexpr int32_t CURRENT_VERSION = 2;

    /// From min up to but not including max; min when they are equal.
    using GetRandom = std::function<int(int, int)>;

    int32_t baseId = UNSET_COMPONENT_ID;
    int32_t hairstyleId = UNSET_COMPONENT_ID;
    int32_t hairColorId = UNSET_COMPONENT_ID;
    int32_t overlayId = UNSET_COMPONENT_ID;
    int32_t hatId = UNSET_COMPONENT_ID;

    // A cached definition is answered only while its id still matches the part's id.
    Shared<TavoAvatarBase> baseDefinition();
    Shared<TavoAvatarHairstyle> hairstyleDefinition();
    Shared<TavoAvatarHairColor> hairColorDefinition();
    Shared<TavoAvatarOverlay> overlayDefinition();
    Shared<TavoAvatarHat> hatDefinition();
    // Setting a definition sets the id too; null clears only the cache.
    void setBaseDefinition(Shared<TavoAvatarBase> definition);
    void setHairstyleDefinition(Shared<TavoAvatarHairstyle> definition);
    void setHairColorDefinition(Shared<TavoAvatarHairColor> definition);
    void setOverlayDefinition(Shared<TavoAvatarOverlay> definition);
    void setHatDefinition(Shared<TavoAvatarHat> definition);

    std::string ToString() const;
    /// Never fails: whatever cannot be read is unset; old texts get their overlay's paired hat.
    static Shared<TavoOnlineAvatarData> AvatarDataFromString(std::string_view text,
                                                             TavoOnlineAvatarDefinitions* definitions);
    bool DoIdsMatch(const TavoOnlineAvatarData* other) const;
    bool IsValid(TavoOnlineAvatarDefinitions& definitions) const;

    void SetAvatarBaseId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                         bool useSpecialRandomizationLogic);
    void SetAvatarHairstyleId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                              bool useSpecialRandomizationLogic,
                              const std::vector<Shared<TavoOnlineAvatarData>>* ignoreAvatarSet);
    void SetAvatarHairColorId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                              bool useSpecialRandomizationLogic,
                              const std::vector<Shared<TavoOnlineAvatarData>>* ignoreAvatarSet);
    void SetAvatarOverlayId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                            bool useSpecialRandomizationLogic,
                            const std::vector<Shared<TavoOnlineAvatarData>>* ignoreAvatarSet);
    void SetAvatarHatId(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                        bool useSpecialRandomizationLogic,
                        const std::vector<Shared<TavoOnlineAvatarData>>* ignoreAvatarSet,
                        bool includeOptionalComponents);
    void RandomizeUnsetComponentIds(TavoOnlineAvatarDefinitions& definitions, const GetRandom& getRandom,
                                    bool useSpecialRandomizationLogic,
                                    const std::vector<Shared<TavoOnlineAvatarData>>* ignoreAvatarSet,
                                    bool includeOptionalComponents);
    /// The podium competition's bot avatar; special opponents' hats join the draw when given.
    void GenerateRandomizedAvatarWithRecentSpecialOpponents(TavoOnlineAvatarDefinitions& definitions,
                                                            const GetRandom& getRandom);
    /// The special opponents' hat rewards for the bot draw: the newest one (or -1) and the earlier ones.
    void GenerateRandomizedAvatarWithRecentSpecialOpponents(TavoOnlineAvatarDefinitions& definitions,
                                                            const GetRandom& getRandom, int32_t mostRecentHatId,
                                                            const std::vector<int32_t>& previousHatIds);
    /// The five cached definitions' ids, -1 for a part not resolved, each followed by a separator
    /// so that different avatars never share a hash.
    std::string GetHashFromComponentDefinitions();

    /// The engine's integer range.
    static int EngineRandom(int min, int max);

  private:
    Shared<TavoAvatarBase> baseDefinition_;
    Shared<TavoAvatarHairstyle> hairstyleDefinition_;
    Shared<TavoAvatarHairColor> hairColorDefinition_;
    Shared<TavoAvatarOverlay> overlayDefinition_;
    Shared<TavoAvatarHat> hatDefinition_;
};
