#pragma once
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoButton;
class KivoTMPButton;
class Label;
class Node;
class TavoIDynamicEventInstance;
class Transform;

/// One layout of an event's start popup: the time left, the opt-out checkbox and the buttons.
class TavoDynamicEventStartElementBase : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoDynamicEventStartElementBase, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Label> timeLeftText;
    Ref<Node> eventSuppressionContainer;
    Ref<Node> eventSuppressionCheckmark;
    Ref<KivoButton> eventSuppressionButton;
    Ref<KivoTMPButton> tryLaterButton;
    Ref<KivoTMPButton> letsGoButton;

    const KivoLayout& layoutType() const override { return _layoutType; }
    virtual void Populate(TavoIDynamicEventInstance* eventInstance, std::function<void()> onTryLater,
                          std::function<void()> onLetsGo, bool useTryLaterOption);
    /// Without the try-later option the first button lets the user go and the second hides.
    virtual void PopulateButtons(std::function<void()> onTryLater, std::function<void()> onLetsGo,
                                 bool useTryLaterOption);
    /// Checked while the user has asked not to see these events.
    void RefreshCheckmark(TavoIDynamicEventInstance* eventInstance);
    virtual void OnViewWillBeDismissed() {}
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }
};
