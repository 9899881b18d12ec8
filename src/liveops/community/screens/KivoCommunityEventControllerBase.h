#pragma once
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
template <class TElements>
class KivoCommunityEventControllerBase : public KivoMultiLayoutUI<TElements>,
                                         public KivoICommunityEventController,
                                         public KivoIDimmableView,
                                         public KivoIPopup {
  public:
    Ref<KivoBackgroundDimmer> bgDim;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override {
        KivoMultiLayoutUI<TElements>::Init(currentLayout, supportedLayouts);
        this->ForEachLayout([this](TElements& element) {
            element.Init();
            element.onWillClosePopup.Subscribe({this, [this] { HandleWillClosePopup(); }});
        });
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
};

/// Registers a controller's reflection: its dim and its layouts.
#define COMMUNITY_EVENT_CONTROLLER_FIELDS(T) \
    r.OwnNode(false);                        \
    r.RequireTransform<RectTransform>();     \
    r.Field("bgDim", &T::bgDim);             \
    r.Field("layoutPrefabs", &T::layoutPrefabs)
