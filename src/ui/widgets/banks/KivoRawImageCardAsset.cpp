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
    Rect uv{0, 0, 1, 1};
    // TODO(core): the game manager's atlas texture and UV rectangle of the current card back (side Back) or of the
    // face (suit, rank) in the current face style; without them nothing is shown.
    if (!texture) return;
    targetRawImage->setTexture(texture);
    targetRawImage->setUvRect(uv);
}

void KivoRawImageCardAsset::OnDisabled() {
    if (targetRawImage) targetRawImage->setTexture({});
}
