#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/maps/buttons/KivoEventsHubSagaMapNodeButtonBase.h"
#include "ui/tweens/KivoTweenerBase.h"

class ClipPlayer;
class KivoButton;
class KivoEngineAnimationTweener;
class ParticleSystem;
class Transform;

/// The souvenir shop on a travel-souvenir map: it idles, opens when tapped, opens for good when
/// its level is reached and plays the token award. Its look is its clips alone.
class KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge : public KivoEventsHubSagaMapNodeButtonBase {
    CORVANE_OBJECT(KivoEventsHubSagaMapLevelNodeButtonTravelSouvenirBadge, KivoEventsHubSagaMapNodeButtonBase)
  public:
    using PlayStyle = KivoTweenerBase::PlayStyle;
    static constexpr const char* IDLE_CLIP = "anim_shop_idle";
    static constexpr const char* TAP_CLIP = "anim_shop_open_tap_action";
    static constexpr const char* OPENING_CLIP = "anim_shop_opening";
    static constexpr const char* AWARD_COINS_CLIP = "anim_shop_award_coins";

    Ref<Transform> markerPosition;
    /// Holds the shop's named clips.
    Ref<ClipPlayer> animation;
    Ref<KivoButton> badgeButton;
    Ref<ParticleSystem> highestUnlockLevelEffect;

    void Init(Shared<KivoEventsHubSagaMapConfigData> config) override;
    void UpdateState(int levelNumber, NodeState state, bool forceUpdateState) override;
    /// Opens the shop and idles; the delay is not used.
    void PlayUnlockAnimation(float onCompleteDelay, OnCompleteCallback onComplete) override;
    void PlayBadgeTokenAnimation(OnCompleteCallback onComplete);
    /// Only an idling shop that is not achieved answers a tap.
    void PlayBadgeNodeTapAnimation();
    void ToggleHighestLevelEffect(bool show, bool hideImmediately) override;
    bool DoesHighestLevelEffectRepeat() override;
    Transform& GetMarkerPosition() override;
    /// The clip playing now, or empty.
    const std::string& currentClipName() const { return currentClip_; }

  protected:
    NodeType GetNodeButtonType() const override { return NodeType::TravelSouvenirBadge; }
    void UpdateVisualState(NodeState) override {}
    /// Without a clip of that name the completion comes at once.
    void PlayNodeAnimation(const std::string& clipName, PlayStyle playStyle, OnCompleteCallback onComplete);
    void StopNodeAnimation();

  private:
    std::string currentClip_;
    Shared<KivoEngineAnimationTweener> running_;
};
