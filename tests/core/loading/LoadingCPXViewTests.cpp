/*
 * Checks which time-limited app promotion the loading view picks and when the view agrees to show
 * it. The fixture builds the view from its template, fixes the clock at noon UTC on 10 March 2024
 * and keeps one container of bursts that the tests edit. Show() writes that container to the
 * preference store, and the view reads it back from there. The allowed flag, the install date, a
 * title and a readable icon each have to be in order before a view comes back. A static seen flag
 * is shared by all instances of the view.
 */
#include "../CoreTestSupport.h"

#include "core/loading/KivoLoadingCPXView.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace {

using Access = KivoLoadingCPXDataStoreAccess;

// Noon UTC in the binary form that the store keeps. The fixture's clock also stands at noon, so
// Raw(2024, 3, 10) is exactly "now", which lets the tests hit a burst's first and last instant.
int64_t Raw(int year, int month, int day) { return DateTime(year, month, day, 12, 0, 0, DateTimeKind::Utc).ToBinary(); }

Access::BurstData Burst(const char* title, int64_t start, int64_t end, std::string icon = {}) {
    Access::BurstData b;
    b.burstAppTitle = title;
    b.rawStart = start;
    b.rawEnd = end;
    b.iconPath = std::move(icon);
    b.androidBundleId = std::string("app.maker.") + title;
    return b;
}

class LoadingCPXViewTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        clock_->SetUtcNow(DateTime(2024, 3, 10, 12, 0, 0, DateTimeKind::Utc));
        // A real image file on disk for the view to load: 4 x 4 pixels need the 16 colours below,
        // and the width of 4 is what a later test looks for in the loaded texture.
        icon = otherDir() + "/icon.png";
        std::vector<Color32> px(16, Color32(200, 40, 40, 255));
        ASSERT_TRUE(Texture::FromPixels(4, 4, px)->SavePNG(icon));
        Node* parent = Node::Create("Loading", nullptr, &RectTransform::StaticType());
        view = Instantiate(Template::Load("ui/loading/LoadingCPXView"), parent)->GetComponent<KivoLoadingCPXView>();
        ASSERT_TRUE(view);
        container.hostAppTitle = "Corvane";
        // More than two months before the fixture's clock, so the install age does not stop the
        // view unless a test changes it.
        container.rawFreshInstall = Raw(2024, 1, 1);
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        CoreTest::TearDown();
    }
    // Stores the container first, so a change to it takes effect at the next call. Returns the
    // view when it shows and null when it declines.
    KivoLoadingViewBase* Show() {
        Access::SetCurrentBursts(container);
        return view->ShowView(view->transform());
    }
    std::string icon;
    KivoLoadingCPXView* view = nullptr;
    Access::BurstContainer container;
};

TEST_F(LoadingCPXViewTest, TheEarliestActiveBurstWinsAndItsEndIsExclusive) {
    DateTime now = DateTime::FromBinary(Raw(2024, 3, 10));
    // "Over" has the earliest start but ends exactly now, so it is out. "Early" and "Twin" start
    // together, and the one that comes first in the list wins.
    container.currentBursts = {
        Burst("Late", Raw(2024, 3, 5), Raw(2024, 4, 1)), Burst("Early", Raw(2024, 3, 1), Raw(2024, 4, 1)),
        Burst("Twin", Raw(2024, 3, 1), Raw(2024, 4, 1)), Burst("Over", Raw(2024, 2, 1), Raw(2024, 3, 10)),
        Burst("Fresh", Raw(2024, 3, 10), Raw(2024, 3, 11))};
    EXPECT_EQ(KivoLoadingCPXView::MostRelevantBurst(container, now)->burstAppTitle, "Early");
    // "Fresh" starts exactly now and is picked, so the start is inclusive while the end is not.
    container.currentBursts = {Burst("Over", Raw(2024, 2, 1), Raw(2024, 3, 10)),
                               Burst("Fresh", Raw(2024, 3, 10), Raw(2024, 3, 11))};
    EXPECT_EQ(KivoLoadingCPXView::MostRelevantBurst(container, now)->burstAppTitle, "Fresh");
    container.currentBursts = {Burst("Over", Raw(2024, 2, 1), Raw(2024, 3, 10))};
    EXPECT_EQ(KivoLoadingCPXView::MostRelevantBurst(container, now), nullptr);
}

TEST_F(LoadingCPXViewTest, TheStoreKeepsTheBurstsAndTheAllowedFlagIsDeletedWhenOff) {
    container.currentBursts = {Burst("Gin", Raw(2024, 3, 1), Raw(2024, 4, 1), icon)};
    Access::SetCurrentBursts(container);
    auto back = Access::GetCurrentBursts();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hostAppTitle, "Corvane");
    EXPECT_EQ(back->rawFreshInstall, container.rawFreshInstall);
    ASSERT_EQ(back->currentBursts.size(), 1u);
    EXPECT_EQ(back->currentBursts[0].iconPath, icon);
    EXPECT_EQ(back->currentBursts[0].dateEnd(), DateTime::FromBinary(Raw(2024, 4, 1)));
    Access::SetIsAllowed(true);
    EXPECT_TRUE(Access::GetIsAllowed());
    Access::SetIsAllowed(false);
    // Off is stored as the absence of the key, not as a false value.
    EXPECT_FALSE(PreferenceStore::instance().HasKey(Access::IS_ALLOWED_KEY));
    // A list that cannot be parsed reads back as no container at all rather than as an empty one.
    PreferenceStore::instance().SetString(Access::CURRENT_BURST_LIST_KEY, "{broken");
    EXPECT_FALSE(Access::GetCurrentBursts());
}

TEST_F(LoadingCPXViewTest, ShowsOnlyWhenAllowedForAnOlderInstallAndStaysTwoSeconds) {
    container.currentBursts = {Burst("Gin", Raw(2024, 3, 1), Raw(2024, 4, 1), icon)};
    EXPECT_EQ(Show(), nullptr) << "not allowed";
    Access::SetIsAllowed(true);
    // From 14:00 on 9 March to 12:00 on 10 March is 22 hours, just short of the full day that is
    // needed.
    container.rawFreshInstall = DateTime(2024, 3, 9, 14, 0, 0, DateTimeKind::Utc).ToBinary();
    EXPECT_EQ(Show(), nullptr) << "installed less than a day ago";
    EXPECT_FALSE(KivoLoadingCPXView::HasViewBeenSeen);
    container.rawFreshInstall = Raw(2024, 1, 1);

    // Shown at time 10; the later frame at 12.5 lies 2.5 seconds on, past the two seconds that the
    // view stays.
    Time::BeginFrame(0, 10.0);
    ASSERT_EQ(Show(), view);
    EXPECT_TRUE(KivoLoadingCPXView::HasViewBeenSeen);
    EXPECT_EQ(view->textDescription->text(), "Like Corvane?\nTry <b>Gin</b>!");
    ASSERT_TRUE(view->rawImage->texture());
    EXPECT_EQ(view->rawImage->texture()->width(), 4);
    EXPECT_EQ(view->rawAvatarImage->texture(), view->defaultAvatarTexture) << "no stored avatar";
    EXPECT_FALSE(view->ShouldDismissView());
    Time::BeginFrame(2.5, 12.5);
    EXPECT_TRUE(view->ShouldDismissView());
}

TEST_F(LoadingCPXViewTest, AMissingIconShowsNothingButCountsAsSeen) {
    Access::SetIsAllowed(true);
    // This path is never written, so the burst passes the choice and fails only when its icon is
    // loaded. By then the view already counts as seen.
    container.currentBursts = {Burst("Gin", Raw(2024, 3, 1), Raw(2024, 4, 1), otherDir() + "/none.png")};
    EXPECT_EQ(Show(), nullptr);
    EXPECT_TRUE(KivoLoadingCPXView::HasViewBeenSeen);
    container.currentBursts = {Burst("", Raw(2024, 3, 1), Raw(2024, 4, 1), icon)};
    // The flag is static and the first half of the test has set it, so it is cleared here to show
    // that an untitled burst is refused before anything is marked.
    KivoLoadingCPXView::HasViewBeenSeen = false;
    EXPECT_EQ(Show(), nullptr) << "a burst without a title";
    EXPECT_FALSE(KivoLoadingCPXView::HasViewBeenSeen);
}
}  // namespace
