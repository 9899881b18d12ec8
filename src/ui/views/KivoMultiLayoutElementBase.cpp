#include "ui/views/KivoMultiLayoutElementBase.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "ads/banners/KivoInternalAds.h"
#include "engine/base/Xml.h"
#include "engine/render/Camera.h"
#include "engine/render/FileIO.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoMultiLayoutElementBase) {
    r.OwnNode(false);
    r.Field("_layoutType", &KivoMultiLayoutElementBase::_layoutType);
    r.Field("presentationTarget", &KivoMultiLayoutElementBase::presentationTarget);
    r.Field("presentationParams", &KivoMultiLayoutElementBase::presentationParams);
    r.Field("_areBannerAdsSupported", &KivoMultiLayoutElementBase::_areBannerAdsSupported);
    r.Field("_bannerAdDefinition", &KivoMultiLayoutElementBase::_bannerAdDefinition);
    r.Field("_bannerAdPosition", &KivoMultiLayoutElementBase::_bannerAdPosition);
    r.Field("_isCovering", &KivoMultiLayoutElementBase::_isCovering);
    r.Field("_constrainToSafeArea", &KivoMultiLayoutElementBase::_constrainToSafeArea);
}

namespace kivo_multilayout_detail {
void FitRect(RectTransform* rect, bool toSafeArea) {
    if (!rect) return;
    if (toSafeArea) {
        KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*rect);
        return;
    }
    rect->setAnchoredPosition({0, 0});
    rect->setSizeDelta({0, 0});
}

void FitBoxToRoom(RectTransform* layout, const Transform* target) {
    if (!layout) return;
    // Room for the box's shadow, and a little screen around it.
    constexpr float margin = 60;
    const auto* box = dynamic_cast<const RectTransform*>(target);
    const bool stretched = layout->anchorMin() == Vector2{0, 0} && layout->anchorMax() == Vector2{1, 1};
    float scale = 1;
    const Rect room = layout->parentRect();
    // Only a box standing in the layout's middle, as a popup's panel does: one under a scaler of its own, or
    // hanging from an edge, is sized by its template.
    const Vector2 middle{0.5f, 0.5f};
    const bool centred = box && box->parent() == layout && box->anchorMin() == middle && box->anchorMax() == middle &&
                         box->pivot() == middle;
    if (centred && stretched && room.width > 0 && room.height > 0) {
        const Rect size = box->rect();
        if (size.height > room.height - 2 * margin && size.height > 0)
            scale = std::min(scale, (room.height - 2 * margin) / size.height);
        if (size.width > room.width - 2 * margin && size.width > 0)
            scale = std::min(scale, (room.width - 2 * margin) / size.width);
        scale = std::max(scale, 0.1f);
    }
    // A layout shown unscaled keeps its own size; only one this fitted goes back to the room's.
    if (scale >= 1 && layout->localScale() == Vector3{1, 1, 1}) return;
    layout->setLocalScale({scale, scale, 1});
    layout->setSizeDelta(scale >= 1 ? Vector2{0, 0}
                                    : Vector2{room.width * (1 / scale - 1), room.height * (1 / scale - 1)});
}

std::optional<KivoLayout> PeekLayout(const Template& prefab, const TypeInfo& element) {
    if (prefab.path().empty() || !element.FindField("_layoutType")) return std::nullopt;
    // The text the loader parsed, kept for making the tree; else the file, read again.
    const XmlDocument* doc = prefab.source();
    XmlDocument read;
    if (!doc) {
        const std::optional<std::string> file = Resources::FindFileWithExtension(prefab.path(), ".xml");
        const std::optional<std::string> text = file ? FileIO::Read(*file) : std::nullopt;
        if (!text || !read.Load(*text)) return std::nullopt;
        doc = &read;
    }
    const XmlElement root = doc->root();
    if (root.name() != "Template" || root.hasAttribute("class")) return std::nullopt;
    for (const XmlElement::Attribute& a : root.attributes())
        if (a.name.find('.') != std::string_view::npos) return std::nullopt;
    // The first such component of the root, as the tree would have it: an include ahead of it might bring one.
    XmlElement found;
    for (const XmlElement child : root.children()) {
        if (child.name() == "Include") return std::nullopt;
        const TypeInfo* type = TypeInfo::Find(child.name());
        if (type && type->isComponent() && type->IsA(element)) {
            found = child;
            break;
        }
    }
    if (!found) return std::nullopt;
    for (const XmlElement::Attribute& a : found.attributes())
        if (a.name == "style" || a.name == "class" || a.name.starts_with("_layoutType")) return std::nullopt;
    const std::vector<XmlElement> given = found.children("_layoutType");
    KivoLayout layout;
    if (given.empty()) return layout;
    if (given.size() > 1 || !given[0].children().empty()) return std::nullopt;
    for (const XmlElement::Attribute& a : given[0].attributes()) {
        int32_t* to = a.name == "device"        ? &layout.device
                      : a.name == "orientation" ? &layout.orientation
                      : a.name == "aspectRatio" ? &layout.aspectRatio
                      : a.name == "platform"    ? &layout.platform
                                                : nullptr;
        if (!to) return std::nullopt;
        const char* end = a.value.data() + a.value.size();
        const auto [at, error] = std::from_chars(a.value.data(), end, *to);
        if (error != std::errc() || at != end) return std::nullopt;
    }
    return layout;
}

std::optional<KivoLayout> PeekLayoutOnce(const Shared<Template>& prefab, const TypeInfo& element) {
    struct Peeked {
        std::weak_ptr<Template> prefab;
        const TypeInfo* element;
        std::optional<KivoLayout> layout;
    };
    // Few variants are peeked; the entries of templates gone (a reload) are dropped as others come.
    // An entry holds its template's control block, so no later template is taken for it.
    static std::vector<Peeked> peeked;
    for (const Peeked& p : peeked)
        if (p.element == &element && !p.prefab.owner_before(prefab.std()) && !prefab.std().owner_before(p.prefab))
            return p.layout;
    std::erase_if(peeked, [](const Peeked& p) { return p.prefab.expired(); });
    std::optional<KivoLayout> layout = PeekLayout(*prefab, element);
    peeked.push_back({prefab.std(), &element, layout});
    return layout;
}

bool SafeAreaSmallerThanScreen() {
    const Rect safe = KivoUtil::GetSafeAreaRect();
    return safe.width < static_cast<float>(Camera::screenWidth()) ||
           safe.height < static_cast<float>(Camera::screenHeight());
}
}  // namespace kivo_multilayout_detail
