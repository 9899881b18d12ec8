#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "events/framework/maps/holiday/KivoHolidayEventsSagaMapBackground.h"

namespace {

// A portrait ground picture laid over a phone's and a landscape window's rect: the ground fills the
// rect, and its texture repeats across at the picture's shape rather than stretching.
TEST(HolidayMapGround, TheGroundKeepsItsPicturesShapeInEveryWindow) {
    Node* n = Node::Create("Background");
    auto* background = n->AddComponent<KivoHolidayEventsSagaMapBackground>();
    auto* ground = Node::Create("Ground", n)->AddComponent<SpriteRenderer>();
    ground->sprite = Sprite::Create(Texture::Create(256, 512), 1.0f);
    background->backgroundSpriteRenderer = ground;
    background->isInitialized = false;
    background->InitBackground();
    ASSERT_TRUE(background->backgroundMaterial);

    struct Case {
        Rect rect;
        float repeats;
    };
    for (const Case& c : {Case{{0, 0, 9, 16}, 1.125f}, Case{{0, 0, 32, 18}, 3.5556f}, Case{{0, 0, 8, 16}, 1}}) {
        background->ResizeWithRect(c.rect);
        EXPECT_EQ(ground->size, Vector2(c.rect.width, c.rect.height));
        EXPECT_NEAR(background->backgroundMaterial->mainTextureScale().x, c.repeats, 1e-3f) << c.rect.width;
        EXPECT_NEAR(background->backgroundMaterial->mainTextureScale().y, 1, 1e-5f);
    }
    EXPECT_EQ(ground->sprite->texture()->wrapMode(), WrapMode::Repeat);
    SceneManager::instance().Reset();
}

}  // namespace
