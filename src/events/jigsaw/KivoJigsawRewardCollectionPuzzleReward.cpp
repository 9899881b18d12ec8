#include "events/jigsaw/KivoJigsawRewardCollectionPuzzleReward.h"

#include "core/logging/KivoLogger.h"
#include "engine/ui/Label.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "events/framework/hub/rewards/KivoRewardCollectionData.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoJigsawRewardCollectionPuzzleReward) {
    using T = KivoJigsawRewardCollectionPuzzleReward;
    r.Field("eventNameText", &T::eventNameText);
    r.Field("dateText", &T::dateText);
}

void KivoJigsawRewardCollectionPuzzleReward::Init(const Shared<KivoRewardCollectionData>& record) {
    Shared<KivoEventsRewardCollectionData> data = record.As<KivoEventsRewardCollectionData>();
    if (!data) {
        KivoLogger::LogError("Provided reward data is not event reward data");
        return;
    }
    // TODO(events): for jigsaw rewards with a puzzle reward and a jigsaw status, the widget's badge
    // container for the status, the thumbnail of each earned puzzle and its newly-earned mark
    if (eventNameText && data->eventDefinition) eventNameText->setText(data->eventDefinition->GetEventName().Get());
    if (dateText) dateText->setText(KivoUtil::GetCultureAppropriateDateTimeString(data->startTime));
}
