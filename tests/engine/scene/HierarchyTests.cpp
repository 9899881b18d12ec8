/*
 * Checks how the node tree behaves: activation, parenting, sibling order, scenes, layers,
 * component queries and the per-frame hooks. A test builds a small tree, attaches components that
 * log their hooks, changes something and compares the log in exact order. TakeLog hands over what
 * was logged since the last call, so a bare TakeLog throws away set-up entries. Per-frame hooks
 * reach the log only through Frame, so where a test calls it matters as much as the change it
 * makes. The behaviours declared further down write to the same log through Note.
 */
#include <climits>

#include "SceneTestKit.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "support/Testing.h"

using ::testing::ElementsAre;

class HierarchyTest : public SceneTest {};

TEST_F(HierarchyTest, HooksFollowActivationAndTheFrame) {
    Node* root = Node::Create("root");
    root->SetActive(false);
    Node* child = Node::Create("child", root);
    // The child gets its Recorder before the root does, yet the root's hooks come first below:
    // activation goes by the tree, parent before child, not by the order of adding.
    child->AddComponent<Recorder>();
    root->AddComponent<Recorder>();
    EXPECT_TRUE(TakeLog().empty());  // nothing runs under an inactive parent

    root->SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("root.OnCreated", "root.OnEnabled", "child.OnCreated", "child.OnEnabled"));
    // Both OnStart calls come before the first OnUpdate, so a behaviour can rely on what another
    // set up in its OnStart.
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("root.OnStart", "child.OnStart", "root.OnUpdate", "child.OnUpdate"));
    // Going off and on between frames logs the disable and enable pair only; OnCreated and OnStart
    // run once and do not come back.
    child->SetActive(false);
    child->SetActive(true);
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("child.OnDisabled", "child.OnEnabled", "root.OnUpdate", "child.OnUpdate"));
}

TEST_F(HierarchyTest, AnInactiveBranchStaysOffWhileItsParentsTurn) {
    Node* root = Node::Create("root");
    Node* page = Node::Create("page", root);
    Node* shown = Node::Create("shown", root);
    page->SetActive(false);
    // Both nodes are on by their own flag but sit under the inactive page, so the Recorder's
    // OnCreated is held back until page is switched on.
    Node* deep = Node::Create("deep", Node::Create("inner", page));
    deep->AddComponent<Recorder>();
    shown->AddComponent<Recorder>();
    TakeLog();

    // The root's switch reaches shown but stops at page, whose own flag is off.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_THAT(TakeLog(), ElementsAre("shown.OnDisabled", "shown.OnEnabled"));
    EXPECT_FALSE(deep->activeInHierarchy());

    // Moved while off, in and out of the scene, and back under a live parent: still off.
    auto detached = Node::CreateDetached("detached");
    page->SetParent(detached.get());
    page->SetParent(shown);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(deep->activeInHierarchy());

    // This was the one flag still off between deep and the root, so the OnCreated held back since
    // AddComponent runs now, followed by OnEnabled.
    page->SetActive(true);
    EXPECT_TRUE(deep->activeInHierarchy());
    EXPECT_THAT(TakeLog(), ElementsAre("deep.OnCreated", "deep.OnEnabled"));
    // Page now hangs under shown, so shown is told before deep.
    root->SetActive(false);
    EXPECT_FALSE(deep->activeInHierarchy());
    EXPECT_THAT(TakeLog(), ElementsAre("shown.OnDisabled", "deep.OnDisabled"));
}

TEST_F(HierarchyTest, DisabledBehaviourIsCreatedButNotStarted) {
    Node* n = Node::Create("n");
    // The node is off while the Recorder is added, so that setEnabled(false) comes before any
    // hook. On an active node, AddComponent would already have logged OnEnabled.
    n->SetActive(false);
    auto* r = n->AddComponent<Recorder>();
    r->setEnabled(false);
    // OnCreated depends on the node being active; OnEnabled, OnStart and OnUpdate also need the
    // behaviour's own flag.
    n->SetActive(true);
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("n.OnCreated"));
    r->setEnabled(true);
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("n.OnEnabled", "n.OnStart", "n.OnUpdate"));
}

TEST_F(HierarchyTest, ActiveInHierarchyAndSearches) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a);
    Node* c = Node::Create("c", b);
    auto* rc = c->AddComponent<Recorder>();
    auto* ra = a->AddComponent<Recorder>();
    // Turns off b and, through it, c, while c keeps its own flag. The searches below go by the
    // state in the hierarchy, not by that flag.
    b->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), ra);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), ra);  // skips the inactive nodes on the way
    // With inactive nodes allowed, the search starts at c itself and finds its own Recorder before
    // reaching a.
    EXPECT_EQ(c->GetComponentInParent<Recorder>(true), rc);
    EXPECT_EQ(c->GetComponentsInParent<Recorder>(true).size(), 2u);
    EXPECT_EQ(a->Find("b/c"), c);
    EXPECT_EQ(c->Find("../.."), a);
    EXPECT_EQ(a->Find("b/x"), nullptr);
    EXPECT_EQ(c->path(), "a/b/c");
    EXPECT_EQ(SceneManager::instance().FindNode("a/b/c"), c);
    EXPECT_TRUE(c->IsChildOf(*a));
    EXPECT_FALSE(a->IsChildOf(*c));
}

TEST_F(HierarchyTest, SiblingOrder) {
    Node* p = Node::Create("p");
    for (auto n : {"a", "b", "c", "d"}) Node::Create(n, p);
    auto names = [p] {
        std::string s;
        for (Node* c : p->children()) s += c->name();
        return s;
    };
    p->child(3)->SetAsFirstSibling();
    EXPECT_EQ(names(), "dabc");
    // The index counts in the list without the moved node: taking d out of "dabc" leaves "abc",
    // and putting it in at 2 gives "abdc".
    p->child(0)->SetSiblingIndex(2);
    EXPECT_EQ(names(), "abdc");
    p->child(0)->SetAsLastSibling();
    EXPECT_EQ(names(), "bdca");
    EXPECT_EQ(p->Find("c")->siblingIndex(), 2);
    EXPECT_THROW(p->child(4), IndexOutOfRangeException);
}

// The scene's structure stamp moves only when the order or a layer really changes: everything that
// sorts or re-reads the hierarchy keys on it.
TEST_F(HierarchyTest, PuttingANodeWhereItStandsMarksNoStructureChange) {
    Node* p = Node::Create("p");
    for (auto n : {"a", "b", "c", "d", "gone"}) Node::Create(n, p);
    Destroy(p->child(4));  // still in the list until the frame ends, after every live child
    auto names = [p] {
        std::string s;
        for (Node* c : p->children()) s += c->name();
        return s;
    };
    // The cases share one tree, so each starts from the order the one before it left, and
    // reordering the table changes what it tests.
    struct Case {
        const char* node;
        int index;
        bool moves;
        const char* order;
    };
    // Indexes out of range are clamped: -3 acts as 0 and INT_MAX as the end. Sending b to 0 turns
    // "abcd" into "bacd", and b to 1 turns it back.
    for (const Case& c : {Case{"a", 0, false, "abcd"}, Case{"a", -3, false, "abcd"}, Case{"c", 2, false, "abcd"},
                          Case{"b", 0, true, "bacd"}, Case{"b", 1, true, "abcd"},
                          // The last live child sent to the end goes past the one destroyed.
                          Case{"d", 3, true, "abcd"}, Case{"d", 4, false, "abcd"}, Case{"d", INT_MAX, false, "abcd"},
                          Case{"a", 2, true, "bcad"}}) {
        SCOPED_TRACE(std::string(c.node) + " to " + std::to_string(c.index));
        // Read again for each case, so that only the one SetSiblingIndex call can account for a
        // difference.
        const uint64_t stamp = SceneManager::instance().structureStamp();
        p->Find(c.node)->SetSiblingIndex(c.index);
        EXPECT_EQ(names(), c.order);
        EXPECT_EQ(SceneManager::instance().structureStamp() != stamp, c.moves);
    }
    Node* a = p->Find("a");
    a->setLayer(5);
    // Taken after the first setLayer(5), which may itself move the stamp; the second call sets the
    // value already there and must not.
    uint64_t stamp = SceneManager::instance().structureStamp();
    a->setLayer(5);
    EXPECT_EQ(SceneManager::instance().structureStamp(), stamp);
    a->setLayer(6);
    EXPECT_NE(SceneManager::instance().structureStamp(), stamp);
    EXPECT_EQ(a->layer(), 6);
}

TEST_F(HierarchyTest, SetParentRefusesCyclesAndMovesBetweenScenes) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a);
    {
        ExpectErrors e("under itself");
        // Refused with a logged error, and both parent links stay as they were. Carried out, it
        // would leave a and b as each other's ancestors, and any walk up the tree would never end.
        a->SetParent(b);
    }
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), nullptr);

    Scene& other = SceneManager::instance().CreateScene("other");
    Node* c = Node::Create("c");
    SceneManager::instance().MoveNodeToScene(*c, other);
    // A node takes on the scene of its new parent, so b leaves the scene where a stays.
    b->SetParent(c);
    EXPECT_EQ(b->scene(), &other);
    b->SetParent(nullptr);
    EXPECT_EQ(b->scene(), &other);  // becomes a root of the scene it is in
    // The two roots are c, moved here by itself, and b, just cut loose from c.
    EXPECT_EQ(other.rootCount(), 2u);
}

TEST_F(HierarchyTest, ReplacingTheTransformKeepsLocalValuesAndChildren) {
    Node* n = Node::Create("n");
    Node::Create("kid", n);
    // Three different numbers, so that a mixed-up axis in the copy would show.
    n->transform().setLocalPosition({1, 2, 3});
    // A subclass of Transform with nothing of its own stands in for a UI transform.
    Transform& t = n->ReplaceTransform(Transform::StaticType());
    EXPECT_EQ(&t, &n->transform());
    EXPECT_EQ(n->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(n->childCount(), 1u);
}

TEST_F(HierarchyTest, UnloadingAndResettingRunDestroyHooks) {
    auto& m = SceneManager::instance();
    Scene& extra = m.CreateScene("extra");
    Node* n = Node::Create("n");
    n->AddComponent<Recorder>();
    m.MoveNodeToScene(*n, extra);
    TakeLog();
    // The hooks run inside this call, with no Frame needed, and OnDisabled comes before
    // OnDestroyed.
    EXPECT_TRUE(m.UnloadScene(extra));
    EXPECT_THAT(TakeLog(), ElementsAre("n.OnDisabled", "n.OnDestroyed"));
    EXPECT_EQ(m.sceneCount(), 1u);
}

TEST_F(HierarchyTest, DontDestroyOnLoadKeepsNodesAcrossSingleLoads) {
    auto& m = SceneManager::instance();
    Node* kept = Node::Create("kept");
    m.DontDestroyOnLoad(*kept);
    EXPECT_EQ(m.FindNode("kept"), kept);
    // A node marked to be kept can still be found by name, but Reset removes it like the rest.
    m.Reset();
    EXPECT_EQ(m.FindNode("kept"), nullptr);
}

TEST_F(HierarchyTest, MovingIntoADetachedTreeDisables) {
    auto tree = Node::CreateDetached("tree");
    Node* live = Node::Create("live");
    live->AddComponent<Recorder>();
    TakeLog();
    live->SetParent(tree.get());
    EXPECT_TRUE(live->isDetached());
    // OnParentChanged comes before the change of state it causes, both on the way out and on the
    // way back in.
    EXPECT_THAT(TakeLog(), ElementsAre("live.OnParentChanged", "live.OnDisabled"));
    Frame();
    EXPECT_TRUE(TakeLog().empty());
    live->SetParent(nullptr);  // back into the active scene
    EXPECT_THAT(TakeLog(), ElementsAre("live.OnParentChanged", "live.OnEnabled"));
}

TEST_F(HierarchyTest, StaticResetStartsTheSceneOver) {
    Node* n = Node::Create("n");
    n->AddComponent<Recorder>();
    Frame();
    Layers::SetName(8, "Cards");
    TakeLog();
    // Runs the destroy hooks at once, empties the scene, sets the frame count to zero and puts the
    // layer names back: "Cards" is gone while "UI" is at 5 as before.
    StaticReset::RunAll();
    EXPECT_THAT(TakeLog(), ElementsAre("n.OnDisabled", "n.OnDestroyed"));
    EXPECT_EQ(SceneManager::instance().nodeCount(), 0u);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Layers::NameToLayer("Cards"), -1);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
}

TEST_F(HierarchyTest, TheMiniGamesLayerIsNamedFromTheStartAndUnknownNamesMaskNothing) {
    EXPECT_EQ(Layers::NameToLayer("MiniGames"), 9);
    Layers::SetName(9, "");
    StaticReset::RunAll();
    EXPECT_EQ(Layers::NameToLayer("MiniGames"), 9);
    // Each name gives the bit of its layer, so layers 9 and 8 make 512 + 256 = 768.
    EXPECT_EQ(Layers::GetMask({"MiniGames", "Card3D"}), (1u << 9) | (1u << 8));
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
    // An unknown name has index -1, which is no valid shift, so it adds no bit.
    EXPECT_EQ(Layers::GetMask({"Nowhere"}), 0u);
}

namespace {
// Has no tie to Object or Behaviour and no REFLECT line, so a query for it must find the component
// by its interface alone.
struct Tappable {
    virtual ~Tappable() = default;
};
// A registered subclass that also implements an interface.
class TappableRecorder : public Recorder, public Tappable {
    CORVANE_OBJECT(TappableRecorder, Recorder)
};
}  // namespace
REFLECT(TappableRecorder) {}

TEST_F(HierarchyTest, ComponentQueriesFindSubclassesAndInterfaces) {
    Node* n = Node::Create("n");
    auto* tappable = n->AddComponent<TappableRecorder>();
    Node* m = Node::Create("m", n);
    EXPECT_EQ(n->GetComponent<Recorder>(), tappable);
    EXPECT_EQ(n->GetComponent<Behaviour>(), tappable);
    // Tappable is the second base, so its part of the object need not start where the object does;
    // the query must return the adjusted pointer.
    EXPECT_EQ(n->GetComponent<Tappable>(), static_cast<Tappable*>(tappable));
    EXPECT_EQ(n->GetComponent<Holder>(), nullptr);
    EXPECT_EQ(m->GetComponentInParent<TappableRecorder>(), tappable);
    EXPECT_EQ(n->GetComponentsInChildren<Tappable>().size(), 1u);
    // The registry's answer and the language's agree for every registered component class.
    for (const TypeInfo* a : TypeInfo::All()) {
        // Abstract classes are left out because the next step makes an object of each class.
        if (a->isStruct() || a->isAbstract() || !a->isComponent()) continue;
        std::unique_ptr<Object> obj = a->Create();
        // Checks both answers for every pair. A StepperLeaf must cast to Stepper, its base, and
        // must give null for LateOnly, to which it is unrelated.
        for (const TypeInfo* b : TypeInfo::All())
            if (!b->isStruct() && b->isComponent())
                EXPECT_EQ(b->Cast(obj.get()) != nullptr, a->IsA(*b)) << a->name() << " as " << b->name();
    }
}

namespace {
// Uses the same "node.hook" form as Recorder, so one expected list can hold entries from both.
void Note(Behaviour& b, const char* hook) { HookLog().push_back(b.node().name() + "." + hook); }
// Behaviours that give the per-frame hooks a body in different ways, and one that gives none.
class Quiet : public Behaviour {
    CORVANE_OBJECT(Quiet, Behaviour)
};
class LateOnly : public Behaviour {
    CORVANE_OBJECT(LateOnly, Behaviour)
  protected:
    void OnLateUpdate() override { Note(*this, "OnLateUpdate"); }
};
class Stepper : public Behaviour {
    CORVANE_OBJECT(Stepper, Behaviour)
  protected:
    void OnUpdate() override { Note(*this, "OnUpdate"); }
};
// Its hook comes from the class above it.
class StepperLeaf : public Stepper {
    CORVANE_OBJECT(StepperLeaf, Stepper)
};
// Behaviour is its second base, so its Behaviour part stands apart from the object's start.
class TappableAll : public Tappable, public Behaviour {
    CORVANE_OBJECT(TappableAll, Behaviour)
  protected:
    void OnUpdate() override { Note(*this, "OnUpdate"); }
    void OnLateUpdate() override { Note(*this, "OnLateUpdate"); }
    // Frame does not log this hook in the test below; it appears when SendBeforeRender is called
    // with a camera.
    void OnBeforeRender(Camera&) override { Note(*this, "OnBeforeRender"); }
};
}  // namespace
REFLECT(Quiet) {}
REFLECT(LateOnly) {}
REFLECT(Stepper) {}
REFLECT(StepperLeaf) {}
REFLECT(TappableAll) {}

TEST_F(HierarchyTest, FrameHooksReachEveryClassThatGivesThemABodyInTheOrderTheyWentOn) {
    Node* a = Node::Create("a");
    a->AddComponent<Recorder>();
    Node::Create("b")->AddComponent<Quiet>();
    auto* late = Node::Create("c")->AddComponent<LateOnly>();
    Node::Create("d")->AddComponent<StepperLeaf>();
    auto* all = Node::Create("e")->AddComponent<TappableAll>();
    Node::Create("f")->AddComponent<Stepper>();
    auto* camera = Node::Create("camera")->AddComponent<Camera>();
    // Quiet and the Camera log nothing but still count as active, which makes seven.
    EXPECT_EQ(SceneManager::instance().activeBehaviourCount(), 7u);
    TakeLog();

    Frame();
    // All updates finish before the first late update. Node b is missing because Quiet overrides
    // no hook.
    EXPECT_THAT(TakeLog(), ElementsAre("a.OnStart", "a.OnUpdate", "d.OnUpdate", "e.OnUpdate", "f.OnUpdate",
                                       "c.OnLateUpdate", "e.OnLateUpdate"));
    SceneManager::instance().SendBeforeRender(*camera);
    EXPECT_THAT(TakeLog(), ElementsAre("e.OnBeforeRender"));

    // Off and on again, a behaviour goes to the end of each walk it takes part in, and only those.
    a->SetActive(false);
    late->setEnabled(false);
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("a.OnDisabled", "d.OnUpdate", "e.OnUpdate", "f.OnUpdate", "e.OnLateUpdate"));
    a->SetActive(true);
    late->setEnabled(true);
    Frame();
    // Node a moves from first to last among the updates, and c drops behind e among the late
    // updates; d, e and f keep their places. OnStart does not run again for a.
    EXPECT_THAT(TakeLog(), ElementsAre("a.OnEnabled", "d.OnUpdate", "e.OnUpdate", "f.OnUpdate", "a.OnUpdate",
                                       "e.OnLateUpdate", "c.OnLateUpdate"));

    // A destroyed one leaves every walk, and the others go on in order.
    Destroy(&all->node());
    // Node e is already left out of this frame's walks, though Destroy was called only just before
    // it.
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("d.OnUpdate", "f.OnUpdate", "a.OnUpdate", "c.OnLateUpdate"));
    SceneManager::instance().SendBeforeRender(*camera);
    EXPECT_TRUE(TakeLog().empty());
    // Seven less the destroyed TappableAll.
    EXPECT_EQ(SceneManager::instance().activeBehaviourCount(), 6u);
}
