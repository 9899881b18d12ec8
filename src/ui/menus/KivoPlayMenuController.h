/*
 * Splits a popup menu into one controller and a set of elements for each layout. The element set
 * holds the references to its layout's buttons, badges, spacers and footers, while the controller,
 * built on KivoMultiLayoutUI over that type, offers the calls that the rest of the program makes.
 * Both address buttons by kind rather than by reference, so a caller need not know which layout is
 * in use or how many buttons stand for a kind. Presentation, dimming and dismissal reach the
 * controller through the two view interfaces it implements.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/localization/LocKey.h"

// Only pointers, references and Ref or Shared handles to these types appear below, so declaring
// them is enough. A source file that looks inside one of them has to include its header itself.
class KivoEventBadgeWidget;
class Image;
class Label;
class LayoutGroup;
class Node;
class RectTransform;
class Sprite;
class Texture;
class Transform;
class KivoBackgroundDimmer;
class KivoBadge;
class KivoNativeAdsDisplay;
class KivoSimplePlayMenuButton;
class KivoTMPButton;
class KivoTweenerBase;

/// The ways of starting a game that the play menu offers, and its close button.
enum class PlayMenuButtons : int32_t {
    // The values are set by hand and Close is not the last one: a range check that stops at Close
    // (7) would leave out OnlineGame (8) and DailyTournament (9).
    RandomDeal = 0,
    ReplayDeal = 1,
    WinningDeal = 2,
    Events = 3,
    NumberedDeal = 4,
    DailyChallenge = 5,
    Multiplayer = 6,
    Close = 7,
    OnlineGame = 8,
    DailyTournament = 9
};
// The names are listed a second time here, so a new kind has to be added both to the enum and to
// this list.
ENUM_NAMES(PlayMenuButtons, RandomDeal, ReplayDeal, WinningDeal, Events, NumberedDeal, DailyChallenge, Multiplayer,
           Close, OnlineGame, DailyTournament)

/// An extra block among the play menu's buttons (an active boost's tracker, for one).
class KivoIPlayMenuWidget {
  public:
    virtual ~KivoIPlayMenuWidget() = default;
    // The layout is passed with each call, so a single widget object can be asked about several
    // layouts and answer for each of them.
    virtual bool TryShowForLayout(const KivoLayout& layout, Transform& parent) = 0;
    virtual void UpdateForTopButtonStatus(const KivoLayout& layout, bool isTopButton) = 0;
    virtual bool IsShowing(const KivoLayout& layout) = 0;
};

/// One layout of the play menu: its buttons by kind, their badges, and the optional blocks around them.
class KivoPlayMenuElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoPlayMenuElements, KivoMultiLayoutElementBase)
  public:
    enum class PlayMenuType : int32_t { V5 = 0, Simple = 1, Vx = 2 };

    // Starts as Simple, which is value 1 and not the zero value V5, so an element set that never
    // assigns it counts as Simple.
    PlayMenuType playMenuType = PlayMenuType::Simple;
    Ref<Image> playeMenuFrame;
    Ref<Label> headerLabel;
    Ref<LayoutGroup> buttonParent;
    Ref<KivoTMPButton> randomDealButton;
    Ref<KivoTMPButton> replayDealButton;
    Ref<KivoTMPButton> winningDealButton;
    Ref<KivoTMPButton> eventsButton;
    Ref<KivoTMPButton> numberedDealButton;
    Ref<KivoTMPButton> dailyChallengeButton;
    Ref<KivoTMPButton> dailyTournamentButton;
    Ref<KivoTMPButton> multiplayerButton;
    Ref<KivoTMPButton> onlineGameButton;
    Ref<KivoTMPButton> closeButton;
    Ref<KivoTMPButton> smallCloseButton;
    bool usingSmallCloseButton = false;
    // The spacers come in two pairs, one for the standard header and one for the native ad header;
    // UpdateVxSpacers takes the flag that tells the two cases apart.
    Ref<Node> vxTopSpacerForStandardHeader;
    Ref<Node> vxBottomSpacerForStandardHeader;
    Ref<Node> vxTopSpacerForNativeAdHeader;
    Ref<Node> vxBottomSpacerForNativeAdHeader;
    // The simple footer has a container for each of its two buttons besides the one around them,
    // while the complex footer has a single container for both.
    Ref<Node> vxSimpleFooterContainer;
    Ref<Node> vxSimpleFooterReplayDealButtonContainer;
    Ref<KivoTMPButton> vxSimpleFooterReplayDealButton;
    Ref<Node> vxSimpleFooterDailyChallengeButtonContainer;
    Ref<KivoTMPButton> vxSimpleFooterDailyChallengeButton;
    Ref<Node> vxComplexFooterContainer;
    Ref<KivoTMPButton> vxComplexFooterReplayDealButton;
    Ref<KivoTMPButton> vxComplexFooterDailyChallengeButton;
    Ref<Node> vxWinningDealsCheckbox;
    std::vector<Ref<RectTransform>> dailyChallengeBadgeOverrideTargets;
    // A plain pointer does not follow the widget's lifetime, so it has to be cleared or replaced
    // before the widget is destroyed.
    KivoIPlayMenuWidget* playMenuWidget = nullptr;
    Ref<KivoNativeAdsDisplay> nativeAdsObject;
    bool nativeAdRequired = false;
    std::vector<Ref<Node>> puzzlePieceIcons;
    /// The events badge; without it the events badge calls do nothing.
    Ref<KivoEventBadgeWidget> weeklyEventBadgeWidget;
    Ref<Node> newDailyChallengeIcon;
    /// A kind is here exactly while it is badged; its array holds the badge of each instance.
    std::map<PlayMenuButtons, std::vector<Ref<KivoBadge>>> badgedButtons;

    // The result is a vector because one kind can have several buttons in a layout: replay deal,
    // for example, has its main button and one in each of the two Vx footers.
    virtual std::vector<KivoTMPButton*> GetPlayMenuButton(PlayMenuButtons button) const;
    virtual int GetNumButtonsVisible() const;
    virtual std::vector<KivoTMPButton*> GetAllVisibleButtons() const;
    virtual void SetInteractionWithAllPlayMenuButtons(bool canInteract);

    // Differs from GetPlayMenuButton by one letter, by its element type and by not being virtual,
    // so a subclass can replace the other lookup but not this one.
    std::vector<KivoSimplePlayMenuButton*> GetPlayMenuButtons(PlayMenuButtons button) const;
    void SetPlayMenuButtonVisible(PlayMenuButtons button, bool isVisible);
    void SetPlayMenuButtonInteraction(PlayMenuButtons button, bool isInteractable);
    void SetPlayMenuButtonSprite(PlayMenuButtons button, const Shared<Sprite>& sprite);
    void SetBadgeOnButton(PlayMenuButtons button, bool enable, bool updateCanvases);
    void SetBadgeOnButtonWithPreferredValues(PlayMenuButtons button, bool enable, bool updateCanvases);
    void RepositionBadges();
    void HandleDailyChallengeButtonBadging();
    void SetWeeklyEventsBadge(bool enabled, const Shared<Texture>& texture);
    void UpdateSimpleMenuSprites();
    void UpdateVxFooters();
    void UpdateVxSpacers(bool nativeAdShowing);
    bool DisplayNativeAd();
    void HideNativeAd();
    void HandleDismissingNativeAds();
    bool CanFitNativeAd() const;
    bool CanFitCrossPromoButton() const;
    void SetUsingSmallCloseButton(bool use);
    void UpdateWeeklyEventsBadgeSimpleMenuPosition(float offsetX);
    void AttachPlayMenuWidget(KivoIPlayMenuWidget* widget);
    void OnWidgetRemoved(KivoIPlayMenuWidget* widget);
    bool WidgetShowing() const;

  private:
    void BadgeButtons(PlayMenuButtons button, bool enable, bool updateCanvases, bool preferred);
};
ENUM_NAMES(KivoPlayMenuElements::PlayMenuType, V5, Simple, Vx)

/// The popup from which a game is started: a column of large buttons, one per way of starting,
/// and a close button. Which buttons show, their texts, actions and badges are set by its callers.
class KivoPlayMenuController : public KivoMultiLayoutUI<KivoPlayMenuElements>,
                               public KivoIPresentableUIView,
                               public KivoIDimmableView {
    // The base named here is Behaviour and not the KivoMultiLayoutUI template that the class
    // directly derives from, whereas KivoPlayMenuElements names its direct base.
    CORVANE_OBJECT(KivoPlayMenuController, Behaviour)
  public:
    using Callback = Delegate<void()>;

    bool dismissOnUpdate = false;
    Callback cancelCallBack;
    Ref<KivoBackgroundDimmer> _dimmer;

    // ---- multi-layout and per-frame
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;

    // ---- view hooks
    void ViewWillBeShown() override;
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    // Lends the pointer held by _dimmer; the caller does not own it.
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    // With this false and the next one true, dimming is not limited to tablets and a click on the
    // dimmer closes the menu. ViewDismissedByClickingDimmer is the hook for that way out.
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    void ViewDismissedByClickingDimmer() override;

    // ---- buttons
    virtual void SetPlayMenuButtonCallback(PlayMenuButtons button, Callback action);
    // Shares its name with a method of KivoPlayMenuElements but does not override it, since
    // neither class derives from the other. That one works on a single layout's elements, this one
    // on the menu.
    void SetPlayMenuButtonVisible(PlayMenuButtons button, bool isVisible);
    void SetPlayMenuButtonInteraction(PlayMenuButtons button, bool isInteractable);
    void SetInteractionWithAllPlayMenuButtons(bool canInteract);
    // The type of the key picks the overload, so keys from the three sets cannot be mixed up even
    // if their names or values coincide.
    void SetPlayMenuButtonLocalization(PlayMenuButtons button, LocKey::Kivo key);
    void SetPlayMenuButtonLocalization(PlayMenuButtons button, LocKey::Game key);
    void SetPlayMenuButtonLocalization(PlayMenuButtons button, LocKey::Tavo key);
    void SetPlayMenuButtonLocalizationKey(PlayMenuButtons button, const std::string& key) { (void)button, (void)key; }
    void SetPlayMenuButtonIconSprite(PlayMenuButtons button, const Shared<Sprite>& sprite);
    void TogglePlayMenuButtonIconSprite(PlayMenuButtons button, bool active);
    void ToggleSecondaryLabel(PlayMenuButtons button, bool active);
    void SetPlayMenuButtonBadge(PlayMenuButtons button, bool enable);
    void SetPlayMenuButtonBadgeWithPreferredValues(PlayMenuButtons button, bool enable);
    void SetPlayMenuButtonFlashing(PlayMenuButtons button, bool flashing);
    void MovePlayMenuButtonToTop(PlayMenuButtons button);
    void SetWinningDealsCheckboxEnabled(bool enabled);
    void SetPlayMenuNewDailyChallengeIconActive(bool active);
    void SetPuzzlePieceIconsEnabledOrDisabled();
    virtual void UpdateWeeklyEventsBadgeImage();
    virtual void AttachPlayMenuHeaderIfNeeded(KivoPlayMenuElements& element);
    void AttachPlayMenuWidget(KivoIPlayMenuWidget* widget);
    void OnPlayMenuWidgetRemoved(KivoIPlayMenuWidget* widget);
    void RecenterVerticallyInAvailableSpace();
    void UpdatePlayMenuAfterResume();
    /// Presses the close button in use; without one the UI manager dismisses the menu.
    void FakeClickCloseButton();

  private:
    // Taking the action by forwarding reference accepts a lambda without wrapping it in
    // std::function. As a member template, it needs its definition visible wherever it is
    // instantiated.
    template <class F>
    void ForEachInstance(PlayMenuButtons button, F&& action);
    // The change to the text comes in as a function, which keeps the three key types out of this
    // signature. Writing "class LocalizeText" in the parameter declares the type on the spot, so
    // its header is not needed here.
    void SetLocalization(PlayMenuButtons button, const std::function<void(class LocalizeText&)>& apply);
};
