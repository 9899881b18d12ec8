/*
 * Checks which card faces are packed into the table's texture atlas and which picture a card shows
 * when its own face is not packed. The tests configure the loader logic with a face, a back and a
 * shadow, which has to happen before the atlas is read. They then take a sprite's rectangle from
 * the atlas as the expected value and compare it with what the loader hands out and with the
 * texture coordinates written into a card's mesh. The last test also deals a game and sets a trump
 * suit, because the choice between plain and trump art depends on it.
 */
#include <gtest/gtest.h>

#include "cardtable/cards/KivoCardLoaderLogic.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/table/CorvaneCardLoader.h"
#include "support/CardCatalogueFixture.h"
#include "support/FourSeats.h"
#include "support/SharedHost.h"
#include "support/Testing.h"

namespace {

using Rank = KivoCard::Rank;
using Suit = KivoCard::Suit;

// The table's atlas holds the faces a game deals: nine to ace, plain and trump.
class GameCardAtlasTest : public CardCatalogueFixture {};

// Every face design in the catalogue gets its own loader logic, so sprite counts and atlas size
// are measured for one design at a time.
TEST_F(GameCardAtlasTest, PacksOnlyTheDealtFacesAndAnUndealtCardShowsOneOfThem) {
    const auto& faces = options->GetCustomizationCardFaces();
    ASSERT_GE(faces.size(), 3u);
    for (const auto& face : faces) {
        CorvaneCardAtlasLoaderLogic logic(Vector2(102, 152), Vector2(102, 152), material, nullptr, 1.17f);
        logic.Configure(face.get(), back.get(), shadow.get(), nullptr, nullptr);
        const auto& atlas = logic.cardAtlas;
        // Six dealt ranks in four suits make 24 plain faces, and the same number again with trump
        // art; back and shadow bring the total to 50.
        EXPECT_EQ(atlas.spriteCount(), 24 + 24 + 2) << face->UniqueId();  // faces, trump faces, back, shadow
        for (Suit suit : {Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts})
            for (Rank rank : KivoCard::allRanks) {
                const std::string name = KivoCardLoaderLogic::FormatCardFaceName(suit, rank, face->resourceName);
                // The ace is tested by name, so the check does not depend on where it stands in
                // the order of ranks.
                const bool dealt = rank == Rank::Ace || rank >= Rank::Nine;
                EXPECT_EQ(atlas.ContainsSprite(name), dealt) << name;
                EXPECT_EQ(atlas.ContainsSprite(name + "_T"), dealt) << name;
            }
        // 50 cards of 103 x 153 pixels fit a square of 1024, where 78 took twice that.
        ASSERT_TRUE(atlas.atlasTexture);
        // On a plain grid 1024 / 103 gives 9 columns and 1024 / 153 gives 6 rows, 54 places for 50
        // sprites. Only the area is limited, so a 2048 x 512 atlas would pass as well.
        EXPECT_LE(atlas.atlasTexture->width() * atlas.atlasTexture->height(), 1024 * 1024) << face->UniqueId();
        KivoCardAtlasLoaderLogic::DeleteAllSaveFiles();
    }
}

TEST_F(GameCardAtlasTest, TwosToEightsShowNineToAceInTurnWithoutAnError) {
    // Seven undealt ranks share six dealt faces, so the sequence wraps: two takes the nine, seven
    // the ace, and eight starts again at the nine. Dealt ranks have to map to themselves.
    const std::pair<Rank, Rank> shown[] = {
        {Rank::Two, Rank::Nine}, {Rank::Three, Rank::Ten}, {Rank::Four, Rank::Jack},  {Rank::Five, Rank::Queen},
        {Rank::Six, Rank::King}, {Rank::Seven, Rank::Ace}, {Rank::Eight, Rank::Nine}, {Rank::Nine, Rank::Nine},
        {Rank::Ace, Rank::Ace},  {Rank::King, Rank::King}};
    auto face = options->GetCardFaceForIdOrDefault(9);
    CorvaneCardLoader loader;
    loader.cardDefaultMaterial = material;
    loader.Init(Vector2(102, 152), Vector2(102, 152));
    loader.loaderLogic->Configure(face.get(), back.get(), shadow.get(), nullptr, nullptr);
    const auto& atlas = loader.loaderLogic->cardAtlas;
    for (auto [rank, face_rank] : shown) {
        EXPECT_EQ(loader.loaderLogic->FaceRankFor(rank), face_rank) << int(rank);
        // The expected rectangle belongs to the face that should be shown, looked up by name; for
        // a two of clubs that is the nine of clubs.
        const Rect expected =
            atlas.Item(KivoCardLoaderLogic::FormatCardFaceName(Suit::Clubs, face_rank, face->resourceName))->spriteRect;
        Shared<Texture> texture;
        Rect uv;
        ASSERT_TRUE(loader.GetRawFrontImage(Suit::Clubs, rank, face.get(), texture, uv)) << int(rank);
        EXPECT_EQ(texture, atlas.atlasTexture);
        EXPECT_FLOAT_EQ(uv.x, expected.x);
        EXPECT_FLOAT_EQ(uv.y, expected.y);
        ASSERT_TRUE(loader.GetRawCardData(Suit::Clubs, rank, false, face.get(), texture, uv));
        EXPECT_FLOAT_EQ(uv.x, expected.x);

        // A card of the rank takes the face's rectangle on its front.
        Node* n = Node::Create("card");
        auto* card = n->AddComponent<KivoCard>();
        card->Init(rank, Suit::Clubs);
        loader.loaderLogic->CreateCard(*card, face.get(), back.get(), 0.67f, 1);
        // Vertex 0 carries the rectangle's near x and vertex 2 its far y, so the two checks
        // together catch a front mapped to the wrong sprite or to only part of one.
        EXPECT_FLOAT_EQ(card->cardComponents.filter->uv(0)[0].x, expected.x) << int(rank);
        EXPECT_FLOAT_EQ(card->cardComponents.filter->uv(0)[2].y, expected.y + expected.height) << int(rank);
    }
}

// Once trump is made the dealt faces of its suit show their trump art; a two to eight borrows a dealt
// face but is no trump card, so it keeps the plain art of the face it borrows.
TEST_F(GameCardAtlasTest, AnUndealtCardOfTheTrumpSuitBorrowsThePlainFace) {
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    // The order matters: seats are filled and the manager is linked to the logic before the deal,
    // and the trump suit can be set only once the deal has produced a round.
    SeatFourPlayers(*logic);
    Node::Create("GameManager")->AddComponent<CorvaneGameManager>()->gameLogic = Ref<CorvaneGameLogic>(logic);
    logic->DealGame(CorvaneDeal::CreateRandomDeal(11, CorvaneDeal::BotsDifficulty::Normal), false);
    ASSERT_TRUE(logic->round());
    logic->round()->SetTrumpSuit(CorvaneCard::SUIT_CLUBS);

    auto face = options->GetCardFaceForIdOrDefault(9);
    CorvaneCardLoader loader;
    loader.cardDefaultMaterial = material;
    loader.Init(Vector2(102, 152), Vector2(102, 152));
    loader.loaderLogic->Configure(face.get(), back.get(), shadow.get(), nullptr, nullptr);
    const auto& atlas = loader.loaderLogic->cardAtlas;
    // Makes a new clubs card of the rank and returns the texture coordinate of its first front
    // vertex, which identifies the sprite it was given.
    auto frontCorner = [&](Rank rank) {
        auto* card = Node::Create("card")->AddComponent<KivoCard>();
        card->Init(rank, Suit::Clubs);
        loader.loaderLogic->CreateCard(*card, face.get(), back.get(), 0.67f, 1);
        return card->cardComponents.filter->uv(0)[0];
    };
    // The same corner taken from the atlas itself: an empty suffix names the plain art, "_T" the
    // trump art.
    auto corner = [&](Rank rank, const char* suffix) {
        const Rect r =
            atlas.Item(KivoCardLoaderLogic::FormatCardFaceName(Suit::Clubs, rank, face->resourceName) + suffix)
                ->spriteRect;
        return Vector2(r.x, r.y);
    };
    // If plain and trump art shared a rectangle, the comparisons below could not tell them apart,
    // so the test stops here in that case.
    ASSERT_FALSE(corner(Rank::Nine, "") == corner(Rank::Nine, "_T"));
    for (Rank rank : {Rank::Nine, Rank::Ace}) EXPECT_TRUE(frontCorner(rank) == corner(rank, "_T")) << int(rank);
    // With clubs as trump, the two has to match the plain nine and the seven the plain ace, while
    // the real nine and ace match their trump sprites.
    const std::pair<Rank, Rank> undealt[] = {{Rank::Two, Rank::Nine}, {Rank::Seven, Rank::Ace}};
    for (auto [rank, shown] : undealt) EXPECT_TRUE(frontCorner(rank) == corner(shown, "")) << int(rank);
    // Clears the logic, manager and card nodes while the loader and its atlas, locals of this
    // test, are still alive.
    SceneManager::instance().Reset();
}

}  // namespace
