#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

class KivoSagaMapImageHolder;
class KivoSagaMapImageHolderConfiguration;
class Random;

/// Fills the image holders of one weekly map piece with pictures that look chosen at random but
/// are always the same for the same piece.
class KivoSagaMapImageHolderGroupLogic : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapImageHolderGroupLogic, Behaviour)
  public:
    /// One way to fill the group: which primaries may show, and how many.
    struct SagaMapImageHolderDefinition {
        CORVANE_STRUCT(SagaMapImageHolderDefinition)
      public:
        std::vector<Ref<KivoSagaMapImageHolder>> primaryImageHolders;
        int minPrimaryVisible = 1;
        int maxPrimaryVisible = 1;
        bool randomizeAllSecondaryHolders = false;

        void Randomize(Random& generator, const KivoSagaMapImageHolderConfiguration& configuration) const;
    };

    bool doNotRandomize = false;
    std::vector<SagaMapImageHolderDefinition> imageHolderDefinitions;
    Shared<KivoSagaMapImageHolderConfiguration> config;

    void Randomize(int pathElementIndex);
};
