#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class CanvasGroup;
class Image;
class InputField;
class KivoBackgroundDimmer;
class Label;

/// What the nickname popup needs of a layout: a field, two buttons, a description and a warning line.
class KivoNicknamePopupElementsBase : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoNicknamePopupElementsBase, Behaviour)
  public:
    using Action = Delegate<void()>;
    using TextAction = Delegate<void(const std::string&)>;

    Ref<Label> invalidEntryText;
    Ref<Label> descriptionLabel;
    TextAction nicknameStringUpdated;

    virtual void HandleScreenSizeChanged(const KivoLayout& layout) = 0;
    virtual float GetHeight() = 0;
    virtual KivoPresentationParams* GetPresentationParams() = 0;
    virtual Transform* GetPresentationTarget() = 0;
    virtual void DisableInteractions() = 0;
    /// Shows the name when it is a valid nickname, else an empty field.
    virtual void SetNicknameText(const std::string& name) = 0;
    virtual void SetCancelButtonCallback(Action action) = 0;
    virtual void SetUpdateButtonCallback(Action action) = 0;

    /// Also for an empty text: the line stays on, so the layout does not jump.
    void SetWarningText(const std::string& text);
    void SetDescription(const std::string& text);

  protected:
    /// Every change of the field clears the warning and reports the new text.
    void OnFieldChanged(const std::string& text);
};

/// The one layout of the nickname popup; it fits every screen.
class KivoNicknamePopupElement : public KivoNicknamePopupElementsBase {
    CORVANE_OBJECT(KivoNicknamePopupElement, KivoNicknamePopupElementsBase)
  public:
    Ref<Image> nicknameFrame;
    KivoLayout _layoutType;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Transform> presentationTarget;
    Ref<CanvasGroup> canvasGroup;
    Ref<Button> updateNicknameButton;
    Ref<Button> cancelButton;
    Ref<InputField> nicknameTmpInputField;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void HandleScreenSizeChanged(const KivoLayout&) override {}
    float GetHeight() override;
    KivoPresentationParams* GetPresentationParams() override { return presentationParams.get(); }
    Transform* GetPresentationTarget() override { return presentationTarget.get(); }
    void DisableInteractions() override;
    void SetNicknameText(const std::string& name) override;
    void SetCancelButtonCallback(Action action) override;
    void SetUpdateButtonCallback(Action action) override;

  protected:
    void OnCreated() override;

  private:
    void OnValueChanged(std::string text) { OnFieldChanged(text); }
};

/// Lets the player choose the nickname shown on leaderboards. A name is checked here, then sent
/// to the alias service; only a name the service confirms is stored.
class KivoNicknamePopupController : public KivoMultiLayoutUI<KivoNicknamePopupElementsBase>,
                                    public KivoIPresentableUIView,
                                    public KivoIDimmableView,
                                    public KivoIPopup {
    CORVANE_OBJECT(KivoNicknamePopupController, Behaviour)
  public:
    using Action = Delegate<void()>;
    using TextAction = Delegate<void(const std::string&)>;

    Action dismissCallback;
    TextAction nicknameUpdatedCallback;
    Ref<KivoBackgroundDimmer> bgDimmer;

    const std::string& nickname() const { return nickname_; }
    void setNickname(const std::string& value) { nickname_ = value; }

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void SetCancelButtonCallback(Action action);
    void SetNicknameUpdatedCallback(TextAction action) { nicknameUpdatedCallback = std::move(action); }
    void SetDescription(const std::string& text);
    void UpdateStoredNickname();
    void ConfirmationReturnResponse();
    void DuplicateNicknameReturnResponse();
    void ErrorReturnResponse();

    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return bgDimmer.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  protected:
    void OnDestroyed() override;

  private:
    void SetWarningEverywhere(const std::string& text);
    void Subscribe();
    void Unsubscribe();
    std::string nickname_;
    /// The name the service was asked about: a confirmation stores this one, whatever the field shows now.
    std::string nicknameSent_;
    bool subscribed_ = false;
};
