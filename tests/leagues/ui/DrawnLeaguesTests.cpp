// The leagues screens drawn for real from their content at phone portrait, phone landscape and
// tablet sizes: the promotion popup, the information popup, the hub's frame and the league results
// header. Pictures are kept with CORVANE_KEEP_SHOTS=dir.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesPointsTallyBadge.h"
#include "leagues/ui/TavoLeaguesPromotionController.h"
#include "leagues/ui/TavoLeaguesResultsHeaderContentView.h"
#include "ui/progression/TavoResultsHeaderView.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/paged/KivoFTUEHelp.h"

#include "leagues/DrawnLeaguesFixture.h"

namespace {
// Runs each screen through the same path: the fixture's Make brings up a content prefab, the test
// gives it its layout or its data, Run lets time pass, and Shot takes the picture. The checks in
// code are few, mainly that the prefabs load and that a callback or an active flag is as expected,
// so the look itself is judged from the pictures. The shape under test comes from GetParam(), and
// the tier shown is set on the shared ladder before the screen is made.
class DrawnLeaguesTest : public DrawnLeaguesFixture {};
}  // namespace

TEST_P(DrawnLeaguesTest, PromotionPopupShowsTheNewTier) {
    ladder->humanPlayerCurrentLeagueTier = 6;
    auto* popup = Make<TavoLeaguesPromotionController>("leagues/Promotion");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    popup->Init(&GetParam().layout, &supported);
    // Counts calls of the completion callback. It must still be zero after 0.9 seconds, which
    // shows that the popup was up when its picture was taken and had not already finished.
    int done = 0;
    popup->Init([&] { ++done; });
    Run(0.9f);
    Shot("promotion");
    EXPECT_EQ(done, 0);
}

TEST_P(DrawnLeaguesTest, InformationPopupAndHubFrame) {
    auto* info = Make<KivoFTUEHelpController>("leagues/LeaguesInfo");
    ASSERT_TRUE(info);
    const KivoLayout supported = Supported();
    info->Init(&GetParam().layout, &supported);
    info->SetKeepOpenUntilEnd(false);
    info->ShowPage(0);
    Run(0.6f);
    Shot("info");
    // The information popup goes before the hub is made, with a short run in between, so that it
    // is not in the hub's picture.
    Destroy(&info->node());
    Run(0.1f);

    auto* hub = Make<TavoLeaguesHubController>("leagues/Hub");
    ASSERT_TRUE(hub);
    {
        // The expectation lives only in this inner block, so it covers the hub's Init and nothing
        // after it. The message is expected here because the frame is drawn without a next game
        // footer.
        ExpectErrors noFooter("Unable to find matching next game footer prefab");
        hub->Init(&GetParam().layout, &supported);
    }
    hub->node().SetActive(true);
    Run(0.3f);
    Shot("hub_frame");
}

TEST_P(DrawnLeaguesTest, LeagueResultsHeaderAndTallyBadge) {
    ladder->humanPlayerCurrentLeagueTier = 21;
    auto* header = Make<TavoResultsHeaderView>("ui/progression/ResultsHeader");
    ASSERT_TRUE(header && header->leaguesHeaderContent);
    // Clears the headers first, then turns on the leagues content alone. Populate comes before
    // SetHeaderLabel, so the tier's text and badge are in place when the result line is added.
    header->DisableAllHeaders();
    header->leaguesHeaderContent->node().SetActive(true);
    header->leaguesHeaderContent->Populate();
    header->leaguesHeaderContent->SetHeaderLabel("Your side won the game");
    auto* tally = Make<TavoLeaguesPointsTallyBadge>("leagues/TallyBadge");
    ASSERT_TRUE(tally);
    tally->SetPointsTallyBadgePoints(24);
    // The flight measures on the UI manager's canvas; here the badge is shown where it stands.
    tally->node().transformAs<RectTransform>()->setAnchoredPosition({1024, -1100});
    tally->SetBadgeActive(true);
    Run(0.3f);
    Shot("results_header");
    // Cancelling must leave the badge's node inactive. It was switched on above, so the check
    // can't pass merely because the badge was never shown.
    tally->CancelTransitionAnimation();
    EXPECT_FALSE(tally->node().activeSelf());
}

// Every test above runs once for each entry of kShapes. The lambda makes the entry's name the
// test's suffix, so the names must be unique and hold only letters, digits and underscores, as the
// test library demands.
INSTANTIATE_TEST_SUITE_P(Shapes, DrawnLeaguesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });
