/*
 * Declares a list element that keeps its created labels and done actions across loads, along with
 * the references and presentation settings that its owner reads.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class Label;
class RectTransform;
class ScrollView;

/// A scrolling list of text rows; the rows are kept and reused.
class KivoScrollViewElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoScrollViewElements, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Button> doneButton;
    Ref<Label> scrollViewTemplate;
    Ref<RectTransform> scrollViewLayout;
    Ref<ScrollView> viewScrollRect;
    // Row i shows text i. The list does not shrink; rows beyond the current texts are made
    // inactive.
    std::vector<Ref<Label>> createdViews;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void Init();
    void LoadEntries(const std::vector<std::string>& texts);
    /// Earlier listeners stay.
    void SetDoneButtonCallback(std::function<void()> action);
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

  private:
    // Run in the order they were added. An empty list also means that the button has no listener
    // from here yet.
    std::vector<std::function<void()>> doneActions_;
    void OnDone();
};
