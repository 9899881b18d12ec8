/*
 * Builds the card table and keeps it in step with the rules model. DoFirstUpdate makes one
 * positioner for portrait and one for landscape, and later layout calls ask CorvanePositioner for
 * whichever fits the screen at that moment. For a deal, CreateStacksBasedOnLayout makes the
 * stacks, AddDealCardsToStacks fills them from the model's round, and PositionAllCards puts the
 * cards where the stacks say. The running table registers itself in a single shared reference,
 * through which GetGameLogic finds the controller. Until the first update there is no positioner,
 * so the layout methods test for null.
 */
#include "game/table/CorvanePlayfield.h"

#include <stdexcept>

#include "cardtable/cards/KivoCardStackBackground.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/effects/KivoSuitParticleSystem.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transform.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/table/CorvaneBackgroundDecal.h"
#include "game/table/CorvaneCardStack.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneBiddingController.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/views/KivoUIManagerBase.h"

// Ties a name to a member. Phone and tablet parameters are separate entries, and DoFirstUpdate
// picks the pair that is used; gameLogic may stay unset, since GetGameLogic then turns to the game
// manager.
REFLECT(CorvanePlayfield) {
    using C = CorvanePlayfield;
    r.Field("corvaneParticleSystem", &C::corvaneParticleSystem);
    r.Field("phonePortraitPlayfieldParameters", &C::phonePortraitPlayfieldParameters);
    r.Field("phoneLandscapePlayfieldParameters", &C::phoneLandscapePlayfieldParameters);
    r.Field("tabletPortraitPlayfieldParameters", &C::tabletPortraitPlayfieldParameters);
    r.Field("tabletLandscapePlayfieldParameters", &C::tabletLandscapePlayfieldParameters);
    r.Field("_backgroundBorder", &C::_backgroundBorder);
    r.Field("_backgroundBorderDarkMode", &C::_backgroundBorderDarkMode);
    r.Field("_backgroundDecal", &C::_backgroundDecal);
    r.Field("cardSpotMaterials", &C::cardSpotMaterials);
    r.Field("gameLogic", &C::gameLogic);
}

namespace {
// A function-local static is built on first use, so the registration below and other static
// initialisers can reach it in whatever order they run.
Ref<CorvanePlayfield>& Current() {
    static Ref<CorvanePlayfield> current;
    return current;
}
// The static outlives any single table, so this callback empties it when the registered resets are
// run.
StaticReset::Registration resetCurrent{[] { Current() = nullptr; }};

CorvaneGameLogic* GameLogic() { return CorvanePlayfield::GetGameLogic(); }

// Without a game manager or its settings the answer is false, so the table falls back to its
// regular border.
bool DarkMode() {
    auto gm = KivoGameManagerBase::instance();
    KivoUserSettings* settings = gm ? gm->baseSettings() : nullptr;
    return settings && settings->isDarkModeEnabled;
}

// Puts a new node under the parent and the stack component on it. The stack is not ready yet: the
// caller still has to run Init with the arguments its type needs.
template <class T>
Ref<T> MakeStack(const std::string& name, Node* parent) {
    Node* node = Node::Create(name, parent);
    return Ref<T>(node->AddComponent<T>());
}
}  // namespace

CorvanePlayfield::CorvanePlayfield() = default;
CorvanePlayfield::~CorvanePlayfield() = default;

Ref<CorvanePlayfield> CorvanePlayfield::instance() { return Current(); }

// The running table's own controller wins; the game manager's is asked for only when there is no
// table or its gameLogic is unset. Callers have to cope with null.
CorvaneGameLogic* CorvanePlayfield::GetGameLogic() {
    if (Ref<CorvanePlayfield> table = Current(); table && table->gameLogic) return table->gameLogic.get();
    auto gm = KivoGameManagerBase::instance();
    return gm ? gm->GetGameLogic<CorvaneGameLogic>() : nullptr;
}

void CorvanePlayfield::OnCreated() { Current() = this; }

// The reference is cleared only while it still names this table. If a new table has registered
// before the old one is destroyed, the new one stays current.
void CorvanePlayfield::OnDestroyed() {
    if (Current().get() == this) Current() = nullptr;
}

// ---- positioners

CorvanePlayfieldPositionerBase* CorvanePlayfield::CorvanePositioner() const {
    // The orientation is read on each call, so a turned screen switches positioner without any
    // event. Don't hold on to the result across a turn.
    return KivoUIManagerBase::isPortrait() ? portraitPositioner_.get() : landscapePositioner_.get();
}

KivoPlayfieldPositioner* CorvanePlayfield::positioner() const { return CorvanePositioner(); }

// Answers for the orientation asked about, whatever way the screen is turned now. Null until
// DoFirstUpdate has run.
KivoPlayfieldPositioner* CorvanePlayfield::GetPositionerForOrientation(Orientation orientation) {
    return orientation == Orientation::Portrait ? portraitPositioner_.get() : landscapePositioner_.get();
}

// ---- framework overrides

void CorvanePlayfield::DoUpdate(KivoTimeVals timeVals) {
    KivoLayoutPlayfield::DoUpdate(timeVals);
    if (corvaneParticleSystem) corvaneParticleSystem->DoUpdate(timeVals);
    if (CorvanePlayfieldPositionerBase* p = CorvanePositioner()) p->KeepBidPipsClearOfShownViews();
}

// Both positioners are built at once from one device class, so a turn later only changes which of
// them is read. Without a UI manager the table counts as a phone.
void CorvanePlayfield::DoFirstUpdate() {
    KivoLayoutPlayfield::DoFirstUpdate();
    auto ui = KivoUIManagerBase::instance();
    const bool tablet = ui && ui->isTablet();
    Shared<CorvanePlayfieldParameters> portrait =
        tablet ? tabletPortraitPlayfieldParameters : phonePortraitPlayfieldParameters;
    Shared<CorvanePlayfieldParameters> landscape =
        tablet ? tabletLandscapePlayfieldParameters : phoneLandscapePlayfieldParameters;
    portraitPositioner_ = std::make_unique<CorvanePlayfieldPortraitPositioner>(this, portrait);
    landscapePositioner_ = std::make_unique<CorvanePlayfieldLandscapePositioner>(this, landscape);
    // Each table tints its own card spots.
    for (auto& material : cardSpotMaterials)
        if (material) material = Material::Copy(*material);
    ToggleBackgroundSpriteRenderers();
    if (_backgroundBorder) regularModeBackgroundSpriteRenderer = _backgroundBorder->spriteRenderer;
    if (_backgroundBorderDarkMode) darkModeBackgroundSpriteRenderer = _backgroundBorderDarkMode->spriteRenderer;
}

void CorvanePlayfield::RebuildDeckVisuals(KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                                          KivoCardShadowDefinition* shadow) {
    KivoLayoutPlayfield::RebuildDeckVisuals(face, back, shadow);
    // The bidding view's picture of the upcard follows the new card face.
    CorvaneGameLogic* logic = GameLogic();
    CorvaneUIManager* ui = CorvaneUIManager::gameInstance();
    // A missing link ends the method quietly. The base rebuild has already run by then, so only
    // the bidding picture is skipped.
    if (!logic || !logic->model || !logic->model->IsBiddingPhase() || !ui || !ui->biddingController) return;
    // The model's suit and rank are cast straight to the card's enums, so the two sides must
    // number them alike.
    if (CorvaneModelRound* round = logic->round())
        if (CorvaneCardSlot upcard = round->GetUpcard())
            ui->biddingController->DisplayUpcardImage(static_cast<KivoCard::Suit>(upcard->suit),
                                                      static_cast<KivoCard::Rank>(upcard->rank));
}

// The base has to run first, because the card maps are built from the deck it leaves behind. Null
// entries are left out of the list passed to BuildCardMaps.
void CorvanePlayfield::InitializeDeck(KivoCardLoader* cardLoader,
                                      std::shared_ptr<const std::vector<KivoCard::Suit>> suits,
                                      const std::vector<KivoCard::Rank>& ranks) {
    KivoLayoutPlayfield::InitializeDeck(cardLoader, std::move(suits), ranks);
    KivoDeck* d = deck();
    if (!d) return;
    std::vector<KivoCard*> cards;
    for (auto& card : d->myCards)
        if (card) cards.push_back(card.get());
    CorvaneCard::BuildCardMaps(cards);
    for (KivoCard* card : cards) card->ResetScaleToNormal();
}

// Returns false, with nothing laid out, while there is no positioner; otherwise true, even when
// the table has no decal or parameters.
bool CorvanePlayfield::UpdatePlayfield() {
    CorvanePlayfieldPositionerBase* p = CorvanePositioner();
    if (!p) return false;
    KivoLayoutPlayfield::UpdatePlayfield();
    UpdateBackgroundBasedOnDarkMode();
    // The fill share and offset are read for the current camera rectangle, and the offset is a
    // multiple of the card height: with a height of 200 and a value of 0.1, the decal gets 20.
    if (CorvaneBackgroundDecal* decal = backgroundDecal(); decal && p->playfieldParameters()) {
        const auto& pp = *p->playfieldParameters();
        const Rect camera = p->cameraRect;
        decal->UpdateForLayout(p->GetBorderAreaRect(), pp.decalScaleFillPercent().GetValue(camera),
                               p->cardHeight() * pp.decalOffsetY().GetValue(camera));
    }
    return true;
}

// Gathers the cards of this game face down at the dealing point, or at the origin without a
// positioner. Deck cards the game doesn't use are left as they are.
void CorvanePlayfield::PrepareCardsForDeal() {
    KivoDeck* d = deck();
    if (!d) return;
    KivoPlayfieldPositioner* p = positioner();
    const Vector3 start = p ? p->GetDealStartingPosition() : Vector3{};
    for (auto& card : d->myCards) {
        if (!card || !CorvaneCard(*card).IsUsedInCorvane()) continue;
        // Animations are stopped before the pose is set, or one still running could move the card
        // away again.
        card->CancelAllAnimations(false, false);
        card->SetVisibility(true, true);
        card->transform().SetLocalPositionAndRotation(start, Quaternion::Euler({0, 180, 0}));
        card->FlipToSide(KivoCard::Side::Back, false);
    }
}

// After the base has run, the typed references are emptied as well, so the accessors give null
// rather than stacks of the last deal.
void CorvanePlayfield::DestroyAllStacks() {
    KivoLayoutPlayfield::DestroyAllStacks();
    kittyStack_ = nullptr;
    playerTempDiscardStack_ = nullptr;
    discardStacks_ = {};
    handStacks_ = {};
    collectedStacks_ = {};
    trickStacks_ = {};
    setAllStacks({});
}

// The layout argument is ignored: the set of stacks is fixed. Destroying first means a second call
// replaces the stacks instead of adding to them.
void CorvanePlayfield::CreateStacksBasedOnLayout(const KivoLayoutsReader::Layout*) {
    DestroyAllStacks();
    // Either folder may be missing; the table's own node then serves as parent.
    Node* gameplay = gameplayFolderSceneObject() ? gameplayFolderSceneObject() : &node();
    Node* tableaus = tableausFolderSceneObject() ? tableausFolderSceneObject() : &node();

    kittyStack_ = MakeStack<CorvaneKittyCardStack>("KittyStack", gameplay);
    kittyStack_->Init();
    playerTempDiscardStack_ = MakeStack<CorvaneDiscardCardStack>("PlayerTempDiscardStack", gameplay);
    playerTempDiscardStack_->Init(PlayerPosition::Bottom);
    // The loop index doubles as the player position here and in the loops below, so the arrays are
    // indexed by seat.
    for (int s = 0; s < 4; ++s) {
        discardStacks_[s] = MakeStack<CorvaneDiscardCardStack>("DiscardStack" + std::to_string(s), gameplay);
        discardStacks_[s]->Init(PlayerPosition(s));
    }
    for (int s = 0; s < 4; ++s) {
        handStacks_[s] = MakeStack<CorvaneHandCardStack>("HandStack" + std::to_string(s), tableaus);
        handStacks_[s]->Init(this, PlayerPosition(s));
    }
    for (int s = 0; s < 4; ++s) {
        collectedStacks_[s] = MakeStack<CorvaneCollectedCardStack>("CollectedStack" + std::to_string(s), gameplay);
        collectedStacks_[s]->Init(PlayerPosition(s));
    }
    for (int s = 0; s < 4; ++s) {
        trickStacks_[s] = MakeStack<CorvaneTrickCardStack>("TrickStack" + std::to_string(s), gameplay);
        trickStacks_[s]->Init(PlayerPosition(s));
    }

    // The push order sets stackIndex and must match the index constants in the header: kitty 0,
    // discards 1 to 4, hands 5 to 8, collected 9 to 12, tricks 13 to 16. The trick stack of seat 2
    // thus gets 13 + 2 = 15.
    std::vector<Ref<KivoCardStack>> all;
    all.push_back(kittyStack_.get());
    for (auto& s : discardStacks_) all.push_back(s.get());
    for (auto& s : handStacks_) all.push_back(s.get());
    for (auto& s : collectedStacks_) all.push_back(s.get());
    for (auto& s : trickStacks_) all.push_back(s.get());
    for (int i = 0; i < int(all.size()); ++i) all[size_t(i)]->stackIndex = i;
    // This stack is not in the list and shares index 0 with the kitty, so looking up 0 in the list
    // gives the kitty.
    playerTempDiscardStack_->stackIndex = 0;
    setAllStacks(std::move(all));
}

// Needs the stacks to exist and the model to hold a round; a missing round and a failed load both
// throw.
void CorvanePlayfield::AddDealCardsToStacks() {
    CorvaneGameLogic* gl = GameLogic();
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    if (!round || !LoadCardsFromModel(*round)) throw std::runtime_error("Loading of cards from model failed.");
}

// Loading stops at the first stack that refuses its model, and stacks filled before that keep
// their cards. A false result therefore means a partly filled table, not an untouched one.
bool CorvanePlayfield::LoadCardsFromModel(const CorvaneModelRound& round) {
    int hands = 0;
    for (auto& h : handStacks_)
        if (h) ++hands;
    if (int(round.hands.size()) != hands) {
        KivoLogger::LogError("Amount of Hand Stacks does not match.");
        return false;
    }
    if (kittyStack_ && round.kitty && !kittyStack_->LoadStackFromModel(*round.kitty)) return false;
    // Walks the shorter of the two lists and passes over null entries, which don't count as
    // failure. Only the hands have their number checked beforehand.
    auto load = [](auto& stacks, const auto& models) {
        for (size_t i = 0; i < models.size() && i < stacks.size(); ++i)
            if (stacks[i] && models[i] && !stacks[i]->LoadStackFromModel(*models[i])) return false;
        return true;
    };
    return load(discardStacks_, round.discards) && load(handStacks_, round.hands) &&
           load(collectedStacks_, round.collects) && load(trickStacks_, round.tricks);
}

// Lays the cards at rest from stacks and model, with no animation. It can run again at any time in
// a deal, so positions and scales are worked out afresh rather than from the last result.
void CorvanePlayfield::PositionAllCards() {
    if (KivoDeck* d = deck())
        for (auto& card : d->myCards)
            if (card) card->CancelAllAnimations(false, true);

    CorvaneGameLogic* gl = GameLogic();
    const bool bidding = gl && gl->model && gl->model->IsBiddingPhase();
    CorvanePlayfieldPositionerBase* p = CorvanePositioner();
    const float cardWidth = p ? p->cardWidth() : 0;

    // The kitty is laid again on every layout while it is bid on, not only on a resume: a screen turned
    // during bidding would leave it where the old layout put it, its upcard shifted by the old card width.
    if (bidding && kittyStack_) {
        // The cards under the upcard lie just above it, as its reveal leaves them.
        for (int i = 0; i < kittyStack_->count(); ++i)
            if (KivoCard* card = kittyStack_->Item(i)) {
                Vector3 pos = kittyStack_->GetPositionForCardIndex(i);
                if (i > 0) pos.z = 0.1f;
                card->transform().setLocalPosition(pos);
            }
        // Once its reveal has begun the upcard lies beside the rest, as the reveal leaves it.
        KivoCard* upcard = kittyStack_->Item(0);
        if (upcard && (isResumingGame || upcard->sideShown() == KivoCard::Side::Front)) {
            // The shift starts from the position just set in the loop above, so repeated layouts
            // don't add up. With a card width of 100 the upcard moves 20 to the right.
            Vector3 pos = upcard->transform().localPosition();
            upcard->transform().setLocalPosition({pos.x + 0.2f * cardWidth, pos.y, pos.z});
        }
    }
    // The flag serves a single layout. After that, the side the upcard shows decides whether it is
    // shifted.
    isResumingGame = false;

    // Out of sight at rest, as a resumed round lays them: the kitty once its upcard is no longer bid on
    // (the first lesson puts it away at once), the dealer's discard, and the hand of a loner's partner. A
    // preview of a celebration shows them all.
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    const bool kittyShown = bidding && round && round->IsInOrderUpPhase() && !gl->IsLeaguesTutorialDeal(1);
    if (kittyStack_ && !kittyShown) kittyStack_->Dismiss();
    for (auto& discard : discardStacks_)
        if (discard) discard->Dismiss();

    // ResetRotation comes before the fan angle of the user's hand, because the other way round it
    // would undo that angle.
    for (auto& hand : handStacks_) {
        if (!hand) continue;
        for (int i = 0; i < hand->count(); ++i) {
            KivoCard* card = hand->Item(i);
            if (!card) continue;
            card->transform().setLocalPosition(hand->GetPositionForCardIndex(i));
            hand->SyncCardSideAndOrientation(*card);
            card->ResetRotation();
            if (hand->IsHumanPlayer() && hand->playerPosition == PlayerPosition::Bottom)
                card->transform().setLocalRotation(hand->GetRotationForCardIndex(i));
        }
        // The player is matched by the hand stack itself, not by seat number.
        if (gl)
            for (const auto& player : gl->GetPlayers())
                if (player && player->hand == hand && player->IsTeammateGoingAlone()) hand->Dismiss();
        hand->RefreshHighlightingOfHandByPlayableCards();
    }

    // Used when the controller or its collecting animation parameters are missing.
    float collectedScale = 0.5f;
    if (gl && gl->collectTrickAnimationParameters)
        collectedScale = gl->collectTrickAnimationParameters->targetCardScaleProportion();
    for (auto& stack : collectedStacks_) {
        if (!stack) continue;
        for (int i = 0; i < stack->count(); ++i) {
            KivoCard* card = stack->Item(i);
            if (!card) continue;
            card->transform().setLocalPosition(stack->GetPositionForCardIndex(i));
            card->FlipToSide(KivoCard::Side::Front, false);
            card->SetNormalRotationZ(0);
            card->ResetRotation();
            card->SetVisibility(false, true);
            // Scaling from the normal size, not the current one, keeps repeated layouts stable: at
            // 0.5 a card stays at half size instead of dropping to a quarter the second time.
            const Vector3 normal = card->GetNormalScale();
            card->transform().setLocalScale({normal.x * collectedScale, normal.y * collectedScale, 1});
        }
    }

    for (auto& stack : trickStacks_) {
        if (!stack) continue;
        for (int i = 0; i < stack->count(); ++i) {
            KivoCard* card = stack->Item(i);
            if (!card) continue;
            card->transform().setLocalPosition(stack->GetPositionForCardIndex(i));
            stack->SynchCardSideAndOrientation(*card);
            card->ResetRotation();
        }
    }

    // Turn index 0 is the user, whose hand is handStacks_[0].
    const bool waitingForUser = round && round->IsWaitingForInput() && round->currentTurnPlayerIndex == 0;
    // While the user is bidding no card is being chosen for play, so the whole hand is lit,
    // replacing the playable-card highlighting set above.
    if (bidding && waitingForUser) {
        if (auto& hand = handStacks_[0]) hand->HighlightAllCards();
    } else {
        for (auto& hand : handStacks_)
            if (hand) hand->RefreshHighlightingOfHandByPlayableCards();
    }
}

// ---- the game's own

Vector2 CorvanePlayfield::GetCenterPositionOfTrickStacks() const {
    CorvanePlayfieldPositionerBase* p = CorvanePositioner();
    if (!p) {
        KivoLogger::LogError("Attempting to access CorvanePositioner when it was null!");
        return {0, 0};
    }
    return {p->layoutValues.trickCenterX, p->layoutValues.trickCenterY};
}

// Only spades have a particle system. Other suits are logged and give null, and even spades give
// null when the field is unset, so callers must test the result.
KivoSuitParticleSystem* CorvanePlayfield::GetParticleSystemForSuit(KivoCard::Suit suit) const {
    if (suit == KivoCard::Suit::Spades) return corvaneParticleSystem.get();
    KivoLogger::LogError("Attempting to get a particle system for unsupported suit: " + std::string(EnumName(suit)));
    return nullptr;
}

// The angles turn an upward vector counter-clockwise to face the middle, in agreement with
// GetPlayerDirectionTowardsCenter: 270 degrees turns (0, 1) into (1, 0), the direction for the
// left seat. The bottom seat takes the default.
float CorvanePlayfield::GetPlayerPositionRotationZ(PlayerPosition position) {
    switch (position) {
        case PlayerPosition::Left:
            return 270;
        case PlayerPosition::Top:
            return 180;
        case PlayerPosition::Right:
            return 90;
        default:
            return 0;
    }
}

Vector3 CorvanePlayfield::GetPlayerDirectionTowardsCenter(PlayerPosition position) {
    switch (position) {
        case PlayerPosition::Left:
            return {1, 0, 0};
        case PlayerPosition::Top:
            return {0, -1, 0};
        case PlayerPosition::Right:
            return {-1, 0, 0};
        default:
            return {0, 1, 0};
    }
}

// The borders are tested one by one, so a table with just one of them shows it in its own mode and
// none in the other.
void CorvanePlayfield::ToggleBackgroundSpriteRenderers() {
    const bool dark = DarkMode();
    if (_backgroundBorder && _backgroundBorder->spriteRenderer) _backgroundBorder->spriteRenderer->setEnabled(!dark);
    if (_backgroundBorderDarkMode && _backgroundBorderDarkMode->spriteRenderer)
        _backgroundBorderDarkMode->spriteRenderer->setEnabled(dark);
}

// Only the border now showing is sized. The hidden one gets its dimensions when this runs after a
// change of mode, so switching the renderers alone is not enough. With either border missing,
// sizing is skipped.
void CorvanePlayfield::UpdateBackgroundBasedOnDarkMode() {
    ToggleBackgroundSpriteRenderers();
    if (!_backgroundBorder || !_backgroundBorderDarkMode) return;
    CorvanePlayfieldPositionerBase* p = CorvanePositioner();
    if (!p) return;
    CorvaneBackgroundBorder* border = DarkMode() ? _backgroundBorderDarkMode.get() : _backgroundBorder.get();
    border->SetBackgroundBorderDimensions(p->GetBorderCameraRect(), p->GetBorderAreaRect(),
                                          p->CalculateMinimumBorderSpriteScale(p->cameraRect));
}
