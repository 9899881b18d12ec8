#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"

class Button;
class Image;
class Label;
class Sprite;

/// The promotion button at the top of the play menu, one per play-menu layout. Parts a template
/// leaves out are skipped.
class KivoCrossPromoPlayMenuButtonUI : public Behaviour {
    CORVANE_OBJECT(KivoCrossPromoPlayMenuButtonUI, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<Image> appIcon;
    Ref<Label> mainText;
    Ref<Image> background;
    Ref<Button> clickArea;
    Ref<Button> downloadButton;
    Ref<Image> secondaryIcon;
    Ref<Label> buttonText;

    const KivoLayout& layoutType() const { return _layoutType; }
    void SetAppIcon(const Shared<Sprite>& sprite);
    void SetMainText(const std::string& text);
    void SetBackgroundColor(const Color& color);
    void SetDownloadButtonColor(const Color& color);
    void SetDownloadButtonText(const std::string& text);
    void SetSecondaryIcon(const Shared<Sprite>& sprite);
    /// Replaces every earlier listener of the click area and the download button.
    void SetClickAction(const Delegate<void()>& action);
};
