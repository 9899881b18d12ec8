#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "services/datarights/consent/KivoIUserDataRightsConsentPopup.h"
#include "ui/views/KivoLayout.h"

class Label;

/// The base of every consent popup's layout: where it applies, the backgrounds that reach under
/// the screen's unsafe margins, and the links of its body text.
class KivoUserDataRightsConsentPopupElements : public Behaviour {
    CORVANE_OBJECT(KivoUserDataRightsConsentPopupElements, Behaviour)
  public:
    static constexpr const char* TEXT_LINK_TOS = "TOS";
    static constexpr const char* TEXT_LINK_PP = "PP";

    Ref<RectTransform> background;
    Ref<RectTransform> headerBackground;
    Ref<RectTransform> centerBackground;
    KivoLayout _layoutType;
    const KivoLayout& layoutType() const { return _layoutType; }

    /// Stretches the backgrounds back over the margins the popup keeps clear.
    virtual void UpdateView(float minX, float minY, float maxX, float maxY);
    /// A tap on a link of the body text: the legal pages by default.
    virtual void OnBodyLinkClicked(const std::string& link);

  protected:
    /// The body text whose links answer taps.
    virtual Label* BodyText() const { return nullptr; }
    /// What the popup's back button does, which the back key does too; none without such a button.
    virtual const std::function<void()>* BackAction() const { return nullptr; }
    void OnCreated() override;
    void OnUpdate() override;
};

namespace kivo_consent_detail {
/// The controller's offsets that make it cover the safe area of the canvas exactly.
void SafeAreaOffsets(RectTransform* canvas, Vector2& offsetMin, Vector2& offsetMax);
bool IsPortrait();
}  // namespace kivo_consent_detail

/// A consent popup: one layout per device, aspect class and orientation, made at Init for this
/// device and switched by orientation in UpdateView.
template <class TElements>
class KivoUserDataRightsConsentPopupController : public Behaviour, public KivoIUserDataRightsConsentPopup {
  public:
    std::vector<Shared<Template>> layoutPrefabs;
    std::vector<Ref<TElements>> instancedLayouts;
    Ref<RectTransform> parentCanvas;

    /// Makes the layouts that fit the device, aspect class and platform, each hidden.
    void InitLayouts(RectTransform* canvas, const KivoLayout& supportedLayouts) {
        parentCanvas = Ref<RectTransform>(canvas);
        for (size_t i = layoutPrefabs.size(); i-- > 0;) {
            const Shared<Template>& prefab = layoutPrefabs[i];
            if (!prefab || prefab->empty()) continue;
            const TElements* sample = prefab->root().template GetComponent<TElements>();
            if (!sample) continue;
            const KivoLayout& type = sample->layoutType();
            if (!KivoLayout::IsMatch(supportedLayouts.device, type.device) ||
                !KivoLayout::IsMatch(supportedLayouts.aspectRatio, type.aspectRatio) ||
                !KivoLayout::IsMatch(supportedLayouts.platform, type.platform))
                continue;
            Node* copy = Instantiate(prefab, &node());
            if (!copy) continue;
            copy->SetActive(false);
            if (auto* element = copy->GetComponent<TElements>()) instancedLayouts.emplace_back(element);
        }
    }

    template <class F>
    void ForEachLayout(F&& action) {
        for (size_t i = 0; i < instancedLayouts.size(); ++i)
            if (TElements* element = instancedLayouts[i].get()) action(*element);
    }

    void UpdateView() override {
        const int32_t orientation =
            int32_t(kivo_consent_detail::IsPortrait() ? LayoutOrientations::Portrait : LayoutOrientations::Landscape);
        Vector2 offsetMin{0, 0}, offsetMax{0, 0};
        auto* rect = node().template transformAs<RectTransform>();
        if (rect && parentCanvas) {
            kivo_consent_detail::SafeAreaOffsets(parentCanvas.get(), offsetMin, offsetMax);
            rect->setOffsetMin(offsetMin);
            rect->setOffsetMax(offsetMax);
        }
        ForEachLayout([&](TElements& element) {
            const bool match = KivoLayout::IsMatch(element.layoutType().orientation, orientation);
            element.node().SetActive(match);
            if (match) element.UpdateView(offsetMin.x, offsetMin.y, offsetMax.x, offsetMax.y);
        });
    }
    void ShowView() override {
        node().SetActive(true);
        UpdateView();
    }
    void HideView() override { node().SetActive(false); }
    void DismissView() override { Destroy(&node()); }
};
