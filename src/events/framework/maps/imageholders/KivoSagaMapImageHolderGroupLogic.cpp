/*
 * Decides which image holders of a map piece show, with the piece's index as the seed. The group
 * hides its children, picks one definition and lets it choose primaries, and a single generator
 * runs through all these steps and on into the holders. Adding, dropping or reordering a draw
 * therefore changes the pictures of existing pieces.
 */
#include "events/framework/maps/imageholders/KivoSagaMapImageHolderGroupLogic.h"

#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "events/framework/maps/imageholders/KivoSagaMapImageHolder.h"
#include "events/framework/maps/imageholders/KivoSagaMapImageHolderConfiguration.h"
#include "util/extensions/ListExtensions.h"

using SagaMapImageHolderDefinition = KivoSagaMapImageHolderGroupLogic::SagaMapImageHolderDefinition;
using Definition = SagaMapImageHolderDefinition;

REFLECT_STRUCT(SagaMapImageHolderDefinition) {
    r.Field("primaryImageHolders", &Definition::primaryImageHolders);
    r.Field("minPrimaryVisible", &Definition::minPrimaryVisible);
    r.Field("maxPrimaryVisible", &Definition::maxPrimaryVisible);
    r.Field("randomizeAllSecondaryHolders", &Definition::randomizeAllSecondaryHolders);
}

REFLECT(KivoSagaMapImageHolderGroupLogic) {
    using G = KivoSagaMapImageHolderGroupLogic;
    r.Field("doNotRandomize", &G::doNotRandomize);
    r.Field("imageHolderDefinitions", &G::imageHolderDefinitions);
    r.Field("config", &G::config);
    r.Check([](const G& g, auto& problems) {
        for (const Definition& d : g.imageHolderDefinitions)
            if (d.maxPrimaryVisible > static_cast<int>(d.primaryImageHolders.size()))
                problems.push_back("maxPrimaryVisible is more than the definition's primary holders");
    });
}

void Definition::Randomize(Random& generator, const KivoSagaMapImageHolderConfiguration& configuration) const {
    if (primaryImageHolders.empty()) return;
    auto fillOne = [&] {
        const Ref<KivoSagaMapImageHolder>& holder = ListExtensions::SelectRandom(primaryImageHolders, generator);
        if (holder) holder->Randomize(generator, configuration, false);
    };
    // A fixed count of one skips the count draw, so the generator's next value picks the holder.
    if (minPrimaryVisible == 1 && maxPrimaryVisible == 1) {
        fillOne();
        return;
    }
    // The + 1 lets maxPrimaryVisible itself come up: limits 1 and 3 ask for Range(1, 4).
    int count = generator.Range(minPrimaryVisible, maxPrimaryVisible + 1);
    if (count == 1) {
        fillOne();
        return;
    }
    // A copy is shuffled because the definition's own order must stay put for the next call to
    // repeat its result. Taking entries from the front then uses no list position twice.
    std::vector<Ref<KivoSagaMapImageHolder>> shuffled = primaryImageHolders;
    ListExtensions::SortShuffle(shuffled, generator);
    for (int i = 0; i < count && i < static_cast<int>(shuffled.size()); ++i) {
        const Ref<KivoSagaMapImageHolder>& holder = shuffled[static_cast<size_t>(i)];
        // Unless the flag is set, only the first place brings secondaries; later ones pass
        // skipSecondary as true.
        if (holder) holder->Randomize(generator, configuration, i > 0 && !randomizeAllSecondaryHolders);
    }
}

void KivoSagaMapImageHolderGroupLogic::Randomize(int pathElementIndex) {
    if (doNotRandomize) return;
    // Hiding comes before the exits below, so a masked piece or one without a config ends up bare.
    node().ForEachChild([](Node& child) { child.SetActive(false); });
    if (!config || imageHolderDefinitions.empty()) return;
    if (config->ShouldBeEmpty(pathElementIndex)) return;
    Random generator(static_cast<uint64_t>(static_cast<uint32_t>(pathElementIndex)));
    const Definition& definition = ListExtensions::SelectRandom(imageHolderDefinitions, generator);
    definition.Randomize(generator, *config);
}
