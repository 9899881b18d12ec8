// The tournament hub's shipped layouts at every window shape they are picked for, and the ways out of
// its statistics popup.
#include <string>

#include "dynamicevents/tourney/ui/TavoTimedTourneyScreenController.h"
#include "dynamicevents/tourney/ui/TavoTimedTourneyStatsController.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/ViewStackFixture.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/popups/TavoTooltipView.h"

class TourneyHubLayout : public ViewStackFixture {
  protected:
    /// The hub made at each window shape its layouts are picked for, its shown layout handed to `check`.
    template <class Check>
    void AtEveryShape(Check check) {
        auto* scaler = ui->node().AddComponent<CanvasScaler>();
        struct Shape {
            int w, h;
        };
        for (const Shape& s : {Shape{540, 960}, Shape{960, 540}, Shape{1024, 768}, Shape{720, 720}, Shape{360, 640}}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
            Camera::SetScreenSize(s.w, s.h);
            KivoUIManagerBase::ResetTabletCheck();
            ui->CheckCurrentLayout();
            ui->UpdateCanvasScaler(*scaler);
            auto* screen =
                ui->InstantiateMultiLayoutUI<TavoTimedTourneyScreenController>("dynamicevents/tourney/Screen");
            ASSERT_NE(screen, nullptr);
            TavoTimedTourneyScreenElement* element = screen->currentlyDisplayedElement();
            ASSERT_NE(element, nullptr);
            check(*element);
            ui->DismissAllViewsImmediately();
            Destroy(&screen->node());
            SceneManager::instance().EndOfFrame();
        }
    }
};

// The glow round the trophy rises highest of the bracket; drawn over the header band it shows as an
// olive notch under the title.
TEST_F(TourneyHubLayout, TheTrophysGlowStaysBelowTheHeaderBand) {
    AtEveryShape([](TavoTimedTourneyScreenElement& element) {
        Canvas::UpdateAll(0, 0, true);
        Node* band = element.node().Find("target/header/band");
        Node* glow = element.node().Find("target/bracket/shine");
        ASSERT_TRUE(band && glow);
        const float bandBottom = band->transformAs<RectTransform>()->GetWorldCorners()[0].y;
        const float glowTop = glow->transformAs<RectTransform>()->GetWorldCorners()[1].y;
        EXPECT_LT(glowTop, bandBottom) << "the glow's top " << glowTop << ", the band's foot " << bandBottom;
    });
}

// The close button and a tap on the dimmer both take the statistics down and call back, so the hub
// gets back the winner effects it hid for the popup; the back key is swallowed and leaves it up.
TEST_F(TourneyHubLayout, TheStatisticsCloseByTheirButtonOrTheDimmerAndCallBack) {
    enum Way { Button, Dimmer, BackKey };
    for (Way way : {Button, Dimmer, BackKey}) {
        SCOPED_TRACE(way);
        auto* stats = ui->InstantiateMultiLayoutUI<TavoTimedTourneyStatsController>("dynamicevents/tourney/StatsPopup");
        ASSERT_NE(stats, nullptr);
        Ref<TavoTimedTourneyStatsController> alive(stats);
        int calledBack = 0;
        stats->Init(nullptr, [&] { ++calledBack; });
        ui->ShowView(stats);
        Tick(1.0f);
        ASSERT_TRUE(ui->IsViewDisplayed(stats));
        TavoTimedTourneyStatsElement* element = stats->currentlyDisplayedElement();
        ASSERT_TRUE(element && element->closeButton && stats->dimmer());
        if (way == Button) element->closeButton->onClick.Invoke();
        if (way == Dimmer) stats->dimmer()->OnEventTriggerClicked();
        if (way == BackKey) EXPECT_TRUE(stats->HandleBackButtonPressed());
        Tick(1.0f);
        SceneManager::instance().EndOfFrame();
        EXPECT_EQ(calledBack, way == BackKey ? 0 : 1);
        EXPECT_EQ(static_cast<bool>(alive), way == BackKey);
        if (alive) {
            ui->DismissViewImmediately(stats);
            SceneManager::instance().EndOfFrame();
        }
    }
}

// The note the info button opens reads whole inside its panel at every window shape.
TEST_F(TourneyHubLayout, TheInfoNoteFitsItsPanel) {
    AtEveryShape([](TavoTimedTourneyScreenElement& element) {
        ASSERT_TRUE(element.tooltipView && element.tooltipView->label);
        element.OnClickTooltip();
        Canvas::UpdateAll(0, 0, true);
        Label& note = *element.tooltipView->label;
        ASSERT_FALSE(note.text().empty());
        EXPECT_LE(note.renderedSize().y, note.rectTransform()->rect().height + 0.5f);
        EXPECT_LE(note.renderedSize().x, note.rectTransform()->rect().width + 0.5f);
    });
}
