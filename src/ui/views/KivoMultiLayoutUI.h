#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/logging/KivoLogger.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoViewInterfaces.h"

namespace kivo_multilayout_detail {
/// Fits a controller's rectangle to its parent, or to the safe area.
void FitRect(RectTransform* rect, bool toSafeArea);
/// The device's safe area is smaller than the screen.
bool SafeAreaSmallerThanScreen();
/// Shows a variant whose box (`target`, of a fixed size) is larger than the room its layout stretches
/// over smaller as a whole: the layout is scaled down about its centre and stretched to fill the room at
/// that scale, so that the box fits with a margin and stays centred. A box that fits leaves it unscaled.
void FitBoxToRoom(RectTransform* layout, const Transform* target);
/// The layout a variant's template gives its element (a component of its root that is an `element`),
/// read from the template's file without making its tree: a variant for another device is never
/// made. None when the file does not say it plainly (the element in an include, a style or class on
/// it, or other markup): the tree is made to ask then.
std::optional<KivoLayout> PeekLayout(const Template& prefab, const TypeInfo& element);
/// PeekLayout, read once for as long as the template lives: a view made again every round asks
/// again of variants it never makes, whose files stay as they were loaded.
std::optional<KivoLayout> PeekLayoutOnce(const Shared<Template>& prefab, const TypeInfo& element);
}  // namespace kivo_multilayout_detail

/// A controller with one ready-made variant of its contents per kind of device and screen
/// shape. Every variant for this device is created up front and kept up to date, so a rotation
/// only switches which one is active.
template <class TElement>
class KivoMultiLayoutUI : public Behaviour, public KivoIMultiLayoutUI, public KivoIUpdatable {
  public:
    /// Element templates; pruned at Init to what fits the device (at least one stays).
    std::vector<Shared<Template>> layoutPrefabs;
    /// Instances, in creation order (the reverse of their order in layoutPrefabs).
    std::vector<Ref<TElement>> instancedLayouts;

    TElement* currentlyDisplayedElement() const { return currentlyDisplayedElement_.get(); }
    void setCurrentlyDisplayedElement(TElement* element) { currentlyDisplayedElement_ = Ref<TElement>(element); }

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override {
        CreateElementsForLayout(currentLayout, supportedLayouts);
        if (currentLayout)
            ShowLayout(*currentLayout);
        else
            ShowLayout(KivoLayout{});
    }

    void CreateElementsForLayout(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
        if (currentLayout && supportedLayouts) {
            for (size_t i = layoutPrefabs.size(); i-- > 0;) {
                const std::optional<KivoLayout> layout = TemplateLayout(layoutPrefabs[i]);
                const bool qualifies = layout && KivoLayout::IsMatch(supportedLayouts->device, layout->device) &&
                                       KivoLayout::IsMatch(currentLayout->platform, layout->platform);
                if (qualifies)
                    CreateLayoutInstance(layoutPrefabs[i]);
                else if (layoutPrefabs.size() > 1)
                    layoutPrefabs.erase(layoutPrefabs.begin() + static_cast<ptrdiff_t>(i));
            }
        }
        if (instancedLayouts.empty() && !layoutPrefabs.empty()) CreateLayoutInstance(layoutPrefabs.back());
    }

    virtual void CreateLayoutInstance(const Shared<Template>& prefab) {
        if (!prefab) return;
        Node* copy = Instantiate(prefab, &node());
        if (!copy) return;
        if (auto* element = copy->GetComponent<TElement>()) instancedLayouts.emplace_back(element);
    }

    const std::vector<Ref<TElement>>& GetInstancedLayouts() const { return instancedLayouts; }

    TElement* GetMatchingLayout(const KivoLayout& layout, bool hideMismatches = false) {
        TElement* found = nullptr;
        for (const Ref<TElement>& ref : instancedLayouts) {
            TElement* element = ref.get();
            if (!element) continue;
            if (!found && KivoLayout::IsMatch(element->layoutType(), layout)) {
                found = element;
            } else if (hideMismatches) {
                element->node().SetActive(false);
            }
        }
        if (!found) {
            for (auto it = instancedLayouts.rbegin(); it != instancedLayouts.rend() && !found; ++it) found = it->get();
        }
        return found;
    }

    void ShowLayout(const KivoLayout& layout) {
        TElement* element = GetMatchingLayout(layout, true);
        setCurrentlyDisplayedElement(element);
        if (!element) return;
        if (auto* full = dynamic_cast<KivoIMultiLayoutElementFull*>(element)) {
            UpdateRectTransformSize(*full);
            kivo_multilayout_detail::FitBoxToRoom(element->node().template transformAs<RectTransform>(),
                                                  full->GetPresentationTarget());
        }
        element->node().SetActive(true);
    }

    virtual void UpdateRectTransformSize(KivoIMultiLayoutElementFull& element) {
        kivo_multilayout_detail::FitRect(node().template transformAs<RectTransform>(), element.constrainToSafeArea());
    }

    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override { ShowLayout(currentLayout); }

    bool ShouldDoSpecialFullscreenDim() final {
        if (!kivo_multilayout_detail::SafeAreaSmallerThanScreen()) return false;
        if (!dynamic_cast<KivoIDimmableView*>(this)) return false;
        auto* full = dynamic_cast<KivoIMultiLayoutElementFull*>(currentlyDisplayedElement());
        return full && full->isCovering() && full->constrainToSafeArea();
    }

    void ForEachLayout(const std::function<void(TElement&)>& action) {
        if (!action) return;
        for (size_t i = 0; i < instancedLayouts.size(); ++i)
            if (TElement* element = instancedLayouts[i].get()) action(*element);
    }

    /// Over the variants of a derived element type; others are logged and skipped.
    template <class TOther>
    void ForEachLayout(const std::function<void(TOther&)>& action) {
        if (!action) return;
        for (size_t i = 0; i < instancedLayouts.size(); ++i) {
            TElement* element = instancedLayouts[i].get();
            if (!element) continue;
            if (auto* other = dynamic_cast<TOther*>(element))
                action(*other);
            else
                KivoLogger::LogErrorFormat("'{0}' is not '{1}'", element->node().name(), TOther::StaticType().name());
        }
    }

  protected:
    static const TElement* TemplateElement(const Shared<Template>& prefab) {
        if (!prefab || prefab->empty()) return nullptr;
        return prefab->root().template GetComponent<TElement>();
    }
    /// The layout of a variant's element; none when its template has no such element.
    static std::optional<KivoLayout> TemplateLayout(const Shared<Template>& prefab) {
        if (!prefab) return std::nullopt;
        if (!prefab->built())
            if (std::optional<KivoLayout> peeked =
                    kivo_multilayout_detail::PeekLayoutOnce(prefab, TElement::StaticType()))
                return peeked;
        const TElement* element = TemplateElement(prefab);
        if (!element) return std::nullopt;
        return element->layoutType();
    }

    Ref<TElement> currentlyDisplayedElement_;
};

/// A multi-layout view whose variants may already be built into its own template: a child of
/// the controller named like a variant's template is used as that variant instead of a copy.
template <class TElement>
class KivoEmbeddedMultiLayoutUI : public KivoMultiLayoutUI<TElement> {
  public:
    void CreateLayoutInstance(const Shared<Template>& prefab) override {
        if (!prefab || prefab->empty()) return;
        const std::string& name = prefab->root().name();
        TElement* embedded = nullptr;
        this->node().ForEachChild([&](Node& child) {
            if (!embedded && (child.name() == name || child.name() == name + "(Clone)"))
                embedded = child.template GetComponent<TElement>();
        });
        if (embedded)
            this->instancedLayouts.emplace_back(embedded);
        else
            KivoMultiLayoutUI<TElement>::CreateLayoutInstance(prefab);
    }
};

template <class TElement>
Shared<Template> KivoLayout::GetEligiblePrefabForLayout(const std::vector<Shared<Template>>& prefabs,
                                                        const KivoLayout& layout) {
    for (const Shared<Template>& prefab : prefabs) {
        if (!prefab || prefab->empty()) continue;
        const TElement* element = prefab->root().template GetComponent<TElement>();
        if (!element) continue;
        const KivoLayout& t = element->layoutType();
        if (t.IsDeviceMatch(layout.device) && t.IsOrientationMatch(layout.orientation) &&
            t.IsPlatformMatch(layout.platform) && t.IsAspectRatioMatch(layout.aspectRatio))
            return prefab;
    }
    return {};
}
