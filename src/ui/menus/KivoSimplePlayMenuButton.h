#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class Label;
class Node;
class Sprite;
class Transform;

/// Where a button stands in the simple play menu's stacked block.
enum class SimpleButtonType : int32_t { Top = 0, TopNativeAd = 1, Middle = 2, Bottom = 3, Single = 4 };
ENUM_NAMES(SimpleButtonType, Top, TopNativeAd, Middle, Bottom, Single)

/// A button of the simple play menu's block: it takes its rounded or square look, and its
/// separator, from its place in the stack.
class KivoSimplePlayMenuButton : public Behaviour {
    CORVANE_OBJECT(KivoSimplePlayMenuButton, Behaviour)
  public:
    Shared<Sprite> simpleHalfCurveSprite;
    Shared<Sprite> simpleFullCurveSprite;
    Shared<Sprite> simpleSquareSprite;
    Ref<Transform> buttonTransform;
    Ref<Image> buttonImage;
    Ref<Node> buttonSeperator;
    Ref<Image> buttonIcon;
    Ref<Label> secondaryLabel;
    SimpleButtonType simpleButtonType = SimpleButtonType::Single;

    void SetupSimpleButton(SimpleButtonType argButtonType);
    void UpdateButtonSprite();
    void UpdateButtonLocalScale();
    void UpdateButtonSeperatorVisibility();
    void ToggleButtonIcon(bool isActive);
    void SetButtonIconSprite(const Shared<Sprite>& argSprite);
    void ToggleSecondaryLabelIcon(bool isActive);
    /// Parts the caption and the second line, as they stand upright on screen.
    void LayOutLines();
    Label* GetSecondaryLabel() const { return secondaryLabel.get(); }
};
