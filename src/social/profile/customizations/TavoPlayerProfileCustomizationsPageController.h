#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "social/profile/customizations/TavoPlayerProfileCustomizationsToggleMenuView.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class KivoBackgroundDimmer;
class TavoCustomizeEmotePickerController;
class TavoOnlineAvatarSelectorController;
class TavoPlayerProfileCustomizationsPageController;
class TavoPlayerProfileOfflineAvatarCustomizationsPageController;

/// One layout of the customisations page: the tab row, the pages it switches between (portraits,
/// the avatar builder, emotes), a footer for each, and the buttons that close the page.
class TavoPlayerProfileCustomizationsPageElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(TavoPlayerProfileCustomizationsPageElements, KivoMultiLayoutElementBase)
  public:
    using Options = TavoPlayerProfileCustomizationsToggleMenuView::Options;
    using Action = Delegate<void()>;

    Ref<TavoPlayerProfileCustomizationsToggleMenuView> toggleMenuView;
    Ref<TavoPlayerProfileOfflineAvatarCustomizationsPageController> offlineAvatarsPageEmbeddedController;
    Ref<TavoOnlineAvatarSelectorController> onlineAvatarsPageEmbeddedController;
    Ref<TavoCustomizeEmotePickerController> emotesPageEmbeddedController;
    Ref<Node> offlineAvatarFooterButtons;
    Ref<Node> onlineAvatarFooterButtons;
    Ref<Node> emotePickerFooterButtons;
    std::vector<Ref<Button>> buttonsAbleToCloseCustomizationsPopup;
    Ref<Node> onlyValidContentWithoutToggle;
    Options onlyValidContentWithoutToggleContentType = Options::None;
    Ref<TavoPlayerProfileCustomizationsPageController> controller;
    Action doneAction;

    void InitToggleAndPages(TavoPlayerProfileCustomizationsPageController* owner, Action onDoneButtonClicked,
                            Options startingTabOption);
    void ClearBadgesForPage(Options option);
    Options GetOnlyContentWhenToggleIsDisabled() const { return onlyValidContentWithoutToggleContentType; }
    /// The kinds this layout can show, in tab order, each with its page.
    TavoPlayerProfileCustomizationsToggleMenuView::ContentList AvailableContent() const;
    /// Ticks whichever embedded pages exist.
    void UpdateEmbeddedPages(KivoTimeVals timeVals);
    void HandleScreenSizeChangedForPages(const KivoLayout& currentLayout);

  private:
    void InitOfflineAvatarsPage();
    void InitOnlineAvatarsPage();
    void InitEmotesPage();
    Node* PageOf(Options option) const;
    void OnCloseButtonPressed();
};

/// The profile's customisations: up to three pickers behind a row of tabs, opened by the player
/// profile manager. A new page is made at every opening and destroyed once dismissed.
class TavoPlayerProfileCustomizationsPageController
    : public KivoMultiLayoutUI<TavoPlayerProfileCustomizationsPageElements>,
      public KivoIPresentableUIView,
      public KivoIDimmableView {
    CORVANE_OBJECT(TavoPlayerProfileCustomizationsPageController, Behaviour)
  public:
    using Options = TavoPlayerProfileCustomizationsToggleMenuView::Options;
    using Elements = TavoPlayerProfileCustomizationsPageElements;

    bool viewShownFromProfileScreen = false;
    Options startingTabOption = Options::None;
    /// The offline avatar tile last selected, kept across tab switches and rotations.
    std::string highlightedAvatarName;
    Ref<KivoBackgroundDimmer> _dimmer;
    bool _onlyDimTablet = false;

    void InitTogglesAndPages();
    using KivoMultiLayoutUI<TavoPlayerProfileCustomizationsPageElements>::Init;
    void HandleSubmenuToggleChanged(Options option);
    void ClearBadgesForPage(Options option);
    void MarkAllOfflineAvatarRewardsAsSeen();
    void MarkAllOnlineAvatarRewardsAsSeen();
    void MarkAllEmoteRewardsAsSeen();
    void ReloadOfflineAvatarPages();
    void ReloadEmotePages();
    /// Over the layouts that have a tab row.
    void ForEachLayoutToggleMenu(const std::function<void(TavoPlayerProfileCustomizationsToggleMenuView&)>& action);
    Elements* currentlyDisplayedScreenElement() const { return currentlyDisplayedElement(); }

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return _onlyDimTablet; }
    bool clickingDimmerDismissesView() override { return false; }
    void ViewDismissedByClickingDimmer() override {}

  private:
    void Dismiss();
};
