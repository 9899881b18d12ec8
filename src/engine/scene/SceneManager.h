#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"

class Scene;
class Node;
class Object;
class Behaviour;
class Camera;
class TaskScheduler;

enum class LoadSceneMode { Single, Additive };
ENUM_NAMES(LoadSceneMode, Single, Additive)

/// A scene load or unload that completes over the next frames.
class SceneOperation {
  public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    /// While false, a finished load waits before it activates its scene.
    bool allowSceneActivation = true;
    /// The scene loaded (null for an unload or a failed load).
    Scene* scene() const { return scene_; }
    bool failed() const { return failed_; }
    Multicast<void(SceneOperation&)> completed;

  private:
    friend class SceneManager;
    std::string path_;
    int mode_ = 0;  // 0 load single, 1 load additive, 2 unload
    int unloadHandle_ = -1;
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0;
    Scene* scene_ = nullptr;
};

/// Owns the loaded scenes and drives the scene's hooks. The host's loop calls the frame phases in
/// order: input, Update, RunRoutines, animation, LateUpdate, layout, drawing, EndOfFrame.
class SceneManager {
  public:
    static SceneManager& instance();

    /// The scene that receives new root nodes; there is always one (an empty "Untitled" at first).
    Scene& activeScene();
    void SetActiveScene(Scene& scene);
    /// Makes an empty scene, loaded and additive.
    Scene& CreateScene(std::string name);

    /// Loads a scene from content, by path ("scenes/Main") or by the name of a file in "scenes/" ("Main").
    /// Single unloads every other scene (except the one kept across
    /// loads) first. Null with a logged error naming file, line and reason when it cannot be built.
    Scene* LoadScene(std::string_view path, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads over the next frames; the scene activates when allowed.
    Shared<SceneOperation> LoadSceneAsync(std::string_view path, LoadSceneMode mode = LoadSceneMode::Single);
    /// Destroys the scene's nodes (hooks at once) and removes it. The last scene cannot be unloaded.
    bool UnloadScene(Scene& scene);
    Shared<SceneOperation> UnloadSceneAsync(Scene& scene);

    size_t sceneCount() const;
    Scene& GetSceneAt(size_t index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByPath(std::string_view path) const;
    /// A node by path from any loaded scene's roots ("Canvas/Popup"); null when missing.
    Node* FindNode(std::string_view path) const;
    /// Moves a root node (and its tree) to another scene.
    void MoveNodeToScene(Node& node, Scene& scene);
    /// Keeps a root node across single loads (moves it to the scene kept across loads).
    void DontDestroyOnLoad(Node& node);

    Multicast<void(Scene&, LoadSceneMode)> sceneLoaded;
    Multicast<void(Scene&)> sceneUnloaded;
    Multicast<void(Scene*, Scene&)> activeSceneChanged;

    /// How a scene file becomes nodes: the content loader installs this. It fills the scene (roots
    /// are added detached and activated by the manager) or throws ContentException.
    using SceneBuilder = std::function<void(Scene& scene, std::string_view path)>;
    static void SetSceneBuilder(SceneBuilder builder);
    /// Runs `fn` once, before the first scene of the run loads (again after Reset). For class-wide
    /// set-up from a static registration.
    static void AddBeforeFirstSceneLoad(std::function<void()> fn);

    // Frame phases.
    /// Pending scene operations, then OnStart of behaviours not yet started, then OnUpdate.
    void Update();
    /// Resumes routines whose wait is over.
    void RunRoutines();
    /// Seconds of real time until this manager next has work of its own: 0 when the next frame
    /// has some (a load, a start, a routine waiting for a frame), else the nearest timed routine or
    /// delayed destroy; infinity when nothing is timed. Routines that wait on a condition are not
    /// counted: what they poll changes only in a frame.
    double SecondsUntilDue() const;
    void LateUpdate();
    /// Resumes routines waiting for the end of the frame, runs due delayed destroys and the hooks of
    /// destroyed objects, then frees them.
    void EndOfFrame();

    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    void SendBeforeRender(Camera& camera);

    /// Counts changes that may need a new picture (transforms, activation, hierarchy, components).
    uint64_t changeStamp() const { return changeStamp_; }
    void MarkChanged() { ++changeStamp_; }
    /// Counts changes of what the hierarchy holds: nodes added, removed, moved or re-ordered,
    /// activation, components added, removed or switched. Transform and name changes leave it.
    uint64_t structureStamp() const { return structureStamp_; }
    /// A change of structure, which is also a change, somewhere in the hierarchy.
    void MarkStructureChanged() {
        ++structureStamp_;
        ++changeStamp_;
        ++unplacedStructureStamp_;
    }
    /// A change of structure at `where` (its components, its activation or a child of it): the
    /// watcher is told where, so that what it keeps of other subtrees may stand.
    void MarkStructureChanged(Node& where) {
        ++structureStamp_;
        ++changeStamp_;
        if (structureWatcher) structureWatcher(where);
    }
    /// Counts the changes of structure that named no place.
    uint64_t unplacedStructureStamp() const { return unplacedStructureStamp_; }
    /// Told of every change of structure that names its place (the canvases set it).
    static inline void (*structureWatcher)(Node& where) = nullptr;
    /// Live nodes in loaded scenes.
    size_t nodeCount() const;
    /// Behaviours that are active and enabled.
    size_t activeBehaviourCount() const;

    /// The scheduler of every behaviour's routines.
    TaskScheduler& scheduler();

    /// Destroys every scene at once (hooks run) and starts over with one empty scene: for tests
    /// and for starting the app again in one process.
    void Reset();

    // Used by Node, Behaviour and Destroy.
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void QueueDestroy(Object& obj);
    void QueueDestroy(Object& obj, float delaySeconds);
    void KeepUntilEndOfFrame(std::unique_ptr<Object> obj);

  private:
    SceneManager();
    ~SceneManager();
    void UnloadNow(Scene& scene, bool evenLast);
    void RunOperations();
    void RunStarts();
    void Compact();
    void FreeGraveyard();
    struct State;
    template <class L, class F>
    void ForEachActive(L& list, F&& fn);
    std::unique_ptr<State> s_;
    uint64_t changeStamp_ = 1;
    uint64_t structureStamp_ = 1;
    uint64_t unplacedStructureStamp_ = 1;
};
