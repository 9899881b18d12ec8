/*
 * Registers the avatar part types and their catalogue for reflection, fills in parts from plain
 * values, and hands out the catalogue's lists. The five list getters all pass through one shared
 * template, which keeps a display-ordered list per kind and derives the active list from that one,
 * so the ordered list has to exist before the active one can be built. Only hats let a caller ask
 * for the active list to be built again.
 */
#include "social/avatars/TavoOnlineAvatarDefinitions.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"

REFLECT(TavoAvatarBase) { r.Field("pickerColor", &TavoAvatarBase::pickerColor); }
// Hairstyles and overlays register nothing here because they declare no fields of their own.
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
        // Null entries and empty lists count as having no active part. However many kinds fail,
        // one message is added.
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

// Sets just the two fields that hats add; id, name and display order stay as they were.
void TavoAvatarHat::PopulateHatInfo(std::string preview, int32_t pairedOverlay) {
    previewAsset = std::move(preview);
    pairedOverlayForMigration = pairedOverlay;
}

Shared<Texture> TavoAvatarHat::GetPreviewAsset() {
    const std::string bundle = GetRelativeAssetBundlePath();
    if (bundle.empty()) return {};
    return LoadFromBundle(bundle, previewAsset);
}

// This template can be defined outside the header because its callers are all in this source file.
// Lists are returned by value, so a caller may reorder or trim its copy without disturbing the
// caches, though the parts in it are still shared.
template <class T>
std::vector<Shared<T>> TavoOnlineAvatarDefinitions::Get(const std::vector<Shared<T>>& source, Cache<T>& sorted,
                                                        Cache<T>& active, bool onlyActive, bool rawDefinitions,
                                                        bool refreshActive) {
    // Raw wins over the other flags: even with onlyActive set, inactive and null entries are
    // returned.
    if (rawDefinitions) return source;
    if (!sorted) {
        sorted = source;
        // The sort is stable, so parts with equal display order keep their catalogue order. Null
        // entries count as order 0 and stay in the list: orders 2, 1, null, 1 become null, 1, 1,
        // 2, so callers that do not ask for active parts must expect nulls.
        std::stable_sort(sorted->begin(), sorted->end(), [](const Shared<T>& a, const Shared<T>& b) {
            return (a ? a->DisplayOrder() : 0) < (b ? b->DisplayOrder() : 0);
        });
    }
    if (!onlyActive) return *sorted;
    if (!active || refreshActive) {
        // Starts again from an empty list, so a refresh does not append duplicates. Walking the
        // sorted list keeps display order without a second sort; a refresh picks up changed active
        // flags, but changed display orders show only once the sorted list itself has been
        // dropped.
        active.emplace();
        for (const auto& d : *sorted)
            if (d && d->IsActive()) active->push_back(d);
    }
    return *active;
}

std::vector<Shared<TavoAvatarBase>> TavoOnlineAvatarDefinitions::GetBases(bool onlyActive, bool rawDefinitions) {
    return Get(bases, cachedSortedBases, cachedSortedActiveBases, onlyActive, rawDefinitions, false);
}

std::vector<Shared<TavoAvatarHairstyle>> TavoOnlineAvatarDefinitions::GetHairstyles(bool onlyActive,
                                                                                    bool rawDefinitions) {
    return Get(hairstyles, cachedSortedHairstyles, cachedSortedActiveHairstyles, onlyActive, rawDefinitions, false);
}

std::vector<Shared<TavoAvatarHairColor>> TavoOnlineAvatarDefinitions::GetHairColors(bool onlyActive,
                                                                                    bool rawDefinitions) {
    return Get(hairColors, cachedSortedHairColors, cachedSortedActiveHairColors, onlyActive, rawDefinitions, false);
}

std::vector<Shared<TavoAvatarOverlay>> TavoOnlineAvatarDefinitions::GetOverlays(bool onlyActive, bool rawDefinitions) {
    return Get(overlays, cachedSortedOverlays, cachedSortedActiveOverlays, onlyActive, rawDefinitions, false);
}

std::vector<Shared<TavoAvatarHat>> TavoOnlineAvatarDefinitions::GetHats(bool onlyActive, bool rawDefinitions,
                                                                        bool shouldRefreshForOnlineAvatarSelector) {
    // A dropped sorted hat list is rebuilt here; the active one follows only when refreshed.
    return Get(hats, cachedSortedHats, cachedSortedActiveHats, onlyActive, rawDefinitions,
               shouldRefreshForOnlineAvatarSelector);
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
