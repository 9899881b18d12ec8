/*
 * Ties the card-game layer's content fields to their names for reflection, and answers lookups of
 * a section by type, trying the online section before the base class.
 */
#include "cardtable/logic/TavoLazyLoadingDefinitions.h"

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Template.h"
#include "online/TavoOnlineLazyLoadingDefinitions.h"

REFLECT(TavoLazyLoadingDefinitions) {
    using D = TavoLazyLoadingDefinitions;
    r.Field("specialGoalsTutorialControllerPrefab", &D::specialGoalsTutorialControllerPrefab);
    r.Field("gleamEffectPrefab", &D::gleamEffectPrefab);
    r.Field("gleamEffectAnimationClip", &D::gleamEffectAnimationClip);
    r.Field("onlineDefinitions", &D::onlineDefinitions);
    r.Field("dailyChallengerWinResultScreenPath", &D::dailyChallengerWinResultScreenPath);
    r.Field("dailyChallengerLoseResultScreenPath", &D::dailyChallengerLoseResultScreenPath);
    r.Field("dailyChallengerFeatureRevealControllerPath", &D::dailyChallengerFeatureRevealControllerPath);
}

const void* TavoLazyLoadingDefinitions::GetSubDefinitionOf(const TypeInfo& type) const {
    // While no online section is set the first test fails, so the lookup goes straight on to the
    // base class instead of dereferencing null.
    if (onlineDefinitions && onlineDefinitions->typeInfo().IsA(type)) return onlineDefinitions.get();
    return KivoLazyLoadingDefinitions::GetSubDefinitionOf(type);
}
