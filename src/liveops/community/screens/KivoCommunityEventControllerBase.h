#pragma once
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "liveops/community/KivoCommunityEventTypes.h"
#include "liveops/community/screens/KivoICommunityEventController.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/events/KivoEvent.h"

class KivoBackgroundDimmer;
class KivoTMPButton;

/// One layout of a community popup: its closing button and the event that closes it.
class KivoCommunityEventElementsBase : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoCommunityEventElementsBase, KivoMultiLayoutElementBase)
  public:
    Ref<KivoTMPButton> _buttonDone;
    KivoEvent<> onWillClosePopup;
    KivoCommunityEventPopupType popupType = KivoCommunityEventPopupType::None;

    KivoTMPButton* buttonDone() const { return _buttonDone.get(); }
    virtual void Init();
    virtual void HandleDoneButtonClicked();
    virtual void PlayDoneButtonAudio();
    virtual void WillClosePopup();
    virtual void DoUpdate(KivoTimeVals) {}
    virtual void Unload() {}
};

/// A community popup over a dim; only its own buttons close it, never the dim or the back key.
/// It is made anew each time it is shown and destroyed after it was dismissed.
/// It stands for a moment only, so of its variants for this device only the one for the screen as it
/// is gets made; one for the screen turned is made if the screen turns while the popup stands.
template <class TElements>
class KivoCommunityEventControllerBase : public KivoMultiLayoutUI<TElements>,
                                         public KivoICommunityEventController,
                                         public KivoIDimmableView,
                                         public KivoIPopup {
  public:
    Ref<KivoBackgroundDimmer> bgDim;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override {
        // The variants this device may show, in the order they would all be made (the reverse of
        // layoutPrefabs), pruned as when all are made.
        variants_.clear();
        if (currentLayout && supportedLayouts) {
            std::vector<Shared<Template>>& prefabs = this->layoutPrefabs;
            for (size_t i = prefabs.size(); i-- > 0;) {
                const std::optional<KivoLayout> layout = this->TemplateLayout(prefabs[i]);
                if (layout && KivoLayout::IsMatch(supportedLayouts->device, layout->device) &&
                    KivoLayout::IsMatch(currentLayout->platform, layout->platform))
                    variants_.push_back({prefabs[i], layout, {}});
                else if (prefabs.size() > 1)
                    prefabs.erase(prefabs.begin() + static_cast<ptrdiff_t>(i));
            }
        }
        if (!variants_.empty()) MakeVariantFor(*currentLayout);
        if (this->instancedLayouts.empty() && !this->layoutPrefabs.empty())
            this->CreateLayoutInstance(this->layoutPrefabs.back());
        this->ShowLayout(currentLayout ? *currentLayout : KivoLayout{});
        this->ForEachLayout([this](TElements& element) { InitLayout(element); });
    }
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override {
        if (TElements* made = MakeVariantFor(currentLayout)) {
            InitLayout(*made);
            InitLayoutMadeLater(*made);
        }
        KivoMultiLayoutUI<TElements>::HandleScreenSizeChanged(currentLayout);
    }
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override {
        if (TElements* shown = this->currentlyDisplayedElement()) shown->DoUpdate(timeVals);
    }
    KivoCommunityEventAudioType GetAlternativeWindowInAudioHook() override { return KivoCommunityEventAudioType::None; }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {
        this->ForEachLayout([](TElements& element) { element.Unload(); });
        Destroy(&this->node());
    }
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override {
        TElements* shown = this->currentlyDisplayedElement();
        return shown ? shown->GetPresentationParams() : nullptr;
    }
    Transform* GetPresentationTarget() override {
        TElements* shown = this->currentlyDisplayedElement();
        return shown ? shown->GetPresentationTarget() : nullptr;
    }
    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

    void HandleWillClosePopup() {
        if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance()) ui->DismissView(this, {}, {}, true, true, true);
    }

  protected:
    /// A variant made after the popup was set up: it takes on what the shown one holds (a choice made,
    /// the texts picked when the popup opened).
    virtual void InitLayoutMadeLater(TElements&) {}

  private:
    struct Variant {
        Shared<Template> prefab;
        std::optional<KivoLayout> layout;
        Ref<TElements> made;
    };
    std::vector<Variant> variants_;

    void InitLayout(TElements& element) {
        element.Init();
        element.onWillClosePopup.Subscribe({this, [this] { HandleWillClosePopup(); }});
    }

    /// Makes the variant that showing `layout` picks when all are made: the first that matches it, or
    /// else the last. The variants made stand in the same order as if all were. The new one, if any.
    TElements* MakeVariantFor(const KivoLayout& layout) {
        if (variants_.empty()) return nullptr;
        size_t pick = variants_.size() - 1;
        for (size_t i = 0; i < variants_.size(); ++i)
            if (variants_[i].layout && KivoLayout::IsMatch(*variants_[i].layout, layout)) {
                pick = i;
                break;
            }
        Variant& variant = variants_[pick];
        if (variant.made || !variant.prefab) return nullptr;
        const size_t before = this->instancedLayouts.size();
        this->CreateLayoutInstance(variant.prefab);
        variant.prefab = {};
        if (this->instancedLayouts.size() == before) return nullptr;
        variant.made = this->instancedLayouts.back();
        size_t at = 0;
        for (size_t i = 0; i < pick; ++i)
            if (variants_[i].made) ++at;
        std::rotate(this->instancedLayouts.begin() + static_cast<ptrdiff_t>(at), this->instancedLayouts.end() - 1,
                    this->instancedLayouts.end());
        return variant.made.get();
    }
};

/// Registers a controller's reflection: its dim and its layouts.
#define COMMUNITY_EVENT_CONTROLLER_FIELDS(T) \
    r.OwnNode(false);                        \
    r.RequireTransform<RectTransform>();     \
    r.Field("bgDim", &T::bgDim);             \
    r.Field("layoutPrefabs", &T::layoutPrefabs)
