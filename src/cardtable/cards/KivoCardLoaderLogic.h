#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "cardtable/cards/KivoAtlas.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoMeshComponents.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/scene/Event.h"

class KivoCardBackDefinition;
class KivoCardDefinition;
class KivoCardFaceDefinition;
class KivoCardShadowDefinition;
class KivoCustomCardImageDefinition;
class Material;
class Mesh;
class Node;

/// Builds card meshes and their shared shadow, and writes a picture's rectangle into a card side.
class KivoCardLoaderLogic {
  public:
    using OnConfigured = std::function<void(bool)>;
    static constexpr int NUMBER_OF_FACES = 2;
    static constexpr int VERTS_PER_FACE = 4;
    static constexpr float DEFAULT_CARD_HEIGHT = 1.0f;
    static constexpr Rect DEFAULT_CARD_RECT{0, 0, 1, 1};
    static const std::array<Vector3, 8> CARD_DEFAULT_VERTICES;
    static const std::array<Vector3, 8> CARD_DEFAULT_NORMALS;
    static const std::array<Color, 8> CARD_DEFAULT_COLORS;
    static const std::array<Vector2, 8> CARD_DEFAULT_UVS;
    static const std::array<uint32_t, 12> CARD_TRIANGLES;

    Shared<Material> cardDefaultMaterial;
    float colliderScaleFactor = 1.17f;
    /// Raised when the atlas texture changed; the game logic re-applies pictures then.
    Multicast<void()> onCardAtlasChanged;
    Shared<Mesh> sharedShadowMesh;

    KivoCardLoaderLogic(Shared<Material> cardMaterial, float colliderScale);
    virtual ~KivoCardLoaderLogic();

    virtual void Configure(KivoCardFaceDefinition* face, KivoCardBackDefinition* back, KivoCardShadowDefinition* shadow,
                           KivoCustomCardImageDefinition* customImage, const OnConfigured& onConfigured) {}
    virtual void LoadForLayout(int orientation, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                               KivoCardShadowDefinition* shadow, KivoCustomCardImageDefinition* customImage,
                               const OnConfigured& onConfigured) = 0;
    virtual void SetCardImage(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition,
                              float widthHeightRatio = -1, float height = 1) = 0;
    virtual void SetCardImageWithResourceName(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition,
                                              float widthHeightRatio = -1, float height = 1) = 0;
    virtual void SetCardTagetPixelSize(Vector2 portraitSize, Vector2 landscapeSize) = 0;
    /// The atlas texture and a sprite's rectangle; no texture and an empty rectangle without it.
    virtual bool GetRawCardData(const std::string& resourceName, Shared<Texture>& texture, Rect& uvRect);
    virtual void SetQuadImage(KivoMeshComponents& components, KivoCard::Side side, const Shared<Material>& material,
                              Vector2 size, Rect uvRect);
    virtual void UpdateSharedCardShadowMesh(KivoCardShadowDefinition* shadowDefinition, float widthHeightRatio = -1,
                                            float height = 1) = 0;

    void CreateCard(KivoCard& card, float widthHeightRatio = -1, float height = 1);
    void CreateCard(KivoCard& card, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                    float widthHeightRatio = -1, float height = 1);
    KivoMeshComponents CreateDoubleSidedQuad(Node& node, bool attachCollider = false);
    static Shared<Mesh> CreateCardMesh();
    KivoMeshComponents InstantiateCardShadowUnderSceneObject(KivoCard& card);
    /// A ratio of 0 or less is taken from the picture.
    void SetQuadImage(KivoMeshComponents& components, KivoCard::Side side, const Shared<Material>& material,
                      Rect uvRect, float widthHeightRatio, float height);
    /// The rank whose face a card of `rank` shows: itself, unless the game never deals it and its
    /// atlas leaves that face out.
    virtual KivoCard::Rank FaceRankFor(KivoCard::Rank rank) const { return rank; }
    /// The format filled with the suit's lower-case letter and the rank number.
    static std::string FormatCardFaceName(const KivoCard& card, const std::string& nameFormat);
    static std::string FormatCardFaceName(KivoCard::Suit suit, KivoCard::Rank rank, const std::string& nameFormat);
    static void ApplyMaterialToSharedMaterials(KivoMeshComponents& components, const Shared<Material>& material);
    /// The frame around the card with an empty middle that every shadow draws.
    void UpdateSharedShadowMesh(const Shared<Material>& material, Vector2 shadowOffset, Rect innerRectPercent,
                                Rect uvRect, float widthHeightRatio = -1, float height = 1);

  protected:
    static float RatioOf(const Shared<Material>& material, Rect uvRect);
};

/// Packs every picture of the chosen design into one atlas per orientation, keeps it on disk
/// and maps cards to their rectangles.
class KivoCardAtlasLoaderLogic : public KivoCardLoaderLogic {
  public:
    static constexpr const char* ALL_FILENAMES_REQUIRED_PREFIX = "CardAtlas";
    static constexpr const char* PORTRAIT_FILENAME = "CardAtlasPortrait.png";
    static constexpr const char* LANDSCAPE_FILENAME = "CardAtlasLandscape.png";
    static constexpr const char* SHARED_FILENAME = "CardAtlas.png";
    static constexpr const char* ATLAS_VALIDATION_FORMAT = "{0}-{1}-{2}-{3}-{4}x{5}";
    static constexpr int sharedAtlasOrientation = 3;

    KivoAtlas cardAtlas;
    std::string portraitFilename = PORTRAIT_FILENAME;
    std::string landscapeFilename = LANDSCAPE_FILENAME;
    std::string sharedFilename = SHARED_FILENAME;
    int currentOrientation = 1;
    /// Whether the atlas draws the trump-marked faces ("_T"): for cards that never show them
    /// their room is left clear and their pictures are not read. The others keep their places.
    bool drawsTrumpFaces = true;
    static Vector2 CardSizePortrait;
    static Vector2 CardSizeLandscape;

    KivoCardAtlasLoaderLogic(Shared<Material> cardMaterial, Shared<Material> shadowMaterial, float colliderScale);
    KivoCardAtlasLoaderLogic(Vector2 portraitSize, Vector2 landscapeSize, Shared<Material> cardMaterial,
                             Shared<Material> shadowMaterial, float colliderScale);

    void SetCardTagetPixelSize(Vector2 portraitSize, Vector2 landscapeSize) override;
    void SetAtlasFileNames(std::string landscapeName, std::string portraitName, std::string sharedName);
    std::string GetAtlasFileNameForOrientation(int orientation) const;
    static Vector2 GetTargetCardSizeForOrientation(int orientation);
    static std::string GenerateValidationCode(int orientation, const KivoCardFaceDefinition* face,
                                              const KivoCardBackDefinition* back,
                                              const KivoCardShadowDefinition* shadow);
    static bool AreLandscapeAndPortraitUsingSameAtlas(const KivoCardBackDefinition* back,
                                                      const KivoCardFaceDefinition* face);

    void LoadForLayout(int orientation, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                       KivoCardShadowDefinition* shadow, KivoCustomCardImageDefinition* customImage,
                       const OnConfigured& onConfigured) override;
    void Configure(KivoCardFaceDefinition* face, KivoCardBackDefinition* back, KivoCardShadowDefinition* shadow,
                   KivoCustomCardImageDefinition* customImage, const OnConfigured& onConfigured) override;
    void GenerateAtlasForOrientationAndSave(int orientation, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                                            KivoCardShadowDefinition* shadow,
                                            KivoCustomCardImageDefinition* customImage);
    bool IsAtlasValid();
    /// IsAtlasValid of an atlas that is only saved, from its file's alphas.
    static bool IsAtlasPngValid(const KivoPackedPng& png);
    bool LoadAtlasFromFile(int orientation, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                           KivoCardShadowDefinition* shadow);
    bool DoestAtlasFileExist(int orientation, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                             KivoCardShadowDefinition* shadow);

    void SetCardImage(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition, float widthHeightRatio = -1,
                      float height = 1) override;
    void SetCardImageWithResourceName(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition,
                                      float widthHeightRatio = -1, float height = 1) override;
    void UpdateSharedCardShadowMesh(KivoCardShadowDefinition* shadowDefinition, float widthHeightRatio = -1,
                                    float height = 1) override;
    bool GetRawCardData(const std::string& resourceName, Shared<Texture>& texture, Rect& uvRect) override;
    void DisposeAtlas() { cardAtlas.Dispose(); }
    /// Renders and saves the atlas of a layout when no file holds it, and keeps none of it: the
    /// next load reads the file.
    void RenderAheadForLayout(int orientation, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                              KivoCardShadowDefinition* shadow);
    static void DeleteAllSaveFiles();

  protected:
    /// Puts a sprite on a card side; false when the atlas lacks it.
    bool ApplySprite(KivoCard& card, KivoCard::Side side, const std::string& spriteName, float widthHeightRatio,
                     float height);
    void UseAtlasTexture();

  private:
    bool rendersAhead_ = false;
};
