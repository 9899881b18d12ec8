#include "daily/challenges/ui/theme/KivoThemedDailyChallengeUI.h"

#include "daily/challenges/manager/KivoDailyChallengeTheme.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

REFLECT(KivoThemedDailyChallengeUI) { r.Field("background", &KivoThemedDailyChallengeUI::background).Required(); }

const KivoDailyChallengeTheme* KivoThemedDailyChallengeUI::currentTheme() const {
    return themeList_ ? currentTheme_ : nullptr;
}

void KivoThemedDailyChallengeUI::SetTheme(const DateTime& month) {
    const KivoDailyChallengeTheme* theme = currentTheme();
    if (theme && static_cast<int>(theme->month) == month.month() && background && background->texture()) return;
    UnloadCurrentTheme();
    LoadTheme(month);
}

void KivoThemedDailyChallengeUI::LoadTheme(const DateTime& month) {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager || !manager->themes) return;
    // The list is held with the theme, so that the pointer into it stays good.
    themeList_ = manager->themes;
    currentTheme_ = themeList_->GetThemeForMonth(static_cast<Month>(month.month()));
    if (currentTheme_) SetBackgroundImage(currentTheme_->LoadBackgroundImage());
}

void KivoThemedDailyChallengeUI::UnloadCurrentTheme() {
    if (!currentTheme()) return;
    if (background) background->setTexture(nullptr);
    currentTheme_->UnloadBackgroundImage();
    currentTheme_ = nullptr;
    themeList_ = nullptr;
}

void KivoThemedDailyChallengeUI::SetBackgroundImage(const Shared<Texture>& argImage) {
    if (!background) return;
    // The crop's offsets of 1 land on the picture only when it repeats; clamped, they show its edge.
    if (argImage) argImage->setWrapMode(WrapMode::Repeat);
    background->setTexture(argImage);
}

void KivoThemedDailyChallengeUI::UpdateBackgroundImageUVs() {
    if (!background) return;
    auto* rect = background->node().transformAs<RectTransform>();
    if (!rect) return;
    const float w = rect->rect().width, h = rect->rect().height;
    if (w <= 0 || h <= 0) return;
    // Offsets of 1 stand for 0 on a repeating picture.
    if (w > h)
        background->setUvRect(Rect(1, (1 - h / w) / 2, 1, h / w));
    else
        background->setUvRect(Rect((1 - w / h) / 2, 1, w / h, 1));
}

void KivoThemedDailyChallengeUI::OnEnabled() {
    // The rectangle has its final size only after the layout of this frame.
    uvUpdatePending_ = true;
    uvUpdateFrame_ = Time::frameCount();
}

void KivoThemedDailyChallengeUI::OnUpdate() {
    if (!uvUpdatePending_ || Time::frameCount() <= uvUpdateFrame_) return;
    uvUpdatePending_ = false;
    UpdateBackgroundImageUVs();
}
