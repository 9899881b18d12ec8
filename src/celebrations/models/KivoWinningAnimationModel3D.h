#pragma once
#include <string>
#include <vector>

#include "celebrations/cards/KivoWinningAnimationCascade.h"
#include "engine/base/EnumNames.h"
#include "util/assets/KivoAssetDefinitions.h"

class Node;
class Shader;
class Template;

/// A three-dimensional figure of cards turning about the vertical axis in front of a perspective
/// camera rig. The figure comes from a model text or, in subclasses, from code. The cards move to
/// the celebration's own layer (which only the rig's cameras draw) and shader while it runs.
class KivoWinningAnimationModel3D : public KivoWinningAnimationCascade {
  public:
    enum class BeginType : int32_t { DEAL = 0, BUILDUP = 1, POPINTOEXISTENCE = 2, FLYIN = 3 };
    enum class PerformanceType : int32_t { WAVE = 0, SPIN = 1, FASTSPIN = 2, FASTSPINBOUNCE = 3 };
    enum class EndType : int32_t { VERTICALSPLIT = 0, FLYINALLDIRECTIONS = 1, POPOUTOFEXISTENCE = 2, FADEOUT = 3 };

    KivoWinningAnimationModel3D(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
                                const std::string& argModelText,
                                const KivoStringBackedSceneObjectAsset& argCameraRootPrefabAsset,
                                Shared<Shader> argCardShader, const std::string& argCardLayerName);
    ~KivoWinningAnimationModel3D() override;

    BeginType beginType = BeginType::DEAL;
    PerformanceType performanceType = PerformanceType::SPIN;
    EndType endType = EndType::VERTICALSPLIT;
    float currentSpinSpeed = 0;
    float beginSpinSpeed = 0;
    float performanceSpinSpeed = 0;
    float cameraDistance = 0;
    int originalCardLayer = 0;
    Shared<Shader> originalCardShader;
    int animationCardLayer = 0;
    Shared<Shader> animationCardShader;
    Ref<Node> cameraRootObject;
    std::vector<Vector3> parsedCardScales;
    bool isDataDrivenModel = false;
    KivoStringBackedSceneObjectAsset pathToPrefab;
    Shared<Template> prefabAsset;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void StartSequence(Action onComplete) override;
    void Cleanup(bool performCallback) override;
    void DoUpdate(KivoTimeVals timeVals) override;
    void BeginAnimation() override;
    void PositionCardsForBeginning() override;
    void DoPerformanceAnimation() override;
    void DoPerformanceUpdate(float deltaTime, float elapsedPerformanceTime) override;
    Shared<KivoPositionTweener> MoveCardToEndPosition(KivoWinningAnimationCardDestination& cardDestination) override;
    virtual void ApplySpinSpeed(KivoTimeVals timeVals);

    void ApplyCurrentCardScale(Rect cardRect);
    void RandomizePresentationTypes();
    void ResetSpinSpeeds(float speed);
    void PrepareCardsForPerspectiveProjection();
    void ReturnCardsToOrthographicProjection();

    void Deal();
    void BuildUp();
    void PopIntoExistence();
    void FlyIn();
    void DoWave();
    void DoSpin();
    void DoFastSpin();
    void DoBounce();

  protected:
    /// The cards' drawing orders on the table; in the figure they sort by distance alone.
    std::vector<int> tableSortingOrders;
    /// The rig's first camera (the instance and its descendants); null without a rig or camera.
    class Camera* FirstRigCamera() const;
};

ENUM_NAMES(KivoWinningAnimationModel3D::BeginType, DEAL, BUILDUP, POPINTOEXISTENCE, FLYIN)
ENUM_NAMES(KivoWinningAnimationModel3D::PerformanceType, WAVE, SPIN, FASTSPIN, FASTSPINBOUNCE)
ENUM_NAMES(KivoWinningAnimationModel3D::EndType, VERTICALSPLIT, FLYINALLDIRECTIONS, POPOUTOFEXISTENCE, FADEOUT)

/// A house of cards: five rows of leaning triangles, tilted towards the viewer.
class KivoWinningAnimationHouseOfCards : public KivoWinningAnimationModel3D {
  public:
    static constexpr int BIG_TRIANGLE_SIZE = 5;
    static constexpr float OVERRIDE_SPIN_SPEED = 45;

    KivoWinningAnimationHouseOfCards(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
                                     const KivoStringBackedSceneObjectAsset& argCameraRootPrefabAsset,
                                     Shared<Shader> argCardShader, const std::string& argCardLayerName);

    int smallTriangleCount = 0;
    Vector3 forwardTilt{-22.5f, 0, 0};

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
    void DoPerformanceAnimation() override;
    void ApplySpinSpeed(KivoTimeVals timeVals) override;
    void MakeHouseOfCards();
};

/// Four rings of thirteen cards round the vertical axis, facing outwards.
class KivoWinningAnimationOutsideCylinder : public KivoWinningAnimationModel3D {
  public:
    KivoWinningAnimationOutsideCylinder(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                                        Rect argCardRect,
                                        const KivoStringBackedSceneObjectAsset& argCameraRootPrefabAsset,
                                        Shared<Shader> argCardShader, const std::string& argCardLayerName);

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void MakeCylinder();
};

/// The same cylinder seen from inside: every card faces the axis and the camera stands within.
class KivoWinningAnimationInsideCylinder : public KivoWinningAnimationOutsideCylinder {
  public:
    using KivoWinningAnimationOutsideCylinder::KivoWinningAnimationOutsideCylinder;

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void BeginAnimation() override;
};

/// A sphere of cards with a flat ring round its equator.
class KivoWinningAnimationSaturn : public KivoWinningAnimationModel3D {
  public:
    static constexpr float DEFAULT_SPHERE_ACCURACY = 0.2f;

    KivoWinningAnimationSaturn(Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect, Rect argCardRect,
                               const KivoStringBackedSceneObjectAsset& argCameraRootPrefabAsset,
                               Shared<Shader> argCardShader, const std::string& argCardLayerName);

    void Initialize(const Foundations& foundations, Ref<KivoDeck> argDeck, Rect argPlayfieldRect, Rect argScreenRect,
                    Rect argCardRect) override;
    void CreateSaturnAnimation(float accuracy);
};
