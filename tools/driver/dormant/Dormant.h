#pragma once
// The dormant features: what the framework carries and the game switches off, shown by
// `corvane-drive --dormant LIST` and by tests through support/DormantFixture.h. The game's own
// executable holds none of this folder.
//
// content/scenes/Dormant.xml is laid over the main scene as soon as it loads: its one root holds a
// node per feature, named after it (a feature's node may sit inside another's, which it then
// needs). Only the listed features' nodes are kept, so the managers on them are created with the
// main scene and the framework's own load, save, game-won and results paths reach them.
//
// Whatever a concrete game would add, each feature supplies from its own file in this folder:
//
//     CORVANE_DORMANT(leaderboards, {
//         .setUp = [](Node& node) { ...register types, add subclasses to the node... },
//         .firstUpdate = [] { ...the managers' first update, as a game would start them... },
//         .update = [](KivoTimeVals t) { ...their per-frame update... },
//         .commands = {{"leaderboards", [](const std::vector<std::string>& args,
//                                          nlohmann::ordered_json& out, std::string& error) { ... }}},
//         .present = [] { return static_cast<bool>(KivoLocalLeaderboardsManager::instance()); },
//     });
//
// First and per-frame updates run right after the game manager's own, feature by feature in the
// order of FeatureNames(), then in the order of the files' names. Screens of a feature register
// with CORVANE_DRIVE_SHOW as every screen does, their gates carrying
// "_args": ["--dormant", "NAME"] so that the tour starts the driver with the feature laid.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/KivoTimeVals.h"
#include "engine/base/Ref.h"

class Node;
class Scene;

/// A driver command that only a dormant feature knows; false with `error` when it fails.
struct DormantCommand {
    std::string name;
    std::function<bool(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error)> run;
};

/// What one file adds to one feature.
struct DormantEntry {
    /// Once the feature's node is in the scene and active, before the game's first update.
    std::function<void(Node& node)> setUp;
    /// Right after the game manager's first update.
    std::function<void()> firstUpdate;
    /// Right after the game manager's per-frame update, with the same time values. A plain function
    /// (a lambda without captures): the runner reads every one each frame, from a short list.
    void (*update)(KivoTimeVals timeVals) = nullptr;
    std::vector<DormantCommand> commands;
    /// Whether the feature's managers exist now.
    std::function<bool()> present;
};

namespace Dormant {
constexpr std::string_view OVERLAY_SCENE = "scenes/Dormant";

/// Every feature name, in the order a game manager would start them.
const std::vector<std::string>& FeatureNames();
/// "all" or a comma list of names into feature order; false with `error` for an unknown name.
bool Parse(std::string_view list, std::vector<std::string>& features, std::string& error);
/// Called by CORVANE_DORMANT at start-up.
bool Register(std::string feature, std::string file, DormantEntry entry);

/// The driver: lays the overlay each time the main scene loads, until the process ends.
void LayOverMainScene(std::vector<std::string> features);
/// Lays the overlay's nodes of these features into a new scene now, runs their set-up, and answers
/// the features' nodes. For tests, which then call RunFirstUpdates and RunUpdates themselves.
std::vector<Node*> Lay(const std::vector<std::string>& features);
/// The features laid last (empty in a plain run).
const std::vector<std::string>& Laid();
void RunFirstUpdates();
void RunUpdates(KivoTimeVals timeVals);
/// The command of a registered feature, laid or not; null when none has that name.
const DormantCommand* FindCommand(std::string_view name, std::string* feature = nullptr);
/// Each registered feature and whether its managers exist now.
nlohmann::ordered_json Report();

/// `dynamic_cast<T*>(object)`, kept for the object's address and class: the per-frame updates ask it
/// of the same game logic and managers every frame. The cast depends on nothing else, so an object
/// of another class made at a destroyed one's address is cast again, and one of the same class
/// casts alike.
template <class T, class U>
T* KeptCast(U* object) {
    static_assert(std::is_polymorphic_v<U>);
    static const U* castFrom = nullptr;
    static const std::type_info* castType = nullptr;
    static T* cast = nullptr;
    if (!object) return nullptr;
    const std::type_info* type = &typeid(*object);
    if (castFrom != object || castType != type) {
        castFrom = object;
        castType = type;
        cast = dynamic_cast<T*>(object);
    }
    return cast;
}
}  // namespace Dormant

#define CORVANE_DORMANT_CAT2(a, b) a##b
#define CORVANE_DORMANT_CAT(a, b) CORVANE_DORMANT_CAT2(a, b)
/// Adds a file's part of a feature; FEATURE is written bare (events).
#define CORVANE_DORMANT(FEATURE, ...)                                                         \
    static const bool CORVANE_DORMANT_CAT(kDormant_##FEATURE##_, __LINE__) [[maybe_unused]] = \
        Dormant::Register(#FEATURE, __FILE__, DormantEntry __VA_ARGS__)
