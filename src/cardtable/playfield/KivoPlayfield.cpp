/*
 * Drives the card table by handing geometry questions to the positioner, card looks to the deck
 * and picture changes to the background. UpdatePlayfield is the central path: camera size, camera
 * rect, stack layout and background dimensions follow in that order, because each step reads what
 * the one before it stored. The positioner's cameraRect is the shared state behind most size
 * answers. Background changes go through a fade whose two members, fadeBackground and
 * fadeBackgroundTweener, must be settled before another change starts. The layout variant adds
 * stacks that are rebuilt from a numbered layout.
 */
#include "cardtable/playfield/KivoPlayfield.h"

#include "cardtable/cards/KivoBackground.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/input/KivoTouchInputManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfieldPositioner.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "util/ui/KivoScreen.h"

REFLECT(KivoPlayfield) {
    r.Field("_gameCamera", &KivoPlayfield::_gameCamera);
    r.Field("_background", &KivoPlayfield::_background);
    r.Field("_deck", &KivoPlayfield::_deck);
    r.Field("_gameplayFolderSceneObject", &KivoPlayfield::_gameplayFolderSceneObject);
    r.Field("_tableausFolderSceneObject", &KivoPlayfield::_tableausFolderSceneObject);
}

REFLECT(KivoLayoutPlayfield) {}

void KivoPlayfield::DoUpdate(KivoTimeVals timeVals) {
    // The deck is updated before the layout checks, whose early returns would otherwise stop card
    // updates on frames that need no new layout.
    if (KivoDeck* d = deck()) d->DoUpdate(timeVals);
    // A layout that rests on something no resize or bar height follows is laid out again once it changed, as
    // after a resize, when nothing on the table is dealt, held or celebrated.
    KivoPlayfieldPositioner* p = positioner();
    // Nothing is recorded when one of the checks below refuses, so the question is simply put
    // again on the next update and the new layout waits for a quiet table.
    if (!p || !p->WantsLayoutAgain()) return;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    if (!logic || !logic->IsGameInProgress() || logic->gameState() == KivoGameLogic::State::Dealing ||
        logic->cardsWaitingToAnimate || logic->IsDoingWinningSequence())
        return;
    if (Ref<KivoTouchInputManager> input = KivoTouchInputManager::instance(); input && input->IsTouchingCardGroup())
        return;
    logic->HandleScreenSizeChanged();
}

// Face and back use the virtual ratio, so a game with other card proportions only overrides
// GetCardWidthHeightRatio. The shadow has its own constants: with a card height of 1 it is about
// 1.109 high and 0.6806 * 1.109 = 0.755 wide, against 0.667 for the card, which lets it show
// around the edges.
void KivoPlayfield::RebuildDeckVisuals(KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                                       KivoCardShadowDefinition* shadow) {
    KivoDeck* d = deck();
    if (!d) return;
    const float ratio = GetCardWidthHeightRatio();
    d->ChangeCardFace(face, ratio, 1);
    d->ChangeCardBack(back, ratio, 1);
    d->ChangeCardShadow(shadow, KivoPlayfieldPositioner::CARD_SHADOW_WIDTH_HEIGHT_RATIO,
                        KivoPlayfieldPositioner::CARD_SHADOW_HEIGHT_PHONE);
}

void KivoPlayfield::ChangeCardFace(KivoCardFaceDefinition* face, float widthHeightRatio) {
    if (KivoDeck* d = deck()) d->ChangeCardFace(face, widthHeightRatio, 1);
}

void KivoPlayfield::ChangeCardBack(KivoCardBackDefinition* back, float widthHeightRatio) {
    if (KivoDeck* d = deck()) d->ChangeCardBack(back, widthHeightRatio, 1);
}

Vector2 KivoPlayfield::GetUIButtonPlayfieldPosition() {
    KivoPlayfieldPositioner* p = positioner();
    return p ? p->GetFloatingButtonOffset() : Vector2{0, 0};
}

// The fallback of 2 applies only while there is no positioner; a positioner that doesn't override
// the pivot answers 1.
int KivoPlayfield::GetUIButtonPlayfieldPivot() {
    KivoPlayfieldPositioner* p = positioner();
    return p ? p->GetFloatingButtonPivot() : 2;
}

float KivoPlayfield::GetWorldYToolbarTogglePosition() {
    KivoPlayfieldPositioner* p = positioner();
    return p ? p->GetToolbarToggleWorldYPosition() : 0.0f;
}

// The loader is handed to the deck before the cards are rebuilt. Without a deck neither step
// happens and the caller gets no signal.
void KivoPlayfield::InitializeDeck(KivoCardLoader* cardLoader, std::shared_ptr<const std::vector<KivoCard::Suit>> suits,
                                   const std::vector<KivoCard::Rank>& ranks) {
    KivoDeck* d = deck();
    if (!d) return;
    d->Init(cardLoader);
    d->RebuildDeck(suits, ranks);
}

Rect KivoPlayfield::GetPlayfieldRect() {
    KivoPlayfieldPositioner* p = positioner();
    return p ? p->GetPlayfieldRect() : Rect{};
}

// Starts from the normal playfield rect and lets the positioner shift it only when the UI manager
// asks for the quick victory animation. Without a UI manager or positioner the rect comes back
// unshifted.
Rect KivoPlayfield::GetWinningRect() {
    Rect rect = GetPlayfieldRect();
    auto ui = KivoUIManager::instance();
    if (ui && ui->useQuickVictoryAnimation() && positioner())
        rect = positioner()->ModifyPlayfieldRectForQuickWinningAnimation(rect);
    return rect;
}

Rect KivoPlayfield::GetCameraRect() {
    KivoPlayfieldPositioner* p = positioner();
    return p ? p->cameraRect : Rect{};
}

Rect KivoPlayfield::GetCurrentCardRect() {
    KivoPlayfieldPositioner* p = positioner();
    return p ? p->cardRect : Rect{};
}

// Judged by the stored camera rect, not by the screen. A square rect counts as landscape, and so
// does the empty rect returned without a positioner, since 0 < 0 is false.
bool KivoPlayfield::IsPortrait() {
    const Rect r = GetCameraRect();
    return r.width < r.height;
}

Rect KivoPlayfield::CalcCameraRect(const Camera& camera) {
    KivoPlayfieldPositioner* p = positioner();
    return p ? p->CalcCameraRect(camera) : Rect{};
}

void KivoPlayfield::UpdateCameraOrthographicSize(Camera& camera) {
    if (KivoPlayfieldPositioner* p = positioner()) p->UpdateCameraOrthographicSize(camera);
}

void KivoPlayfield::SetCameraOrthographicSize(Camera& camera, float size) {
    if (KivoPlayfieldPositioner* p = positioner()) p->SetCameraOrthographicSize(camera, size);
}

// Measures a card as if the table were shown in the given orientation, by arranging the longer and
// shorter side of the camera rect to fit it. A 1080 x 1920 rect becomes 1920 x 1080 for Landscape;
// any other value, Unknown included, gives the portrait arrangement. Returns zero size without a
// positioner or camera.
Vector2 KivoPlayfield::GetCardSizePixelsForOrientation(Orientation orientation) {
    KivoPlayfieldPositioner* p = positioner();
    Camera* camera = gameCamera();
    if (!p || !camera) return {0, 0};
    Rect rect = p->cameraRect;
    // Before the first layout the camera rect is still empty, so the screen size stands in; world
    // units equal pixels, which makes the two comparable.
    if (rect.width == 0 || rect.height == 0) rect = Rect{0, 0, float(KivoScreen::width()), float(KivoScreen::height())};
    const float longer = std::max(rect.width, rect.height), shorter = std::min(rect.width, rect.height);
    if (orientation == Orientation::Landscape) {
        rect.width = longer;
        rect.height = shorter;
    } else {
        rect.width = shorter;
        rect.height = longer;
    }
    // The arranged rect is stored before measuring, so a positioner that reads its own cameraRect
    // or IsPortrait sees the requested orientation. It stays stored afterwards: IsPortrait and the
    // rect getters answer for that orientation until the camera rect is calculated again, as
    // UpdatePlayfield does.
    p->cameraRect = rect;
    return p->GetCardPixelSizeForOrientation(*camera, rect);
}

// Returns false only when there is no positioner. A missing camera merely skips the first step,
// and the layout then uses the camera rect already stored.
bool KivoPlayfield::UpdatePlayfield() {
    KivoPlayfieldPositioner* p = positioner();
    if (!p) return false;
    if (Camera* camera = gameCamera()) {
        // The size must be set first because CalcCameraRect derives the visible area from it; the
        // other way round the layout would use the previous screen's area.
        p->UpdateCameraOrthographicSize(*camera);
        p->cameraRect = p->CalcCameraRect(*camera);
    }
    p->InitializeLayout();
    p->LayoutCardStacks();
    // Only the current background receives the new dimensions, so a fade is ended first instead of
    // leaving the old picture at its former size.
    CancelBackgroundTransition();
    if (KivoBackground* bg = background()) bg->SetBackgroundDimensions(p->cameraRect.width, p->cameraRect.height);
    return true;
}

// Swaps the picture at once, without a fade. The background needs the visible size for this, so an
// empty camera rect is calculated here for a call that comes before the first UpdatePlayfield.
void KivoPlayfield::ChangeBackground(Shared<KivoBackgroundDefinition> definition) {
    KivoPlayfieldPositioner* p = positioner();
    if (p && (p->cameraRect.width == 0 || p->cameraRect.height == 0))
        if (Camera* camera = gameCamera()) p->cameraRect = p->CalcCameraRect(*camera);
    CancelBackgroundTransition();
    const Rect rect = p ? p->cameraRect : Rect{};
    if (KivoBackground* bg = background()) bg->ChangeBackground(std::move(definition), rect.width, rect.height);
}

// Fades the old picture out over the new one. The existing background object becomes the fading
// one and a copy takes over as _background, so code that holds the earlier pointer no longer holds
// the current background. Without a background, its renderer or a loadable fade material the
// change is immediate.
void KivoPlayfield::TransitionBackground(Shared<KivoBackgroundDefinition> oldDefinition,
                                         Shared<KivoBackgroundDefinition> newDefinition, float duration) {
    std::string fadePath;
    if (auto ui = KivoUIManager::instance())
        if (KivoLazyLoadingDefinitions* defs = ui->prefabDefs())
            fadePath = KivoStringBackedAsset::ResourcesPathOf(defs->backgroundFadeMaterialPath.assetPath());
    KivoBackground* old = background();
    Shared<Material> fadeMaterial = fadePath.empty() ? nullptr : Resources::TryLoad<Material>(fadePath);
    if (!old || !old->meshRenderer || !fadeMaterial) {
        ChangeBackground(std::move(newDefinition));
        return;
    }
    // An earlier fade has to end before fadeBackground is reassigned below, because its completion
    // callback destroys whatever that member holds when it runs.
    CancelBackgroundTransition();

    Node& oldNode = old->node();
    Node* copyNode = Instantiate(oldNode, oldNode.parent(), false);
    copyNode->transform().SetLocalPositionAndRotation(oldNode.transform().localPosition(),
                                                      oldNode.transform().localRotation());
    copyNode->SetSiblingIndex(oldNode.siblingIndex());
    copyNode->setName(oldNode.name());
    fadeBackground = _background;
    _background = copyNode->GetComponent<KivoBackground>();
    // The copy draws a quad of its own: the new picture's crop must not reshape the one fading out.
    if (KivoBackground* fresh = _background.get(); fresh && fresh->meshRenderer && fresh->meshRenderer->mesh) {
        fresh->meshRenderer->mesh = fresh->meshRenderer->mesh->Clone();
        fresh->meshFilter = fresh->meshRenderer->mesh;
    }

    // Done only after the copy has taken over position and name, so the copy keeps the original
    // ones. The shift of -1 in z separates the two quads, which would otherwise lie in the same
    // plane.
    oldNode.transform().setLocalPosition(oldNode.transform().localPosition() + Vector3{0, 0, -1});
    oldNode.setName(oldNode.name() + " (Old)");
    // The fade material is copied so that the loaded resource stays unchanged. Texture, offset and
    // scale come from the old material, which keeps the picture and its crop the same when the
    // material is exchanged.
    Shared<Material> faded = Material::Copy(*fadeMaterial);
    if (auto shared = old->meshRenderer->sharedMaterial()) {
        faded->setMainTexture(shared->mainTexture());
        faded->setMainTextureOffset(shared->mainTextureOffset());
        faded->setMainTextureScale(shared->mainTextureScale());
    }
    old->meshRenderer->sharedMaterials = {faded};

    // Reaches the copy, since _background was already replaced. It also cancels transitions, so it
    // must run before the new tweener is stored below; called later, it would end the fade it
    // belongs to.
    ChangeBackground(std::move(newDefinition));

    const Color tint = oldDefinition ? oldDefinition->backgroundTint : Color{1, 1, 1, 1};
    Ref<KivoBackground> fading = fadeBackground;
    // The factor runs from 0 to 1 while alpha runs the other way: at 0.25 the old picture has
    // alpha 0.75. The tint of the old definition is kept throughout, or white without one. The
    // reference is checked at each step because the fading node may be gone by then.
    fadeBackgroundTweener = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([fading, tint](float factor, bool) {
            if (fading) fading->SetBackgroundColor(Color{tint.r, tint.g, tint.b, 1 - factor});
        }),
        duration, 0, KivoTweenerBase::TweenEasing::Linear,
        KivoTweenerBase::OnTweenCompletedCallback{this, [this] {
                                                      if (fadeBackground) Destroy(&fadeBackground->node());
                                                      fadeBackground = nullptr;
                                                      fadeBackgroundTweener = nullptr;
                                                  }});
    fadeBackgroundTweener->Start();
}

// The local copy keeps the tweener alive during Remove even if the completion callback clears the
// member meanwhile. With no fade running this does nothing, so it can be called at any time.
void KivoPlayfield::CancelBackgroundTransition() {
    if (auto tween = fadeBackgroundTweener) tween->Remove(true, true);
    fadeBackgroundTweener = nullptr;
}

// Gathers the whole deck at the deal's starting point, face down and visible, or at the origin
// without a positioner.
void KivoPlayfield::PrepareCardsForDeal() {
    KivoDeck* d = deck();
    KivoPlayfieldPositioner* p = positioner();
    if (!d) return;
    const Vector3 start = p ? p->GetDealStartingPosition() : Vector3{};
    for (auto& card : d->myCards) {
        if (!card) continue;
        // Running animations are stopped before the card is placed, since one that continued could
        // move it away from the starting point again.
        card->CancelAllAnimations(false, false);
        card->SetVisibility(true, true);
        card->transform().SetLocalPositionAndRotation(start, Quaternion::Euler({0, 180, 0}));
        card->FlipToSide(KivoCard::Side::Back, false);
    }
}

// Takes the cards out of the stacks but keeps the stacks themselves, then hides the deck;
// PrepareCardsForDeal makes the cards visible again.
void KivoPlayfield::ClearAllStacks() {
    for (auto& stack : allStacks_)
        if (stack) stack->RemoveAllCards();
    if (KivoDeck* d = deck()) d->SetCardsVisiblity(false);
    if (Ref<KivoTravelSouvenirEventsManager> souvenir = KivoTravelSouvenirEventsManager::instance()) {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        Shared<KivoDealBase> current = logic ? logic->currDealBase() : nullptr;
        // The flag is true only when there is a current deal of another type than
        // TravelSouvenirEvent. With no logic or no deal it is false.
        souvenir->RemoveAllTokens(current && current->type != KivoDealBase::Type::TravelSouvenirEvent);
    }
}

// Empties the stacks through the virtual ClearAllStacks before destroying their nodes, then drops
// the list so that no later index reaches a destroyed stack.
void KivoPlayfield::DestroyAllStacks() {
    ClearAllStacks();
    for (auto& stack : allStacks_)
        if (stack) Destroy(&stack->node());
    allStacks_.clear();
}

void KivoPlayfield::SetCardVisibility(bool show) {
    if (KivoDeck* d = deck()) d->SetCardsVisiblity(show);
}

KivoCardStack* KivoPlayfield::GetCardStackAtIndex(int index) const {
    if (index < 0 || index >= int(allStacks_.size())) return nullptr;
    return allStacks_[index].get();
}

KivoCard* KivoPlayfield::GetTopCardOnStack(int index) const {
    KivoCardStack* stack = GetCardStackAtIndex(index);
    return stack ? stack->GetTopCard() : nullptr;
}

// ---- layout playfield

KivoLayoutPlayfield::KivoLayoutPlayfield() = default;
KivoLayoutPlayfield::~KivoLayoutPlayfield() = default;

// Replaces the reader with a new one, so layouts loaded earlier are dropped and LoadLayouts has to
// come after this call.
void KivoLayoutPlayfield::DoFirstUpdate() {
    currLayoutId_ = -1;
    layoutReader = std::make_unique<KivoLayoutsReader>();
}

void KivoLayoutPlayfield::LoadLayouts(const std::string& fileName) {
    if (!layoutReader) layoutReader = std::make_unique<KivoLayoutsReader>();
    layoutReader->LoadLayouts(fileName);
}

// Without any loaded layouts the game's overload receives null and decides alone what to build. If
// layouts exist but this id doesn't, the error is logged and no stacks are built.
void KivoLayoutPlayfield::CreateStacksBasedOnLayout(int layoutId) {
    // Set before building, so the game's overload can already read the new id through
    // currLayoutId().
    currLayoutId_ = layoutId;
    if (!layoutReader || layoutReader->NumLayouts() == 0) {
        CreateStacksBasedOnLayout(static_cast<const KivoLayoutsReader::Layout*>(nullptr));
        return;
    }
    auto layout = layoutReader->GetLayout(layoutId);
    if (!layout) {
        KivoLogger::LogError("ERROR : layout requested does not exist, id = " + std::to_string(layoutId));
        return;
    }
    // The local variable holds the layout only until this call returns, so an override should copy
    // what it needs and not keep the pointer.
    CreateStacksBasedOnLayout(layout.get());
}

// Does nothing for the current id; a forced rebuild has to call CreateStacksBasedOnLayout itself.
// New stacks have no places yet, hence the layout pass afterwards. Camera and background stay as
// they are, unlike in UpdatePlayfield.
void KivoLayoutPlayfield::ChangeLayout(int layoutId) {
    if (layoutId == currLayoutId_) return;
    CreateStacksBasedOnLayout(layoutId);
    if (KivoPlayfieldPositioner* p = positioner()) {
        p->InitializeLayout();
        p->LayoutCardStacks();
    }
}

void KivoLayoutPlayfield::LayoutCardStacks() {
    if (KivoPlayfieldPositioner* p = positioner()) p->LayoutCardStacks();
}
