/*
 * Builds the glowing card copies used for hints, and the glow quad on its own for other objects.
 * CreateHintCardFromSource makes a node, copies the source card onto it and hangs a glow beneath
 * it, so the glow travels with the card. The glow component and its renderer share one mesh, which
 * is how new vertex colours reach the screen, and the renderer is switched on and off with the
 * component.
 */
#include "cardtable/hints/KivoHintCard.h"

#include "cardtable/cards/KivoMeshComponents.h"
#include "engine/base/Format.h"
#include "engine/input/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoHintCardGlow) { r.Field("glowRenderer", &KivoHintCardGlow::glowRenderer); }

REFLECT(KivoHintCard) {
    r.Field("hintGlow", &KivoHintCard::hintGlow);
    r.Field("targetTransform", &KivoHintCard::targetTransform);
}

KivoHintCardGlow* KivoHintCardGlow::CreateHintCardGlow(const Shared<Material>& glowMaterial, Transform* parent) {
    Node* node = Node::Create(GLOW_NAME, nullptr);
    auto* glow = node->AddComponent<KivoHintCardGlow>();
    auto* renderer = node->AddComponent<MeshRenderer>();
    KivoUtil::SetSimpleMeshRendererSettings(*renderer);
    glow->glowFilter = KivoUtil::CreateSimpleQuadMesh(1, 1);
    renderer->mesh = glow->glowFilter;
    glow->glowRenderer = renderer;
    if (parent) node->SetParent(&parent->node(), false);
    // A glow is never a touch target.
    if (auto* collider = node->GetComponent<Collider>()) Destroy(collider);
    renderer->sharedMaterials = {glowMaterial};
    return glow;
}

// Writes one colour for each vertex the mesh has now; without a mesh the call does nothing.
void KivoHintCardGlow::SetVertexColor(Color color) {
    if (!glowFilter) return;
    std::vector<Color> colors(glowFilter->vertices().size(), color);
    glowFilter->setColors(colors);
}

void KivoHintCardGlow::OnEnabled() {
    if (glowRenderer) glowRenderer->setEnabled(true);
}

void KivoHintCardGlow::OnDisabled() {
    if (glowRenderer) glowRenderer->setEnabled(false);
}

KivoHintCard* KivoHintCard::CreateHintCardFromSource(KivoCard& sourceCard, const Shared<Material>& glowMaterial) {
    Node* node = Node::Create(Format(HINT_CARD_NAME_FORMAT, sourceCard.node().name()), nullptr);
    auto* hint = node->AddComponent<KivoHintCard>();
    hint->SetCardGeometry(KivoMeshComponents(*node));
    // The copy joins the source card's parent, so a local position read from the source means the
    // same place for the copy. A source without a parent leaves the copy at the root.
    if (Node* parent = sourceCard.node().parent()) node->SetParent(parent, false);
    KivoCard::CopyCard(sourceCard, *hint, false);
    hint->hintGlow = KivoHintCardGlow::CreateHintCardGlow(glowMaterial, &hint->transform());
    return hint;
}

std::string KivoHintCard::ToString() const { return Format("[KivoHintCard: rank={0}, suit={1}]", rank, suit); }
