/*
 * Declares the loader through which cards get their meshes and pictures. An owner sets the
 * materials and collider scale, calls Init to create the logic, and then configures designs and
 * creates cards through it. The retry state is static, so it belongs to the whole program and
 * outlives any single loader.
 */
#pragma once
#include <functional>
#include <memory>

#include "cardtable/cards/KivoCard.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"

// Declared by name only, which keeps the loader logic and the definitions out of each file that
// includes this header.
class KivoCardAtlasLoaderLogic;
class KivoCardBackDefinition;
class KivoCardDefinition;
class KivoCardFaceDefinition;
class KivoCardShadowDefinition;
class KivoCustomCardImageDefinition;
class Material;
class Texture;

/// The facade the game manager owns: makes the loader logic, forwards to it, and holds the
/// invalid-atlas retry state.
class KivoCardLoader {
  public:
    using OnConfigured = std::function<void(bool)>;
    /// Reference card sizes of the 1x, 2x and 3x picture folders, in pixels.
    static constexpr Vector2 CARDSIZE_1X{67, 100};
    // The larger sizes are not exact multiples of the first: doubling 67 x 100 would give 134 x
    // 200. All three keep a width to height ratio of about 0.67.
    static constexpr Vector2 CARDSIZE_2X{102, 152};
    static constexpr Vector2 CARDSIZE_3X{188, 280};
    // The longer wait belongs to the last try, so raising this to 4 would move it from the third
    // try to the fourth.
    static constexpr int GENERATING_CARD_ATLAS_MAX_RETRIES = 3;
    static constexpr float GENERATING_CARD_ATLAS_MIN_SECONDS_BETWEEN_RETRIES = 1.0f;
    static constexpr float GENERATING_CARD_ATLAS_LAST_ATTEMPT_SECONDS_BETWEEN_RETRIES = 3.0f;
    static constexpr int CARD_ATLAS_VALIDITY_RESOLUTION_THRESHOLD = 64;

    // Off by default, and while it is off the retry check answers false whatever the other three
    // values hold.
    static inline bool optInInvalidAtlasDetection = false;
    static inline bool needsRetryOfGeneratingCardAtlas = false;
    static inline float timeStampOfLastInvalidCardAtlasGeneration = 0;
    static inline int generatingCardAtlasNumberOfAttemptedRetries = 0;

    Shared<Material> cardDefaultMaterial;
    Shared<Material> cardShadowMaterial;
    float colliderScaleFactor = 1.17f;
    // Null until Init, which is why each forwarding method tests it first.
    std::unique_ptr<KivoCardAtlasLoaderLogic> loaderLogic;

    KivoCardLoader();
    virtual ~KivoCardLoader();

    virtual void Init(Vector2 portraitCardSize, Vector2 landscapeCardSize);
    void SetTargetPixelSize(Vector2 portraitCardSize, Vector2 landscapeCardSize);
    void Configure(KivoCardFaceDefinition* face, KivoCardBackDefinition* back, KivoCardShadowDefinition* shadow,
                   const OnConfigured& onConfigured,
                   KivoCustomCardImageDefinition* customCardImageDefinition = nullptr);
    void LoadForLayout(int orientation, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                       KivoCardShadowDefinition* shadow, const OnConfigured& onConfigured,
                       KivoCustomCardImageDefinition* customCardImageDefinition = nullptr);
    // The defaults, a ratio of -1 and a height of 1, are passed to the logic unchanged; this class
    // does not interpret them.
    void CreateCard(KivoCard& card, float widthHeightRatio = -1, float height = 1);
    void CreateCard(KivoCard& card, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                    float widthHeightRatio = -1, float height = 1);
    void SetCardImage(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition, float widthHeightRatio = -1,
                      float height = 1);
    void SetCardImageWithResourceName(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition,
                                      float widthHeightRatio = -1, float height = 1);
    void UpdateShadowMesh(KivoCardShadowDefinition* shadowDefinition, float widthHeightRatio = -1, float height = 1);
    /// Listeners of the logic's atlas change; nothing happens before Init.
    void AddOnCardAtlasChanged(Delegate<void()> listener);
    void RemoveOnCardAtlasChanged(const Delegate<void()>& listener);
    // The texture and rectangle are overwritten even when the answer is false, so do not pass in
    // values that are still needed.
    bool GetRawFrontImage(KivoCard::Suit suit, KivoCard::Rank rank, KivoCardFaceDefinition* face,
                          Shared<Texture>& texture, Rect& uvRect);
    bool GetRawBackImage(KivoCardBackDefinition* back, Shared<Texture>& texture, Rect& uvRect);
    // Changes only the switch. The try count and time stamp stay as they were, so turning
    // detection on again does not grant new tries.
    static void optInInvisibleCardDetection(bool value) { optInInvalidAtlasDetection = value; }
    /// Asked every frame; true when a blank atlas should be built again now.
    static bool CheckIfShouldRetryGeneratingAtlasToFixInvalidTexture();
};
