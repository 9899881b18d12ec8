#include "dormant/Dormant.h"

#include <algorithm>
#include <cstdio>

#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

struct Registered {
    std::string feature;
    std::string file;
    DormantEntry entry;
};

// Built on first use: registrations run during static initialisation, in any order.
std::vector<Registered>& Entries() {
    static std::vector<Registered> entries;
    return entries;
}

// What the driver asked for lasts the whole process: a restart lays the same features again.
std::vector<std::string>& Requested() {
    static std::vector<std::string> requested;
    return requested;
}

// Counts the changes of the laid list, so that what is kept for it is checked without comparing it.
size_t& LaidChanges() {
    static size_t changes = 0;
    return changes;
}

std::vector<std::string>& LaidNow() {
    static std::vector<std::string> laid;
    static const bool resets = (StaticReset::Register([] {
                                    LaidNow().clear();
                                    ++LaidChanges();
                                }),
                                true);
    (void)resets;
    return laid;
}

size_t FeatureIndex(std::string_view name) {
    const auto& names = Dormant::FeatureNames();
    return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

bool IsFeature(std::string_view name) { return FeatureIndex(name) < Dormant::FeatureNames().size(); }

bool Listed(const std::vector<std::string>& features, std::string_view name) {
    return std::find(features.begin(), features.end(), name) != features.end();
}

// The entries of the laid features, feature by feature, then by file. Asked for every frame, so
// the sorted list is kept until the laid features or the registrations change.
const std::vector<const Registered*>& LaidEntries() {
    static std::vector<const Registered*> out;
    static size_t sortedFor = static_cast<size_t>(-1);
    static size_t registrations = 0;
    if (sortedFor == LaidChanges() && registrations == Entries().size()) return out;
    sortedFor = LaidChanges();
    registrations = Entries().size();
    out.clear();
    for (const auto& r : Entries())
        if (Listed(LaidNow(), r.feature)) out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), [](const Registered* a, const Registered* b) {
        size_t fa = FeatureIndex(a->feature), fb = FeatureIndex(b->feature);
        return fa != fb ? fa < fb : a->file < b->file;
    });
    return out;
}

// Keeps the listed feature nodes and the feature nodes that hold one; destroys the others.
// Answers whether `node` holds a listed feature's node.
bool Prune(Node& node, const std::vector<std::string>& features, std::vector<Node*>& kept) {
    bool holdsListed = false;
    for (Node* child : node.children()) {
        bool listedBelow = Prune(*child, features, kept);
        if (!IsFeature(child->name())) {
            holdsListed |= listedBelow;
            continue;
        }
        if (listedBelow || Listed(features, child->name())) {
            kept.push_back(child);
            holdsListed = true;
        } else {
            DestroyImmediate(child);
        }
    }
    return holdsListed;
}

/// Runs the laid features' first update once the game manager has run its own, and their
/// per-frame update after its update each frame. It is enabled after the main scene's behaviours,
/// so it runs after the game manager in every frame.
class DormantRunner : public Behaviour {
    CORVANE_OBJECT(DormantRunner, Behaviour)
  protected:
    void OnUpdate() override {
        KivoGameManagerBase* manager = KivoGameManagerBase::current();
        if (!manager || !manager->isInitialized()) return;
        if (!startedFeatures_) {
            startedFeatures_ = true;
            Dormant::RunFirstUpdates();
            return;
        }
        Dormant::RunUpdates(manager->lastDoUpdateTimeVals);
    }

  private:
    bool startedFeatures_ = false;
};

void OnSceneLoaded(Scene& scene, LoadSceneMode) {
    if (scene.name() != "Main" || Requested().empty()) return;
    Dormant::Lay(Requested());
}

}  // namespace

REFLECT(DormantRunner) {}

const std::vector<std::string>& Dormant::FeatureNames() {
    static const std::vector<std::string> names{
        "daily",        "events",  "holiday",   "brain",       "travel",       "souvenir",
        "garden",       "jigsaw",  "community", "sponsorship", "sponsoredads", "weekly",
        "leaderboards", "puzzles", "dynamic",   "online",      "winningdeals", "ghosts"};
    return names;
}

bool Dormant::Parse(std::string_view list, std::vector<std::string>& features, std::string& error) {
    features.clear();
    if (list == "all") {
        features = FeatureNames();
        return true;
    }
    std::vector<std::string> named;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = std::min(list.find(',', start), list.size());
        std::string name(list.substr(start, comma - start));
        if (!IsFeature(name)) {
            error = "--dormant takes all or a comma list of " + Format("{0}", FeatureNames().size()) +
                    " feature names (daily,events,...,ghosts), not '" + name + "'";
            return false;
        }
        named.push_back(name);
        start = comma + 1;
    }
    for (const auto& name : FeatureNames())
        if (Listed(named, name)) features.push_back(name);
    return true;
}

bool Dormant::Register(std::string feature, std::string file, DormantEntry entry) {
    if (!IsFeature(feature)) {
        std::fprintf(stderr, "corvane-drive: %s registers the unknown dormant feature '%s'\n", file.c_str(),
                     feature.c_str());
        return false;
    }
    Entries().push_back({std::move(feature), std::move(file), std::move(entry)});
    return true;
}

void Dormant::LayOverMainScene(std::vector<std::string> features) {
    Requested() = std::move(features);
    if (!Requested().empty()) SceneManager::instance().sceneLoaded.AddUnique(&OnSceneLoaded);
}

std::vector<Node*> Dormant::Lay(const std::vector<std::string>& features) {
    LaidNow().clear();
    ++LaidChanges();
    std::vector<Node*> kept;
    Scene* overlay = SceneManager::instance().LoadScene(OVERLAY_SCENE, LoadSceneMode::Additive);
    if (!overlay) {
        KivoLogger::LogError("The dormant features' overlay could not be loaded");
        return kept;
    }
    for (Node* root : overlay->rootNodes()) Prune(*root, features, kept);
    std::vector<std::string> laid;
    for (const auto& name : FeatureNames()) {
        bool hasNode = std::any_of(kept.begin(), kept.end(), [&](Node* n) { return n->name() == name; });
        if (hasNode || Listed(features, name)) laid.push_back(name);
    }
    LaidNow() = laid;
    ++LaidChanges();
    // The overlay's root is switched off in the file, so that nothing of an unlisted feature runs.
    for (Node* root : overlay->rootNodes()) root->SetActive(true);
    for (const Registered* r : LaidEntries()) {
        if (!r->entry.setUp) continue;
        auto node = std::find_if(kept.begin(), kept.end(), [&](Node* n) { return n->name() == r->feature; });
        // A feature made only of code gets a node of its own for what it adds.
        if (node == kept.end()) {
            kept.push_back(Node::Create(r->feature));
            node = kept.end() - 1;
        }
        Node* target = *node;
        Guarded("a dormant feature's set-up", [&] { r->entry.setUp(*target); });
    }
    Node::Create("DormantRunner")->AddComponent<DormantRunner>();
    std::sort(kept.begin(), kept.end(),
              [](Node* a, Node* b) { return FeatureIndex(a->name()) < FeatureIndex(b->name()); });
    return kept;
}

const std::vector<std::string>& Dormant::Laid() { return LaidNow(); }

void Dormant::RunFirstUpdates() {
    const std::vector<const Registered*> entries = LaidEntries();
    for (const Registered* r : entries)
        if (r->entry.firstUpdate) Guarded("a dormant feature's first update", r->entry.firstUpdate);
}

void Dormant::RunUpdates(KivoTimeVals timeVals) {
    // The laid updates, gathered again only when the laid list changes. The loop walks its own
    // list, a few cache lines that it reads every frame: an update that lays the features again
    // changes LaidEntries(), never this under the loop.
    using Update = void (*)(KivoTimeVals);
    static std::vector<Update> updates;
    static size_t gatheredFor = static_cast<size_t>(-1);
    static size_t registrations = 0;
    if (gatheredFor != LaidChanges() || registrations != Entries().size()) {
        std::vector<Update> fresh;
        for (const Registered* r : LaidEntries())
            if (r->entry.update) fresh.push_back(r->entry.update);
        updates = std::move(fresh);
        gatheredFor = LaidChanges();
        registrations = Entries().size();
    }
    for (const Update update : updates) Guarded("a dormant feature's update", [&] { update(timeVals); });
}

const DormantCommand* Dormant::FindCommand(std::string_view name, std::string* feature) {
    for (const auto& r : Entries())
        for (const auto& c : r.entry.commands)
            if (c.name == name) {
                if (feature) *feature = r.feature;
                return &c;
            }
    return nullptr;
}

nlohmann::ordered_json Dormant::Report() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["laid"] = LaidNow();
    auto present = nlohmann::ordered_json::array();
    for (const auto& name : FeatureNames()) {
        bool any = false;
        for (const auto& r : Entries())
            if (r.feature == name && r.entry.present && r.entry.present()) any = true;
        if (any) present.push_back(name);
    }
    out["present"] = std::move(present);
    return out;
}
