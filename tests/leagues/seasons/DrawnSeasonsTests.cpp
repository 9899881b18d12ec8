// The season popups drawn for real from their content at phone portrait, phone landscape and tablet
// sizes: the introduction and the season-end popup. Pictures are kept with CORVANE_KEEP_SHOTS=dir.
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
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/leagues/CorvaneLeaguesManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/seasons/TavoLeaguesSeasonsFTUEController.h"
#include "leagues/seasons/TavoLeaguesSeasonsStartEndController.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

#include "leagues/DrawnLeaguesFixture.h"

namespace {
class DrawnSeasonsTest : public DrawnLeaguesFixture {};
}  // namespace

TEST_P(DrawnSeasonsTest, TheIntroductionNamesTheUsersGroupAndOnlyItsButtonClosesIt) {
    ladder->humanPlayerCurrentLeagueTier = 6;
    auto* popup = Make<TavoLeaguesSeasonsFTUEController>("leagues/seasons/SeasonsFTUE");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    popup->Init(&GetParam().layout, &supported);
    int done = 0;
    popup->Init([&] { ++done; });
    TavoLeaguesSeasonsFTUEElements* shown = popup->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->popupSubHeaderText && shown->popupBodyText);
    EXPECT_NE(shown->popupSubHeaderText->text().find("Bronze"), std::string::npos) << shown->popupSubHeaderText->text();
    EXPECT_NE(shown->popupBodyText->text().find("Silver"), std::string::npos) << shown->popupBodyText->text();
    Run(0.9f);
    Shot("seasons_intro");
    EXPECT_TRUE(popup->HandleBackButtonPressed());
    popup->ViewDismissedByClickingDimmer();
    EXPECT_EQ(done, 0);
    ExpectErrors noSounds("audio hooks are not defined");
    shown->HandleCloseButtonClicked();
    shown->HandleCloseButtonClicked();
    EXPECT_EQ(done, 1);
}

TEST_P(DrawnSeasonsTest, TheIntroductionInTheFinalGroupSpeaksOfTheBest) {
    const int last = static_cast<int>(ladder->leaguesConfiguration->tierDefinitions().size()) - 1;
    ladder->humanPlayerCurrentLeagueTier = last;
    auto* popup = Make<TavoLeaguesSeasonsFTUEController>("leagues/seasons/SeasonsFTUE");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    popup->Init(&GetParam().layout, &supported);
    popup->Init(nullptr);
    TavoLeaguesSeasonsFTUEElements* shown = popup->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->popupBodyText);
    EXPECT_NE(shown->popupBodyText->text().find("very best"), std::string::npos) << shown->popupBodyText->text();
}

TEST_P(DrawnSeasonsTest, TheSeasonEndPopupTellsTheMonthBothTiersAndShowsTheBadge) {
    ladder->humanPlayerCurrentLeagueTier = 5;
    auto* popup = Make<TavoLeaguesSeasonsStartEndController>("leagues/seasons/SeasonsStartEnd");
    ASSERT_TRUE(popup);
    const KivoLayout supported = Supported();
    popup->Init(&GetParam().layout, &supported);
    TavoLeaguesSeasonsMonthArchive march(TavoLeaguesSeasonsMonth::MAR, 7, 780, -1);
    march.leaguesPointsAtSeasonStart = -1;
    int done = 0;
    popup->InitSeasonsStartEndInfo(march, [&] { ++done; });
    TavoLeaguesSeasonsStartEndElement* shown = popup->currentlyDisplayedElement();
    ASSERT_TRUE(shown && shown->headerLabel && shown->bodyText && shown->closeButton);
    EXPECT_NE(shown->headerLabel->text().find("March"), std::string::npos) << shown->headerLabel->text();
    const std::string body = shown->bodyText->text();
    EXPECT_NE(body.find(ladder->GetLeagueTier(7)->tierTitle.Get()), std::string::npos) << body;
    EXPECT_NE(body.find(ladder->GetLeagueTier(5)->tierTitle.Get()), std::string::npos) << body;
    EXPECT_FALSE(shown->closeButton->node().activeSelf());
    EXPECT_EQ(popup->GetCurrentBadgeObject(), shown->badge.get());
    Run(0.9f);
    Shot("season_end");
    EXPECT_TRUE(popup->HandleBackButtonPressed());
    EXPECT_EQ(done, 0);
    ExpectErrors noSounds("audio hooks are not defined");
    shown->HandlePlayButtonClicked();
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DrawnSeasonsTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });
