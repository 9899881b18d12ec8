/*
 * Keeps the loaded scenes in a list, plus one separate scene that survives single loads, and
 * drives their behaviours through the phases of each frame. Behaviours enter by Register and leave
 * by Unregister; a started flag holds back their updates until RunStarts has reached them.
 * Destruction takes two steps: RetireQueued runs hooks and moves objects into a graveyard, and
 * FreeGraveyard deletes them later, along with unloaded scenes. Hooks may add, remove or destroy
 * while a walk is under way, so the walks rely on copies, indexes and null slots.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/base/StaticReset.h"
#include "engine/base/Task.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

// ---- Scene

Scene::Scene(std::string name, std::string path, int handle)
    : name_(std::move(name)), path_(std::move(path)), handle_(handle) {}

Scene::~Scene() = default;

// Returns a copy without the destroyed roots, so a caller may add or destroy roots while it walks
// the result.
std::vector<Node*> Scene::rootNodes() const {
    std::vector<Node*> out;
    for (auto& n : roots_)
        if (n->isAlive()) out.push_back(n.get());
    return out;
}

size_t Scene::rootCount() const {
    size_t n = 0;
    for (auto& r : roots_) n += r->isAlive();
    return n;
}

// For "Canvas/Popup" the slash is at 6: the root must be named "Canvas", and "Popup" is looked up
// inside it. Root names may repeat, so a root that lacks the rest of the path does not end the
// search.
Node* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (!r->isAlive() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

// Takes ownership of the tree. While a builder fills a scene, loaded_ is still false and the root
// is only stored; LoadScene sets its scene and activates it later. In a loaded scene both happen
// here at once.
Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    if (!node) return nullptr;
    if (node->scene_ || node->parent_) throw InvalidOperationException("AddRoot takes a detached tree");
    Node* n = node.get();
    roots_.push_back(std::move(node));
    if (loaded_) {
        n->SetSceneRecursive(this);
        n->transform().InvalidateWorld();
        NodeAccess::ActivateTree(*n);
    }
    return n;
}

// ---- SceneManager

namespace {
// A static inside a function is made on first use, so static registrations in other source files
// can call in whatever the order of initialisation.
SceneManager::SceneBuilder& builder() {
    static SceneManager::SceneBuilder b;
    return b;
}

// Cuts folders first and the extension second, so a dot in a folder does not matter: "a.b/Main"
// gives "Main". Only the last dot counts: "scenes/Main.v2.x" gives "Main.v2".
std::string SceneNameOf(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (size_t dot = name.find_last_of('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

// The calls stay in the list after they ran; done alone decides whether a load runs them.
struct BeforeFirstLoad {
    std::vector<std::function<void()>> calls;
    bool done = false;
};
BeforeFirstLoad& beforeFirstLoad() {
    static BeforeFirstLoad b;
    return b;
}

void DestroyRoots(Scene& scene) {
    // Hooks may make new roots in the scene as it goes; they go too, for a few rounds, so that a
    // hook that always makes one cannot hold the teardown.
    for (int round = 0; round < 4; ++round) {
        std::vector<Node*> roots = scene.rootNodes();
        if (roots.empty()) return;
        for (Node* n : roots) DestroyImmediate(n);
    }
}

// due is on the clock of Time::time(), not in real seconds. An entry whose target has become null
// is skipped.
struct DelayedDestroy {
    Ref<Object> target;
    double due;
};
}  // namespace

struct SceneManager::State {
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;  // DontDestroyOnLoad
    // Null for a while when a single load or Reset has taken the last scene away; both set it
    // again before they return.
    Scene* active = nullptr;
    // Reset does not set this back, so an old handle cannot come to mean a newer scene.
    int nextHandle = 1;

    /// Behaviours in the order they went on; null slots are compacted later.
    struct List {
        // Names the index field of Behaviour that this list keeps, so one type serves every list.
        // For a listed behaviour items[b.*slot] is &b; a negative slot means it is not in this
        // list.
        int32_t Behaviour::*slot;
        std::vector<Behaviour*> items;
        size_t holes = 0;

        void Add(Behaviour& b) {
            if (b.*slot >= 0) return;
            b.*slot = static_cast<int32_t>(items.size());
            items.push_back(&b);
        }
        // Leaves a null in place, so the other entries keep their indexes and a walk in progress
        // neither skips nor repeats one. The result tells Unregister whether anything was taken
        // out.
        bool Remove(Behaviour& b) {
            const int32_t at = b.*slot;
            if (at < 0) return false;
            items[static_cast<size_t>(at)] = nullptr;
            b.*slot = -1;
            ++holes;
            return true;
        }
        // Closes the gaps and keeps the order: [A, null, C] becomes [A, C], and C's slot goes from
        // 2 to 1. w never passes the read position, so no entry is overwritten before it is read.
        void Compact() {
            if (holes == 0) return;
            size_t w = 0;
            for (Behaviour* b : items) {
                if (!b) continue;
                b->*slot = static_cast<int32_t>(w);
                items[w++] = b;
            }
            items.resize(w);
            holes = 0;
        }
        // Slots go back to -1 so that a later Remove finds nothing to do instead of indexing an
        // emptied vector.
        void Clear() {
            for (Behaviour* b : items)
                if (b) b->*slot = -1;
            items.clear();
            holes = 0;
        }
    };
    // Every behaviour that is active and enabled (for the broadcasts), and those of them whose class
    // gives the per-frame hooks a body: most give none, and the frame need not visit them.
    List behaviours{&Behaviour::listIndex_};
    List updates{&Behaviour::updateIndex_};
    List lateUpdates{&Behaviour::lateUpdateIndex_};
    List beforeRenders{&Behaviour::beforeRenderIndex_};
    size_t liveBehaviours = 0;
    int iterating = 0;
    std::vector<Ref<Behaviour>> toStart;

    std::vector<Object*> destroyQueue;
    std::vector<DelayedDestroy> delayed;
    std::vector<std::unique_ptr<Object>> graveyard;
    // Holds unloaded scenes until FreeGraveyard, so a reference the caller still has does not
    // dangle as soon as UnloadNow returns.
    std::vector<std::unique_ptr<Scene>> deadScenes;
    std::vector<Shared<SceneOperation>> operations;

    TaskScheduler scheduler;

    /// Runs the hooks of destroyed objects and takes them out of the tree, into the graveyard.
    void RetireQueued();
};

SceneManager& SceneManager::instance() {
    static SceneManager m;
    static StaticReset::Registration reset{[] { SceneManager::instance().Reset(); }};
    return m;
}

SceneManager::SceneManager() : s_(std::make_unique<State>()) {
    s_->scenes.push_back(std::unique_ptr<Scene>(new Scene("Untitled", "", s_->nextHandle++)));
    s_->scenes.back()->loaded_ = true;
    s_->active = s_->scenes.back().get();
}

SceneManager::~SceneManager() {
    // At process exit: free without hooks, and without behaviours reaching back into a list that
    // is going away.
    s_->scheduler.StopAll();
    for (State::List* list : {&s_->behaviours, &s_->updates, &s_->lateUpdates, &s_->beforeRenders}) list->Clear();
    s_->graveyard.clear();
    s_->deadScenes.clear();
    s_->persistent.reset();
    s_->scenes.clear();
}

void SceneManager::SetSceneBuilder(SceneBuilder b) { builder() = std::move(b); }

void SceneManager::AddBeforeFirstSceneLoad(std::function<void()> fn) {
    beforeFirstLoad().calls.push_back(std::move(fn));
}

TaskScheduler& SceneManager::scheduler() { return s_->scheduler; }

Scene& SceneManager::activeScene() { return *s_->active; }

void SceneManager::SetActiveScene(Scene& scene) {
    // The kept scene is refused, as new root nodes would then land in it and outlast single loads.
    if (&scene == s_->active || !scene.loaded_ || &scene == s_->persistent.get()) return;
    Scene* old = s_->active;
    s_->active = &scene;
    activeSceneChanged(old, scene);
}

// Leaves the active scene as it is; a caller that wants the new one active sets it, as Reset does.
Scene& SceneManager::CreateScene(std::string name) {
    auto scene = std::unique_ptr<Scene>(new Scene(std::move(name), "", s_->nextHandle++));
    scene->loaded_ = true;
    s_->scenes.push_back(std::move(scene));
    return *s_->scenes.back();
}

size_t SceneManager::sceneCount() const { return s_->scenes.size(); }

Scene& SceneManager::GetSceneAt(size_t index) const {
    if (index >= s_->scenes.size()) throw IndexOutOfRangeException("No scene at that index");
    return *s_->scenes[index];
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : s_->scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) const {
    for (auto& s : s_->scenes)
        if (s->path() == path) return s.get();
    return nullptr;
}

// Loaded scenes are searched in list order and the kept scene last, so a node in a loaded scene
// hides one with the same path in the kept scene.
Node* SceneManager::FindNode(std::string_view path) const {
    for (auto& s : s_->scenes)
        if (Node* n = s->Find(path)) return n;
    if (s_->persistent)
        if (Node* n = s_->persistent->Find(path)) return n;
    return nullptr;
}

// Does nothing for a child, a destroyed node, a node already there or one in no scene.
// ActivateTree is not called again: the tree changes its owner and its scene pointer.
void SceneManager::MoveNodeToScene(Node& node, Scene& scene) {
    if (node.parent() || node.isDestroyed() || node.scene() == &scene || !node.scene()) return;
    auto owned = NodeAccess::Detach(node);
    if (!owned) return;
    std::unique_ptr<Node> n(static_cast<Node*>(owned.release()));
    n->SetSceneRecursive(&scene);
    scene.roots_.push_back(std::move(n));
    MarkStructureChanged();
}

// A child is accepted, but its whole tree moves, since MoveNodeToScene takes roots only. The kept
// scene stays outside the scenes list, so a single load does not unload it and sceneCount() leaves
// it out.
void SceneManager::DontDestroyOnLoad(Node& node) {
    Node* root = node.root();
    if (!s_->persistent) {
        s_->persistent = std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", "", s_->nextHandle++));
        s_->persistent->loaded_ = true;
    }
    MoveNodeToScene(*root, *s_->persistent);
}

Scene* SceneManager::LoadScene(std::string_view path, LoadSceneMode mode) {
    if (!builder()) {
        Log::Error("Cannot load the scene " + std::string(path) + ": no content loader is installed");
        return nullptr;
    }
    if (auto& first = beforeFirstLoad(); !first.done) {
        // Set before the calls run, so that a call which itself loads a scene does not start them
        // all again. It stays set even if this load then fails.
        first.done = true;
        for (auto& fn : first.calls) Guarded("before the first scene loads", fn);
    }
    auto scene = std::unique_ptr<Scene>(new Scene(SceneNameOf(path), std::string(path), s_->nextHandle++));
    try {
        // A throw here leaves the loaded scenes as they were: the half-filled scene is in no list
        // yet and is freed with its unique_ptr.
        builder()(*scene, path);
    } catch (const std::exception& e) {
        Log::Error("Cannot load the scene " + std::string(path) + ": " + e.what());
        return nullptr;
    }
    // Built detached, so nothing ran yet; a single load unloads the others only now that it succeeded.
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : s_->scenes) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(*s, true);
    }
    Scene* raw = scene.get();
    std::vector<std::unique_ptr<Node>> pending = std::move(raw->roots_);
    raw->roots_.clear();
    raw->loaded_ = true;
    s_->scenes.push_back(std::move(scene));
    Scene* oldActive = s_->active;
    if (mode == LoadSceneMode::Single || !s_->active) s_->active = raw;
    // Every root is in the scene before any hook runs, so that OnCreated may look across roots.
    for (auto& n : pending) {
        n->SetSceneRecursive(raw);
        n->transform().InvalidateWorld();
        raw->roots_.push_back(std::move(n));
    }
    // rootNodes() gives a copy, as a hook may add roots. The second isAlive test is for a root
    // that an earlier root's hook destroyed.
    for (Node* n : raw->rootNodes())
        if (n->isAlive()) NodeAccess::ActivateTree(*n);
    // Both events come after activation, so listeners see the finished tree. oldActive was read
    // after the unload, so it is null when a single load left no other scene.
    if (s_->active == raw && oldActive != raw) activeSceneChanged(oldActive, *raw);
    sceneLoaded(*raw, mode);
    MarkStructureChanged();
    return raw;
}

// Destroys the roots while the scene still counts as loaded, then delists it, moves active on,
// tells the listeners and parks it in deadScenes. With evenLast the list may end empty and active
// null, which the caller must put right. A scene outside the list, such as the kept one, is
// ignored.
void SceneManager::UnloadNow(Scene& scene, bool evenLast) {
    auto it = std::find_if(s_->scenes.begin(), s_->scenes.end(), [&](auto& p) { return p.get() == &scene; });
    if (it == s_->scenes.end()) return;
    DestroyRoots(scene);
    scene.loaded_ = false;
    std::unique_ptr<Scene> owned = std::move(*it);
    s_->scenes.erase(std::find_if(s_->scenes.begin(), s_->scenes.end(), [](auto& p) { return !p; }));
    // With no other scene left, the listeners still see this one as active: a node they make lands
    // in it and goes with it, where a missing scene would be dereferenced.
    if (s_->active == &scene && !s_->scenes.empty()) s_->active = s_->scenes.front().get();
    sceneUnloaded(scene);
    if (s_->active == &scene) s_->active = s_->scenes.empty() ? nullptr : s_->scenes.front().get();
    s_->deadScenes.push_back(std::move(owned));
    if (!s_->active && !evenLast) CreateScene("Untitled");
    if (!s_->active && !s_->scenes.empty()) s_->active = s_->scenes.front().get();
    MarkStructureChanged();
}

bool SceneManager::UnloadScene(Scene& scene) {
    if (s_->scenes.size() <= 1) {
        Log::Error("Cannot unload " + scene.name() + ": it is the only loaded scene");
        return false;
    }
    if (std::none_of(s_->scenes.begin(), s_->scenes.end(), [&](auto& p) { return p.get() == &scene; })) return false;
    UnloadNow(scene, false);
    return true;
}

// Only queues the request. RunOperations later does the whole load in one LoadScene call, so a
// single frame bears its cost.
Shared<SceneOperation> SceneManager::LoadSceneAsync(std::string_view path, LoadSceneMode mode) {
    auto op = MakeShared<SceneOperation>();
    op->path_ = std::string(path);
    op->mode_ = mode == LoadSceneMode::Single ? 0 : 1;
    op->progress_ = 0;
    s_->operations.push_back(op);
    return op;
}

Shared<SceneOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = MakeShared<SceneOperation>();
    op->mode_ = 2;
    // A handle rather than a pointer, since the scene may be gone when the request runs; then none
    // matches and the operation ends as failed.
    op->unloadHandle_ = scene.handle();
    s_->operations.push_back(op);
    return op;
}

void SceneManager::RunOperations() {
    if (s_->operations.empty()) return;
    // Works on a copy, as hooks and completed listeners may queue more. If A waits for activation
    // while B runs and queues C, keep ends as [A, C].
    auto ops = s_->operations;
    std::vector<Shared<SceneOperation>> keep;
    for (auto& op : ops) {
        if (op->mode_ == 2) {
            Scene* target = nullptr;
            for (auto& s : s_->scenes)
                if (s->handle() == op->unloadHandle_) target = s.get();
            op->failed_ = !target || !UnloadScene(*target);
        } else {
            // Holds this value in each frame until activation is allowed; LoadScene has not been
            // called by then.
            op->progress_ = 0.9f;
            if (!op->allowSceneActivation) {
                keep.push_back(op);
                continue;
            }
            op->scene_ = LoadScene(op->path_, op->mode_ == 0 ? LoadSceneMode::Single : LoadSceneMode::Additive);
            op->failed_ = op->scene_ == nullptr;
        }
        op->done_ = true;
        Guarded("scene operation completed", [&] { op->completed(*op); });
    }
    // Operations added while these ran wait for the next frame.
    for (auto& op : s_->operations)
        if (std::find(ops.begin(), ops.end(), op) == ops.end()) keep.push_back(op);
    s_->operations = std::move(keep);
}

// ---- the update list

void SceneManager::Register(Behaviour& b) {
    // A second registration would raise liveBehaviours twice for one behaviour.
    if (BehaviourAccess::listIndex(b) >= 0) return;
    s_->behaviours.Add(b);
    const uint8_t hooks = b.frameHooks();
    if (hooks & Behaviour::kUpdateHook) s_->updates.Add(b);
    if (hooks & Behaviour::kLateUpdateHook) s_->lateUpdates.Add(b);
    if (hooks & Behaviour::kBeforeRenderHook) s_->beforeRenders.Add(b);
    ++s_->liveBehaviours;
    // A behaviour switched off and on before its start is queued twice; RunStarts drops the second
    // entry by the started flag.
    if (!BehaviourAccess::started(b)) s_->toStart.emplace_back(&b);
}

// Remove ignores a behaviour that is not listed, so this works for one without frame hooks. The
// count falls only if the main list held it, so a repeated call changes nothing.
void SceneManager::Unregister(Behaviour& b) {
    s_->updates.Remove(b);
    s_->lateUpdates.Remove(b);
    s_->beforeRenders.Remove(b);
    if (s_->behaviours.Remove(b)) --s_->liveBehaviours;
}

// Entries must not move while a walk counts through them. When walks nest, the inner one ends with
// iterating still at 1, and the outer one closes the gaps.
void SceneManager::Compact() {
    if (s_->iterating) return;
    for (State::List* list : {&s_->behaviours, &s_->updates, &s_->lateUpdates, &s_->beforeRenders}) list->Compact();
}

// Walks by index because a hook that registers a behaviour can make items reallocate. Each entry
// is checked just before its call, as an earlier hook may have disabled or destroyed it.
template <class L, class F>
void SceneManager::ForEachActive(L& list, F&& fn) {
    ++s_->iterating;
    size_t n = list.items.size();  // those enabled during the walk wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list.items[i];
        if (b && b->isAlive() && b->isActiveAndEnabled()) fn(*b);
    }
    --s_->iterating;
    Compact();
}

void SceneManager::RunStarts() {
    // Behaviours enabled by a start are started in the same pass.
    while (!s_->toStart.empty()) {
        auto batch = std::move(s_->toStart);
        s_->toStart.clear();
        for (auto& r : batch) {
            Behaviour* b = r.get();
            // One that is off now is dropped; its next Register queues it again, as it is still
            // not started.
            if (!b || !b->isActiveAndEnabled() || BehaviourAccess::started(*b)) continue;
            // Set before the call, so that a start which switches its own behaviour off and on
            // does not queue it for a second start.
            BehaviourAccess::setStarted(*b);
            BehaviourAccess::Start(*b);
        }
    }
}

// Operations go first, so behaviours of a scene loaded now get their start and first update in
// this same frame.
void SceneManager::Update() {
    RunOperations();
    RunStarts();
    ForEachActive(s_->updates, [](Behaviour& b) {
        if (BehaviourAccess::started(b)) BehaviourAccess::Update(b);
    });
}

void SceneManager::RunRoutines() { s_->scheduler.RunRoutines(); }

double SceneManager::SecondsUntilDue() const {
    // A load waiting for its activation is polled; starts run in the next update.
    if (!s_->operations.empty() || !s_->toStart.empty()) return 0;
    double next = s_->scheduler.SecondsUntilDue(Time::timeScale());
    const float scale = Time::timeScale();
    // Turns game time into real time: due 12 at time 10 with scale 0.5 gives 2 / 0.5 = 4 seconds,
    // and an overdue entry gives 0. At scale 0 the delayed destroys are left out, which also
    // avoids a division by zero.
    if (scale > 0)
        for (const auto& d : s_->delayed)
            if (d.target) next = std::min(next, std::max(0.0, (d.due - Time::time()) / scale));
    return next;
}

void SceneManager::LateUpdate() {
    // Behaviours enabled since the update start in the next one, before their first OnUpdate.
    ForEachActive(s_->lateUpdates, [](Behaviour& b) {
        if (BehaviourAccess::started(b)) BehaviourAccess::LateUpdate(b);
    });
}

void SceneManager::EndOfFrame() {
    // Routines run before the queue is emptied, so what they queue for destruction is retired in
    // this frame.
    s_->scheduler.RunEndOfFrame();
    if (!s_->delayed.empty()) {
        double now = Time::time();
        // Copied and cleared first, so that entries which are not yet due, or are added during the
        // loop, gather in the live list.
        auto due = s_->delayed;
        s_->delayed.clear();
        for (auto& d : due) {
            if (!d.target) continue;
            if (d.due <= now)
                Destroy(d.target.get());
            else
                s_->delayed.push_back(d);
        }
    }
    s_->RetireQueued();
    FreeGraveyard();
}

void SceneManager::State::RetireQueued() {
    // Hooks of destroyed objects may destroy more; run until none is left.
    while (!destroyQueue.empty()) {
        auto batch = std::move(destroyQueue);
        destroyQueue.clear();
        for (Object* o : batch) {
            if (auto* n = dynamic_cast<Node*>(o)) {
                // The hooks run before Detach, while the node still has its place in the tree.
                NodeAccess::RetireSubtree(*n);
                if (auto owned = NodeAccess::Detach(*n)) graveyard.push_back(std::move(owned));
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (auto* b = dynamic_cast<Behaviour*>(c)) BehaviourAccess::Retire(*b);
                // A component whose node is itself destroyed stays on it and is freed with it.
                if (c->node_ && c->node().isAlive())
                    if (auto owned = NodeAccess::DetachComponent(c->node(), *c)) graveyard.push_back(std::move(owned));
            }
        }
    }
}

void SceneManager::FreeGraveyard() {
    // Freeing runs destructors only; a destructor that destroys more adds to the graveyard again.
    while (!s_->graveyard.empty()) {
        // Moved to a local, so that a destructor which adds to the graveyard does not push onto
        // the vector being cleared.
        auto dead = std::move(s_->graveyard);
        s_->graveyard.clear();
        dead.clear();
    }
    s_->deadScenes.clear();
}

void SceneManager::QueueDestroy(Object& obj) { s_->destroyQueue.push_back(&obj); }

void SceneManager::QueueDestroy(Object& obj, float delaySeconds) {
    s_->delayed.push_back({Ref<Object>(&obj), Time::time() + delaySeconds});
}

void SceneManager::KeepUntilEndOfFrame(std::unique_ptr<Object> obj) {
    if (obj) s_->graveyard.push_back(std::move(obj));
}

// ---- broadcasts

void SceneManager::SendPause(bool paused) {
    // Goes to the full list without asking for started, so a behaviour can hear of a pause before
    // its start has run.
    ForEachActive(s_->behaviours, [paused](Behaviour& b) { BehaviourAccess::Pause(b, paused); });
}
void SceneManager::SendFocus(bool focused) {
    ForEachActive(s_->behaviours, [focused](Behaviour& b) { BehaviourAccess::Focus(b, focused); });
}
void SceneManager::SendQuit() {
    ForEachActive(s_->behaviours, [](Behaviour& b) { BehaviourAccess::Quit(b); });
}
void SceneManager::SendBeforeRender(Camera& camera) {
    ForEachActive(s_->beforeRenders, [&camera](Behaviour& b) { BehaviourAccess::BeforeRender(b, camera); });
}

namespace {
// Counts the node itself and everything below it: a root with two children, one of which has a
// child, gives 4.
size_t CountNodes(const Node& n) {
    size_t c = 1;
    for (Node* ch : n.children()) c += CountNodes(*ch);
    return c;
}
}  // namespace

size_t SceneManager::nodeCount() const {
    size_t c = 0;
    for (auto& s : s_->scenes)
        for (Node* r : s->rootNodes()) c += CountNodes(*r);
    if (s_->persistent)
        for (Node* r : s_->persistent->rootNodes()) c += CountNodes(*r);
    return c;
}

size_t SceneManager::activeBehaviourCount() const { return s_->liveBehaviours; }

void SceneManager::Reset() {
    // What was destroyed before the reset (even before any frame ran) has its hooks first.
    s_->RetireQueued();
    // Hooks that run as the scenes go may make nodes, scenes or a kept scene; those go in a next round.
    for (int round = 0; round < 4 && (!s_->scenes.empty() || s_->persistent); ++round) {
        std::vector<Scene*> all;
        for (auto& s : s_->scenes) all.push_back(s.get());
        for (Scene* s : all) UnloadNow(*s, true);
        if (s_->persistent) {
            std::unique_ptr<Scene> kept = std::move(s_->persistent);
            s_->active = kept.get();  // so that a node made by its hooks lands in it
            DestroyRoots(*kept);
            kept->loaded_ = false;
            s_->active = nullptr;
            s_->deadScenes.push_back(std::move(kept));
        }
        s_->RetireQueued();
    }
    // What is left after the last round is freed without its hooks being run here.
    for (auto& s : s_->scenes) s_->deadScenes.push_back(std::move(s));
    s_->scenes.clear();
    if (s_->persistent) s_->deadScenes.push_back(std::move(s_->persistent));
    // The queue holds raw pointers, so it is emptied before FreeGraveyard deletes what they point
    // at.
    s_->destroyQueue.clear();
    s_->delayed.clear();
    s_->operations.clear();
    s_->toStart.clear();
    s_->scheduler.StopAll();
    // Freed while the update list still stands, since a behaviour leaves it as it is freed.
    FreeGraveyard();
    for (State::List* list : {&s_->behaviours, &s_->updates, &s_->lateUpdates, &s_->beforeRenders}) list->Clear();
    s_->liveBehaviours = 0;
    s_->active = nullptr;
    Scene& fresh = CreateScene("Untitled");
    s_->active = &fresh;
    // The registered calls are still listed, so the next load runs them again.
    beforeFirstLoad().done = false;
    MarkStructureChanged();
}
