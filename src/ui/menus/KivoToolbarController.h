/*
 * Declares the bottom button bar in two halves. The elements object holds one layout's widgets and
 * works on them, while the controller derives from the multi-layout template over that type and
 * offers many of the same calls by the same names. Shared state is split the same way: the parked
 * looks of disabled buttons and the badge references live per layout, while the showing flag, the
 * offsets and the running tweens live once in the controller. Buttons are named by an enum value,
 * not by pointer, so a caller need not know which layout is on screen.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/ui/controls/Selectable.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/events/KivoEvent.h"

class KivoBannerAd;
class AnimationClip;
class Camera;
class CanvasGroup;
class ClipPlayer;
class Image;
class LayoutElement;
class LocString;
class RectTransform;
class Sprite;
class Transform;
class ColumnLayout;
class KivoBadge;
class KivoCrossPromoTray;
class Template;
class KivoTMPButton;
class KivoImageFlasher;
class KivoTweenerBase;
// An enum class declared without its values is still a complete type with int beneath it, so the
// elements below can hold one by value without the full definition.
enum class KivoHandedness;

/// The buttons of the bottom bar; the value indexes the button lookup and the disabled-look table.
enum class KivoToolbarButtons : int32_t {
    Settings = 0,
    MoreGames = 1,
    Help = 2,
    Goals = 3,
    Winning = 4,
    DailyChallenge = 5,
    Play = 6,
    Hint = 7,
    Undo = 8,
    AutoComplete = 9,
    // Not a button but the number of them: values 0 to 9 are the buttons, so a table of Count
    // slots holds Undo in slot 8 and AutoComplete in the last, slot 9. A new button goes before
    // this entry and raises its value, or its index would fall outside the table.
    Count = 10
};
// The names are listed a second time by hand, in the order of the values, so a change to the enum
// has to be made here too.
ENUM_NAMES(KivoToolbarButtons, Settings, MoreGames, Help, Goals, Winning, DailyChallenge, Play, Hint, Undo,
           AutoComplete, Count)

/// One layout of the bottom bar: its buttons, badges and flashers, and the per-layout half of
/// every controller call.
class KivoToolbarElements : public Behaviour,
                            public KivoIMultiLayoutElementFull,
                            public KivoIMultiLayoutElement,
                            public KivoIHandednessChangedHandler {
    CORVANE_OBJECT(KivoToolbarElements, Behaviour)
  public:
    using Callback = Delegate<void()>;

    /// Lets a button look disabled while it stays tappable: its colours and click event swap.
    class DisabledButtonInfo {
      public:
        // Starts true, so a fresh record describes a button that has its normal look.
        bool isButtonEnabled = true;
        // A list and not one block, because ApplyColors takes one button together with several
        // colour blocks.
        std::vector<ColorBlock> enabledColors;
        /// The one of the two click events that is not on the button at the moment is parked here.
        Event<> enabledOnClickEvent;
        std::vector<ColorBlock> disabledColors;
        // Counterpart of enabledOnClickEvent. The two events trade places with the one on the
        // button, so which member holds live listeners depends on isButtonEnabled.
        Event<> disabledOnClickEvent;
    };

    // layoutType() returns this by reference, so a caller's reference is good only while the
    // elements object lives.
    KivoLayout _layoutType;
    Ref<RectTransform> toolbarContainerRect;
    Ref<ColumnLayout> toolbarVerticalLayoutGroup;
    Ref<Transform> buttonParent;
    Ref<KivoTMPButton> moreGamesButton;
    Ref<KivoBadge> moreGamesButtonBadge;
    Ref<KivoTMPButton> settingsButton;
    Ref<KivoBadge> settingsButtonBadge;
    Ref<KivoTMPButton> helpButton;
    Ref<KivoBadge> helpButtonBadge;
    Ref<KivoTMPButton> goalsButton;
    Ref<KivoBadge> goalsButtonBadge;
    Ref<KivoTMPButton> autoCompleteButton;
    Ref<KivoTMPButton> playButton;
    Ref<KivoImageFlasher> playButtonFlasher;
    Ref<Image> playButtonImage;
    Ref<KivoBadge> playButtonBadge;
    Ref<KivoTMPButton> hintButton;
    Ref<KivoImageFlasher> hintButtonFlasher;
    // No enum value and no button field goes with this flasher. It has its own start, stop and
    // colour calls further down instead of being looked up by button.
    Ref<KivoImageFlasher> infoButtonFlasher;
    Ref<KivoTMPButton> undoButton;
    Ref<Image> undoButtonImage;
    /// The fixed and the scrolling cross-promotion tray; without them the bar has no tray.
    Shared<Template> crossPromoTrayPrefab;
    Shared<Template> crossPromoTrayScrollingPrefab;
    /// Made on demand by the controller's SetupCrossPromoTray.
    Ref<KivoCrossPromoTray> crossPromoTray;
    Shared<AnimationClip> goalsButtonWiggleAnimationClip;
    Ref<ClipPlayer> goalsButtonWiggleAnimation;
    float trayBufferAboveToolbar = 20;
    BannerAdPosition _bannerAdPosition = BannerAdPosition::Centered;
    /// The banner strip under the bar; without it the banner space stays empty.
    Ref<KivoBannerAd> _bannerAd;
    Ref<LayoutElement> bannerAdLayoutElement;
    KivoHandedness currentHandedness;
    bool shouldPlayButtonBeFlashing = false;
    // Indexed by the button's value cast to size_t. The slots start out null and each owns its
    // record, so code must test a slot before reading it; an empty slot means that no disabled
    // look has been recorded for that button.
    std::array<std::unique_ptr<DisabledButtonInfo>, static_cast<size_t>(KivoToolbarButtons::Count)> disabledButtonsInfo;

    KivoToolbarElements();
    // Defined out of line, so the cleanup of the members is compiled in one source file and not in
    // each one that includes this header.
    ~KivoToolbarElements() override;

    // ---- layout-element interfaces
    Transform* GetPresentationTarget() override;
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    // The bar answers no here, and bannerAd() gives back nothing, although it holds a banner
    // strip. Banners for the bar go through the controller, which implements the banner displayer
    // interface itself.
    bool areBannerAdsSupported() const override { return false; }
    BannerAdPosition bannerAdPosition() const override { return _bannerAdPosition; }
    Shared<KivoInternalBannerAdDefinition> bannerAd() const override { return {}; }
    bool isCovering() const override { return false; }
    bool constrainToSafeArea() const override { return false; }
    const KivoLayout& layoutType() const override { return _layoutType; }
    void HandleHandednessChanged(KivoHandedness handedness) override;
    virtual void LeftRightSwap();

    void DoUpdate();

    // ---- buttons
    KivoTMPButton* GetToolbarButton(KivoToolbarButtons button) const;
    void SetToolbarButton(KivoToolbarButtons button, KivoTMPButton* replacement);
    bool GetToolbarButtonIsInteractable(KivoToolbarButtons button) const;
    bool GetToolbarButtonSceneObjectIsActive(KivoToolbarButtons button) const;
    void SetToolbarButtonCallback(KivoToolbarButtons button, Callback callback);
    // Sets the click reaction for the disabled look, which is kept apart from the normal callback
    // so that both can be registered whatever state the button is in.
    void SetToolbarButtonDisabledCallback(KivoToolbarButtons button, Callback callback);
    void SetPressReleaseToolbarButtonCallbacks(KivoToolbarButtons button, Callback press, Callback release);
    void SetInteractionWithToolbarButton(KivoToolbarButtons button, bool interactable);
    void SetInteractionWithAllToolbarButtons(bool interactable);
    void ShowToolbarButton(KivoToolbarButtons button, bool show);
    void MoveToolbarButtonToSpot(KivoToolbarButtons button, KivoToolbarButtons destination, bool changeParent);
    void SetPlayButtonSprite(const Shared<Sprite>& sprite);
    void SetUndoButtonSprite(const Shared<Sprite>& sprite);
    Shared<Sprite> GetUndoButtonSprite() const;
    void SetUndoButtonLabel(const LocString& label);
    void PlayGoalsButtonWiggleAnimation();

    // ---- flashing
    void StartPlayButtonGlow();
    void StopPlayButtonGlow();
    void SetPlayButtonGlowVisualParameters(const Color& startColor, const Color& fullColor,
                                           KivoImageFlasher::ColorModificationType type);
    void StartHintButtonGlow();
    void StopHintButtonGlow();
    void StartInfoButtonGlow();
    void StopInfoButtonGlow();
    // Offered per layout only: the controller forwards the play button's glow colours but has no
    // matching call for the info button.
    void SetInfoButtonGlowVisualParameters(const Color& startColor, const Color& fullColor,
                                           KivoImageFlasher::ColorModificationType type);

    // ---- badges
    KivoBadge* AttachBadgeToButton(KivoToolbarButtons button, KivoBadge* existing);
    void AttachBadgeToSettings();
    void RemoveBadgeFromSettings();
    void AttachBadgeToMoreGames();
    void RemoveBadgeFromMoreGames();
    void AttachBadgeToPlayButton();
    void RemoveBadgeFromPlayButton();
    void AttachBadgeToGoalsButton(int amount);
    void RemoveBadgeFromGoalsButton();
    void AttachBadgeToHelpButton(const std::string& text);
    void RemoveBadgeFromHelpButton();

    // ---- size and banner space
    float GetBarHeight() const;
    float GetWidth() const;
    float GetBannerAdSpaceHeight() const;
    bool BannerAdSpaceActive() const;
    bool BlocksScreenPoint(Vector2 screenPoint, Camera* uiCamera) const;
    bool IsCrossPromoTrayClosed() const;
    void SetToolbarContainerActive(bool active);

    /// The text a goals badge shows for an amount: the digit below 10, "9+" from 10.
    static std::string GoalsBadgeText(int amount);

  private:
    // Points at the Ref member itself and not at the badge, so one lookup serves both for reading
    // the field and for replacing what it holds. Settings, MoreGames, Help, Goals and Play have a
    // badge member; Hint, Undo and AutoComplete have none.
    Ref<KivoBadge>* BadgeField(KivoToolbarButtons button);
    void ApplyColors(KivoTMPButton& button, const std::vector<ColorBlock>& colors);
};

/// The persistent bar of buttons along the bottom of the table: slides out and in, flashes and
/// badges its buttons, and answers size and hit questions for the playfield layout.
class KivoToolbarController : public KivoMultiLayoutUI<KivoToolbarElements>,
                              public KivoIHandednessChangedHandler,
                              public KivoIPersistentUI,
                              public KivoIUIView,
                              public KivoIBannerAdDisplayer {
    // The macro is given Behaviour as the base, not the multi-layout template that the class
    // derives from directly.
    CORVANE_OBJECT(KivoToolbarController, Behaviour)
  public:
    using Callback = Delegate<void()>;
    using Elements = KivoToolbarElements;

    // Both timings are in the type and not among the instance fields, so they are the same for
    // every bar and cannot be tuned per object.
    static constexpr float TOGGLE_ANIMATION_DURATION = 0.25f;
    static constexpr float TOGGLE_ANIMATION_DELAY = 0.0f;

    // Four offsets, one for each pairing of orientation with tablet or not.
    // GetOffsetForOrientation is given the orientation alone, so the device half of the choice has
    // to come from elsewhere.
    float landscapeOffset = 0;
    float portraitOffset = 0;
    float tabletLandscapeOffset = 0;
    float tabletPortraitOffset = 0;
    float androidSafeAreaBufferOffset = 20;
    bool fadeInAndOut = false;
    LayoutOrientations currentOrientation = LayoutOrientations::Portrait;
    Shared<KivoTweenerBase> toggleAnimation;
    // Starts true, so the bar counts as showing before anything has toggled it.
    bool isShowing = true;
    /// Raised when the cross-promotion tray toggles; the argument is whether it was open.
    KivoEvent<bool> onCrossPromoTrayToggled;

    // ---- multi-layout and per-frame
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void DoUpdate(KivoTimeVals timeVals) override;

    // ---- banner ad
    bool ShouldShowBannerAd() override;
    BannerAdPosition GetBannerAdPosition() override;
    void ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& banner) override;
    void HideBannerAd() override;
    std::string GetBannerTrackingName() override { return {}; }
    void ToggleBannerAdSpace(bool active);
    bool IsBannerAdSceneObjectActive() const;

    // ---- showing and size
    virtual bool CanToggleToolbar();
    virtual bool IsToolbarShowing();
    // The completion is taken by value, so the caller's delegate may go away before the bar has
    // finished moving.
    virtual void ToggleToolbar(Callback completion, bool toggleStatContainer);
    virtual float GetWidth();
    virtual float GetHeight();
    virtual bool BlocksScreenPoint(Vector2 screenPoint, Camera* uiCamera);
    virtual void SetHeight(float height);
    // The elements implement the same handler interface, so a change of hand has an entry point on
    // the bar as a whole and on each layout.
    void HandleHandednessChanged(KivoHandedness handedness) override;
    // The argument chooses whether the bar is left at the end value of the movement, which matters
    // to a caller about to measure the bar or start another toggle.
    bool EndCurrentToggleAnimationTween(bool endAtEndValue);
    void DisableToolbar();
    // Takes the layout as an argument, so a height can be asked for without that layout being the
    // displayed one; GetHeight takes none.
    float GetHeightForLayout(const KivoLayout& layout);
    float GetOffsetForOrientation(LayoutOrientations orientation);
    float GetBannerAdSpaceHeight();

    // ---- buttons (every layout)
    void SetToolbarButtonCallback(KivoToolbarButtons button, Callback callback);
    void SetToolbarButtonDisabledCallback(KivoToolbarButtons button, Callback callback);
    void SetPressReleaseToolbarButtonCallbacks(KivoToolbarButtons button, Callback press, Callback release);
    void SetInteractionWithToolbarButton(KivoToolbarButtons button, bool interactable);
    void SetInteractionWithAllToolbarButtons(bool interactable);
    void ShowToolbarButton(KivoToolbarButtons button, bool show);
    void MoveToolbarButtonToSpot(KivoToolbarButtons button, KivoToolbarButtons destination, bool changeParent);
    void SetPlayButtonSprite(const Shared<Sprite>& sprite);
    void SetUndoButtonSprite(const Shared<Sprite>& sprite);
    Shared<Sprite> GetDefaultUndoButtonSprite();
    void SetUndoButtonLabel(const LocString& label);
    void PlayGoalsButtonWiggleAnimation();
    /// The displayed layout's button.
    KivoTMPButton* GetToolbarButton(KivoToolbarButtons button);
    bool GetToolbarButtonIsInteractable(KivoToolbarButtons button);

    // ---- flashing
    void StartPlayButtonGlow();
    void StopPlayButtonGlow();
    void SetPlayButtonGlowVisualParameters(const Color& startColor, const Color& fullColor,
                                           KivoImageFlasher::ColorModificationType type);
    void StartHintButtonGlow();
    void StopHintButtonGlow();
    void StartInfoButtonGlow();
    void StopInfoButtonGlow();

    // ---- badges
    void AttachBadgeToSettings();
    void RemoveBadgeFromSettings();
    void AttachBadgeToMoreGames();
    void RemoveBadgeFromMoreGames();
    void AttachBadgeToPlayButton();
    void RemoveBadgeFromPlayButton();
    void AttachBadgeToGoalsButton(int amount);
    void RemoveBadgeFromGoalsButton();
    void AttachBadgeToHelpButton(const std::string& text);
    void RemoveBadgeFromHelpButton();
    // The tag is taken by value, so the method has its own copy to keep or move from.
    void BadgeMoreGamesButtonIfNeeded(std::string tag);

    // ---- cross-promotion tray
    void SetupCrossPromoTray(bool scrolling);
    void ToggleCrossPromoTray();
    void ForceAllCrossPromoTraysClosed();
    void UpdateCrossPromoTrayOpenedPosition();
    bool IsCrossPromoTrayOpen();
    bool IsCrossPromoTrayReady();
    Vector2 GetCrossPromoTrayImageSize(LayoutDevices device);

  protected:
    void OnCreated() override;

  private:
    // Hands the action on to the base's walk over the layouts. The action gets the elements by
    // reference, so what it changes is the layout itself and not a copy.
    void ForEachElement(const std::function<void(KivoToolbarElements&)>& action) { ForEachLayout(action); }
    Shared<KivoTweenerBase> fadeAnimation_;
};
