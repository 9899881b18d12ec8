// The list screen built from entry models with the shipped row templates: which rows are made,
// how they read and write their models, folding sections, lookups by id and the first-scroll notice.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/menus/KivoListViewEntryViews.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"

namespace {
using Models = KivoListViewController::Models;

// The list comes from its real template and gets real row templates, so these tests depend on the
// content folders as well as on the code. A test hands models to AddEntries, which builds one row
// per model in each instanced layout, then reads the rows of the displayed layout through Row. No
// frame loop runs: tweens move when Tick is called, and layout that depends on the canvas may need
// ForceUpdateCanvases first.
class ListViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        // The roots have to be set before the reload and before the first template is loaded,
        // since both look for their content there.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        // The overflow tests lean on this size: 40 link rows must be too tall for it and a single
        // one must fit.
        canvas->transformAs<RectTransform>()->setSizeDelta({2048, 3640});
        Node* n = Instantiate(Template::Load("ui/menus/ListView"), canvas);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use list
        // without checking it.
        ASSERT_TRUE(n);
        list = n->GetComponent<KivoListViewController>();
        ASSERT_TRUE(list);
        // The first value is the layout to show now, the second names a phone with -1 in its
        // remaining fields. Init makes two layouts from them, which is why the counts in these
        // tests come out doubled.
        const KivoLayout portrait{1, 1, 2, 2}, phone{1, -1, -1, -1};
        list->Init(&portrait, &phone);
    }
    void TearDown() override { SceneManager::instance().Reset(); }
    // Several small steps stand for several frames. Tick(0.05f, 10) passes half a second, long
    // enough for a section to finish folding.
    void Tick(float seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i) tweens->DoUpdate({seconds, seconds});
    }
    KivoListViewElements& Shown() { return *list->currentlyDisplayedElement(); }
    // The index is the model's place in the list given to AddEntries, headers included. The result
    // is null for an empty row or one of another type, and an index past the end throws. Most
    // tests use the pointer unchecked, so T has to match the model at that place.
    template <class T>
    T* Row(size_t i) {
        return dynamic_cast<T*>(Shown().entryViews().at(i).get());
    }
    static Shared<KivoListViewEntryModelHeader> Header(std::string title, bool collapsed = false) {
        auto m = MakeShared<KivoListViewEntryModelHeader>();
        // The ID must be copied before the title is moved into header on the next line. The other
        // way round it would copy a string that has already been moved from.
        m->ID = title;
        m->header = std::move(title);
        m->isCollapsed = collapsed;
        return m;
    }
    // Without an action onSelected stays an empty function, and the row then shows itself as
    // inert.
    static Shared<KivoListViewEntryModelLink> Link(std::string id, std::function<void()> action = {}) {
        auto m = MakeShared<KivoListViewEntryModelLink>();
        m->ID = id;
        m->name = id;
        m->onSelected = std::move(action);
        return m;
    }

    KivoTweenManager* tweens = nullptr;
    Node* canvas = nullptr;
    KivoListViewController* list = nullptr;
};
}  // namespace

TEST_F(ListViewTest, EveryKindOfRowComesFromItsTemplateInEveryLayout) {
    // Several models below leave functions unset: the two toggles have no getter or setter and the
    // large choice has no getSelection. Rows have to be built for them all the same.
    auto stat = MakeShared<KivoListViewEntryModelStat>();
    stat->name = "Games won";
    stat->stat = [] { return std::string("42"); };
    auto choice = MakeShared<KivoListViewEntryModelToggleGroup>();
    choice->multiSelectionOptions = {"Slow", "Normal", "Fast"};
    choice->getSelection = [] { return 1; };
    auto large = MakeShared<KivoListViewEntryModelToggleGroupLarge>();
    large->multiSelectionOptions = {"Left hand", "Right hand"};
    Models models{Header("Sound"),
                  MakeShared<KivoListViewEntryModelToggle>(),
                  MakeShared<KivoListViewEntryModelToggleLink>(),
                  choice,
                  large,
                  MakeShared<KivoListViewEntryModelSpacer>(),
                  Link("About"),
                  stat};
    list->AddEntries(models);
    ASSERT_EQ(list->instancedLayouts.size(), 2u);  // both phone layouts
    for (const Ref<KivoListViewElements>& layout : list->instancedLayouts) {
        const auto& rows = layout->entryViews();
        ASSERT_EQ(rows.size(), models.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            ASSERT_TRUE(rows[i]) << i;
            // The addresses are compared, so the row must be of exactly the type its model names,
            // and rows must keep the order of the models.
            EXPECT_EQ(&rows[i]->typeInfo(), &models[i]->viewType()) << i;
            // The rows of both layouts point at the same model object, which is how one change
            // reaches them all.
            EXPECT_EQ(rows[i]->dataModel.get(), models[i].get());
        }
    }
    EXPECT_EQ(Row<KivoListViewEntryViewStat>(7)->statLabel->text(), "42");
    // Three options give three toggles, and the getter's 1 switches on the one at index 1,
    // "Normal".
    EXPECT_EQ(Row<KivoListViewEntryViewToggleGroup>(3)->toggleGroup->GetActiveToggleSize(), 3);
    EXPECT_TRUE(Row<KivoListViewEntryViewToggleGroup>(3)->toggleGroup->GetToggleAtIndex(1)->isOn());
    // Each distinct model once, though two layouts show it.
    int seen = 0;
    // Eight models in two layouts make 16 rows, but the visit must count 8.
    list->ForEachEntryModel([&](KivoListViewEntryModelBase&) { ++seen; });
    EXPECT_EQ(seen, 8);
}

namespace {
// Names the base row type as its view, for which no template is found, so that building its row
// fails.
class OrphanModel : public KivoListViewEntryModelBase {
  public:
    const TypeInfo& viewType() const override { return KivoListViewEntryBase::StaticType(); }
};
}  // namespace

TEST_F(ListViewTest, AModelWithoutATemplateLeavesAnEmptyRowThatEverythingSkips) {
    ExpectErrors errors{"Could not find prefab that matches type KivoListViewEntryBase."};
    auto orphan = MakeShared<OrphanModel>();
    orphan->ID = "x";
    list->AddEntries({orphan, Link("x")});
    // The failed row keeps its place as a null entry. That keeps row indexes in step with the
    // models, so whoever walks the rows has to check each one.
    EXPECT_FALSE(Shown().entryViews()[0]);
    // The orphan has the same ID as the link. Only the link has rows to find, one in each of the
    // two layouts.
    EXPECT_EQ(list->GetAllListViewEntriesForID("x").size(), 2u);  // the link, in each layout
    // Neither call has a result to check. They only have to get past the null row.
    list->Refresh();
    list->CollapseAllHeaders();
}

TEST_F(ListViewTest, EmptyListBuildsNothing) {
    // With no models there are no rows and no sections, and the calls that walk them must simply
    // find nothing to do.
    list->AddEntries({});
    EXPECT_TRUE(Shown().entryViews().empty());
    list->Refresh();
    list->ExpandAllHeaders();
    EXPECT_TRUE(list->GetAllListViewEntriesForID("").empty());
}

TEST_F(ListViewTest, ToggleRowsWriteThroughTheirModel) {
    bool value = false;
    int writes = 0;
    auto toggle = MakeShared<KivoListViewEntryModelToggle>();
    // Getter and setter work on the test's own variable, which plays the part of a stored setting.
    // The row has to go through them for each read and write.
    toggle->getCheckBoxValue = [&] { return value; };
    toggle->setCheckBoxValue = [&](bool v) {
        value = v;
        ++writes;
    };
    // This setting refuses to change: the setter counts the call, but the getter keeps saying
    // false.
    auto stubborn = MakeShared<KivoListViewEntryModelToggle>();
    stubborn->getCheckBoxValue = [] { return false; };
    stubborn->setCheckBoxValue = [&](bool) { ++writes; };
    auto radio = MakeShared<KivoListViewEntryModelToggle>();
    radio->displayAsRadioButton = true;
    radio->getCheckBoxValue = [] { return true; };
    // Adding 100 makes an unwanted write from the radio row stand out from the single counts of
    // the other two.
    radio->setCheckBoxValue = [&](bool) { writes += 100; };
    list->AddEntries({toggle, stubborn, radio});
    // The radio row starts switched on because its getter says true. Setting the check box to
    // match must not call the setter.
    EXPECT_EQ(writes, 0);  // populating never writes back

    auto* row = Row<KivoListViewEntryViewToggle>(0);
    row->button->Press();
    EXPECT_TRUE(value);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(row->checkBox->isOn());
    EXPECT_FALSE(row->radioCheckBox->node().activeSelf());

    auto* kept = Row<KivoListViewEntryViewToggle>(1);
    kept->button->Press();
    EXPECT_EQ(writes, 2);
    // The write was made but not taken, so Refresh must read the getter again instead of trusting
    // the state left by the press.
    kept->Refresh();
    EXPECT_FALSE(kept->checkBox->isOn());  // shows what the getter says

    auto* round = Row<KivoListViewEntryViewToggle>(2);
    EXPECT_TRUE(round->radioCheckBox->node().activeSelf());
    EXPECT_FALSE(round->checkBox->node().activeSelf());
    // Pressing a radio button that is already on neither switches it off nor writes: the count
    // stays at 2 rather than going to 102.
    round->button->Press();
    EXPECT_TRUE(round->radioCheckBox->isOn());
    EXPECT_EQ(writes, 2);
}

TEST_F(ListViewTest, ChoiceRowsWriteOnlyANewSelection) {
    int selection = 0;
    std::vector<int> writes;
    auto choice = MakeShared<KivoListViewEntryModelToggleGroup>();
    choice->ID = "speed";
    choice->multiSelectionOptions = {"Slow", "Normal", "Fast"};
    choice->getSelection = [&] { return selection; };
    choice->setSelection = [&](int i) {
        selection = i;
        writes.push_back(i);
    };
    list->AddEntries({choice});
    auto* row = Row<KivoListViewEntryViewToggleGroup>(0);
    // The selection is already 0, so reporting 0 again must not reach setSelection.
    row->OnSelectionChanged(0);
    KivoToggle* fast = row->toggleGroup->GetToggleAtIndex(2);
    // Switching the toggle on and reporting the change by hand may tell the row twice. The getter
    // returns 2 after the first write, so just one 2 may be recorded.
    fast->setIsOn(true);
    fast->OnToggleValueChanged(true);  // what the toggle's own listener does from its first frame
    EXPECT_EQ(writes, std::vector<int>{2});
    // New labels must reach the existing toggles without disturbing which of them is on: the third
    // stays selected.
    list->UpdateEntryToggleLabels("speed", {"Calm", "Brisk", "Quick"});
    EXPECT_EQ(row->toggleGroup->GetToggleAtIndex(0)->label->text(), "Calm");
    EXPECT_TRUE(row->toggleGroup->GetToggleAtIndex(2)->isOn());
}

TEST_F(ListViewTest, LinksRunTheirActionOrShowThemselvesInert) {
    int opened = 0;
    list->AddEntries({Link("privacy", [&] { ++opened; }), Link("version")});
    auto* live = Row<KivoListViewEntryViewLink>(0);
    auto* inert = Row<KivoListViewEntryViewLink>(1);
    EXPECT_TRUE(live->arrow->activeSelf());
    live->button->Press();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(inert->button->enabled());
    EXPECT_FALSE(inert->arrow->activeSelf());
    // Without an icon index the icon's badge is hidden.
    EXPECT_FALSE(live->icon->node().parent()->activeSelf());
    // The action is given after the row was built. The same row has to come alive, so the pointer
    // taken earlier is still the one to press.
    list->UpdateEntrySettingOnSelected("version", [&] { opened += 10; });
    EXPECT_TRUE(inert->button->enabled());
    inert->button->Press();
    // One press of each link gives 1 + 10 = 11, so each ran its own action and ran it once.
    EXPECT_EQ(opened, 11);
}

TEST_F(ListViewTest, BadgesShowTheCountOrADot) {
    list->AddEntries({Link("support")});
    auto* row = Row<KivoListViewEntryViewLink>(0);
    // A count of 0 asks for the dot, not for the digit. The second pass adds a badge while the
    // first is still there, and the one found must show 12.
    for (auto [count, text] : {std::pair{0, "\xE2\x80\xA2"}, std::pair{12, "12"}}) {
        row->AddBadgeToButton(count);
        auto* badge = row->button->node().GetComponentInChildren<KivoBadge>();
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->textComponent->text(), text);
    }
    // Two badges were added but one removal must leave none, so adding must not pile them up.
    row->RemoveBadgeFromButton();
    EXPECT_FALSE(row->button->node().GetComponentInChildren<KivoBadge>());
}

TEST_F(ListViewTest, SharedIdsAreFoundEverywhereAndUpdatedTogether) {
    auto a = Link("same");
    auto b = Link("same");
    list->AddEntries({a, b, Header("same")});
    // Two links and a header share the ID, and each has a row in both layouts: 3 x 2 = 6.
    EXPECT_EQ(list->GetAllListViewEntriesForID("same").size(), 6u);
    list->UpdateEntrySettingName("same", "Renamed");
    EXPECT_EQ(a->name, "Renamed");
    EXPECT_EQ(b->name, "Renamed");
    // The second link is checked in every layout, so an update that stopped at the first match or
    // at the displayed layout would be noticed.
    for (const Ref<KivoListViewElements>& layout : list->instancedLayouts)
        EXPECT_EQ(dynamic_cast<KivoListViewEntryViewLink*>(layout->entryViews()[1].get())->nameLabel->text(),
                  "Renamed");
}

TEST_F(ListViewTest, SectionsFoldFromTheStartAndIgnorePressesWhileMoving) {
    std::vector<bool> told;
    auto open = Header("Open");
    open->collapsibleStatusChanged = [&](bool c) { told.push_back(c); };
    auto folded = Header("Folded", true);
    auto fixed = Header("Fixed");
    fixed->isCollapsible = false;
    // A header's section takes the rows after it up to the next header: a and b belong to Open, c
    // to Folded, d to Fixed, and Last has none. Row indexes still count through the flat list,
    // which puts Folded at 3 and Last at 7.
    list->AddEntries({open, Link("a"), Link("b"), folded, Link("c"), fixed, Link("d"), Header("Last")});

    auto* foldedRow = Row<KivoListViewEntryViewHeader>(3);
    KivoListViewCollabsibleContainer* foldedSection = foldedRow->collabsibleContainer.get();
    ASSERT_TRUE(foldedSection);
    // No Tick has run yet. A section that starts folded must be built that way, with no height, no
    // opacity and its arrow turned, instead of folding before the player's eyes.
    EXPECT_TRUE(foldedSection->isCollapsed);
    EXPECT_FLOAT_EQ(foldedSection->layoutElement->minHeight(), 0);
    EXPECT_FLOAT_EQ(foldedSection->canvasGroup->alpha(), 0);
    EXPECT_NEAR(foldedRow->arrow->localEulerAngles().z, 180, 0.01f);
    // Rows of a section are children of its container, so the container's height and opacity cover
    // them together.
    EXPECT_EQ(Row<KivoListViewEntryBase>(4)->node().parent(), &foldedSection->node());

    auto* openRow = Row<KivoListViewEntryViewHeader>(0);
    KivoListViewCollabsibleContainer* openSection = openRow->collabsibleContainer.get();
    // The full height is taken while the section is open, where the layout's minimum height must
    // equal it.
    const float full = openSection->GetContainerHeight();
    EXPECT_FLOAT_EQ(openSection->layoutElement->minHeight(), full);
    EXPECT_GT(full, 0);
    openRow->button->Press();
    EXPECT_TRUE(openSection->isTweenInProgress());
    // Were this press obeyed, the section would turn round and end up open, and the callback would
    // have been told a second time.
    openRow->button->Press();  // ignored while it moves
    Tick(0.05f, 10);
    EXPECT_FALSE(openSection->isTweenInProgress());
    EXPECT_TRUE(open->isCollapsed);
    EXPECT_FLOAT_EQ(openSection->layoutElement->minHeight(), 0);
    // One entry shows that building the row did not report a status and that the ignored press did
    // not either.
    EXPECT_EQ(told, std::vector<bool>{true});

    auto* fixedRow = Row<KivoListViewEntryViewHeader>(5);
    // A header that can't fold has no arrow and ignores its button, but it still has a container
    // for its rows.
    EXPECT_FALSE(fixedRow->arrow->node().activeSelf());
    fixedRow->button->Press();
    EXPECT_FALSE(fixed->isCollapsed);
    ASSERT_TRUE(fixedRow->collabsibleContainer);

    auto* lastRow = Row<KivoListViewEntryViewHeader>(7);
    // Even a header with no rows gets a container, with height 0, so code that uses one does not
    // need a special case for the last header.
    ASSERT_TRUE(lastRow->collabsibleContainer);
    EXPECT_FLOAT_EQ(lastRow->collabsibleContainer->GetContainerHeight(), 0);
}

TEST_F(ListViewTest, HidingARowInAnOpenSectionShrinksItAtOnce) {
    list->AddEntries({Header("Open"), Link("a"), Link("b"), Header("Shut", true), Link("c")});
    KivoListViewCollabsibleContainer* open = Row<KivoListViewEntryViewHeader>(0)->collabsibleContainer.get();
    KivoListViewCollabsibleContainer* shut = Row<KivoListViewEntryViewHeader>(3)->collabsibleContainer.get();
    const float before = open->layoutElement->minHeight();
    // Only row b is left in the section. Its height must follow in the same call, as no Tick runs
    // before it is checked.
    list->ToggleEntrySetting("a", false);
    EXPECT_FALSE(Row<KivoListViewEntryBase>(1)->node().activeSelf());
    EXPECT_LT(open->layoutElement->minHeight(), before);
    EXPECT_FLOAT_EQ(open->layoutElement->minHeight(), open->GetContainerHeight());
    // Hiding a row works out the section's height again, and a folded section must stay at 0
    // through that instead of taking the height of its rows.
    list->ToggleEntrySetting("c", false);
    EXPECT_FLOAT_EQ(shut->layoutElement->minHeight(), 0);

    // Hidden while the section unfolds: it settles at once and its header still answers.
    list->ToggleEntrySetting("c", true);
    auto* shutRow = Row<KivoListViewEntryViewHeader>(3);
    shutRow->button->Press();
    ASSERT_TRUE(shut->isTweenInProgress());
    // The unfolding was heading for a height that included row c. The tween has to end here, with
    // the section set to what its remaining rows need.
    list->ToggleEntrySetting("c", false);
    EXPECT_FALSE(shut->isTweenInProgress());
    EXPECT_FLOAT_EQ(shut->layoutElement->minHeight(), shut->GetContainerHeight());
    // Time passes after the tween was cut short to show that nothing is left over that would block
    // the next press. That press marks the section collapsed at once, before its own tween has
    // run.
    Tick(0.05f, 10);
    shutRow->button->Press();
    EXPECT_TRUE(shut->isCollapsed);
}

TEST_F(ListViewTest, DoneBackAndDimmerAllRaiseTheDoneCallback) {
    int done = 0;
    list->delOnDoneButtonPressed = Delegate<void()>::Unowned([&] { ++done; });
    EXPECT_TRUE(list->HandleBackButtonPressed());
    Shown().doneButton->Press();
    // Called directly, this raises the callback even though a phone does not let the dimmer
    // dismiss the list. Whether a tap may get this far is answered by clickingDimmerDismissesView
    // below.
    list->ViewDismissedByClickingDimmer();
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(list->clickingDimmerDismissesView());  // a phone
    EXPECT_TRUE(list->onlyDimTablet());
    EXPECT_TRUE(list->IsCovering());
}

TEST_F(ListViewTest, FirstScrollIsToldOncePerShowingAndOnlyAfterItWasShown) {
    Models models;
    for (int i = 0; i < 40; ++i) models.push_back(Link("row" + std::to_string(i)));
    list->AddEntries(models);
    // The rows need a layout pass before the content has a height to compare with the view.
    Canvas::ForceUpdateCanvases();
    int told = 0;
    list->delOnFirstScrolled = Delegate<void()>::Unowned([&] { ++told; });
    ScrollView& scroll = *Shown().scrollRect;
    ASSERT_TRUE(Shown().ContentOverflows());
    scroll.setVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(told, 0);  // not shown yet
    list->ViewWillBeShown();
    list->ViewWasShown();
    // Each position differs from the one before, so every call is a real scroll. Two of them in
    // one showing must give one notice.
    scroll.setVerticalNormalizedPosition(0.4f);
    scroll.setVerticalNormalizedPosition(0.3f);
    EXPECT_EQ(told, 1);
    // The notice is armed again by a full round of dismissing and showing, with the four calls in
    // the order they come in real use.
    list->ViewWillBeDismissed();
    list->ViewWasDismissed();
    list->ViewWillBeShown();
    list->ViewWasShown();
    scroll.setVerticalNormalizedPosition(0.2f);
    EXPECT_EQ(told, 2);
}

TEST_F(ListViewTest, AShortListNeverTellsOfAFirstScroll) {
    list->AddEntries({Link("only")});
    Canvas::ForceUpdateCanvases();
    int told = 0;
    list->delOnFirstScrolled = Delegate<void()>::Unowned([&] { ++told; });
    list->ViewWillBeShown();
    list->ViewWasShown();
    // Everything fits in the view, so even a position set by code must not count as the player
    // scrolling.
    ASSERT_FALSE(Shown().ContentOverflows());
    Shown().scrollRect->setVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(told, 0);
}

TEST_F(ListViewTest, OnATabletAShortListTakesItsPanelInToItsRowsAndALongOneKeepsIt) {
    // The canvas gets its tablet size before the second list is made under it, so that list's
    // layouts start from the wide screen.
    canvas->transformAs<RectTransform>()->setSizeDelta({2732, 2048});
    Node* n = Instantiate(Template::Load("ui/menus/ListView"), canvas);
    auto* tabletList = n->GetComponent<KivoListViewController>();
    const KivoLayout landscape{2, 2, 1, 2}, tablet{2, -1, -1, -1};
    tabletList->Init(&landscape, &tablet);
    KivoListViewElements& shown = *tabletList->currentlyDisplayedElement();
    auto* panel = shown.presentationTarget->node().transformAs<RectTransform>();
    // The panel's height is noted while the list is still empty, as the measure for both fillings.
    const float full = panel->rect().height;
    tabletList->AddEntries({Link("Privacy policy"), Link("Terms of service")});
    EXPECT_LT(panel->rect().height, full - 200);
    // The view must end up as tall as the rows, within one unit, so the shortened panel neither
    // cuts them off nor leaves a gap.
    EXPECT_NEAR(shown.scrollRect->viewBounds().height, shown.scrollRect->content->rect().height, 1);
    Models many;
    for (int i = 0; i < 30; ++i) many.push_back(Link("row " + std::to_string(i)));
    // The panel is short from the first filling. It must return to exactly its full height, which
    // would fail if the new height were worked out from the shortened one.
    tabletList->AddEntries(many);  // filled again, from the panel as laid out
    EXPECT_FLOAT_EQ(panel->rect().height, full);
    EXPECT_TRUE(shown.ContentOverflows());
}

TEST_F(ListViewTest, AttachingUnderTheHeaderWhileOneIsAttachedOnlyDetachesIt) {
    Node* first = Node::Create("first", canvas, &RectTransform::StaticType());
    Node* second = Node::Create("second", canvas, &RectTransform::StaticType());
    KivoListViewElements& e = Shown();
    e.AttachUIAtBottomOfHeader(first->transformAs<RectTransform>());
    EXPECT_EQ(first->parent(), &e.headerArea->node());
    // With one attached already, the call takes that one off and leaves the new one where it was.
    // Replacing an attachment therefore takes two calls, as the one after these checks shows.
    e.AttachUIAtBottomOfHeader(second->transformAs<RectTransform>());
    EXPECT_NE(first->parent(), &e.headerArea->node());
    EXPECT_NE(second->parent(), &e.headerArea->node());
    EXPECT_FALSE(e.attachedHeaderUI);
    e.AttachUIAtBottomOfHeader(second->transformAs<RectTransform>());
    EXPECT_EQ(second->parent(), &e.headerArea->node());
}
