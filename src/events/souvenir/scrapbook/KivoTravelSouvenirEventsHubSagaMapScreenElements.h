#pragma once
#include "events/framework/maps/screens/KivoEventsHubSagaMapScreenController.h"
#include "util/assets/KivoAssetDefinitions.h"

class Camera;
class CanvasGroup;
class KivoCountdownTimer;
class KivoEventsHubSagaMapLevelNode;
class KivoTravelSouvenirScrapbookElements;
class KivoTweenerBase;
class KivoTweenSequenceController;
class ParticleSystem;

/// One layout of the souvenir map screen: the events-hub map layout with a place for the scrapbook
/// and the banner that closes the week once its last souvenir is in.
class KivoTravelSouvenirEventsHubSagaMapScreenElements : public KivoEventsHubSagaMapScreenElements {
    CORVANE_OBJECT(KivoTravelSouvenirEventsHubSagaMapScreenElements, KivoEventsHubSagaMapScreenElements)
  public:
    using Action = Delegate<void()>;

    KivoStringBackedSceneObjectAsset scrapbookPrefab;
    Ref<RectTransform> scrapbookParent;
    /// The genie's target, at the centre of the rewards button.
    Ref<RectTransform> badgeCollectionButtonCenter;
    Ref<Node> eventCompletedContainer;
    Ref<ParticleSystem> eventCompletedParticles;
    Ref<Node> eventCompletedText;
    Ref<CanvasGroup> eventCompletedCanvasGroup;

    Shared<KivoTweenSequenceController> badgeToScrapbookSequenceController;
    Shared<KivoTweenSequenceController> eventCompletedSequenceController;
    Shared<KivoTweenerBase> eventCompleteFadeOut;
    Shared<KivoCountdownTimer> eventCompletedParticlesDelay;
    bool hasPlayedEventCompletedAnimation = false;

    KivoTravelSouvenirScrapbookElements* scrapbookInstance() const { return scrapbookInstance_.get(); }

    void Configure(const std::string& title, const KivoEventsHubSagaMapScreenThemeConfig& theme,
                   KivoIProgressionElementsDataSource* progressionDataSource) override;
    void CreateScrapbook(int32_t badgeStatus);
    void StartTravelSouvenirBadgeToScrapbookAnimation(KivoEventsHubSagaMapLevelNode& node, Camera* camera,
                                                      Action onComplete);
    void AnimateScrapbookIn(Action onComplete);
    /// At most once in the life of the layout; without its parts nothing plays.
    void AnimateEventCompletedSequence(Action onComplete);
    void DismissScrapbook(bool animate, Action onDismissed);
    void DismissEventCompleted();
    bool IsScrapbookShowing() const;
    void CancelScrapbookAnimations();
    void UpdateScrapbookSizing();
    /// Whether the banner could play here; false once it has or when it lacks its parts.
    bool CanPlayEventCompleted() const;

  private:
    Ref<KivoTravelSouvenirScrapbookElements> scrapbookInstance_;
    Ref<Node> eventCompletedParent_;
};
