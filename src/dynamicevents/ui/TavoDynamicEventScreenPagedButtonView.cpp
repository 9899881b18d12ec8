/*
 * Fills a footer button by replacing its click action and setting its text and icon, skipping any
 * widget that is not set.
 */
#include "dynamicevents/ui/TavoDynamicEventScreenPagedButtonView.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/widgets/buttons/KivoButton.h"

REFLECT(TavoDynamicEventScreenPagedButtonView) {
    using V = TavoDynamicEventScreenPagedButtonView;
    r.Field("button", &V::button);
    r.Field("label", &V::label);
    r.Field("icon", &V::icon);
}

void TavoDynamicEventScreenPagedButtonView::SetCallback(std::function<void()> action) {
    if (!button) return;
    // Paged screens set their callbacks again at each init; without this removal one press would
    // run the earlier action too.
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener({this, std::move(action)});
}

void TavoDynamicEventScreenPagedButtonView::SetTextAndImage(const std::optional<std::string>& text,
                                                            const Shared<Sprite>& sprite) {
    // An empty text still counts as given and blanks the label; nullopt keeps the current text.
    if (text && label) label->setText(*text);
    if (!icon) return;
    icon->node().SetActive(static_cast<bool>(sprite));
    if (sprite) icon->setSprite(sprite);
}
