/*
 * Checks what destroying a node or component means for references, hooks, memory, callbacks and
 * routines. A Ref reads as dead at once, while the object's memory lasts until the end of the
 * frame; Destroy leaves the hooks for that moment too, and DestroyImmediate runs them inside the
 * call. Many tests therefore look at the state twice, before and after Frame. Several destroy or
 * move objects from inside their own hooks, through Recorder's onHook, to show that each hook
 * still runs just once.
 */
#include "SceneTestKit.h"
#include "engine/base/Task.h"
#include "support/Testing.h"

using ::testing::ElementsAre;

namespace {
// Under an active parent, or none, AddComponent logs OnCreated and OnEnabled right here, so
// callers that compare the whole log empty it first.
Recorder* MakeRecorder(const std::string& name, Node* parent = nullptr) {
    return Node::Create(name, parent)->AddComponent<Recorder>();
}
}  // namespace

class LifetimeTest : public SceneTest {};

TEST_F(LifetimeTest, DestroyEndsLifeAtOnceAndRunsHooksAtEndOfFrame) {
    Recorder* r = MakeRecorder("a");
    Ref<Recorder> ref(r);
    Ref<Node> node(&r->node());
    TakeLog();
    Destroy(node);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(node);
    // Going through a dead Ref throws, even though the memory behind it has not been freed yet.
    EXPECT_THROW(ref->updates++, NullReferenceException);
    EXPECT_TRUE(TakeLog().empty());  // hooks wait for the end of the frame
    EXPECT_EQ(SceneManager::instance().activeScene().rootCount(), 0u);
    Frame();
    EXPECT_THAT(TakeLog(), ElementsAre("a.OnDisabled", "a.OnDestroyed"));
}

TEST_F(LifetimeTest, DestroyImmediateRunsHooksNowAndKeepsMemoryUntilEndOfFrame) {
    Recorder* r = MakeRecorder("a");
    TakeLog();
    DestroyImmediate(&r->node());
    EXPECT_THAT(TakeLog(), ElementsAre("a.OnDisabled", "a.OnDestroyed"));
    // Reads through the raw pointer on purpose, as a Ref would throw by now.
    EXPECT_EQ(r->node().name(), "a");  // still readable in this call (the sanitizers check)
    Frame();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LifetimeTest, DestroyInsideItsOwnCallbackIsSafe) {
    Recorder* r = MakeRecorder("self");
    r->onHook = [](Recorder& self, const std::string& hook) {
        if (hook != "OnUpdate") return;
        DestroyImmediate(&self.node());
        self.updates += 100;    // `this` stays valid for the rest of the call
        Destroy(&self.node());  // a second destroy is ignored
    };
    Frame();
    Frame();
    EXPECT_EQ(SceneManager::instance().activeScene().rootCount(), 0u);
    // Counts in the whole log, which this test never empties, so a repeat in either frame would
    // show.
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "self.OnDestroyed"), 1);
}

TEST_F(LifetimeTest, CallbacksOnDestroyedOwnersDoNothing) {
    Recorder* r = MakeRecorder("owner");
    int calls = 0;
    // The delegate is bound to r as its owner, and the owner's life decides whether the lambda
    // runs.
    Delegate<void()> d(r, [&calls] { ++calls; });
    Multicast<void()> event;
    event += d;
    Event<> pressed;
    pressed.AddListener(d);
    event();
    pressed.Invoke();
    EXPECT_EQ(calls, 2);
    Destroy(&r->node());
    // The owner is dead but not yet freed here; the call after Frame covers the time when its
    // memory is gone.
    event();
    pressed.Invoke();
    Frame();
    event();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.count(), 0u);
}

TEST_F(LifetimeTest, DestroyWhileWalkingChildren) {
    Node* parent = Node::Create("parent");
    for (int i = 0; i < 5; ++i) MakeRecorder("c" + std::to_string(i), parent);
    TakeLog();
    int seen = 0;
    for (Node* child : parent->children()) {
        ++seen;
        if (child->name() == "c1") DestroyImmediate(child);
        if (child->name() == "c3") Destroy(child);
        // At c0 this destroys the last child, c4, before the walk gets there. The walk still
        // visits it, so five are seen; with c1 and c3 gone as well, c0 and c2 remain.
        if (child->name() == "c0") Destroy(parent->child(parent->childCount() - 1));
    }
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(parent->childCount(), 2u);  // destroyed children leave every query at once
    Frame();
    std::vector<std::string> names;
    for (Node* c : parent->children()) names.push_back(c->name());
    EXPECT_THAT(names, ElementsAre("c0", "c2"));
}

TEST_F(LifetimeTest, DestroyingAParentInAChildsHookAndTheReverse) {
    Node* parent = Node::Create("parent");
    Recorder* child = MakeRecorder("child", parent);
    Recorder* other = MakeRecorder("other", parent);
    child->onHook = [parent](Recorder&, const std::string& hook) {
        // Destroys the parent while its child is still inside OnDisabled, so the teardown comes
        // back to an object whose hook has not returned.
        if (hook == "OnDisabled") DestroyImmediate(parent);
    };
    other->onHook = [](Recorder& self, const std::string& hook) {
        // Asks again for a node already being destroyed; this must neither repeat the hook nor
        // queue the node a second time.
        if (hook == "OnDestroyed") Destroy(&self.node());
    };
    child->setEnabled(false);
    Frame();
    EXPECT_EQ(SceneManager::instance().nodeCount(), 0u);
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "other.OnDestroyed"), 1);
}

TEST_F(LifetimeTest, ReparentingDuringHooks) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    b->SetActive(false);
    Node* moving = Node::Create("moving", a);
    auto* r = moving->AddComponent<Recorder>();
    // Moving under an inactive parent inside OnEnabled disables it again at once.
    r->onHook = [b](Recorder& self, const std::string& hook) {
        if (hook == "OnEnabled") self.node().SetParent(b);
        // Drops the callback after one move, so the OnEnabled that follows when b is turned on
        // does not set the parent again.
        if (hook == "OnParentChanged") self.onHook = nullptr;
    };
    // The first OnEnabled ran in AddComponent, before onHook was set, so the behaviour is turned
    // off and on to get another.
    r->setEnabled(false);
    TakeLog();
    r->setEnabled(true);
    EXPECT_THAT(TakeLog(), ElementsAre("moving.OnEnabled", "moving.OnParentChanged", "moving.OnDisabled"));
    EXPECT_EQ(moving->parent(), b);
    // The behaviour's own flag is on, but its node now sits under the inactive b.
    EXPECT_FALSE(r->isActiveAndEnabled());
    b->SetActive(true);
    EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(LifetimeTest, DelayedDestroyWaitsForGameTime) {
    Node* n = Node::Create("later");
    Destroy(n, 0.5f);
    // Twenty frames of 0.02 make 0.4 seconds, short of the 0.5 asked for; the next twenty bring it
    // to 0.8.
    for (int i = 0; i < 20; ++i) Frame(0.02);
    EXPECT_TRUE(Ref<Node>(n));
    for (int i = 0; i < 20; ++i) Frame(0.02);
    EXPECT_EQ(SceneManager::instance().nodeCount(), 0u);
}

TEST_F(LifetimeTest, TransformCannotBeDestroyedAlone) {
    Node* n = Node::Create("n");
    {
        ExpectErrors e("A Transform cannot be destroyed");
        Destroy(&n->transform());
    }
    EXPECT_TRUE(Ref<Transform>(&n->transform()));
}

namespace {
// Never ends by itself, so only its owner can stop it. It counts before the first wait, and the
// counter must outlive the routine.
Task CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}
}  // namespace

TEST_F(LifetimeTest, RoutinesStopWhenDisabledOrDestroyed) {
    Recorder* r = MakeRecorder("runner");
    int frames = 0;
    TaskHandle h = r->StartRoutine(CountFrames(&frames));
    EXPECT_EQ(frames, 1);  // the first step runs inside the call
    Frame();
    Frame();
    EXPECT_EQ(frames, 3);
    r->setEnabled(false);
    Frame();
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(r->IsRoutineRunning(h));
    // Enabling does not bring the old routine back: the count goes from 3 to 4 through the first
    // step of the new one alone.
    r->setEnabled(true);
    r->StartRoutine(CountFrames(&frames));
    Destroy(&r->node());
    Frame();
    Frame();
    EXPECT_EQ(frames, 4);
}

namespace {
enum class Where { Root, Child, Kept };
enum class How { Deferred, Immediate };
enum class What { Node, Component };
// One way of leaving the scene; the test runs all 3 x 2 x 2 = 12 combinations.
struct EarlyDestroyCase {
    Where where;
    How how;
    What what;
};
}  // namespace

// A view that leaves the scene from its own creation hook, with the scene then reset before any
// frame has freed it: the reset must neither touch freed memory nor skip or repeat the hooks.
TEST_F(LifetimeTest, DestroyedFromItsCreationHookThenResetBeforeAFrame) {
    for (Where where : {Where::Root, Where::Child, Where::Kept})
        for (How how : {How::Deferred, How::Immediate})
            for (What what : {What::Node, What::Component}) {
                SCOPED_TRACE(testing::Message()
                             << "where " << int(where) << " how " << int(how) << " what " << int(what));
                SceneManager::instance().Reset();
                // Comes after Reset, which may log destroy hooks of nodes left from the previous
                // round and so upset the counts.
                HookLog().clear();
                Node* parent = where == Where::Child ? Node::Create("parent") : nullptr;
                Node* n = Node::Create("early", parent);
                if (where == Where::Kept) SceneManager::instance().DontDestroyOnLoad(*n);
                Recorder* sibling = MakeRecorder("sibling", parent);
                if (where == Where::Kept) SceneManager::instance().DontDestroyOnLoad(sibling->node());
                // Keeps OnCreated back until onHook is set; on an active node it would run inside
                // AddComponent, too early to be caught.
                n->SetActive(false);
                auto* r = n->AddComponent<Recorder>();
                r->onHook = [how, what](Recorder& self, const std::string& hook) {
                    if (hook != "OnCreated") return;
                    // The cast gives both branches a common type, since Node and Recorder pointers
                    // do not convert to each other.
                    Object* target = what == What::Node ? static_cast<Object*>(&self.node()) : &self;
                    how == How::Deferred ? Destroy(target) : DestroyImmediate(target);
                };
                n->SetActive(true);
                Ref<Recorder> ref(r);
                EXPECT_FALSE(ref);
                EXPECT_EQ(r->node().name(), "early") << "still readable in this frame";
                // Adds a node in the middle of the reset, which must be cleared away too for the
                // count to end at zero.
                sibling->onHook = [](Recorder&, const std::string& hook) {
                    if (hook == "OnDestroyed") Node::Create("made while resetting");
                };
                SceneManager::instance().Reset();
                // One in all, whether the hook ran inside DestroyImmediate or was left for Reset
                // to run.
                EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "early.OnDestroyed"), 1);
                EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "sibling.OnDestroyed"), 1);
                EXPECT_EQ(SceneManager::instance().nodeCount(), 0u) << "a reset starts from nothing";
                // Lets anything still queued for the destroyed objects come up before the next
                // round.
                Frame();
            }
}
