/*
 * Drives one rigged card model: it puts the game's card images on the mesh, fits the camera, and
 * plays the clip between a rising intro and a sliding outro. The mesh arrives with texture
 * coordinates that encode a face number and a corner. InitializeCardModel decodes them once into
 * processedUVInfo, BuildCardFaceArray picks a card for each face number, and ApplyAtlasToMesh
 * turns both into real atlas coordinates. Only that last step is repeated when the card atlas
 * changes, so the chosen cards stay the same. PlayAnimation schedules the outro itself, and a
 * later PlayOutro can bring it forward.
 */
#include "celebrations/rigged/KivoWinningAnimationRigged3DModelController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoWinningAnimationRigged3DModelController) {
    using C = KivoWinningAnimationRigged3DModelController;
    r.Field("parentTransform", &C::parentTransform);
    r.Field("rigged3DModelTransform", &C::rigged3DModelTransform);
    r.Field("animationCamera", &C::animationCamera);
    r.Field("outroSlideDistance", &C::outroSlideDistance);
    r.Field("meshRenderer", &C::meshRenderer);
    r.Field("animationComponent", &C::animationComponent);
    r.Field("introTime", &C::introTime);
    r.Field("outroTime", &C::outroTime);
    r.Field("randomizeNormalCards", &C::randomizeNormalCards);
    r.Field("customCard1Rank", &C::customCard1Rank);
    r.Field("customCard1Suit", &C::customCard1Suit);
    r.Field("customCard2Rank", &C::customCard2Rank);
    r.Field("customCard2Suit", &C::customCard2Suit);
    r.Field("customCard3Rank", &C::customCard3Rank);
    r.Field("customCard3Suit", &C::customCard3Suit);
    r.Field("customCard4Rank", &C::customCard4Rank);
    r.Field("customCard4Suit", &C::customCard4Suit);
}

namespace {

using Controller = KivoWinningAnimationRigged3DModelController;
using Suit = KivoCard::Suit;
using Rank = KivoCard::Rank;

// Limits the face number to 1024 / 4 = 256, and with it the size of cardFaceArray, however odd the
// mesh's coordinates are.
constexpr int MAX_CODE = 1024;
// Faces 10 to 61 stand for an ordered deck when normal cards are not randomized.
constexpr int FIRST_ORDERED_FACE = 10;
constexpr int ORDERED_FACE_COUNT = 52;

// Each draw is independent, so the same card can turn up on several faces.
KivoTuple<Suit, Rank> RandomCard() {
    return {static_cast<Suit>(KivoUtil::GetRandomCardSuit()), static_cast<Rank>(KivoUtil::GetRandomCardRank(1, 13))};
}

KivoTuple<Suit, Rank> CustomCard(Suit suit, Rank rank) {
    // Suit and rank are filled in separately: a suit with no rank gives a random card of that
    // suit.
    return {suit == Suit::None ? static_cast<Suit>(KivoUtil::GetRandomCardSuit()) : suit,
            rank == Rank::None ? static_cast<Rank>(KivoUtil::GetRandomCardRank(1, 13)) : rank};
}

}  // namespace

Vector3 Controller::DecodeCardFaceUV(Vector2 uv) {
    // Rounded half to even, as the authoring tools write them.
    float c = std::nearbyint(uv.x * 20), e = std::nearbyint(uv.y * 20);
    // The limit is applied while the value is still a float, because converting one too large for
    // an int is undefined. The coordinates (0.35, 0.1) give 7 + 20 * 2 = 47, which is corner 3 of
    // face 11, so the result is (1, 0, 11).
    int code = std::min(MAX_CODE, static_cast<int>(std::min(std::abs(c + 20 * e), static_cast<float>(MAX_CODE))));
    int corner = code % 4, face = code / 4;
    static constexpr float CORNERS[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    return {CORNERS[corner][0], CORNERS[corner][1], static_cast<float>(face)};
}

void Controller::OnCreated() {
    if (!animationCamera) return;
    // Kept as the base for PositionAndScaleToFitRects, so that fitting twice does not scale the
    // lens twice.
    originalFocalLength = animationCamera->focalLength;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    if (logic && logic->showingCollectionPopupFlag) animationCamera->depth = 0;
}

void Controller::OnDestroyed() {
    if (subscribed_)
        if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance(); manager && manager->cardLoader)
            manager->cardLoader->RemoveOnCardAtlasChanged({this, &Controller::ApplyAtlasToMesh});
    subscribed_ = false;
    if (outroMoveTweener) outroMoveTweener->Remove(false, false);
    outroMoveTweener = nullptr;
    modifiedMesh = nullptr;
    runtimeMaterial = nullptr;
}

// Meant to run once per instance: it replaces sharedMesh with the copy whose coordinates get
// rewritten, and a second run would decode atlas positions as face codes.
void Controller::InitializeCardModel() {
    if (!meshRenderer || !meshRenderer->sharedMesh) {
        KivoLogger::LogError("Rigged 3D Model Animation: the model has no skinned mesh to show the cards on");
        return;
    }
    runtimeMaterial = meshRenderer->material();
    // The template's mesh stays as it is: this instance rewrites a copy of its own.
    modifiedMesh = meshRenderer->sharedMesh->Clone();
    meshRenderer->sharedMesh = modifiedMesh;

    const std::vector<Vector2>& uvs = modifiedMesh->uv(0);
    uvStream.assign(uvs.begin(), uvs.end());
    processedUVInfo.clear();
    processedUVInfo.reserve(uvStream.size());
    // Decoding has to finish before ApplyAtlasToMesh, which overwrites uvStream with atlas
    // coordinates.
    for (Vector2 uv : uvStream) processedUVInfo.push_back(DecodeCardFaceUV(uv));
    BuildCardFaceArray();

    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
        manager && manager->cardLoader && !subscribed_) {
        manager->cardLoader->AddOnCardAtlasChanged({this, &Controller::ApplyAtlasToMesh});
        subscribed_ = true;
    }
    ApplyAtlasToMesh();
}

void Controller::BuildCardFaceArray() {
    // The array is indexed by face number, so it must reach the highest one in use. Face 0 does
    // not count here; a mesh with nothing else leaves the array empty and ApplyAtlasToMesh shows
    // the card back.
    int highest = -1;
    for (const Vector3& info : processedUVInfo)
        if (info.z >= 1) highest = std::max(highest, static_cast<int>(info.z));
    cardFaceArray.clear();
    if (highest < 0) return;
    const std::pair<Suit, Rank> custom[4] = {{customCard1Suit, customCard1Rank},
                                             {customCard2Suit, customCard2Rank},
                                             {customCard3Suit, customCard3Rank},
                                             {customCard4Suit, customCard4Rank}};
    cardFaceArray.reserve(static_cast<size_t>(highest) + 1);
    for (int i = 0; i <= highest; ++i) {
        if (i >= CUSTOM_CARD_1_FACE_ID && i <= CUSTOM_CARD_4_FACE_ID) {
            // The index i - 1 relies on the four custom face numbers running from 1 to 4.
            cardFaceArray.push_back(CustomCard(custom[i - 1].first, custom[i - 1].second));
        } else if (!randomizeNormalCards && i >= FIRST_ORDERED_FACE && i < FIRST_ORDERED_FACE + ORDERED_FACE_COUNT) {
            int j = i - FIRST_ORDERED_FACE;
            // Counts through 13 ranks for each suit: face 36 gives j = 26, so suit 3 and rank 1,
            // and face 61 gives suit 4 and rank 13.
            cardFaceArray.push_back({static_cast<Suit>(j / 13 + 1), static_cast<Rank>(j % 13 + 1)});
        } else {
            // Covers the remaining numbers too, so that there are no gaps and each index still
            // matches its face.
            cardFaceArray.push_back(RandomCard());
        }
    }
}

void Controller::ApplyAtlasToMesh() {
    if (!modifiedMesh || uvStream.empty()) return;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    Shared<Texture> texture;
    Rect backRect;
    if (manager) manager->GetCardBackAtlasImageData(texture, backRect);
    // Without a back image, the ace of spades supplies both the texture and the rectangle used for
    // backs.
    if (!texture && manager) manager->GetCardFrontAtlasImageData(Suit::Spades, Rank::Ace, texture, backRect);
    // Faces are read off the same texture: the atlas holds backs and faces together.
    if (runtimeMaterial && texture) runtimeMaterial->setMainTexture(texture);

    // Many vertices share a face, so each face's rectangle is looked up once per run.
    std::map<int, Rect> faceRects;
    auto rectOf = [&](float face) -> Rect {
        if (std::abs(face - CARD_BACK_FACE_ID) < 0.0001f) return backRect;
        int id = static_cast<int>(face);
        // A face number outside the array shows the card back.
        if (id < 0 || static_cast<size_t>(id) >= cardFaceArray.size()) return backRect;
        auto found = faceRects.find(id);
        if (found != faceRects.end()) return found->second;
        Shared<Texture> unused;
        Rect r;
        if (manager)
            manager->GetCardFrontAtlasImageData(cardFaceArray[static_cast<size_t>(id)].item1,
                                                cardFaceArray[static_cast<size_t>(id)].item2, unused, r);
        faceRects.emplace(id, r);
        return r;
    };
    size_t count = std::min(uvStream.size(), processedUVInfo.size());
    for (size_t k = 0; k < count; ++k) {
        const Vector3& info = processedUVInfo[k];
        Rect r = rectOf(info.z);
        // Computed from the decoded corner and not from the previous coordinates, so it can be
        // repeated for each new atlas. Corner (1, 0) in a rectangle at (0.5, 0.25) sized 0.1 by
        // 0.2 gives (0.6, 0.25).
        uvStream[k] = {r.x + info.x * r.width, r.y + info.y * r.height};
    }
    modifiedMesh->setUV(0, uvStream);
}

void Controller::RotateAroundY(float argYRotation) {
    if (parentTransform) parentTransform->Rotate({0, argYRotation, 0}, Space::Self);
}

void Controller::PositionAndScaleToFitRects(Rect argScreenRect, Rect argPlayfieldRect) {
    if (!animationCamera || argScreenRect.width <= 0 || argScreenRect.height <= 0) return;
    Vector2 screenCentre = argScreenRect.center(), playfieldCentre = argPlayfieldRect.center();
    // The shift is the distance between the two centres in half screens. For a 1000 by 500 screen
    // centred at x 500 and a playfield centred at x 400, it is 100 / 500 = 0.2.
    animationCamera->lensShift = {(screenCentre.x - playfieldCentre.x) / (argScreenRect.width / 2),
                                  (screenCentre.y - playfieldCentre.y) / (argScreenRect.height / 2)};
    // The shorter side of the screen decides, and a square counts as wide. On a 1000 by 500 screen
    // a playfield 400 high gives 0.8, so a focal length of 50 becomes 40 and the model looks
    // smaller.
    float ratio = argScreenRect.width < argScreenRect.height ? argPlayfieldRect.width / argScreenRect.width
                                                             : argPlayfieldRect.height / argScreenRect.height;
    animationCamera->focalLength = ratio * originalFocalLength;
}

// Returns false before anything is scheduled, so on failure the callback does not run and the
// caller has to end the sequence.
bool Controller::PlayAnimation(const Shared<AnimationClip>& argAnimationClip, float argAnimationDuration,
                               OutroFinished argOutroFinishedCallback) {
    if (!argAnimationClip || !animationComponent) {
        KivoLogger::LogError("Rigged 3D Model Animation: no clip or clip player to play");
        return false;
    }
    animationComponent->AddClip(argAnimationClip, "clip");
    animationComponent->Play("clip");
    if (parentTransform) {
        // Grows the model from flat to full height over introTime while the clip is already
        // playing.
        auto intro = MakeShared<KivoScaleTweener>(Vector3{1, 0, 1}, Vector3{1, 1, 1}, parentTransform, false, introTime,
                                                  0, KivoTweenerBase::TweenEasing::QuadOut, nullptr,
                                                  KivoTweenerBase::PlayStyle::Once);
        intro->Start();
    }
    // The delay makes the slide end with the animation: 9 seconds with an outro of 0.5 starts it
    // at 8.5.
    PlayOutro(argAnimationDuration - outroTime, std::move(argOutroFinishedCallback));
    return true;
}

void Controller::PlayOutro(float argOutroDelay, OutroFinished argOutroFinishedCallback) {
    // An outro still waiting for its delay is replaced, and its callback goes with it. One that is
    // already sliding goes on, and the new request is dropped together with its callback.
    if (outroMoveTweener) {
        if (outroBegan) return;
        outroMoveTweener->Remove(false, false);
        outroMoveTweener = nullptr;
    }
    if (!parentTransform) {
        KivoLogger::LogError("Rigged 3D Model Animation: the model has no parent transform to slide out");
        // With nothing to slide, the callback runs right away so that the sequence can still end.
        if (argOutroFinishedCallback.isSet()) argOutroFinishedCallback();
        return;
    }
    // The distance is read when the tweener is made, so changing outroSlideDistance later does not
    // affect it.
    outroMoveTweener = MakeShared<KivoPositionTweener>(
        Vector3::zero(), Vector3{outroSlideDistance, 0, 0}, parentTransform, true, outroTime, argOutroDelay,
        KivoTweenerBase::TweenEasing::QuadIn, nullptr, KivoTweenerBase::PlayStyle::Once);
    outroMoveTweener->onTweenBegan += KivoTweenerBase::OnTweenBeganCallback{this, [this] { outroBegan = true; }};
    Ref<Transform> slid = parentTransform;
    outroMoveTweener->SetOnTweenCompleted({this, [slid, done = std::move(argOutroFinishedCallback)] {
                                               // The callback is skipped if the transform is gone
                                               // by the time the slide completes.
                                               if (done.isSet() && slid) done();
                                           }});
    outroMoveTweener->Start();
}
