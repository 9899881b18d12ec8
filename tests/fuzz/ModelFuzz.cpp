// The text of a 3D-model celebration: one card a line, its place and turn.
#include <memory>
#include <vector>

#include "Fuzz.h"
#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "celebrations/models/KivoWinningAnimationModel3DParser.h"
#include "engine/scene/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // Built on the first input and kept for the whole process, so later inputs skip the setup and
    // parse against this same deck.
    static Ref<KivoDeck> deck = [] {
        auto d = Node::Create("Deck")->AddComponent<KivoDeck>();
        using Suit = KivoCard::Suit;
        // Filled before the lambda returns, so no parse sees the deck without its four suits.
        d->RebuildDeck(std::make_shared<const std::vector<Suit>>(
            std::vector<Suit>{Suit::Hearts, Suit::Clubs, Suit::Diamonds, Suit::Spades}));
        return d;
    }();
    (void)KivoWinningAnimationModel3DParser::ParseModel(fuzz::Text(data, size), deck.get());
    // The parsed result goes unchecked, but no try surrounds the parse, so an exception leaving it
    // ends the run.
    return 0;
}
