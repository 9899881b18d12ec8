/*
 * Applies the memory game's pending points, brain picture and close-button actions to the frame
 * over the cards. The controller hands each setter to all its layouts, while its getters read only
 * the layout now displayed. A layout skips a setter whose target reference is unset, so it may
 * leave parts out. The controller's Init comes before the setters, because it ends by clearing
 * each layout's points label and a number set earlier would be lost.
 */
#include "events/braintraining/memory/KivoMiniGameMemoryUI.h"

#include "engine/base/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoSafeAreaComponents.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoMiniGameMemoryUIElements) {
    using T = KivoMiniGameMemoryUIElements;
    r.Field("closeButton", &T::closeButton);
    r.Field("memoryPointBrainImage", &T::memoryPointBrainImage);
    r.Field("memoryPointBrainText", &T::memoryPointBrainText);
    r.Field("bodyBackgroundTransform", &T::bodyBackgroundTransform);
    r.Field("bodyContainerTransform", &T::bodyContainerTransform);
}

REFLECT(KivoMiniGameMemoryUIController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoMiniGameMemoryUIController::layoutPrefabs);
}

REFLECT(KivoMiniGameMemoryReferences) {
    using T = KivoMiniGameMemoryReferences;
    r.Field("miniGameCamera", &T::miniGameCamera);
    r.Field("uiCanvas", &T::uiCanvas);
    r.Field("uiCanvasScaler", &T::uiCanvasScaler);
    r.Field("uiController", &T::uiController);
    r.Field("gameObjectsRoot", &T::gameObjectsRoot);
    r.Field("cardObjectsRoot", &T::cardObjectsRoot);
    r.Field("backgroundMeshFilter", &T::backgroundMeshFilter);
}

// A count of 0 empties the label, so no placeholder text from the layout shows.
void KivoMiniGameMemoryUIElements::Init() { SetMiniGamePendingPoints(0); }

void KivoMiniGameMemoryUIElements::SetMemoryPointBrainImageSprite(const Shared<Sprite>& sprite) {
    if (!memoryPointBrainImage) return;
    // An empty sprite leaves the old one in place and only switches the node off; a later valid
    // sprite replaces it and switches the node on again.
    if (sprite) memoryPointBrainImage->setSprite(sprite);
    memoryPointBrainImage->node().SetActive(static_cast<bool>(sprite));
}

void KivoMiniGameMemoryUIElements::SetCloseButtonCallback(Delegate<void()> action) {
    if (!closeButton) return;
    // Clearing first keeps one listener on the button, so setting the callback twice does not fire
    // it twice. An empty action still drops the old one.
    closeButton->onClick.RemoveAllListeners();
    closeButton->onClick.AddListener({this, [action] { DelegateExtensions::InvokeNullCheck(action); }});
}

void KivoMiniGameMemoryUIElements::SetCloseButtonLongPressCallback(Delegate<void()> action) {
    if (!closeButton) return;
    // The long press has its own event, so clearing it leaves the click listener alone.
    closeButton->onLongPress.RemoveAllListeners();
    closeButton->onLongPress.AddListener({this, [action] { DelegateExtensions::InvokeNullCheck(action); }});
}

void KivoMiniGameMemoryUIElements::SetMiniGamePendingPoints(int count) {
    if (!memoryPointBrainText) return;
    // A count of 3 gives "+3"; 0 and negative counts give an empty text, so "+0" is never shown.
    memoryPointBrainText->setText(count < 1 ? std::string() : Format("+{0}", count));
}

void KivoMiniGameMemoryUIController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI<KivoMiniGameMemoryUIElements>::Init(currentLayout, supportedLayouts);
    ForEachLayout([](KivoMiniGameMemoryUIElements& layout) { layout.Init(); });
}

void KivoMiniGameMemoryUIController::SetMemoryPointBrainImageSprite(const Shared<Sprite>& sprite) {
    ForEachLayout([&](KivoMiniGameMemoryUIElements& layout) { layout.SetMemoryPointBrainImageSprite(sprite); });
}

void KivoMiniGameMemoryUIController::SetCloseButtonCallback(Delegate<void()> action) {
    ForEachLayout([&](KivoMiniGameMemoryUIElements& layout) { layout.SetCloseButtonCallback(action); });
}

void KivoMiniGameMemoryUIController::SetCloseButtonLongPressCallback(Delegate<void()> action) {
    ForEachLayout([&](KivoMiniGameMemoryUIElements& layout) { layout.SetCloseButtonLongPressCallback(action); });
}

void KivoMiniGameMemoryUIController::SetMiniGamePendingPoints(int count) {
    ForEachLayout([&](KivoMiniGameMemoryUIElements& layout) { layout.SetMiniGamePendingPoints(count); });
}

// The result belongs to the displayed layout, so ask again after a rotation instead of keeping it.
// It is null when no layout is displayed or the reference is unset.
RectTransform* KivoMiniGameMemoryUIController::GetBodyContainerTransform() const {
    KivoMiniGameMemoryUIElements* shown = currentlyDisplayedElement();
    return shown ? shown->bodyContainerTransform.get() : nullptr;
}

RectTransform* KivoMiniGameMemoryUIController::GetBodyBackgroundTransform() const {
    KivoMiniGameMemoryUIElements* shown = currentlyDisplayedElement();
    return shown ? shown->bodyBackgroundTransform.get() : nullptr;
}

Image* KivoMiniGameMemoryUIController::GetMemoryPointBrainImage() const {
    KivoMiniGameMemoryUIElements* shown = currentlyDisplayedElement();
    return shown ? shown->memoryPointBrainImage.get() : nullptr;
}
