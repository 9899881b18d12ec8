#pragma once
#include "engine/base/Shared.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"

class AnimationClip;
class Template;

/// The card-game layer's lazily built screens and effects.
class TavoLazyLoadingDefinitions : public KivoLazyLoadingDefinitions {
    CORVANE_OBJECT(TavoLazyLoadingDefinitions, KivoLazyLoadingDefinitions)
  public:
    Path specialGoalsTutorialControllerPrefab;
    Shared<Template> gleamEffectPrefab;
    Shared<AnimationClip> gleamEffectAnimationClip;
    // TODO(online): onlineDefinitions (TavoOnlineLazyLoadingDefinitions), the online screens' own
    // section, once online play has its definitions.
    Path dailyChallengerWinResultScreenPath;
    Path dailyChallengerLoseResultScreenPath;
    Path dailyChallengerFeatureRevealControllerPath;
};
