/*
 * Turns the catalogue's avatar definitions into two sorted lists, one for the user and one for the
 * partner. Each is built on first request from avatarDefinitions, kept as a member and handed out
 * by reference, until ClearAvatarList empties both and the next request builds afresh. InPlay
 * reaches the catalogue through the game manager and its logic, and gives null when a link is
 * missing or the options are of another class.
 */
#include "game/app/CorvaneCustomizationOptions.h"

#include <algorithm>

#include "engine/scene/Reflect.h"
#include "game/app/CorvaneGameManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/logic/CorvaneGameLogic.h"

REFLECT(CorvaneCustomizationOptions) {}

namespace {
void KeepActiveInDisplayOrder(std::vector<Shared<KivoAvatarDefinition>>& list) {
    // Null entries must go before the sort, whose comparison dereferences both sides.
    std::erase_if(list, [](const Shared<KivoAvatarDefinition>& d) { return !d || !d->IsActive(); });
    // Equal display orders keep their catalogue order: 2, 1, 2 becomes 1 followed by the two 2s as
    // they stood.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->DisplayOrder() < b->DisplayOrder(); });
}
}  // namespace

const std::vector<Shared<KivoAvatarDefinition>>& CorvaneCustomizationOptions::GetAvatars(bool forUsersPartner) {
    if (!forUsersPartner) {
        // Empty means not built yet, so a catalogue with no active avatar is filtered again on
        // each call.
        if (cachedSortedUserDefinitions.empty()) {
            cachedSortedUserDefinitions = avatarDefinitions;
            KeepActiveInDisplayOrder(cachedSortedUserDefinitions);
        }
        return cachedSortedUserDefinitions;
    }
    if (cachedSortedPartnerDefinitions.empty()) {
        cachedSortedPartnerDefinitions = avatarDefinitions;
        // The partner may not wear the user's default face.
        auto found = std::find_if(
            cachedSortedPartnerDefinitions.begin(), cachedSortedPartnerDefinitions.end(),
            [](const auto& d) { return d && d->UniqueId() == CorvaneAvatarManager::usersDefaultAvatarId; });
        if (found != cachedSortedPartnerDefinitions.end()) cachedSortedPartnerDefinitions.erase(found);
        KeepActiveInDisplayOrder(cachedSortedPartnerDefinitions);
    }
    return cachedSortedPartnerDefinitions;
}

// Call this after avatarDefinitions changes. A reference from GetAvatars still points at the
// emptied vector, but iterators into it are no longer valid.
void CorvaneCustomizationOptions::ClearAvatarList() {
    cachedSortedUserDefinitions.clear();
    cachedSortedPartnerDefinitions.clear();
}

CorvaneCustomizationOptions* CorvaneCustomizationOptions::InPlay() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    if (!gm || !gm->gameLogic) return nullptr;
    return dynamic_cast<CorvaneCustomizationOptions*>(gm->gameLogic->playCustomizationOptions.get());
}
