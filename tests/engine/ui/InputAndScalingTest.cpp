/*
 * Checks how a canvas scale factor is derived, how typed text reaches an input field, and how a
 * drag is told from a click. The field tests share a fixture that builds a field with a label and
 * records its change and submit callbacks. Input is fed first and takes effect when a frame runs,
 * so the assertions on typed, tapped or dragged input follow a frame.
 */
#include "UiTestKit.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollView.h"

namespace {
// One row of the scale table: a screen size and matching rule in, the expected factor out.
struct ScaleCase {
    Vector2 screen;
    ScreenMatchMode mode;
    float match;
    float expected;
};

TEST(CanvasScaler, ScaleFactorFollowsTheMatchMode) {
    // The expected values follow from a default reference of 2048 by 2048. A 1024 by 4096 screen
    // gives ratios 0.5 for width and 2 for height: Expand takes the smaller, Shrink the larger,
    // and a match of 0.5 gives sqrt(0.5 * 2) = 1.
    const ScaleCase cases[] = {
        {{1024, 2048}, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
        {{1024, 2048}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.0f},
        {{1024, 4096}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},  // geometric mean of 0.5 and 2
        {{1024, 4096}, ScreenMatchMode::Expand, 0, 0.5f},
        {{1024, 4096}, ScreenMatchMode::Shrink, 0, 2.0f},
    };
    CanvasScaler scaler;
    for (const auto& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen, 160), c.expected, 1e-5f);
    }
    // In this mode the density decides and the screen size does not: 192 dpi giving 2 means a base
    // of 96.
    scaler.uiScaleMode = CanvasScaleMode::ConstantPhysicalSize;
    EXPECT_NEAR(scaler.ComputeScaleFactor({100, 100}, 192), 2.0f, 1e-5f);
}

TEST_F(UiTest, ScaledCanvasKeepsItsUnitsAndRasterisesTextAtScreenPixels) {
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {400, 300};
    Frame();
    // The canvas measures 400 by 300 units at factor 2, so the screen starts at 800 by 600.
    // Doubling the screen doubles the factor to 4 and leaves the canvas size in units as it was.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    EXPECT_EQ(canvasNode->transformAs<RectTransform>()->rect().size(), (Vector2{400, 300}));
    EXPECT_FLOAT_EQ(canvas->pixelScale(), 2);
    Camera::SetScreenSize(1600, 1200);
    Frame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 4);
    EXPECT_EQ(canvasNode->transformAs<RectTransform>()->rect().size(), (Vector2{400, 300}));
}

class InputFieldTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* rt = Rt("Field", nullptr, {400, 80});
        rt->node().AddComponent<Image>();
        field = rt->node().AddComponent<InputField>();
        RectTransform* textRt = Rt("Text", &rt->node(), {380, 70});
        field->textComponent = Ref<Label>(textRt->node().AddComponent<Label>());
        field->onValueChanged.AddListener(Delegate<void(std::string)>::Unowned([this](std::string) { ++changes; }));
        field->onSubmit.AddListener(Delegate<void(std::string)>::Unowned([this](std::string s) { submitted = s; }));
        Frame();
    }
    void Type(std::string_view s) {
        Input::FeedText(s);
        Frame();
    }
    // Press and release get a frame apiece, so the key is seen going down and coming up
    // separately.
    void Key(KeyCode k) {
        Input::FeedKey(k, true);
        Frame();
        Input::FeedKey(k, false);
        Frame();
    }
    InputField* field = nullptr;
    int changes = 0;
    std::string submitted;
};

TEST_F(InputFieldTest, TapFocusesThenTypingEditsAtTheCaret) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap({400, 300});
    ASSERT_TRUE(field->isFocused());
    Type("héllo");
    EXPECT_EQ(field->text(), "héllo");
    // The caret stands at 5 after typing. Left moves it to 4, and Backspace removes the character
    // before it, the second l, leaving the caret at 3. That index counts characters: é takes two
    // bytes, so a byte offset would be 4.
    Key(KeyCode::Left);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "hélo");
    EXPECT_EQ(field->caretPosition(), 3);
    Key(KeyCode::Home);
    Type("¡");
    EXPECT_EQ(field->text(), "¡hélo");
    EXPECT_EQ(field->textComponent->text(), "¡hélo");
    Key(KeyCode::Return);
    EXPECT_EQ(submitted, "¡hélo");
    EXPECT_FALSE(field->isFocused());
    EXPECT_GT(changes, 0);
}

TEST_F(InputFieldTest, LimitsCountCharactersAndContentTypesFilter) {
    field->setCharacterLimit(4);
    field->ActivateInputField();
    Type("ééééé");
    EXPECT_EQ(field->text(), "éééé");  // four characters, eight bytes
    field->setText("");
    field->contentType = InputContentType::IntegerNumber;
    // The leading minus is kept, while the letter and the second minus are dropped. The result is
    // exactly four characters long, so the limit still in force cuts nothing.
    Type("-12a-3");
    EXPECT_EQ(field->text(), "-123");
    // Zero lifts the limit, which the five characters typed next depend on. They look like markup,
    // yet the label must show one bullet per character while the field keeps the real text.
    field->setCharacterLimit(0);
    field->setText("");
    field->contentType = InputContentType::Password;
    Type("pw<b>");
    EXPECT_EQ(field->text(), "pw<b>");
    EXPECT_EQ(field->textComponent->text(), "\u2022\u2022\u2022\u2022\u2022");
    // A tap elsewhere ends editing.
    Tap({20, 20});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, CallersValidatorDecidesTypedCharactersOnly) {
    // Upper-cases letters, refuses digits, and sees the text and index it types into.
    std::vector<std::pair<std::string, int>> asked;
    // Returning 0 refuses the character, and another value is inserted in its place.
    field->onValidateInput = Delegate<char32_t(const std::string&, int, char32_t)>::Unowned(
        [&asked](const std::string& text, int index, char32_t c) -> char32_t {
            asked.emplace_back(text, index);
            if (c >= '0' && c <= '9') return 0;
            return c >= 'a' && c <= 'z' ? c - 32 : c;
        });
    field->contentType = InputContentType::IntegerNumber;  // the caller's rule replaces it
    field->ActivateInputField();
    // The rule is asked about a, 1, é and b. The refused 1 does not advance the caret, so é is
    // still offered index 1 with the text "A". Before b the index is 2, although "Aé" is three
    // bytes long.
    Type("a1é\nb");
    EXPECT_EQ(field->text(), "AéB");
    // The line break never reaches the rule of a single-line field.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2], (std::pair<std::string, int>{"A", 1}));
    EXPECT_EQ(asked[3], (std::pair<std::string, int>{"Aé", 2}));
    // Text set by code is not the user's typing.
    field->setText("x9");
    EXPECT_EQ(field->text(), "9");  // still the integer content type's rule
    field->contentType = InputContentType::Standard;
    field->setText("x9");
    EXPECT_EQ(field->text(), "x9");
}

TEST_F(InputFieldTest, TypingFasterThanFramesLosesNoKey) {
    // A tap, letters, Backspaces and more letters, all between two frames.
    Input::FeedMouseButton(0, true, {400, 300});
    Input::FeedMouseButton(0, false, {400, 300});
    // Order within the burst matters: "Mo", "M", "Max", "Ma", "M", then empty. The last Backspace
    // is a repeat with no release before it and must delete as well, otherwise a letter would
    // remain in front of "ira".
    Input::FeedText("Mo");
    Input::FeedKey(KeyCode::Backspace, true);
    Input::FeedKey(KeyCode::Backspace, false);
    Input::FeedText("ax");
    Input::FeedKey(KeyCode::Backspace, true);
    Input::FeedKey(KeyCode::Backspace, false);
    Input::FeedKey(KeyCode::Backspace, true);
    Input::FeedKey(KeyCode::Backspace, true, true);
    Input::FeedText("ira");
    Frame();
    Frame();
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "ira");
    // Home puts "Ma" before "ira", and End puts the exclamation mark after it. Handling the keys
    // and the text in separate passes would give a different string.
    Input::FeedKey(KeyCode::Home, true);
    Input::FeedText("Ma");
    Input::FeedKey(KeyCode::End, true);
    Input::FeedText("!");
    Input::FeedKey(KeyCode::Return, true);
    Input::FeedText("lost");  // after the submit: nobody is editing
    Frame();
    EXPECT_EQ(submitted, "Maira!");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, RefusedCharactersAndTheLimitAreTold) {
    std::vector<std::pair<InputRefusal, char32_t>> told;
    field->onTypingRefused = Delegate<void(InputRefusal, char32_t)>::Unowned(
        [&told](InputRefusal why, char32_t c) { told.emplace_back(why, c); });
    field->onValidateInput = Delegate<char32_t(const std::string&, int, char32_t)>::Unowned(
        [](const std::string&, int, char32_t c) -> char32_t { return c == '-' ? 0 : c; });
    field->setCharacterLimit(4);
    field->ActivateInputField();
    // The hyphen is refused by the rule, and d then fills the fourth and last place. So e and x
    // are both reported as over the limit, in the order typed.
    Type("ab-c");
    EXPECT_EQ(field->text(), "abc");
    Type("de");
    EXPECT_EQ(field->text(), "abcd");
    Type("x");
    using P = std::pair<InputRefusal, char32_t>;
    EXPECT_EQ(told, (std::vector<P>{
                        {InputRefusal::Character, U'-'}, {InputRefusal::Limit, U'e'}, {InputRefusal::Limit, U'x'}}));
}

TEST_F(InputFieldTest, ALineLongerThanAClippedLabelKeepsTheCaretInView) {
    // The label moved into a clipping viewport, as a screen's field lays it out.
    RectTransform* viewport = Rt("Viewport", &field->node(), {380, 70});
    viewport->node().AddComponent<RectMask>();
    Label* label = field->textComponent.get();
    label->node().SetParent(&viewport->node());
    label->setWrap(false);
    auto* rt = label->rectTransform();
    rt->setAnchors({0, 0}, {1, 1});
    // Stretched anchors with no size delta make the label as large as the viewport, so its
    // anchored x is purely the sideways slide of the line.
    rt->setSizeDelta({0, 0});
    field->ActivateInputField();
    Type("short");
    EXPECT_EQ(rt->anchoredPosition().x, 0) << "a line that fits stays put";
    // Typed past the right edge, the line slides left just so far that the caret shows.
    Type(std::string(60, 'W'));
    const float width = rt->rect().width;
    // The caret's x within the text plus the label's slide gives its place in the viewport. Its
    // full width has to fit inside, with a little slack for rounding.
    auto caretShown = [&] {
        const float x = label->layout().CaretPosition(field->caretPosition()).x + rt->anchoredPosition().x;
        return x >= 0 && x + field->caretWidth <= width + 0.01f;
    };
    // Without a line wider than the label, the checks on sliding would prove nothing.
    ASSERT_GT(label->layout().renderedSize().x, width);
    EXPECT_LT(rt->anchoredPosition().x, 0);
    EXPECT_TRUE(caretShown());
    Key(KeyCode::Home);
    EXPECT_EQ(rt->anchoredPosition().x, 0);
    Key(KeyCode::End);
    EXPECT_TRUE(caretShown());
    // Editing over, the line shows its start.
    field->DeactivateInputField();
    EXPECT_EQ(rt->anchoredPosition().x, 0);
}

TEST_F(UiTest, DraggingAButtonInAScrollViewScrollsWithoutClicking) {
    RectTransform* view = Rt("Scroll", nullptr, {300, 300});
    view->node().AddComponent<Image>();
    auto* scroll = view->node().AddComponent<ScrollView>();
    scroll->horizontal = false;
    RectTransform* content = Rt("Content", &view->node(), {300, 1000});
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 1000});
    content->setAnchoredPosition({0, 0});
    scroll->content = Ref<RectTransform>(content);
    RectTransform* b = Rt("Button", &content->node(), {200, 100});
    b->setAnchors({0.5f, 1}, {0.5f, 1});
    // The button's centre lies 150 below the top of the content, which is the middle of the 300
    // high view, so the press at the view's centre lands on it.
    b->setAnchoredPosition({0, -150});
    b->node().AddComponent<Image>();
    int clicks = 0;
    b->node().AddComponent<Button>()->onClick.AddListener(Delegate<void()>::Unowned([&clicks] { ++clicks; }));
    Frame();
    Input::FeedMouseButton(0, true, {400, 300});
    Frame();
    // The pointer climbs 80 in steps of 10, well within the 700 that the content can scroll. The
    // check below asks for more than 30, not an exact distance.
    for (int i = 1; i <= 8; ++i) {
        Input::FeedMouseMove({400, 300 + 10.0f * i});
        Frame();
    }
    Input::FeedMouseButton(0, false, {400, 380});
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->anchoredPosition().y, 30);
    // The button moved up with the content, so the tap is shifted by the same amount. It shows
    // that the button still clicks after a drag.
    Tap({400, 300 + content->anchoredPosition().y});
    EXPECT_EQ(clicks, 1);
}
}  // namespace
