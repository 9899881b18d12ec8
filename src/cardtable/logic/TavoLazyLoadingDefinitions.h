#pragma once
#include "engine/base/Shared.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"

class AnimationClip;
class Template;
class TavoOnlineLazyLoadingDefinitions;

/// The card-game layer's lazily built screens and effects.
class TavoLazyLoadingDefinitions : public KivoLazyLoadingDefinitions {
    CORVANE_OBJECT(TavoLazyLoadingDefinitions, KivoLazyLoadingDefinitions)
  public:
    Path specialGoalsTutorialControllerPrefab;
    Shared<Template> gleamEffectPrefab;
    Shared<AnimationClip> gleamEffectAnimationClip;
    /// The online screens' own section; none while online play is off.
    Shared<TavoOnlineLazyLoadingDefinitions> onlineDefinitions;
    const void* GetSubDefinitionOf(const TypeInfo& type) const override;
    Path dailyChallengerWinResultScreenPath;
    Path dailyChallengerLoseResultScreenPath;
    Path dailyChallengerFeatureRevealControllerPath;
};
