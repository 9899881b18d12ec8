#pragma once
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoMeshComponents.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "util/containers/KivoPool.h"

class Material;
class Texture;

/// A cloud of suit icons flying out of the four edges of a box, over a border glow that fades in
/// and out. Icons and glow quads come from pools and go back when their tweens end.
class KivoSuitParticleCloud : public Behaviour {
    CORVANE_OBJECT(KivoSuitParticleCloud, Behaviour)
  public:
    enum class ParticleCloudSides : int32_t { Top = 0, Right = 1, Bottom = 2, Left = 3, Total = 4 };

    static const Color RED_GLOW_COLOR;
    static const Color BLACK_GLOW_COLOR;
    static constexpr float ALPHA_MIN = 0.8f;
    static constexpr float ALPHA_MAX = 0.95f;
    static constexpr float ARC_DISTANCE_RATIO = 1.0f;

    Shared<Material> spadesIcon;
    Shared<Material> diamondsIcon;
    Shared<Material> clubsIcon;
    Shared<Material> heartsIcon;
    Shared<Material> suitParticleMaterial;
    Shared<Texture> glow;
    Shared<Material> glowMaterial;
    Vector2 glowScale{1, 1};
    KivoPool<Shared<KivoMeshComponents>> suitParticlePool;
    KivoPool<Shared<KivoMeshComponents>> glowPool;

    /// `boxDimensions` is the box's width and height, centred on the cloud.
    void EmitSuitParticleCloud(KivoCard::Suit suit, Vector2 boxDimensions, float speedScale, float scale);
    static Color GetColorForSuit(KivoCard::Suit suit);
    Shared<Material> GetMaterialForSuit(KivoCard::Suit suit) const;
    static float AdjustRatio(float increase, float initial, float byScale) {
        return (increase - initial) * byScale + initial;
    }

    Shared<KivoMeshComponents> CreateSuitParticle();
    void DestroyQuad(Shared<KivoMeshComponents>& quad);
    void PrepareQuad(Shared<KivoMeshComponents>& quad);
    void CleanupQuad(Shared<KivoMeshComponents>& quad);

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
};
ENUM_NAMES(KivoSuitParticleCloud::ParticleCloudSides, Top, Right, Bottom, Left, Total)
