/*
 * Declares a debug dialog with two configurable buttons and a set of simulated safe-area insets.
 * The dialog is filled by its caller through SetTextAreasText and SetButtonCallbacks, and leaves
 * the view stack through Close. The insets are plain data, turned into pixels on request.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "ui/views/KivoViewInterfaces.h"

class InputField;
class Label;
class KivoButton;

/// A developer's two-button dialog with a title and a description.
class KivoDebugInputDialog : public Behaviour, public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoDebugInputDialog, Behaviour)
  public:
    using Action = std::function<void()>;

    Ref<Label> titleText;
    Ref<Label> descText;
    Ref<InputField> inputField;
    Ref<KivoButton> leftButton;
    Ref<KivoButton> rightButton;

    void SetTextAreasText(std::string_view argTitleText, std::string_view argDescText,
                          std::string_view argLeftButtonText, std::string_view argRightButtonText);
    // The actions are run as given, with no closing added: one that should end the dialog has to
    // call Close itself.
    void SetButtonCallbacks(Action leftButtonAction, Action rightButtonAction);
    void Close();

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    // Closes the dialog and reports the key as used.
    bool HandleBackButtonPressed() override;
    // No params and no target: the dialog appears and goes at once, without a transition.
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    Transform* GetPresentationTarget() override { return nullptr; }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
};

// Values run from 0 to 7 in the same order as the name list below; a new one belongs in both.
enum class SafeAreaType : int32_t {
    Fullscreen = 0,
    iPhoneX = 1,
    iPhone14ProMax = 2,
    iPadPro11 = 3,
    iPadPro13 = 4,
    SingleEdge = 5,
    DoubleEdgeAsymmetrical = 6,
    Custom = 7
};
ENUM_NAMES(SafeAreaType, Fullscreen, iPhoneX, iPhone14ProMax, iPadPro11, iPadPro13, SingleEdge, DoubleEdgeAsymmetrical,
           Custom)

/// Simulated safe-area insets, fractions of the screen, for trying layouts.
struct KivoDebugSafeAreaInsets {
    CORVANE_STRUCT(KivoDebugSafeAreaInsets)
  public:
    // Off by default, which makes the whole screen the safe area.
    bool enabled = false;
    SafeAreaType safeAreaType = SafeAreaType::Fullscreen;
    bool inverted = false;
    // Each is a share of the screen's width (left, right) or height (top, bottom): 0.1 at the top
    // of a 2000-pixel screen takes 200 pixels. Opposite sides must add up to no more than 1, or
    // the rect gets a negative size.
    float portraitLeft = 0, portraitTop = 0, portraitRight = 0, portraitBottom = 0;
    float landscapeLeft = 0, landscapeTop = 0, landscapeRight = 0, landscapeBottom = 0;

    /// In pixels of a screen of the given size.
    Rect GetCurrSafeAreaRect(float screenWidth, float screenHeight, bool portrait) const;
    // Uses the camera's current screen size and the current layout's orientation.
    Rect GetCurrSafeAreaRect() const;
};
