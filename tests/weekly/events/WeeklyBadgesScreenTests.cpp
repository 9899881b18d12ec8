// The weekly badges screen is made once and kept: each showing must leave every layout, not only
// the one on screen, where its presentation ends, so that turning the device mid-showing never
// brings in a layout still parked where an earlier dismissal left it.
#include "support/ui/DormantScreenFixture.h"

#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoPresentation.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsBadgesScreenController.h"

namespace {

class WeeklyBadgesScreenTest : public DormantScreenFixture {
  protected:
    void SetUp() override {
        DormantScreenFixture::SetUp();
        PinClock(DateTime(2026, 3, 11, 9, 0, 0, DateTimeKind::Utc));
        LayDormant("weekly");
        ASSERT_TRUE(KivoWeeklyEventsManager::instance());
        KivoDictionaryStorage store;
        KivoWeeklyEventsManager::instance()->LoadMyData(store);
        MakeManagers();
        ASSERT_TRUE(ui->defs);
        FirstUpdate();
    }
    void TearDown() override {
        KivoUIManagerBase::setCurrentLayout(KivoLayout());
        DormantScreenFixture::TearDown();
    }
};

TEST_F(WeeklyBadgesScreenTest, EveryLayoutStandsAtItsPresentedPlaceAfterAnEarlierDismissal) {
    ui->ShowWeeklyEventsBadgeScreen();
    Tick(2);
    Ref<KivoWeeklyEventsBadgesScreenController> screen = ui->weeklyEventsBadgesScreenController;
    ASSERT_TRUE(screen);
    // Layouts that slide in from the bottom and out to it, as a game's content may have them.
    for (const Ref<KivoWeeklyEventsBadgesScreenElements>& layout : screen->GetInstancedLayouts())
        if (layout) layout->presentationParams = MakeShared<KivoPresentationParams>();
    Ref<KivoWeeklyEventsBadgesScreenElements> first(screen->currentlyDisplayedElement());
    ASSERT_TRUE(first && first->GetPresentationTarget());
    const Vector3 rest = first->GetPresentationTarget()->localPosition();

    ui->DismissView(screen.get());
    Tick(2);
    ASSERT_NE(first->GetPresentationTarget()->localPosition(), rest) << "the dismissal moved it away";

    // Shown again on the other side: the first layout is not on screen, yet it must be ready.
    Camera::SetScreenSize(960, 540);
    KivoUIManagerBase::setCurrentLayout(KivoLayout(1, 2, -1, -1));
    ui->ShowWeeklyEventsBadgeScreen();
    Tick(2);
    ASSERT_TRUE(screen);
    ASSERT_NE(screen->currentlyDisplayedElement(), first.get()) << "another layout shows on a wide screen";
    EXPECT_EQ(first->GetPresentationTarget()->localPosition(), rest);
}

}  // namespace
