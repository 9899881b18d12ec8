// Every view the stack presents (a settings list with each kind of row, the play menu, a message box,
// the paged help) turned to landscape at each moment of its coming and going: it settles where a view
// opened in landscape rests, still takes its input, and closes through the stack; a full-screen view that
// leaves its placing to the stack rests there too after the screen's own resize.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <functional>
#include <string>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/menus/KivoListViewEntryViews.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {
// One simulated frame. The moments in the test below are counted in these: 0.05 s is one frame,
// 0.15 s three, 1.0 s twenty.
constexpr float kStep = 0.05f;

/// One view made for a case, with what the case does to it.
struct Opened {
    // Stays null when the template gave no view, which the test asserts on before it calls any of
    // the functions below.
    KivoIPresentableUIView* view = nullptr;
    Ref<Node> node;
    std::function<void()> input;       // a tap that changes it and leaves it open
    std::function<bool()> inputTaken;  // that tap showed
    std::function<void()> close;       // a tap on its own close control
    std::function<void(const KivoLayout&)> rotate;
    std::function<int()> orientation;    // of the layout it shows
    // Asked afresh at each use, because a turn can bring in the other layout and with it another
    // transform.
    std::function<Transform*()> target;  // what its presentation moves
    // Points at the fixture's counter, so the count outlives both this struct and the view.
    int* closes = nullptr;
};

// The members are public because the test takes pointers to the maker methods by this class's
// name, which C++ refuses a derived test class for protected members.
class RotationTableTest : public ::testing::Test {
  public:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The screen is upright before the canvas and the UI manager exist, so a test that needs
        // landscape has to ask for it.
        Hold(false);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        ui->DoFirstUpdate();
    }
    // The scene goes first, then the relative roots are put back and the content reloaded, so the
    // absolute paths from SetUp don't carry over into later tests.
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    // A phone at the host-less 240 dpi, held upright or on its side.
    static void Hold(bool landscape) {
        if (landscape)
            Camera::SetScreenSize(1280, 720);
        else
            Camera::SetScreenSize(720, 1280);
    }
    void Tick(float seconds) {
        // The small margin absorbs the rounding of repeated float additions. Without it, a sum
        // landing just under the target would run one frame too many, and "one frame in" or
        // "half-way" would shift.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) {
            timers->DoUpdate({kStep, kStep});
            tweens->DoUpdate({kStep, kStep});
            ui->DoUpdate({kStep, kStep});
        }
    }
    // The order matters: the screen size is set, the manager works out its layout from it, and
    // only then is that layout read and handed to the view. The view is told directly, in the same
    // frame, with no tick between.
    void Turn(Opened& o, bool landscape) {
        Hold(landscape);
        ui->CheckCurrentLayout();
        o.rotate(KivoUIManagerBase::currentLayout());
    }

    Opened ListWithEveryRow() {
        auto* list = ui->InstantiateMultiLayoutUI<KivoListViewController>("ui/menus/ListView");
        Opened o = Wire(list);
        auto header = MakeShared<KivoListViewEntryModelHeader>();
        header->ID = header->header = "Sound";
        auto toggle = MakeShared<KivoListViewEntryModelToggle>();
        toggle->name = "Sounds";
        // Shared between the row's callbacks and inputTaken, which all run after this method has
        // returned.
        auto state = std::make_shared<bool>(false);
        toggle->getCheckBoxValue = [state] { return *state; };
        toggle->setCheckBoxValue = [state](bool on) { *state = on; };
        auto stat = MakeShared<KivoListViewEntryModelStat>();
        stat->name = "Games won";
        stat->stat = [] { return std::string("42"); };
        auto choice = MakeShared<KivoListViewEntryModelToggleGroup>();
        choice->multiSelectionOptions = {"Slow", "Normal", "Fast"};
        choice->getSelection = [] { return 1; };
        auto large = MakeShared<KivoListViewEntryModelToggleGroupLarge>();
        large->multiSelectionOptions = {"Left hand", "Right hand"};
        auto link = MakeShared<KivoListViewEntryModelLink>();
        link->ID = link->name = "About";
        // The toggle must stay second: the input below finds its row by index 1.
        list->AddEntries({header, toggle, MakeShared<KivoListViewEntryModelToggleLink>(), choice, large,
                          MakeShared<KivoListViewEntryModelSpacer>(), link, stat});
        // Once its dismissal has run its course the list may be gone, so the test then reads only
        // the stack and the counter.
        list->destroyOnDismiss = true;
        // The counter's pointer is copied into the callback, since o is a local that is returned
        // by value and a reference to it would dangle.
        list->delOnDoneButtonPressed = Delegate<void()>::Unowned([this, list, c = o.closes] {
            ++*c;
            ui->DismissView(list);
        });
        // The displayed element is looked up when the tap happens, not here, so the tap lands on
        // the layout shown after the turn. The assertion leaves only this lambda; the state then
        // stays false and inputTaken fails as well.
        o.input = [list] {
            auto* row =
                dynamic_cast<KivoListViewEntryViewToggle*>(list->currentlyDisplayedElement()->entryViews().at(1).get());
            ASSERT_NE(row, nullptr);
            row->OnRowPressed();
        };
        o.inputTaken = [state] { return *state; };
        o.close = [list] { list->currentlyDisplayedElement()->doneButton->onClick.Invoke(); };
        return o;
    }
    Opened PlayMenu() {
        auto* menu = ui->InstantiateMultiLayoutUI<KivoPlayMenuController>("ui/menus/PlayMenu");
        Opened o = Wire(menu);
        auto dealt = std::make_shared<int>(0);
        // The callback only counts and dismisses nothing, so the menu stays open after this tap.
        menu->SetPlayMenuButtonCallback(PlayMenuButtons::RandomDeal, Delegate<void()>::Unowned([dealt] { ++*dealt; }));
        menu->SetPlayMenuButtonCallback(PlayMenuButtons::Close, Delegate<void()>::Unowned([this, menu, c = o.closes] {
                                            ++*c;
                                            ui->DismissView(menu);
                                        }));
        o.input = [menu] { menu->currentlyDisplayedElement()->randomDealButton->Press(); };
        o.inputTaken = [dealt] { return *dealt > 0; };
        o.close = [menu] { menu->currentlyDisplayedElement()->closeButton->Press(); };
        return o;
    }
    Opened MessageBox() {
        auto* box = ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox");
        Opened o = Wire(box);
        auto again = std::make_shared<int>(0);
        box->SetMainText("Play again?");
        // Button 2 is told not to dismiss, as the input tap has to leave the box open.
        box->SetButton2("Again", [again] { ++*again; }).SetDismissOnButton2Click(false);
        // Unlike the other views' close callbacks, this one never calls DismissView: the box is
        // expected to dismiss itself on button 1, and the test checks that it left the stack.
        box->SetButton1("Close", [c = o.closes] { ++*c; });
        o.input = [box] { box->currentlyDisplayedElement()->button2->onClick.Invoke(); };
        o.inputTaken = [again] { return *again > 0; };
        o.close = [box] { box->currentlyDisplayedElement()->button1->onClick.Invoke(); };
        return o;
    }
    Opened PagedHelp() {
        auto* help = ui->InstantiateMultiLayoutUI<KivoFTUEHelpController>("ui/views/HowToPlay");
        Opened o = Wire(help);
        help->SetOnCloseButtonPressed([this, help, c = o.closes] {
            ++*c;
            ui->DismissView(help);
        });
        // Resolved at each call, as the elements shown after a turn may not be those shown before
        // it.
        auto shown = [help] { return dynamic_cast<KivoFTUEHelpElements*>(help->currentlyDisplayedElement()); };
        o.input = [help] { help->OnNextButtonPressed(); };
        // Exactly 1 after a single step forward, so a turn that lost or doubled the step would
        // fail.
        o.inputTaken = [shown] { return shown() && shown()->GetCurrentPageIndex() == 1; };
        o.close = [help] { help->OnCloseButtonPressed(); };
        return o;
    }

    // A template because the layout calls are made on the concrete controller type. The lambdas
    // hide that type, which lets one test body drive all four views. They hold a raw pointer and
    // may be called only while the view lives.
    template <class View>
    Opened Wire(View* view) {
        Opened o;
        if (!view) return o;
        // Switched off before it is filled. Nothing in this fixture switches it on again; that is
        // left to showing it.
        view->node().SetActive(false);
        o.view = view;
        o.node = Ref<Node>(&view->node());
        o.closes = &closes;
        o.rotate = [view](const KivoLayout& layout) { view->HandleScreenSizeChanged(layout); };
        o.orientation = [view] { return view->currentlyDisplayedElement()->layoutType().orientation; };
        o.target = [view] { return view->GetPresentationTarget(); };
        return o;
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoUIManagerBase* ui = nullptr;
    int closes = 0;
};

enum class Moment { Pushed, FirstFrameIn, HalfWayIn, Shown, FirstFrameOut, HalfWayOut };
// The words complete the trace message, as in "play menu, turned half-way in".
const char* Name(Moment m) {
    switch (m) {
        case Moment::Pushed:
            return "as it is pushed";
        case Moment::FirstFrameIn:
            return "one frame into its show";
        case Moment::HalfWayIn:
            return "half-way in";
        case Moment::Shown:
            return "shown";
        case Moment::FirstFrameOut:
            return "one frame into its dismissal";
        case Moment::HalfWayOut:
            return "half-way out";
    }
    return "";
}
}  // namespace

TEST_F(RotationTableTest, EveryStackedViewSurvivesATurnAtEveryMomentOfItsAnimation) {
    struct Item {
        const char* name;
        Opened (RotationTableTest::*make)();
    } items[] = {{"settings list", &RotationTableTest::ListWithEveryRow},
                 {"play menu", &RotationTableTest::PlayMenu},
                 {"message box", &RotationTableTest::MessageBox},
                 {"paged help", &RotationTableTest::PagedHelp}};
    const Moment moments[] = {Moment::Pushed, Moment::FirstFrameIn,  Moment::HalfWayIn,
                              Moment::Shown,  Moment::FirstFrameOut, Moment::HalfWayOut};
    // Each view first makes its own reference in landscape, then goes through all six moments,
    // each time with a newly made view.
    for (const Item& item : items) {
        // Where the view rests when it opens on a phone already on its side.
        Hold(true);
        ui->CheckCurrentLayout();
        Opened reference = (this->*item.make)();
        ASSERT_TRUE(reference.view) << item.name;
        reference.rotate(KivoUIManagerBase::currentLayout());
        ui->ShowView(reference.view);
        Tick(1.0f);
        ASSERT_EQ(reference.orientation(), 2) << item.name;
        // Copied out now, because the reference is closed before the comparisons are made.
        const Vector3 restAt = reference.target()->localPosition();
        const Vector3 restScale = reference.target()->localScale();
        reference.close();
        Tick(1.0f);
        // The stack must be empty here, or the later checks that nothing is displayed would answer
        // for this view.
        ASSERT_FALSE(ui->IsViewDisplayed()) << item.name;

        for (Moment moment : moments) {
            SCOPED_TRACE(std::string(item.name) + ", turned " + Name(moment));
            Hold(false);
            ui->CheckCurrentLayout();
            // Closing the reference, and each earlier moment, has already counted here.
            closes = 0;
            Opened o = (this->*item.make)();
            ASSERT_TRUE(o.view);
            o.rotate(KivoUIManagerBase::currentLayout());
            // Orientation 1 is upright and 2 is landscape, so this proves that the turn below
            // really changes something.
            ASSERT_EQ(o.orientation(), 1);
            ui->ShowView(o.view);
            // For Pushed none of the ticks below run, so the turn comes before the first frame.
            // The leaving moments first take twenty frames to settle, then close and run one or
            // three more.
            const bool leaving = moment == Moment::FirstFrameOut || moment == Moment::HalfWayOut;
            if (moment == Moment::FirstFrameIn) Tick(kStep);
            if (moment == Moment::HalfWayIn) Tick(0.15f);
            if (moment == Moment::Shown || leaving) Tick(1.0f);
            if (leaving) {
                o.close();
                Tick(moment == Moment::FirstFrameOut ? kStep : 0.15f);
            }
            // In the leaving cases the view is turned while its dismissal is still running, so it
            // must still exist here.
            Turn(o, true);
            Tick(1.0f);
            EXPECT_FALSE(ui->IsViewAnimating());
            if (leaving) {
                EXPECT_FALSE(ui->IsViewDisplayed()) << "it finished leaving";
                // Exactly one: the turn may neither lose the close nor repeat it.
                EXPECT_EQ(closes, 1);
                continue;
            }
            ASSERT_TRUE(ui->IsViewDisplayed(o.view));
            EXPECT_EQ(o.orientation(), 2);
            EXPECT_EQ(o.target()->localPosition(), restAt) << "it rests where a view opened in landscape rests";
            EXPECT_EQ(o.target()->localScale(), restScale);
            o.input();
            EXPECT_TRUE(o.inputTaken()) << "it takes input after the turn";
            // The tap itself must not have closed the view, or the close below would prove
            // nothing.
            EXPECT_TRUE(ui->IsViewDisplayed(o.view));
            o.close();
            Tick(1.0f);
            EXPECT_EQ(closes, 1);
            EXPECT_FALSE(ui->IsViewDisplayed()) << "it closed through the stack";
            EXPECT_FALSE(ui->IsViewAnimating());
        }
    }
}

// The customise picker slides its panel into place as it opens and leaves the other layout where its template
// has it: turned by the screen's resize, the layout it now shows rests where one opened that way up does.
TEST_F(RotationTableTest, AFullScreenViewTurnedByAResizeRestsWhereItsShowingPutsIt) {
    auto open = [this]() -> KivoCustomizePickerController* {
        auto* picker = ui->InstantiateMultiLayoutUI<KivoCustomizePickerController>("ui/customise/CustomizePicker");
        if (!picker) return nullptr;
        // Page, options and type are set before showing; the ticks then let the panel finish its
        // slide.
        picker->Configure(KivoCustomizePicker::CustomizationPage::BasicCustomization,
                          MakeShared<KivoCustomizationOptions>(), KivoCustomizePicker::CustomizationType::Backgrounds);
        ui->ShowView(picker);
        Tick(1.0f);
        return picker;
    };
    Hold(true);
    // No layout check or resize call is made by hand in this test: the manager's own update has to
    // notice the new screen size.
    Tick(kStep);
    KivoCustomizePickerController* reference = open();
    ASSERT_TRUE(reference && reference->GetPresentationTarget());
    const Vector3 restAt = reference->GetPresentationTarget()->localPosition();
    ui->DismissView(reference);
    Tick(1.0f);
    ASSERT_FALSE(ui->IsViewDisplayed());

    Hold(false);
    Tick(kStep);
    KivoCustomizePickerController* picker = open();
    ASSERT_TRUE(picker);
    // Kept only to be compared by address with the target after the turn.
    Transform* upright = picker->GetPresentationTarget();
    Hold(true);
    Tick(1.0f);
    ASSERT_TRUE(ui->IsViewDisplayed(picker));
    Transform* sideways = picker->GetPresentationTarget();
    // Without this check, a turn that never changed the layout could go unnoticed, and the
    // position compared would be that of the wrong panel.
    ASSERT_TRUE(sideways && sideways != upright) << "the turn brought in the other layout";
    EXPECT_EQ(sideways->localPosition(), restAt);
}
