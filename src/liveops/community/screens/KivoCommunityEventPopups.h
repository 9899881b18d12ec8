/*
 * Declares the popups of a community event, each as a pair: an Elements class with the widgets of
 * one layout, and a Controller built on the base template for that Elements type. Control enters
 * through the controller's Init with the current and supported layouts; popups that need more
 * setup also override InitLayoutMadeLater for elements created afterwards. Clicks are handled
 * first in the elements or their item views, and the choice popup exposes them to its controller
 * as an event. Pictures are held by texture loaders, so Unload is the point where a popup lets
 * them go. The two popups with a countdown move it on from DoUpdate.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "liveops/community/KivoCommunityEventDefinition.h"
#include "liveops/community/screens/KivoCommunityEventControllerBase.h"
#include "liveops/community/screens/KivoCommunityEventTextureLoader.h"
#include "liveops/community/screens/KivoTimedEventCountdownTimer.h"

// These types appear here only behind Ref, Shared or a reference, so a declaration is enough. A
// source file that calls into them has to include their own headers.
class KivoCommunityEventData;
class KivoCommunityEventRankingView;
class KivoCommunityEventRewardGroupView;
class Label;

// ---------------------------------------------------------------- choice

/// One variant to choose: its name, its reward pictures and a check mark.
class KivoCommunityEventChoiceItemView : public Behaviour {
    CORVANE_OBJECT(KivoCommunityEventChoiceItemView, Behaviour)
  public:
    KivoCommunityEventTextureLoader resources;
    Ref<Node> checkMark;
    Ref<KivoTMPButton> button;
    Ref<Label> text;
    // Empty until Init supplies a variant, because the item exists as a scene component before it
    // is given anything to show.
    std::optional<KivoCommunityEventVariant> variant;

    // The callback takes no arguments, so whoever passes it must capture which item it belongs to,
    // for example its index in choiceViews.
    void Init(const KivoCommunityEventVariant& argVariant, std::function<void()> onClicked);
    void Toggle(bool selected);
    bool IsSelected() const;
    void Unload() { resources.Unload(); }

  private:
    std::function<void()> onClicked_;
    void Clicked();
};

// Holds one item view per choice for a single layout. Selection is addressed by index, so the
// order of choiceViews matters to the click event, SetSelectedVariant and the controller alike.
class KivoCommunityEventChoiceElements : public KivoCommunityEventElementsBase {
    CORVANE_OBJECT(KivoCommunityEventChoiceElements, KivoCommunityEventElementsBase)
  public:
    std::vector<Ref<KivoCommunityEventChoiceItemView>> choiceViews;
    Shared<KivoCommunityEventData> eventData;
    // Carries an index and a select flag, the same pair that HandleVariantClicked takes in the
    // controller. Changing one signature means changing the other.
    KivoEvent<int, bool> onVariantClicked;

    void Init() override;
    void HandleDoneButtonClicked() override;
    void PlayDoneButtonAudio() override;
    // There is no loader on this class: the pictures belong to the choice views, each with its own
    // loader and Unload.
    void Unload() override;
    void SetSelectedVariant(int index);
    void SetDoneButtonInteractable(bool interactable);
};

class KivoCommunityEventChoiceController : public KivoCommunityEventControllerBase<KivoCommunityEventChoiceElements> {
    CORVANE_OBJECT(KivoCommunityEventChoiceController, Behaviour)
  public:
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleVariantClicked(int index, bool select);

  protected:
    // Elements made after Init come through here. Setup that Init gives to the layouts it finds,
    // such as a click listener, must be repeated here, or the later layout would show but not
    // react.
    void InitLayoutMadeLater(KivoCommunityEventChoiceElements& element) override;
};

// ---------------------------------------------------------------- starting soon and time to play

class KivoCommunityEventStartingSoonElements : public KivoCommunityEventElementsBase {
    CORVANE_OBJECT(KivoCommunityEventStartingSoonElements, KivoCommunityEventElementsBase)
  public:
    KivoTimedEventCountdownTimer countdownTimer;
    KivoCommunityEventTextureLoader resources;

    void Init() override;
    // Only the countdown changes from frame to frame; the pictures stay as Init left them.
    void DoUpdate(KivoTimeVals timeVals) override { countdownTimer.DoUpdate(timeVals); }
    void Unload() override { resources.Unload(); }
};

// Adds no behaviour of its own: the base template does all the work. The class gives the template
// instance a concrete name to register, with Behaviour as the parent passed to the macro, as in
// the other controllers here.
class KivoCommunityEventStartingSoonController
    : public KivoCommunityEventControllerBase<KivoCommunityEventStartingSoonElements> {
    CORVANE_OBJECT(KivoCommunityEventStartingSoonController, Behaviour)
};

class KivoCommunityEventTimeToPlayElements : public KivoCommunityEventElementsBase {
    CORVANE_OBJECT(KivoCommunityEventTimeToPlayElements, KivoCommunityEventElementsBase)
  public:
    // Text ids are written as unsigned hex and cast to the signed type that holds them. This one
    // is above 0x7fffffff only if its top bit is set, which it is not, so it stays positive.
    static constexpr int32_t TITLE_TEXT = static_cast<int32_t>(0x39c99d5cu);

    Ref<Label> titleText;
    Ref<KivoTMPButton> hubButton;
    KivoCommunityEventTextureLoader resources;

    void Init() override;
    void Unload() override { resources.Unload(); }

  private:
    // The click is handled in the elements, which is why the controller below needs no members.
    void HubClicked();
};

class KivoCommunityEventTimeToPlayController
    : public KivoCommunityEventControllerBase<KivoCommunityEventTimeToPlayElements> {
    CORVANE_OBJECT(KivoCommunityEventTimeToPlayController, Behaviour)
};

// ---------------------------------------------------------------- hub

class KivoCommunityEventHubElements : public KivoCommunityEventElementsBase {
    CORVANE_OBJECT(KivoCommunityEventHubElements, KivoCommunityEventElementsBase)
  public:
    Ref<Label> titleLabel;
    Ref<KivoCommunityEventRewardGroupView> rewardView;
    KivoTimedEventCountdownTimer countdownTimer;
    Ref<KivoCommunityEventRankingView> rankingView;
    Shared<KivoCommunityEventData> eventData;

    void Init() override;
    void DoUpdate(KivoTimeVals timeVals) override { countdownTimer.DoUpdate(timeVals); }
    // The hub has no texture loader; the reward pictures are held by the items under rewardView,
    // whose own Unload passes the call on to each of them.
    void Unload() override;
};

class KivoCommunityEventHubController : public KivoCommunityEventControllerBase<KivoCommunityEventHubElements> {
    CORVANE_OBJECT(KivoCommunityEventHubController, Behaviour)
  public:
    // Replaces the base's answer for the window-in sound. Of the popups here, only the hub and the
    // end popup do so.
    KivoCommunityEventAudioType GetAlternativeWindowInAudioHook() override {
        return KivoCommunityEventAudioType::HubPopupWindowIn;
    }
    void ViewWasShown() override;
};

// ---------------------------------------------------------------- end

class KivoCommunityEventEndElements : public KivoCommunityEventElementsBase {
    CORVANE_OBJECT(KivoCommunityEventEndElements, KivoCommunityEventElementsBase)
  public:
    // Title, body and customise button each have a FIRST and a LATER text, while the ranking line
    // has one for both. Ids with the top bit set turn negative in the cast: 0x83ca5fad is
    // 2211078061 unsigned and becomes -2083889235.
    static constexpr int32_t RANKING_TEXT = static_cast<int32_t>(0x83ca5fadu);
    static constexpr int32_t FIRST_TITLE_TEXT = static_cast<int32_t>(0x7a2765e1u);
    static constexpr int32_t LATER_TITLE_TEXT = static_cast<int32_t>(0x6ffcb1d5u);
    static constexpr int32_t FIRST_BODY_TEXT = static_cast<int32_t>(0xd31e2ec4u);
    static constexpr int32_t LATER_BODY_TEXT = static_cast<int32_t>(0xafa1c872u);
    static constexpr int32_t FIRST_CUSTOMIZE_TEXT = static_cast<int32_t>(0x1bb4f878u);
    static constexpr int32_t LATER_CUSTOMIZE_TEXT = static_cast<int32_t>(0x8e2a1977u);

    Ref<Label> titleText;
    Ref<Label> bodyText;
    Ref<Label> rankingText;
    KivoCommunityEventTextureLoader resources;
    Ref<KivoTMPButton> customizeButton;
    /// The event the popup opened for: opening it may end that event, and its theme is still to try on.
    Shared<KivoCommunityEventData> eventData;

    void Init() override;
    /// Pictures, texts and the customise button for that event; nothing without one.
    void SetUp(Shared<KivoCommunityEventData> event);
    void Unload() override { resources.Unload(); }
    void SetTextForState(bool firstView);
    // Static and given the event explicitly, so it can run without a popup instance and does not
    // depend on the eventData member.
    static void PreviewEntireUnlockedTheme(const KivoCommunityEventData& event);

  private:
    void CustomizeClicked();
};

class KivoCommunityEventEndController : public KivoCommunityEventControllerBase<KivoCommunityEventEndElements> {
    CORVANE_OBJECT(KivoCommunityEventEndController, Behaviour)
  public:
    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    KivoCommunityEventAudioType GetAlternativeWindowInAudioHook() override {
        return KivoCommunityEventAudioType::EndPopupWindowIn;
    }
    void ViewWasShown() override;

  protected:
    void InitLayoutMadeLater(KivoCommunityEventEndElements& element) override;

  private:
    // Kept in the controller and not in the elements, so that every layout, including one made
    // later, can be given the same state.
    bool firstView_ = true;
};

// ---------------------------------------------------------------- reward unlocked

class KivoCommunityEventRewardUnlockedElements : public KivoCommunityEventElementsBase {
    CORVANE_OBJECT(KivoCommunityEventRewardUnlockedElements, KivoCommunityEventElementsBase)
  public:
    Ref<KivoTMPButton> previewButton;
    KivoCommunityEventTextureLoader resources;
    // Empty until SetRewardsToPreview is called, so a preview click has nothing to show before
    // that.
    std::optional<KivoCommunityEventTierRewards> rewards;

    void Init() override;
    void SetRewardsToPreview(const KivoCommunityEventTierRewards& tierRewards);
    void Unload() override { resources.Unload(); }

  private:
    void PreviewClicked();
};

class KivoCommunityEventRewardUnlockedController
    : public KivoCommunityEventControllerBase<KivoCommunityEventRewardUnlockedElements> {
    CORVANE_OBJECT(KivoCommunityEventRewardUnlockedController, Behaviour)
  public:
    // Starts false, so a controller whose Init has not run reads as not set up. It is public for
    // the code that opens the popup to check.
    bool didInitializeProperly = false;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    bool SetupForNextUnlock();
    void ViewWasShown() override;
    void ViewWasDismissed() override;

  protected:
    void InitLayoutMadeLater(KivoCommunityEventRewardUnlockedElements& element) override;

  private:
    /// Nothing to announce, found before the popup stood: it closes as soon as it does.
    bool closeWhenShown_ = false;
};
