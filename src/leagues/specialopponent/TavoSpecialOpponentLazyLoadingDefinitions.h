/*
 * Groups popup templates in one data asset. TavoSpecialOpponentManager::GetPrefabDefinitions
 * fetches it through the UI manager and may return null, so callers test the pointer before they
 * read a member.
 */
#pragma once
#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Template.h"

/// The special opponent's popups, made when shown.
class TavoSpecialOpponentLazyLoadingDefinitions : public DataAsset {
    CORVANE_OBJECT(TavoSpecialOpponentLazyLoadingDefinitions, DataAsset)
  public:
    Shared<Template> newSpecialOpponentPopupControllerPrefab;
    Shared<Template> rewardEquipPopupControllerPrefab;
    Shared<Template> specialOpponentXpBoostEarnedPopupControllerPrefab;
    Shared<Template> specialOpponentOptOutControllerPrefab;
};
