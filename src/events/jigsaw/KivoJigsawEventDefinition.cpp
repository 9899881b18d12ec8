/*
 * Registers the jigsaw content with reflection and resolves its pictures. Puzzle pictures are
 * reached from a reward through the event definition that is passed in, then by index into that
 * definition's list. Pictures shared by all jigsaw weeks come from the definition collection,
 * which the empty bar icon reaches through the events manager. A missing link along either path
 * gives an empty result, so callers must be ready for no picture.
 */
#include "events/jigsaw/KivoJigsawEventDefinition.h"

#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"

// No fields are registered: the reward holds no pictures itself and takes them from the definition
// given to each call.
REFLECT(KivoJigsawPuzzleRewardDefinition) {}

REFLECT_STRUCT(KivoJigsawEventRewards) { r.Field("puzzleReward", &KivoJigsawEventRewards::puzzleReward); }

REFLECT(KivoJigsawEventDefinition) {
    using T = KivoJigsawEventDefinition;
    r.Field("_jigsawEventRewards", &T::_jigsawEventRewards);
    r.Field("_jigsawPuzzleAssets", &T::_jigsawPuzzleAssets);
    r.Field("badgeCollectionOnly", &T::badgeCollectionOnly);
}

REFLECT(KivoJigsawEventDefinitionCollection) {
    using T = KivoJigsawEventDefinitionCollection;
    r.Field("eventDefinitions", &T::eventDefinitions);
    r.Field("sharedEventHubBackgroundResourceDefinition", &T::sharedEventHubBackgroundResourceDefinition);
    r.Field("_sharedEventHubTheme", &T::_sharedEventHubTheme);
    r.Field("_eventHubIconShadow", &T::_eventHubIconShadow);
    r.Field("_eventHubLockedOverlay", &T::_eventHubLockedOverlay);
    r.Field("_eventHubIconBarEmptyIcon", &T::_eventHubIconBarEmptyIcon);
    r.Field("eventHubIconBarIcon", &T::eventHubIconBarIcon);
}

namespace {
// Looked up anew on each call, so nothing here holds on to a collection after the manager is gone.
const KivoJigsawEventDefinitionCollection* Collection() {
    Ref<KivoJigsawEventsManager> manager = KivoJigsawEventsManager::instance();
    return manager ? manager->jigsawEventDefinitionCollection() : nullptr;
}

// The cast gives null for a null definition as well as for one of another event type; both return
// none without logging. Only a bad index on a jigsaw definition logs an error.
Shared<KivoJigsawPuzzleAssets> PuzzleAssets(const KivoIEventDefinition* definition, int32_t index) {
    auto* jigsaw = dynamic_cast<const KivoJigsawEventDefinition*>(definition);
    return jigsaw ? jigsaw->GetPuzzleAssetsForIndex(index) : nullptr;
}
}  // namespace

Shared<Sprite> KivoJigsawEventAssets::eventHubIconBarEmptyIcon() const {
    const KivoJigsawEventDefinitionCollection* collection = Collection();
    return collection ? collection->eventHubIconBarEmptyIcon() : nullptr;
}

Shared<Texture> KivoJigsawPuzzleRewardDefinition::GetPuzzleImageAtIndex(const KivoIEventDefinition* definition,
                                                                        int32_t index) const {
    Shared<KivoJigsawPuzzleAssets> assets = PuzzleAssets(definition, index);
    return assets ? assets->puzzleImage() : nullptr;
}

Shared<Sprite> KivoJigsawPuzzleRewardDefinition::GetPuzzleThumbnailAtIndex(const KivoIEventDefinition* definition,
                                                                           int32_t index) const {
    Shared<KivoJigsawPuzzleAssets> assets = PuzzleAssets(definition, index);
    return assets ? assets->puzzleThumbnail() : nullptr;
}

// The negative test must come before the cast, since -1 as size_t would be a huge number. With
// three puzzles, 0 to 2 are valid and 3 is logged. An empty slot within the range is returned as
// it is, with no log.
Shared<KivoJigsawPuzzleAssets> KivoJigsawEventDefinition::GetPuzzleAssetsForIndex(int32_t index) const {
    if (index < 0 || size_t(index) >= _jigsawPuzzleAssets.size()) {
        KivoLogger::LogErrorFormat("Invalid Puzzle Index ({0}) for Jigsaw Assets ({1})", index, name());
        return nullptr;
    }
    return _jigsawPuzzleAssets[size_t(index)];
}

// The resource is mutable so that this const getter can call GetAsset on it. The reflected
// definition tells it which asset to fetch; the resource itself is not reflected.
Shared<Sprite> KivoJigsawEventDefinitionCollection::sharedEventHubBackground() const {
    return sharedEventHubBackgroundResource.GetAsset(&sharedEventHubBackgroundResourceDefinition);
}
