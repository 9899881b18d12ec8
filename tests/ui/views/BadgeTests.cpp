// Badges from their shipped templates: one per element, text or none, placement by options.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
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
