/*
 * Attaches a small marker to a UI element, chooses what it shows and keeps it in place. Attach
 * removes the old badge, instantiates a template under the element, fades it in, sets its content
 * and applies the KivoBadgeOptions found on that element. Position works in two ways: anchored to
 * the element's rectangle, which is set once, or following a label's text, which is remembered in
 * placement_ and recomputed on each late update. The latest SetPosition call decides which way is
 * in force.
 */
#include "ui/views/KivoBadge.h"

#include <algorithm>

#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoTweenManager.h"

REFLECT(KivoBadge) {
    r.OwnNode(false);
    r.Field("textComponent", &KivoBadge::textComponent);
    r.Field("starIcon", &KivoBadge::starIcon);
}

REFLECT_STRUCT(KivoButtonBadgeOptions) {
    r.Field("_scale", &KivoButtonBadgeOptions::_scale);
    r.Field("_offset", &KivoButtonBadgeOptions::_offset);
    r.Field("_badgeLocation", &KivoButtonBadgeOptions::_badgeLocation);
    r.Field("_pivot", &KivoButtonBadgeOptions::_pivot);
}

REFLECT(KivoBadgeOptions) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_badgeOptions", &KivoBadgeOptions::_badgeOptions);
}

const std::string KivoBadge::DEFAULT_BADGE_TEXT = "1";

namespace {
KivoBadge* FindBadge(Node& node) { return node.GetComponentInChildren<KivoBadge>(true); }
}  // namespace

AnchorPreset KivoBadge::GetAnchorPresetForLocation(Location location) {
    switch (location) {
        case Location::TopRight:
            return AnchorPreset::TopRight;
        case Location::TopCenter:
            return AnchorPreset::TopCenter;
        case Location::TopLeft:
            return AnchorPreset::TopLeft;
        case Location::MiddleLeft:
            return AnchorPreset::MiddleLeft;
        case Location::MiddleCenter:
            return AnchorPreset::MiddleCenter;
        case Location::MiddleRight:
            return AnchorPreset::MiddleRight;
        case Location::BottomRight:
            return AnchorPreset::BottomRight;
        case Location::BottomCenter:
            return AnchorPreset::BottomCenter;
        case Location::BottomLeft:
            return AnchorPreset::BottomLeft;
    }
    // Reached only by a value outside the enumerators, such as 9; it falls back to the centre, in
    // step with the {0, 0} factor below.
    return AnchorPreset::MiddleCenter;
}

// Gives the direction from the centre of the text in half-extents, with y pointing up. For a text
// 60 wide and 20 high, TopLeft {-1, 1} moves the badge by (-30, +10).
Vector2 KivoBadge::GetOffsetFactorForLocation(Location location) {
    switch (location) {
        case Location::TopRight:
            return {1, 1};
        case Location::TopCenter:
            return {0, 1};
        case Location::TopLeft:
            return {-1, 1};
        case Location::MiddleLeft:
            return {-1, 0};
        case Location::MiddleCenter:
            return {0, 0};
        case Location::MiddleRight:
            return {1, 0};
        case Location::BottomRight:
            return {1, -1};
        case Location::BottomCenter:
            return {0, -1};
        case Location::BottomLeft:
            return {-1, -1};
    }
    return {0, 0};
}

// Takes the short route: the default template with the default text.
KivoBadge* KivoBadge::Attach(Graphic* element) {
    if (!element) return nullptr;
    return Attach(&element->transform(), true);
}

KivoBadge* KivoBadge::Attach(Transform* transform, bool useDefaultText, std::string_view templatePath) {
    if (!transform) return nullptr;
    // The old badge goes before the template is loaded, so a null result from here on means the
    // element is left without it.
    Remove(transform);
    const Shared<Template> prefab = Template::Load(templatePath.empty() ? BADGE_PREFAB_RESOURCE_PATH : templatePath);
    if (!prefab) return nullptr;
    Node* copy = Instantiate(prefab, &transform->node());
    KivoBadge* badge = copy ? copy->GetComponent<KivoBadge>() : nullptr;
    // A template without a KivoBadge on its root is of no use here; its copy is destroyed so that
    // no stray node stays under the element.
    if (!badge) {
        if (copy) Destroy(copy);
        return nullptr;
    }
    CanvasGroup* group = copy->GetComponent<CanvasGroup>();
    if (!group) group = copy->AddComponent<CanvasGroup>();
    // Alpha drops to 0 only when there is a tween manager to raise it again; without one the badge
    // would stay invisible, so it appears at once instead.
    if (KivoTweenManager::instance()) {
        group->setAlpha(0);
        KivoCanvasGroupAlphaTweener::GetPooledTween(0, 1, Ref<CanvasGroup>(group), 0.25f)->Start();
    }
    // Without the default text the label is hidden, so the template's own wording does not show
    // before the caller sets content.
    if (useDefaultText)
        badge->SetContent(DEFAULT_BADGE_TEXT);
    else
        badge->RemoveContent();
    // Options come last and override the template's own position and scale; an element without
    // them keeps the template's placement.
    if (auto* options = transform->node().GetComponent<KivoBadgeOptions>()) badge->ApplyOptions(*options);
    return badge;
}

void KivoBadge::Remove(Graphic* element) {
    if (element) Remove(&element->transform());
}

void KivoBadge::Remove(Transform* transform) {
    if (!transform) return;
    if (KivoBadge* badge = FindBadge(transform->node())) {
        Node& n = badge->node();
        // Out of the tree at once, so that a new badge attached in the same call is the only one.
        n.SetParent(nullptr, false);
        Destroy(&n);
    }
}

void KivoBadge::SetContent(std::string_view text) {
    // Text and star exclude each other: the star is hidden before the label is switched on, and
    // the icon overload does the reverse.
    SetDisplayedIcon(IconType::None);
    if (textComponent) {
        textComponent->node().SetActive(true);
        textComponent->setText(text);
    }
}

void KivoBadge::SetContent(IconType icon) {
    if (textComponent) textComponent->node().SetActive(false);
    SetDisplayedIcon(icon);
}

void KivoBadge::SetDisplayedIcon(IconType icon) {
    // Any value other than Star hides the icon, which is how the text overload clears it with
    // None.
    if (starIcon) starIcon->node().SetActive(icon == IconType::Star);
}

void KivoBadge::RemoveContent() {
    if (textComponent) textComponent->node().SetActive(false);
}

void KivoBadge::SetPosition(Location location, PivotPreset pivot, Vector2 offset) {
    // Forgets any followed label first; otherwise the next late update would move the badge back
    // to that label's text.
    placement_ = {};
    auto* rect = node().transformAs<RectTransform>();
    if (!rect) return;
    RectTransformExtensions::SetAnchor(*rect, GetAnchorPresetForLocation(location));
    RectTransformExtensions::SetPivot(*rect, pivot);
    // Must come before the anchored offset, since zeroing the local position afterwards would undo
    // it.
    rect->setLocalPosition({0, 0, 0});
    rect->setAnchoredPosition(offset);
}

void KivoBadge::PlaceAround(const LabelPlacement& placement) {
    auto* rect = node().transformAs<RectTransform>();
    Label* label = placement.label.get();
    if (!rect || !label) return;
    // The middle of the words as laid out, not of the label's box: a caption set to one side of a wide
    // box would otherwise carry its badge over its own words.
    const TextLayout& layout = label->layout();
    // The union of all laid-out lines. Tops take the maximum and bottoms the minimum because y
    // grows upwards; with no lines all four stay 0 and the centre falls on the box's top left
    // corner.
    float left = 0, right = 0, top = 0, bottom = 0;
    for (size_t i = 0; i < layout.lines().size(); ++i) {
        const LaidLine& line = layout.lines()[i];
        left = i == 0 ? line.left : std::min(left, line.left);
        right = i == 0 ? line.right : std::max(right, line.right);
        top = i == 0 ? line.top : std::max(top, line.top);
        bottom = i == 0 ? line.bottom : std::min(bottom, line.bottom);
    }
    const Rect box = label->rectTransform() ? label->rectTransform()->rect() : Rect{};
    // Line bounds are measured from the box's left and top edges. With xMin -100, yMax 20, lines
    // from 0 to 60 across and 0 to -40 down, the centre is (-70, 0).
    const Vector2 centre{box.xMin() + (left + right) / 2, box.yMax() + (top + bottom) / 2};
    const Vector2 size = label->renderedSize();
    const Vector2 extents = placement.preferred ? Vector2{label->preferredWidth() / 2, label->preferredHeight() / 2}
                                                : Vector2{size.x / 2, size.y / 2};
    const Vector2 factor = GetOffsetFactorForLocation(placement.location);
    // Continuing that example with half-extents (30, 20), TopRight and offset (5, 0): x is 5 - 70
    // + 30 = -35 and y is 0 + 0 + 20 = 20.
    const Vector3 target{placement.offset.x + centre.x + factor.x * extents.x,
                         placement.offset.y + centre.y + factor.y * extents.y, 0};
    // This runs on each late update while a label is followed, so an unchanged position is not
    // written again.
    if (rect->localPosition() != target) rect->setLocalPosition(target);
}

void KivoBadge::SetPosition(Label& label, Location location, PivotPreset pivot, Vector2 offset) {
    if (auto* rect = node().transformAs<RectTransform>()) {
        RectTransformExtensions::SetAnchor(*rect, AnchorPreset::MiddleCenter);
        RectTransformExtensions::SetPivot(*rect, pivot);
    }
    // The placement is stored as well as applied, so a later change of text or layout is picked up
    // by OnLateUpdate.
    placement_ = {Ref<Label>(&label), location, offset, false};
    PlaceAround(placement_);
}

void KivoBadge::SetPositionWithPreferredValues(Label& label, Location location, PivotPreset pivot, Vector2 offset) {
    if (auto* rect = node().transformAs<RectTransform>()) {
        RectTransformExtensions::SetAnchor(*rect, AnchorPreset::MiddleCenter);
        RectTransformExtensions::SetPivot(*rect, pivot);
    }
    // Differs from SetPosition only in the last flag: the half-extents come from the label's
    // preferred size rather than its rendered size, while the centre still comes from the laid-out
    // lines.
    placement_ = {Ref<Label>(&label), location, offset, true};
    PlaceAround(placement_);
}

void KivoBadge::OnLateUpdate() {
    if (placement_.label) PlaceAround(placement_);
}

void KivoBadge::SetScale(float s) { transform().setLocalScale({s, s, s}); }

void KivoBadge::ApplyOptions(const KivoBadgeOptions& options) {
    // This is the element-anchored overload, so applying options also ends any following of a
    // label; place by label after this call, not before.
    SetPosition(options.badgeLocation(), options.pivotLocation(), options.offset());
    SetScale(options.scale());
}
