// The layout, the rendering into textures and the snapshot of the puzzle view; the piece's
// arrival is in KivoPuzzleProgressView.Award.cpp.
#include "weekly/puzzles/KivoPuzzleProgressView.h"

#include <cmath>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/TextMesh.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/tweens/KivoTweenerParams.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/puzzles/KivoPuzzleManager.h"
#include "weekly/puzzles/KivoPuzzleTexts.h"
#include "weekly/puzzles/KivoPuzzleViewController.h"

// Only the six materials, the container and the camera are required. The effects and the texts may
// be missing from the content, so the code below tests each of them before use.
REFLECT(KivoPuzzleProgressView) {
    using V = KivoPuzzleProgressView;
    r.Field("puzzlePieceMaterial", &V::puzzlePieceMaterial).Required();
    r.Field("puzzleBackgroundMaterial", &V::puzzleBackgroundMaterial).Required();
    r.Field("puzzleBorderMaterial", &V::puzzleBorderMaterial).Required();
    r.Field("puzzlePieceAwardMaterial", &V::puzzlePieceAwardMaterial).Required();
    r.Field("renderedIncompletePuzzleMaterial", &V::renderedIncompletePuzzleMaterial).Required();
    r.Field("renderedCompletePuzzleMaterial", &V::renderedCompletePuzzleMaterial).Required();
    r.Field("atlasRows", &V::atlasRows);
    r.Field("atlasCols", &V::atlasCols);
    r.Field("pieceOverlapRatio", &V::pieceOverlapRatio);
    r.Field("puzzleHeightRelativeToScreenHeightPortrait", &V::puzzleHeightRelativeToScreenHeightPortrait);
    r.Field("puzzleHeightRelativeToScreenHeightLandscape", &V::puzzleHeightRelativeToScreenHeightLandscape);
    r.Field("puzzleWidthRelativeToScreenWidthMax", &V::puzzleWidthRelativeToScreenWidthMax);
    r.Field("puzzleBorderSize", &V::puzzleBorderSize);
    r.Field("puzzleZValue", &V::puzzleZValue);
    r.Field("puzzleBackgroundZOffset", &V::puzzleBackgroundZOffset);
    r.Field("particlesScaleToPuzzleWidthFactor", &V::particlesScaleToPuzzleWidthFactor);
    r.Field("puzzleContainer", &V::puzzleContainer).Required();
    r.Field("puzzleCamera", &V::puzzleCamera).Required();
    r.Field("pieceAwardParticleSystem", &V::pieceAwardParticleSystem);
    r.Field("pieceAwardLandingParticleSystem", &V::pieceAwardLandingParticleSystem);
    r.Field("puzzleCompleteParticleSystem", &V::puzzleCompleteParticleSystem);
    r.Field("puzzleCompleteLoopParticleSystem", &V::puzzleCompleteLoopParticleSystem);
    r.Field("awardText", &V::awardText);
    r.Field("puzzleNameText", &V::puzzleNameText);
    r.Field("awardTextYOffsetRatio", &V::awardTextYOffsetRatio);
    r.Field("awardTextFontSizeRatioPhone", &V::awardTextFontSizeRatioPhone);
    r.Field("awardTextFontSizeRatioTablet", &V::awardTextFontSizeRatioTablet);
    r.Field("puzzleNameTextFontSizeRatioPhone", &V::puzzleNameTextFontSizeRatioPhone);
    r.Field("puzzleNameTextFontSizeRatioTablet", &V::puzzleNameTextFontSizeRatioTablet);
    r.Field("puzzleNameTextHeightRatio", &V::puzzleNameTextHeightRatio);
    r.Field("animPiecePopInParams", &V::animPiecePopInParams);
    r.Field("animPuzzleSlideInParams", &V::animPuzzleSlideInParams);
    r.Field("animPieceLandingParams", &V::animPieceLandingParams);
    r.Field("animPieceFlashParams", &V::animPieceFlashParams);
    r.Field("animPuzzleFadeOutBevelsParams", &V::animPuzzleFadeOutBevelsParams);
    r.Field("animPuzzleLightenParams", &V::animPuzzleLightenParams);
    r.Field("animPuzzleDarkenParams", &V::animPuzzleDarkenParams);
    r.Field("animShowButtonsParams", &V::animShowButtonsParams);
    r.Field("animPuzzleSlideOutParams", &V::animPuzzleSlideOutParams);
    r.Field("piecePopInStartScale", &V::piecePopInStartScale);
    r.Field("piecePopInEndScale", &V::piecePopInEndScale);
    r.Field("puzzleSlideOffsetRatio", &V::puzzleSlideOffsetRatio);
    r.Field("puzzleLightenAmount", &V::puzzleLightenAmount);
}

namespace {
// Takes null, so an optional text can be passed without a test at the call.
template <class T>
void ShowComponent(T* c, bool on) {
    if (c) c->node().SetActive(on);
}

// Hides the node before destroying it, so that a camera render later in the same call cannot draw
// it even if the destruction is deferred. The caller's reference is cleared too, which makes a
// second clean-up do nothing here.
void HideAndDestroy(Ref<Node>& node) {
    if (!node) return;
    node->SetActive(false);
    Destroy(node.get());
    node = nullptr;
}

KivoGameLogic* Logic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

bool IsTablet() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->isTablet() : KivoUtil::IsDeviceTablet();
}

// Halves go to the even neighbour, as the renders' sizes expect.
int32_t RoundEven(float v) { return int32_t(std::nearbyint(v)); }

// An unset material stays unset instead of being dereferenced.
Shared<Material> CopyOf(const Shared<Material>& m) { return m ? Material::Copy(*m) : Shared<Material>(); }
}  // namespace

// Brings the view to its idle state: camera off, texts and effects hidden. The camera stays off
// until UpdateWithPuzzleProgress has something laid out for it.
void KivoPuzzleProgressView::OnCreated() {
    if (puzzleCamera) puzzleCamera->setEnabled(false);
    ShowComponent(awardText.get(), false);
    ShowComponent(puzzleNameText.get(), false);
    for (ParticleSystem* effect : {pieceAwardParticleSystem.get(), pieceAwardLandingParticleSystem.get(),
                                   puzzleCompleteParticleSystem.get(), puzzleCompleteLoopParticleSystem.get()}) {
        if (!effect) continue;
        effect->Simulate(0, true, true);
        effect->node().SetActive(false);
    }
    // Private copies, so that the animation's colours never reach the shared assets.
    puzzlePieceMaterial = CopyOf(puzzlePieceMaterial);
    // The quads are given these copies as shared materials, so one colour change reaches every
    // quad that uses the same copy, and PerformCleanup can undo it in one place.
    puzzleBackgroundMaterial = CopyOf(puzzleBackgroundMaterial);
    puzzleBorderMaterial = CopyOf(puzzleBorderMaterial);
    puzzlePieceAwardMaterial = CopyOf(puzzlePieceAwardMaterial);
    renderedIncompletePuzzleMaterial = CopyOf(renderedIncompletePuzzleMaterial);
    renderedCompletePuzzleMaterial = CopyOf(renderedCompletePuzzleMaterial);
}

void KivoPuzzleProgressView::OnDestroyed() {
    // The delegate is bound to this object, so it has to be taken back before the object goes. It
    // is the same object and method pair as BlockFrameRateLimiter. If the game manager is already
    // gone there is nothing to remove it from, and only the flag is cleared.
    if (blockerRegistered_)
        if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
            game->RemoveFrameRateLimiterBlocker({this, &KivoPuzzleProgressView::BlockFrameRateLimiter});
    blockerRegistered_ = false;
    if (showCompleteInfoTimer) showCompleteInfoTimer->Stop();
    if (restartLoopParticlesTimer) restartLoopParticlesTimer->Stop();
    ReleaseSnapshot();
}

// Gives 0 without a progress or a shape; UpdateWithPuzzleProgress takes anything below 1 as
// nothing to draw.
int32_t KivoPuzzleProgressView::puzzleRows() const {
    Shared<KivoPuzzleShape> shape = puzzleProgress ? puzzleProgress->puzzleShape() : nullptr;
    return shape ? shape->numPuzzlePieceRows : 0;
}

int32_t KivoPuzzleProgressView::puzzleCols() const {
    Shared<KivoPuzzleShape> shape = puzzleProgress ? puzzleProgress->puzzleShape() : nullptr;
    return shape ? shape->numPuzzlePieceCols : 0;
}

// Asks the update result, not puzzleProgress, so a puzzle laid out only to be rendered for the
// gallery does not count as a completed award.
bool KivoPuzzleProgressView::PuzzleComplete() const {
    return puzzleUpdateResult && puzzleUpdateResult->puzzleProgress &&
           puzzleUpdateResult->puzzleProgress->IsCompleted();
}

// ---- layout

void KivoPuzzleProgressView::UpdateWithPuzzleProgress(const Shared<KivoPuzzleProgress>& progress, bool resizeOnly) {
    // Set before the clean-up and before any quad is made, because puzzleRows, puzzleCols and the
    // Add methods read the progress from the field. The old layout is removed even when the new
    // progress is null, which leaves an empty view with its camera off.
    puzzleProgress = progress;
    PerformCleanup(resizeOnly);
    if (!progress || !progress->puzzleDescriptor) return;
    const KivoPuzzleDescriptor& descriptor = *progress->puzzleDescriptor;
    // A resize keeps the picture, as PerformCleanup(true) leaves both currPuzzleImage and the
    // material's texture in place.
    if (!resizeOnly) {
        currPuzzleImage = GetCustomizationImageAsset(descriptor.imageCustomizationId);
        // Piece quads are larger than their cells, so those at the rim sample beyond the crop.
        // Where the crop touches the picture's edge, clamping repeats the edge pixels instead of
        // bringing in the opposite side.
        if (currPuzzleImage) currPuzzleImage->setWrapMode(WrapMode::Clamp);
        if (puzzlePieceMaterial) puzzlePieceMaterial->SetTexture(PUZZLE_PIECE_MATERIAL_IMAGE_NAME, currPuzzleImage);
    }
    const int32_t rows = puzzleRows();
    const int32_t cols = puzzleCols();
    if (rows < 1 || cols < 1) return;

    // The puzzle is fitted into the safe area by height, then limited by width. With 4 rows, 4
    // columns and a safe area 1000 wide and 2000 high, the default fractions give min(2000 * 0.85,
    // 1 * 0.8 * 1000) = 800, so the width is what limits it.
    cameraRect = KivoUtil::GetSafeAreaInWorldSpace();
    const float ratio = float(rows) / float(cols);
    const float heightFraction = KivoUIManagerBase::isPortrait() ? puzzleHeightRelativeToScreenHeightPortrait
                                                                 : puzzleHeightRelativeToScreenHeightLandscape;
    puzzleHeight =
        std::min(cameraRect.height * heightFraction, ratio * puzzleWidthRelativeToScreenWidthMax * cameraRect.width);
    puzzleWidth = puzzleHeight / ratio;
    puzzleCenterX = cameraRect.x + cameraRect.width / 2;
    puzzleCenterY = cameraRect.y + cameraRect.height / 2;
    // Cells are square, since width and height share the ratio of columns to rows. An 800 high
    // puzzle of 4 rows has cells of 200 and, at an overlap ratio of 2/3, quads of 300: each quad
    // reaches 50 over its cell on every side, which is the room for the tabs.
    const float cell = puzzleHeight / float(rows);
    puzzlePieceSize = cell / pieceOverlapRatio;

    // The three layers differ in local z: the background at the offset, the pieces at 0, the
    // border at minus the offset.
    backgroundObject =
        AddBackground(puzzleCenterX, puzzleCenterY, puzzleWidth, puzzleHeight, puzzleBackgroundZOffset, false);
    borderSceneObject =
        AddPuzzleBorder(puzzleCenterX, puzzleCenterY, puzzleWidth, puzzleHeight, puzzleHeight * puzzleBorderSize);

    Shared<KivoPuzzleShape> shape = progress->puzzleShape();
    const int32_t atlasCells = std::max(1, atlasRows * atlasCols);
    // Pieces are numbered along the rows from the top left, and the same number is the key in
    // completedPieceList, pieceArray and currPieces. With 4 columns, piece 6 is row 1, column 2;
    // in an 800 by 800 puzzle centred on 0 it lies at x = -400 + 100 + 400 = 100 and y = 400 - 100
    // - 200 = 100.
    for (int32_t k = 0; k < rows * cols; ++k) {
        const int32_t row = k / cols;
        const int32_t column = k % cols;
        // Content gives one outline a piece; a short list draws outline 0 rather than reading past it.
        int32_t outline = k < int32_t(shape->pieceArray.size()) ? shape->pieceArray[size_t(k)] : 0;
        if (outline < 0 || outline >= atlasCells) outline = 0;
        const float x = puzzleCenterX - puzzleWidth / 2 + cell / 2 + cell * float(column);
        const float y = puzzleCenterY + puzzleHeight / 2 - cell / 2 - cell * float(row);
        // A missing piece gets its quad as well, and only the vertex colour tells it from a placed
        // one. The map therefore holds an entry for every cell.
        const bool placed = progress->completedPieceList.count(k) > 0;
        currPieces[k] = AddPuzzlePiece(row, column, outline / atlasCols, outline % atlasCols, puzzlePieceSize, x, y,
                                       placed ? Color::white() : Color::clear());
    }

    // Matters for a resize in the middle of the completion outro, which keeps its text. After a
    // full clean-up the stage is NOT_RUNNING, so the text for a single piece is chosen.
    UpdateAwardText(awardAnimStage == AwardAnimStage::OUTRO_COMPLETE);

    // The name's box lies inside the puzzle along its lower edge: at a height of 800 and a ratio
    // of 0.1 the box is 80 high and centred 360 below the middle. Only text and layout are set
    // here; a full clean-up has hidden the node and this does not show it.
    if (puzzleNameText) {
        puzzleNameText->setText(descriptor.puzzleDescription.Get());
        const float ratioText = IsTablet() ? puzzleNameTextFontSizeRatioTablet : puzzleNameTextFontSizeRatioPhone;
        puzzleNameText->setFontSize(puzzleHeight * ratioText);
        const float textHeight = puzzleHeight * puzzleNameTextHeightRatio;
        puzzleNameText->setSize({puzzleWidth, textHeight});
        // In the view's own space, where the layout is.
        Transform& t = puzzleNameText->node().transform();
        t.setLocalPosition({puzzleCenterX, puzzleCenterY - puzzleHeight / 2 + textHeight / 2, t.localPosition().z});
    }

    if (puzzleCamera) {
        KivoGameLogic* logic = Logic();
        KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
        // The layout is measured in world units from the safe area, so this camera has to show as
        // much of the world as the table's camera, or the screen fractions above would not hold.
        // Without a playfield the camera keeps its size.
        if (playfield && playfield->gameCamera())
            puzzleCamera->orthographicSize = playfield->gameCamera()->orthographicSize;
        puzzleCamera->setEnabled(true);
    }
}

// Null for an index without a piece, which UpdateStateForAnimations takes as no new piece to
// detach.
Node* KivoPuzzleProgressView::GetPuzzlePieceObjectFromPieceIndex(int32_t pieceIndex) const {
    auto it = currPieces.find(pieceIndex);
    return it == currPieces.end() ? nullptr : it->second.get();
}

Shared<Texture> KivoPuzzleProgressView::GetCustomizationImageAsset(int32_t customizationId) {
    KivoGameLogic* logic = Logic();
    Shared<KivoBackgroundDefinition> background =
        logic && logic->playCustomizationOptions ? logic->playCustomizationOptions->GetBackgroundForId(customizationId)
                                                 : nullptr;
    // A collection whose background went missing draws no picture instead of failing.
    if (!background) {
        KivoLogger::LogErrorFormat("No table background {0} for the puzzle picture", customizationId);
        return {};
    }
    return background->LoadDefaultAsset();
}

// Makes a quad under the container, so it moves with the puzzle. Without the crop the mesh keeps
// the texture coordinates it was created with, which suits a snapshot of just the puzzle; with it,
// the quad shows the cut-out of the full picture that the pieces show together.
Node* KivoPuzzleProgressView::AddBackground(float centerX, float centerY, float width, float height, float depth,
                                            bool crop) {
    Node* made = Node::Create("Puzzle_Background", puzzleContainer ? &puzzleContainer->node() : &node());
    made->transform().setLocalPosition({centerX, centerY, depth});
    made->setLayer(node().layer());
    Shared<Mesh> mesh = KivoUtil::CreateSimpleQuadMesh(width, height);
    KivoUtil::SetMeshVertexColors(*mesh, Color::clear());
    if (crop && puzzleProgress && puzzleProgress->puzzleDescriptor) {
        const KivoPuzzleDescriptor& d = *puzzleProgress->puzzleDescriptor;
        const float a = d.cropSize;
        // The crop size is a fraction of the picture's height, and its width follows the quad's
        // shape. A quad of 1000 by 800 with a crop size of 0.6 takes 0.75 by 0.6, and around a
        // centre of 0.5, 0.5 that starts at 0.125, 0.2. It has to agree with the sums in
        // AddPuzzlePiece, or the picture would jump when the complete background replaces the
        // pieces.
        const float w = height > 0 ? a * width / height : a;
        KivoUtil::SetQuadMeshUVs(*mesh, {d.cropCenterPositionX - w / 2, d.cropCenterPositionY - a / 2, w, a}, 0);
    }
    auto* renderer = made->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setSharedMaterial(puzzleBackgroundMaterial);
    return made;
}

// Builds the frame as one mesh with a hole. Its inner edge is the puzzle's edge and the thickness
// s goes outwards, so it covers no part of the pieces' cells.
Node* KivoPuzzleProgressView::AddPuzzleBorder(float centerX, float centerY, float w, float h, float s) {
    Node* made = Node::Create("Puzzle_Border", puzzleContainer ? &puzzleContainer->node() : &node());
    made->transform().setLocalPosition({centerX, centerY, -puzzleBackgroundZOffset});
    made->setLayer(node().layer());
    Shared<Mesh> mesh = Mesh::Create();
    const std::vector<Vector3> vertices{
        {-w / 2 - s, h / 2 + s, 0}, {w / 2 + s, h / 2 + s, 0}, {-w / 2 - s, -h / 2 - s, 0}, {w / 2 + s, -h / 2 - s, 0},
        {-w / 2, h / 2, 0},         {w / 2, h / 2, 0},         {-w / 2, -h / 2, 0},         {w / 2, -h / 2, 0}};
    // Vertices 0 to 3 are the outer corners and 4 to 7 the inner ones, both in the order top left,
    // top right, bottom left, bottom right. Two triangles make a side, and all eight run clockwise
    // with x to the right and y up; an index order changed in one of them would turn that face
    // away.
    const std::vector<uint32_t> triangles{0, 1, 4, 1, 5, 4, 1, 3, 5, 3, 7, 5, 3, 6, 7, 2, 6, 3, 0, 6, 2, 0, 4, 6};
    mesh->setVertices(vertices);
    mesh->setTriangles(triangles);
    const std::vector<Color> colors(vertices.size(), Color::white());
    mesh->setColors(colors);
    auto* renderer = made->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setSharedMaterial(puzzleBorderMaterial);
    return made;
}

// The mesh carries three sets of texture coordinates for the piece material: channel 0 places the
// quad on the picture, channel 2 on its outline in the atlas, and channel 3 spans the quad from 0
// to 1. The material and these channel numbers have to change together.
Node* KivoPuzzleProgressView::AddPuzzlePiece(int32_t pieceRow, int32_t pieceCol, int32_t atlasRow, int32_t atlasCol,
                                             float size, float x, float y, const Color& vertexColor) {
    Node* made = Node::Create(Format("Piece_{0},{1}__{2},{3}", pieceRow, pieceCol, atlasRow, atlasCol),
                              puzzleContainer ? &puzzleContainer->node() : &node());
    made->transform().setLocalPosition({x, y, 0});
    made->setLayer(node().layer());
    Shared<Mesh> mesh = KivoUtil::CreateSimpleQuadMesh(size, size);
    KivoUtil::SetMeshVertexColors(*mesh, vertexColor);
    if (puzzleProgress && puzzleProgress->puzzleDescriptor) {
        const KivoPuzzleDescriptor& d = *puzzleProgress->puzzleDescriptor;
        const float r = float(std::max(1, puzzleRows()));
        const float c = float(std::max(1, puzzleCols()));
        const float a = d.cropSize;
        // One step u serves both axes, and side is widened by the overlap just as the quad is. For
        // a crop size of 0.8 around 0.5, 0.5 and a 4 by 4 puzzle, u is 0.2 and side 0.3; row 1,
        // column 2 has its centre at 0.1 + 2.5 * 0.2 = 0.6 on both axes, so its square starts at
        // 0.45.
        const float u = a / r;
        const float side = u / pieceOverlapRatio;
        // Rows count down from the top of the picture; texture y grows upwards.
        const float px = d.cropCenterPositionX - a * c / (2 * r) + (float(pieceCol) + 0.5f) * u;
        const float py = d.cropCenterPositionY - a / 2 + (r - 1 - float(pieceRow) + 0.5f) * u;
        KivoUtil::SetQuadMeshUVs(*mesh, {px - side / 2, py - side / 2, side, side}, 0);
    }
    const float cols = float(std::max(1, atlasCols));
    const float rows = float(std::max(1, atlasRows));
    // The atlas rows are flipped as well. The rectangle is drawn in by 0.0025 of an atlas cell on
    // each side, which keeps sampling at the quad's edge off the neighbouring outline. In a 5 by 5
    // atlas, row 1, column 2 starts at 0.4005, 0.6005 and is 0.199 wide.
    KivoUtil::SetQuadMeshUVs(*mesh,
                             {(float(atlasCol) + 0.0025f) / cols, (rows - 1 - float(atlasRow) + 0.0025f) / rows,
                              0.995f / cols, 0.995f / rows},
                             2);
    KivoUtil::SetQuadMeshUVs(*mesh, {0, 0, 1, 1}, 3);
    auto* renderer = made->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->setSharedMaterial(puzzlePieceMaterial);
    return made;
}

void KivoPuzzleProgressView::UpdateAwardText(bool forCompletion) {
    if (!awardText) return;
    Transform& t = awardText->node().transform();
    // In the view's space, as the layout is; the text may be under the container during a slide-out.
    const Vector3 local = node().transform().InverseTransformPoint(t.position());
    const float x = cameraRect.x + cameraRect.width / 2;
    const float y = forCompletion ? (cameraRect.height + cameraRect.y + puzzleHeight * 0.5f) * 0.5f
                                  : puzzleCenterY + awardTextYOffsetRatio * puzzleHeight;
    awardText->setText(
        KivoLocalization::Get(forCompletion ? kivo_puzzle_texts::AWARD_COMPLETE : kivo_puzzle_texts::AWARD_PIECE));
    // Goes through world space because the text's parent can vary; the depth it had in the view's
    // space is kept.
    t.setPosition(node().transform().TransformPoint({x, y, local.z}));
    awardText->setSize({cameraRect.width, cameraRect.height * 0.25f});
    const float ratio = IsTablet() ? awardTextFontSizeRatioTablet : awardTextFontSizeRatioPhone;
    // Measured on the shorter side, so turning the device does not change the size as long as the
    // safe area only swaps its sides.
    awardText->setFontSize(ratio * std::min(cameraRect.width, cameraRect.height));
}

// ---- clean-up

void KivoPuzzleProgressView::PerformCleanup(bool resizeOnly) {
    // Taken back to the view first, keeping their place in the world, so that they neither go down
    // with a destroyed piece nor move with the container when it is reset below.
    if (pieceAwardParticleSystem) pieceAwardParticleSystem->node().SetParent(&node(), true);
    if (awardText) awardText->node().SetParent(&node(), true);
    for (ParticleSystem* effect : {pieceAwardParticleSystem.get(), pieceAwardLandingParticleSystem.get(),
                                   puzzleCompleteParticleSystem.get(), puzzleCompleteLoopParticleSystem.get()})
        StopParticleSystem(effect);
    for (auto& [index, piece] : currPieces) HideAndDestroy(piece);
    currPieces.clear();
    HideAndDestroy(newPieceObject);
    HideAndDestroy(backgroundObject);
    HideAndDestroy(completeBackgroundObject);
    HideAndDestroy(borderSceneObject);
    // Undoes any slide of the container, so the new layout starts from the centre.
    if (puzzleContainer) puzzleContainer->setLocalPosition({0, 0, puzzleZValue});
    // The colours that can differ from their resting values go back on the materials themselves;
    // quads made later use the same materials and would otherwise start tinted or faded.
    if (puzzlePieceMaterial) {
        puzzlePieceMaterial->SetColor(STANDARD_MATERIAL_COLOR_NAME, Color::white());
        puzzlePieceMaterial->SetColor(RENDERED_PUZZLE_MATERIAL_SCREEN_AMOUNT_NAME, Color(0, 0, 0, 0));
    }
    if (puzzlePieceAwardMaterial)
        puzzlePieceAwardMaterial->SetColor(PUZZLE_PIECE_AWARD_MATERIAL_COLOR_ADD_NAME, Color(0, 0, 0, 1));
    for (Material* m : {puzzleBackgroundMaterial.get(), puzzleBorderMaterial.get(),
                        renderedIncompletePuzzleMaterial.get(), renderedCompletePuzzleMaterial.get()})
        if (m) m->SetColor(STANDARD_MATERIAL_COLOR_NAME, Color::white());
    if (puzzleCamera) puzzleCamera->setEnabled(false);
    // Beyond this point lies what a resize must keep for an animation in progress: the stage and
    // its tweeners, the texts' visibility and colour, the bevel fade, the picture, the snapshot
    // and the loop sound.
    if (resizeOnly) return;
    if (puzzlePieceMaterial)
        puzzlePieceMaterial->SetColor(PUZZLE_PIECE_MATERIAL_BEVEL_FADE_OUT_NAME, Color(1, 1, 1, 1));
    for (TextMesh* text : {awardText.get(), puzzleNameText.get()}) {
        if (!text) continue;
        text->node().SetActive(false);
        text->setColor(Color::white());
    }
    // The material lets go of the picture along with the view, so that neither still refers to it
    // once the puzzle is gone.
    if (puzzlePieceMaterial) puzzlePieceMaterial->SetTexture(PUZZLE_PIECE_MATERIAL_IMAGE_NAME, Shared<Texture>());
    currPuzzleImage = nullptr;
    ReleaseSnapshot();
    awardAnimStage = AwardAnimStage::NOT_RUNNING;
    awardTweenersStarted.clear();
    SetPuzzleCompleteLoopAudioActive(false);
}

// Can be called repeatedly: the reference is cleared after the release, so one target is not
// released twice.
void KivoPuzzleProgressView::ReleaseSnapshot() {
    if (!renderedIncompletePuzzleTexture) return;
    renderedIncompletePuzzleTexture->Release();
    renderedIncompletePuzzleTexture = nullptr;
}

// ---- rendering

Shared<RenderTarget> KivoPuzzleProgressView::CreateTextureOfCurrView(int32_t outputHeight) {
    if (!puzzleCamera || outputHeight < 1 || puzzleHeight <= 0) return {};
    Camera& camera = *puzzleCamera;
    const bool wasEnabled = camera.enabled();
    const float size = camera.orthographicSize;
    // The camera sits in the view's own space, where the puzzle is laid out.
    const Vector3 position = camera.node().transform().localPosition();
    const Shared<RenderTarget> previous = RenderTarget::active();
    // The width follows the puzzle's shape. A puzzle of 1000 by 800 at an output height of 510
    // gives 637.5 and so 638, while 514 gives 642.5 and so 642.
    const int32_t width = std::max(1, RoundEven(puzzleWidth / puzzleHeight * float(outputHeight)));
    Shared<RenderTarget> target = RenderTarget::Create(width, outputHeight, 0, TextureFormat::RGBA32);
    // Cleared to transparent, so whatever the puzzle does not cover stays see-through in the
    // texture.
    target->Clear(false, true, Color::clear());
    RenderTarget::SetActive(target);
    camera.setEnabled(false);
    // The orthographic size is half the visible height, so the puzzle fills the target from edge
    // to edge and the frame outside it is cut off. That lets UpdateStateForAnimations put the
    // result on a quad of the puzzle's own size.
    camera.orthographicSize = puzzleHeight / 2;
    camera.node().transform().setLocalPosition({puzzleCenterX, puzzleCenterY, position.z});
    camera.targetTexture = target;
    camera.Render();
    camera.setEnabled(wasEnabled);
    camera.orthographicSize = size;
    camera.node().transform().setLocalPosition(position);
    // Has to be undone before the target is handed out, or the camera would go on drawing into it
    // instead of the screen.
    camera.targetTexture = nullptr;
    RenderTarget::SetActive(previous);
    return target;
}

// Uses the view itself as the drawing board: it lays the puzzle out, renders it and clears
// everything again. Whatever the view showed before is lost, and the award stage is reset, so this
// must not run during a piece's arrival.
Shared<RenderTarget> KivoPuzzleProgressView::ConvertPuzzleToRenderTexture(const KivoResourceDefinition& definition,
                                                                          int32_t outputHeight, float bevelFade) {
    Ref<KivoPuzzleManager> manager = KivoPuzzleManager::instance();
    if (!manager) return {};
    Node* parent = node().parent();
    // Detached while rendering, so the parent's state has no part in the picture; the world
    // placement is kept both ways. The manager is tested before this, so the early return leaves
    // the node where it was.
    node().SetParent(nullptr, true);
    if (definition.UniqueId() == manager->GetCustomizationIDForInProgressPuzzle()) {
        UpdateWithPuzzleProgress(manager->currPuzzleProgress, false);
    } else {
        auto whole = manager->CreatePuzzleProgress();
        whole->InitWithPuzzleDescriptor(manager->GetPuzzleDescriptorFromResourceId(definition.UniqueId()), true);
        UpdateWithPuzzleProgress(whole, false);
        // Has to follow the layout, whose full clean-up sets the bevel fade back to an alpha of 1.
        // The puzzle in progress keeps that value and ignores bevelFade.
        if (puzzlePieceMaterial)
            puzzlePieceMaterial->SetColor(PUZZLE_PIECE_MATERIAL_BEVEL_FADE_OUT_NAME, Color(1, 1, 1, bevelFade));
    }
    // Without its picture the puzzle cannot be drawn: the tile stays empty.
    Shared<RenderTarget> texture = currPuzzleImage ? CreateTextureOfCurrView(outputHeight) : Shared<RenderTarget>();
    // Runs without a texture as well. The target is not the view's snapshot, so this does not
    // release it.
    PerformCleanup(false);
    node().SetParent(parent, true);
    return texture;
}

// Swaps the many piece quads for one quad with their picture, so the animation can move and tint
// the puzzle as a whole. The order matters: the layout first, then the new piece taken out, then
// the snapshot, and only then are the pieces destroyed.
void KivoPuzzleProgressView::UpdateStateForAnimations(bool detachNewPiece, bool resizeOnly) {
    if (!puzzleUpdateResult) return;
    UpdateWithPuzzleProgress(puzzleUpdateResult->puzzleProgress, resizeOnly);
    // A resize-only layout keeps the old snapshot otherwise.
    ReleaseSnapshot();
    const int32_t added = puzzleUpdateResult->pieceAddedIndex;
    newPieceObject = GetPuzzlePieceObjectFromPieceIndex(added);
    if (newPieceObject) {
        // Moved from the container to the view, so it can be animated apart from the puzzle. With
        // detachNewPiece it is hidden before the snapshot and leaves a gap there; otherwise it is
        // part of the snapshot.
        newPieceObject->SetParent(&node(), true);
        if (detachNewPiece) newPieceObject->SetActive(false);
    }
    // One pixel of height for a world unit: a puzzle 800 units high gives a texture 800 pixels
    // high.
    renderedIncompletePuzzleTexture = CreateTextureOfCurrView(RoundEven(puzzleHeight));
    for (auto& [index, piece] : currPieces) {
        if (!piece) continue;
        // The new piece is hidden too but not destroyed, so whoever animates it has to show it
        // again. When it is not put back into currPieces, newPieceObject still leads the next
        // clean-up to it.
        piece->SetActive(false);
        if (piece != newPieceObject) Destroy(piece.get());
    }
    currPieces.clear();
    if (detachNewPiece && newPieceObject) currPieces[added] = newPieceObject;
    if (backgroundObject)
        if (auto* renderer = backgroundObject->GetComponent<MeshRenderer>()) {
            // The background quad now carries the snapshot, with the pieces already in it.
            renderer->setSharedMaterial(renderedIncompletePuzzleMaterial);
            if (renderedIncompletePuzzleMaterial && renderedIncompletePuzzleTexture)
                renderedIncompletePuzzleMaterial->setMainTexture(renderedIncompletePuzzleTexture->texture());
        }
    if (PuzzleComplete()) {
        // The finished picture waits hidden, 0.25 further along z than the snapshot so that the
        // two do not share a depth. It needs the crop because its texture is the full picture, not
        // a render of the puzzle.
        completeBackgroundObject = AddBackground(puzzleCenterX, puzzleCenterY, puzzleWidth, puzzleHeight,
                                                 puzzleBackgroundZOffset + 0.25f, true);
        completeBackgroundObject->setName("Puzzle_Background_Complete");
        completeBackgroundObject->SetActive(false);
        if (auto* renderer = completeBackgroundObject->GetComponent<MeshRenderer>()) {
            renderer->setSharedMaterial(renderedCompletePuzzleMaterial);
            if (renderedCompletePuzzleMaterial) renderedCompletePuzzleMaterial->setMainTexture(currPuzzleImage);
        }
    }
}
