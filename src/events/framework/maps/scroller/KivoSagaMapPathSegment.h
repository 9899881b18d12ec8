#pragma once
#include "events/framework/maps/scroller/KivoSagaMapPathSegmentBase.h"

/// The weekly map's stretch of path from one level's node to the next.
class KivoSagaMapPathSegment : public KivoSagaMapPathSegmentBase {
    CORVANE_OBJECT(KivoSagaMapPathSegment, KivoSagaMapPathSegmentBase)
};
