// The avatar manager: the user's saved choices, which picture each seat takes, and what a seat
// without a known avatar keeps.
#include "../../core/CoreTestSupport.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneCustomizationOptions.h"
#include "game/app/CorvaneGameManager.h"
#include "game/avatars/CorvaneAvatarManager.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameLogicState.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/online/CorvaneOnlineNetwork.h"
#include "game/rules/bots/CorvaneBotDefinition.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "platform/DesktopPlugins.h"
#include "social/avatars/TavoAssetBundleAssetManager.h"
#include "social/avatars/TavoOnlineAvatarData.h"
#include "support/ui/RunningOnlineGame.h"
#include "ui/views/KivoLoadingIndicator.h"

namespace {

using M = CorvaneAvatarManager;

// Follows the choices through their whole life: defaults from an empty store, changes, a save, and
// a load into a second manager, whose values can then come only from the store.
TEST(AvatarChoices, AFreshInstallAndWhatASaveKeeps) {
    M fresh;
    KivoDictionaryStorage empty;
    fresh.LoadMyData(empty);
    EXPECT_EQ(fresh.GetUsersCurrAvatarId(), 0);
    EXPECT_EQ(fresh.GetPartnersCurrAvatarId(), 14);
    EXPECT_EQ(fresh.GetUsersCurrentName(), "YOU");
    EXPECT_TRUE(fresh.needsToSeeAvatarPopup);
    EXPECT_TRUE(fresh.needsToSelectOnlineAvatar);

    // The same id again changes nothing; another clears the popup flag.
    fresh.SetUsersCurrAvatarId(0);
    fresh.SetPartnersCurrAvatarId(14);
    // 0 and 14 are the defaults read above, so neither setter saw a change and the flag stays up.
    EXPECT_TRUE(fresh.needsToSeeAvatarPopup);
    // Only the partner's id has changed at this point, which shows that this choice alone is
    // enough to clear the flag.
    fresh.SetPartnersCurrAvatarId(6);
    EXPECT_FALSE(fresh.needsToSeeAvatarPopup);
    fresh.SetUsersCurrAvatarId(3);
    fresh.SetUsersCurrentName("Ada");

    KivoDictionaryStorage store;
    fresh.SaveMyData(store);
    M loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.GetUsersCurrAvatarId(), 3);
    EXPECT_EQ(loaded.GetPartnersCurrAvatarId(), 6);
    EXPECT_EQ(loaded.GetUsersCurrentName(), "Ada");
    EXPECT_FALSE(loaded.needsToSeeAvatarPopup);
    // The keys are read directly because a renamed key would still pass the round trip above, yet
    // lose the choices already saved on a player's device. The fallback -1 tells a missing key
    // from a saved id.
    EXPECT_EQ(store.GetInt("UsersCurrAvatarID", -1), 3);
    EXPECT_EQ(store.GetInt("PartnersCurrAvatarID", -1), 6);
}

TEST(AvatarChoices, AChosenIdWithoutADefinitionFindsNoneAndAllAvatarsIsRefused) {
    M manager;
    // The setter takes an id without checking it against the definitions; it is the lookup that
    // finds nothing.
    manager.SetUsersCurrAvatarId(77);
    EXPECT_EQ(manager.GetOfflineAvatarDefinition(), nullptr);
    // The expected message is declared before the call that logs it.
    ExpectErrors misuse("Improperly using the method GetAllPlayerAvatars");
    auto all = manager.GetAllPlayerAvatars();
    // Even when refused, the call hands back a full list of 100 empty entries, so a caller that
    // indexes it meets an empty sprite and not a missing element.
    EXPECT_EQ(all.size(), 100u);
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const Shared<Sprite>& s) { return !s; }));
}

TEST(AvatarChoices, ANicknameIsTrimmedAndBlanksAreIgnored) {
    M manager;
    // One manager goes through the rows in order, so the blank rows expect "Ada Lo" from the first
    // one, and "Bo" shows that a real name still replaces it. Only the outer spaces go; the one
    // inside the name stays. The first row spells out std::pair because the element type cannot be
    // deduced from the bare braces of the others.
    for (auto [typed, kept] : {std::pair{"  Ada Lo  ", "Ada Lo"}, {"   ", "Ada Lo"}, {"", "Ada Lo"}, {"Bo", "Bo"}}) {
        manager.OnNicknameSubmitted(typed);
        EXPECT_EQ(manager.GetUsersCurrentName(), kept) << "typed '" << typed << "'";
    }
}

// Four seats with bots 100 to 103, of which only 101 to 103 have a definition with a picture.
// Every picture is a sprite of its own, so the tests compare pointers to learn whose face a seat
// shows. There are no teams, no deal and no ladder until a test adds them.
class SeatAvatarTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        DesktopPlugins::Install();
        gm = Node::Create("GameManager")->AddComponent<CorvaneGameManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
        gm->gameLogic = Ref<CorvaneGameLogic>(logic);
        for (int i = 0; i < 4; ++i) {
            auto bot = MakeShared<CorvaneBotRules>();
            bot->uniqueId = 100 + i;
            logic->players[size_t(i)] = MakeShared<CorvanePlayer>(i == 0, PlayerPosition(i), bot);
        }
        // Bot 100, at the user's seat, is left out on purpose: no definition matches that seat.
        for (int id : {101, 102, 103}) {
            auto definition = MakeShared<CorvaneBotDefinition>();
            definition->uniqueID = id;
            definition->avatar = Sprite::Create(Texture::Create(2, 2));
            logic->normalBotDefinitions.push_back(definition);
        }
    }
    void TearDown() override {
        // The scene goes first, while what the base fixture set up is still in place.
        SceneManager::instance().Reset();
        CoreTest::TearDown();
    }
    // Works only for the ids given in SetUp: 101 is entry 0 and 103 is entry 2.
    const Shared<Sprite>& Bot(int id) { return logic->normalBotDefinitions[size_t(id - 101)]->avatar; }

    CorvaneGameManager* gm = nullptr;
    CorvaneGameLogic* logic = nullptr;
    // This manager is not registered with the game manager; the tests call it directly. A test in
    // which the game itself has to find the manager registers another one.
    M manager;
};

TEST_F(SeatAvatarTest, OpponentsShowTheirBotsAvatarAndSeatsWithoutOneKeepTheirs) {
    // Seats 0 and 2 get a known picture beforehand, so that "left alone" can be told from
    // "cleared".
    auto kept = Sprite::Create(Texture::Create(2, 2));
    logic->players[0]->setAvatar(kept);
    logic->players[2]->setAvatar(kept);
    manager.UpdateAllAvatars();
    EXPECT_EQ(logic->players[1]->avatar(), Bot(101));
    EXPECT_EQ(logic->players[3]->avatar(), Bot(103));
    // The user and the partner take relaxed pictures, which need the avatar art's manager: none here.
    EXPECT_EQ(logic->players[0]->avatar(), kept);
    EXPECT_EQ(logic->players[2]->avatar(), kept);
    EXPECT_EQ(manager.FindAvatarForPlayerUsedInRelaxedGames(*logic->players[1]), Bot(101));

    // A bot known neither to the leagues nor among the definitions gets no picture.
    EXPECT_EQ(manager.GetAvatarForUniqueBotId(999), nullptr);
    // The cast holds because SetUp gave every seat a CorvaneBotRules. Seat 3 already shows the
    // picture of bot 103; after its id becomes 999 the lookup finds nothing, and the refresh must
    // leave the old face in place instead of storing the null.
    static_cast<CorvaneBotRules&>(*logic->players[3]->bot).uniqueId = 999;
    manager.RefreshAvatarForPlayer(*logic->players[3]);
    EXPECT_EQ(logic->players[3]->avatar(), Bot(103));
}

// A league participant with a picture of its own, as the leagues' avatar art would give it.
class PicturedParticipant : public TavoLeaguesParticipantDefinition {
    CORVANE_OBJECT(PicturedParticipant, TavoLeaguesParticipantDefinition)
  public:
    // Made anew with each object, so no two participants share a sprite and a pointer comparison
    // tells them apart.
    Shared<Sprite> picture = Sprite::Create(Texture::Create(2, 2));
    Shared<Sprite> GetAvatarSprite() const override { return picture; }
};
REFLECT(PicturedParticipant) {}

// In a league game each computer seat shows the participant playing at that table position, whoever
// deals: a position counted from the dealer would hand the faces round the table.
TEST_F(SeatAvatarTest, InALeagueGameEverySeatShowsItsOwnParticipantWhoeverDeals) {
    auto* ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
    TavoLeaguesManager::ParticipantList seats;
    std::vector<Shared<PicturedParticipant>> participants;
    for (int i = 0; i < 4; ++i) {
        auto definition = MakeShared<PicturedParticipant>();
        // Seat 0 carries the human id and the others 11 to 13. None of these is among the bot
        // definitions 101 to 103, so a matching face can only have come from the participant.
        definition->uniqueId = i == 0 ? TavoLeaguesParticipantDefinition::HUMAN_PLAYER_UNIQUE_ID : 10 + i;
        participants.push_back(definition);
        seats.push_back(MakeShared<TavoLeaguesParticipantData>(i == 0, 0, definition));
    }
    ladder->SetActivePlayers(seats);
    auto deal = MakeShared<CorvaneDeal>();
    deal->isLeaguesDeal = true;
    logic->logicState()->setCurrDealBase(deal);
    // The fixture leaves this link unset.
    for (auto& player : logic->players) player->logic = Ref<CorvaneGameLogic>(logic);
    // Without an active league game the loop below would test the wrong path, so the test stops
    // here.
    ASSERT_TRUE(ladder->IsLeaguesGameActive());
    // Dealer 0 alone would prove nothing, since counting from the dealer and counting from the
    // table then agree. With dealer 1, seat 2 counted from the dealer would be position 1 and show
    // participant 1 instead of 2.
    for (int dealer : {0, 1, 3}) {
        logic->logicState()->currentRoundDealerIndex = dealer;
        manager.UpdateAllAvatars();
        // Starts at 1 because seat 0 is the user, not a computer seat.
        for (int seat = 1; seat < 4; ++seat)
            EXPECT_EQ(logic->players[size_t(seat)]->avatar(), participants[size_t(seat)]->picture)
                << "seat " << seat << ", dealer " << dealer;
    }
}

// The relaxed pictures come from the bundles; these hand out one picture a name.
class RelaxedPictureBundles : public TavoAssetBundleAssetManager {
    CORVANE_OBJECT(RelaxedPictureBundles, TavoAssetBundleAssetManager)
  public:
    std::map<std::string, Shared<Texture>> pictures;
    Shared<Texture> LoadTextureFromBundle(const std::string&, const std::string& textureName) override {
        // The reference points into the map, so filling it stores the picture under its name.
        // Asking again for a name gives the same texture; the bundle's name plays no part.
        Shared<Texture>& picture = pictures[textureName];
        if (!picture) picture = Texture::Create(2, 2);
        return picture;
    }
};
REFLECT(RelaxedPictureBundles) {}

// A relaxed game dealt after a league game: the ladder keeps the next league game's players seated, but
// the table shows the relaxed game's bots, the partner's chosen picture and no names.
TEST_F(SeatAvatarTest, ARelaxedGameAfterALeagueGameSeatsItsOwnBotsWithoutNames) {
    // Registered with the game manager so that GameInstance finds it, as the assertion below
    // confirms. DealNewGame is later called without being handed any manager.
    auto avatars = MakeShared<M>();
    gm->AddSubManager(avatars);
    ASSERT_EQ(M::GameInstance(), avatars.get());
    // Gives the relaxed pictures a source; without it the partner would keep the old face, as in
    // the first seat test.
    Node::Create("Bundles")->AddComponent<RelaxedPictureBundles>();
    auto* ladder = Node::Create("Leagues")->AddComponent<CorvaneLeaguesManager>();
    TavoLeaguesManager::ParticipantList seats;
    std::vector<Shared<PicturedParticipant>> participants;
    for (int i = 0; i < 4; ++i) {
        auto definition = MakeShared<PicturedParticipant>();
        definition->uniqueId = i == 0 ? TavoLeaguesParticipantDefinition::HUMAN_PLAYER_UNIQUE_ID : 10 + i;
        definition->setName("Rival " + std::to_string(i));
        participants.push_back(definition);
        seats.push_back(MakeShared<TavoLeaguesParticipantData>(i == 0, 0, definition));
    }
    ladder->SetActivePlayers(seats);
    logic->teams[0] = MakeShared<CorvaneTeam>(logic->players[0], logic->players[2]);
    logic->teams[1] = MakeShared<CorvaneTeam>(logic->players[1], logic->players[3]);
    for (auto& player : logic->players) player->logic = Ref<CorvaneGameLogic>(logic);

    // The league game is over, a side at the target, its players still at the table.
    auto league = MakeShared<CorvaneDeal>();
    league->isLeaguesDeal = true;
    logic->logicState()->setCurrDealBase(league);
    auto finished = CorvaneModelGameInput::Default(MakeShared<CorvaneModelRules>());
    // With 10 points against 6 the game counts as completed under these rules, which is asserted
    // below because the new deal has to follow a finished game.
    finished->teamScores[0]->totalScore = 10;
    finished->teamScores[1]->totalScore = 6;
    logic->model->LoadGame(finished);
    ASSERT_TRUE(logic->IsGameCompleted());
    for (int seat = 1; seat < 4; ++seat) {
        CorvanePlayer& player = *logic->players[size_t(seat)];
        // Puts the table in the state a league game leaves behind: the rivals' ids, faces and
        // names. The new deal has to replace all of these, so each is set or checked first.
        static_cast<CorvaneBotRules&>(*player.bot).uniqueId = participants[size_t(seat)]->uniqueId;
        player.setAvatar(participants[size_t(seat)]->picture);
        EXPECT_EQ(avatars->GetAvatarNameWithPlayerIndex(seat), "Rival " + std::to_string(seat));
    }

    // The test makes no avatar call of its own after this, so dealing must bring the new bots and
    // their faces by itself.
    logic->DealNewGame();
    ASSERT_TRUE(logic->currDeal());
    ASSERT_FALSE(logic->IsLeaguesDeal()) << "a relaxed deal is current";
    // The ladder still answers with a rival for seat 1. Whoever chooses a face must therefore look
    // at the kind of deal and not only at who is seated there.
    ASSERT_EQ(ladder->GetActiveLeaguesPlayer(1), seats[1]) << "the ladder still seats the next league game";
    for (int seat : {1, 3}) {
        const CorvanePlayer& player = *logic->players[size_t(seat)];
        // The expected picture follows from the id the deal gave this seat, so the test does not
        // depend on which of the three bots was picked.
        EXPECT_EQ(player.avatar(), Bot(player.GetUniqueID())) << "seat " << seat;
    }
    // Seat 2 is the partner, whose face follows the player's choice and not the bot's id.
    EXPECT_EQ(logic->players[2]->avatar(), avatars->GetRelaxedAvatarForUniqueId(avatars->GetPartnersCurrAvatarId()));
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_NE(logic->players[size_t(seat)]->avatar(), participants[size_t(seat)]->picture) << "seat " << seat;
        EXPECT_EQ(avatars->GetAvatarNameWithPlayerIndex(seat), "") << "seat " << seat;
    }
}

// An online game whose app side knows no avatar parts, so that nothing the room sends can be drawn.
TEST_F(SeatAvatarTest, AnOnlineSeatWhoseAvatarCannotBeDrawnShowsAnEmptyPictureNotTheLastGames) {
    // Two pixels wide, which sets it apart from the one-pixel empty picture expected below.
    auto lastGames = Sprite::Create(Texture::Create(2, 2));
    for (auto& player : logic->players) player->setAvatar(lastGames);
    StartRunningOnlineGame();
    ASSERT_TRUE(TavoOnlineGameManager::IsPlayingAnOnlineGame());

    manager.UpdateAllAvatars();
    for (int seat = 0; seat < 4; ++seat) {
        const Shared<Sprite>& face = logic->players[size_t(seat)]->avatar();
        // Stops the test before the texture is read through a null pointer.
        ASSERT_TRUE(face && face->texture()) << "seat " << seat;
        EXPECT_NE(face, lastGames) << "seat " << seat;
        EXPECT_EQ(face->texture()->width(), 1) << "seat " << seat;
    }
}

}  // namespace

namespace {

// Adds the card catalogue to the seats, so that the manager has avatar definitions to check part
// ids against. The base SetUp must run first because it creates the logic that holds the options.
// If the definitions are missing, the assertion fails in SetUp and the test body is not run.
class BuiltAvatarTest : public SeatAvatarTest {
  protected:
    void SetUp() override {
        SeatAvatarTest::SetUp();
        logic->playCustomizationOptions = DataAsset::Load<CorvaneCustomizationOptions>("data/cards/CardCatalogue");
        ASSERT_TRUE(manager.GetOnlineAvatarDefinitions());
    }
    static Shared<TavoOnlineAvatarData> Avatar(int base, int hair, int colour, int overlay, int hat) {
        auto data = MakeShared<TavoOnlineAvatarData>();
        data->baseId = base, data->hairstyleId = hair, data->hairColorId = colour, data->overlayId = overlay;
        data->hatId = hat;
        return data;
    }
    // Lists the parts in the order of Avatar's parameters, so that one comparison covers all five
    // and a failure prints them together.
    static std::vector<int> Ids(const TavoOnlineAvatarData& d) {
        return {d.baseId, d.hairstyleId, d.hairColorId, d.overlayId, d.hatId};
    }
};

TEST_F(BuiltAvatarTest, TheBuiltAvatarIsSavedAndOnlyOneWhosePartsExistComesBack) {
    KivoDictionaryStorage empty;
    manager.LoadMyData(empty);
    ASSERT_TRUE(manager.GetUsersOnlineAvatarData());
    // An empty store still yields an avatar object, with -1 for each part, and not a null pointer.
    EXPECT_EQ(Ids(*manager.GetUsersOnlineAvatarData()), (std::vector<int>{-1, -1, -1, -1, -1}));

    manager.SetUsersOnlineAvatarData(Avatar(3, 104, 206, 303, 2001));
    KivoDictionaryStorage store;
    manager.SaveMyData(store);
    M loaded;
    loaded.LoadMyData(store);
    EXPECT_EQ(Ids(*loaded.GetUsersOnlineAvatarData()), (std::vector<int>{3, 104, 206, 303, 2001}));

    // Two ways to be unusable: the first text is well formed but names a base that does not exist,
    // the second is no avatar at all. In both cases the whole avatar is dropped; the valid parts
    // 104, 206 and 303 of the first are not kept.
    for (const auto& broken : {Avatar(9999, 104, 206, 303, -1)->ToString(), std::string("not an avatar")}) {
        store.SetString(M::USERS_ONLINE_AVATAR_KEY, broken);
        M dropped;
        dropped.LoadMyData(store);
        EXPECT_EQ(Ids(*dropped.GetUsersOnlineAvatarData()), (std::vector<int>{-1, -1, -1, -1, -1})) << broken;
    }
}

TEST_F(BuiltAvatarTest, TheSamePartsChangeNothingAndWithoutABuilderTheCallerHearsItClosed) {
    auto first = Avatar(3, 104, 206, 303, -1);
    manager.SetUsersOnlineAvatarData(first);
    manager.SetUsersOnlineAvatarData(Avatar(3, 104, 206, 303, -1));
    // Pointer equality is the point here: the second object has equal parts, so the manager must
    // still hold the first one.
    EXPECT_EQ(manager.GetUsersOnlineAvatarData(), first);

    // The builder's template comes with online play, which this game lacks.
    int dismissed = 0;
    // With no builder to open, the closing callback has to run anyway, or a caller waiting for it
    // would never go on.
    manager.ShowOnlineAvatarSelectorView(
        {}, [&] { ++dismissed; }, nullptr, true);
    EXPECT_EQ(dismissed, 1);
    // Neither setting an avatar above nor the failed opening counts as having selected one.
    EXPECT_TRUE(manager.needsToSelectOnlineAvatar);
    // The two answers exclude each other: true means that the builder is needed and the callback
    // has not run, false means that nothing is needed and the callback has already run once.
    EXPECT_TRUE(manager.NeedsToCreateOnlineAvatarAfterFTUE([] { FAIL() << "the builder was still needed"; }));
    manager.needsToSelectOnlineAvatar = false;
    int completed = 0;
    EXPECT_FALSE(manager.NeedsToCreateOnlineAvatarAfterFTUE([&] { ++completed; }));
    EXPECT_EQ(completed, 1);
}

}  // namespace
