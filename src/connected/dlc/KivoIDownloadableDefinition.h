#pragma once
#include "core/app/KivoTimeVals.h"
#include "util/events/KivoEvent.h"

/// A customisation option whose full picture is downloaded when the player asks for it. The
/// picker follows `onDownloadProgress` (0 to 1) while `isDownloading`.
class KivoIDownloadableDefinition {
  public:
    virtual ~KivoIDownloadableDefinition() = default;
    virtual bool needsMainAssetDownload() const = 0;
    virtual bool isDownloading() const = 0;
    virtual bool shouldShowTapToView() const = 0;
    virtual KivoEvent<float>& onDownloadProgress() = 0;
    virtual void DoUpdate(KivoTimeVals timeVals) = 0;
    virtual void MarkAsViewed() = 0;
};
