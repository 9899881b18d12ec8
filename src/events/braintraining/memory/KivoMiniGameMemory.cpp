/*
 * Runs a memory game of twelve hidden pairs on a square grid with an empty middle cell, drawn by
 * its own camera and canvas above the card table. Activate builds the scene, loads the card atlas,
 * creates the cards and plays the show animation; a fresh deck is then dealt out, while a saved
 * game reappears as it stood. Touches turn cards over, and found pairs are recorded in
 * cardDataList, which outlives the scene objects in cards and is what gets saved and restored.
 * Both lists share one order, since a card's index decides its cell. Sizes depend on each other in
 * turn: camera first, then card scale, then positions.
 */
#include "events/braintraining/memory/KivoMiniGameMemory.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCardLoader.h"
#include "cardtable/cards/KivoCardLoaderLogic.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoSafeAreaComponents.h"
#include "util/audio/KivoAudioManager.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/extensions/DictionaryExtensions.h"
#include "util/extensions/ListExtensions.h"
#include "util/ui/KivoScreen.h"

using Rank = KivoCard::Rank;
using Suit = KivoCard::Suit;
using Side = KivoCard::Side;
using Easing = KivoITweener::TweenEasing;

namespace {

// Null while no game manager exists; callers test the result before using it.
KivoGameLogic* Logic() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

bool ReducedAnimations() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoUserSettings* settings = game ? game->baseSettings() : nullptr;
    return settings && settings->isReducedAnimationsEnabled;
}

void PlayHook(KivoAudioHook* hook, float delay = 0) { KivoAudioHookExtensions::PlayNullCheck(hook, nullptr, delay); }

// The draw relies on Range leaving out its upper bound: with three hooks it yields 0, 1 or 2. An
// empty list plays nothing.
void PlayRandom(std::vector<KivoAudioHook>& hooks) {
    if (hooks.empty()) return;
    PlayHook(&hooks[size_t(ListExtensions::defaultRandom().Range(0, int(hooks.size())))]);
}

int CurrentOrientation() {
    return int(KivoUIManagerBase::isPortrait() ? LayoutOrientations::Portrait : LayoutOrientations::Landscape);
}

// An unavailable feature gives an empty reference, so callers treat it just like having no manager
// and thus no active event.
Ref<KivoBrainTrainingEventsManager> BrainManager() {
    if (!KivoBrainTrainingEventsManager::IsFeatureAvailable()) return {};
    return KivoBrainTrainingEventsManager::instance();
}

}  // namespace

// The layer is looked up once. A negative index means the project has no such layer: cards then
// keep their default layer and OnTouchStarted ignores touches.
KivoMiniGameMemory::KivoMiniGameMemory(Shared<KivoMiniGameMemoryData> data)
    : gameData(std::move(data)), miniGamesLayer(Layers::NameToLayer(MINI_GAMES_LAYER_NAME)) {}

// The deal is cancelled before the scene goes, because its tweens move cards that live in that
// scene.
KivoMiniGameMemory::~KivoMiniGameMemory() {
    CancelDeal(false);
    if (mainObject) Destroy(mainObject.get());
}

// ---------------------------------------------------------------- start-up and activation

void KivoMiniGameMemory::DoFirstUpdate() {
    // The face definition needs the game logic, its customization options and the game data. If
    // one is missing it stays null, and LoadCardAtlas later returns without loading.
    KivoGameLogic* logic = Logic();
    if (logic && logic->playCustomizationOptions && gameData)
        cardFaceDefinition = logic->playCustomizationOptions->GetCardFaceForId(gameData->cardFaceUniqueId);
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    Shared<Material> shadow = game && game->cardLoader ? game->cardLoader->cardShadowMaterial : nullptr;
    atlasLoaderLogic =
        std::make_unique<KivoCardAtlasLoaderLogic>(gameData ? gameData->cardMaterial : nullptr, shadow, 1.0f);
    // The memory cards show the plain faces alone: nothing marks a trump.
    atlasLoaderLogic->drawsTrumpFaces = false;
    if (gameData)
        atlasLoaderLogic->SetAtlasFileNames(gameData->cardAtlasFilenameLandscape, gameData->cardAtlasFilenamePortrait,
                                            gameData->cardAtlasFilenameShared);
    // Rendered once ahead, so that the first game finds it on disk.
    if (!logic || !cardFaceDefinition) return;
    // When back and face use one atlas for both orientations, its file is looked up under
    // sharedAtlasOrientation instead of the current orientation. Rendering is skipped if the file
    // is already there.
    const int orientation = CurrentOrientation();
    const bool shared = KivoCardAtlasLoaderLogic::AreLandscapeAndPortraitUsingSameAtlas(logic->CurrentCardBack().get(),
                                                                                        cardFaceDefinition.get());
    if (!atlasLoaderLogic->DoestAtlasFileExist(shared ? KivoCardAtlasLoaderLogic::sharedAtlasOrientation : orientation,
                                               cardFaceDefinition.get(), logic->CurrentCardBack().get(),
                                               logic->CurrentCardShadow().get()))
        atlasLoaderLogic->RenderAheadForLayout(orientation, cardFaceDefinition.get(), logic->CurrentCardBack().get(),
                                               logic->CurrentCardShadow().get());
}

void KivoMiniGameMemory::Activate(Delegate<void()> onComplete) {
    // A game closed and opened again while its win still counts down ends that win first, for its
    // own owner; left to run, it would empty the new deal and complete the new game.
    if (Shared<KivoTimerBase> win = winCountdown) win->StopAndCallCompleteDelegate();
    KivoMiniGameBase::Activate(std::move(onComplete));
    // Without a template, or without the references component on it, activation ends before any
    // card is made or the show starts. Other methods therefore test references before they use it.
    if (!gameData || !gameData->mainPrefab) {
        KivoLogger::LogError("The memory game has no scene template");
        return;
    }
    Node* parent = nullptr;
    Node* instance = Instantiate(gameData->mainPrefab, parent);
    mainObject = Ref<Node>(instance);
    references = instance ? Ref<KivoMiniGameMemoryReferences>(instance->GetComponent<KivoMiniGameMemoryReferences>())
                          : Ref<KivoMiniGameMemoryReferences>();
    if (!references) {
        KivoLogger::LogError("The memory game's scene template has no KivoMiniGameMemoryReferences");
        return;
    }
    if (KivoMiniGameMemoryUIController* ui = references->uiController.get()) {
        // With no UI manager to ask, the current layout also stands in for the supported ones.
        Ref<KivoUIManager> manager = KivoUIManager::instance();
        KivoLayout current = KivoUIManagerBase::currentLayout();
        KivoLayout supported = manager ? manager->supportedLayouts() : current;
        ui->Init(&current, &supported);
        ui->SetMemoryPointBrainImageSprite(GetMemoryPointBrainImageSprite());
        ui->SetCloseButtonCallback({this, &KivoMiniGameMemory::OnCloseButtonPressed});
        ui->SetCloseButtonLongPressCallback(
            {this, [this] { DelegateExtensions::InvokeNullCheck(closeButtonLongPressCallback); }});
    }
    // The camera takes its size before anything is measured, because the grid, the card scale and
    // the board are all computed through it.
    FitCamera();
    UpdateCanvasScalers();
    // The cards exist before the show starts: a show that completes at once must find the deal waiting.
    LoadCardAtlas();
    CreateCards();
    // A restored game goes on in the row of celebration sounds: with three pairs already found,
    // the next match plays the sound at index 3. A new deal sets the index back to 0 in DealCards.
    nextAudioClipIndexForMatchedCards = GetNumberOfCardsMatched();
    numMemoryPointsPending = 0;
    UpdateMemoryPointsPendingText();
    // Fitted once now, so that the board has its size while it slides in, and again when the show
    // has ended and the canvas has come to rest.
    ResetBackgroundSize();
    StartShowAnimation({this, [this] {
                            ResetBackgroundSize();
                            DelegateExtensions::InvokeNullCheck(onShownCallback);
                            if (!shouldPerformDealAnimation) return;
                            // Two frames, so that the grid is laid out and drawn before it moves.
                            MakeShared<KivoFrameTimer>(
                                2, KivoTimerBase::OnTimerCompleteCallback{this,
                                                                          [this](KivoTimerBase&) {
                                                                              // The flag is cleared as the deal begins. Until then
                                                                              // CreateCards would hide the cards again and leave
                                                                              // them for a deal to reveal.
                                                                              shouldPerformDealAnimation = false;
                                                                              DealCards();
                                                                          }})
                                ->Start();
                        }});
}

// Takes down the scene but keeps cardDataList, so the next Activate continues the same game. A
// single card turned up and waiting for its twin was never recorded as found, so it comes back
// face down.
void KivoMiniGameMemory::Deactivate() {
    KivoMiniGameBase::Deactivate();
    CancelDeal(false);
    FreeCardAtlas();
    cards.clear();
    firstCardChosen = nullptr;
    if (mainObject) Destroy(mainObject.get());
    mainObject = nullptr;
    references = nullptr;
}

// Informs the owner and then cuts a running deal short without its completion callback. The game
// does not deactivate itself here.
void KivoMiniGameMemory::OnCloseButtonPressed() {
    DelegateExtensions::InvokeNullCheck(closeButtonCallback);
    if (gameData) PlayHook(&gameData->backButton);
    CancelDeal(false);
    StopDealSound();
}

// One sound accompanies the whole deal, so a deal that ends early has to silence it. The
// sequence's cleanup handler and the close button both come here.
void KivoMiniGameMemory::StopDealSound() {
    if (!gameData) return;
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance())
        audio->StopRequestsForAudioHook(&gameData->dealMemoryCards, false);
}

// ---------------------------------------------------------------- cards

void KivoMiniGameMemory::LoadCardAtlas() {
    KivoGameLogic* logic = Logic();
    if (!atlasLoaderLogic || !logic || !cardFaceDefinition) return;
    atlasLoaderLogic->LoadForLayout(CurrentOrientation(), cardFaceDefinition.get(), logic->CurrentCardBack().get(),
                                    logic->CurrentCardShadow().get(), nullptr, nullptr);
}

void KivoMiniGameMemory::FreeCardAtlas() {
    if (atlasLoaderLogic) atlasLoaderLogic->DisposeAtlas();
}

// Width divided by height. Card sizes are kept as heights, and a width is found by multiplying
// with this ratio.
float KivoMiniGameMemory::CardAspectRatio() const {
    KivoGameLogic* logic = Logic();
    KivoPlayfield* playfield = logic ? logic->playfieldBase() : nullptr;
    const Rect rect = playfield ? playfield->GetCurrentCardRect() : Rect{};
    // The table's usual card shape when there is no table to ask.
    return rect.width > 0 && rect.height > 0 ? rect.width / rect.height : 0.67f;
}

// Builds the card objects either from a newly drawn deck or from cardDataList. Any earlier objects
// are destroyed first, and the waiting card is forgotten because it pointed to one of them.
void KivoMiniGameMemory::CreateCards() {
    for (const Ref<KivoCard>& card : cards)
        if (card) Destroy(&card->node());
    cards.clear();
    firstCardChosen = nullptr;
    const float ratio = CardAspectRatio();
    // A list whose pairs are all found, such as one saved while the win was still counting down,
    // starts a new game instead of showing a finished board.
    if (cardDataList.empty() || AreAllMatchesMade()) {
        // One pool of ranks serves all four suits, and a drawn rank is removed from it. Three
        // ranks a suit give twelve different ranks, each dealt twice, which makes 24 cards; no
        // rank turns up in two suits. The pool must hold at least twelve ranks.
        std::vector<Rank> ranks(KivoCard::allRanks.begin(), KivoCard::allRanks.end());
        std::vector<Ref<KivoCard>> deck;
        for (Suit suit : {Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts})
            for (int k = 0; k < 3; ++k) {
                const int pick = ListExtensions::defaultRandom().Range(0, int(ranks.size()));
                const Rank rank = ranks[size_t(pick)];
                ranks.erase(ranks.begin() + pick);
                for (int copy = 0; copy < 2; ++copy)
                    if (KivoCard* card = CreateCard(suit, rank, ratio, false)) deck.emplace_back(card);
            }
        ListExtensions::Shuffle(deck);
        cards = std::move(deck);
        cardDataList.clear();
        // Recorded after the shuffle, so that index k means the same card and the same cell in
        // both lists. All cards begin as not found.
        for (const Ref<KivoCard>& card : cards) cardDataList.push_back({card->rank, card->suit, false});
        // A restored game leaves this flag alone, so its cards are normally visible at once and
        // are not dealt again.
        shouldPerformDealAnimation = true;
    } else {
        // The saved order is kept, and found cards are created face up.
        for (const CardData& data : cardDataList)
            if (KivoCard* card = CreateCard(data.suit, data.rank, ratio, data.isFacingFront)) cards.emplace_back(card);
    }
    ApplyCardImages();
    // The scale comes before the layout, because GridPosition reads currCardScale.
    CalcScaleForCards();
    LayoutCards();
    // Cards waiting to be dealt are already in their cells, so they are hidden until DealCards has
    // them ready to fly in.
    if (shouldPerformDealAnimation)
        for (const Ref<KivoCard>& card : cards)
            if (card) card->SetVisibility(false);
}

// Creates one card under the cards' root, with its images still to be set by ApplyCardImages. The
// parent is set without keeping the world position, so the card takes its place relative to the
// root.
KivoCard* KivoMiniGameMemory::CreateCard(Suit suit, Rank rank, float aspectRatio, bool faceUp) {
    Node* node = Node::Create(Format("MiniGameCard_{0}_Of_{1}", EnumName(rank), EnumName(suit)), nullptr);
    auto* card = node->AddComponent<KivoCard>();
    card->Init(rank, suit);
    if (references && references->cardObjectsRoot) node->SetParent(&references->cardObjectsRoot->node(), false);
    if (atlasLoaderLogic) {
        atlasLoaderLogic->CreateCard(*card, aspectRatio, 1);
        if (card->cardComponents.renderer && gameData && gameData->cardMaterial)
            KivoCardLoaderLogic::ApplyMaterialToSharedMaterials(card->cardComponents,
                                                                atlasLoaderLogic->cardDefaultMaterial);
    }
    // Done after the atlas loader has had its turn, so that the children it added get the layer
    // too. Touch rays test this layer alone, and a face left on another one would not be hit.
    if (miniGamesLayer >= 0) {
        node->setLayer(miniGamesLayer);
        for (Node* child : node->children()) child->setLayer(miniGamesLayer);
    }
    card->FlipToSide(faceUp ? Side::Front : Side::Back, false);
    return card;
}

// Runs after creation and again whenever the atlas has been reloaded, because the cards must then
// point to the images of the new atlas. Without a face definition or a card back, that side is
// left as it is.
void KivoMiniGameMemory::ApplyCardImages() {
    KivoGameLogic* logic = Logic();
    if (!atlasLoaderLogic) return;
    const float ratio = CardAspectRatio();
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        if (cardFaceDefinition) atlasLoaderLogic->SetCardImage(*card, Side::Front, cardFaceDefinition.get(), ratio, 1);
        if (logic && logic->CurrentCardBack())
            atlasLoaderLogic->SetCardImage(*card, Side::Back, logic->CurrentCardBack().get(), ratio, 1);
    }
}

// ---------------------------------------------------------------- geometry

Rect KivoMiniGameMemory::GetGameRect() const {
    // Gives the grid's rectangle in world units, relative to the camera's position. Upright, the
    // width is set by the share and the height follows from the card ratio: an area 10 wide with a
    // share of 0.9 and a ratio of 0.67 gives 9 by about 13.4. On the side, the height leads and
    // the width follows.
    Camera* camera = references ? references->miniGameCamera.get() : nullptr;
    const float ratio = CardAspectRatio();
    const float share = const_cast<KivoMiniGameMemory*>(this)->GetMaxGameRectSizeRatio();
    // The safe area as the game's camera sees it, around the camera.
    Rect safe = KivoUtil::GetSafeAreaRect();
    // Stands in when there is no camera, so that the sizes derived from it do not become zero.
    Rect area{0, 0, 1, 1};
    if (camera) {
        // Two opposite corners of the safe area are enough. For an orthographic camera the
        // distance of 10 has no influence on x and y.
        const Vector3 a = camera->ScreenToWorldPoint({safe.x, safe.y, 10});
        const Vector3 b = camera->ScreenToWorldPoint({safe.x + safe.width, safe.y + safe.height, 10});
        const Vector3 c = camera->transform().position();
        area = {a.x - c.x, a.y - c.y, b.x - a.x, b.y - a.y};
    }
    Rect out;
    if (KivoUIManagerBase::isPortrait()) {
        out.width = area.width * share;
        out.height = out.width / ratio;
    } else {
        out.height = area.height * share;
        out.width = out.height * ratio;
    }
    // Both sides shrink by the same factor, which keeps the card shape, and they do so before the
    // centring below, or the grid would end up off the middle.
    const float room = GetRoomScale();
    out.width *= room;
    out.height *= room;
    out.x = area.x + (area.width - out.width) / 2;
    out.y = area.y + (area.height - out.height) / 2;
    return out;
}

// Returns the factor, at most 1, by which the grid must shrink to stay clear of the bars.
// GetGameRect applies it to the cards and ResetBackgroundSize to the board, so that the two stay
// matched.
float KivoMiniGameMemory::GetRoomScale() const {
    Camera* camera = references ? references->miniGameCamera.get() : nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const float screenHeight = float(KivoScreen::height());
    const Vector2 canvas = ui ? ui->GetCanvasSize() : Vector2{};
    // On the side the share is of the height, and the bars stand below the grid or beside it.
    if (!camera || !ui || canvas.y <= 0 || screenHeight <= 0 || !KivoUIManagerBase::isPortrait()) return 1;
    // The height the share of the width gives the grid, on the screen.
    const float share = const_cast<KivoMiniGameMemory*>(this)->GetMaxGameRectSizeRatio();
    const Rect safe = KivoUtil::GetSafeAreaRect();
    // The same sum as the upright case in GetGameRect, but in screen pixels, so it can be compared
    // with the bars.
    const float height = safe.width * share / CardAspectRatio();
    // The room the bars leave it around the middle of the safe area, where it stands: upright in a
    // window squarer than a phone the toolbar and the event bar's button would cover its last row.
    const float pixels = screenHeight / canvas.y;
    // Bar heights come in canvas units. On a screen 2400 pixels high with a canvas of 1200, a bar
    // of 100 units covers 200 pixels.
    const float bottom = ui->GetBottomBarHeight() * pixels;
    const float top = screenHeight - (ui->inGameHeader ? ui->inGameHeader->GetTopPanelSize() * pixels : 0.0f);
    const float middle = safe.y + safe.height / 2;
    // The grid stays centred, so the tighter side counts twice. With the middle at 1200, the
    // bottom bar ending at 200 and the top one starting at 2100, the room is 2 * min(1000, 900) =
    // 1800; a grid 2000 high is then scaled by 0.9. With no room at all the factor stays 1.
    const float room = 2 * std::min(middle - bottom, top - middle);
    return height > room && room > 0 ? room / height : 1;
}

// Finds the card height that fits both ways and leaves gaps between the cards. With five cells a
// side, an area of 9 by 13.43 and a ratio of 0.67, the width allows about 2.55 and the height
// about 2.42, so cards become 2.42 high. GridPosition and DealCards read this height from
// currCardScale.x.
void KivoMiniGameMemory::CalcScaleForCards() {
    const Rect area = GetGameRect();
    const float ratio = CardAspectRatio();
    const float s = std::min(area.width * 0.95f / GRID_SIZE / ratio, area.height * 0.9f / GRID_SIZE);
    currCardScale = {s, s, 0};
    for (const Ref<KivoCard>& card : cards) {
        if (!card) continue;
        // A flip under way is ended before the normal scale changes beneath it.
        if (card->IsAnimatingFlip()) card->CancelAllAnimations(true, false);
        card->UpdateNormalScale(s);
        card->ResetScaleToNormal();
    }
}

// Maps a card's index to the centre of its cell, in the space of the cards' root, row by row from
// the top left. In a grid of five, index 11 is cell 11, while index 12 skips the middle and
// becomes cell 13, in row 2 and column 3. Call CalcScaleForCards first.
Vector3 KivoMiniGameMemory::GridPosition(int index) const {
    // The middle cell stays empty.
    const int cell = index >= (GRID_SIZE * GRID_SIZE) / 2 ? index + 1 : index;
    const int row = cell / GRID_SIZE, column = cell % GRID_SIZE;
    const Rect area = GetGameRect();
    const float h = currCardScale.x, w = h * CardAspectRatio();
    // Five cards have four steps between them, hence the division by 4 below. Column 0 touches the
    // left edge of the area and column 4 the right one, and likewise the first and last rows touch
    // top and bottom.
    const float top = area.y + area.height;
    return {area.x + w / 2 + (area.width - w) / 4 * float(column), top - (area.height - h) / 4 * float(row) - h / 2, 0};
}

void KivoMiniGameMemory::LayoutCards() {
    for (size_t k = 0; k < cards.size(); ++k)
        if (cards[k]) cards[k]->transform().setLocalPosition(GridPosition(int(k)));
}

// Takes over the table camera's orthographic size, so that cards here are measured in the same
// world scale as on the table.
void KivoMiniGameMemory::FitCamera() {
    Camera* camera = references ? references->miniGameCamera.get() : nullptr;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (camera && game && game->gameCamera) camera->orthographicSize = game->gameCamera->orthographicSize;
}

// The orthographic size is half the visible height, so a size of 5 with an aspect of 0.5 shows a
// width of 5. Without a camera it is 0.
float KivoMiniGameMemory::CameraWidth() const {
    Camera* camera = references ? references->miniGameCamera.get() : nullptr;
    return camera ? 2 * camera->effectiveOrthographicSize() * camera->aspect() : 0;
}

void KivoMiniGameMemory::UpdateCanvasScalers() {
    if (!IsActive() || !references || !references->uiCanvasScaler) return;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->UpdateCanvasScaler(*references->uiCanvasScaler);
}

// Makes the board's mesh as large as the UI body it lies behind. The path runs from the body's
// corners to the screen, and from there through the game's camera into the world, since canvas and
// cards are seen by different cameras.
void KivoMiniGameMemory::ResetBackgroundSize() {
    if (!references || !references->uiController || !references->backgroundMeshFilter) return;
    KivoMiniGameMemoryUIController& ui = *references->uiController;
    // The layout is rebuilt at once because the corners read further down must already be the new
    // ones.
    if (KivoMiniGameMemoryUIElements* shown = ui.currentlyDisplayedElement())
        LayoutRebuilder::ForceRebuildLayoutImmediate(shown->node().transformAs<RectTransform>());
    // The board shrinks with the grid it frames.
    if (RectTransform* container = ui.GetBodyContainerTransform()) {
        // Set before the corners are read, so that the mesh takes the shrunken size as well.
        const float room = GetRoomScale();
        container->setLocalScale({room, room, 1});
    }
    RectTransform* body = ui.GetBodyBackgroundTransform();
    Camera* camera = references->miniGameCamera.get();
    Camera* uiCamera = references->uiCanvas ? const_cast<Camera*>(references->uiCanvas->worldCamera.get()) : nullptr;
    if (!body || !camera) return;
    // The body's corners on the screen, then in the game's world as our camera sees it.
    const std::array<Vector3, 4> corners = body->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so they span the whole rectangle. A canvas without
    // a camera has its corners in screen coordinates already.
    Vector3 screenMin = uiCamera ? uiCamera->WorldToScreenPoint(corners[0]) : corners[0];
    Vector3 screenMax = uiCamera ? uiCamera->WorldToScreenPoint(corners[2]) : corners[2];
    Transform& quad = references->backgroundMeshFilter->transform();
    Transform* parent = quad.parent();
    // The quad's own distance from the camera is used, so that the corners land in its plane and
    // it keeps its depth.
    const float depth = camera->WorldToScreenPoint(quad.position()).z;
    Vector3 worldMin = camera->ScreenToWorldPoint({screenMin.x, screenMin.y, depth});
    Vector3 worldMax = camera->ScreenToWorldPoint({screenMax.x, screenMax.y, depth});
    // The position set at the end is local to the parent, so the corners are brought into the
    // parent's space. The mesh size is taken there too, which fits as long as the quad itself is
    // neither scaled nor rotated.
    if (parent) {
        worldMin = parent->InverseTransformPoint(worldMin);
        worldMax = parent->InverseTransformPoint(worldMax);
    }
    const float w = std::abs(worldMax.x - worldMin.x), h = std::abs(worldMax.y - worldMin.y);
    Shared<Mesh> mesh = references->backgroundMeshFilter->mesh;
    // The mesh is created on the first call and refilled on later ones.
    if (!mesh) references->backgroundMeshFilter->mesh = mesh = MakeShared<Mesh>();
    const std::array<Vector3, 4> vertices{Vector3{-w / 2, -h / 2, 0}, Vector3{w / 2, -h / 2, 0},
                                          Vector3{w / 2, h / 2, 0}, Vector3{-w / 2, h / 2, 0}};
    const std::array<Vector2, 4> uvs{Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
    // Both windings, so the board shows whichever way the camera's culling faces.
    const std::array<uint32_t, 12> triangles{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    const std::array<Color, 4> colors{Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1)};
    mesh->Clear();
    mesh->setVertices(vertices);
    mesh->setColors(colors);
    mesh->setUV(0, uvs);
    mesh->setTriangles(triangles);
    mesh->RecalculateBounds();
    const Vector3 local = quad.localPosition();
    quad.setLocalPosition({(worldMin.x + worldMax.x) / 2, (worldMin.y + worldMax.y) / 2, local.z});
}

// Fits everything to the new screen in the order of dependence: camera, UI layout, board, atlas,
// card scale and positions. A game that is not active does nothing, as Activate measures afresh.
void KivoMiniGameMemory::HandleScreenSizeChanged() {
    if (!IsActive() || !references) return;
    FitCamera();
    if (references->uiController) references->uiController->HandleScreenSizeChanged(KivoUIManagerBase::currentLayout());
    ResetBackgroundSize();
    // The canvas takes the new screen at the next layout step; the board is fitted again after it.
    MakeShared<KivoFrameTimer>(2, KivoTimerBase::OnTimerCompleteCallback{this,
                                                                         [this](KivoTimerBase&) {
                                                                             if (IsActive()) ResetBackgroundSize();
                                                                         }})
        ->Start();
    // A deal in flight has to end before LayoutCards, or its tweens would go on moving the cards
    // towards cells of the old size.
    CancelDeal(true);
    // The atlas depends on the orientation, so it is released and loaded again, after which the
    // cards need their images set anew.
    FreeCardAtlas();
    LoadCardAtlas();
    ApplyCardImages();
    CalcScaleForCards();
    LayoutCards();
}

// ---------------------------------------------------------------- the deal

void KivoMiniGameMemory::DealCards() {
    // Cards become visible here and are moved out of view further down in the same call, before
    // their tweens start.
    for (const Ref<KivoCard>& card : cards)
        if (card) card->SetVisibility(true);
    Camera* camera = references ? references->miniGameCamera.get() : nullptr;
    dealCardsSequence = MakeShared<KivoTweenSequenceController>();
    nextAudioClipIndexForMatchedCards = 0;
    // With reduced animations a card jumps to its cell instead of gliding, but the delays between
    // cards remain.
    const float travel = ReducedAnimations() ? 0.0f : DEAL_ANIMATION_MOVE_DURATION;
    const float h = currCardScale.x;
    for (size_t k = 0; k < cards.size(); ++k) {
        KivoCard* card = cards[k].get();
        if (!card) continue;
        Transform& t = card->transform();
        Transform* parent = t.parent();
        // Start and end are both world positions, because the start is derived from the camera;
        // the cell is local to the card's parent and has to be converted.
        const Vector3 end = parent ? parent->TransformPoint(GridPosition(int(k))) : GridPosition(int(k));
        Vector3 start = end;
        if (camera) {
            const Vector3 c = camera->transform().position();
            // The card's centre lies 0.51 of its height below the lower edge of the view, so its
            // top is 0.01 of its height out of sight.
            start = {c.x, c.y - camera->effectiveOrthographicSize() - 0.51f * h, end.z};
        }
        // Moved at once, so that a card waits below the view during its delay and not in its cell.
        // The delay grows with the index, and the cards arrive one after another.
        t.setPosition(start);
        dealCardsSequence->AddTweener(KivoPositionTweener::GetPooledTween(start, end, Ref<Transform>(&t), true, travel,
                                                                          DEAL_ANIMATION_MOVE_DELAY_OFFSET * float(k),
                                                                          Easing::QuadOut));
    }
    // The game counts as dealt when the sequence starts, and the first touch after that is
    // reported as the first move.
    dealCardsSequence->onSequenceStarted += Delegate<void()>{this, [this] {
                                                                 if (gameData) PlayHook(&gameData->dealMemoryCards);
                                                                 HandleMiniGameDealt(nullptr);
                                                                 miniGameFirstMove = false;
                                                             }};
    // The sequence's own handler must not own it, or a deal cut short would keep itself alive.
    KivoTweenSequenceController* sequence = dealCardsSequence.get();
    dealCardsSequence->onSequenceCleanup = {this, [this](bool, bool) { StopDealSound(); }};
    // The member is released only if it still holds this sequence, so a late completion cannot
    // drop a newer deal.
    dealCardsSequence->onSequenceCompleted = {this, [this, sequence](bool, bool) {
                                                  if (dealCardsSequence.get() == sequence) dealCardsSequence.reset();
                                              }};
    // Started last, when the handlers are in place to catch its first event.
    dealCardsSequence->StartSequence();
}

// The member is emptied before the sequence is cancelled: handlers that run during the
// cancellation find no deal, and a nested call returns at once. The local reference keeps the
// sequence alive until it is done.
void KivoMiniGameMemory::CancelDeal(bool callOnComplete) {
    if (!dealCardsSequence) return;
    Shared<KivoTweenSequenceController> sequence = std::move(dealCardsSequence);
    dealCardsSequence.reset();
    sequence->CancelSequence(false, callOnComplete);
}

// ---------------------------------------------------------------- play

void KivoMiniGameMemory::OnTouchStarted(Vector3 worldPoint) {
    Camera* camera = GetMainCamera();
    if (!camera) return;
    // The point arrives in the table camera's world. It is turned back into a screen position,
    // from which the game's own camera casts a ray at the cards.
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    Camera* tableCamera = game && game->gameCamera ? game->gameCamera.get() : camera;
    const Vector3 screen = tableCamera->WorldToScreenPoint(worldPoint);
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    // The mask holds the one bit of the cards' layer, for example 256 for layer 8. No layer gives
    // an empty mask, and the touch is dropped.
    const uint32_t mask = miniGamesLayer >= 0 ? (1u << miniGamesLayer) : 0u;
    if (!mask) return;
    RaycastHit& hit = nonAllocRaycastHits[0];
    if (!Physics::Raycast(ray, hit, 1000, mask) || !hit.collider) return;
    // The collider may sit on the card or on one of its faces.
    KivoCard* card = hit.collider->node().GetComponent<KivoCard>();
    if (!card && hit.collider->node().parent()) card = hit.collider->node().parent()->GetComponent<KivoCard>();
    // The hit record is reused between touches, so it is cleared to keep no hold on a collider
    // that may be destroyed later.
    hit = {};
    if (card) OnCardTouched(*card);
}

// The first card of a pair waits in firstCardChosen and the second is compared with it. Equal
// cards stay up and are recorded; different ones turn back after a delay.
void KivoMiniGameMemory::OnCardTouched(KivoCard& card) {
    // A front can belong to a found card, to the waiting one or to a wrong pair not yet turned
    // back; none of these may be chosen again.
    if (card.sideShown() == Side::Front) return;
    if (!miniGameFirstMove) {
        HandleMiniGameFirstMove(nullptr);
        miniGameFirstMove = true;
    }
    card.FlipToSide(Side::Front, true, 0, CARD_FLIP_DURATION);
    KivoCard* waiting = firstCardChosen.get();
    if (!waiting) {
        firstCardChosen = Ref<KivoCard>(&card);
        HandleCardFlippedUpSounds(card.rank, false);
        return;
    }
    // Cleared before the comparison, so the next touch begins a new pair even while a wrong pair
    // is still showing.
    firstCardChosen = nullptr;
    if (waiting->Equals(card.rank, card.suit)) {
        OnMatchMade(*waiting, card);
        HandleCardFlippedUpSounds(card.rank, true);
        return;
    }
    HandleCardFlippedUpSounds(card.rank, false);
    // The timer can outlast the cards, so it holds references that it tests, and it does nothing
    // once the game has been closed.
    Ref<KivoCard> first(waiting), second(&card);
    const float delay = gameData ? gameData->incorrectMatchFlipOverDelay : 1.0f;
    MakeShared<KivoCountdownTimer>(
        delay,
        KivoTimerBase::OnTimerCompleteCallback{this,
                                               [this, first, second](KivoTimerBase&) {
                                                   if (!IsActive()) return;
                                                   if (first)
                                                       first->FlipToSide(Side::Back, true, 0, CARD_FLIP_DURATION);
                                                   if (second)
                                                       second->FlipToSide(Side::Back, true, 0, CARD_FLIP_DURATION);
                                                   if (gameData) PlayRandom(gameData->cardFlipOverSounds);
                                               }})
        ->Start();
}

void KivoMiniGameMemory::HandleCardFlippedUpSounds(Rank rank, bool match) {
    if (!gameData) return;
    PlayRandom(gameData->cardFlipUpSounds);
    std::vector<KivoAudioHook>& ranks = match ? gameData->cardSoundsWithMatch : gameData->cardSoundsWithNoMatch;
    // Sounds are listed by rank, with value 1 at index 0. A rank value of 0 wraps round to a huge
    // index and fails the range check, and a list that is too short just stays silent.
    const size_t index = size_t(static_cast<int>(rank) - 1);
    if (index < ranks.size()) PlayHook(&ranks[index], gameData->cardSoundDelay);
}

// Both twins share rank and suit, so one pass marks the two entries. This happens before the
// callback, so that an owner counting matches there already sees the new pair, and before the
// check for a win.
void KivoMiniGameMemory::OnMatchMade(KivoCard& card1, KivoCard& card2) {
    for (CardData& data : cardDataList)
        if (data.rank == card1.rank && data.suit == card1.suit) data.isFacingFront = true;
    DelegateExtensions::InvokeNullCheck(onMatchMadeCallback, card1, card2);
    CheckForGameWon();
}

void KivoMiniGameMemory::CheckForGameWon() {
    if (!AreAllMatchesMade()) return;
    for (size_t k = 0; k < cards.size(); ++k) {
        KivoCard* card = cards[k].get();
        if (!card) continue;
        auto shrink = KivoScaleTweener::GetPooledTween(
            card->transform().localScale(), {0, 0, 1}, Ref<Transform>(&card->transform()), false,
            WINNING_ANIMATION_DURATION, WINNING_ANIMATION_DELAY, Easing::BackIn);
        // The celebration hangs on the last card's tween alone, so it is heard once and starts
        // together with the shrinking, after the delay.
        if (k + 1 == cards.size())
            shrink->onTweenBegan +=
                KivoTweenerBase::OnTweenBeganCallback{this, [this] {
                                                          if (gameData) PlayHook(&gameData->endingCelebration);
                                                      }};
        shrink->Start();
    }
    // Kept in a member so that Activate can end the countdown early and still run this completion.
    winCountdown = MakeShared<KivoCountdownTimer>(
        TIME_TO_WAIT_AFTER_GAME_WON,
        KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                   winCountdown.reset();
                                                   // Emptied before the owner is told, so that a game
                                                   // started from the callback gets a new deck. The
                                                   // callback is copied first, which lets the owner
                                                   // replace the member during the call.
                                                   cardDataList.clear();
                                                   Delegate<void()> complete = onGameCompleteCallback;
                                                   DelegateExtensions::InvokeNullCheck(complete);
                                               }});
    winCountdown->Start();
}

// Also true for an empty list, so it does not by itself show that a game was played.
bool KivoMiniGameMemory::AreAllMatchesMade() const {
    return std::all_of(cardDataList.begin(), cardDataList.end(), [](const CardData& d) { return d.isFacingFront; });
}

// Both cards of a pair carry the mark, so six marked entries are three matches.
int KivoMiniGameMemory::GetNumberOfCardsMatched() const {
    const auto up =
        std::count_if(cardDataList.begin(), cardDataList.end(), [](const CardData& d) { return d.isFacingFront; });
    return int(up) / 2;
}

// ---------------------------------------------------------------- the event's side

bool KivoMiniGameMemory::HasActiveBrainEvent() const {
    Ref<KivoBrainTrainingEventsManager> brain = BrainManager();
    return brain && brain->activeEvent();
}

// The win is counted for the event only while one is active; the base class handles it in either
// case.
void KivoMiniGameMemory::HandleMiniGameWon(const AnalyticsParams* parameters) {
    KivoMiniGameBase::HandleMiniGameWon(parameters);
    Ref<KivoBrainTrainingEventsManager> brain = BrainManager();
    if (Shared<KivoBrainTrainingEventInstance> event = brain ? brain->activeEvent() : nullptr)
        event->IncrementCompletedMiniGames();
}

// Without an active event the parameters come back unchanged.
AnalyticsParams KivoMiniGameMemory::GetMiniGameBaseRelatedAnalytics(AnalyticsParams parameters) {
    Ref<KivoBrainTrainingEventsManager> brain = BrainManager();
    if (!brain || !brain->activeEvent()) return parameters;
    DictionaryExtensions::SafeAdd(parameters, std::string("deal_entry_point"), brain->lastKnownEntryPoint);
    DictionaryExtensions::SafeAdd(parameters, std::string("parameter_brain_training_event_is_maxed_out_point"),
                                  std::string(HasCollectedAllMiniGamePoints() ? "True" : "False"));
    return parameters;
}

AnalyticsParams KivoMiniGameMemory::GetMiniGameEndGameRelatedAnalytics(AnalyticsParams parameters) {
    parameters = GetMiniGameBaseRelatedAnalytics(std::move(parameters));
    // The fraction is cut off, not rounded: 83.9 is sent as 83.
    DictionaryExtensions::SafeAdd(parameters, std::string("parameter_deal_time"),
                                  std::to_string(static_cast<long long>(miniGameplayTimer()->time())));
    return parameters;
}

bool KivoMiniGameMemory::HasCollectedAllMiniGamePoints() {
    Ref<KivoBrainTrainingEventsManager> brain = BrainManager();
    Shared<KivoBrainTrainingEventInstance> event = brain ? brain->activeEvent() : nullptr;
    return event && event->HasCollectedAllMiniGamePoints();
}

// Each call moves on to the next sound, one step per point awarded. Past the end of the list it
// returns null, which plays nothing.
KivoAudioHook* KivoMiniGameMemory::GetBrainPointAnimationEndedSound() {
    if (!gameData) return nullptr;
    const int index = nextAudioClipIndexForMatchedCards++;
    return index >= 0 && size_t(index) < gameData->celebrationPoints.size()
               ? &gameData->celebrationPoints[size_t(index)]
               : nullptr;
}

void KivoMiniGameMemory::UpdateMemoryPointsPendingText() {
    if (references && references->uiController)
        references->uiController->SetMiniGamePendingPoints(numMemoryPointsPending);
}

Image* KivoMiniGameMemory::GetMemoryPointBrainImage() const {
    return references && references->uiController ? references->uiController->GetMemoryPointBrainImage() : nullptr;
}

RectTransform* KivoMiniGameMemory::GetUIBodyContainerTransform() const {
    return references && references->uiController ? references->uiController->GetBodyContainerTransform() : nullptr;
}

Camera* KivoMiniGameMemory::GetMainCamera() { return references ? references->miniGameCamera.get() : nullptr; }

Canvas* KivoMiniGameMemory::GetUICanvas() { return references ? references->uiCanvas.get() : nullptr; }

// ---------------------------------------------------------------- show and dismiss

void KivoMiniGameMemory::StartShowAnimation(Delegate<void()> onComplete) {
    PlayShowOrDismiss(true, std::move(onComplete));
}

void KivoMiniGameMemory::StartDismissAnimation(Delegate<void()> onComplete) {
    PlayShowOrDismiss(false, std::move(onComplete));
}

// Raises the flag for the chosen direction and lowers it in finish, which then calls the owner.
// When there is nothing to animate, finish runs before this method returns, so callers must have
// their state ready beforehand.
void KivoMiniGameMemory::PlayShowOrDismiss(bool show, Delegate<void()> onComplete) {
    bool& flag = show ? isPerformingShowAnimation : isPerformingDismissAnimation;
    flag = true;
    auto finish = [this, show, onComplete] {
        (show ? isPerformingShowAnimation : isPerformingDismissAnimation) = false;
        DelegateExtensions::InvokeNullCheck(onComplete);
    };
    KivoMiniGameMemoryUIElements* shown =
        references && references->uiController ? references->uiController->currentlyDisplayedElement() : nullptr;
    KivoPresentationParams* params = shown ? shown->GetPresentationParams() : nullptr;
    Transform* target = shown ? shown->GetPresentationTarget() : nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!params || !target || !ui) {
        finish();
        return;
    }
    const KivoPresentationParameter& parameter = show ? params->presentParameters : params->dismissParameters;
    // The frame's tween carries finish, so the end of the frame's movement is what completes the
    // show or dismissal; the cards' slide has no callback of its own.
    Shared<KivoTweenerBase> tween = ui->CreateTweener(*target, parameter, false, finish);
    if (!tween) {
        finish();
        return;
    }
    // The cards slide in and out beside the frame, with its timing.
    if (references->gameObjectsRoot) {
        Transform& root = *references->gameObjectsRoot;
        const Vector3 here = root.localPosition();
        // The far position is an absolute local x of seven sixths of the camera's width, so a view
        // 12 wide puts the root at 14. Height and depth stay as they are.
        const Vector3 away{CameraWidth() * 1.1666667f, here.y, here.z};
        auto slide = KivoPositionTweener::GetPooledTween(show ? away : here, show ? here : away, Ref<Transform>(&root),
                                                         false, tween->duration(), tween->delay(), tween->easing());
        slide->setAnimationCurve(tween->animationCurve());
        // Placed there at once, so that the cards do not show at their resting place while the
        // tween waits out its delay.
        if (show) root.setLocalPosition(away);
        slide->Start();
    }
    tween->Start();
}

// ---------------------------------------------------------------- saving

void KivoMiniGameMemory::SaveMyData(KivoIStorageWriter& writer) {
    KivoMiniGameBase::SaveMyData(writer);
    // With no game to keep, neither key is written, and LoadMyData reads that as no saved game.
    if (cardDataList.empty()) return;
    std::string codes, faces;
    // The deal record's codes, so that an Ace is written "1" as everywhere else.
    for (const CardData& data : cardDataList) {
        // The two texts run in parallel, with two characters a card for rank and suit and one for
        // its face. A full deck gives 48 and 24 characters, and card k is found at 2k and at k.
        codes += KivoDealBase::CardRankSuit(data.rank, data.suit).ToEncodedString();
        faces += data.isFacingFront ? '1' : '0';
    }
    writer.SetString(CARD_LIST_DATA_STRING_KEY, codes);
    writer.SetString(IS_FACING_FRONT_DATA_STRING_KEY, faces);
}

// Restores either a complete, playable list or none. An empty list makes the next CreateCards draw
// a new deck.
void KivoMiniGameMemory::LoadMyData(KivoIStorageReader& reader) {
    KivoMiniGameBase::LoadMyData(reader);
    cardDataList.clear();
    std::string codes = reader.GetString(CARD_LIST_DATA_STRING_KEY, "");
    const std::string faces = reader.GetString(IS_FACING_FRONT_DATA_STRING_KEY, "");
    if (codes.empty() || faces.empty()) return;
    // Cards are read by position, so one blank would shift every code after it. The character is
    // taken as unsigned because isspace is undefined for negative values.
    codes.erase(std::remove_if(codes.begin(), codes.end(), [](unsigned char c) { return std::isspace(c); }),
                codes.end());
    // Reads whole pairs of characters; a single one left over at the end is ignored.
    for (size_t k = 0; k + 1 < codes.size(); k += 2) {
        // The deal record reads an Ace as "1" or "A"; games saved with either continue.
        const Rank rank = KivoDealBase::CardRankSuit::GetRankForEncodedCharacter(char16_t(codes[k]));
        const int suit = codes[k + 1] - '0';
        // A code the deal record cannot hold means the text is damaged: no game then.
        if (rank == Rank::None || suit < 1 || suit > 4) {
            cardDataList.clear();
            return;
        }
        // A face-up text shorter than the codes leaves the rest face down.
        const size_t index = k / 2;
        cardDataList.push_back({rank, static_cast<Suit>(suit), index < faces.size() && faces[index] == '1'});
    }
    // A card without its twin, or half a pair found, could never be matched: the game would stay in
    // progress for good, so such a text is damaged too.
    for (const CardData& card : cardDataList) {
        // The count includes the card itself, so a proper pair gives 2. Twins whose face marks
        // differ are a pair found by half.
        int twins = 0;
        bool halfFound = false;
        for (const CardData& other : cardDataList)
            if (other.rank == card.rank && other.suit == card.suit) {
                ++twins;
                halfFound = halfFound || other.isFacingFront != card.isFacingFront;
            }
        if (twins != 2 || halfFound) {
            cardDataList.clear();
            return;
        }
    }
}
