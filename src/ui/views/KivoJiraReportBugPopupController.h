/*
 * Declares the bug-report popup as two cooperating classes. The elements class holds one layout's
 * widgets, checks the input and hands accepted presses to stored callbacks. The controller owns
 * the result of the whole popup, passes values to and from the layouts, and answers the view
 * interfaces through which it is presented, dimmed and dismissed.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class InputField;
class Label;
class RawImage;
class KivoBackgroundDimmer;

/// One layout of the bug-report popup: its fields, buttons and the check before submitting.
class KivoJiraReportBugPopupElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoJiraReportBugPopupElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;

    Ref<InputField> userNameInputField;
    Ref<InputField> titleInputField;
    Ref<InputField> descriptionInputField;
    Ref<Button> submitButton;
    Ref<Button> cancelButton;
    Ref<Button> selectJiraProjectKeyButton;
    Ref<Label> selectJiraProjectKeyText;
    Ref<Button> selectJiraIssueParentButton;
    Ref<Label> selectJiraIssueParentText;
    Ref<Label> errorText;
    // The getter returns this string, not the label's text, so change it through SetJiraProjectKey
    // to keep both in step.
    std::string jiraProjectKey;
    std::vector<std::string> allJiraProjectKeys;
    std::string jiraIssueParent;
    std::vector<std::string> allJiraIssueParents;
    // Runs only after PerformSubmitAction has accepted the input; either action may be left empty.
    Action onSubmitButtonPressed;
    Action onCancelButtonPressed;
    std::vector<Ref<Label>> allPlaceholderText;
    Ref<RawImage> screenshotPreviewImage;
    std::vector<Ref<Node>> bugObjects;
    std::vector<Ref<Node>> taskObjects;

    void Init();
    void SetUserName(const std::string& name);
    void SetJiraProjectKey(const std::string& key);
    void SetJiraIssueParent(const std::string& parent);
    void SetAllJiraProjectKeys(const std::vector<std::string>& keys) { allJiraProjectKeys = keys; }
    void SetAllJiraIssueParents(const std::vector<std::string>& parents) { allJiraIssueParents = parents; }
    const std::string& GetJiraProjectKey() const { return jiraProjectKey; }
    const std::string& GetJiraParentIssue() const { return jiraIssueParent; }
    std::string GetUserName() const;
    std::string GetTitle() const;
    std::string GetDescription() const;
    // Holds a single receiver: a second call replaces the first action rather than adding to it.
    void SetOnSubmitButtonPressed(Action action) { onSubmitButtonPressed = std::move(action); }
    void SetOnCancelButtonPressed(Action action) { onCancelButtonPressed = std::move(action); }
    void ShowSelectJiraProjectKeyListView() {}
    void ShowSelectJiraParentIssueListView() {}
    // Typing only hides the message; the input is not checked again until the next submit.
    void DidInput() { HideErrorText(); }
    void ShowErrorText(const std::string& text);
    void HideErrorText();
    void PerformSubmitAction();
    void OnCancel();

  private:
    // The parameter is there to fit the text event's signature; the new text is not needed, since
    // the check reads the fields itself.
    void OnFieldChanged(std::string) { DidInput(); }
};

/// The developers' bug-report popup: a name, a title or description, and where the report goes.
class KivoJiraReportBugPopupController : public KivoMultiLayoutUI<KivoJiraReportBugPopupElements>,
                                         public KivoIPresentableUIView,
                                         public KivoIDimmableView {
    CORVANE_OBJECT(KivoJiraReportBugPopupController, Behaviour)
  public:
    // Receives isCanceled: true after the cancel button, false after a submission.
    std::function<void(bool)> onDismissedAction;
    // Goes to true on cancel and is not reset by this class, which suits a popup that destroys its
    // node once dismissed.
    bool isCanceled = false;
    Ref<KivoBackgroundDimmer> _dimmer;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void SetOnDismissedAction(std::function<void(bool)> action) { onDismissedAction = std::move(action); }
    void SetUserName(const std::string& name);
    void SetJiraProjectKey(const std::string& key);
    void SetAllJiraProjectKeys(const std::vector<std::string>& keys);
    void SetJiraIssueParent(const std::string& parent);
    void SetAllJiraIssueParents(const std::vector<std::string>& parents);
    std::string GetUserName() const;
    std::string GetDescription() const;
    std::string GetTitle() const;
    std::string GetJiraBoardName() const;
    std::string GetJiraParentIssue() const;
    void OnCancelButtonPressed();
    void OnSubmitButtonPressed();

    // The other three view hooks have nothing to do; reporting and clean-up both happen in
    // ViewWasDismissed.
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    // The form reacts to events alone and needs no work per frame.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    // Null when no dimmer has been assigned, so callers must allow for that.
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return false; }
    // A tap beside the form does not close it, so a half-written report is left standing and the
    // hook below stays empty.
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}
};
