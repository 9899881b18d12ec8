#pragma once
#include <functional>
#include <optional>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoToastManager.h"

class Label;
class Node;
class RectTransform;
class KivoScaleTweener;

/// A toast layout that slides out sideways from a button on the table, drawn behind it.
class KivoPlayfieldButtonToastElement : public KivoToastElement {
    CORVANE_OBJECT(KivoPlayfieldButtonToastElement, KivoToastElement)
  public:
    static constexpr float TOAST_DELAY = 0.2f;
    static constexpr float TOAST_DURATION = 0.2f;

    Ref<RectTransform> toastRect;
    Ref<RectTransform> leftPosition;
    Ref<RectTransform> rightPosition;
    Ref<Label> toastLabelLeftPosition;
    Ref<RectTransform> rectTransform;
    Ref<Node> circle;

    KivoScaleTweener* currentToastTweener() const { return currentToastTweener_.get(); }

    void HandleToastForAnimation(const KivoToastManager::ToastDisplayInfo& info);
    void StartSlideAnimation();
    /// Moves the clickable area into the toast rectangle, covering it exactly.
    void AdjustClickableAreaToToastRect();
    /// Hides the toast and ends its slide where it stands.
    void CancelTweener();
    void SetToastText(const KivoToastConfig& argConfig) override;

  protected:
    void OnDestroyed() override;

  private:
    Shared<KivoScaleTweener> currentToastTweener_;
};

/// The layout of the timed events' toasts: attached to the events button for a playfield-button
/// toast, a plain toast otherwise.
class KivoEventPlayfieldButtonToastElement : public KivoPlayfieldButtonToastElement {
    CORVANE_OBJECT(KivoEventPlayfieldButtonToastElement, KivoPlayfieldButtonToastElement)
  public:
    using KivoToastElement::ConfigToast;
    void ConfigToast(const KivoToastConfig& argConfig, bool sizeToSafeArea) override;
    /// Whether the toast was attached to the events button.
    bool AttachToastToPlayfieldButton();
    /// The user's seat on the table, which the strip keeps clear of; the game sets it (none without a table).
    static inline std::function<RectTransform*()> userSeat;

  private:
    /// How a strip and its label stand as made, so that each showing starts from there.
    struct StripLook {
        Vector2 position, size, labelMin, labelMax;
        bool wrap = false, autoSize = false;
        float minSize = 0, maxSize = 0;
    };
    Label* StripLabel() const;
    void RestoreStrip();
    bool FitWords(float width);
    void LiftStripClearOfToolbar();
    void LiftStripClearOfTimer(RectTransform* timer);
    void MoveStripClearOfUserSeat();
    std::optional<StripLook> leftLook_, rightLook_;
};

/// The toast view of playfield-button toasts; ends the slide when dismissed or resized.
class KivoPlayfieldButtonToastController : public KivoToastController {
    CORVANE_OBJECT(KivoPlayfieldButtonToastController, KivoToastController)
  public:
    void CancelPlayfieldButtonToastTweener();
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWasDismissed() override;
};
