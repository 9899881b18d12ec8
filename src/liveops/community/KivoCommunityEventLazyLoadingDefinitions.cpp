/*
 * Turns a popup type into a live popup in stages: the type selects a path, the path loads a
 * template, the UI manager builds a controller from it, and a separate call presents it. Keeping
 * the build apart from the showing lets a caller set up or question the controller before it
 * appears. A stage that yields nothing stops the ones after it. The results screen lists take a
 * shorter way that ends at loaded templates, with nothing built here.
 */
#include "liveops/community/KivoCommunityEventLazyLoadingDefinitions.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "liveops/community/screens/KivoCommunityEventPopups.h"
#include "liveops/community/screens/KivoCommunityEventResultsPanels.h"
#include "ui/views/KivoUIManagerBase.h"

// Each name is written by hand beside its member, so renaming a member leaves the registered name
// as it was. The cached popup list is not registered, because it can be rebuilt from code.
REFLECT(KivoCommunityEventLazyLoadingDefinitions) {
    using D = KivoCommunityEventLazyLoadingDefinitions;
    r.Field("choicePopupPath", &D::choicePopupPath);
    r.Field("startingSoonPopupPath", &D::startingSoonPopupPath);
    r.Field("timeToPlayPopupPath", &D::timeToPlayPopupPath);
    r.Field("hubPopupPath", &D::hubPopupPath);
    r.Field("endPopupPath", &D::endPopupPath);
    r.Field("unlockedPopupPath", &D::unlockedPopupPath);
    r.Field("resultsScreenHeaderComponentViewPaths", &D::resultsScreenHeaderComponentViewPaths);
    r.Field("resultsScreenDetailsComponentViewPaths", &D::resultsScreenDetailsComponentViewPaths);
    r.Field("playfieldButtonBarPath", &D::playfieldButtonBarPath);
}

// The pointer leads into this object and is good only while the object lives. A listed type gets a
// pointer even if its path was not filled in, so callers must also ask IsSet.
const KivoCommunityEventLazyLoadingDefinitions::Path* KivoCommunityEventLazyLoadingDefinitions::GetPath(
    KivoCommunityEventPopupType type) const {
    switch (type) {
        case KivoCommunityEventPopupType::Choice:
            return &choicePopupPath;
        case KivoCommunityEventPopupType::StartingSoon:
            return &startingSoonPopupPath;
        case KivoCommunityEventPopupType::TimeToPlay:
            return &timeToPlayPopupPath;
        case KivoCommunityEventPopupType::Hub:
            return &hubPopupPath;
        case KivoCommunityEventPopupType::End:
            return &endPopupPath;
        case KivoCommunityEventPopupType::RewardUnlocked:
            return &unlockedPopupPath;
        default:
            return nullptr;
    }
}

// T must be the controller class that belongs to the type, because the type selects only the path
// and the log text. The overload below keeps the two paired.
template <class T>
T* KivoCommunityEventLazyLoadingDefinitions::InstantiatePopup(KivoCommunityEventPopupType type) const {
    const Path* path = GetPath(type);
    // The null test has to come first, since IsSet is called through the pointer.
    if (!path || !path->IsSet()) {
        KivoLogger::LogError(Format("Unable to find path {0} [community event prefab]", type));
        return nullptr;
    }
    Shared<Template> prefab = path->LoadFromResources<Template>();
    if (!prefab) {
        KivoLogger::LogError(Format("Unable to load prefab {0} [community event prefab]", type));
        return nullptr;
    }
    Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance();
    // A missing UI manager and a build that yields nothing both end as a null controller, so one
    // message covers both.
    T* controller = ui ? ui->InstantiateMultiLayoutUI<T>(prefab) : nullptr;
    if (!controller) {
        KivoLogger::LogError(Format("Unable to build prefab {0} [community event prefab]", type));
        return nullptr;
    }
    return controller;
}

// Fixes the controller class for each type: Hub, for example, builds a
// KivoCommunityEventHubController from hubPopupPath. A new popup type needs a case here and in
// GetPath, and an entry in GetPopupTypes.
KivoICommunityEventController* KivoCommunityEventLazyLoadingDefinitions::InstantiatePopup(
    KivoCommunityEventPopupType type) const {
    switch (type) {
        case KivoCommunityEventPopupType::Choice:
            return InstantiatePopup<KivoCommunityEventChoiceController>(type);
        case KivoCommunityEventPopupType::StartingSoon:
            return InstantiatePopup<KivoCommunityEventStartingSoonController>(type);
        case KivoCommunityEventPopupType::TimeToPlay:
            return InstantiatePopup<KivoCommunityEventTimeToPlayController>(type);
        case KivoCommunityEventPopupType::Hub:
            return InstantiatePopup<KivoCommunityEventHubController>(type);
        case KivoCommunityEventPopupType::End:
            return InstantiatePopup<KivoCommunityEventEndController>(type);
        case KivoCommunityEventPopupType::RewardUnlocked:
            return InstantiatePopup<KivoCommunityEventRewardUnlockedController>(type);
        default:
            return nullptr;
    }
}

bool KivoCommunityEventLazyLoadingDefinitions::ShowPopup(KivoICommunityEventController* controller,
                                                         Shared<KivoTweenerBase> tween,
                                                         std::function<void()> onComplete, bool addTweenIfMissing,
                                                         bool playDefaultSound) const {
    // The tween and the callback arrive by value and are moved on, so neither may be used after
    // this call.
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance())
        ui->ShowView(controller, std::move(tween), std::move(onComplete), addTweenIfMissing, playDefaultSound, false);
    return true;
}

bool KivoCommunityEventLazyLoadingDefinitions::ShowPopup(
    KivoCommunityEventPopupType type, std::function<void(KivoICommunityEventController&)> onCreated) const {
    KivoICommunityEventController* controller = InstantiatePopup(type);
    if (!controller) return false;
    // The callback runs between build and show, so what it sets is in place before the view
    // appears. The test is needed because calling an empty std::function throws. After a failed
    // build the callback does not run.
    if (onCreated) onCreated(*controller);
    return ShowPopup(controller, {}, {}, true, true);
}

// The result can be shorter than the list of paths, so positions need not match: if the second of
// three paths loads nothing, the third path's template ends up at index 1. The type name serves
// only the log text.
std::vector<Shared<Template>> KivoCommunityEventLazyLoadingDefinitions::LoadResultsScreenOptions(
    const std::vector<Path>& paths, std::string_view typeName) {
    std::vector<Shared<Template>> loaded;
    for (const Path& path : paths) {
        Shared<Template> prefab = path.LoadFromResources<Template>();
        if (!prefab) {
            KivoLogger::LogError(Format("Unable to load prefab {0} [community event prefab]", typeName));
            continue;
        }
        loaded.push_back(std::move(prefab));
    }
    return loaded;
}

std::vector<Shared<Template>> KivoCommunityEventLazyLoadingDefinitions::LoadResultsScreenHeaderComponentOptions()
    const {
    return LoadResultsScreenOptions(resultsScreenHeaderComponentViewPaths,
                                    "KivoCommunityEventResultsScreenHeaderComponentView");
}

std::vector<Shared<Template>> KivoCommunityEventLazyLoadingDefinitions::LoadResultsScreenDetailsComponentOptions()
    const {
    return LoadResultsScreenOptions(resultsScreenDetailsComponentViewPaths,
                                    "KivoCommunityEventResultsScreenDetailsComponentView");
}

const std::vector<KivoCommunityEventPopupType>& KivoCommunityEventLazyLoadingDefinitions::GetPopupTypes() const {
    // Filled on the first call and then reused. The member is mutable so that this const method
    // can fill it, and the returned reference is good for as long as this object lives.
    if (!_popups)
        _popups = std::vector<KivoCommunityEventPopupType>{
            KivoCommunityEventPopupType::Choice,     KivoCommunityEventPopupType::StartingSoon,
            KivoCommunityEventPopupType::TimeToPlay, KivoCommunityEventPopupType::Hub,
            KivoCommunityEventPopupType::End,        KivoCommunityEventPopupType::RewardUnlocked};
    return *_popups;
}
