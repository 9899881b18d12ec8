#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "HubTestEvents.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/badges/KivoEventIconWidget.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/framework/hub/screen/KivoEventsHubController.h"
#include "events/framework/hub/screen/KivoEventsHubEventCard.h"
#include "events/framework/hub/spacing/KivoPlayfieldSpacingValues.h"
#include "support/ScreenShapes.h"
#include "support/Testing.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

// How the hub's pieces stand on each screen shape, as the game's canvas lays them out.
namespace {
const DateTime kNow(2026, 3, 10, 12, 0, 0);
const std::string kShapeNames[] = {"Portrait", "Landscape", "Tablet"};

class HubLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        Clock::Set(std::make_shared<ManualClock>(kNow));
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Clock::Set(nullptr);
    }
    static Shared<HubTestInstance> Event(int id, double startDays, double endDays, int levels) {
        return MakeShared<HubTestInstance>(
            HubTestDefinition::Make(id, kNow.AddDays(startDays), kNow.AddDays(endDays), levels));
    }
    // The game's canvas: 2048 units across the screen's shorter side.
    static Node* Screen(const ScreenShape& shape) {
        const float scale = 2048.0f / static_cast<float>(std::min(shape.width, shape.height));
        Node* screen = Node::Create("Screen", nullptr, &RectTransform::StaticType());
        screen->AddComponent<Canvas>();
        screen->transformAs<RectTransform>()->setSizeDelta(
            {static_cast<float>(shape.width) * scale, static_cast<float>(shape.height) * scale});
        return screen;
    }
};

// What the table stands beside the button keeps clear of the button's place, so the countdown pill
// beneath the picture must not reach past that place, whichever side it stands on.
TEST_F(HubLayoutTest, PlayfieldButtonTimerStaysInsideTheButtonsPlace) {
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        const ScreenShape& shape = kShapes[i];
        SCOPED_TRACE(shape.name);
        Node* screen = Screen(shape);
        Node* node = Instantiate(*Template::Load("events/hub/PlayfieldButton" + kShapeNames[i]), screen);
        auto* elements = node ? node->GetComponent<KivoEventsPlayfieldButtonElements>() : nullptr;
        ASSERT_TRUE(elements && elements->buttonRoot && elements->iconWidget && elements->iconWidget->timerContainer);
        elements->iconWidget->SetTimerText("23h 59m");
        elements->iconWidget->SetTimerTextVisible(true);
        for (RectTransform* place : {elements->leftButtonContainer.get(), elements->rightButtonContainer.get()}) {
            ASSERT_TRUE(place);
            elements->buttonRoot->node().SetParent(&place->node(), false);
            elements->buttonRoot->setAnchoredPosition({0, 0});
            Canvas::ForceUpdateCanvases();
            const auto pill = elements->iconWidget->timerContainer->transformAs<RectTransform>()->GetWorldCorners();
            const auto box = place->GetWorldCorners();
            EXPECT_GE(pill[0].x, box[0].x - 0.5f);
            EXPECT_LE(pill[2].x, box[2].x + 0.5f);
        }
        DestroyImmediate(screen);
    }
}

// The progress text ends clear of what stands at the card's right, the play button or the completed
// mark, on the narrowest card of each screen shape and with the longest count of the sample events.
TEST_F(HubLayoutTest, TheProgressTextStandsClearOfTheButtonAndTheCompletedMark) {
    auto completed = Event(1, -3, 2, 50);
    completed->SetEventProgress(50);
    auto running = Event(2, -1, 1, 50);
    running->SetEventProgress(49);
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        const ScreenShape& shape = kShapes[i];
        SCOPED_TRACE(shape.name);
        Node* screen = Screen(shape);
        Node* node = Instantiate(*Template::Load("events/hub/EventsHub" + kShapeNames[i]), screen);
        auto* layout = node ? node->GetComponent<KivoEventsHubElements>() : nullptr;
        ASSERT_TRUE(layout);
        layout->Configure({completed, running});
        Canvas::ForceUpdateCanvases();
        for (auto& [instance, card] : layout->activeCards()) {
            RectTransform* count = card->progressionText->node().transformAs<RectTransform>();
            const auto text = count->GetWorldCorners();
            const float perUnit = (text[2].x - text[0].x) / count->rect().width;
            const float textRight = text[0].x + card->progressionText->preferredWidth() * perUnit;
            Node& right = instance == completed ? *card->eventCompletedImage : card->playButton->node();
            ASSERT_TRUE(right.activeSelf());
            EXPECT_LT(textRight, right.transformAs<RectTransform>()->GetWorldCorners()[0].x)
                << card->progressionText->text();
        }
        DestroyImmediate(screen);
    }
}

// WCAG's contrast of two colours given as sRGB.
float Contrast(const Color& a, const Color& b) {
    auto lum = [](const Color& c) {
        auto ch = [](float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * ch(c.r) + 0.7152f * ch(c.g) + 0.0722f * ch(c.b);
    };
    const float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The event's art beneath a card changes with the event and, tiled, with the screen, so the time and
// the count stand on a plate of their own, opaque and of a colour they read on at 4.5:1 or more.
TEST_F(HubLayoutTest, TheTimeAndTheCountReadOnPlatesOfTheirOwnOverTheArt) {
    auto running = Event(1, -1, 1, 50);
    running->SetEventProgress(7);
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        const ScreenShape& shape = kShapes[i];
        SCOPED_TRACE(shape.name);
        Node* screen = Screen(shape);
        Node* node = Instantiate(*Template::Load("events/hub/EventsHub" + kShapeNames[i]), screen);
        auto* layout = node ? node->GetComponent<KivoEventsHubElements>() : nullptr;
        ASSERT_TRUE(layout);
        layout->Configure({running});
        Canvas::ForceUpdateCanvases();
        ASSERT_FALSE(layout->activeCards().empty());
        KivoEventsHubEventCard* card = layout->activeCards().front().second;
        ASSERT_TRUE(card->eventTimerText && card->progressionText && card->hubBackgroundImage);
        // As a real event gives it: a picture across the card.
        card->hubBackgroundImage->setSprite(Resources::Load<Sprite>("art/events/hub/samples/background"));
        Canvas::ForceUpdateCanvases();
        const std::vector<Graphic*> drawn = card->node().GetComponentsInChildren<Graphic>();
        for (Label* text : {card->eventTimerText.get(), card->progressionText.get()}) {
            SCOPED_TRACE(text->text());
            const auto box = text->rectTransform()->GetWorldCorners();
            // The last graphic drawn before the text that covers the whole of it.
            Image* beneath = nullptr;
            for (Graphic* g : drawn) {
                if (g == text) break;
                auto* image = dynamic_cast<Image*>(g);
                if (!image || !g->isActiveAndEnabled()) continue;
                const auto c = g->rectTransform()->GetWorldCorners();
                if (c[0].x <= box[0].x + 0.5f && c[0].y <= box[0].y + 0.5f && c[2].x >= box[2].x - 0.5f &&
                    c[2].y >= box[2].y - 0.5f)
                    beneath = image;
            }
            ASSERT_NE(beneath, nullptr);
            EXPECT_NE(beneath, card->hubBackgroundImage.get()) << "the text stands on the event's art";
            EXPECT_GE(beneath->color().a, 0.99f);
            EXPECT_GE(Contrast(text->color(), beneath->color()), 4.5f) << beneath->node().name();
        }
        DestroyImmediate(screen);
    }
}

// The map cameras take their width from this: 4:3 and narrower get the low value, 16:9 and wider
// the high one, and shapes between a straight blend.
TEST(PlayfieldSpacingTest, TheSizeBlendsByTheScreensAspectForTheFirstMatchingLayout) {
    const KivoLayout phone(1, -1, -1, -1), tablet(2, -1, -1, -1);
    KivoPlayfieldSpacingValues values;
    values.playfieldHorizontalSize = {{tablet, 30, 30}, {phone, 10, 20}};
    const struct {
        float width, height, expected;
    } screens[] = {{1920, 1080, 20}, {2400, 1080, 20}, {1600, 1200, 10}, {2000, 1200, 17.5f}, {1080, 1920, 10}};
    for (const auto& s : screens)
        EXPECT_NEAR(values.GetPlayfieldHorizontalSize(phone, s.width, s.height), s.expected, 1e-4f)
            << s.width << "x" << s.height;
    // An entry whose values agree ignores the shape; a layout no entry names takes the last entry.
    EXPECT_FLOAT_EQ(values.GetPlayfieldHorizontalSize(tablet, 1600, 1200), 30);
    EXPECT_NEAR(values.GetPlayfieldHorizontalSize(KivoLayout(4, -1, -1, -1), 2000, 1200), 17.5f, 1e-4f);
}
}  // namespace
