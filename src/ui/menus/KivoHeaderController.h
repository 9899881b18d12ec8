/*
 * Splits the top bar into a set of widgets for one screen layout and a controller that other code
 * calls. The controller is a KivoMultiLayoutUI over KivoHeaderElements and repeats most of the
 * element's setters, so a caller need not know which layout is on screen. Size and hit questions
 * go to the displayed layout, while objective calls pass over a layout that has no objective
 * display. The content mode and the reposition event live on the controller; widget references,
 * spacing values and handedness live on each element.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "goals/objective/KivoObjectiveHeaderElements.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"
#include "util/events/KivoEvent.h"
#include "util/ui/RectTransformExtensions.h"

class Button;
class KivoBannerAd;
class Sprite;
class Camera;
class Image;
class Label;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class Transform;
class KivoBackgroundDimmer;
class KivoObjectiveGoal;
class KivoHotSwapImage;
class KivoToggleableContainerBase;
// An enum class declared without an underlying type uses int, so it is already complete here and
// currentHandedness can be held by value without the full definition. The definition must keep
// int, or the two declarations conflict.
enum class KivoHandedness;

/// One layout of the top bar: the stats fields and their label layout, the two buttons and their
/// slots, the banner background, and the per-layout half of every controller call.
class KivoHeaderElements : public Behaviour,
                           public KivoIMultiLayoutElementFull,
                           public KivoIMultiLayoutElement,
                           public KivoIHandednessChangedHandler {
    CORVANE_OBJECT(KivoHeaderElements, Behaviour)
  public:
    using Callback = Delegate<void()>;
    enum class Configuration : int32_t { TopBar = 0, Floating = 1 };
    // Invalid is 0, so a value-initialised TextLayout is Invalid and not a usable direction. A new
    // enumerator also has to be added by hand to the ENUM_NAMES list below the class.
    enum class TextLayout : int32_t { Invalid = 0, Horizontal = 1, Vertical = 2 };

    int visibleLabelsForVerticalTextLayout = 3;
    float horizontalSpacing = 0;
    float labelHorizontalValueSpacing = 0;
    float labelToValueHorizontal = 0.5f;
    float labelToValueVertical = 0.5f;
    float secondToThirdHorizontalFudgeSpacing = 0;
    // layoutType() hands this field out by const reference, so a caller that keeps the reference
    // sees later changes and must not hold it longer than the element lives.
    KivoLayout _layoutType;
    Configuration _configuration = Configuration::TopBar;
    bool mirrorRightFloatingButtonOffset = false;
    Ref<Image> bannerBG;
    Ref<Image> bannerGradient;
    Ref<Image> bannerOpaque;
    Ref<RectTransform> sizeTransform;
    Ref<RectTransform> floatingButtonsContainer;
    Ref<KivoToggleableContainerBase> headerToggleContainer;
    Ref<KivoToggleableContainerBase> statsToggleContainer;
    Ref<RectTransform> buttonPosition1;
    Ref<RectTransform> buttonPosition2;
    Ref<Button> buttonSettings;
    Ref<Button> buttonDealType;
    bool buttonsStackVertically = false;
    Ref<KivoHotSwapImage> rightButtonImageBank;
    Ref<RectTransform> statsContainer;
    Ref<RectTransform> parentScore;
    Ref<Label> scoreHeader;
    Ref<Label> scoreLabel;
    Ref<RectTransform> parentTime;
    Ref<Label> timeHeader;
    Ref<Label> timeLabel;
    Ref<RectTransform> parentMoves;
    Ref<Label> movesHeader;
    Ref<Label> movesLabel;
    /// The objective display; without it the header shows stats only.
    Ref<KivoObjectiveHeaderElements> objectiveHeaderElements;
    Ref<LayoutElement> objectiveBannerAdSpacer;
    float objectiveHeaderSpacing = 0;
    BannerAdPosition _bannerAdPosition = BannerAdPosition::TopCenter;
    /// The banner strip of the top bar; without it the banner space stays empty.
    Ref<KivoBannerAd> _bannerAd;
    Ref<LayoutElement> bannerAdSpacer;
    Ref<LayoutGroup> layoutGroup;
    bool wasScoreVisible = false;
    bool wasTimeVisible = false;
    bool wasMovesVisible = false;
    bool settingsButtonVisible = false;
    // These are plain pointers, unlike the Ref fields above. They keep nothing alive and are not
    // reset when a transform is destroyed, so an entry has to be removed before its transform goes
    // away.
    std::vector<RectTransform*> blockingRectTransforms;
    KivoHandedness currentHandedness;
    bool toggleStatsVisible = false;

    KivoHeaderElements();

    // ---- layout-element interfaces
    Transform* GetPresentationTarget() override;
    // The bar brings no presentation parameters of its own, so code that asks through the
    // interface has to accept null.
    KivoPresentationParams* GetPresentationParams() override { return nullptr; }
    // As a layout element the header offers no ad: support is false and bannerAd() is empty,
    // whatever _bannerAd holds. Only the position comes from a field, so bannerAdPosition() still
    // answers TopCenter by default.
    bool areBannerAdsSupported() const override { return false; }
    BannerAdPosition bannerAdPosition() const override { return _bannerAdPosition; }
    Shared<KivoInternalBannerAdDefinition> bannerAd() const override { return {}; }
    bool isCovering() const override { return false; }
    bool constrainToSafeArea() const override { return false; }
    const KivoLayout& layoutType() const override { return _layoutType; }
    void HandleHandednessChanged(KivoHandedness handedness) override;
    /// Header banner ads are on: the UI manager exists and enables them.
    static bool AreHeaderBannerAdsEnabled();
    // There are two channels for results here: the return value and allowedOverlap. The latter is
    // a non-const reference, so the caller must pass a float variable, not a literal, and must
    // expect it to change.
    virtual float GetObjectiveHeaderTopSpacing(float& allowedOverlap);
    virtual float GetObjectiveHeaderBannerSpacerHeight();
    virtual void UpdateObjectiveHeaderSpacing();
    /// With no layout the objective display's part is skipped.
    virtual void HandleScreenSizeChanged(const KivoLayout* layout);
    virtual void SetHeaderVisibility(bool show, bool animated, Callback callback);
    // The mode arrives as a plain int32_t because HeaderContentMode is nested in
    // KivoHeaderController, which is declared further down and cannot be named here. The numbers
    // must stay in step with that enum, where Stats is 0 and Objective is 1.
    virtual void SetHeaderContentMode(int32_t mode);

    // ---- stats fields
    void SetScoreText(std::string_view text);
    void SetTimeText(std::string_view text);
    void SetMovesText(std::string_view text);
    void SetScoreVisibility(bool visible);
    void SetTimeVisibility(bool visible);
    void SetMovesVisibility(bool visible);
    void SetStatsContainerVisiblity(bool show, bool animated);
    void CheckLabelLayout();
    // The parent is a reference and so must exist, while the label and value are pointers that can
    // be null. The parents are stored as Refs that may be unset, so a caller has to test
    // parentScore, parentTime or parentMoves before dereferencing it for this call.
    void ApplyLayoutToSet(int position, int count, TextLayout layout, RectTransform& parent, Label* label,
                          Label* value);
    // The pointer is borrowed from the scoreLabel reference and is null when no label is set, so
    // callers test it and do not delete it.
    Label* GetScoreLabel() const { return scoreLabel.get(); }

    // ---- buttons
    void SetSettingsButtonVisible(bool visible);
    void SetSettingsButtonCallback(Callback callback);
    void SetDealTypeButtonCallback(Callback callback);
    void SetDealTypeButtonVisible(bool visible);
    void SetDealTypeButtonInteraction(bool canInteract);
    void SetButtonsInteraction(bool canInteract);
    void SetDealTypeButtonImage(WinningDealImages image);
    void SetBadgeVisibleForSettingsButton(bool show);
    void SetBadgeVisibleForDealTypeButton(bool show);
    void SwapButtonLocations();
    void UpdateButtonPositions();
    void LeftRightSwap();
    // Completion is reported through the callback argument here. The controller's method of the
    // same name has no such argument, and its listeners learn of a move from
    // onFloatingButtonRepositioned instead.
    void SetFloatingButtonPosition(Vector3 worldPosition, PivotPreset pivot, const Callback& repositioned);

    // ---- size and hit questions
    float GetHeight();
    float GetBannerSpaceHeight() const;
    float GetButtonContainerHeight() const;
    float GetWidth() const;
    float GetHeaderButtonWidth() const;
    float GetTopPanelSize();
    float GetLeftPanelSize() const;
    float GetRightPanelSize() const;
    bool BlocksScreenPoint(Vector2 screenPoint, Camera* uiCamera);
    bool IsHeaderContainerShowing() const;
    /// The settings button's own press, for templates to bind: opens the settings menu.
    void OnSettingButtonPressed();

    // ---- banner decorations
    void SetBannerGradientVisibility(bool visible);
    void SetBannerOpaqueVisibility(bool visible);
    bool GetBannerGradientVisibility() const;
    bool GetBannerOpaqueVisibility() const;

  protected:
    void OnCreated() override;
};
// The names are given in the order of the enumerators. The macro stands outside the class, so the
// nested enum needs its qualified name.
ENUM_NAMES(KivoHeaderElements::Configuration, TopBar, Floating)
ENUM_NAMES(KivoHeaderElements::TextLayout, Invalid, Horizontal, Vertical)

/// The persistent bar at the top of the table: stats or an objective, the settings and deal-type
/// buttons, and how much of each screen edge it takes.
class KivoHeaderController : public KivoMultiLayoutUI<KivoHeaderElements>,
                             public KivoIPersistentUI,
                             public KivoIUIView,
                             public KivoIHandednessChangedHandler,
                             public KivoIBannerAdDisplayer {
    CORVANE_OBJECT(KivoHeaderController, Behaviour)
  public:
    using Callback = Delegate<void()>;
    enum class HeaderContentMode : int32_t { Stats = 0, Objective = 1 };

    /// Raised after every move of the floating buttons.
    KivoEvent<> onFloatingButtonRepositioned;
    // Starts as Stats, so a new controller shows score, time and moves as its mode until
    // SetHeaderContentMode asks for the objective.
    HeaderContentMode currentHeaderContentMode = HeaderContentMode::Stats;
    Ref<KivoBackgroundDimmer> _dimmer;
    // Returns a borrowed pointer, which is null while _dimmer is unset.
    KivoBackgroundDimmer* dimmer() const { return _dimmer.get(); }

    // ---- multi-layout
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    // The controller takes the layout by reference and so needs a real one, while the element's
    // method of the same name takes a pointer and accepts null. The two are unrelated virtuals:
    // changing one signature does not change the other.
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void HandleHandednessChanged(KivoHandedness handedness) override;

    // ---- banner ad
    bool ShouldShowBannerAd() override;
    BannerAdPosition GetBannerAdPosition() override;
    // Showing and hiding through the ad interface does nothing to the bar, and the tracking name
    // is empty. The banner strip is changed by separate calls, ShowEmptyBannerSpace and
    // ToggleBannerAdSceneObject, so code holding only the interface cannot switch it on with this
    // method.
    void ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>&) override {}
    void HideBannerAd() override {}
    std::string GetBannerTrackingName() override { return {}; }
    void ShowEmptyBannerSpace();
    void ToggleBannerAdSceneObject(bool active);
    bool IsBannerAdSceneObjectActive() const;
    void SetBannerGradientVisibility(bool visible);
    void SetBannerOpaqueVisibility(bool visible);
    bool GetCurrentBannerGradientVisibility();
    bool GetCurrentBannerOpaqueVisibility();

    // ---- stats
    void SetScoreText(std::string_view text);
    void SetTimeText(std::string_view text);
    // Takes a std::string, where SetTimeText takes a view. A string converts to a view implicitly,
    // so SetTimeText accepts the same argument, but a bare view does not convert to the string
    // wanted here.
    void SetTimeTextSB(const std::string& text);
    void SetMovesText(std::string_view text);
    void SetScoreVisibility(bool visible);
    void SetTimeVisibility(bool visible);
    void SetMovesVisibility(bool visible);
    void SetStatsContainerVisiblity(bool show, bool animated);
    void SetHeaderContentMode(HeaderContentMode mode);

    // ---- buttons
    void SetSettingsButtonVisible(bool visible);
    void SetSettingsButtonCallback(Callback callback);
    void SetDealTypeButtonCallback(Callback callback);
    void SetDealTypeButtonVisible(bool visible);
    void SetDealTypeButtonInteraction(bool canInteract);
    void SetButtonsInteraction(bool canInteract);
    void SetDealTypeButtonImage(WinningDealImages image);
    void SetBadgeVisibleForSettingsButton(bool show);
    void SetBadgeVisibleForDealTypeButton(bool show);
    void SwapButtonPositions(int32_t orientations);
    void SwapPortraitButtonPositions();
    // The result can be null, and KivoHeaderFTUEOverlayElements tests it before it looks for the
    // button's image.
    Button* GetSettingsButton();
    // The FTUE overlay points at this one button for both its Leaderboard and its Calendar type,
    // so moving or replacing the button affects both.
    Button* GetWinningDealButton();
    /// The settings button's own press, for templates to bind: opens the settings menu.
    void OnSettingButtonPressed();

    // ---- floating buttons and showing
    void SetFloatingButtonPosition(Vector3 worldPosition, PivotPreset pivot);
    void SetHeaderVisibility(bool show, bool animated, Callback callback);
    void ToggleHeaderIfVisible();

    // ---- size and hit questions (displayed layout)
    float GetHeight();
    float GetButtonContainerHeight();
    float GetWidth();
    float GetHeaderButtonWidth();
    float GetTopPanelSize();
    float GetLeftPanelSize();
    float GetRightPanelSize();
    bool BlocksScreenPoint(Vector2 screenPoint, Camera* uiCamera);

    // ---- objective display: each call is skipped by a layout without one
    void ConfigureObjectiveDisplay(KivoObjectiveGoal& goal, KivoObjectiveHeaderElements::ObjectiveHeaderType headerType,
                                   bool achieved);
    // The goal is passed by reference, so the caller must have one; there is no null form for
    // clearing the display. ResetObjectiveContainerState and SetObjectiveContainerVisibility take
    // no goal and serve when none is at hand.
    void UpdateObjectiveProgressDisplay(KivoObjectiveGoal& goal);
    void SetObjectiveDisplayAchievedState(bool achieved);
    void SetObjectiveDecorationImages(const Shared<Sprite>& left, const Shared<Sprite>& right);
    void SetObjectiveDecorationColors(const Color& left, const Color& right);
    void ResetObjectiveContainerState();
    void SetObjectiveContainerVisibility(bool visible);
    void CleanUpObjectiveCompleteAnimation();
    void PlayObjectiveIntroAnimation(float reduceByPercentage);
    void PlayObjectiveCompleteAnimation(Callback onComplete);
    void PrepareForObjectiveIntroAnimation();
    bool IsObjectiveHeaderAnimationPlaying();
    Transform* GetObjectiveProgressDisplayTransform();

  private:
    // The action receives a reference, so it needs no null test of its own. The std::function must
    // hold a target, because calling an empty one throws std::bad_function_call.
    void ForEachObjectiveDisplay(const std::function<void(KivoObjectiveHeaderElements&)>& action);
    // Gives one display, where ForEachObjectiveDisplay visits several, so it suits questions that
    // need a single answer. The objective reference of a layout is optional, so the result has to
    // be tested for null.
    KivoObjectiveHeaderElements* DisplayedObjective() const;
};
ENUM_NAMES(KivoHeaderController::HeaderContentMode, Stats, Objective)
