#pragma once
#include <string>

#include "cardtable/cards/KivoCard.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Material;
class Mesh;
class MeshRenderer;
class Transform;

/// The glow quad under a hint card or a highlighted object.
class KivoHintCardGlow : public Behaviour {
    CORVANE_OBJECT(KivoHintCardGlow, Behaviour)
  public:
    static constexpr const char* GLOW_NAME = "HintGlow";

    Ref<MeshRenderer> glowRenderer;
    Shared<Mesh> glowFilter;

    static KivoHintCardGlow* CreateHintCardGlow(const Shared<Material>& glowMaterial, Transform* parent);
    /// Sets every vertex colour of the glow quad.
    void SetVertexColor(Color color);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// A glowing copy of a card that shows a hint.
class KivoHintCard : public KivoCard {
    CORVANE_OBJECT(KivoHintCard, KivoCard)
  public:
    static constexpr const char* HINT_CARD_NAME_FORMAT = "Hint_{0}";

    Ref<KivoHintCardGlow> hintGlow;
    Ref<Transform> targetTransform;

    static KivoHintCard* CreateHintCardFromSource(KivoCard& sourceCard, const Shared<Material>& glowMaterial);
    std::string ToString() const;
};
