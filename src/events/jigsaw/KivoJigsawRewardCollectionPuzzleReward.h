#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "events/framework/hub/rewards/KivoEventsRewardCollectionController.h"

class KivoEventHubPuzzleWidget;
class Label;

/// A jigsaw week in the reward collection: its earned puzzles' thumbnails, name and start date.
class KivoJigsawRewardCollectionPuzzleReward : public KivoEventsRewardCollectionRewardBase {
    CORVANE_OBJECT(KivoJigsawRewardCollectionPuzzleReward, KivoEventsRewardCollectionRewardBase)
  public:
    Ref<KivoEventHubPuzzleWidget> puzzleWidget;
    Ref<Label> eventNameText;
    Ref<Label> dateText;

    /// Only an event's record changes the entry; the widget shows it only for jigsaw rewards.
    void Init(const Shared<KivoRewardCollectionData>& record) override;
};
