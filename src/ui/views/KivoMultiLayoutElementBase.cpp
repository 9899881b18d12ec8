#include "ui/views/KivoMultiLayoutElementBase.h"

#include "ads/banners/KivoInternalAds.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoMultiLayoutElementBase) {
    r.OwnNode(false);
    r.Field("_layoutType", &KivoMultiLayoutElementBase::_layoutType);
    r.Field("presentationTarget", &KivoMultiLayoutElementBase::presentationTarget);
    r.Field("presentationParams", &KivoMultiLayoutElementBase::presentationParams);
    r.Field("_areBannerAdsSupported", &KivoMultiLayoutElementBase::_areBannerAdsSupported);
    r.Field("_bannerAdDefinition", &KivoMultiLayoutElementBase::_bannerAdDefinition);
    r.Field("_bannerAdPosition", &KivoMultiLayoutElementBase::_bannerAdPosition);
    r.Field("_isCovering", &KivoMultiLayoutElementBase::_isCovering);
    r.Field("_constrainToSafeArea", &KivoMultiLayoutElementBase::_constrainToSafeArea);
}

namespace kivo_multilayout_detail {
void FitRect(RectTransform* rect, bool toSafeArea) {
    if (!rect) return;
    if (toSafeArea) {
        KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*rect);
        return;
    }
    rect->setAnchoredPosition({0, 0});
    rect->setSizeDelta({0, 0});
}

bool SafeAreaSmallerThanScreen() {
    const Rect safe = KivoUtil::GetSafeAreaRect();
    return safe.width < static_cast<float>(Camera::screenWidth()) ||
           safe.height < static_cast<float>(Camera::screenHeight());
}
}  // namespace kivo_multilayout_detail
