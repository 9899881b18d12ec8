// Badges from their shipped templates: one per element, text or none, placement by options.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoBadge.h"

namespace {
class BadgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        Node* canvas = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvas->AddComponent<Canvas>();
        button = Node::Create("Button", canvas, &RectTransform::StaticType());
        image = button->AddComponent<Image>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
    }
    int Badges() const { return static_cast<int>(button->GetComponentsInChildren<KivoBadge>(true).size()); }
    Node* button = nullptr;
    Image* image = nullptr;
};
}  // namespace

TEST_F(BadgeTest, AnElementCarriesOneBadge) {
    KivoBadge::Remove(image);  // nothing to remove
    KivoBadge* first = KivoBadge::Attach(image);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->textComponent->text(), "1");
    EXPECT_FALSE(first->starIcon->node().activeSelf());
    KivoBadge* second = KivoBadge::Attach(&button->transform(), false, KivoBadge::BADGE_RV_PREFAB_RESOURCE_PATH);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Badges(), 1);
    EXPECT_FALSE(second->textComponent->node().activeSelf());
    second->SetContent(KivoBadge::IconType::Star);
    EXPECT_TRUE(second->starIcon->node().activeSelf());
    KivoBadge::Remove(&button->transform());
    EXPECT_EQ(Badges(), 0);
    ASSERT_NE(KivoBadge::Attach(&button->transform(), true, KivoBadge::BADGE_RESIZING_PREFAB_RESOURCE_PATH), nullptr);
}

TEST_F(BadgeTest, OptionsPlaceAndScaleTheBadge) {
    auto* options = button->AddComponent<KivoBadgeOptions>();
    options->_badgeOptions = KivoButtonBadgeOptions(KivoBadge::Location::TopLeft, PivotPreset::MiddleCenter, {5, -7},
                                                    0.8f, KivoBadge::BADGE_PREFAB_RESOURCE_PATH);
    KivoBadge* badge = KivoBadge::Attach(image);
    ASSERT_NE(badge, nullptr);
    auto* rect = badge->node().transformAs<RectTransform>();
    EXPECT_EQ(rect->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{5, -7}));
    EXPECT_FLOAT_EQ(badge->transform().localScale().x, 0.8f);
}

TEST_F(BadgeTest, LocationTables) {
    struct Case {
        int location;
        AnchorPreset anchor;
        Vector2 factor;
    };
    for (const Case& c : {Case{0, AnchorPreset::TopRight, {1, 1}}, Case{2, AnchorPreset::TopLeft, {-1, 1}},
                          Case{4, AnchorPreset::MiddleCenter, {0, 0}}, Case{8, AnchorPreset::BottomLeft, {-1, -1}},
                          Case{9, AnchorPreset::MiddleCenter, {0, 0}}, Case{-1, AnchorPreset::MiddleCenter, {0, 0}}}) {
        const auto location = static_cast<KivoBadge::Location>(c.location);
        EXPECT_EQ(KivoBadge::GetAnchorPresetForLocation(location), c.anchor) << c.location;
        EXPECT_EQ(KivoBadge::GetOffsetFactorForLocation(location), c.factor) << c.location;
    }
}

namespace {
// One frame of the scene's updates: a badge placed by a label follows its words in the late update.
void Frame() {
    Time::BeginFrame(1.0 / 60, Time::realtimeSinceStartup() + 1.0 / 60);
    SceneManager::instance().Update();
    SceneManager::instance().LateUpdate();
    SceneManager::instance().EndOfFrame();
}

Label* Caption(Node* parent, std::string_view text, TextAlign align) {
    Node* n = Node::Create("Caption", parent, &RectTransform::StaticType());
    n->transformAs<RectTransform>()->setSizeDelta({1000, 200});
    auto* label = n->AddComponent<Label>();
    label->setWrap(false);
    label->setFontSize(60);
    label->setAlignment(align);
    label->setVerticalAlignment(TextVerticalAlign::Middle);
    label->setText(text);
    return label;
}

Vector2 At(KivoBadge& badge) {
    const Vector3 p = badge.transform().localPosition();
    return {p.x, p.y};
}
}  // namespace

// The badge stands at the corner of the words themselves, wherever the label sets them in its box: a
// caption set to the left of a wide box keeps its badge clear of its last word.
TEST_F(BadgeTest, ALabelPlacesTheBadgeAtTheCornerOfItsWords) {
    struct Case {
        TextAlign align;
        KivoBadge::Location location;
        float wordsLeft;  // where the words begin in a box from -500 to 500, as a share of the spare width
        Vector2 factor;
    };
    for (const Case& c : {Case{TextAlign::Left, KivoBadge::Location::TopRight, 0, {1, 1}},
                          Case{TextAlign::Center, KivoBadge::Location::TopRight, 0.5f, {1, 1}},
                          Case{TextAlign::Right, KivoBadge::Location::BottomLeft, 1, {-1, -1}},
                          Case{TextAlign::Left, KivoBadge::Location::MiddleCenter, 0, {0, 0}}}) {
        Label* label = Caption(button, "Daily tournament", c.align);
        KivoBadge* badge = KivoBadge::Attach(&label->transform(), true);
        ASSERT_NE(badge, nullptr);
        badge->SetPosition(*label, c.location, PivotPreset::MiddleLeft, {10, -10});
        const Vector2 size = label->renderedSize();
        ASSERT_GT(size.x, 200);
        const float middle = -500 + c.wordsLeft * (1000 - size.x) + size.x / 2;
        const Vector2 at = At(*badge);
        EXPECT_NEAR(at.x, middle + c.factor.x * size.x / 2 + 10, 1) << static_cast<int>(c.align);
        EXPECT_NEAR(at.y, c.factor.y * size.y / 2 - 10, 2) << static_cast<int>(c.align);
        auto* rect = badge->node().transformAs<RectTransform>();
        EXPECT_EQ(rect->anchorMin(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rect->pivot(), (Vector2{0, 0.5f}));
    }
}

// A button's caption may still be empty when its badge is put on (a hidden button whose text comes when
// it is shown): the badge keeps to the words once they come, until it is placed some other way.
TEST_F(BadgeTest, ABadgeKeepsToWordsThatComeLater) {
    Label* label = Caption(button, "", TextAlign::Left);
    KivoBadge* badge = KivoBadge::Attach(&label->transform(), true);
    ASSERT_NE(badge, nullptr);
    badge->SetPosition(*label, KivoBadge::Location::TopRight, PivotPreset::MiddleLeft, {10, -10});
    EXPECT_NEAR(At(*badge).x, -500 + 10, 1);
    label->setText("Daily tournament");
    Frame();
    const float right = -500 + label->renderedSize().x;
    EXPECT_NEAR(At(*badge).x, right + 10, 1);

    badge->SetPosition(KivoBadge::Location::TopRight, PivotPreset::MiddleCenter, {5, 5});
    const Vector2 placed = At(*badge);
    label->setText("A longer caption than before");
    Frame();
    EXPECT_EQ(At(*badge), placed);
}
