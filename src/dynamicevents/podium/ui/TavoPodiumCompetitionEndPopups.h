/*
 * Declares the won and lost popups as pairs: an element holds the widgets of one layout, and a
 * controller fills all its layouts and acts as the view. The controllers share a template base
 * that answers the UI manager's view calls, taking presentation settings from the layout on
 * display. Init supplies the contents and the button's action. Dismissal, whether by the back key
 * or the dimmer, goes through the manager, and the popup's node is destroyed once the view has
 * gone.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"
#include "ui/views/KivoViewInterfaces.h"
#include "util/localization/LocString.h"

// These types appear only through Ref, Shared, pointers or references, so declaring them is
// enough; KivoLayout is a member by value and needs its full definition.
class Image;
class KivoBackgroundDimmer;
class KivoTMPButton;
class Label;
class Sprite;
class TavoAvatarTrophyReward;
class TavoDynamicEventAvatarRewardElement;
class TavoPodiumCompetitionEventInstance;
class TavoPodiumCompetitionParticipant;
class Transform;

/// One layout of the won popup: the trophy, the user's avatar and how long the trophy lasts.
class TavoPodiumCompetitionEndWinElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoPodiumCompetitionEndWinElement, Behaviour)
  public:
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    KivoLayout _layoutType;
    Ref<Label> bodyLabel;
    Ref<KivoTMPButton> button;
    Ref<TavoDynamicEventAvatarRewardElement> avatarRewardContainer;
    Ref<Image> avatarBackgroundBanner;
    Ref<Image> avatarIcon;

    // Returns a reference to the element's own member, so it is valid only as long as the element.
    const KivoLayout& layoutType() const override { return _layoutType; }
    // Replaces any earlier action; an empty function leaves the button doing nothing.
    void SetOnButtonPressed(std::function<void()> onButtonPressed);
    // Fills the numbered marks "{0}", "{1}" and so on from the list, in order. Overload choice
    // rests on the first argument: a string here, a date in the one below.
    void SetBodyText(const std::string& formatString, const std::vector<std::string>& optionalFormatParameters);
    /// The time left to the expiry, written once into the format.
    void SetBodyText(DateTime crownExpirationTime, const std::string& formatString);
    void SetAvatarReward(const Shared<TavoAvatarTrophyReward>& reward);
    void SetAvatarIcon(const Shared<Sprite>& icon);
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    // The pointer is borrowed from the element's Shared and is null if no parameters were set.
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }
};

/// One layout of the lost popup: the podium's avatars and how long until the next competition.
class TavoPodiumCompetitionEndLossElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoPodiumCompetitionEndLossElement, Behaviour)
  public:
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    KivoLayout _layoutType;
    Ref<Label> bodyLabel;
    Ref<KivoTMPButton> button;
    /// First place first.
    std::vector<Ref<Image>> placementAvatarIcons;

    const KivoLayout& layoutType() const override { return _layoutType; }
    // Expects the participants in final order, as index 0 goes to the first icon.
    void SetPlacementAvatarIcons(const std::vector<Shared<TavoPodiumCompetitionParticipant>>& finalParticipants);
    void SetOnButtonPressed(std::function<void()> onButtonPressed);
    void SetBodyText(const std::string& formatString, const std::vector<std::string>& optionalFormatParameters);
    // Writes the time left until the start once; it does not count down afterwards.
    void SetBodyText(DateTime nextScheduledPodiumEventStartDate, const std::string& formatString);
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }
};

/// What both end popups do as views: the back key and a tap on the dim close them without the
/// button's action, and they go when dismissed.
template <class Element>
class TavoPodiumCompetitionEndPopupBase : public KivoMultiLayoutUI<Element>,
                                          public KivoIPresentableUIView,
                                          public KivoIDimmableView,
                                          public KivoIPopup,
                                          public KivoIUIView {
  public:
    Ref<KivoBackgroundDimmer> bgDim;

    void DoFirstUpdate() override {}
    // The call is qualified because a plain DoUpdate would call this override again without end.
    // Without the forwarding, the multi-layout base would miss its updates.
    void DoUpdate(KivoTimeVals timeVals) override { KivoMultiLayoutUI<Element>::DoUpdate(timeVals); }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    // The popup owns no life beyond its showing: its node is destroyed here, so a holder must not
    // expect to show the same popup again. The this-> is required because node() comes from a base
    // that depends on Element.
    void ViewWasDismissed() override { ::Destroy(&this->node()); }
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override {
        // Asked of the layout on display at the time of the call, so the answer can change when
        // the layout does. Null when no layout is displayed, and callers have to allow for that.
        Element* e = this->currentlyDisplayedElement();
        return e ? e->GetPresentationParams() : nullptr;
    }
    Transform* GetPresentationTarget() override {
        Element* e = this->currentlyDisplayedElement();
        return e ? e->GetPresentationTarget() : nullptr;
    }
    KivoBackgroundDimmer* dimmer() override { return bgDim.get(); }
    bool onlyDimTablet() override { return false; }
    bool clickingDimmerDismissesView() override { return true; }
    // Shares the back key's path, so a change to how the popup closes covers both.
    void ViewDismissedByClickingDimmer() override { HandleBackButtonPressed(); }
};

/// The popup of a week that ended on a trophy.
class TavoPodiumCompetitionEndWinController
    : public TavoPodiumCompetitionEndPopupBase<TavoPodiumCompetitionEndWinElement> {
    CORVANE_OBJECT(TavoPodiumCompetitionEndWinController, Behaviour)
  public:
    // Placement counts from 1. This declaration would hide the base's Init overloads, which the
    // using-declaration below brings back.
    void Init(TavoPodiumCompetitionEventInstance* argPodiumEventInstance, int argPlacement,
              DateTime crownRewardExpirationDate, std::function<void()> onButtonPressed);
    using KivoMultiLayoutUI<TavoPodiumCompetitionEndWinElement>::Init;
    void SetBodyText(DateTime crownRewardExpirationDate);
    // Leaves the layouts as they are when the instance or its definition is null, or when the
    // placement has no trophy.
    void SetAvatarReward(TavoPodiumCompetitionEventInstance* eventInstance, int placement);
    void SetAvatarIcon();
};

/// The popup of a week that ended off the podium.
class TavoPodiumCompetitionEndLossController
    : public TavoPodiumCompetitionEndPopupBase<TavoPodiumCompetitionEndLossElement> {
    CORVANE_OBJECT(TavoPodiumCompetitionEndLossController, Behaviour)
  public:
    // The instance may be null, in which case the podium icons are not filled. DateTime::MinValue
    // as the date means that no next competition is scheduled.
    void Init(TavoPodiumCompetitionEventInstance* eventInstance, DateTime nextScheduledPodiumEventStartDate,
              std::function<void()> onButtonPressed);
    using KivoMultiLayoutUI<TavoPodiumCompetitionEndLossElement>::Init;
    void SetBodyText(DateTime nextScheduledPodiumEventStartDate);

  private:
    // Borrowed, not owned: Init stores the caller's pointer as given, null included.
    TavoPodiumCompetitionEventInstance* eventInstance_ = nullptr;
};
