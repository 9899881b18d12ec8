// Menus drawn for real through the offscreen GL context: a settings-style list whose rows stand
// below the title band in model order, the header highlight laid over its button, and the play
// menu's stacked buttons.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Host.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "support/SharedHost.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoHeaderFTUEOverlayController.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/menus/KivoListViewEntryViews.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/menus/KivoPlayMenuHeaderManager.h"
#include "ui/menus/KivoSimplePlayMenuButton.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoToggleableContainers.h"
#include "util/ui/RectTransformExtensions.h"

namespace {
using Models = KivoListViewController::Models;

// Each test gets a fresh fixture, so canvas starts out null and SetUp builds the first one at 540
// by 960. The usual path through a test is to instantiate a template under canvas, call Init on
// its controller with a layout, fill it, call Draw so that frames run, and only then read
// rectangles or pixels. Rectangles read before Draw would come from a layout that has not had
// those frames to settle.
class DrawnMenusTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SharedHost()) << "no offscreen GL ES 3 context"; }
    void SetUp() override {
        // Templates are looked up by relative names such as ui/menus/ListView, so both the source
        // content and the built content have to be registered as roots before any test loads one.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Screen(540, 960);
    }
    // Starts an empty scene at the given size. The size goes to the host and to the camera
    // separately, and both calls are needed to keep them in step. Calling this again inside a test
    // throws away everything instantiated so far, so pointers to earlier nodes or controllers must
    // not be used afterwards.
    void Screen(int width, int height) {
        SharedHost()->SetSize(width, height);
        Camera::SetScreenSize(width, height);
        // Null only on the first call, from SetUp, when there is no scene of this test to clear.
        // On later calls the old canvas goes with the reset, and the member is pointed at a new
        // one just below.
        if (canvas) {
            SceneManager::instance().Reset();
            EngineLoop::instance().Tick(1.0 / 60);
        }
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->screenMatchMode = ScreenMatchMode::Expand;
    }
    void TearDown() override {
        // The scene is shared process state, unlike the fixture, so it is emptied here to keep
        // nodes of one test out of the next. The extra tick runs the engine once with the emptied
        // scene.
        SceneManager::instance().Reset();
        EngineLoop::instance().Tick(1.0 / 60);
    }
    // Runs 41 ticks in all, about 0.68 seconds of engine time, then writes the frame to a file and
    // loads it back as a texture whose pixels can be read. Tests that need only the settled layout
    // call it and drop the result.
    Shared<Texture> Draw(const char* name) {
        for (int i = 0; i < 40; ++i) EngineLoop::instance().Tick(1.0 / 60);  // past the pop-in clip
        // The redraw is requested after the waiting ticks and followed by one more, so the
        // screenshot shows the final state even if nothing on screen changed during the last
        // frames.
        EngineLoop::instance().RequestRedraw();
        EngineLoop::instance().Tick(1.0 / 60);
        TempFolder dir;
        auto path = dir / "frame.png";
        EXPECT_TRUE(Graphics::Screenshot(path.string()));
        // With this environment variable set to a folder, a second copy of the picture is kept
        // there under the given name, so names should differ between calls or a later picture
        // lands on the same path. Unset, getenv returns null and the name has no effect.
        if (const char* keep = std::getenv("CORVANE_KEEP_SHOTS"))
            Graphics::Screenshot((std::filesystem::path(keep) / (std::string(name) + ".png")).string());
        return Texture::Load(path.string());
    }
    Node* canvas = nullptr;
};

// Makes the model that opens a section. The entries that follow it in the list belong to that
// section until the next header, and a collapsed header folds them away.
Shared<KivoListViewEntryModelBase> Header(const char* title, bool collapsed) {
    auto m = MakeShared<KivoListViewEntryModelHeader>();
    m->header = title;
    m->isCollapsed = collapsed;
    return m;
}
}  // namespace

TEST_F(DrawnMenusTest, RowsStandUnderTheTitleAndAFoldedSectionTakesNoRoom) {
    Node* n = Instantiate(Template::Load("ui/menus/ListView"), canvas);
    ASSERT_TRUE(n);
    auto* list = n->GetComponent<KivoListViewController>();
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    list->Init(&portrait, &phone);
    list->SetLabelStrings("Settings", "Done");
    bool sounds = true;
    auto toggle = MakeShared<KivoListViewEntryModelToggle>();
    toggle->name = "Sound effects";
    toggle->description = "Taps, cards and wins";
    toggle->iconImageIndex = 7;
    // The model stores no value of its own here: it reads and writes the local variable through
    // these two callbacks. The capture is by reference, so the variable has to be declared before
    // the model and stay in scope while the row is in use.
    toggle->getCheckBoxValue = [&] { return sounds; };
    toggle->setCheckBoxValue = [&](bool v) { sounds = v; };
    auto radio = MakeShared<KivoListViewEntryModelToggle>();
    radio->name = "Play with the right hand";
    radio->displayAsRadioButton = true;
    radio->getCheckBoxValue = [] { return true; };
    auto speed = MakeShared<KivoListViewEntryModelToggleGroup>();
    speed->name = "Computer players";
    speed->description = "How quickly they play their cards";
    speed->multiSelectionOptions = {"Calm", "Normal", "Brisk"};
    speed->getSelection = [] { return 1; };
    auto backs = MakeShared<KivoListViewEntryModelLink>();
    backs->name = "Card backs";
    backs->iconImageIndex = 3;
    backs->onSelected = [] {};
    auto won = MakeShared<KivoListViewEntryModelStat>();
    won->name = "Games won";
    won->stat = [] { return std::string("128"); };
    auto hidden = MakeShared<KivoListViewEntryModelLink>();
    hidden->name = "Folded away";
    // The checks below address rows by their place in this list, counting from 0: 1 is the sound
    // toggle, 2 the radio row, 4 the spacer, 5 the Table header, 6 and 7 its two rows, 8 the
    // collapsed More header and 9 the folded row. Inserting or removing an entry shifts those
    // numbers.
    list->AddEntries({Header("Sound", false), toggle, radio, speed, MakeShared<KivoListViewEntryModelSpacer>(),
                      Header("Table", false), backs, won, Header("More", true), hidden});
    auto frame = Draw("list_view_phone_portrait");

    auto& rows = list->currentlyDisplayedElement()->entryViews();
    // Gives the vertical centre of a row. As y grows upwards, a row higher on the screen has the
    // larger value, which is why the earlier row is expected to be greater.
    auto screenY = [&](size_t i) {
        Rect r = RectTransformExtensions::GetWorldSpaceRect(*rows[i]->node().transformAs<RectTransform>());
        return r.y + r.height / 2;  // canvas world units are screen pixels, y up
    };
    // Model order down the screen; the folded row sits inside a section of no height.
    EXPECT_GT(screenY(1), screenY(2));
    // Rows 6 and 7 stand in the second section, so order is checked there as well as in the first.
    EXPECT_GT(screenY(6), screenY(7));
    auto* section = dynamic_cast<KivoListViewEntryViewHeader*>(rows[8].get())->collabsibleContainer.get();
    ASSERT_TRUE(section);
    EXPECT_FLOAT_EQ(section->layoutElement->minHeight(), 0);
    // The first row's plate is drawn in the row colour, below the dark title band.
    const int x = 40, y = static_cast<int>(screenY(1));
    Color32 plate = frame->GetPixel32(x, y);
    // Pixel rows are counted from the bottom, like the world rectangles, so 960 - 20 = 940 lies 20
    // pixels under the top edge, inside the title band.
    Color32 band = frame->GetPixel32(x, 960 - 20);
    EXPECT_GT(plate.r, 200);
    EXPECT_LT(band.r, 60);
}

TEST_F(DrawnMenusTest, HeaderHighlightCoversItsButtonAndPointsFromTheNearSide) {
    auto* ui = Node::Create("UIManager")->AddComponent<KivoUIManagerBase>();
    ui->uiRoot = canvas->transformAs<RectTransform>();
    EngineLoop::instance().Tick(1.0 / 60);
    Node* headerNode = Instantiate(Template::Load("ui/menus/HeaderPhonePortrait"), canvas);
    ASSERT_TRUE(headerNode);
    auto* header = headerNode->GetComponent<KivoHeaderElements>();
    Node* overlayNode = Instantiate(Template::Load("ui/menus/HeaderFTUEOverlay"), canvas);
    auto* overlay = overlayNode->GetComponent<KivoHeaderFTUEOverlayController>();
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    overlay->Init(&portrait, &phone);
    overlay->SetText("Sounds, cards and the table's look are all in Settings.");
    // The picture is not used. The frames it runs let the header and the overlay take their places
    // before the overlay is laid out against the icon's position.
    Draw("warm_up");
    KivoHeaderFTUEOverlayElements* e = overlay->currentlyDisplayedElement();
    ASSERT_TRUE(e);
    auto* settingsIcon = header->buttonSettings->node().Find("icon")->GetComponent<Image>();
    // The overlay is fitted to the icon as it stands at this moment, so the header must already be
    // laid out. The Draw that follows then shows the fitted highlight.
    e->LayOutFor(*settingsIcon);
    auto frame = Draw("header_highlight_phone_portrait");

    // The copy stands exactly over the button's icon, drawn with the same picture.
    const Rect target = RectTransformExtensions::GetWorldSpaceRect(*settingsIcon->node().transformAs<RectTransform>());
    const Rect copy = RectTransformExtensions::GetWorldSpaceRect(*e->icon->node().transformAs<RectTransform>());
    // Positions and width may differ by up to one pixel, which leaves room for rounding between
    // two separately laid out trees. The sprite check further down compares pointers, so an
    // equal-looking picture from another sprite object would not pass.
    EXPECT_NEAR(copy.x, target.x, 1);
    EXPECT_NEAR(copy.y, target.y, 1);
    EXPECT_NEAR(copy.width, target.width, 1);
    EXPECT_EQ(e->icon->sprite().get(), settingsIcon->sprite().get());
    // A button on the left: the pointer keeps its way round and the text row starts under it.
    EXPECT_FLOAT_EQ(e->arrowTransform->localScale().x, 1);
    // The two spacers stand on either side of the label, and the one that receives the flexible
    // width pushes the text to the opposite side. For a button on the left, that is the right
    // spacer.
    EXPECT_FLOAT_EQ(e->rightLabelSpacer->flexibleWidth(), KivoHeaderFTUEOverlayElements::SPACER_FLEXIBLE_WIDTH);
    EXPECT_GT(e->labelLayoutGroup->padding().top, 0);
    // The highlight is bright where the dimmed table around it is dark.
    const int cx = static_cast<int>(target.x + target.width / 2), cy = static_cast<int>(target.y + target.height / 2);
    EXPECT_GT(frame->GetPixel32(cx, cy).g, 150);
    // The point (270, 480) is the exact middle of the 540 by 960 screen, well away from the
    // highlighted button in the header.
    EXPECT_LT(frame->GetPixel32(270, 480).g, 90);

    // The deal-type button on the right mirrors the pointer and gives the left spacer the slack.
    auto* dealIcon = header->buttonDealType->node().Find("icon")->GetComponent<Image>();
    // The same overlay element is laid out a second time without being rebuilt, so this also
    // proves that the first result is undone: the scale turns from 1 to -1, and the right spacer,
    // which held the flexible width, goes back to -1. The values are read straight after the call,
    // with no frame in between.
    e->LayOutFor(*dealIcon);
    EXPECT_FLOAT_EQ(e->arrowTransform->localScale().x, -1);
    EXPECT_FLOAT_EQ(e->leftLabelSpacer->flexibleWidth(), KivoHeaderFTUEOverlayElements::SPACER_FLEXIBLE_WIDTH);
    EXPECT_FLOAT_EQ(e->rightLabelSpacer->flexibleWidth(), -1);
    Draw("header_highlight_right_phone_portrait");
}

TEST_F(DrawnMenusTest, ListKeepsItsOrderOnAPhoneOnItsSideAndOnATablet) {
    // One screen to try: the picture's name, the size in pixels, and the two layouts handed to
    // Init. The name also goes into the failure messages, since both cases run through the same
    // checks.
    struct Case {
        const char* name;
        int width, height;
        KivoLayout layout, supported;
    };
    for (const Case& c : {Case{"list_view_phone_landscape", 960, 540, {1, 2, 2, 2}, {1, -1, -1, -1}},
                          Case{"list_view_tablet", 1024, 768, {2, 2, 1, 2}, {2, -1, -1, -1}}}) {
        // Replaces the portrait canvas made by SetUp, and on the second pass the landscape one
        // with its list, so each case starts from an empty scene and the template must be
        // instantiated again.
        Screen(c.width, c.height);
        Node* n = Instantiate(Template::Load("ui/menus/ListView"), canvas);
        ASSERT_TRUE(n);
        auto* list = n->GetComponent<KivoListViewController>();
        list->Init(&c.layout, &c.supported);
        list->SetLabelStrings("Statistics", "Done");
        Models models{Header("This month", false)};
        for (const char* name : {"Games played", "Games won", "Hands won alone", "Best streak"}) {
            auto stat = MakeShared<KivoListViewEntryModelStat>();
            stat->name = name;
            stat->stat = [] { return std::string("17"); };
            models.push_back(stat);
        }
        auto reset = MakeShared<KivoListViewEntryModelLink>();
        reset->name = "Reset statistics";
        reset->description = "Start every figure again from zero";
        reset->iconImageIndex = 8;
        reset->onSelected = [] {};
        models.push_back(reset);
        list->AddEntries(models);
        Draw(c.name);
        auto& rows = list->currentlyDisplayedElement()->entryViews();
        // One header, four statistics and one link make six models, and each must have its own
        // row. As this is an assertion inside the loop, a failure in the phone case ends the test
        // before the tablet case is tried.
        ASSERT_EQ(rows.size(), models.size()) << c.name;
        // Starts above any real position so that the first row passes. From then on each row's
        // lower edge must be strictly below that of the row before, so two rows at the same height
        // fail too.
        float previous = 1e9f;
        for (const Ref<KivoListViewEntryBase>& row : rows) {
            Rect r = RectTransformExtensions::GetWorldSpaceRect(*row->node().transformAs<RectTransform>());
            EXPECT_LT(r.y, previous) << c.name;
            // r.y is the lower edge of the row, so a value above 0 means the whole row ends above
            // the bottom of the screen. That holds for this short list, not for lists that need
            // scrolling.
            EXPECT_GT(r.y, 0) << c.name << ": every row fits on the screen";
            previous = r.y;
        }
    }
}

TEST_F(DrawnMenusTest, PlayMenuStacksItsButtonsIntoOneBlock) {
    Node* n = Instantiate(Template::Load("ui/menus/PlayMenu"), canvas);
    ASSERT_TRUE(n);
    auto* menu = n->GetComponent<KivoPlayMenuController>();
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    menu->Init(&portrait, &phone);
    // With the header tabs switched on, a row of tabs stands above the buttons.
    auto* timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
    // The tabs manager is created and configured before ViewWillBeShown, and it is reached through
    // no argument of the menu. Its settings have to be complete by the time the menu is shown.
    auto* tabs = Node::Create("Headers")->AddComponent<KivoPlayMenuHeaderManager>();
    tabs->featureSupported = true;
    tabs->layoutPrefabs = {Template::Load("ui/menus/PlayMenuHeader")};
    for (const char* name : {"Relaxed", "League"}) {
        KivoPlayMenuButtonHeaderData d;
        d.buttonName = d.mainText = name;
        // The first letter tells the two tabs apart: Relaxed becomes the left end and starts
        // selected, League becomes the right end and starts unselected. Another name added to the
        // loop would be treated like League.
        d.subText = name[0] == 'R' ? "No points at stake" : "Climb the ladder";
        d.buttonEndType =
            name[0] == 'R' ? KivoPlayMenuHeaderButtonEndType::Left : KivoPlayMenuHeaderButtonEndType::Right;
        d.initiallySelected = name[0] == 'R';
        tabs->defaultConfig.headerButtonsData.push_back(d);
    }
    // This button is switched on explicitly, which makes it the last of the stack. The checks
    // below rely on that when they take its rectangle as the lower end of the block and expect the
    // Bottom shape.
    menu->SetPlayMenuButtonVisible(PlayMenuButtons::DailyChallenge, true);
    menu->SetPlayMenuButtonBadge(PlayMenuButtons::DailyChallenge, true);
    menu->ViewWillBeShown();
    // The timers are driven by hand, four steps of 0.016 seconds, so that work queued on them when
    // the menu is shown is carried out before the picture is taken.
    for (int i = 0; i < 4; ++i) timers->DoUpdate({0.016f, 0.016f});
    auto frame = Draw("play_menu_phone_portrait");
    ASSERT_EQ(tabs->activeInstances.size(), 2u);  // one header per layout
    KivoPlayMenuElements* e = menu->currentlyDisplayedElement();
    // Four buttons, touching: the first rounded above, the last rounded below.
    auto rectOf = [](KivoTMPButton* b) {
        return RectTransformExtensions::GetWorldSpaceRect(*b->node().transformAs<RectTransform>());
    };
    const Rect first = rectOf(e->randomDealButton.get()), last = rectOf(e->dailyChallengeButton.get());
    // Both values are lower edges with y growing upwards, so the random deal button stands above
    // the daily challenge button.
    EXPECT_GT(first.y, last.y);
    EXPECT_EQ(e->dailyChallengeButton->node().GetComponent<KivoSimplePlayMenuButton>()->simpleButtonType,
              SimpleButtonType::Bottom);
    // The block's face is paper on the ink panel.
    Color32 face =
        frame->GetPixel32(static_cast<int>(first.x + first.width * 0.7f), static_cast<int>(first.y + first.height / 2));
    EXPECT_GT(face.r, 200);
}

TEST_F(DrawnMenusTest, BarsMadeAsTheUIManagerMakesThemFrameTheTable) {
    auto* ui = Node::Create("UIManager")->AddComponent<KivoUIManagerBase>();
    ui->uiRoot = canvas->transformAs<RectTransform>();
    EngineLoop::instance().Tick(1.0 / 60);
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    auto* toolbar = Instantiate(Template::Load("ui/menus/Toolbar"), canvas)->GetComponent<KivoToolbarController>();
    auto* header = Instantiate(Template::Load("ui/menus/Header"), canvas)->GetComponent<KivoHeaderController>();
    ASSERT_TRUE(toolbar && header);
    toolbar->Init(&portrait, &phone);
    header->Init(&portrait, &phone);
    // Init chooses the layout, and the size change is then reported to each bar as well, as the
    // two separate steps used when bars are set up. Both happen before any visibility is changed
    // or drawn.
    toolbar->HandleScreenSizeChanged(portrait);
    header->HandleScreenSizeChanged(portrait);
    header->SetSettingsButtonVisible(true);
    auto frame = Draw("bars_phone_portrait");
    // The header's band along the top edge and the toolbar along the bottom, the felt between.
    EXPECT_LT(frame->GetPixel32(270, 960 - 40).g, 60);
    // This point is 25 pixels above the bottom edge, within the toolbar, while the one before it
    // is 40 pixels below the top edge, within the header.
    EXPECT_LT(frame->GetPixel32(118, 25).g, 60);
    // The stats stay tucked away while the toolbar shows.
    EXPECT_FALSE(header->currentlyDisplayedElement()->statsToggleContainer->isShowing());
    const Rect settings =
        RectTransformExtensions::GetWorldSpaceRect(*header->GetSettingsButton()->node().transformAs<RectTransform>());
    // The button's left edge must be within 100 pixels of the left side and its lower edge above
    // 860, which places it in the top left corner.
    EXPECT_LT(settings.x, 100);
    EXPECT_GT(settings.y, 960 - 100);
    // Hidden, the toolbar leaves the screen and the header shows its stats.
    EXPECT_GT(toolbar->GetHeight(), 0);
    toolbar->ToggleToolbar({}, false);
    // Hiding starts an animation, and a true result here shows that there was one to end. Ending
    // it at once lets the next check see the final state without running frames.
    EXPECT_TRUE(toolbar->EndCurrentToggleAnimationTween(true));
    EXPECT_FALSE(toolbar->IsToolbarShowing());
}

TEST_F(DrawnMenusTest, ToolbarButtonsTakeATapOnTheirNameAsOnTheirFace) {
    auto* ui = Node::Create("UIManager")->AddComponent<KivoUIManagerBase>();
    ui->uiRoot = canvas->transformAs<RectTransform>();
    EngineLoop::instance().Tick(1.0 / 60);
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    auto* toolbar = Instantiate(Template::Load("ui/menus/Toolbar"), canvas)->GetComponent<KivoToolbarController>();
    ASSERT_TRUE(toolbar);
    toolbar->Init(&portrait, &phone);
    toolbar->HandleScreenSizeChanged(portrait);
    // Drawn for its frames alone: the taps below are aimed at rectangles, which must have settled
    // first.
    Draw("toolbar_taps_phone_portrait");
    using B = KivoToolbarButtons;
    for (B which : {B::MoreGames, B::Help, B::Play, B::Hint, B::Undo}) {
        KivoTMPButton* button = toolbar->GetToolbarButton(which);
        ASSERT_TRUE(button) << int(which);
        // Five buttons with two parts each give ten taps, each aimed at the centre of the part.
        // Both child names have to exist in the toolbar's template, or the test stops at the
        // assertion.
        for (const char* part : {"face", "caption"}) {
            Node* n = button->node().Find(part);
            ASSERT_TRUE(n) << part;
            const Rect r = RectTransformExtensions::GetWorldSpaceRect(*n->transformAs<RectTransform>());
            RaycastResult hit = PointerDispatcher::RaycastTop({r.x + r.width / 2, r.y + r.height / 2});
            ASSERT_TRUE(hit.isValid()) << int(which) << " " << part;
            Button* taken = nullptr;
            // The hit may land on a child such as the caption, so the search starts at the hit
            // node itself and climbs to the nearest one that carries a Button. If another node
            // covers the part, the climb ends at a different button or at null, and the comparison
            // fails.
            for (Node* up = hit.node.get(); up && !taken; up = up->parent()) taken = up->GetComponent<Button>();
            EXPECT_EQ(taken, button) << int(which) << " " << part;
        }
    }
}

TEST_F(DrawnMenusTest, ALongListOpensWithItsFirstRowBelowTheTitleBand) {
    Node* n = Instantiate(Template::Load("ui/menus/ListView"), canvas);
    ASSERT_TRUE(n);
    auto* list = n->GetComponent<KivoListViewController>();
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    list->Init(&portrait, &phone);
    list->SetLabelStrings("Settings", "Done");
    Models models;
    // Four sections of one header and five links make 24 rows, a list long enough for its opening
    // scroll position to matter.
    for (const char* section : {"Appearance", "Preferences", "How to play", "Information"}) {
        models.push_back(Header(section, false));
        for (int i = 0; i < 5; ++i) {
            auto link = MakeShared<KivoListViewEntryModelLink>();
            link->name = std::string(section) + " " + std::to_string(i + 1);
            link->onSelected = [] {};
            models.push_back(link);
        }
    }
    list->AddEntries(models);
    Draw("list_view_long_phone_portrait");
    KivoListViewElements* shown = list->currentlyDisplayedElement();
    auto& rows = shown->entryViews();
    Rect first = RectTransformExtensions::GetWorldSpaceRect(*rows[0]->node().transformAs<RectTransform>());
    Rect band =
        RectTransformExtensions::GetWorldSpaceRect(*shown->headerBackground->node().transformAs<RectTransform>());
    // The upper edge of the row is y plus height, and the lower edge of the band is its y, so the
    // row may reach at most one pixel into the band.
    EXPECT_LE(first.y + first.height, band.y + 1) << "the first row starts under the title band";
    // A normalized position of 1 is the top end of the scroll range, so the list must open
    // unscrolled.
    EXPECT_NEAR(shown->scrollRect->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(DrawnMenusTest, ARowWhoseDescriptionWrapsGrowsToHoldIt) {
    Node* n = Instantiate(Template::Load("ui/menus/ListView"), canvas);
    ASSERT_TRUE(n);
    auto* list = n->GetComponent<KivoListViewController>();
    const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    list->Init(&portrait, &phone);
    list->SetLabelStrings("Settings", "Done");
    auto shortRow = MakeShared<KivoListViewEntryModelToggle>();
    shortRow->name = "Sounds";
    auto longRow = MakeShared<KivoListViewEntryModelToggle>();
    longRow->name = "One-tap discard";
    longRow->description = "The dealer discards a card with a single tap, without confirming it first";
    auto after = MakeShared<KivoListViewEntryModelLink>();
    after->name = "Card backs";
    after->onSelected = [] {};
    list->AddEntries({Header("Preferences", false), shortRow, longRow, after});
    Draw("list_view_wrapped_row_phone_portrait");
    auto& rows = list->currentlyDisplayedElement()->entryViews();
    // Reads the minimum height that the row asks of the layout, in the canvas's own units. The
    // rectangles further down are in screen pixels, so the two kinds of number must not be
    // compared with each other.
    auto height = [&](size_t i) { return rows[i]->GetComponent<LayoutElement>()->minHeight(); };
    // Row 1 has no description and keeps the base height of 224. Row 2 must ask for more than
    // that, so changing the base height in the template means changing both numbers here and the
    // one in the turned list's test.
    EXPECT_FLOAT_EQ(height(1), 224);
    EXPECT_GT(height(2), 224);
    auto* toggle = dynamic_cast<KivoListViewEntryViewToggle*>(rows[2].get());
    ASSERT_TRUE(toggle);
    Rect text =
        RectTransformExtensions::GetWorldSpaceRect(*toggle->descriptionLabel->node().transformAs<RectTransform>());
    Rect row = RectTransformExtensions::GetWorldSpaceRect(*rows[2]->node().transformAs<RectTransform>());
    Rect next = RectTransformExtensions::GetWorldSpaceRect(*rows[3]->node().transformAs<RectTransform>());
    EXPECT_GE(text.y, row.y) << "the description stays inside its row";
    EXPECT_LE(next.y + next.height, row.y + 1) << "the next row starts below it";
}

// A list opened on its side made the upright layout's rows while it was hidden, where they cannot measure their
// texts: turned upright, a row whose description wraps there grows to hold it, as in a list opened upright.
TEST_F(DrawnMenusTest, TurnedUprightARowWhoseDescriptionWrapsGrowsToHoldIt) {
    // Must come before the list is instantiated, because it clears the scene. The list is then
    // opened on a screen that is wider than it is tall.
    Screen(960, 540);
    Node* n = Instantiate(Template::Load("ui/menus/ListView"), canvas);
    ASSERT_TRUE(n);
    auto* list = n->GetComponent<KivoListViewController>();
    const KivoLayout landscape{1, 2, 2, 2}, portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
    list->Init(&landscape, &phone);
    list->SetLabelStrings("Settings", "Done");
    auto longRow = MakeShared<KivoListViewEntryModelToggle>();
    longRow->name = "One-tap discard";
    longRow->description = "The dealer discards a card with a single tap, without confirming it first";
    list->AddEntries({Header("Preferences", false), longRow});
    // Kept only to compare with the element shown after the turn; the two layouts have separate
    // elements, each with its own row views.
    KivoListViewElements* sideways = list->currentlyDisplayedElement();
    // The size is set directly instead of through Screen, which would reset the scene and take the
    // list with it. The tick lets the canvas adopt the new size before the list is told about it.
    SharedHost()->SetSize(540, 960);
    Camera::SetScreenSize(540, 960);
    EngineLoop::instance().Tick(1.0 / 60);
    list->HandleScreenSizeChanged(portrait);
    KivoListViewElements* upright = list->currentlyDisplayedElement();
    // Without this check the test could pass on the sideways element and say nothing about the
    // rows that were made while hidden.
    ASSERT_TRUE(upright && upright != sideways);
    Draw("list_view_turned_upright_phone_portrait");
    auto& rows = upright->entryViews();
    ASSERT_EQ(rows.size(), 2u);
    // Row 0 is the header, so row 1 is the long one. It must have grown beyond the same base
    // height of 224 that a row without a description keeps in a list opened upright.
    EXPECT_GT(rows[1]->GetComponent<LayoutElement>()->minHeight(), 224);
    auto* toggle = dynamic_cast<KivoListViewEntryViewToggle*>(rows[1].get());
    ASSERT_TRUE(toggle);
    Rect text =
        RectTransformExtensions::GetWorldSpaceRect(*toggle->descriptionLabel->node().transformAs<RectTransform>());
    Rect row = RectTransformExtensions::GetWorldSpaceRect(*rows[1]->node().transformAs<RectTransform>());
    EXPECT_GE(text.y, row.y) << "the description stays inside its row";
}
