// Draws the shipped table with a seeded deal on a phone upright and on its side, after the first
// trick has been gathered, and keeps the pictures (build/pictures/table_portrait.png, table_landscape.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/deals/KivoDeck.h"
#include "cardtable/effects/KivoSuitParticleSystem.h"
#include "cardtable/input/KivoTouchCardGroup.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/logic/CorvaneDeal.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/logic/CorvaneGameplayTimingParameters.h"
#include "game/logic/CorvanePlayer.h"
#include "game/logic/CorvaneTeam.h"
#include "game/rules/bots/CorvaneBotRules.h"
#include "game/rules/model/CorvaneModelGame.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "game/rules/model/CorvaneModelPhase.h"
#include "game/rules/model/CorvaneModelRound.h"
#include "game/rules/model/CorvaneModelStack.h"
#include "game/rules/model/CorvaneUtil.h"
#include "game/table/CorvaneCardLoader.h"
#include "game/table/CorvaneCollectTrickAnimationSequence.h"
#include "game/table/CorvaneHandCardStack.h"
#include "game/table/CorvaneInputManager.h"
#include "game/table/CorvanePlayfield.h"
#include "platform/DesktopPlugins.h"
#include "support/FourSeats.h"
#include "support/SharedHost.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"

namespace {
// Builds the shipped table by hand, plays a seeded deal on it and renders it offscreen in two
// shapes, counting pixels before each picture is saved. SetUp points process-wide state (resource
// roots, shader folders, the current Files) at the source tree, and the test body depends on that
// for every asset it loads. The body then runs in a fixed order: managers and logic, table, deck
// and faces, layout, seats, deal. After that nothing moves by itself, because time passes only
// when the local `frame` function is called.
class TablePicture : public TempFolderTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context";
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        Shader::SetSearchFolders({SourcePath("content/shaders").string()});
        ContentLoader::instance().Reload();
        files = std::make_unique<Files>(temp.path().string());
        Files::SetCurrent(files.get());
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        // Files keeps the raw pointer handed over in SetUp, while the object belongs to this
        // fixture. The pointer is cleared here, before the member is destroyed, and after the
        // scene reset so that nodes torn down above still have a current Files.
        Files::SetCurrent(nullptr);
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    std::unique_ptr<Files> files;
};

TEST_F(TablePicture, ADealtTableInBothOrientations) {
    CorvaneUtil::SetRandomSeed(7);
    Camera::SetScreenSize(540, 960);
    auto* timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    auto* logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    logic->gameplayTimingParameters = DataAsset::Load<CorvaneGameplayTimingParameters>("data/table/GameplayTiming");
    logic->collectTrickAnimationParameters =
        DataAsset::Load<CorvaneCollectTrickAnimationParameters>("data/table/CollectTrick");
    logic->InitializeInGameAnimationsHandlers();
    Node* root = Instantiate(Template::Load("game/table/Table"));
    auto* table = root->GetComponentInChildren<CorvanePlayfield>();
    ASSERT_TRUE(table);
    table->gameLogic = logic;
    table->DoFirstUpdate();

    auto options = DataAsset::Load<KivoCustomizationOptions>("data/cards/CardCatalogue");
    ASSERT_TRUE(options);
    auto face = options->GetCardFaceForIdOrDefault(9);
    auto back = options->GetCardBackForIdOrDefault(0);
    auto shadow = options->GetShadowDefinitions().front();
    logic->cardFaceDefinitions = {face};
    CorvaneCardLoader loader;
    loader.cardDefaultMaterial = Material::Create(Shader::Find("Unlit/Transparent"));
    loader.Init({102, 152}, {102, 152});
    bool configured = false;
    loader.Configure(face.get(), back.get(), shadow.get(), [&](bool ok) { configured = ok; });
    // The flag is read straight after Configure with no frame in between, so the callback has to
    // run inside the call. A load that finished later would stop the test here.
    ASSERT_TRUE(configured);
    table->InitializeDeck(&loader, std::make_shared<const std::vector<KivoCard::Suit>>(logic->supportedSuits()),
                          logic->supportedRanks());
    table->RebuildDeckVisuals(face.get(), back.get(), shadow.get());
    table->ChangeLayout(CorvaneGameLogic::CORVANE_LAYOUT_ID);

    SeatFourPlayers(*logic);
    auto deal = CorvaneDeal::CreateRandomDeal(11, CorvaneDeal::BotsDifficulty::Normal);
    logic->DealGame(deal, false);
    // One step of 1/30 s for timers, tweens, logic and scene, in that order. The logic is left out
    // once `gameWonPendingAnim` is set, while the other three keep running.
    auto frame = [&] {
        timers->DoUpdate({1 / 30.0f, 1 / 30.0f});
        tweens->DoUpdate({1 / 30.0f, 1 / 30.0f});
        if (!logic->gameWonPendingAnim) logic->DoUpdate({1 / 30.0f, 1 / 30.0f});
        SceneManager::instance().Update();
    };
    // The user orders the upcard up and taps a playable card at each turn; stop once a trick is
    // gathered and the next one is under way.
    auto* input = root->GetComponentInChildren<CorvaneInputManager>();
    ASSERT_TRUE(input);
    // 6000 steps of 1/30 s allow 200 s of table time. Running out does not fail by itself; the
    // assertions after the loop check how far the game got.
    for (int i = 0; i < 6000; ++i) {
        auto* r = logic->round();
        if (r && r->GetTrickIndex() >= 1 && r->currentTrick && r->currentTrick->GetNumCardsPlayed() >= 2) break;
        if (r && logic->model->IsWaitingForInput() && r->currentTurnPlayerIndex == 0 &&
            logic->GetHumanPlayer()->isTakingTurn) {
            if (r->IsWaitingForInputOfType<CorvaneModelPhaseBid>()) {
                logic->SendInput(CorvaneModelInput::MakeBid(r->IsInOrderUpPhase() ? r->GetUpcard()->suit : 0, false));
            } else {
                auto* hand = table->handStacks()[0].get();
                for (auto& c : hand->cards)
                    if (hand->handModel() && hand->handModel()->playableCards.Contains(CorvaneCard(*c))) {
                        KivoTouchCardGroup group(c.get());
                        input->OnCardsTapped({}, group);
                        // One tap per turn is enough, and leaving at once also matters because
                        // playing the card takes it out of `hand->cards`, the list this loop is
                        // walking.
                        break;
                    }
            }
        }
        frame();
    }
    ASSERT_TRUE(logic->round());
    ASSERT_GE(logic->round()->GetTrickIndex(), 1);

    auto* camera = root->GetComponentInChildren<Camera>();
    ASSERT_TRUE(camera);
    std::filesystem::create_directories(SourcePath("build/pictures"));
    for (auto [w, h, name] : {std::tuple{540, 960, "table_portrait"}, std::tuple{960, 540, "table_landscape"}}) {
        Camera::SetScreenSize(w, h);
        camera->targetTexture = RenderTarget::Create(w, h, 24);
        // The layout reads the screen size, so the size is set first, then the stacks are laid
        // out, and then the cards are moved to their stacks. Swapping these steps would draw cards
        // where the previous orientation had them.
        ASSERT_TRUE(table->UpdatePlayfield());
        table->PositionAllCards();
        // A trump burst in flight has its own picture; this one shows the table.
        if (table->corvaneParticleSystem) table->corvaneParticleSystem->Clear();
        frame();
        camera->Render();
        Shared<Texture> picture = camera->targetTexture->ToTexture();
        // Card paper shows: the trick and the user's hand, on a green cloth.
        int paper = 0, felt = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color32 c = picture->GetPixel32(x, y);
                // A pixel of (230, 225, 210) counts as paper. One of (40, 110, 60) counts as felt,
                // since 110 exceeds 40 + 40 and also exceeds 60.
                if (c.r > 200 && c.g > 195 && c.b > 180) ++paper;
                if (c.g > c.r + 40 && c.g > c.b) ++felt;
            }
        // Both shapes have 540 x 960 = 518400 pixels, so more than 172800 must be felt in either
        // one. The paper limit of 5000 is just under one percent of the picture.
        EXPECT_GT(felt, w * h / 3) << name;
        EXPECT_GT(paper, 5000) << name;
        // The expectations above do not end the test, so a picture that fails them is still
        // written and can be looked at.
        picture->SavePNG(SourcePath(std::string("build/pictures/") + name + ".png").string());
    }
}
}  // namespace
