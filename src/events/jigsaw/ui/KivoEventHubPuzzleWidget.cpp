/*
 * Shows earned puzzle pictures in one of several badge containers, each tied to a number of
 * completed puzzles. SetBadgeContainer picks the container by that number, and the setters for
 * pictures, borders, alpha and the new marker then work on the picked one. Until a container
 * matches, those setters do nothing. Showing and hiding the containers is a separate step that
 * does not depend on the pick.
 */
#include "events/jigsaw/ui/KivoEventHubPuzzleWidget.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "events/jigsaw/KivoJigsawEventRewardsStatus.h"

REFLECT_STRUCT(PuzzleBadgeImageInfo) {
    r.Field("badgeImage", &PuzzleBadgeImageInfo::badgeImage).Required();
    r.Field("badgeBorderImage", &PuzzleBadgeImageInfo::badgeBorderImage);
}

REFLECT_STRUCT(PuzzleBadgeContainerInfo) {
    r.Field("puzzleReward", &PuzzleBadgeContainerInfo::puzzleReward);
    r.Field("puzzleBadgeImages", &PuzzleBadgeContainerInfo::puzzleBadgeImages);
    r.Field("badgeContainerCanvasGroup", &PuzzleBadgeContainerInfo::badgeContainerCanvasGroup).Required();
    r.Field("newKeywordIndicator", &PuzzleBadgeContainerInfo::newKeywordIndicator);
}

REFLECT(KivoEventHubPuzzleWidget) {
    using W = KivoEventHubPuzzleWidget;
    r.Field("badgeEarnedDimmerImage", &W::badgeEarnedDimmerImage);
    r.Field("containerImage", &W::containerImage);
    r.Field("dimmerCanvasGroup", &W::dimmerCanvasGroup);
    r.Field("badgeCompleteConfetti", &W::badgeCompleteConfetti);
    r.Field("godrays", &W::godrays);
    r.Field("recolorEffectMaterial", &W::recolorEffectMaterial);
    r.Field("gleamEffectMaterial", &W::gleamEffectMaterial);
    r.Field("jigsawPuzzleBadgeContainerInfo", &W::jigsawPuzzleBadgeContainerInfo);
    // ImageAt turns an index past the end into null, so a picture without an image would be
    // dropped silently; this check reports such a container instead. One with puzzleReward 3 and
    // two images is reported, one with puzzleReward 0 is not.
    r.Check([](const W& w, auto& problems) {
        // SetImage indexes a tier's images by the pictures that tier shows.
        for (const PuzzleBadgeContainerInfo& info : w.jigsawPuzzleBadgeContainerInfo)
            if (info.puzzleReward > 0 && int(info.puzzleBadgeImages.size()) < info.puzzleReward)
                problems.push_back("a puzzle badge container has fewer images than its tier");
    });
}

int KivoEventHubPuzzleWidget::BADGE_TINT_SHADER_PROPERTY() {
    // The static looks the id up on the first call and keeps it for later ones.
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int KivoEventHubPuzzleWidget::BADGE_SHADER_ENABLED_PROPERTY() {
    static const int id = Shader::PropertyToID("_EffectToggle");
    return id;
}

// Returns a pointer into the vector, so it must not be kept across a change to the container list.
// The bounds test also covers a list that shrank after the selection.
PuzzleBadgeContainerInfo* KivoEventHubPuzzleWidget::badgeContainer() const {
    if (selected_ < 0 || selected_ >= int(jigsawPuzzleBadgeContainerInfo.size())) return nullptr;
    return const_cast<PuzzleBadgeContainerInfo*>(&jigsawPuzzleBadgeContainerInfo[size_t(selected_)]);
}

// Gives null both when no container is selected and when the index is outside its images, so
// callers need one test only.
PuzzleBadgeImageInfo* KivoEventHubPuzzleWidget::ImageAt(int32_t imageIndex) const {
    PuzzleBadgeContainerInfo* container = badgeContainer();
    if (!container || imageIndex < 0 || imageIndex >= int(container->puzzleBadgeImages.size())) return nullptr;
    return &container->puzzleBadgeImages[size_t(imageIndex)];
}

void KivoEventHubPuzzleWidget::SetBadgeContainer(KivoJigsawEventPuzzleStatus status) {
    // Clearing first means a status without a container drops the earlier selection, so later
    // calls cannot change the previous container's badges. If two containers share a number, the
    // first wins.
    selected_ = -1;
    for (size_t i = 0; i < jigsawPuzzleBadgeContainerInfo.size(); ++i)
        if (jigsawPuzzleBadgeContainerInfo[i].puzzleReward == int32_t(status)) {
            selected_ = int(i);
            return;
        }
}

// Goes by the number alone and leaves selected_ untouched: each container with that number is
// switched on and the others off, so a status that matches none hides them all.
void KivoEventHubPuzzleWidget::SetBadgeContainerActive(KivoJigsawEventPuzzleStatus status) {
    for (const PuzzleBadgeContainerInfo& info : jigsawPuzzleBadgeContainerInfo)
        if (info.badgeContainerCanvasGroup)
            info.badgeContainerCanvasGroup->node().SetActive(info.puzzleReward == int32_t(status));
}

void KivoEventHubPuzzleWidget::SetImage(const Shared<Sprite>& sprite, int32_t imageIndex) {
    if (PuzzleBadgeImageInfo* info = ImageAt(imageIndex); info && info->badgeImage) info->badgeImage->setSprite(sprite);
}

void KivoEventHubPuzzleWidget::SetBorderSprite(const Shared<Sprite>& sprite, int32_t imageIndex) {
    if (PuzzleBadgeImageInfo* info = ImageAt(imageIndex); info && info->badgeBorderImage)
        info->badgeBorderImage->setSprite(sprite);
}

void KivoEventHubPuzzleWidget::SetBorderColor(const Color& color, int32_t imageIndex) {
    PuzzleBadgeImageInfo* info = ImageAt(imageIndex);
    if (!info || !info->badgeBorderImage) return;
    Image& border = *info->badgeBorderImage;
    border.setColor(color);
    // The copy gives this border a material of its own; setting the values on the shared one would
    // recolor everything else drawn with it. Each call copies again, from whatever material the
    // border then holds.
    if (const Shared<Material>& shared = border.material()) border.setMaterial(Material::Copy(*shared));
    if (const Shared<Material>& own = border.material()) {
        own->SetColor(BADGE_TINT_SHADER_PROPERTY(), color);
        // White turns the shader effect off with 0, any other color turns it on with 1.
        own->SetFloat(BADGE_SHADER_ENABLED_PROPERTY(), color == Color::white() ? 0.0f : 1.0f);
    }
}

void KivoEventHubPuzzleWidget::SetNewlyEarned(bool isNewlyEarned) {
    if (PuzzleBadgeContainerInfo* container = badgeContainer(); container && container->newKeywordIndicator)
        container->newKeywordIndicator->SetActive(isNewlyEarned);
}

void KivoEventHubPuzzleWidget::SetAlpha(float alpha) {
    if (PuzzleBadgeContainerInfo* container = badgeContainer(); container && container->badgeContainerCanvasGroup)
        container->badgeContainerCanvasGroup->setAlpha(alpha);
}

// Both branches assign a material the widget shares among its badges. This replaces the copy
// SetBorderColor made for the border, along with the tint and toggle stored in it, so a border
// color has to be set after this call.
void KivoEventHubPuzzleWidget::ToggleGleamEffect(bool show, int32_t imageIndex) {
    PuzzleBadgeImageInfo* info = ImageAt(imageIndex);
    if (!info) return;
    const Shared<Material>& material = show ? gleamEffectMaterial : recolorEffectMaterial;
    if (info->badgeImage) info->badgeImage->setMaterial(material);
    if (info->badgeBorderImage) info->badgeBorderImage->setMaterial(material);
}
