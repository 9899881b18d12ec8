/*
 * Shows the app's own banner ad or an empty strip of the same height, and handles presses on the
 * ad. Show keeps the definition it is given, and the two press handlers later read their link and
 * attribution data from it. Hide squashes the node to zero height, so both showing methods begin
 * by restoring its scale.
 */
#include "ads/banners/KivoBannerAd.h"

#include "ads/KivoAdManager.h"
#include "ads/banners/KivoInternalAds.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Format.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutElement.h"
#include "platform/DesktopDevice.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoBannerAd) {
    r.Field("spacer", &KivoBannerAd::spacer);
    r.Field("internalAdButton", &KivoBannerAd::internalAdButton);
    r.Field("internalAdImage", &KivoBannerAd::internalAdImage);
    r.Field("internalAdDefinition", &KivoBannerAd::internalAdDefinition);
    r.Op("OnInternalAdButtonPressed", &KivoBannerAd::OnInternalAdButtonPressed);
    r.Op("AttributionClickListener", &KivoBannerAd::AttributionClickListener);
}

// Converts a height in units of 1/160 inch to canvas units. A phone banner of 50 at 320 dpi with a
// canvas scale of 2 gives 50 * 320 / 160 / 2 = 50; the cast drops any fraction.
int KivoBannerAd::GetUIAdjustedHeight() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    int height = KivoAdManager::BANNER_AD_HEIGHT_PHONE;
    if (ads) {
        height = ads->GetBannerAdHeight();
    } else if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance(); ui && ui->isTablet()) {
        height = KivoAdManager::BANNER_AD_HEIGHT_TABLET;
    }
    float scale = 1.0f;
    if (Ref<KivoUIManagerBase> ui = KivoUIManagerBase::instance(); ui && ui->uiRootCanvas.canvas)
        scale = ui->uiRootCanvas.canvas->scaleFactor();
    // Keeps the division below from meeting a zero or negative scale.
    if (scale <= 0.0f) scale = 1.0f;
    return static_cast<int>(static_cast<float>(height) * KivoUtil::GetScreenDPI() / 160.0f / scale);
}

void KivoBannerAd::Show(Shared<KivoInternalBannerAdDefinition> definition, std::function<void()> additionalAction) {
    node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
    if (definition) {
        // The move leaves the parameter empty, so the code below reads the member.
        internalAdDefinition = std::move(definition);
        if (internalAdButton) internalAdButton->node().SetActive(true);
        if (internalAdImage) {
            internalAdImage->setSprite(internalAdDefinition->image);
            if (auto* rect = internalAdImage->node().GetComponent<RectTransform>()) {
                Vector2 min = rect->anchorMin(), max = rect->anchorMax();
                // Sets fixed vertical anchors instead of shrinking the current ones, so repeated
                // calls do not make the image smaller each time.
                rect->setAnchors({min.x, IMAGE_SCALE_DOWN_AMOUNT}, {max.x, 1.0f - IMAGE_SCALE_DOWN_AMOUNT});
            }
        }
        if (internalAdButton) {
            // Without this, a second Show would stack listeners and one press would open the link
            // twice.
            internalAdButton->onClick.RemoveAllListeners();
            internalAdButton->onClick.AddListener({this, &KivoBannerAd::OnInternalAdButtonPressed});
            internalAdButton->onClick.AddListener({this, &KivoBannerAd::AttributionClickListener});
            if (additionalAction)
                internalAdButton->onClick.AddListener({this, [additionalAction] { additionalAction(); }});
        }
    } else if (internalAdButton) {
        internalAdButton->node().SetActive(false);
    }
    if (spacer) spacer->setMinHeight(float(GetUIAdjustedHeight()));
}

void KivoBannerAd::ShowEmptyBannerSpace() {
    node().transform().setLocalScale({1.0f, 1.0f, 1.0f});
    if (internalAdButton) internalAdButton->node().SetActive(false);
    if (spacer) spacer->setMinHeight(float(GetUIAdjustedHeight()));
}

void KivoBannerAd::Hide() {
    // Only the scale changes: the node stays active and the spacer keeps its minimum height.
    node().transform().setLocalScale({1.0f, 0.0f, 1.0f});
    if (internalAdButton) internalAdButton->node().SetActive(false);
}

void KivoBannerAd::OnInternalAdButtonPressed() {
    // Runs ahead of the definition check, so the press is reported even when there is no link to
    // open.
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->OnInternalBannerAdClicked(true);
    if (!internalAdDefinition) return;
    const std::string& url = internalAdDefinition->androidClickUrl;
    if (!DesktopDevice::OpenUrl(url)) KivoLogger::LogWarning(Format("No browser could open {0}", url));
}

void KivoBannerAd::AttributionClickListener() {
    if (internalAdDefinition && !internalAdDefinition->androidAttributionLink.empty())
        KivoUtil::TriggerAttributionLink(internalAdDefinition->androidAttributionLink);
}
