#pragma once
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "util/ui/RectTransformExtensions.h"

class Graphic;
class Image;
class Label;
class Transform;
class KivoBadgeOptions;

/// Where a badge sits on its element, and how large.
struct KivoButtonBadgeOptions;

/// The small marker ("1", a star) that says something new waits on a button or label.
class KivoBadge : public Behaviour {
    CORVANE_OBJECT(KivoBadge, Behaviour)
  public:
    enum class IconType : int32_t { None = 0, Star = 1 };
    enum class Location : int32_t {
        TopRight = 0,
        TopCenter = 1,
        TopLeft = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomRight = 6,
        BottomCenter = 7,
        BottomLeft = 8
    };

    static const std::string DEFAULT_BADGE_TEXT;
    static constexpr std::string_view BADGE_PREFAB_RESOURCE_PATH =
        "Prefabs/_VX/Kivo_ui_vx_notification_badge/Kivo_ui_vx_notification_badge";
    static constexpr std::string_view BADGE_RV_PREFAB_RESOURCE_PATH =
        "Prefabs/_VX/Kivo_ui_vx_badge/Kivo_ui_vx_badge_rv";
    static constexpr std::string_view BADGE_RESIZING_PREFAB_RESOURCE_PATH =
        "Prefabs/_VX/Kivo_badge_resizing/Kivo_badge_resizing";

    Ref<Label> textComponent;
    Ref<Image> starIcon;

    static KivoBadge* Attach(Graphic* element);
    /// Replaces any badge already under the transform.
    static KivoBadge* Attach(Transform* transform, bool useDefaultText, std::string_view templatePath = {});
    static void Remove(Graphic* element);
    static void Remove(Transform* transform);

    static AnchorPreset GetAnchorPresetForLocation(Location location);
    static Vector2 GetOffsetFactorForLocation(Location location);

    void SetContent(std::string_view text);
    void SetContent(IconType icon);
    void SetDisplayedIcon(IconType icon);
    void RemoveContent();
    void SetPosition(Location location, PivotPreset pivot, Vector2 offset);
    void SetPosition(Label& label, Location location, PivotPreset pivot, Vector2 offset);
    void SetPositionWithPreferredValues(Label& label, Location location, PivotPreset pivot, Vector2 offset);
    void SetScale(float s);
    void ApplyOptions(const KivoBadgeOptions& options);

  protected:
    void OnLateUpdate() override;

  private:
    // A badge placed by a label keeps to its text: the label may be hidden, empty or not laid out yet
    // when the badge is put on, and its words may change later.
    struct LabelPlacement {
        Ref<Label> label;
        Location location = Location::TopRight;
        Vector2 offset{0, 0};
        bool preferred = false;
    };
    void PlaceAround(const LabelPlacement& placement);
    LabelPlacement placement_;
};
ENUM_NAMES(KivoBadge::IconType, None, Star)
ENUM_NAMES(KivoBadge::Location, TopRight, TopCenter, TopLeft, MiddleLeft, MiddleCenter, MiddleRight, BottomRight,
           BottomCenter, BottomLeft)

struct KivoButtonBadgeOptions {
    CORVANE_STRUCT(KivoButtonBadgeOptions)
  public:
    float _scale = 1;
    Vector2 _offset{0, 0};
    KivoBadge::Location _badgeLocation = KivoBadge::Location::BottomRight;
    PivotPreset _pivot = PivotPreset::MiddleCenter;

    KivoButtonBadgeOptions() = default;
    KivoButtonBadgeOptions(KivoBadge::Location location, PivotPreset pivot) : _badgeLocation(location), _pivot(pivot) {}
    /// The template argument names which badge to use; the options do not keep it.
    KivoButtonBadgeOptions(KivoBadge::Location location, PivotPreset pivot, Vector2 offset, float scale,
                           std::string_view badgeTemplate)
        : _scale(scale), _offset(offset), _badgeLocation(location), _pivot(pivot) {
        (void)badgeTemplate;
    }
    explicit KivoButtonBadgeOptions(Vector2 offset) : _offset(offset) {}
    explicit KivoButtonBadgeOptions(float scale) : _scale(scale) {}
    KivoButtonBadgeOptions(Vector2 offset, float scale) : _scale(scale), _offset(offset) {}

    float scale() const { return _scale; }
    Vector2 offset() const { return _offset; }
    KivoBadge::Location badgeLocation() const { return _badgeLocation; }
    PivotPreset pivot() const { return _pivot; }
};

/// Placed on a badged element: where and how large its badge is shown.
class KivoBadgeOptions : public Behaviour {
    CORVANE_OBJECT(KivoBadgeOptions, Behaviour)
  public:
    KivoButtonBadgeOptions _badgeOptions;
    const KivoButtonBadgeOptions& badgeOptions() const { return _badgeOptions; }
    KivoBadge::Location badgeLocation() const { return _badgeOptions.badgeLocation(); }
    PivotPreset pivotLocation() const { return _badgeOptions.pivot(); }
    Vector2 offset() const { return _badgeOptions.offset(); }
    float scale() const { return _badgeOptions.scale(); }
};
