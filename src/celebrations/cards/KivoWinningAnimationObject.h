#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "engine/base/EnumNames.h"
#include "engine/scene/DataAsset.h"
#include "util/assets/KivoAssetDefinitions.h"
#include "util/containers/KivoWeightedList.h"

class AnimationClip;
class Shader;
class Texture;

/// One card celebration the app can show: its kind, the values its constructor takes, its weight
/// in the random pick and its icon. Its name (`name()`, the asset's file name) names the
/// celebration in the collection, in unlocks and in analytics. `GetWinningAnimation` builds one.
class KivoWinningAnimationObject : public DataAsset, public KivoIWeightedItem {
    CORVANE_OBJECT(KivoWinningAnimationObject, DataAsset)
  public:
    // The numbers are stored in assets.
    enum class AnimType : int32_t {
        HARD_CODED = 0,
        PATH_SHAPE = 1,
        SVG_LEGACY = 2,
        MODEL_3D = 3,
        SVG_PATH = 4,
        PARTICLES = 5,
        RIGGED_3D_MODEL = 6,
        MULTIPLE_RIGGED_3D_MODELS = 7,
        SVG = 8,
    };
    enum class HardCodedAnimType : int32_t {
        PATH_Z = 0,
        PATH_EIGHT = 1,
        PATH_SQUARE = 2,
        OUTSIDE_CYLINDER = 3,
        INSIDE_CYLINDER = 4,
        BOUNCE_TRAILS_SEPARATE = 5,
        BOUNCE_TRAILS = 6,
        FLAG = 7,
        BOUNCING_BALLS = 8,
        GEARS = 9,
        NESTED_CIRCLES = 10,
        HOUSE_OF_CARDS = 11,
        FALL_DOWN = 12,
        FALL_ZIGZAG = 13,
        FANS = 14,
        SQUARE_ZOOM_IN = 15,
        BOUNCE = 16,
        RANDOM_POINTS = 17,
        RANDOM_ZOOM_OUT = 18,
        SPIDER = 19,
        SIMPLE_FORTRESS = 20,
        FORTRESS_COLLAPSE = 21,
        SPACE_INVADERS = 22,
        PACMAN = 23,
        BREAKOUT = 24,
        SATURN = 25,
        SIMPLE_PARTICLE_EXPLOSION = 26,
    };

    /// What every constructor receives besides the asset's own values.
    struct BuildArgs {
        const KivoWinningAnimationBase::Foundations& foundationStacks;
        Ref<KivoDeck> deck;
        Rect playfieldRect;
        Rect screenRect;
        Rect cardRect;
    };
    using Builder =
        std::function<Shared<KivoWinningAnimationBase>(const KivoWinningAnimationObject&, const BuildArgs&)>;
    /// The builder of a kind made from the build arguments alone.
    template <class T>
    static Builder PlainBuilder() {
        return [](const KivoWinningAnimationObject&, const BuildArgs& a) -> Shared<KivoWinningAnimationBase> {
            return MakeShared<T>(a.deck, a.playfieldRect, a.screenRect, a.cardRect);
        };
    }

    /// Each celebration family registers the kinds it builds, from its own source file.
    static void RegisterAnimType(AnimType type, Builder builder);
    static void RegisterHardCodedAnimType(HardCodedAnimType type, Builder builder);
    static bool IsBuilt(AnimType type, HardCodedAnimType hardCoded);

    AnimType animType = AnimType::HARD_CODED;
    HardCodedAnimType hardCodedAnimType = HardCodedAnimType::PATH_Z;
    int _weight = 10;
    bool requiresFoundationStack = false;
    int sideCount = 0;
    int skipCount = 1;
    KivoStringBackedTextureAsset winningAnimationIconPath;
    /// Content path of the drawing or model text the data-driven kinds read.
    std::string textAsset;
    float stepSpeedFactor = 0;
    bool cardsAlignWithPath = false;
    Shared<Shader> cardShader;
    KivoStringBackedSceneObjectAsset prefabToInstantiate;
    std::string cardLayerName;
    float particleDuration = 0;
    float particleCancelDuration = 0;
    bool ignoreAnimationDelay = false;
    bool shrinkAtEnd = false;
    Shared<AnimationClip> animationToPlay;
    float loopAnimationForTime = 0;
    float modelYRotation = 0;
    Shared<KivoWinningAnimationObject> leftWinningAnimationObject;
    Shared<KivoWinningAnimationObject> rightWinningAnimationObject;
    float cameraSensorSize = 1.8f;

    int weight() const override { return _weight; }
    void setWeight(int value) { _weight = value; }
    /// Loaded anew at every read.
    Shared<Texture> winningAnimationIcon() const;

    /// A new celebration, built but neither initialised nor started; never null.
    Shared<KivoWinningAnimationBase> GetWinningAnimation(const KivoWinningAnimationBase::Foundations& foundationStacks,
                                                         Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                         Rect argScreenRect, Rect argCardRect) const;
    Shared<KivoWinningAnimationBase> GetWinningAnimation(Ref<KivoDeck> argDeck, Rect argPlayfieldRect,
                                                         Rect argScreenRect, Rect argCardRect) const;
};

ENUM_NAMES(KivoWinningAnimationObject::AnimType, HARD_CODED, PATH_SHAPE, SVG_LEGACY, MODEL_3D, SVG_PATH, PARTICLES,
           RIGGED_3D_MODEL, MULTIPLE_RIGGED_3D_MODELS, SVG)
ENUM_NAMES(KivoWinningAnimationObject::HardCodedAnimType, PATH_Z, PATH_EIGHT, PATH_SQUARE, OUTSIDE_CYLINDER,
           INSIDE_CYLINDER, BOUNCE_TRAILS_SEPARATE, BOUNCE_TRAILS, FLAG, BOUNCING_BALLS, GEARS, NESTED_CIRCLES,
           HOUSE_OF_CARDS, FALL_DOWN, FALL_ZIGZAG, FANS, SQUARE_ZOOM_IN, BOUNCE, RANDOM_POINTS, RANDOM_ZOOM_OUT, SPIDER,
           SIMPLE_FORTRESS, FORTRESS_COLLAPSE, SPACE_INVADERS, PACMAN, BREAKOUT, SATURN, SIMPLE_PARTICLE_EXPLOSION)

/// Registers builders at start-up: `static KivoWinningAnimationRegistration reg{[] { ... }};`.
struct KivoWinningAnimationRegistration {
    explicit KivoWinningAnimationRegistration(void (*registerKinds)()) { registerKinds(); }
};
