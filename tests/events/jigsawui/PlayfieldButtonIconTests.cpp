// The table's events button takes its event's icon as it shows, not while it is hidden: the jigsaw
// week renders its puzzle's icon for it, and the button stays hidden through whole games when
// events are switched off.
#include "events/jigsawui/JigsawWeekFixture.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "events/framework/hub/badges/KivoEventIconWidget.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"

namespace {

class PlayfieldButtonIcon : public JigsawWeekFixture {
  protected:
    void SetUp() override {
        JigsawWeekFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(LayWeek(false, false));
        button = hub->eventsPlayfieldButton();
        ASSERT_TRUE(button && button->currentlyDisplayedElement());
        KivoEventIconWidget* widget = button->currentlyDisplayedElement()->iconWidget.get();
        ASSERT_TRUE(widget && widget->icon());
        icon = widget->icon();
    }

    KivoEventsPlayfieldButtonController* button = nullptr;
    Image* icon = nullptr;
};

TEST_F(PlayfieldButtonIcon, IsTheEventsOnceTheButtonShows) {
    const Shared<Sprite> before = icon->sprite();
    hub->UpdatePlayfieldButton();
    const Shared<KivoIEventInstance> event = button->eventToShow();
    ASSERT_TRUE(event);
    EXPECT_FALSE(button->IsButtonVisibleForCurrentLayout());
    EXPECT_EQ(icon->sprite(), before) << "a hidden button took the icon";

    game->settings->eventsEnabled = true;
    button->SetButtonVisible(true);
    ASSERT_TRUE(button->IsButtonVisibleForCurrentLayout());
    const Shared<Sprite> shown = event->GetPlayfieldButtonIcon();
    ASSERT_TRUE(shown);
    ASSERT_NE(shown, before);
    EXPECT_EQ(icon->sprite(), shown);

    // Hidden again, a deal sets the event again: it shows its icon still when it comes back.
    game->settings->eventsEnabled = false;
    hub->UpdatePlayfieldButton();
    EXPECT_FALSE(button->IsButtonVisibleForCurrentLayout());
    icon->setSprite(nullptr);
    game->settings->eventsEnabled = true;
    button->SetButtonVisible(true);
    EXPECT_EQ(icon->sprite(), shown);

    // The jigsaw week's own event renders its puzzle's icon for the button.
    game->settings->eventsEnabled = false;
    button->SetEvent(jigsaw->activeEvent());
    EXPECT_EQ(icon->sprite(), shown) << "a hidden button took the puzzle's icon";
    game->settings->eventsEnabled = true;
    button->SetButtonVisible(true);
    EXPECT_EQ(icon->sprite(), jigsaw->activeEvent()->GetPlayfieldButtonIcon());
    EXPECT_TRUE(icon->sprite());
}

}  // namespace
