#pragma once
#include <string>

#include "engine/base/Math.h"
#include "ui/views/KivoMultiLayoutUI.h"

class Camera;
class CanvasGroup;
class Label;
class Material;
class Texture;

/// One layout of the turn-timer label.
class TurnTimerUIElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TurnTimerUIElement, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<CanvasGroup> canvasGroup;
    Ref<Label> timerText;
    Ref<Camera> mainCamera;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Camera* GetMainCamera();
};

/// The text over the table with a seat's remaining turn time, and the tint of that seat's
/// trick spot. Only online play runs the countdown that drives it.
class TurnTimerUIController : public KivoMultiLayoutUI<TurnTimerUIElement> {
    CORVANE_OBJECT(TurnTimerUIController, Behaviour)
  public:
    Shared<Material> onlineOnlyTimerStackBackgroundMaterial;
    Shared<Texture> onlineTurnTimerBackgroundTexture;
    Rect defaultUVRect = Rect(0, 0, 1, 1);

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetTurnTimerTextPositionToPlayerTrickStack(int playerIndex);
    void CenterTurnTimerTextInPlayfield();
    /// The seat whose trick spot the label counts down at, or -1 while it is not at one.
    int trickStackSeat() const { return trickStackSeat_; }
    void SetTurnBiddingText(int playerIndex);
    void SetTurnTimerText(const std::string& secondsRemaining);
    void SetTurnTimerTextVisibility(bool visible);
    void SetPlayerTrickStackBackground(int playerIndex, bool useOnlineMaterial);
    void OnLateUpdate() override;

  private:
    /// The seat whose trick spot the label stands at, or -1 where it stands elsewhere.
    int trickStackSeat_ = -1;
    void PlaceAtTrickStack();
};
