// The sound of a card reaching the table: a thrown card (a tap, a flick, a computer seat's play) plays
// one of the fling sounds, a group the finger is dragging the soft drop.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/input/KivoTouchCardGroup.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/app/CorvaneAudioHooks.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/table/CorvaneInputManager.h"
#include "platform/DesktopPlugins.h"

namespace {

class CardSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        DesktopPlugins::Install();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        audio = Node::Create("Audio")->AddComponent<CorvaneAudioManager>();
        audio->audioHooks = DataAsset::Load<CorvaneAudioHooks>("audio/CorvaneAudioHooks");
        ASSERT_TRUE(audio->audioHooks);
        input = Node::Create("Input")->AddComponent<CorvaneInputManager>();
        logic = Node::Create("Logic")->AddComponent<CorvaneGameLogic>();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        StaticReset::RunAll();
    }
    bool Played(const KivoAudioHook& hook) const {
        auto it = audio->hookRequests.find(const_cast<KivoAudioHook*>(&hook));
        return it != audio->hookRequests.end() && !it->second.empty();
    }
    bool AnyFlingPlayed() const {
        for (const KivoAudioHook& hook : audio->audioHooks->flingCardSounds)
            if (Played(hook)) return true;
        return false;
    }

    CorvaneAudioManager* audio = nullptr;
    CorvaneInputManager* input = nullptr;
    CorvaneGameLogic* logic = nullptr;
};

TEST_F(CardSoundTest, AThrownCardFlingsAndADraggedGroupDrops) {
    ASSERT_FALSE(audio->audioHooks->flingCardSounds.empty());
    logic->PlayCardMoveSound();
    EXPECT_TRUE(AnyFlingPlayed());
    EXPECT_FALSE(Played(audio->audioHooks->dropCardSound));

    audio->hookRequests.clear();
    // A group held without having become a drag is a tap: still a throw.
    input->touchingCardGroup = std::make_shared<KivoTouchCardGroup>();
    logic->PlayCardMoveSound();
    EXPECT_TRUE(AnyFlingPlayed());

    audio->hookRequests.clear();
    input->isCurrTouchADrag = true;
    logic->PlayCardMoveSound();
    EXPECT_TRUE(Played(audio->audioHooks->dropCardSound));
    EXPECT_FALSE(AnyFlingPlayed());
}

}  // namespace
