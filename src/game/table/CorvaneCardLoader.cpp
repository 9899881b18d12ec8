/*
 * Chooses the art name for a card face and has the base loader apply it. SetCardImage asks
 * TrumpSuitForMarking for the suit that counts as trump at that moment, tests the card with
 * IsMarkedAsTrump, and builds the name through FaceRankFor and FaceImageName. The trump state is
 * read at each call and not stored, so a card already drawn keeps its look until its image is set
 * again.
 */
#include "game/table/CorvaneCardLoader.h"

#include "cardtable/cards/KivoCardGraphicsDefinition.h"
#include "core/app/KivoGameManagerBase.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvanePlayfield.h"

CorvaneCardAtlasLoaderLogic::CorvaneCardAtlasLoaderLogic(Shared<Material> cardMaterial, Shared<Material> shadowMaterial,
                                                         float colliderScale)
    : KivoCardAtlasLoaderLogic(std::move(cardMaterial), std::move(shadowMaterial), colliderScale) {}

CorvaneCardAtlasLoaderLogic::CorvaneCardAtlasLoaderLogic(Vector2 portraitSize, Vector2 landscapeSize,
                                                         Shared<Material> cardMaterial, Shared<Material> shadowMaterial,
                                                         float colliderScale)
    : KivoCardAtlasLoaderLogic(portraitSize, landscapeSize, std::move(cardMaterial), std::move(shadowMaterial),
                               colliderScale) {}

// Returns 0 for no trump, which IsMarkedAsTrump rejects along with any other value outside 1 to 4.
// During bidding the established suit is not consulted: the answer is the upcard's suit or 0.
int CorvaneCardAtlasLoaderLogic::TrumpSuitForMarking() {
    CorvaneGameLogic* gl = CorvanePlayfield::GetGameLogic();
    CorvaneModelRound* round = gl ? gl->round() : nullptr;
    if (!round) return 0;
    if (gl->model && gl->model->IsBiddingPhase()) {
        // While the user decides whether to order the upcard up, its suit reads as trump.
        const bool userDecides = round->IsInOrderUpPhase() && round->currentTurnPlayerIndex == 0 &&
                                 round->IsWaitingForInputOfType<CorvaneModelPhaseBid>();
        const CorvaneCardSlot upcard = round->GetUpcard();
        return userDecides && upcard ? upcard->suit : 0;
    }
    return round->IsTrumpSuitEstablished() ? round->currentTrumpSuit : 0;
}

bool CorvaneCardAtlasLoaderLogic::IsMarkedAsTrump(KivoCard::Suit suit, KivoCard::Rank rank, int trumpSuit) {
    if (trumpSuit < 1 || trumpSuit > 4) return false;
    // The Ace is tested apart from the run of Nine to King. A Two to Eight of the trump suit is
    // therefore not marked.
    const bool ranked = rank == KivoCard::Rank::Ace || (rank >= KivoCard::Rank::Nine && rank <= KivoCard::Rank::King);
    if (int(suit) == trumpSuit) return ranked;
    // Outside the trump suit one card can still be marked, the Jack of the suit LeftBowerSuit
    // names.
    return rank == KivoCard::Rank::Jack && suit == CorvaneHandCardStack::LeftBowerSuit(KivoCard::Suit(trumpSuit));
}

std::string CorvaneCardAtlasLoaderLogic::FaceImageName(const std::string& pattern, KivoCard::Suit suit,
                                                       KivoCard::Rank rank, bool trump) {
    return FormatCardFaceName(suit, rank, pattern) + (trump ? "_T" : "");
}

// Maps Two to Seven onto Nine to Ace in order, and Eight wraps round: its offset 6 % 6 is 0, which
// gives Nine again. Other ranks pass through unchanged.
KivoCard::Rank CorvaneCardAtlasLoaderLogic::FaceRankFor(KivoCard::Rank rank) const {
    using Rank = KivoCard::Rank;
    if (rank < Rank::Two || rank > Rank::Eight) return rank;
    static constexpr Rank dealt[] = {Rank::Nine, Rank::Ten, Rank::Jack, Rank::Queen, Rank::King, Rank::Ace};
    return dealt[(int(rank) - int(Rank::Two)) % std::size(dealt)];
}

void CorvaneCardAtlasLoaderLogic::SetCardImage(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition,
                                               float widthHeightRatio, float height) {
    if (!definition) return;
    // The back uses the resource name as it stands; for the front the same string is a pattern to
    // fill with suit and rank.
    std::string name = definition->resourceName;
    if (side == KivoCard::Side::Front) {
        // A two to eight borrows a dealt face but is no trump card: it keeps that face's plain art.
        name = FaceImageName(name, card.suit, FaceRankFor(card.rank),
                             IsMarkedAsTrump(card.suit, card.rank, TrumpSuitForMarking()));
    }
    if (!ApplySprite(card, side, name, widthHeightRatio, height))
        KivoLogger::LogErrorFormatAsException("SetCardImage FAILED: missing card path {0}, skipped", name);
}

// Must run before GetRawCardData, which returns false until the loader logic exists. A second call
// replaces the logic with one built for the new sizes.
void CorvaneCardLoader::Init(Vector2 portraitCardSize, Vector2 landscapeCardSize) {
    loaderLogic = std::make_unique<CorvaneCardAtlasLoaderLogic>(
        portraitCardSize, landscapeCardSize, cardDefaultMaterial, cardShadowMaterial, colliderScaleFactor);
}

// Trump is the caller's choice here and the game's state is not asked. The rank is still mapped,
// so a Two with isTrump set looks up the Nine's trump art.
bool CorvaneCardLoader::GetRawCardData(KivoCard::Suit suit, KivoCard::Rank rank, bool isTrump,
                                       KivoCardDefinition* definition, Shared<Texture>& texture, Rect& uvRect) {
    if (!definition || !loaderLogic) return false;
    return loaderLogic->GetRawCardData(CorvaneCardAtlasLoaderLogic::FaceImageName(
                                           definition->resourceName, suit, loaderLogic->FaceRankFor(rank), isTrump),
                                       texture, uvRect);
}
