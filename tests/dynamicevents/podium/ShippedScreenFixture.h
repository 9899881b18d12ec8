/*
 * Sets up a race with fourteen scored bots and the managers its screen runs on, so that a test can
 * open the screen, let time pass and close it by its own button. Nothing moves between calls:
 * Open() and Close() run the shared Tick() themselves, and a test calls it for any further time.
 * SetUp has to finish first, since Tick() uses the three managers it makes.
 */
#pragma once
// The podium screen built from its shipped template under a view stack, on a virtual clock that
// steps the timers, the animators, the tweens and the views as the game does.
#include <gtest/gtest.h>

#include "PodiumFixture.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenContentView.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenController.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedButtonView.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"

namespace podium_test {

using Screen = TavoPodiumCompetitionScreenController;
using Element = TavoPodiumCompetitionScreenElement;
using Standings = TavoPodiumCompetitionScreenContentView;

class ShippedPodiumScreenTest : public PodiumTest {
  protected:
    void SetUp() override {
        // The shipped content and texts, before the managers that read them are made.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        // The base makes the definition and manager that the lines below fill in and use.
        PodiumTest::SetUp();
        Camera::SetScreenSize(720, 1280);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        ui->DoFirstUpdate();
        Tick(0.1f);  // the manager takes in the screen's size
        definition->eventScreenControllerPrefab = Template::Load("dynamicevents/podium/Screen");
        ASSERT_TRUE(definition->eventScreenControllerPrefab);
        event = Start();
        ASSERT_TRUE(event);
        manager->MarkStartPopupShown(event.get(), false);
        // Bot n has (15 - n) hundred crowns: bot 1 leads, and the user, last, has been seen last.
        auto& archive = event->GetTypedProgressArchive();
        for (int id = 1; id < 15; ++id) Bot(archive, id).collectionAmount = (15 - id) * 100;
        // Taken after the scores are set, so a score changed later in a test differs from what was
        // last seen.
        for (const auto& p : archive.GetSortedParticipants(true)) p->UpdateLastScreenViewedValues();
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        // The roots and loaded content outlast a fixture, so they are put back for the tests that
        // follow.
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        PodiumTest::TearDown();
    }
    // Hides the base's Tick() without arguments. Time goes in steps of 0.05 s, rounded up:
    // Tick(0.1f) makes two. The small margin keeps float rounding in the sum from adding a step.
    void Tick(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            SceneManager::instance().Update();
            timers->DoUpdate({0.05f, 0.05f});
            AnimationSystem::Update(0.05f, 0.05f);
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
            SceneManager::instance().LateUpdate();
            // Laid out after everything that may have moved in this step.
            Canvas::ForceUpdateCanvases();
            SceneManager::instance().EndOfFrame();
        }
    }
    // Returns null when the active controller is not this screen, so check it before use.
    Screen* Open() {
        manager->ShowEventScreen(definition, event.get(), "Test", {}, {}, true);
        auto* screen = dynamic_cast<Screen*>(manager->GetActiveEventScreenController());
        Tick(4);
        return screen;
    }
    // A failed assertion leaves only this helper; the calling test runs on.
    void Close(Screen& screen) {
        Element* shown = screen.currentlyDisplayedElement();
        ASSERT_TRUE(shown && shown->closeButton);
        ASSERT_TRUE(shown->closeButton->button);
        shown->closeButton->button->onClick.Invoke();
        Tick(2);
    }
    // Needs a displayed element; a main view of another type throws std::bad_cast.
    static Standings& Column(Screen& screen) {
        return dynamic_cast<Standings&>(*screen.currentlyDisplayedElement()->mainView);
    }

    // Owned by their nodes, so not to be used once TearDown has reset the scene.
    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    KivoUIManagerBase* ui = nullptr;
    Shared<TavoPodiumCompetitionEventInstance> event;
};

}  // namespace podium_test
