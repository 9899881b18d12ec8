/*
 * Dresses and resets the banner for a won daily challenge. A caller picks the crown or the trophy
 * through its setter; both setters first put the icon root back to zero size at its origin, then
 * hide the other view and show their own. The end-of-game calendar is set up together with the
 * banner but left inactive, and screen size changes are passed on to it.
 */
#include "daily/challenges/ui/victory/KivoDailyChallengeVictoryAnimation.h"

#include "daily/challenges/ui/victory/KivoDailyChallengesEndGameCalendarController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/banks/KivoHotSwappers.h"

REFLECT(KivoDailyChallengeVictoryAnimation) {
    using V = KivoDailyChallengeVictoryAnimation;
    r.Field("crownImageBank", &V::crownImageBank).Required();
    r.Field("iconRoot", &V::iconRoot).Required();
    r.Field("iconView", &V::iconView).Required();
    r.Field("iconParticles", &V::iconParticles);
    r.Field("trophyView", &V::trophyView).Required();
    r.Field("ghostCrownCanvasGroup", &V::ghostCrownCanvasGroup).Required();
    r.Field("ghostCrown", &V::ghostCrown).Required();
    r.Field("calendarController", &V::calendarController).Required();
    r.Field("defaultBackground", &V::defaultBackground);
}

void KivoDailyChallengeVictoryAnimation::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoVictoryAnimation::Init(currentLayout, supportedLayouts);
    if (!calendarController) return;
    calendarController->Init(currentLayout, supportedLayouts);
    calendarController->node().SetActive(false);
    // Set after the controller's Init, because the picture is handed on to the controller's
    // layouts.
    if (defaultBackground) calendarController->SetBackgroundImage(defaultBackground);
}

void KivoDailyChallengeVictoryAnimation::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    if (calendarController) calendarController->HandleScreenSizeChanged(currentLayout);
}

void KivoDailyChallengeVictoryAnimation::ResetScaler() {
    if (!iconRoot) return;
    // Zero width and height hide whatever hangs under the root until something scales it up again,
    // and the position below drops any offset left by an earlier move.
    iconRoot->setLocalScale(Vector3(0, 0, 1));
    iconRoot->setLocalPosition(Vector3(0, 0, 0));
}

void KivoDailyChallengeVictoryAnimation::SetCrownView(CrownImages argCrown) {
    ResetScaler();
    if (trophyView) trophyView->node().SetActive(false);
    if (!iconView) return;
    iconView->node().SetActive(true);
    // The bank goes in before the swap, which names an entry of that bank.
    iconView->setBank(crownImageBank);
    iconView->SwapTo(argCrown);
}

void KivoDailyChallengeVictoryAnimation::SetTrophyView(Month monthId, KivoTrophyMonthView::TrophyType argTrophy) {
    ResetScaler();
    if (iconView) iconView->node().SetActive(false);
    if (!trophyView) return;
    trophyView->node().SetActive(true);
    trophyView->LoadTrophy(monthId, argTrophy, true, false);
}

RectTransform* KivoDailyChallengeVictoryAnimation::LiftedPart() {
    // The node is looked up by name, so renaming it in the scene falls back to the base class's
    // part without an error.
    Node* stage = node().Find("stage");
    return stage ? stage->transformAs<RectTransform>() : KivoVictoryAnimation::LiftedPart();
}
