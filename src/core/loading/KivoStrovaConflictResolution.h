#pragma once
#include "core/app/KivoIUpdatable.h"
#include "engine/base/Ref.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/scene/Behaviour.h"

class Label;
class KivoStringBackedSceneObjectAsset;

namespace Kivo::Strv {

/// The streaming edition's save-conflict handler. Carried without use: nothing calls its hooks;
/// the service's cloud save it would settle is not part of this system.
class KivoStrovaConflictResolutionHandler : public Behaviour, public KivoIUpdatable {
    CORVANE_OBJECT(KivoStrovaConflictResolutionHandler, Behaviour)
  public:
    /// The popup's layouts.
    Shared<KivoStringBackedSceneObjectAsset> phonePortraitPopup;
    Shared<KivoStringBackedSceneObjectAsset> phoneLandscapePopup;
    Shared<KivoStringBackedSceneObjectAsset> tabletPopup;

    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals) override {}
    void HandleScreenSizeChanged() {}
    void ForceDestroy();

  protected:
    /// Leaves its parent and outlives scene loads.
    void OnCreated() override;
};

/// Shows the level and date of the local and the cloud save. Its choice has no behaviour here.
class KivoStrovaConflictResolutionPopup : public Behaviour, public PointerClickHandler {
    CORVANE_OBJECT(KivoStrovaConflictResolutionPopup, Behaviour)
  public:
    Ref<Label> localLevelText;
    Ref<Label> cloudLevelText;
    Ref<Label> localDateText;
    Ref<Label> cloudDateText;

    void ShowPopup() {}
    void HidePopup();
    void OnLocalClicked() {}
    void OnCloudClicked() {}
    void OnPointerClick(PointerEvent&) override {}
    /// Keeps the popup above its siblings.
    void DoUpdate();
};

}  // namespace Kivo::Strv
