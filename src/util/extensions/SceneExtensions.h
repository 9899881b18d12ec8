#pragma once
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Node.h"
#include "ui/tweens/KivoTweenerBase.h"

class CanvasGroup;
class Font;
class Image;
class Label;
class ParticleSystem;
class Transform;

/// One-axis position setters and child order.
class TransformExtensions {
  public:
    static void SetPositionX(Transform& t, float x);
    static void SetPositionY(Transform& t, float y);
    static void SetPositionZ(Transform& t, float z);
    static void SetPosition(Transform& t, float x, float y, float z);
    static void SetLocalPositionX(Transform& t, float x);
    static void SetLocalPositionY(Transform& t, float y);
    static void SetLocalPositionZ(Transform& t, float z);
    static void SetLocalPosition(Transform& t, float x, float y, float z);
    static void ReverseChildOrdering(Transform& transform);
};

/// Components, layers and children of scene objects.
class SceneObjectExtensions {
  public:
    template <class T>
    static T* AddOrGetComponentIfExists(Node& argGO) {
        if (T* existing = argGO.GetComponent<T>()) return existing;
        return argGO.AddComponent<T>();
    }
    /// An unknown layer is logged and nothing changes; a subtree already on the layer is left alone.
    static void SetLayerRecursively(Node* node, std::string_view layerName);
    static void DestroyAllChildren(Node& argGO, bool argDestoryImmediate = false);

  private:
    static void SetLayer(Node& node, int layer);
};

class ParticleSystemExtensions {
  public:
    static void SetParticleShapeRadius(ParticleSystem& system, float radius);
    static void SetGravityMultiplierModifier(ParticleSystem& system, float modifier);
    /// Between range.x and range.y.
    static void SetStartSize(ParticleSystem& system, Vector2 range);
    static void SetStartSpeed(ParticleSystem& system, Vector2 range);
};

/// Bulk settings of text labels.
class RichTextLabelExtensions {
  public:
    static void SetText(const std::vector<Ref<Label>>& labels, std::string_view text);
    static void SetColor(const std::vector<Ref<Label>>& labels, const Color& color);
    static void SetFont(const std::vector<Ref<Label>>& labels, const Shared<Font>& font);
    /// The colour drawn under the glyphs (the label's own shadow).
    static void SetUnderlayColor(Label& argLabel, Color32 argColor);
};

/// Alpha fades through the tween system.
class KivoTweenerExtensions {
  public:
    using TweenEasing = KivoTweenerBase::TweenEasing;

    /// Not animated (or no duration): set at once and the callback raised in the call.
    static void FadeTo(CanvasGroup* argTarget, float argToAlpha, bool animate = true, float argDuration = 0,
                       float argDelay = 0, TweenEasing argEasing = TweenEasing::Linear,
                       Delegate<void()> argOnComplete = nullptr);
    static void FadeTo(Image* argTarget, float argToAlpha, bool animate = true, float argDuration = 0,
                       float argDelay = 0, TweenEasing argEasing = TweenEasing::Linear,
                       Delegate<void()> argOnComplete = nullptr);
};
