#pragma once
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "ui/progression/KivoIProgressionElementsDataSource.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class AnimationClip;
class Button;
class ClipPlayer;
class Image;
class Label;
class KivoBackgroundDimmer;
class KivoPresentationParams;

/// The profile's experience bar: the usual bar plus the user's avatar as a button, with a badge
/// and a nudge while new cosmetics wait. Wherever this variant is shown the button leads to the
/// profile, or to the avatar selector while the profile screen is switched off.
class TavoPlayerProfileProgressionBarElements : public KivoProgressionElements {
    CORVANE_OBJECT(TavoPlayerProfileProgressionBarElements, KivoProgressionElements)
  public:
    Ref<Button> avatarButton;
    Ref<Image> avatarImage;
    Ref<Node> avatarButtonBadge;
    Shared<AnimationClip> nudgeAnimationClip;
    Shared<AnimationClip> idleAnimationClip;
    Ref<ClipPlayer> avatarAnimationComponent;
    bool progressionHeaderInteractable = false;

    void Init(KivoIProgressionElementsDataSource* source) override;
    void SetInteractable(bool interactable) override;
    void ReloadViewData() override;
    void UpdateProgressionAnimationsFromRotation() override { PlayAvatarButtonAnimationIfPossible(); }
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    /// The bar on the profile page itself: its avatar button opens the customisations.
    void InitForPlayerProfile(KivoIProgressionElementsDataSource* source);
    bool IsAbleToShowBadge();
    bool IsAbleToShowNudgeAnimation();
    void PlayAvatarButtonAnimationIfPossible();
    Image* GetAvatarImage() const { return avatarImage.get(); }

  private:
    void SetBadgeVisible(bool visible);
    void OnAvatarButtonOpensProfile();
    void OnAvatarButtonOpensCustomizations();
};

/// One layout of the profile page: name, how long the user has played, the avatar and the
/// experience bar with its titles, and the way to the statistics. It is its bar's data source.
class TavoPlayerProfilePageElements : public KivoMultiLayoutElementBase, public KivoIProgressionElementsDataSource {
    CORVANE_OBJECT(TavoPlayerProfilePageElements, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;

    Ref<Button> statisticsPageButton;
    Ref<Button> editNameButton;
    Ref<Button> doneButton;
    Ref<Button> customizationsPageButton;
    Ref<Image> currentAvatarImage;
    Ref<Label> playerNameText;
    Ref<Label> beenPlayingSinceText;
    Shared<Template> statisticPrefab;
    Ref<RectTransform> statisticsContainer;
    Ref<Node> statisticsResetNotice;
    Ref<TavoPlayerProfileProgressionBarElements> progressionBarElements;
    Action doneAction;
    bool titlePopupVisible = false;
    float titlePopupScroll = -1;
    bool isUninteractable = false;

    void Init(Action onDoneButtonClicked);
    void UpdatePlayerName();
    /// What the nickname box hands back: blank text is ignored, the rest is trimmed and kept.
    void OnNicknameSubmitted(const std::string& text);
    TavoPlayerProfileProgressionBarElements* GetProgressionBarElement() const { return progressionBarElements.get(); }

    std::string GetCurrentTitle() override;
    uint32_t GetXpSinceLevel() override;
    uint32_t GetXpToNextLevel() override;
    uint32_t GetCurrentLevel() override;
    uint32_t GetXpForLevel(uint32_t level) override;
    bool IsTitlePopupVisible() override { return titlePopupVisible; }
    bool CanTitleBeChanged() override { return !isUninteractable; }
    void SetTitlePopupVisible(bool visible) override;
    void SetTitlesScrollPercent(float fraction) override { titlePopupScroll = fraction; }
    float GetTitlesScrollPercent() override { return titlePopupScroll; }

  private:
    void OnStatisticsPressed();
    void OnDonePressed();
    void OnEditNamePressed();
    void ShowBeenPlayingSince();
    void FillStatisticsList();
};

/// The profile page; a new one is made at every opening and destroyed once dismissed.
class TavoPlayerProfilePageController : public KivoMultiLayoutUI<TavoPlayerProfilePageElements>,
                                        public KivoIPresentableUIView,
                                        public KivoIDimmableView {
    CORVANE_OBJECT(TavoPlayerProfilePageController, Behaviour)
  public:
    using Action = Delegate<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    bool _onlyDimTablet = true;
    bool _clickingDimmerDismissesView = false;

    void Init(Action doneAction);
    using KivoMultiLayoutUI<TavoPlayerProfilePageElements>::Init;
    void ReloadProgressionData();

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return _clickingDimmerDismissesView; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void DismissAndFinish(Action doneAction);
};
