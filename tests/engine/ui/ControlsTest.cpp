#include "UiTestKit.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"

namespace {
/// A list of `count` rows of 50 units, made from an inactive row template.
class RowSource : public Behaviour, public RecyclingListSource {
    CORVANE_OBJECT(RowSource, Behaviour)
  public:
    int count = 100;
    RecyclingListCell* rowTemplate = nullptr;
    int made = 0;
    int GetNumberOfCells(RecyclingList&) override { return count; }
    float GetCellViewSize(RecyclingList&, int) override { return 50; }
    RecyclingListCell* GetCellView(RecyclingList& list, int, int) override {
        size_t before = list.node().GetComponentsInChildren<RecyclingListCell>(true).size();
        RecyclingListCell* cell = list.GetCellView(rowTemplate);
        if (list.node().GetComponentsInChildren<RecyclingListCell>(true).size() > before) ++made;
        return cell;
    }
};
}  // namespace
REFLECT(RowSource) {}

namespace {
class ControlsTest : public UiTest {
  protected:
    Button* MakeButton(Vector2 size = {200, 100}) {
        RectTransform* rt = Rt("Button", nullptr, size);
        rt->node().AddComponent<Image>();
        auto* b = rt->node().AddComponent<Button>();
        b->onClick.AddListener(Delegate<void()>::Unowned([this] { ++clicks; }));
        return b;
    }
    void Press(Vector2 p) {
        Input::FeedMouseButton(0, true, p);
        Frame();
    }
    void Release(Vector2 p) {
        Input::FeedMouseButton(0, false, p);
        Frame();
    }
    void MoveTo(Vector2 p) {
        Input::FeedMouseMove(p);
        Frame();
    }
    int clicks = 0;
};

TEST_F(ControlsTest, ButtonClicksThroughTheDispatcherOnlyWhenInteractable) {
    Button* b = MakeButton();
    Frame();
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
    Tap({100, 100});  // outside
    EXPECT_EQ(clicks, 1);
    // Down inside, up outside: no click.
    Press({400, 300});
    Release({700, 500});
    EXPECT_EQ(clicks, 1);

    b->setInteractable(false);
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
    b->setInteractable(true);
    auto* group = canvasNode->AddComponent<CanvasGroup>();
    group->setInteractable(false);
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
    group->setInteractable(true);
    group->setBlocksRaycasts(false);
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
    group->setBlocksRaycasts(true);
    Tap({400, 300});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ButtonShowsPressedAndDisabledTints) {
    Button* b = MakeButton();
    Graphic* g = b->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    Frame();
    Press({400, 300});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(g->tint(), b->colors.pressedColor);
    Release({400, 300});
    b->setInteractable(false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(g->tint(), b->colors.disabledColor);
}

// A control moved under a group that locks it, and out again, shows it without the group itself
// changing.
TEST_F(ControlsTest, ButtonLookFollowsTheGroupsAboveItAsItMoves) {
    Button* b = MakeButton();
    Graphic* g = b->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    Node* home = b->node().parent();
    RectTransform* locked = Rt("Locked", nullptr, {800, 600});
    locked->node().AddComponent<CanvasGroup>()->setInteractable(false);
    auto settle = [&] {
        for (int i = 0; i < 10; ++i) Frame();
    };
    settle();
    EXPECT_EQ(g->tint(), b->colors.normalColor);
    b->node().SetParent(&locked->node(), false);
    settle();
    EXPECT_EQ(g->tint(), b->colors.disabledColor);
    b->node().SetParent(home, false);
    settle();
    EXPECT_EQ(g->tint(), b->colors.normalColor);
}

// Fades and click-through flags leave the controls' looks alone; a group switched on or off shows
// on them at once when it can lock them: when it is not interactable, or ignores a locking parent.
TEST_F(ControlsTest, ButtonLookFollowsOnlyTheGroupsThatCanLockIt) {
    RectTransform* outer = Rt("Outer", nullptr, {800, 600});
    RectTransform* inner = Rt("Inner", &outer->node(), {800, 600});
    Button* b = MakeButton();
    b->node().SetParent(&inner->node(), false);
    b->colors.fadeDuration = 0;  // each look is taken at once, so that a late one shows
    Graphic* g = b->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    auto* lock = outer->node().AddComponent<CanvasGroup>();
    auto* fade = inner->node().AddComponent<CanvasGroup>();
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(g->tint(), b->colors.normalColor);

    const uint64_t before = CanvasGroup::generation();
    fade->setAlpha(0.5f);
    fade->setBlocksRaycasts(false);
    fade->setEnabled(false);
    Frame();
    fade->setEnabled(true);
    Frame();
    EXPECT_EQ(CanvasGroup::generation(), before);
    EXPECT_EQ(g->tint(), b->colors.normalColor);

    lock->setInteractable(false);
    EXPECT_EQ(g->tint(), b->colors.disabledColor);
    lock->setEnabled(false);
    EXPECT_EQ(g->tint(), b->colors.normalColor);
    lock->setEnabled(true);
    EXPECT_EQ(g->tint(), b->colors.disabledColor);

    // A group that ignores its parents frees the control from the lock above as it is switched on.
    fade->setEnabled(false);
    fade->ignoreParentGroups = true;
    EXPECT_EQ(g->tint(), b->colors.disabledColor);
    fade->setEnabled(true);
    EXPECT_EQ(g->tint(), b->colors.normalColor);
}
// The walk up to the groups passes by the nodes that never carried one: a group is found on every node
// it is attached to, however it came there (added, cloned with its node, added after others went), and
// one that goes, or whose node goes, leaves the others on the same node and the nodes made after it right.
TEST_F(ControlsTest, GroupsAboveANodeAreFoundHoweverTheyComeAndGo) {
    RectTransform* top = Rt("Top", nullptr, {800, 600});
    RectTransform* middle = Rt("Middle", &top->node(), {800, 600});
    RectTransform* leaf = Rt("Leaf", &middle->node(), {100, 100});
    const Node* l = &leaf->node();
    EXPECT_TRUE(CanvasGroup::IsInteractable(l));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(l), 1);

    auto* lock = top->node().AddComponent<CanvasGroup>();
    lock->setInteractable(false);
    auto* half = middle->node().AddComponent<CanvasGroup>();
    half->setAlpha(0.5f);
    auto* quarter = middle->node().AddComponent<CanvasGroup>();
    quarter->setAlpha(0.5f);
    quarter->setBlocksRaycasts(false);
    EXPECT_FALSE(CanvasGroup::IsInteractable(l));
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(l));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(l), 0.25f);

    // One of two groups on a node goes: the other still counts, before and after the frame frees it.
    DestroyImmediate(quarter);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(l), 0.5f);
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(l));
    Frame();
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(l), 0.5f);

    // A clone brings its own groups, and a node moved under a group is seen under it.
    Node* copy = Instantiate(middle->node(), canvasNode);
    ASSERT_NE(copy, nullptr);
    const Node* copiedLeaf = copy->transform().GetChild(0) ? &copy->transform().GetChild(0)->node() : nullptr;
    ASSERT_NE(copiedLeaf, nullptr);
    EXPECT_TRUE(CanvasGroup::IsInteractable(copiedLeaf));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(copiedLeaf), 0.5f);
    RectTransform* moved = Rt("Moved", copy, {10, 10});
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(&moved->node()), 0.5f);
    moved->node().SetParent(&leaf->node(), false);
    EXPECT_FALSE(CanvasGroup::IsInteractable(&moved->node()));

    // The group's node goes, freed with the frame; nodes made afterwards, wherever they are placed in
    // memory, carry only what is added to them.
    Destroy(&middle->node());
    Frame();
    EXPECT_FALSE(CanvasGroup::IsInteractable(&top->node()));
    for (int i = 0; i < 20; ++i) {
        RectTransform* fresh = Rt("Fresh", &top->node(), {10, 10});
        RectTransform* below = Rt("Below", &fresh->node(), {10, 10});
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(&below->node()), 1);
        if (i % 2) fresh->node().AddComponent<CanvasGroup>()->setAlpha(0.5f);
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(&below->node()), i % 2 ? 0.5f : 1.0f);
        Destroy(&fresh->node());
        Frame();
    }
    lock->setInteractable(true);
    EXPECT_TRUE(CanvasGroup::IsInteractable(&top->node()));
}

// An icon or text listed with the face takes the same tint, so a disabled button reads as one.
TEST_F(ControlsTest, ButtonTintReachesItsListedGraphics) {
    Button* b = MakeButton();
    auto* icon = Rt("icon", &b->node(), {50, 50})->node().AddComponent<Image>();
    auto* unlisted = Rt("badge", &b->node(), {20, 20})->node().AddComponent<Image>();
    b->tintGraphics = {Ref<Graphic>(icon), b->targetGraphic};
    b->RefreshState(true);
    Frame();
    b->setInteractable(false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(b->targetGraphic->tint(), b->colors.disabledColor);
    EXPECT_EQ(icon->tint(), b->colors.disabledColor);
    EXPECT_EQ(unlisted->tint(), Color::white());

    b->setInteractable(true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(icon->tint(), b->colors.normalColor);
    // Without a face of its own the listed graphics still follow the state.
    b->targetGraphic = {};
    b->setInteractable(false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(icon->tint(), b->colors.disabledColor);
}

// A tinted button whose face draws its own depth goes flat while disabled, and back when enabled again; one
// that names no disabled sprite leaves a sprite that others swapped in.
TEST_F(ControlsTest, TintedButtonSwapsInItsDisabledSprite) {
    Button* b = MakeButton();
    auto* face = dynamic_cast<Image*>(b->targetGraphic.get());
    ASSERT_NE(face, nullptr);
    auto flat = Sprite::Create(Texture::Create(8, 8)), other = Sprite::Create(Texture::Create(8, 8));
    b->spriteState.disabledSprite = flat;
    Frame();
    b->setInteractable(false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(face->overrideSprite(), flat);
    EXPECT_EQ(face->tint(), b->colors.disabledColor);
    b->setInteractable(true);
    Frame();
    EXPECT_EQ(face->overrideSprite(), nullptr);

    b->spriteState.disabledSprite = nullptr;
    face->setOverrideSprite(other);
    b->setInteractable(false);
    Frame();
    EXPECT_EQ(face->overrideSprite(), other);
}

TEST_F(ControlsTest, ButtonDestroyedInsideItsClickIsSafe) {
    Button* b = MakeButton();
    b->onClick.AddListener(Delegate<void()>(b, [b] { Destroy(&b->node()); }));
    Frame();
    Tap({400, 300});
    Frame();
    EXPECT_EQ(clicks, 1);
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, TogglesInAGroupKeepOneOn) {
    auto* groupNode = Rt("Group", nullptr, {400, 100});
    auto* group = groupNode->node().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        RectTransform* rt = Rt("Toggle", &groupNode->node(), {100, 100});
        rt->setAnchoredPosition({-130.0f + 130 * i, 0});
        rt->node().AddComponent<Image>();
        auto* t = rt->node().AddComponent<Toggle>();
        t->setGroup(group);
        t->onValueChanged.AddListener(
            Delegate<void(bool)>::Unowned([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); }));
        toggles.push_back(t);
    }
    Frame();
    EXPECT_TRUE(toggles[0]->isOn());  // a group that needs one turns the first on
    log.clear();
    Tap({400 + 130, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    Tap({400 + 130, 300});  // the one that is on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    group->allowSwitchOff = true;
    Tap({400 + 130, 300});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderFollowsThePointerAndClamps) {
    RectTransform* rt = Rt("Slider", nullptr, {400, 40});
    auto* slider = rt->node().AddComponent<Slider>();
    rt->node().AddComponent<Image>();
    RectTransform* fill = Rt("Fill", &rt->node());
    fill->setAnchors({0, 0}, {0, 1});
    fill->setSizeDelta({0, 0});
    slider->fillRect = Ref<RectTransform>(fill);
    slider->setMaxValue(10);
    slider->setWholeNumbers(true);
    std::vector<float> seen;
    slider->onValueChanged.AddListener(Delegate<void(float)>::Unowned([&seen](float v) { seen.push_back(v); }));
    Frame();
    Press({200 + 300, 300});        // three quarters along
    EXPECT_EQ(slider->value(), 8);  // 7.5 rounds to even
    MoveTo({200 + 40, 300});
    MoveTo({200 + 40, 300});
    EXPECT_EQ(slider->value(), 1);
    Release({200 + 40, 300});
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.1f);
    slider->setValue(42);
    EXPECT_EQ(slider->value(), 10);
    slider->setValue(std::nanf(""));
    EXPECT_EQ(slider->value(), 0);
    EXPECT_FALSE(seen.empty());
}

class ScrollTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        RectTransform* view = Rt("Scroll", nullptr, {200, 200});
        view->node().AddComponent<Image>();
        scroll = view->node().AddComponent<ScrollView>();
        content = Rt("Content", &view->node(), {0, 1000});
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 1000});
        content->setAnchoredPosition({0, 0});
        scroll->content = Ref<RectTransform>(content);
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener(Delegate<void(Vector2)>::Unowned([this](Vector2) { ++changes; }));
        Frame();
    }
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    int changes = 0;
};

TEST_F(ScrollTest, NormalisedPositionIsOneAtTheTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 0.01f);
    scroll->setVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_GT(changes, 0);
}

TEST_F(ScrollTest, DragMovesTheContentAndInertiaCarriesOnUntilItStops) {
    Press({400, 300});
    for (int i = 1; i <= 10; ++i) MoveTo({400, 300 + 10.0f * i});
    EXPECT_NEAR(content->anchoredPosition().y, 100 - PointerDispatcher::dragThreshold() * 0, 20);
    float atRelease = content->anchoredPosition().y;
    Release({400, 400});
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(content->anchoredPosition().y, atRelease + 1);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
    float rest = content->anchoredPosition().y;
    Frame();
    EXPECT_EQ(content->anchoredPosition().y, rest);
}

TEST_F(ScrollTest, ElasticContentSpringsBackAndTheWheelScrolls) {
    Press({400, 300});
    for (int i = 1; i <= 10; ++i) MoveTo({400, 300 - 15.0f * i});  // pulls the top down
    EXPECT_LT(content->anchoredPosition().y, -1);
    EXPECT_GT(content->anchoredPosition().y, -150);  // gives way less than the finger moved
    Release({400, 150});
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);

    Input::FeedMouseMove({400, 300});
    Input::FeedWheel({0, -1});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, scroll->scrollSensitivity, 0.5f);
}

// For a frame while its canvas takes the window's size a view can be squeezed to less than nothing; the
// content stays at the top rather than springing at the phantom edges and coasting to its end.
TEST_F(ScrollTest, AViewSqueezedToNothingForAFrameLeavesTheContentWhereItWas) {
    auto* view = scroll->node().transformAs<RectTransform>();
    view->setSizeDelta({200, -100});
    Frame();
    view->setSizeDelta({200, 200});
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_EQ(scroll->velocity(), (Vector2{0, 0}));
}

TEST_F(ControlsTest, AWheelOverAListsGapsScrollsItButNotThroughAScreenInFront) {
    // A screen whose list has no backdrop of its own: between its rows the pointer finds the screen's.
    RectTransform* screen = Rt("Screen", nullptr, {600, 500});
    screen->node().AddComponent<CanvasGroup>();
    Rt("Backdrop", &screen->node(), {600, 500})->node().AddComponent<Image>();
    RectTransform* view = Rt("List", &screen->node(), {200, 200});
    auto* scroll = view->node().AddComponent<ScrollView>();
    scroll->horizontal = false;
    RectTransform* rows = Rt("Rows", &view->node());
    rows->setAnchors({0, 1}, {1, 1});
    rows->setPivot({0.5f, 1});
    rows->setSizeDelta({0, 1000});
    rows->setAnchoredPosition({0, 0});
    scroll->content = Ref<RectTransform>(rows);
    Frame();
    auto wheel = [&](Vector2 at) {
        Input::FeedMouseMove(at);
        Input::FeedWheel({0, -1});
        Frame();
        return rows->anchoredPosition().y;
    };
    EXPECT_NEAR(wheel({400, 300}), scroll->scrollSensitivity, 0.5f);
    EXPECT_NEAR(wheel({400, 300}), 2 * scroll->scrollSensitivity, 0.5f);
    EXPECT_NEAR(wheel({150, 300}), 2 * scroll->scrollSensitivity, 0.5f);  // the screen, beside the list

    // A popup in front takes the wheel for itself, even over the list behind it.
    RectTransform* popup = Rt("Popup", nullptr, {300, 300});
    popup->node().AddComponent<CanvasGroup>();
    popup->node().AddComponent<Image>();
    Frame();
    EXPECT_NEAR(wheel({400, 300}), 2 * scroll->scrollSensitivity, 0.5f);
}

TEST_F(ControlsTest, RecyclingListKeepsOnlyVisibleCellsAlive) {
    RectTransform* view = Rt("List", nullptr, {200, 200});
    view->node().AddComponent<Image>();
    auto* scroll = view->node().AddComponent<ScrollView>();
    RectTransform* content = Rt("Content", &view->node());
    scroll->content = Ref<RectTransform>(content);
    auto* list = view->node().AddComponent<RecyclingList>();
    auto* source = view->node().AddComponent<RowSource>();
    RectTransform* templ = Rt("Row", &view->node(), {200, 50});
    source->rowTemplate = templ->node().AddComponent<RecyclingListCell>();
    templ->node().SetActive(false);
    list->setSource(source);
    list->ReloadData();
    Frame();

    auto activeIndices = [&] {
        std::vector<int> out;
        for (auto& c : list->activeCellViews()) out.push_back(c->dataIndex);
        return out;
    };
    EXPECT_EQ(activeIndices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(list->scrollSize(), 100 * 50);
    int madeAtStart = source->made;

    for (float p = 0; p <= 4800; p += 37) list->setScrollPosition(p);
    list->setScrollPosition(4800);
    EXPECT_EQ(activeIndices(), (std::vector<int>{96, 97, 98, 99}));
    // Scrolling the whole list made no more cells than fit in view, give or take one.
    EXPECT_LE(source->made, madeAtStart + 1);
    for (auto& c : list->activeCellViews()) {
        auto w = c->node().transformAs<RectTransform>()->GetWorldCorners();
        EXPECT_GE(w[1].y, 200 - 0.01f);  // the view spans y 200 to 400 on screen
        EXPECT_LE(w[0].y, 400 + 0.01f);
    }

    list->JumpToDataIndex(50);
    EXPECT_EQ(list->activeCellViews().front()->dataIndex, 50);
}

TEST_F(ControlsTest, LoopingListWrapsAroundAndSnaps) {
    RectTransform* view = Rt("List", nullptr, {200, 200});
    view->node().AddComponent<Image>();
    auto* scroll = view->node().AddComponent<ScrollView>();
    RectTransform* content = Rt("Content", &view->node());
    scroll->content = Ref<RectTransform>(content);
    auto* list = view->node().AddComponent<RecyclingList>();
    list->loop = true;
    list->snapping = true;
    auto* source = view->node().AddComponent<RowSource>();
    source->count = 5;
    RectTransform* templ = Rt("Row", &view->node(), {200, 50});
    source->rowTemplate = templ->node().AddComponent<RecyclingListCell>();
    templ->node().SetActive(false);
    list->setSource(source);
    list->ReloadData();
    Frame();
    EXPECT_EQ(list->activeCellViews().front()->dataIndex, 0);
    // Back past the first row shows the last ones above it.
    list->setScrollPosition(list->scrollPosition() - 75);
    EXPECT_EQ(list->activeCellViews().front()->dataIndex, 3);

    int snapped = -1;
    list->onSnapped.Add(Delegate<void(int)>::Unowned([&snapped](int i) { snapped = i; }));
    Press({400, 300});
    for (int i = 1; i <= 5; ++i) MoveTo({400, 300 + 4.0f * i});
    Release({400, 320});
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_GE(snapped, 0);
    float pos = list->scrollPosition() + 100;          // the watched middle of the view
    EXPECT_NEAR(std::fmod(pos - 25, 50.0f), 0, 0.5f);  // a row's centre sits there
}
}  // namespace
