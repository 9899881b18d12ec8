/*
 * Registers the save-conflict handler and popup with reflection and implements their node
 * operations. The handler detaches itself on creation and later subscribes to the UI manager's
 * screen-size event; the popup can only hide itself and move in front of its siblings.
 */
#include "core/loading/KivoStrovaConflictResolution.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/assets/KivoAssetDefinitions.h"

namespace Kivo::Strv {

REFLECT(KivoStrovaConflictResolutionHandler) {
    r.Field("phonePortraitPopup", &KivoStrovaConflictResolutionHandler::phonePortraitPopup);
    r.Field("phoneLandscapePopup", &KivoStrovaConflictResolutionHandler::phoneLandscapePopup);
    r.Field("tabletPopup", &KivoStrovaConflictResolutionHandler::tabletPopup);
}

REFLECT(KivoStrovaConflictResolutionPopup) {
    r.Field("localLevelText", &KivoStrovaConflictResolutionPopup::localLevelText);
    r.Field("cloudLevelText", &KivoStrovaConflictResolutionPopup::cloudLevelText);
    r.Field("localDateText", &KivoStrovaConflictResolutionPopup::localDateText);
    r.Field("cloudDateText", &KivoStrovaConflictResolutionPopup::cloudDateText);
    r.Op("ShowPopup", &KivoStrovaConflictResolutionPopup::ShowPopup);
    r.Op("HidePopup", &KivoStrovaConflictResolutionPopup::HidePopup);
    r.Op("OnLocalClicked", &KivoStrovaConflictResolutionPopup::OnLocalClicked);
    r.Op("OnCloudClicked", &KivoStrovaConflictResolutionPopup::OnCloudClicked);
}

void KivoStrovaConflictResolutionHandler::OnCreated() {
    node().SetParent(nullptr, true);
    SceneManager::instance().DontDestroyOnLoad(node());
}

// Subscribes only if a UI manager exists at this moment; with none, the handler goes on without
// the event and this method does not try again.
void KivoStrovaConflictResolutionHandler::DoFirstUpdate() {
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance())
        ui->DelHandleScreenSizeChanged += {this, &KivoStrovaConflictResolutionHandler::HandleScreenSizeChanged};
}

// Destroys the whole node, not just this component, since a scene load will not remove it.
void KivoStrovaConflictResolutionHandler::ForceDestroy() { Destroy(&node()); }

void KivoStrovaConflictResolutionPopup::HidePopup() { node().SetActive(false); }

// Repeated on every call, because a sibling added later would otherwise end up after the popup.
void KivoStrovaConflictResolutionPopup::DoUpdate() { node().SetAsLastSibling(); }

}  // namespace Kivo::Strv
