/*
 * Declares the log view in two parts: a per-layout element that owns the widgets and a label pool,
 * and a controller that owns the statements and drives all layouts alike. Outside code talks to
 * the controller, pushing and popping statements and setting the callback for done. The controller
 * calls that callback but does not close itself; its node is destroyed only once ViewWasDismissed
 * arrives.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class InputField;
class Label;
class RectTransform;
class ScrollView;

/// One layout of the log view: a list of statements, newest first.
class KivoLogViewElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoLogViewElements, Behaviour)
  public:
    using Action = std::function<void()>;

    // No method here assigns the references below, and the code checks them before use, so a
    // layout may leave some widgets out.
    KivoLayout _layoutType;
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Button> doneButton;
    Ref<Button> clearButton;
    Ref<Button> emailButton;
    Ref<Button> searchButton;
    Ref<InputField> searchInputField;
    Ref<Label> logViewTemplate;
    Ref<RectTransform> logViewLayout;
    Ref<ScrollView> logViewScroll;
    // Runs from oldest to newest, the reverse of the history passed to LoadEntries. Hidden labels
    // remain here for reuse, so the size is not the number of entries shown.
    std::vector<Ref<Label>> createdViews;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }

    void Init();
    void LoadEntries(const std::vector<std::string>& logHistory);
    // Scrolling is off by default, so a reader's position is not moved to the bottom by each new
    // entry.
    void AddEntry(std::string_view argLogMessage, bool autoScroll = false);
    void RemoveOldestEntry();
    void SearchEntries(std::string_view argSearchInput);
    void InputSearch(std::string_view inputText);
    std::string GetSearchInputFieldText() const;
    void SetDoneButtonCallback(Action action);
    void SetClearButtonCallback(Action action);
    void SetEmailButtonCallback(Action action);
    void SetSearchButtonCallback(Action action);

  private:
    Label* NewEntryLabel();
    void ScrollToBottom();
};

/// A developer's full-screen log of statements, with clear, search and send by e-mail.
class KivoLogViewController : public KivoMultiLayoutUI<KivoLogViewElements>,
                              public KivoIPresentableUIView,
                              public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoLogViewController, Behaviour)
  public:
    // Both bases ask for the per-frame hooks; this view has none of its own.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    using Action = std::function<void()>;

    Action delOnDoneButtonPressed;
    // Plain texts, newest first. Rich variants are not stored, so they exist only in the labels.
    std::vector<std::string> logStatements;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    // The type is accepted but ignored; an empty rich message means the plain one is displayed.
    void PushLogMessage(int argType, std::string_view argMessage, std::string_view argRichMessage = {});
    void PopLogMessage();
    void InputSearch(std::string_view text);
    // Accepts the call and does nothing: pushed statements reach the layouts whatever is passed.
    void SetLiveUpdatesEnabled(bool) {}
    void OnDoneButtonPressed();
    void OnClearButtonPressed();
    void OnEmailButtonPressed();
    void OnSearchButtonPressed();
    /// The mail body of every statement, newest first.
    std::string BuildEmailBody() const;

    bool IsCovering() override { return true; }
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
};
