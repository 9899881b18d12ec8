#pragma once
#include "celebrations/banners/KivoVictoryAnimation.h"
#include "daily/challenges/ui/trophies/KivoTrophyMonthView.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"

class CanvasGroup;
class Image;
class KivoDailyChallengesEndGameCalendarController;
class KivoHotSwapImage;
class ParticleSystem;
class Texture;
class Transform;

/// The banner of a won daily challenge: the crown it earned, or the month's trophy, which the
/// end-of-game sequences grow, fly into the end-of-game calendar and onto its meter.
class KivoDailyChallengeVictoryAnimation : public KivoVictoryAnimation {
    CORVANE_OBJECT(KivoDailyChallengeVictoryAnimation, KivoVictoryAnimation)
  public:
    Shared<KivoCrownImageBank> crownImageBank;
    Ref<Transform> iconRoot;
    Ref<KivoHotSwapImage> iconView;
    Ref<ParticleSystem> iconParticles;
    Ref<KivoTrophyMonthView> trophyView;
    Ref<CanvasGroup> ghostCrownCanvasGroup;
    Ref<Image> ghostCrown;
    Ref<KivoDailyChallengesEndGameCalendarController> calendarController;
    Shared<Texture> defaultBackground;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void SetCrownView(CrownImages argCrown);
    void SetTrophyView(Month monthId, KivoTrophyMonthView::TrophyType argTrophy);
    void ResetScaler();

  protected:
    /// The ribbon and the trophy over it rise together.
    RectTransform* LiftedPart() override;
};
