#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "liveops/community/KivoCommunityEventTypes.h"
#include "util/assets/KivoAssetDefinitions.h"

class Template;
class KivoICommunityEventController;
class KivoIPresentableUIView;
class KivoTweenerBase;

/// Where the community event's popups, results panels and bar are found. A game offers it among
/// its lazily loaded screen definitions.
class KivoCommunityEventLazyLoadingDefinitions : public DataAsset {
    CORVANE_OBJECT(KivoCommunityEventLazyLoadingDefinitions, DataAsset)
  public:
    using Path = KivoStringBackedSceneObjectAsset;

    Path choicePopupPath;
    Path startingSoonPopupPath;
    Path timeToPlayPopupPath;
    Path hubPopupPath;
    Path endPopupPath;
    Path unlockedPopupPath;
    std::vector<Path> resultsScreenHeaderComponentViewPaths;
    std::vector<Path> resultsScreenDetailsComponentViewPaths;
    Path playfieldButtonBarPath;

    const Path* GetPath(KivoCommunityEventPopupType type) const;
    /// The popup's controller, made and initialised but not shown; none (logged) when its template
    /// is missing or does not build, none without a message for a type that is no popup.
    KivoICommunityEventController* InstantiatePopup(KivoCommunityEventPopupType type) const;
    template <class T>
    T* InstantiatePopup(KivoCommunityEventPopupType type) const;
    /// Shows a made popup; always true.
    bool ShowPopup(KivoICommunityEventController* controller, Shared<KivoTweenerBase> tween,
                   std::function<void()> onComplete, bool addTweenIfMissing, bool playDefaultSound) const;
    bool ShowPopup(KivoCommunityEventPopupType type,
                   std::function<void(KivoICommunityEventController&)> onCreated = {}) const;
    std::vector<Shared<Template>> LoadResultsScreenHeaderComponentOptions() const;
    std::vector<Shared<Template>> LoadResultsScreenDetailsComponentOptions() const;
    /// Each path's template in list order; one that loads nothing is logged and left out.
    static std::vector<Shared<Template>> LoadResultsScreenOptions(const std::vector<Path>& paths,
                                                                  std::string_view typeName);
    const std::vector<KivoCommunityEventPopupType>& GetPopupTypes() const;

  private:
    mutable std::optional<std::vector<KivoCommunityEventPopupType>> _popups;
};
