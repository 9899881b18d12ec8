#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoButton;
class TavoDynamicEventResultsBannerContent;
class TavoIDynamicEventInstance;

/// One layout of an event's banner on the results screens: its content and the tap that leads to the event.
class TavoDynamicEventResultsBannerElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoDynamicEventResultsBannerElement, KivoMultiLayoutElementBase)
  public:
    bool isRelaxedMode = false;
    Ref<KivoButton> button;
    Ref<TavoDynamicEventResultsBannerContent> contentView;
    TavoIDynamicEventInstance* eventData = nullptr;

    void Populate(TavoIDynamicEventInstance* instance);
    void UpdateAvatars();
    void ViewWasShown();
    void HandleScreenSizeChanged(const KivoLayout& layout);
    void SkipAnimations(const std::function<void()>& callback);
    void Dismiss();
    /// The content's dismissal, the element left standing to be populated again.
    void DismissContent();
    bool ResetForAnotherPopulate(TavoIDynamicEventInstance* instance);
    TavoDynamicEventResultsBannerContent* GetContentView() const { return contentView.get(); }

  private:
    void OnTouch();
};

/// An event's banner on the round and game results; the collection makes it hidden, the results show it.
class TavoDynamicEventResultsBannerController : public KivoMultiLayoutUI<TavoDynamicEventResultsBannerElement>,
                                                public KivoIPresentableUIView {
    CORVANE_OBJECT(TavoDynamicEventResultsBannerController, Behaviour)
  public:
    bool isBeingDismissed = false;
    TavoIDynamicEventInstance* associatedEventInstance = nullptr;
    /// The template it was made from, which it must still be to serve again.
    Shared<Template> madeFrom;

    void Populate(TavoIDynamicEventInstance* instance);
    void UpdateAvatars();
    /// A phone shows it only upright on a tall screen; a tablet always; never when its manager forbids it.
    bool IsSupportedInCurrentLayout(const KivoLayout& layout) const;
    /// The content to animate, after the other layouts have skipped theirs; none where it is not shown.
    TavoDynamicEventResultsBannerContent* GetCurrentlyDisplayedContentForAnimations();
    void Dismiss();
    /// Dismisses a banner that was never shown as a view but keeps it, hidden, to be populated again by
    /// the next results of the same event; false when it went as Dismiss has it.
    bool DismissToKeep();
    /// Whether a kept banner may serve again, under the same parent for the same event and template;
    /// its contents are readied for it when it may.
    bool ResetForAnotherPopulate(const Shared<Template>& prefab, TavoIDynamicEventInstance* instance,
                                 const Transform* parent);

    void HandleScreenSizeChanged(const KivoLayout& layout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override {}
    void ViewWasShown() override;
    void ViewWillBeDismissed() override { isBeingDismissed = true; }
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

  private:
    /// The banner's occurrence, held while it stands: the results may stay up past the race's end and
    /// its result being seen while a new race runs, which drops it, and a tap then still leads to it.
    Shared<TavoIDynamicEventInstance> heldInstance_;
};
