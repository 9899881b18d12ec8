/*
 * Fills a raw image from the card atlas when the component is enabled and clears its texture when
 * disabled. The side picks between the back and the front lookup, and suit and rank matter for the
 * front alone. These fields are read in OnEnabled, so a change made while enabled shows at the
 * next enable.
 */
#include "ui/widgets/banks/KivoRawImageCardAsset.h"

#include "core/app/KivoGameManagerBase.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/RawImage.h"

REFLECT(KivoRawImageCardAsset) {
    r.OwnNode(false);
    r.Field("targetRawImage", &KivoRawImageCardAsset::targetRawImage);
    r.Field("side", &KivoRawImageCardAsset::side);
    r.Field("suit", &KivoRawImageCardAsset::suit);
    r.Field("rank", &KivoRawImageCardAsset::rank);
}

void KivoRawImageCardAsset::OnEnabled() {
    auto manager = KivoGameManagerBase::instance();
    if (!manager) return;
    if (!targetRawImage) targetRawImage = GetComponent<RawImage>();
    if (!targetRawImage) return;
    Shared<Texture> texture;
    // Starts as the whole texture; the atlas call receives it to narrow it to one card.
    Rect uv{0, 0, 1, 1};
    if (side == KivoCard::Side::Back)
        manager->GetCardBackAtlasImageData(texture, uv);
    else
        manager->GetCardFrontAtlasImageData(suit, rank, texture, uv);
    if (!texture) return;
    targetRawImage->setTexture(texture);
    targetRawImage->setUvRect(uv);
}

void KivoRawImageCardAsset::OnDisabled() {
    if (targetRawImage) targetRawImage->setTexture({});
}
