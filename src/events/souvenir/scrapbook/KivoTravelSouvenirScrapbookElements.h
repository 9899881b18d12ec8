#pragma once
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"

class Image;
class KivoCountdownTimer;
class KivoTravelSouvenirScrapbookAnimationConfig;
class KivoTweenSequenceController;
class Node;
class ParticleSystem;
class RectTransform;

/// The scrapbook that slides over the souvenir map when a souvenir is won: three slots in badge
/// order, the earlier souvenirs in place and the new one's holder waiting for it. It keeps nothing:
/// each showing is built from the badge status just reached.
class KivoTravelSouvenirScrapbookElements : public Behaviour {
    CORVANE_OBJECT(KivoTravelSouvenirScrapbookElements, Behaviour)
  public:
    using Action = Delegate<void()>;

    Shared<KivoTravelSouvenirScrapbookAnimationConfig> _animationConfig;
    Vector2 scrapbookSize{2000, 2500};
    Ref<RectTransform> scrapbookParentTransform;
    Ref<RectTransform> scrapbookImageRectTransform;
    Ref<Image> dimmer;
    /// Each slot's parent is its holder on the page.
    std::vector<Ref<Node>> _rewardList;
    std::vector<Ref<Image>> _rewardImageList;
    Ref<RectTransform> _token;
    Ref<ParticleSystem> _tokenParticle;

    int32_t badgeStatus = 0;
    Shared<KivoTweenSequenceController> scrapbookSlideInSequenceController;
    Shared<KivoCountdownTimer> badgeParticlesDelay;

    const KivoTravelSouvenirScrapbookAnimationConfig& animationConfig() const;

    void Configure(int32_t status);
    void UpdateSizing();
    /// The new souvenir's slot; none, logged, when the status names no slot.
    Node* GetNewBadgeTransform();
    bool IsKeychainBadge() const { return badgeStatus == 3; }
    void CancelAnimations();
    void AnimateScrapbookIn(Action onComplete);
    Vector3 GetScrapbookOffScreenPosition() const;
    /// The new souvenir, flown over the map, goes back onto its page.
    void AttachEarnedBadgeToScrapbook();
    void AnimateScrapbookToBadgeButton(RectTransform* rewardsButton, RectTransform* rewardsButtonCenter,
                                       Action onComplete);

  private:
    /// The new souvenir's holder on the page, where its slot goes back after its flight.
    Ref<Node> earnedHolder_;
    bool IsValidSlot(int32_t index) const { return index >= 0 && index < int32_t(_rewardList.size()); }
};
