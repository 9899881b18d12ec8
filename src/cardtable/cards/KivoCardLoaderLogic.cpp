/*
 * Builds two-sided card quads with one shadow mesh shared by all cards, and maps pictures from a
 * packed atlas onto card sides through texture coordinates. LoadForLayout picks the atlas: the one
 * in memory if its validation code still fits, else the saved file, else a fresh render through
 * Configure. A new atlas texture goes into the loader's own material, and onCardAtlasChanged then
 * tells listeners to re-apply pictures, because rectangles written earlier belong to the old
 * packing. SetCardImage looks a sprite up by name and writes its rectangle into the card's mesh,
 * so an atlas has to be loaded first. Card sizes and KivoCardLayoutDefinition::matchWidthHeight
 * are static state that decides which picture folders are read.
 */
#include "cardtable/cards/KivoCardLoaderLogic.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/host/Files.h"
#include "engine/input/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"

namespace {

// Without a current Files object the bare name comes back, which then counts as a relative path.
std::string PersistentPath(const std::string& name) {
    Files* files = Files::current();
    return files ? files->PathOf(name) : name;
}

// Under the default floating-point rounding mode ties go to the even neighbour: 102.5 gives 102
// and 103.5 gives 104.
int RoundHalfEven(float v) { return int(std::nearbyint(v)); }

}  // namespace

// Carries no shape yet: a side stays collapsed until SetQuadImage writes its four corners.
const std::array<Vector3, 8> KivoCardLoaderLogic::CARD_DEFAULT_VERTICES{};
// Vertices 0 to 3 are the front, facing -z, and 4 to 7 the back, facing +z. SetQuadImage relies on
// the same split when it picks its base index.
const std::array<Vector3, 8> KivoCardLoaderLogic::CARD_DEFAULT_NORMALS = {
    Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1),
    Vector3(0, 0, 1),  Vector3(0, 0, 1),  Vector3(0, 0, 1),  Vector3(0, 0, 1)};
const std::array<Color, 8> KivoCardLoaderLogic::CARD_DEFAULT_COLORS = {
    Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1),
    Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1)};
const std::array<Vector2, 8> KivoCardLoaderLogic::CARD_DEFAULT_UVS{};
// Two triangles per side over corners ordered bottom-left, top-left, top-right, bottom-right. The
// back repeats the front's pattern shifted by 4; its mirrored corners turn the winding to face the
// other way.
const std::array<uint32_t, 12> KivoCardLoaderLogic::CARD_TRIANGLES = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};

// Static, so one pair of sizes serves all loaders, and constructing a loader with sizes changes
// them for the others too. They feed both the folder choice and the validation code.
Vector2 KivoCardAtlasLoaderLogic::CardSizePortrait{102, 152};
Vector2 KivoCardAtlasLoaderLogic::CardSizeLandscape{102, 152};

// The base: meshes, shadows and pictures on sides

KivoCardLoaderLogic::KivoCardLoaderLogic(Shared<Material> cardMaterial, float colliderScale)
    : colliderScaleFactor(colliderScale) {
    // Our own copy: setting the atlas texture must not touch the material the content set.
    if (cardMaterial) cardDefaultMaterial = Material::Copy(*cardMaterial);
}

KivoCardLoaderLogic::~KivoCardLoaderLogic() = default;

// The answer for a picture that isn't there. Both outputs are cleared so that a caller can't go on
// with values from an earlier lookup; the atlas loader falls back to this on a miss.
bool KivoCardLoaderLogic::GetRawCardData(const std::string&, Shared<Texture>& texture, Rect& uvRect) {
    texture = nullptr;
    uvRect = Rect();
    return false;
}

// Gives a new mesh on each call. Cards can't share one, since the picture of a side lives in the
// mesh's texture coordinates.
Shared<Mesh> KivoCardLoaderLogic::CreateCardMesh() {
    auto mesh = Mesh::Create();
    mesh->name = "Card";
    mesh->setVertices(CARD_DEFAULT_VERTICES);
    mesh->setNormals(CARD_DEFAULT_NORMALS);
    mesh->setUV(0, CARD_DEFAULT_UVS);
    mesh->setColors(std::span<const Color>(CARD_DEFAULT_COLORS));
    mesh->setTriangles(CARD_TRIANGLES);
    return mesh;
}

// The collider gets no size here; SetQuadImage sets it once the picture's size is known.
KivoMeshComponents KivoCardLoaderLogic::CreateDoubleSidedQuad(Node& node, bool attachCollider) {
    auto* renderer = node.AddComponent<MeshRenderer>();
    KivoUtil::SetSimpleMeshRendererSettings(*renderer);
    auto mesh = CreateCardMesh();
    renderer->mesh = mesh;
    Ref<Collider> collider;
    if (attachCollider) {
        auto* box = node.AddComponent<BoxCollider>();
        box->isTrigger = true;
        collider = box;
    }
    return KivoMeshComponents(mesh, renderer, collider);
}

// The shadow is a child node of the card and so moves with it. All shadows point at one mesh,
// which may still be empty here; UpdateSharedShadowMesh fills that same object later and thereby
// reaches shadows made earlier.
KivoMeshComponents KivoCardLoaderLogic::InstantiateCardShadowUnderSceneObject(KivoCard& card) {
    if (!sharedShadowMesh) {
        sharedShadowMesh = Mesh::Create();
        sharedShadowMesh->name = "SharedShadowMesh";
    }
    Node* shadow = Node::Create("Shadow", &card.node());
    auto* renderer = shadow->AddComponent<MeshRenderer>();
    KivoUtil::SetSimpleMeshRendererSettings(*renderer);
    renderer->setSharedMaterial(cardDefaultMaterial);
    // Drawn before the cards: at its card's depth it came after it and laid its frame over the face's edges.
    renderer->sortingOrder = KivoCard::DEFAULT_CARD_ORDER_IN_LAYER - 1;
    renderer->mesh = sharedShadowMesh;
    return KivoMeshComponents(sharedShadowMesh, renderer);
}

// Builds the geometry without pictures; they can follow through SetCardImage.
void KivoCardLoaderLogic::CreateCard(KivoCard& card, float widthHeightRatio, float height) {
    CreateCard(card, nullptr, nullptr, widthHeightRatio, height);
}

// Can be called again for the same card: the geometry is built only while the card has no
// renderer, and later calls just change pictures. A null face or back leaves that side as it was.
void KivoCardLoaderLogic::CreateCard(KivoCard& card, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                                     float widthHeightRatio, float height) {
    if (!card.cardComponents.renderer) {
        // The geometry has to be in place before SetCardImage, which writes into the card's
        // components.
        card.SetCardGeometry(CreateDoubleSidedQuad(card.node(), true));
        card.SetShadowGeometry(InstantiateCardShadowUnderSceneObject(card));
    }
    if (face) SetCardImage(card, KivoCard::Side::Front, face, widthHeightRatio, height);
    if (back) SetCardImage(card, KivoCard::Side::Back, back, widthHeightRatio, height);
}

// Width over height in texture pixels. On a 1000x800 texture a rectangle of 0.1 by 0.2 covers
// 100x160 pixels, giving 0.625. Without a texture or with a rectangle of no height the answer is
// 1, a square.
float KivoCardLoaderLogic::RatioOf(const Shared<Material>& material, Rect uvRect) {
    auto texture = material ? material->mainTexture() : nullptr;
    if (!texture || uvRect.height <= 0) return 1;
    return (uvRect.width * float(texture->width())) / (uvRect.height * float(texture->height()));
}

void KivoCardLoaderLogic::SetQuadImage(KivoMeshComponents& components, KivoCard::Side side,
                                       const Shared<Material>& material, Rect uvRect, float widthHeightRatio,
                                       float height) {
    // A 102x152 pixel sprite at height 1 with the default ratio of -1 becomes about 0.67 wide.
    float ratio = widthHeightRatio > 0 ? widthHeightRatio : RatioOf(material, uvRect);
    SetQuadImage(components, side, material, Vector2(ratio * height, height), uvRect);
}

// Rewrites one side of the mesh and keeps the other side's corners and texture coordinates.
// Without a mesh nothing happens.
void KivoCardLoaderLogic::SetQuadImage(KivoMeshComponents& components, KivoCard::Side side,
                                       const Shared<Material>& material, Vector2 size, Rect uvRect) {
    auto& mesh = components.filter;
    if (!mesh) return;
    // Half extents, as the quad is centred on its node: a size of 0.7 by 1 spans x from -0.35 to
    // 0.35 and y from -0.5 to 0.5.
    const float w = size.x / 2, h = size.y / 2;
    std::vector<Vector3> v = mesh->vertices();
    std::vector<Vector2> uv = mesh->uv(0);
    // The writes below index up to 7, so both lists need eight entries whatever the mesh held.
    v.resize(8);
    uv.resize(8);
    // Same corner order as the positions below; the two arrays are paired by index, so reordering
    // one alone would twist the picture.
    const Vector2 uvs[4] = {{uvRect.x, uvRect.y},
                            {uvRect.x, uvRect.y + uvRect.height},
                            {uvRect.x + uvRect.width, uvRect.y + uvRect.height},
                            {uvRect.x + uvRect.width, uvRect.y}};
    const int base = side == KivoCard::Side::Front ? 0 : 4;
    // The back is mirrored: the card turns about its vertical axis to show it.
    const float sx = side == KivoCard::Side::Front ? 1.0f : -1.0f;
    // For the back the first two corners, which carry the picture's left edge, lie at +w. Seen
    // from behind that is the left side, so the picture doesn't read mirrored.
    const Vector3 corners[4] = {{-w * sx, -h, 0}, {-w * sx, h, 0}, {w * sx, h, 0}, {w * sx, -h, 0}};
    for (int i = 0; i < 4; ++i) {
        v[size_t(base + i)] = corners[i];
        uv[size_t(base + i)] = uvs[i];
    }
    mesh->setVertices(v);
    mesh->setUV(0, uv);
    // The box is scaled against the picture: with a factor of 1.17 a card of 0.7 by 1 can be hit
    // over about 0.82 by 1.17. Both sides write the same box, so the side set last decides its
    // size.
    if (auto* box = components.GetCollider<BoxCollider>()) {
        box->size = Vector3(size.x * colliderScaleFactor, size.y * colliderScaleFactor, 1);
        box->isTrigger = true;
    }
    // A null material means the renderer keeps what it has.
    if (components.renderer && material) ApplyMaterialToSharedMaterials(components, material);
    // The corners have moved, so bounds computed from the old ones no longer fit.
    mesh->RecalculateBounds();
}

// Suits 1 to 4 give s, d, c and h; another value gives an empty letter. With a format of
// "Face_{0}{1}", suit 2 and rank 12 become "Face_d12". The packing step uses this too when it
// names faces to leave out, so both sides must build names alike.
std::string KivoCardLoaderLogic::FormatCardFaceName(KivoCard::Suit suit, KivoCard::Rank rank,
                                                    const std::string& nameFormat) {
    static constexpr const char* letters[] = {"s", "d", "c", "h"};
    const int s = int(suit);
    return Format(nameFormat, s >= 1 && s <= 4 ? letters[s - 1] : "", int(rank));
}

std::string KivoCardLoaderLogic::FormatCardFaceName(const KivoCard& card, const std::string& nameFormat) {
    return FormatCardFaceName(card.suit, card.rank, nameFormat);
}

// Puts the material into each slot of the renderer, so front and back draw with the same one.
void KivoCardLoaderLogic::ApplyMaterialToSharedMaterials(KivoMeshComponents& components,
                                                         const Shared<Material>& material) {
    auto* renderer = components.renderer.get();
    if (!renderer) return;
    // Works on a copy and assigns it back only when a slot differs, so re-applying the same
    // material leaves the renderer untouched.
    auto list = renderer->sharedMaterials;
    if (list.empty()) list.resize(1);
    bool changed = false;
    for (auto& m : list)
        if (m != material) m = material, changed = true;
    if (changed) renderer->sharedMaterials = std::move(list);
}

// The inner rectangle is given in fractions of the card, with y counted down from the top edge.
// Points with even indices are the outer corners, odd ones the inner corners. With a 1 by 1 card,
// no offset and an inner rectangle of 0.1, 0.1, 0.8, 0.8, the hole runs from -0.4 to 0.4 both
// ways.
void KivoCardLoaderLogic::UpdateSharedShadowMesh(const Shared<Material>& material, Vector2 offset, Rect inner,
                                                 Rect uvRect, float widthHeightRatio, float height) {
    if (!sharedShadowMesh) {
        sharedShadowMesh = Mesh::Create();
        sharedShadowMesh->name = "SharedShadowMesh";
    }
    const float ratio = widthHeightRatio > 0 ? widthHeightRatio : RatioOf(material, uvRect);
    const float W = ratio * height, H = height, ox = offset.x, oy = offset.y;
    const float ix = inner.x, iy = inner.y, iw = inner.width, ih = inner.height;
    const float u = uvRect.x, v = uvRect.y, uw = uvRect.width, vh = uvRect.height;
    Vector3 p[8];
    Vector2 t[8];
    p[0] = {ox - W / 2, oy + H / 2, 0}, t[0] = {u, v + vh};
    p[1] = {ox - W / 2 + ix * W, oy + H / 2 - iy * H, 0}, t[1] = {u + ix * uw, v + vh - iy * vh};
    p[2] = {ox - W / 2, oy - H / 2, 0}, t[2] = {u, v};
    // Texture v grows upward while the inner y counts downward, hence the subtraction: with iy 0.1
    // and ih 0.8 the hole's lower edge sits at 0.1 of the sprite's height.
    p[3] = {p[1].x, p[1].y - ih * H, 0}, t[3] = {u + ix * uw, v + vh * (1 - ih - iy)};
    p[4] = {ox + W / 2, oy - H / 2, 0}, t[4] = {u + uw, v};
    p[5] = {p[1].x + iw * W, p[3].y, 0}, t[5] = {u + ix * uw + iw * uw, t[3].y};
    p[6] = {ox + W / 2, oy + H / 2, 0}, t[6] = {u + uw, v + vh};
    p[7] = {p[5].x, p[1].y, 0}, t[7] = {t[5].x, t[1].y};
    // The ring is listed twice, the second row with opposite winding, so the shadow faces both
    // ways and shows when the card is turned. No triangle covers the middle.
    static constexpr uint32_t tris[] = {0, 1, 2, 1, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 7, 4, 7, 6, 0, 6, 1, 7, 1, 6,
                                        0, 2, 1, 1, 2, 3, 5, 3, 2, 5, 2, 4, 7, 5, 6, 6, 5, 4, 0, 7, 6, 0, 1, 7};
    auto& mesh = *sharedShadowMesh;
    // Refilled in place instead of replaced, because existing shadow renderers hold this very
    // object.
    mesh.Clear();
    mesh.setVertices(std::span<const Vector3>(p, 8));
    mesh.setUV(0, std::span<const Vector2>(t, 8));
    std::vector<Color> white(8, Color(1, 1, 1, 1));
    mesh.setColors(std::span<const Color>(white));
    mesh.setTriangles(tris);
    mesh.RecalculateBounds();
}

// The atlas logic

KivoCardAtlasLoaderLogic::KivoCardAtlasLoaderLogic(Shared<Material> cardMaterial, Shared<Material>, float colliderScale)
    : KivoCardLoaderLogic(std::move(cardMaterial), colliderScale) {}

// The sizes are stored in the statics, not in this instance.
KivoCardAtlasLoaderLogic::KivoCardAtlasLoaderLogic(Vector2 portraitSize, Vector2 landscapeSize,
                                                   Shared<Material> cardMaterial, Shared<Material> shadowMaterial,
                                                   float colliderScale)
    : KivoCardAtlasLoaderLogic(std::move(cardMaterial), std::move(shadowMaterial), colliderScale) {
    CardSizePortrait = portraitSize;
    CardSizeLandscape = landscapeSize;
}

// Rebuilds nothing by itself. The new sizes enter the validation code that the next LoadForLayout
// checks against.
void KivoCardAtlasLoaderLogic::SetCardTagetPixelSize(Vector2 portraitSize, Vector2 landscapeSize) {
    CardSizePortrait = portraitSize;
    CardSizeLandscape = landscapeSize;
}

// A name without the prefix is reported but still taken. DeleteAllSaveFiles finds atlas files by
// that prefix alone and would leave such a file on disk. Note the order: landscape comes before
// portrait.
void KivoCardAtlasLoaderLogic::SetAtlasFileNames(std::string landscapeName, std::string portraitName,
                                                 std::string sharedName) {
    for (const auto* n : {&landscapeName, &portraitName, &sharedName})
        if (!n->starts_with(ALL_FILENAMES_REQUIRED_PREFIX)) {
            KivoLogger::LogError("All atlas filenames must be prefaced with CardAtlas");
            break;
        }
    landscapeFilename = std::move(landscapeName);
    portraitFilename = std::move(portraitName);
    sharedFilename = std::move(sharedName);
}

// Anything that is neither the shared value nor portrait counts as landscape.
std::string KivoCardAtlasLoaderLogic::GetAtlasFileNameForOrientation(int orientation) const {
    if (orientation == sharedAtlasOrientation) return PersistentPath(sharedFilename);
    return PersistentPath(orientation == int(LayoutOrientations::Portrait) ? portraitFilename : landscapeFilename);
}

Vector2 KivoCardAtlasLoaderLogic::GetTargetCardSizeForOrientation(int orientation) {
    if (orientation == int(LayoutOrientations::Portrait)) return CardSizePortrait;
    // One pixel more each way sets the shared atlas's validation code apart from the landscape
    // one: 102x152 becomes 103x153.
    if (orientation == sharedAtlasOrientation) return Vector2(CardSizeLandscape.x + 1, CardSizeLandscape.y + 1);
    return CardSizeLandscape;
}

// Ties an atlas to the program version, the chosen designs and the card size, so a change in one
// of them yields a different code. A missing definition counts as 0: ids 7 and 3 without a shadow,
// for the shared atlas at default sizes, end in "-7-3-0-103x153".
std::string KivoCardAtlasLoaderLogic::GenerateValidationCode(int orientation, const KivoCardFaceDefinition* face,
                                                             const KivoCardBackDefinition* back,
                                                             const KivoCardShadowDefinition* shadow) {
    Vector2 size = GetTargetCardSizeForOrientation(orientation);
    return Format(ATLAS_VALIDATION_FORMAT, KivoUtil::versionFull(), face ? face->UniqueId() : 0,
                  back ? back->UniqueId() : 0, shadow ? shadow->UniqueId() : 0, RoundHalfEven(size.x),
                  RoundHalfEven(size.y));
}

// Asks both definitions for their folder under each size and compares the pairs. The folder
// depends on the static matchWidthHeight, so it is switched for the question and put back
// afterwards. A null definition gives an empty path both times and never causes a difference.
bool KivoCardAtlasLoaderLogic::AreLandscapeAndPortraitUsingSameAtlas(const KivoCardBackDefinition* back,
                                                                     const KivoCardFaceDefinition* face) {
    const Vector2 saved = KivoCardLayoutDefinition::matchWidthHeight;
    auto folders = [&](Vector2 size) {
        KivoCardLayoutDefinition::matchWidthHeight = size;
        return std::pair(back ? back->GetRelativeAssetBundlePath() : std::string(),
                         face ? face->GetRelativeAssetBundlePath() : std::string());
    };
    bool same = folders(CardSizeLandscape) == folders(CardSizePortrait);
    KivoCardLayoutDefinition::matchWidthHeight = saved;
    return same;
}

// Cards that got their picture from the atlas draw with this material, so swapping its texture
// reaches them all at once. Their rectangles still fit the old packing until the pictures are
// re-applied.
void KivoCardAtlasLoaderLogic::UseAtlasTexture() {
    if (cardDefaultMaterial) cardDefaultMaterial->setMainTexture(cardAtlas.atlasTexture);
}

// Goes from the cheapest source to the dearest: memory, file, fresh render. When the atlas in
// memory already fits, nothing changes and neither onConfigured nor onCardAtlasChanged is called.
void KivoCardAtlasLoaderLogic::LoadForLayout(int orientation, KivoCardFaceDefinition* face,
                                             KivoCardBackDefinition* back, KivoCardShadowDefinition* shadow,
                                             KivoCustomCardImageDefinition* customImage,
                                             const OnConfigured& onConfigured) {
    // Set before anything else because Configure reads it to decide which atlas to render last.
    currentOrientation = orientation;
    // When both orientations read the same folders, one shared atlas with its own file name and
    // code stands in for the two.
    const int o = AreLandscapeAndPortraitUsingSameAtlas(back, face) ? sharedAtlasOrientation : orientation;
    if (cardDefaultMaterial && cardDefaultMaterial->mainTexture() && cardAtlas.atlasTexture &&
        cardAtlas.Validate(GenerateValidationCode(o, face, back, shadow)))
        return;
    if (LoadAtlasFromFile(o, face, back, shadow)) {
        // The material must show the new texture before the callbacks run, since listeners
        // re-apply pictures from it.
        UseAtlasTexture();
        if (onConfigured) onConfigured(true);
        onCardAtlasChanged();
        return;
    }
    Configure(face, back, shadow, customImage, onConfigured);
}

// Runs the normal load under a flag, then undoes its visible effect. The loader's one cardAtlas is
// used for this and disposed at the end, even if it held the atlas on screen, so LoadForLayout has
// to run before sprites are applied again.
void KivoCardAtlasLoaderLogic::RenderAheadForLayout(int orientation, KivoCardFaceDefinition* face,
                                                    KivoCardBackDefinition* back, KivoCardShadowDefinition* shadow) {
    // Nothing draws an atlas rendered ahead: it does not go up to the GPU, and the material
    // keeps what it showed.
    const Shared<Texture> shown = cardDefaultMaterial ? cardDefaultMaterial->mainTexture() : nullptr;
    // Read by GenerateAtlasForOrientationAndSave. It is cleared on an exception too, or later
    // ordinary loads would render without a texture to draw from.
    rendersAhead_ = true;
    try {
        LoadForLayout(orientation, face, back, shadow, nullptr, nullptr);
    } catch (...) {
        rendersAhead_ = false;
        throw;
    }
    rendersAhead_ = false;
    // LoadForLayout has put the atlas's texture into the material by now.
    if (cardDefaultMaterial) cardDefaultMaterial->setMainTexture(shown);
    DisposeAtlas();
}

// Renders without looking for a saved file; LoadForLayout does that beforehand. With separate
// atlases it makes both, so a later turn of the device can load the other one from disk.
void KivoCardAtlasLoaderLogic::Configure(KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                                         KivoCardShadowDefinition* shadow, KivoCustomCardImageDefinition* customImage,
                                         const OnConfigured& onConfigured) {
    const int landscape = int(LayoutOrientations::Landscape), portrait = int(LayoutOrientations::Portrait);
    if (AreLandscapeAndPortraitUsingSameAtlas(back, face)) {
        GenerateAtlasForOrientationAndSave(sharedAtlasOrientation, face, back, shadow, customImage);
    } else {
        // The current orientation last, so its atlas is the one left in memory.
        const bool inLandscape = currentOrientation == landscape;
        GenerateAtlasForOrientationAndSave(inLandscape ? portrait : landscape, face, back, shadow, customImage);
        GenerateAtlasForOrientationAndSave(inLandscape ? landscape : portrait, face, back, shadow, customImage);
    }
    UseAtlasTexture();
    if (onConfigured) onConfigured(true);
    onCardAtlasChanged();
}

void KivoCardAtlasLoaderLogic::GenerateAtlasForOrientationAndSave(int orientation, KivoCardFaceDefinition* face,
                                                                  KivoCardBackDefinition* back,
                                                                  KivoCardShadowDefinition* shadow,
                                                                  KivoCustomCardImageDefinition* customImage) {
    // Has to come before the resources are read, as their folders follow this size. Unlike in
    // AreLandscapeAndPortraitUsingSameAtlas, the value stays set afterwards.
    KivoCardLayoutDefinition::matchWidthHeight = GetTargetCardSizeForOrientation(orientation);
    // Faces that no card shows (it shows another's) take no room, plain or trump.
    std::unordered_set<std::string> unshown;
    if (face)
        for (int suit = 1; suit <= 4; ++suit)
            for (KivoCard::Rank rank : KivoCard::allRanks)
                if (FaceRankFor(rank) != rank) {
                    // If FaceRankFor sends rank 3 to rank 7, the rank 3 face of each suit is
                    // dropped along with its "_T" twin. SetCardImage asks for names through the
                    // same mapping and so never looks for them.
                    const std::string name = FormatCardFaceName(KivoCard::Suit(suit), rank, face->resourceName);
                    unshown.insert(name);
                    unshown.insert(name + "_T");
                }
    // LoadAtlasFromFile builds its code from the same inputs, which is how a later start
    // recognises the saved file.
    const std::string validation = GenerateValidationCode(orientation, face, back, shadow);
    const std::vector<KivoResourceDefinition*> resources{face, back, shadow, customImage};
    // Two separate questions: packs decides whether a picture gets room in the atlas, draws
    // whether its pixels are put there. An empty draws sets no such limit.
    auto packs = [&](const std::string& name) { return !unshown.contains(name); };
    std::function<bool(const std::string&)> draws;
    if (!drawsTrumpFaces) draws = [](const std::string& name) { return !name.ends_with("_T"); };
    // An atlas rendered ahead is only saved: its rows go straight into its file.
    std::optional<KivoPackedPng> png;
    // Whether png holds a value tells the steps below which kind of atlas they have.
    if (rendersAhead_)
        png = cardAtlas.RegeneratePngFromAssetBundleInPath(validation, resources, packs, draws);
    else
        cardAtlas.RegenerateAltasFromAssetBundleInPath(nullptr, validation, resources, packs, draws);
    // Moves the packed image out of png, so it may run only once and after the validity check,
    // which still needs png.
    auto save = [&] {
        // A full or read-only folder must not stop the game: the atlas works from memory.
        const auto path = GetAtlasFileNameForOrientation(orientation);
        if (!(png ? cardAtlas.SaveToFile(path, std::move(*png)) : cardAtlas.SaveToFile(path, !rendersAhead_)))
            KivoLogger::LogErrorFormat("Unable to save the card atlas to {0}; it is used from memory", path);
    };
    // Without the opt-in the atlas is saved unchecked.
    if (!KivoCardLoader::optInInvalidAtlasDetection) {
        save();
        return;
    }
    // Saving comes after the check, so an atlas that fails is not written here and can't be picked
    // up from disk on a later start.
    if (png ? IsAtlasPngValid(*png) : IsAtlasValid()) {
        if (KivoCardLoader::generatingCardAtlasNumberOfAttemptedRetries > 0)
            KivoLogger::LogErrorFormatAsException("Fixed Invalid Card Atlas: retries {0}.",
                                                  KivoCardLoader::generatingCardAtlasNumberOfAttemptedRetries);
        save();
        return;
    }
    // This method doesn't retry itself; it leaves the request and its time in KivoCardLoader's
    // static fields.
    KivoCardLoader::needsRetryOfGeneratingCardAtlas = true;
    KivoLogger::LogErrorFormatAsException("Invalid Card Atlas: retries {0}.",
                                          KivoCardLoader::generatingCardAtlasNumberOfAttemptedRetries);
    KivoCardLoader::timeStampOfLastInvalidCardAtlasGeneration = float(Time::realtimeSinceStartup());
}

namespace {

// The size and content checks of an atlas of that size, whose alphas `anyAlpha` offers in turn
// until one of them answers true.
template <class AnyAlpha>
bool AtlasLooksValid(int width, int height, bool readable, AnyAlpha anyAlpha) {
    const int threshold = KivoCardLoader::CARD_ATLAS_VALIDITY_RESOLUTION_THRESHOLD;
    // One short side is enough to fail.
    if (width < threshold || height < threshold) {
        KivoLogger::LogErrorFormat(
            "Card Atlas Invalid - DETAILS: texture is too small! ({0}x{1}) has side(s) below threshold of {2}.", width,
            height, threshold);
        KivoLogger::LogErrorFormatAsException("Card Atlas Invalid: texture is too small!");
        return false;
    }
    // Contents that can't be read prove nothing against the atlas, so it is logged and accepted.
    if (!readable) {
        KivoLogger::LogErrorFormatAsException(
            "Card Atlas Invalid: Failed to check atlas contents due to unreadable texture.");
        return true;
    }
    // A sound atlas is expected to have at least one fully clear and one fully opaque pixel.
    // Alphas 0, 128, 255 answer false, false, true; a texture filled with 255 never gets there and
    // fails.
    bool transparent = false, opaque = false;
    // The flags are captured by reference: the callback is passed on by value, yet the log line
    // below still sees what its copies found.
    auto look = [&](uint8_t alpha) {
        transparent = transparent || alpha == 0;
        opaque = opaque || alpha == 255;
        return transparent && opaque;
    };
    if (anyAlpha(look)) return true;
    KivoLogger::LogErrorFormat("Card Atlas Invalid - DETAILS: hasFullyTransparentPixel:{0}, hasFullyOpaquePixel:{1}",
                               transparent ? "T" : "F", opaque ? "T" : "F");
    KivoLogger::LogErrorFormatAsException("Card Atlas Invalid: content checks failed!");
    return false;
}

}  // namespace

bool KivoCardAtlasLoaderLogic::IsAtlasValid() {
    const auto& texture = cardAtlas.atlasTexture;
    if (!texture) {
        KivoLogger::LogErrorFormatAsException("Card Atlas Invalid: null atlas or atlas texture.");
        return false;
    }
    return AtlasLooksValid(texture->width(), texture->height(), texture->isReadable(), [&](auto look) {
        // An RGBA atlas is looked at where it lies: a copy of its megabytes would add to the start's peak.
        if (texture->format() == TextureFormat::RGBA32) {
            const auto& raw = texture->rawData();
            // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. The
            // scan stops as soon as both kinds have been seen.
            for (size_t i = 3; i < raw.size(); i += 4)
                if (look(raw[i])) return true;
        } else {
            for (const auto& px : texture->GetPixels32())
                if (look(px.a)) return true;
        }
        return false;
    });
}

// No texture exists here, so the two flags gathered in the png stand in for its pixels.
bool KivoCardAtlasLoaderLogic::IsAtlasPngValid(const KivoPackedPng& png) {
    return AtlasLooksValid(png.width, png.height, true, [&](auto look) {
        // The last call's answer counts, as the flags behind look add up. With both kinds present
        // the first call gives false and the second true; with one kind alone the result stays
        // false.
        bool both = false;
        if (png.anyClear) both = look(uint8_t(0));
        if (png.anyOpaque) both = look(uint8_t(255));
        return both;
    });
}

// File name and code must come from the same orientation value; pass the shared one when both
// layouts use one atlas.
bool KivoCardAtlasLoaderLogic::LoadAtlasFromFile(int orientation, KivoCardFaceDefinition* face,
                                                 KivoCardBackDefinition* back, KivoCardShadowDefinition* shadow) {
    return cardAtlas.LoadFromFile(GetAtlasFileNameForOrientation(orientation),
                                  GenerateValidationCode(orientation, face, back, shadow));
}

bool KivoCardAtlasLoaderLogic::DoestAtlasFileExist(int orientation, KivoCardFaceDefinition* face,
                                                   KivoCardBackDefinition* back, KivoCardShadowDefinition* shadow) {
    return cardAtlas.DoesFileExist(GetAtlasFileNameForOrientation(orientation),
                                   GenerateValidationCode(orientation, face, back, shadow));
}

// A miss changes nothing on the card and is not logged, leaving the caller to decide whether it
// matters.
bool KivoCardAtlasLoaderLogic::ApplySprite(KivoCard& card, KivoCard::Side side, const std::string& spriteName,
                                           float widthHeightRatio, float height) {
    if (!cardAtlas.ContainsSprite(spriteName)) return false;
    const KivoAtlasSprite* sprite = cardAtlas.Item(spriteName);
    SetQuadImage(card.cardComponents, side, cardDefaultMaterial, sprite->spriteRect, widthHeightRatio, height);
    return true;
}

void KivoCardAtlasLoaderLogic::SetCardImage(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition,
                                            float widthHeightRatio, float height) {
    if (!definition) return;
    // A front needs the card's suit and rank filled into the name, with the rank going through
    // FaceRankFor because unshown faces are not packed. A back is one picture for all cards, named
    // directly.
    std::string name = side == KivoCard::Side::Front
                           ? FormatCardFaceName(card.suit, FaceRankFor(card.rank), definition->resourceName)
                           : definition->resourceName;
    // The card keeps its previous picture on a miss.
    if (!ApplySprite(card, side, name, widthHeightRatio, height))
        KivoLogger::LogErrorFormatAsException("SetCardImage FAILED: missing card path {0}, skipped", name);
}

// Takes the resource name as it stands for either side, with no suit or rank filled in, and passes
// over a missing sprite silently.
void KivoCardAtlasLoaderLogic::SetCardImageWithResourceName(KivoCard& card, KivoCard::Side side,
                                                            KivoCardDefinition* definition, float widthHeightRatio,
                                                            float height) {
    if (!definition) return;
    ApplySprite(card, side, definition->resourceName, widthHeightRatio, height);
}

// One call updates the shadows of all cards, as they share the mesh. Without a layout or sprite
// the mesh keeps its former shape.
void KivoCardAtlasLoaderLogic::UpdateSharedCardShadowMesh(KivoCardShadowDefinition* shadowDefinition,
                                                          float widthHeightRatio, float height) {
    if (!shadowDefinition) return;
    const KivoLayout* current = KivoResourceLayouts::Current();
    // With no current layout a default one is asked for instead.
    const auto* layout = shadowDefinition->GetLayoutForType(current ? *current : KivoLayout());
    if (!layout || !cardAtlas.ContainsSprite(shadowDefinition->resourceName)) return;
    const KivoAtlasSprite* sprite = cardAtlas.Item(shadowDefinition->resourceName);
    UpdateSharedShadowMesh(cardDefaultMaterial, Vector2(layout->posOffset.x, layout->posOffset.y),
                           layout->emptyMiddlePercent, sprite->spriteRect, widthHeightRatio, height);
}

// Hands out the whole atlas texture, so the caller must apply uvRect to show just this picture.
bool KivoCardAtlasLoaderLogic::GetRawCardData(const std::string& resourceName, Shared<Texture>& texture, Rect& uvRect) {
    if (!cardAtlas.ContainsSprite(resourceName))
        return KivoCardLoaderLogic::GetRawCardData(resourceName, texture, uvRect);
    texture = cardAtlas.atlasTexture;
    uvRect = cardAtlas.Item(resourceName)->spriteRect;
    return true;
}

// Looks at the names directly in the storage root, not in subfolders, and removes those with the
// atlas prefix. An atlas already in memory is not affected.
void KivoCardAtlasLoaderLogic::DeleteAllSaveFiles() {
    Files* files = Files::current();
    if (!files) return;
    std::error_code ec;
    std::filesystem::directory_iterator it(files->root(), ec), end;
    if (ec) {
        KivoLogger::LogErrorFormat("KivoAtlasLoaderLogic - Unable to get files in persistentDataPath, Reason {0}",
                                   ec.message());
        return;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->path().filename().string().starts_with(ALL_FILENAMES_REQUIRED_PREFIX)) continue;
        std::error_code ignored;
        // A file that can't be removed is passed over so that the rest are still tried.
        std::filesystem::remove(it->path(), ignored);
    }
}
