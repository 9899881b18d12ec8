#pragma once
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class CanvasGroup;
class Image;
class Label;
class KivoCanvasGroupAlphaTweener;

/// One layout of the hints banner: the strip and its text. It applies to any screen.
class KivoHintsBannerElements : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoHintsBannerElements, Behaviour)
  public:
    KivoLayout layoutType_{-1, -1, -1, -1};
    Ref<Image> hintBanner;
    Ref<Label> hintLabel;

    const KivoLayout& layoutType() const override { return layoutType_; }
};

/// The strip across the table that shows hint and tutorial texts, fading in and out.
class KivoHintsBannerController : public KivoMultiLayoutUI<KivoHintsBannerElements> {
    CORVANE_OBJECT(KivoHintsBannerController, Behaviour)
  public:
    using Callback = Delegate<void()>;

    Ref<CanvasGroup> hintFadeTarget;
    Shared<KivoCanvasGroupAlphaTweener> fadeInTweener;
    Shared<KivoCanvasGroupAlphaTweener> fadeOutTweener;

    void SetHintText(std::string_view argHintText);
    /// The displayed layout's banner width; its height is kept.
    void SetWidth(float argWidth);
    float GetHeight() const;
    void SetCanvasPosition(float x, float y);
    /// Stops both fades where they are and hides the banner.
    void CancelHintUI();
    /// A negative fade-out duration leaves the banner up.
    void ShowBannerWithText(std::string_view argText, float argFadeInDur, float argShowTime, float argFadeOutDur,
                            Callback argOnFadeOutComplete = nullptr);

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
};
