#pragma once
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"
#include "util/containers/KivoTuple.h"

class AnimationClip;
class Camera;
class ClipPlayer;
class KivoPositionTweener;
class Material;
class Mesh;
class SkinnedMeshRenderer;
class Transform;

/// The root of a rigged card model: gives the model's card pictures the current back and faces
/// of the card atlas (and again whenever the atlas is rebuilt), plays its clip between a rising
/// intro and a sliding outro, and fits its camera to the playfield.
///
/// Card pictures are marked in the mesh's first UV set: a vertex at corner k (0 upper left,
/// 1 upper right, 2 lower left, 3 lower right) of face F has code 4F + k, written as
/// u = (code mod 20) / 20 and v = (code div 20) / 20. Face 0 is the card back, 1 to 4 the custom
/// cards, 5 and above the other cards.
class KivoWinningAnimationRigged3DModelController : public Behaviour {
    CORVANE_OBJECT(KivoWinningAnimationRigged3DModelController, Behaviour)
  public:
    using Suit = KivoCard::Suit;
    using Rank = KivoCard::Rank;
    using OutroFinished = Delegate<void()>;

    static constexpr int CARD_BACK_FACE_ID = 0;
    static constexpr int CUSTOM_CARD_1_FACE_ID = 1;
    static constexpr int CUSTOM_CARD_2_FACE_ID = 2;
    static constexpr int CUSTOM_CARD_3_FACE_ID = 3;
    static constexpr int CUSTOM_CARD_4_FACE_ID = 4;

    Ref<Transform> parentTransform;
    Ref<Transform> rigged3DModelTransform;
    Ref<Camera> animationCamera;
    float outroSlideDistance = 8;
    Ref<SkinnedMeshRenderer> meshRenderer;
    Ref<ClipPlayer> animationComponent;
    float introTime = 0.5f;
    float outroTime = 0.5f;
    bool randomizeNormalCards = true;
    Rank customCard1Rank = Rank::None;
    Suit customCard1Suit = Suit::None;
    Rank customCard2Rank = Rank::None;
    Suit customCard2Suit = Suit::None;
    Rank customCard3Rank = Rank::None;
    Suit customCard3Suit = Suit::None;
    Rank customCard4Rank = Rank::None;
    Suit customCard4Suit = Suit::None;

    Shared<Mesh> modifiedMesh;
    std::vector<Vector3> processedUVInfo;
    std::vector<KivoTuple<Suit, Rank>> cardFaceArray;
    std::vector<Vector2> uvStream;
    Shared<Material> runtimeMaterial;
    Shared<KivoPositionTweener> outroMoveTweener;
    bool outroBegan = false;
    float originalFocalLength = 0;

    /// (corner u, corner v, face id) of one UV of the card-face code.
    static Vector3 DecodeCardFaceUV(Vector2 uv);

    void InitializeCardModel();
    void RotateAroundY(float argYRotation);
    void PositionAndScaleToFitRects(Rect argScreenRect, Rect argPlayfieldRect);
    /// False (logged) when there is no clip or clip player: the caller ends at once.
    bool PlayAnimation(const Shared<AnimationClip>& argAnimationClip, float argAnimationDuration,
                       OutroFinished argOutroFinishedCallback);
    void PlayOutro(float argOutroDelay, OutroFinished argOutroFinishedCallback);
    void ApplyAtlasToMesh();
    float GetOutroTime() const { return outroTime; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void BuildCardFaceArray();
    bool subscribed_ = false;
};
