#include "social/avatars/TavoOnlineAvatarDefinitions.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoAvatarBase) { r.Field("pickerColor", &TavoAvatarBase::pickerColor); }
REFLECT(TavoAvatarHairstyle) {}
REFLECT(TavoAvatarHairColor) { r.Field("color", &TavoAvatarHairColor::color); }
REFLECT(TavoAvatarOverlay) {}
REFLECT(TavoAvatarHat) {
    r.Field("previewAsset", &TavoAvatarHat::previewAsset);
    r.Field("pairedOverlayForMigration", &TavoAvatarHat::pairedOverlayForMigration);
}
REFLECT(TavoOnlineAvatarDefinitions) {
    r.Field("bases", &TavoOnlineAvatarDefinitions::bases);
    r.Field("hairstyles", &TavoOnlineAvatarDefinitions::hairstyles);
    r.Field("hairColors", &TavoOnlineAvatarDefinitions::hairColors);
    r.Field("overlays", &TavoOnlineAvatarDefinitions::overlays);
    r.Field("hats", &TavoOnlineAvatarDefinitions::hats);
    r.Check([](const TavoOnlineAvatarDefinitions& d, auto& problems) {
        // The random fills need one active part of every kind but the optional hat.
        auto anyActive = [](const auto& list) {
            return std::any_of(list.begin(), list.end(), [](const auto& p) { return p && p->IsActive(); });
        };
        if (!anyActive(d.bases) || !anyActive(d.hairstyles) || !anyActive(d.hairColors) || !anyActive(d.overlays))
            problems.push_back("every part kind but hats needs an active part");
    });
}

void TavoAvatarHairColor::PopulateInfo(int id, std::string displayName, int displayOrder, bool isDefault, bool isActive,
                                       Color tint) {
    _uniqueId = id;
    name = std::move(displayName);
    _displayOrder = displayOrder;
    _isDefault = isDefault;
    _isActive = isActive;
    color = tint;
}

void TavoAvatarHat::PopulateHatInfo(std::string preview, int32_t pairedOverlay) {
    previewAsset = std::move(preview);
    pairedOverlayForMigration = pairedOverlay;
}

Shared<Texture> TavoAvatarHat::GetPreviewAsset() {
    const std::string bundle = GetRelativeAssetBundlePath();
    if (bundle.empty()) return {};
    return LoadFromBundle(bundle, previewAsset);
}

template <class T>
std::vector<Shared<T>> TavoOnlineAvatarDefinitions::Get(const std::vector<Shared<T>>& source, Lists<T>& lists,
                                                        bool onlyActive, bool raw, bool refreshActive) {
    if (raw) return source;
    if (!lists.sorted) {
        lists.sorted = source;
        std::stable_sort(lists.sorted->begin(), lists.sorted->end(), [](const Shared<T>& a, const Shared<T>& b) {
            return (a ? a->DisplayOrder() : 0) < (b ? b->DisplayOrder() : 0);
        });
    }
    if (!onlyActive) return *lists.sorted;
    if (!lists.active || refreshActive) {
        lists.active.emplace();
        for (const auto& d : *lists.sorted)
            if (d && d->IsActive()) lists.active->push_back(d);
    }
    return *lists.active;
}

std::vector<Shared<TavoAvatarBase>> TavoOnlineAvatarDefinitions::GetBases(bool onlyActive, bool raw) {
    return Get(bases, baseLists, onlyActive, raw, false);
}

std::vector<Shared<TavoAvatarHairstyle>> TavoOnlineAvatarDefinitions::GetHairstyles(bool onlyActive, bool raw) {
    return Get(hairstyles, hairstyleLists, onlyActive, raw, false);
}

std::vector<Shared<TavoAvatarHairColor>> TavoOnlineAvatarDefinitions::GetHairColors(bool onlyActive, bool raw) {
    return Get(hairColors, hairColorLists, onlyActive, raw, false);
}

std::vector<Shared<TavoAvatarOverlay>> TavoOnlineAvatarDefinitions::GetOverlays(bool onlyActive, bool raw) {
    return Get(overlays, overlayLists, onlyActive, raw, false);
}

std::vector<Shared<TavoAvatarHat>> TavoOnlineAvatarDefinitions::GetHats(bool onlyActive, bool raw,
                                                                        bool shouldRefreshForOnlineAvatarSelector) {
    if (raw) return hats;
    // The sorted hat list may have been dropped by an unlock; the active one follows it only when refreshed.
    Lists<AvatarHat> lists{cachedSortedHats, cachedSortedActiveHats};
    auto result = Get(hats, lists, onlyActive, false, shouldRefreshForOnlineAvatarSelector);
    cachedSortedHats = lists.sorted;
    cachedSortedActiveHats = lists.active;
    return result;
}

void TavoOnlineAvatarDefinitions::SetDefinitions(std::vector<Shared<AvatarBase>> newBases,
                                                 std::vector<Shared<AvatarHairstyle>> newHairstyles,
                                                 std::vector<Shared<AvatarHairColor>> newHairColors,
                                                 std::vector<Shared<AvatarOverlay>> newOverlays,
                                                 std::vector<Shared<AvatarHat>> newHats) {
    bases = std::move(newBases);
    hairstyles = std::move(newHairstyles);
    hairColors = std::move(newHairColors);
    overlays = std::move(newOverlays);
    hats = std::move(newHats);
}
