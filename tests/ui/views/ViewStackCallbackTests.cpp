// The view stack when a view's own callbacks open further views while others are still coming in.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoUIManagerBase.h"

namespace {
std::vector<std::string> journal;

class JournalView : public Behaviour, public KivoIPresentableUIView {
    CORVANE_OBJECT(JournalView, Behaviour)
  public:
    std::string label;
    Shared<KivoPresentationParams> params = MakeShared<KivoPresentationParams>();
    void ViewWillBeShown() override { journal.push_back(label + ".willShow"); }
    void ViewWasShown() override { journal.push_back(label + ".wasShown"); }
    void ViewWillBeDismissed() override { journal.push_back(label + ".willDismiss"); }
    void ViewWasDismissed() override { journal.push_back(label + ".wasDismissed"); }
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override { return params.get(); }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override {}
};
}  // namespace

REFLECT(JournalView) {}

class ViewStackCallbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        journal.clear();
        Camera::SetScreenSize(1080, 1920);
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        manager = root->AddComponent<KivoUIManagerBase>();
        manager->DoFirstUpdate();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        manager->DoUpdate({});  // the first frame counts as a screen change and ends every tween
    }
    void TearDown() override { SceneManager::instance().Reset(); }

    JournalView* View(const char* label) {
        Node* n = Node::Create(label, &manager->node(), &RectTransform::StaticType());
        n->SetActive(false);
        auto* v = n->AddComponent<JournalView>();
        v->label = label;
        return v;
    }
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            tweens->DoUpdate({0.05f, 0.05f});
            manager->DoUpdate({0.05f, 0.05f});
        }
    }

    KivoUIManagerBase* manager = nullptr;
    KivoTweenManager* tweens = nullptr;
};

// Pushing b ends a's show, whose callback opens c: c's show is one the stack must still follow,
// completed before b comes in, and a later view must not find the stack idle while one slides.
TEST_F(ViewStackCallbackTest, AShowOpenedByTheCallbackOfAnEndedShowStillCompletesInTurn) {
    JournalView* a = View("a");
    JournalView* b = View("b");
    JournalView* c = View("c");
    JournalView* d = View("d");
    manager->ShowView(a, {}, [&] { manager->ShowView(c); });
    manager->ShowView(b);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.willShow", "a.wasShown", "c.willShow", "b.willShow", "c.wasShown"}));
    EXPECT_FLOAT_EQ(c->transform().localPosition().y, 0);
    EXPECT_TRUE(manager->IsViewAnimating());
    manager->ShowView(d);
    EXPECT_EQ(journal.back(), "d.willShow");
    EXPECT_EQ(journal[journal.size() - 2], "b.wasShown");
    Tick(0.1f);
    EXPECT_TRUE(manager->IsViewAnimating());  // d is still coming in
    Tick(0.4f);
    EXPECT_EQ(journal.back(), "d.wasShown");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.wasShown"), 1);
    EXPECT_FALSE(manager->IsViewAnimating());
    EXPECT_EQ(manager->GetTopDisplayedView(), d);
}
