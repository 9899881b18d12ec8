#pragma once
#include <vector>

#include "celebrations/cards/KivoWinningAnimationBase.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Behaviour.h"
#include "util/assets/KivoAssetDefinitions.h"

class Camera;
class KivoCard;
class KivoCardStack;
class Material;
class Mesh;
class RenderTarget;
class Template;

/// Stamps the cards it tracks into an image that is never cleared while it lives, every so often,
/// and shows that image through its camera: moving cards leave trails of copies. Sits on the
/// trail template's root; tracked cards move to the root's layer, which only its camera draws.
class KivoWinningAnimationBounceTrailCamera : public Behaviour, public DrawSource {
    CORVANE_OBJECT(KivoWinningAnimationBounceTrailCamera, Behaviour)
  public:
    struct TrackedItem {
        Ref<Node> sceneObject;
        Shared<Material> material;
        Shared<Mesh> mesh;
        Ref<Transform> transform;
    };

    Shared<Material> renderBlitMaterial;
    Ref<Camera> ourCamera;
    float timeBetweenAccumulate = 0;
    float lastTimeAccumulated = 0;
    Shared<RenderTarget> accumulationBuffer;
    std::vector<TrackedItem> activeItems;
    bool hasRendered = false;

    void Initialize(float timeBetweenSnapshotsSeconds);
    void AddTrackingItem(Node& sceneObject);
    void RemoveItem(const Node& sceneObject);
    void ClearAll() { activeItems.clear(); }

    // DrawSource: the accumulated image, behind the live cards of the camera.
    Space drawSpace() const override { return Space::Camera; }
    int drawLayer() const override;
    const Camera* drawCamera() const override;
    void Draw(DrawContext& context) override;

  protected:
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnBeforeRender(Camera& camera) override;
    void OnDestroyed() override;

  private:
    void MakeBuffer();
    void Stamp();
};

/// The deck in four suit piles; card after card is thrown out and falls, bouncing on the floor,
/// each leaving a trail of copies of itself, until it leaves the screen at a side. In the split
/// mode the piles stand in pairs in the middle and the cards are thrown up and out to both sides.
class KivoWinningAnimationBounceTrail : public KivoWinningAnimationBase {
  public:
    enum class BounceTrailMode : int { NORMAL = 0, SPLIT = 1 };

    static constexpr float TIME_BETWEEN_PROJECTILES = 0.08f;
    static constexpr float TIME_BETWEEN_SNAPSHOTS = 0.04f;
    static constexpr float GRAVITY_HEIGHT_MODIFIER = 3.0f;
    static constexpr float MIN_VELOCITY_HEIGHT_MODIFIER = 0.25f;
    static constexpr float MAX_VELOCITY_HEIGHT_MODIFIER = 0.5f;
    static constexpr float SPLIT_MIN_VELOCITY_HEIGHT_MODIFIER = 0.5f;
    static constexpr float SPLIT_MAX_VELOCITY_HEIGHT_MODIFIER = 1.0f;
    static constexpr float MIN_VELOCITY_X_MODIFIER = 0.8333333f;
    static constexpr float MAX_VELOCITY_X_MODIFIER = 0.8333333f;
    static constexpr float VELOCITY_X_SPLIT_MODIFIER = 0.1666667f;
    static constexpr float MIN_VELOCITY_X_WIDTH_CAP_MODIFIER = 0.1666667f;
    static constexpr float BOUNCE_DECAY_Y_VELOCITY = 0.8f;
    static constexpr float CARD_Z_OFFSET = 0.01f;
    static constexpr float DURATION_FOUNDATION = 12.0f;
    static constexpr float DURATION_SPLIT = 9.0f;

    struct Projectile {
        Ref<KivoCard> targetCard;
        Vector2 velocity;
        Ref<Transform> transform;
    };

    KivoWinningAnimationBounceTrail(BounceTrailMode mode, const Foundations& argOriginStacks,
                                    const KivoStringBackedSceneObjectAsset& argCameraSpaceAsset, Ref<KivoDeck> argDeck,
                                    Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect);
    ~KivoWinningAnimationBounceTrail() override;

    BounceTrailMode curMode = BounceTrailMode::NORMAL;
    Ref<KivoWinningAnimationBounceTrailCamera> prefabTrailCamera;
    Ref<KivoWinningAnimationBounceTrailCamera> instantiatedCameraComp;
    Foundations originStacks;
    int nextStackIndex = 0;
    int nextCardPopIndex = -1;
    float timeBetweenPops = TIME_BETWEEN_PROJECTILES;
    float gravity = 0;
    float timeUntilNextPop = 0;
    bool createdStacks = false;
    float bounceBottomY = 0;
    float hideCardLeft = 0;
    float hideCardRight = 0;
    int originalCardLayer = 0;
    int numCardsPopped = 0;
    std::vector<Projectile> activeProjectiles;
    Shared<Template> prefabAsset;

    void Initialize(const Foundations& argFoundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void StartSequence(Action argOnComplete) override;
    void CancelSequence(bool argPerformCallback, bool argImmediate) override;
    void Cleanup(bool performCallback) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    float GetDuration() const override {
        return curMode == BounceTrailMode::SPLIT ? DURATION_SPLIT : DURATION_FOUNDATION;
    }

    float GetXVelocityForCard(float x) const;
    /// A random value in [lo, hi], pushed out to `minimum` (with its own sign) when nearer to zero.
    static float GetRandomWithinRangeAtLeast(float lo, float hi, float minimum);
    float GetYVelocityForCard() const;

  private:
    void ThrowCard(KivoCard& card);
    void BuildStacks();
    void PlaceSplitStacks();
    void DestroyCreatedStacks();
    int LargestCardIndex() const;

    KivoStringBackedSceneObjectAsset pathToPrefab_;
};
