#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"

class Camera;
class Canvas;
class Image;
class KivoCanvasScaler;
class KivoLongPressButton;
class Label;
class MeshRenderer;
class RectTransform;
class Sprite;
class Transform;

/// One layout of the memory game's frame: the close button, the pending memory points and the body
/// the cards lie on.
class KivoMiniGameMemoryUIElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoMiniGameMemoryUIElements, KivoMultiLayoutElementBase)
  public:
    Ref<KivoLongPressButton> closeButton;
    Ref<Image> memoryPointBrainImage;
    Ref<Label> memoryPointBrainText;
    Ref<RectTransform> bodyBackgroundTransform;
    Ref<RectTransform> bodyContainerTransform;

    void Init();
    /// Without a sprite the picture is hidden.
    void SetMemoryPointBrainImageSprite(const Shared<Sprite>& sprite);
    /// Replaces every earlier listener.
    void SetCloseButtonCallback(Delegate<void()> action);
    void SetCloseButtonLongPressCallback(Delegate<void()> action);
    /// "+{0}", cleared below 1.
    void SetMiniGamePendingPoints(int count);
};

/// The memory game's frame over the table, one layout a screen shape; what is set applies to every
/// layout, so a rotation shows the same state.
class KivoMiniGameMemoryUIController : public KivoMultiLayoutUI<KivoMiniGameMemoryUIElements> {
    CORVANE_OBJECT(KivoMiniGameMemoryUIController, Behaviour)
  public:
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetMemoryPointBrainImageSprite(const Shared<Sprite>& sprite);
    void SetCloseButtonCallback(Delegate<void()> action);
    void SetCloseButtonLongPressCallback(Delegate<void()> action);
    void SetMiniGamePendingPoints(int count);
    RectTransform* GetBodyContainerTransform() const;
    RectTransform* GetBodyBackgroundTransform() const;
    Image* GetMemoryPointBrainImage() const;
};

/// The parts of the memory game's scene template.
class KivoMiniGameMemoryReferences : public Behaviour {
    CORVANE_OBJECT(KivoMiniGameMemoryReferences, Behaviour)
  public:
    Ref<Camera> miniGameCamera;
    Ref<Canvas> uiCanvas;
    Ref<KivoCanvasScaler> uiCanvasScaler;
    Ref<KivoMiniGameMemoryUIController> uiController;
    Ref<Transform> gameObjectsRoot;
    Ref<Transform> cardObjectsRoot;
    /// The background quad; its mesh is rebuilt to the body's size.
    Ref<MeshRenderer> backgroundMeshFilter;
};
