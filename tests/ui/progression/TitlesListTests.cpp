// The titles list: which titles it lists and how (selected, unlocked, the next one masked), its
// height, tapping, the wording tabs, closing it from the bar, and the level-up popup's and picker's
// lifecycles and placement.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <string>
#include <vector>

#include "core/player/KivoPlayerProfile.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "goals/progression/KivoProgressionManager.h"
#include "support/ui/TestUIManager.h"
#include "ui/progression/KivoGenderPickerController.h"
#include "ui/progression/KivoLevelUpController.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/progression/KivoTitleScrollList.h"
#include "ui/tweens/KivoTweenManager.h"
#include "util/localization/KivoLocalization.h"

namespace {
using State = KivoTitleScrollListCell::TitleState;

// Creates a node with a RectTransform, so that the list, its cell and its tabs have sizes the list
// can measure and set.
Node* UINode(const char* name, Node* parent) { return Node::Create(name, parent, &RectTransform::StaticType()); }

class TitlesListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        manager = Node::Create("progression")->AddComponent<KivoProgressionManager>();
        manager->levelData = DataAsset::Create<KivoProgressionLevelData>();
        manager->levelData->levelData = {{0}, {0}, {100}};
        manager->titles = DataAsset::Create<KivoProgressionTitleData>();
        // The arguments are the title's ID, the level that unlocks it, and the keys of its female
        // and male wording. With the profile at level 7, titles 0 and 1 (levels 1 and 5) are
        // unlocked, title 2 (level 10) is the next one and title 3 (level 20) lies beyond it.
        manager->titles->AddNewTitle(0, 1, "TITLE_F_04", "TITLE_M_04");
        manager->titles->AddNewTitle(1, 5, "TITLE_F_05", "TITLE_M_05");
        manager->titles->AddNewTitle(2, 10, "TITLE_F_06", "TITLE_M_06");
        manager->titles->AddNewTitle(3, 20, "TITLE_F_07", "TITLE_M_07");
        profile = MakeShared<KivoPlayerProfile>();
        // The reset comes first, as the level, title and wording set after it would otherwise be
        // at its mercy.
        profile->ResetProgression();
        profile->progressionLevel = 7;
        profile->progressionTitleID = 0;
        profile->progressionTitleGender = KivoGender::Female;
        manager->SetProgressionProfile(profile);

        Node* root = UINode("list", nullptr);
        list = root->AddComponent<KivoTitleScrollList>();
        Node* cell = UINode("cell", root);
        // The cell's height of 100 is the unit of all the height checks below: the list's height
        // is the number of cells shown times 100, plus the minimum height.
        cell->transformAs<RectTransform>()->setSizeDelta({800, 100});
        // The prefab is a live node under the list and not a loaded template, so that tests can
        // also use it as the cell being tapped.
        list->cellPrefab = Ref<KivoTitleScrollListCell>(cell->AddComponent<KivoTitleScrollListCell>());
        list->resizeTransform = Ref<RectTransform>(root->transformAs<RectTransform>());
        list->minimumHeight = 40;
        // Past five items the list stops growing and shows half of one cell more, as a hint that
        // it scrolls.
        list->maxItemsBeforeScrolling = 5;
        list->nextItemTeasePercentage = 0.5f;
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    // Reads the status of each listed title in list order, so that a whole list can be compared at
    // once.
    std::vector<State> States() const {
        std::vector<State> out;
        for (const auto& c : list->listData) out.push_back(c->cellStatus);
        return out;
    }
    std::string Title(const char* key) { return KivoLocalization::Get(LocKey::GameKey(key)); }

    KivoTimerManager* timers = nullptr;
    KivoProgressionManager* manager = nullptr;
    Shared<KivoPlayerProfile> profile;
    KivoTitleScrollList* list = nullptr;
};
}  // namespace

TEST_F(TitlesListTest, ListsTheUnlockedTitlesThenOnlyTheNextOneMasked) {
    list->Init();
    list->GenerateListData();  // as the bar does at every opening, with the minimum height known
    EXPECT_EQ(States(), (std::vector<State>{State::Selected, State::Unlocked, State::Locked}));
    // Compares the entries themselves and not their contents: the selected one must be the very
    // object in the list, or a change to one would not show in the other.
    EXPECT_EQ(list->selectedCellData, list->listData[0]);
    EXPECT_EQ(list->listData[1]->titleName, Title("TITLE_F_05"));
    const auto& locked = *list->listData[2];
    EXPECT_EQ(locked.titleName, KivoTitleScrollList::ObfuscateLockedTitleName(Title("TITLE_F_06"), "•"));
    EXPECT_NE(locked.titleName, Title("TITLE_F_06"));
    // The masked title still tells the level that unlocks it, here 10, even though its name is
    // hidden.
    EXPECT_EQ(locked.lvlUnlock, KivoLocalization::Get(LocKey::KivoKey("PROGRESSION_LEVEL"), "10"));
    // Three cells of 100 and the minimum of 40.
    EXPECT_FLOAT_EQ(list->resizeTransform->sizeDelta().y, 340);
}

TEST_F(TitlesListTest, MaskingKeepsTheWordShape) {
    EXPECT_EQ(KivoTitleScrollList::ObfuscateLockedTitleName("Card Shark", "•"), "•••• •••••");
    // The accented letter takes two bytes in UTF-8 but gives a single mask sign, so the masking
    // has to count characters and not bytes. Spaces are kept, as in the line before.
    EXPECT_EQ(KivoTitleScrollList::ObfuscateLockedTitleName("Ás", "*"), "**");
    EXPECT_EQ(KivoTitleScrollList::ObfuscateLockedTitleName("", "*"), "");
    EXPECT_EQ(KivoTitleScrollList::GetToggleIndexForGender(KivoGender::Male), 1);
    // An unknown gender falls back to the first tab, and an index of 3, beyond the two tabs, still
    // yields a gender.
    EXPECT_EQ(KivoTitleScrollList::GetToggleIndexForGender(KivoGender::Unknown), 0);
    EXPECT_EQ(KivoTitleScrollList::GetGenderForToggleIndex(3), KivoGender::Male);
}

TEST_F(TitlesListTest, ALongListScrollsAndTeasesTheNextCell) {
    // Adds titles 4 to 11, unlocked at levels 34 to 41. Level 60 then unlocks all twelve, well
    // past the limit of five. They share one wording, as only their number matters here.
    for (int i = 4; i < 12; ++i) manager->titles->AddNewTitle(i, 30 + i, "TITLE_F_07", "TITLE_M_07");
    profile->progressionLevel = 60;
    list->Init();
    list->GenerateListData();
    ASSERT_GE(list->listData.size(), 5u);
    // Five whole cells, half of a sixth and the minimum height: 5.5 * 100 + 40 = 590, however many
    // titles there are.
    EXPECT_FLOAT_EQ(list->resizeTransform->sizeDelta().y, 5.5f * 100 + 40);
}

TEST_F(TitlesListTest, TappingSelectsAndTheWordingTabsRenameAllButTheMaskedTitle) {
    list->Init();
    std::vector<int> picked;
    list->titleSelected =
        Delegate<void(const KivoTitleData&)>::Unowned([&](const KivoTitleData& t) { picked.push_back(t.titleID); });
    std::vector<KivoGender> genders;
    // The callback writes the choice to the profile, so by the time the second tab call below
    // arrives the profile already holds the male wording.
    list->genderSelected = Delegate<void(KivoGender)>::Unowned([&](KivoGender g) {
        genders.push_back(g);
        profile->progressionTitleGender = g;
    });

    KivoTitleScrollListCell& cell = *list->cellPrefab;
    // Binds the one cell to the entry to be tapped, standing in for the cell a scrolling list
    // would show for it. Rebinding it further down turns it into the locked title's cell.
    cell.setData(list->listData[1]);
    list->HandleCellClicked(cell);
    // Selecting title 1 has to release title 0 as well, so that a single entry stays selected.
    EXPECT_EQ(States(), (std::vector<State>{State::Unlocked, State::Selected, State::Locked}));
    cell.setData(list->listData[2]);
    cell.OnCellClicked();  // a locked title cannot be picked
    // Checked after both taps: the tap on the locked title has added nothing to title 1.
    EXPECT_EQ(picked, (std::vector<int>{1}));

    // Taken before the wording changes, because the masked name is expected to stay exactly as it
    // was while the two unlocked titles are renamed.
    const std::string mask = list->listData[2]->titleName;
    list->HandleGenderToggleChanged(1);
    EXPECT_EQ(genders, (std::vector<KivoGender>{KivoGender::Male}));
    EXPECT_EQ(list->listData[0]->titleName, Title("TITLE_M_04"));
    EXPECT_EQ(list->listData[1]->titleName, Title("TITLE_M_05"));
    EXPECT_EQ(list->listData[2]->titleName, mask);
    list->HandleGenderToggleChanged(1);  // the same wording again changes nothing
    EXPECT_EQ(genders.size(), 1u);
}

TEST_F(TitlesListTest, HiddenTabsLeaveTheirHeightOut) {
    Node* tabs = UINode("tabs", &list->node());
    list->tabAreaParent = Ref<RectTransform>(tabs->transformAs<RectTransform>());
    list->tabAreaHeight = 150;
    list->SetTabAreaVisible(true);
    // The tabs' height counts on top of the minimum: 150 + 40 = 190. Hiding them must bring back
    // 40 and not take the 150 off twice or leave it in.
    EXPECT_FLOAT_EQ(list->currMinHeight, 190);
    list->SetTabAreaVisible(false);
    EXPECT_FLOAT_EQ(list->currMinHeight, 40);
}

TEST_F(TitlesListTest, PopupsGoWhenDismissedAndAnEarlyCloseCancelsTheTitleRefresh) {
    Node* n = Instantiate(Template::Load("ui/progression/LevelUp"), nullptr);
    ASSERT_TRUE(n);
    auto* popup = n->GetComponent<KivoLevelUpController>();
    const KivoLayout layout{1, 1, -1, -1};
    popup->Init(&layout, &layout);
    int closed = 0;
    popup->SetData(5, "", KivoLevelUpController::Action::Unowned([&] { ++closed; }));
    // Being shown starts the countdown to the title refresh. The dismissal below comes before it
    // has run out, and must cancel it so that it cannot fire on a popup that is going away.
    popup->ViewWasShown();
    ASSERT_TRUE(popup->countdownNewTitle);
    popup->ViewWillBeDismissed();
    EXPECT_FALSE(popup->countdownNewTitle);
    // The back key is consumed and runs the close callback, even though the dismissal has already
    // begun.
    EXPECT_TRUE(popup->HandleBackButtonPressed());
    EXPECT_EQ(closed, 1);
    // The Ref reads as null once its object is destroyed, whereas the raw pointer would dangle. It
    // is therefore what the check after the frame's end has to use.
    Ref<KivoLevelUpController> keptPopup(popup);
    popup->ViewWasDismissed();
    // Destruction asked for during a frame is carried out at its end, so the popup is only looked
    // for after this call.
    SceneManager::instance().EndOfFrame();
    EXPECT_FALSE(keptPopup);

    Node* p = Instantiate(Template::Load("ui/progression/GenderPicker"), nullptr);
    ASSERT_TRUE(p);
    auto* picker = p->GetComponent<KivoGenderPickerController>();
    picker->Init(&layout, &layout);
    EXPECT_TRUE(picker->HandleBackButtonPressed());  // the back key does not close it
    std::vector<KivoGender> picks;
    picker->SetGenderPickedCallback(Delegate<void(KivoGender)>::Unowned([&](KivoGender g) { picks.push_back(g); }));
    // A choice is made on the layout element now displayed, and the controller passes it on to the
    // callback set on itself.
    picker->currentlyDisplayedElement()->GenderMalePicked();
    EXPECT_EQ(picks, (std::vector<KivoGender>{KivoGender::Male}));
    Ref<KivoGenderPickerController> keptPicker(picker);
    picker->ViewWasDismissed();
    SceneManager::instance().EndOfFrame();
    EXPECT_FALSE(keptPicker);
}

// Opening the list from the bar and closing it again forgets the new titles, so that their badge
// goes and does not come back with the next showing.
TEST_F(TitlesListTest, ClosingTheListTheBarOpenedForgetsTheNewTitlesAndTheirBadge) {
    // Closing the list is animated, so a tween manager must exist before the bar is opened; this
    // fixture makes only the timers.
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    // Title 1 is marked as new by hand, which gives the bar one new title and with it a reason to
    // show its badge.
    manager->newTitleIDs = {1};
    Node* n = Instantiate(Template::Load("ui/progression/ProgressionBar"), nullptr);
    ASSERT_TRUE(n);
    auto* bar = n->GetComponent<KivoProgressionController>();
    const KivoLayout layout{1, 1, -1, -1};
    bar->Init(&layout, &layout);
    bar->ShowProgressionUI(layout, true);
    KivoProgressionElements* element = bar->currentElement();
    ASSERT_TRUE(element && element->titleBadge && element->titleList);
    EXPECT_TRUE(element->titleBadge->activeSelf());

    element->ToggleShowHideTitlesList();
    ASSERT_TRUE(bar->IsTitlePopupVisible());
    EXPECT_EQ(manager->GetNumNewTitles(), 1) << "seen only once the list closes";
    element->ToggleShowHideTitlesList();
    // Sixty frames of 1/60 s make one second, enough for the closing animation to end. The new
    // titles are only forgotten once it has.
    for (int i = 0; i < 60; ++i) tweens->DoUpdate({1.0f / 60, 1.0f / 60});
    EXPECT_FALSE(bar->IsTitlePopupVisible());
    EXPECT_EQ(manager->GetNumNewTitles(), 0);
    EXPECT_FALSE(element->titleBadge->activeSelf());
    // A reload sets the view up again from the manager's data, so the badge would return here if
    // only its node had been hidden.
    bar->ReloadView();
    EXPECT_FALSE(element->titleBadge->activeSelf());
}

// On a phone held upright the level-up popup stands lower while the bar is up above it, and in
// its usual place once the bar is away; held sideways it is left where it is.
TEST_F(TitlesListTest, TheLevelUpPopupMakesRoomForTheBarOnAnUprightPhone) {
    // The screen size is shared by all tests, so it is kept here and put back at the end.
    const int width = Camera::screenWidth(), height = Camera::screenHeight();
    Camera::SetScreenSize(720, 1280);
    // The tablet check is reset whenever the size changes for good, so that an answer found for
    // another screen does not decide this one.
    KivoUIManagerBase::ResetTabletCheck();
    auto* tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ASSERT_FALSE(ui->isTablet());
    Node* b = Instantiate(Template::Load("ui/progression/ProgressionBar"), root);
    ASSERT_TRUE(b);
    ui->progressionBarController = Ref<KivoProgressionController>(b->GetComponent<KivoProgressionController>());
    KivoProgressionController* bar = ui->progressionBarController.get();
    const KivoLayout portrait = KivoUIManagerBase::GetCurrentLayout(false);
    bar->Init(&portrait, &portrait);
    bar->ShowProgressionUI(portrait, false);

    Node* n = Instantiate(Template::Load("ui/progression/LevelUp"), root);
    ASSERT_TRUE(n);
    auto* popup = n->GetComponent<KivoLevelUpController>();
    popup->Init(&portrait, &portrait);
    Transform* target = popup->GetPresentationTarget();
    ASSERT_TRUE(target && target->childCount() > 0);
    Transform* child = target->GetChild(0);
    // Runs the popup's preparation for showing afresh and returns the height its content was
    // given, so that each check reads a newly decided place.
    auto placed = [&] {
        popup->ViewWillBeShown();
        return child->localPosition().y;
    };
    EXPECT_FLOAT_EQ(placed(), -140);
    bar->HideProgressionUI();
    // One second of frames lets the bar finish leaving. The popup's place depends on the bar being
    // away, so the assertion below makes sure of that first.
    for (int i = 0; i < 60; ++i) tweens->DoUpdate({1.0f / 60, 1.0f / 60});
    ASSERT_FALSE(bar->currentElement()->node().activeSelf());
    EXPECT_FLOAT_EQ(placed(), 0);

    bar->ShowProgressionUI(portrait, false);
    Camera::SetScreenSize(1280, 720);
    // An odd height that is neither the lowered place nor the usual one, so that any move by the
    // popup would show. The bar is up again, which leaves the screen's shape as the reason for
    // staying put.
    child->setLocalPosition({0, 33, 0});
    EXPECT_FLOAT_EQ(placed(), 33);
    Camera::SetScreenSize(width, height);
    KivoUIManagerBase::ResetTabletCheck();
}
