// The table's events button takes its event's icon as it shows, not while it is hidden: the jigsaw
// week renders its puzzle's icon for it, and the button stays hidden through whole games when
// events are switched off.
#include <gtest/gtest.h>

#include "support/DormantFixture.h"
#include "support/SharedHost.h"

#include <memory>

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/badges/KivoEventIconWidget.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"

namespace {

class IconGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(IconGameManager, KivoGameManagerBase)
  public:
    std::unique_ptr<KivoUserSettings> settings = std::make_unique<KivoUserSettings>();
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return settings.get(); }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

}  // namespace

REFLECT(IconGameManager) {}

namespace {

class PlayfieldButtonIcon : public DormantFixture {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        DormantFixture::SetUp();
        Clock::Set(std::make_shared<ManualClock>(DateTime(2024, 3, 13, 12, 0, 0)));
        Camera::SetScreenSize(540, 960);
        game = Node::Create("Game")->AddComponent<IconGameManager>();
        game->isExistingUser = true;
        game->settings->eventsEnabled = false;
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        ui = root->AddComponent<TestUIManager>();
        ui->uiRoot = Ref<RectTransform>(static_cast<RectTransform*>(&root->transform()));
        ui->defs = DataAsset::Load<KivoLazyLoadingDefinitions>("data/game/ui/LazyLoadingDefinitions");
        ASSERT_TRUE(ui->defs);
        LayDormant("events,jigsaw");
        FirstUpdate();
        jigsaw = KivoJigsawEventsManager::instance().get();
        hub = KivoEventsHubManager::instance().get();
        ASSERT_TRUE(jigsaw && jigsaw->activeEvent() && hub);
        button = hub->eventsPlayfieldButton();
        ASSERT_TRUE(button && button->currentlyDisplayedElement());
        KivoEventIconWidget* widget = button->currentlyDisplayedElement()->iconWidget.get();
        ASSERT_TRUE(widget && widget->icon());
        icon = widget->icon();
    }
    void TearDown() override {
        DormantFixture::TearDown();
        Clock::Set(nullptr);
    }

    IconGameManager* game = nullptr;
    TestUIManager* ui = nullptr;
    KivoJigsawEventsManager* jigsaw = nullptr;
    KivoEventsHubManager* hub = nullptr;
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
