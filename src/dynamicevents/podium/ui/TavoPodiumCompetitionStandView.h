#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/tweens/KivoAnimatorComponent.h"

class Image;
class KivoButton;
class KivoCountdownTimer;
class Label;
class Node;
class Sprite;
class Transform;
class TavoPodiumCompetitionParticipant;

/// The avatar of the participant a stand shows; it travels between stands during a hop.
class TavoPodiumCompetitionParticipantView : public Behaviour {
    CORVANE_OBJECT(TavoPodiumCompetitionParticipantView, Behaviour)
  public:
    Ref<Image> avatar;
    Shared<TavoPodiumCompetitionParticipant> data;

    void Populate(Shared<TavoPodiumCompetitionParticipant> participant);
    /// Nothing without a participant.
    void RefreshAvatar();
    const Shared<TavoPodiumCompetitionParticipant>& GetData() const { return data; }
};

/// The stand's animator, addressed by state and parameter names that come with the content.
class TavoPodiumCompetitionPodiumAnimation : public Behaviour, public KivoAnimatorAnimation {
    CORVANE_OBJECT(TavoPodiumCompetitionPodiumAnimation, Behaviour)
  public:
    static constexpr float HOP_EXIT_UPDATE_NORMALIZEDTIME = 1.0f;

    std::string standCrownStateName;
    std::string standEndStateName;
    std::string idleStateName;
    std::string participantHop_IsStandaloneStartParamName;
    std::string participantHopStateName_Start;
    std::string participantHopStateName_Hop;
    std::string participantHop_IsLastHopParamName;
    std::string participantHopStateName_Rebound;
    std::string participantHopStateName_End;
    std::string participantPodiumUpdateStateName;
    std::string participantPodiumHopSpeedMultiplierParamName;
    std::string participantPodiumHopStartLaunchClipLengthParamName;
    std::string participantPodiumHopHopPlusReboundClipLengthParamName;

    BoolParameters defaultBoolParameters() const override;

    void PlayAnimationStartLaunch_Standalone();
    void PlayAnimationHop(std::function<void(float)> onUpdate, std::function<void()> onAnimationCompletion,
                          bool playStartLaunch, bool isLastHop);
    void PlayAnimationPodiumLand();
    void PlayAnimationIdle();
    void PlayAnimationCrown(std::function<void()> onAnimationCompletion);
    void PlayAnimationEnd();

  protected:
    void OnCreated() override;
};

/// One place of the podium column: place text, avatar, title and crowns, dressed by place.
class TavoPodiumCompetitionStandView : public Behaviour {
    CORVANE_OBJECT(TavoPodiumCompetitionStandView, Behaviour)
  public:
    Ref<Label> rankLabel;
    Ref<Transform> avatarParent;
    Ref<Label> collectionCount;
    Ref<Label> nameplateDefaultLabel;
    Ref<Label> nameplateHumanLabel;
    Ref<TavoPodiumCompetitionParticipantView> participantView;
    Ref<Image> imgBanner;
    Ref<Image> imgNameplate;
    Ref<Node> crownBorderHuman;
    Ref<Node> nameplateBorderHuman;
    Ref<Node> nameplateBackgroundHuman;
    Ref<Image> bannerBorderHuman;
    Shared<Sprite> sprBannerFirst;
    Shared<Sprite> sprBannerSecond;
    Shared<Sprite> sprBannerThird;
    Shared<Sprite> sprBannerPlayer;
    Shared<Sprite> sprBannerNPC;
    Shared<Sprite> sprBannerBorderFirst;
    Shared<Sprite> sprBannerBorderSecond;
    Shared<Sprite> sprBannerBorderThird;
    Color colorNameplateFirst{0, 0, 0, 0};
    Color colorNameplateSecond{0, 0, 0, 0};
    Color colorNameplateThird{0, 0, 0, 0};
    Color colorNameplateDefault{0, 0, 0, 0};
    Color colorNameTextFirst{0, 0, 0, 0};
    Color colorNameTextSecond{0, 0, 0, 0};
    Color colorNameTextThird{0, 0, 0, 0};
    Color colorNameTextDefault{0, 0, 0, 0};
    Ref<TavoPodiumCompetitionPodiumAnimation> animationController;
    Ref<KivoButton> btnAvatar;
    /// Driven by the hop clips: 0 to 1 across the hop, and true from the landing.
    float hopFactor = 0;
    bool hasCurrentHopLanded = false;
    int32_t optionalAssignedStandRank = -1;
    bool allowAvatarInteraction = false;
    /// The avatar picker was opened from this stand: its answer may come after the screen closed.
    bool openedAvatarSelector = false;
    Shared<KivoCountdownTimer> animationHopTimer;

    void SetStandRank(int rank) { optionalAssignedStandRank = rank; }
    TavoPodiumCompetitionParticipantView* GetParticipantView() const { return participantView.get(); }
    /// None shows an empty stand.
    void PopulateWithParticipantData(Shared<TavoPodiumCompetitionParticipant> participant);
    void SwapParticipant(TavoPodiumCompetitionStandView& other);
    void OverrideCollectionAmount(int amount);
    void RefreshAvatar();
    void Dismiss();
    void CancelAnimations();
    void EnableAvatarInteraction(bool enable);
    void OnAvatarPressed();
    void SetBannerWithSprite(const Shared<Sprite>& sprite);
    void SetVisibilityOfYouItems(bool isHuman, int rank);
    void SetColors(bool isHuman, int rank);
    void SetBannerBG(bool isHuman, int rank);
    void SetBannerBorder(bool isHuman, int rank);
    Vector3 GetAvatarContainerPosition() const;
    /// The place shown: the assigned one when set, else the participant's.
    int GetShownRank() const;

    void PlayAnimationCrown(std::function<void()> onCompletion);
    void PlayAnimationEnd();
    /// This stand (A) and `other` (B) exchange their participants in one hop.
    void PlayAnimationHopAndUpdate(TavoPodiumCompetitionStandView& other, std::function<void()> onCompletion,
                                   std::function<void()> onUpdate, bool playsHopAudio, bool isFirstHop, bool isLastHopA,
                                   bool isLastHopB, TavoPodiumCompetitionStandView* earlyTriggerLaunchStand);

    /// Its animations are being cancelled: the callbacks that this runs are not played out.
    bool cancellingAnimations() const { return cancelling_; }

    /// Puts the stand of a closed screen back as its template made it: its avatar where it rests and no
    /// hop under way, before it is shown again.
    void ResetForReuse();

  private:
    void TakeAvatarRest();
    std::function<void()> crownCompletion_;
    bool cancelling_ = false;
    /// Where the avatar rested before its first hop moved it.
    struct AvatarRest {
        bool taken = false;
        Vector3 localPosition, localScale;
    } avatarRest_;
};
