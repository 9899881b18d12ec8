#pragma once
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "events/framework/maps/imageholders/KivoSagaMapImageHolderConfiguration.h"

class Random;
class SpriteRenderer;

/// A spot of a weekly map piece that shows one picture of its type, and may bring others with it.
class KivoSagaMapImageHolder : public Behaviour {
    CORVANE_OBJECT(KivoSagaMapImageHolder, Behaviour)
  public:
    SagaMapImageHolderType holderType = SagaMapImageHolderType::A;
    Ref<SpriteRenderer> spriteRenderer;
    /// Shown whenever this one is.
    std::vector<Ref<KivoSagaMapImageHolder>> secondaryImageHoldersRequired;
    /// Shown by chance with this one.
    std::vector<Ref<KivoSagaMapImageHolder>> secondaryImageHoldersRandomized;

    void Randomize(Random& generator, const KivoSagaMapImageHolderConfiguration& configuration, bool skipSecondary);
    void SetVisibility(bool visible);
    void RandomizeImage(Random& generator, const KivoSagaMapImageHolderConfiguration& configuration);
};
