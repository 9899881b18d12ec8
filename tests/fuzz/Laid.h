#pragma once
// For targets whose readers live on the managers of the switched-off features: every feature laid
// once, as the driver lays them, on a fixed date and with the shipped settings (plus `overlay`).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "dormant/Dormant.h"
#include "dynamicevents/TavoDynamicEventCollectionConfiguration.h"
#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/events/CorvaneSpecialEventManager.h"
#include "platform/DesktopPlugins.h"
#include "platform/PlatformSettings.h"

namespace fuzz {
inline std::string ShippedSettings() {
    std::ifstream in(CORVANE_SOURCE_DIR "/content/settings.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void CollectSaveables(Node& node, std::vector<KivoISaveable*>& out) {
    for (Component* c : node.components())
        if (auto* saveable = dynamic_cast<KivoISaveable*>(c))
            // A feature's node may sit inside another's, which is laid too.
            if (std::find(out.begin(), out.end(), saveable) == out.end()) out.push_back(saveable);
    for (Node* child : node.children()) CollectSaveables(*child, out);
}

/// Lays every feature on the first call; answers the saveable managers on the laid nodes.
inline const std::vector<KivoISaveable*>& LayAll(std::string_view overlay = {}) {
    static const std::vector<KivoISaveable*> saveables = [overlay] {
        StaticReset::RunAll();
        PlatformSettings::SetCurrent(PlatformSettings::FromText(ShippedSettings(), overlay));
        Clock::Set(std::make_shared<ManualClock>(DateTime(2025, 6, 10, 10, 0, 1)));
        DesktopPlugins::Install();
        Resources::SetRoots({CORVANE_SOURCE_DIR "/content", CORVANE_SOURCE_DIR "/build/content"});
        ContentLoader::instance().Reload();
        // The game's main scene holds the dynamic events' manager, which their features fill.
        Node* special = Node::Create("SpecialEventManager");
        special->SetActive(false);
        auto* events = special->AddComponent<CorvaneSpecialEventManager>();
        events->configuration = Resources::Load<TavoDynamicEventCollectionConfiguration>(
            "data/dynamicevents/DynamicEventCollectionConfiguration");
        special->SetActive(true);
        std::vector<KivoISaveable*> found{events};
        std::vector<Node*> laid = Dormant::Lay(Dormant::FeatureNames());
        Dormant::RunFirstUpdates();
        // Some features add their managers at their first update.
        for (Node* node : laid) CollectSaveables(*node, found);
        // Torn down before the statics they refer to, as the driver tears down a run.
        std::atexit([] {
            SceneManager::instance().Reset();
            Resources::ClearCache();
        });
        return found;
    }();
    return saveables;
}
}  // namespace fuzz
