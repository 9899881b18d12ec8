/*
 * Answers the two questions a weekly map piece has for its data: whether the piece stays bare, and
 * which picture a holder of a given type gets. The mask is read by piece index alone, while a
 * picture depends on the holder type and the state of the caller's generator. An equally seeded
 * generator therefore yields the same picture as long as the lists are unchanged.
 */
#include "events/framework/maps/imageholders/KivoSagaMapImageHolderConfiguration.h"

#include "engine/base/Exception.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "util/extensions/ListExtensions.h"

REFLECT(KivoSagaMapImageHolderConfiguration) {
    using C = KivoSagaMapImageHolderConfiguration;
    r.Field("emptySpaceMask", &C::emptySpaceMask);
    r.Field("a_Sprites", &C::a_Sprites);
    r.Field("b_Sprites", &C::b_Sprites);
    r.Field("c_Sprites", &C::c_Sprites);
    r.Field("d_Sprites", &C::d_Sprites);
    r.Field("e_Sprites", &C::e_Sprites);
    r.Field("f_Sprites", &C::f_Sprites);
    r.Field("g_Sprites", &C::g_Sprites);
    r.Field("h_Sprites", &C::h_Sprites);
    // An empty mask is reported here, yet ShouldBeEmpty still accepts one and then leaves no piece
    // bare.
    r.Check([](const C& c, auto& problems) {
        if (c.emptySpaceMask.empty()) problems.push_back("emptySpaceMask needs at least one entry");
    });
}

// The result points into this asset, so it must not outlive it. Null means a value outside the
// enum's names.
const std::vector<Shared<Sprite>>* KivoSagaMapImageHolderConfiguration::SpritesFor(
    SagaMapImageHolderType holderType) const {
    switch (holderType) {
        case SagaMapImageHolderType::A:
            return &a_Sprites;
        case SagaMapImageHolderType::B:
            return &b_Sprites;
        case SagaMapImageHolderType::C:
            return &c_Sprites;
        case SagaMapImageHolderType::D:
            return &d_Sprites;
        case SagaMapImageHolderType::E:
            return &e_Sprites;
        case SagaMapImageHolderType::F:
            return &f_Sprites;
        case SagaMapImageHolderType::G:
            return &g_Sprites;
        case SagaMapImageHolderType::H:
            return &h_Sprites;
    }
    return nullptr;
}

Shared<Sprite> KivoSagaMapImageHolderConfiguration::GetRandomSprite(SagaMapImageHolderType holderType,
                                                                    Random& generator) const {
    const std::vector<Shared<Sprite>>* sprites = SpritesFor(holderType);
    if (!sprites) throw ArgumentOutOfRangeException("holderType");
    if (sprites->empty()) throw ArgumentOutOfRangeException("holderType");
    return ListExtensions::SelectRandom(*sprites, generator);
}

bool KivoSagaMapImageHolderConfiguration::ShouldBeEmpty(int index) const {
    if (emptySpaceMask.empty()) return false;
    int n = static_cast<int>(emptySpaceMask.size());
    // The mask repeats by remainder: with 3 entries, index 7 reads entry 1. A negative remainder
    // throws before the cast to size_t could turn it into a huge offset.
    int at = index % n;
    if (at < 0) throw ArgumentOutOfRangeException("index");
    return emptySpaceMask[static_cast<size_t>(at)] != 0;
}
