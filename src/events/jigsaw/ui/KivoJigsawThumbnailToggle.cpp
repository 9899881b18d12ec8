/*
 * Draws one puzzle thumbnail by setting the picture and a progress mask on a material copied for
 * this thumbnail. SetPuzzleImage and SetProgress may run before OnStart, so both first call
 * EnsureOwnMaterial, which also records the label's and backing's original colours. SetProgress
 * and the fade-out tweener share the label: a running fade is left to finish when the puzzle is no
 * longer in progress, and is ended when progress has to be shown again.
 */
#include "events/jigsaw/ui/KivoJigsawThumbnailToggle.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/tweens/KivoGenericTweener.h"

REFLECT(KivoJigsawThumbnailToggle) {
    r.Field("thumbnailMasks", &KivoJigsawThumbnailToggle::thumbnailMasks);
    r.Field("progressText", &KivoJigsawThumbnailToggle::progressText);
}

int KivoJigsawThumbnailToggle::THUMBNAIL_MAIN_TEX_ID() {
    // The property id is looked up on the first call and kept for later ones.
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

int KivoJigsawThumbnailToggle::THUMBNAIL_MASK_TEX_ID() {
    static const int id = Shader::PropertyToID("_PuzzleOverlayTex");
    return id;
}

void KivoJigsawThumbnailToggle::OnStart() {
    KivoToggle::OnStart();
    EnsureOwnMaterial();
    if (progressText) textColor = progressText->color();
    if (Graphic* back = progressBack()) backColor_ = back->color();
}

void KivoJigsawThumbnailToggle::EnsureOwnMaterial() {
    // Without a target graphic the flag stays false, so a later call tries again. Once it is set,
    // further calls must not copy the material anew or read colours that a fade may have changed.
    if (hasOwnMaterial_ || !targetGraphic) return;
    hasOwnMaterial_ = true;
    // Other graphics may use the same material; writing this puzzle's textures into it without a
    // copy would change them as well.
    if (const Shared<Material>& shared = targetGraphic->material()) targetGraphic->setMaterial(Material::Copy(*shared));
    if (progressText) textColor = progressText->color();
    if (Graphic* back = progressBack()) backColor_ = back->color();
}

Shared<Material> KivoJigsawThumbnailToggle::thumbnailMaterial() const {
    return targetGraphic ? targetGraphic->material() : Shared<Material>();
}

void KivoJigsawThumbnailToggle::SetPuzzleImage(const Shared<Sprite>& sprite) {
    if (!sprite) {
        // Only hides: a later call with a sprite does not show the node again, which is left to
        // SetProgress.
        node().SetActive(false);
        return;
    }
    EnsureOwnMaterial();
    // The picture draws the sprite itself; the material's scale and offset place the mask on it.
    if (auto* image = dynamic_cast<Image*>(targetGraphic.get())) image->setSprite(sprite);
    Shared<Material> material = thumbnailMaterial();
    if (!material) return;
    material->SetTexture(THUMBNAIL_MAIN_TEX_ID(), sprite->texture());
    // Scale and offset of the sprite's part of its texture, so an atlas sprite shows only its own.
    const Rect uv = sprite->uvRect();
    // A sprite covering u 0.25 to 0.75 and v 0 to 0.5 gives (0.5, 0.5, 0.25, 0): the scale first,
    // then the offset.
    material->SetVector("_MainTex_ST", Vector4{uv.xMax() - uv.xMin(), uv.yMax() - uv.yMin(), uv.xMin(), uv.yMin()});
}

void KivoJigsawThumbnailToggle::SetProgress(bool complete, bool inProgress, float progress) {
    node().SetActive(complete || inProgress);
    EnsureOwnMaterial();
    if (Shared<Material> material = thumbnailMaterial()) {
        // Maps the fraction to a mask, with -1 for none. With four masks, 0.2 gives floor(0.8) - 1
        // = -1 and so the black texture, 0.5 gives 1, the second mask, and 1.0 gives 3, the last.
        const int k = int(std::floor(float(thumbnailMasks.size()) * progress)) - 1;
        Shared<Texture> mask = k >= 0 && k < int(thumbnailMasks.size()) ? thumbnailMasks[size_t(k)] : Shared<Texture>();
        material->SetTexture(THUMBNAIL_MASK_TEX_ID(), mask ? mask : Texture::Black());
    }
    if (!progressText) return;
    if (!inProgress) {
        // A running fade clears and hides the label when it completes; doing it here would cut the
        // fade short.
        if (textFadeOutTweener && textFadeOutTweener->tweenRunning()) return;
        progressText->setText("");
        ShowProgressText(false);
        textFadeOutTweener = nullptr;
        return;
    }
    if (textFadeOutTweener) {
        // The fade has to end before the colours are restored below, or its next step would lower
        // the alpha again.
        textFadeOutTweener->EndTween(true, false);
        textFadeOutTweener = nullptr;
    }
    progressText->setColor(textColor);
    if (Graphic* back = progressBack()) back->setColor(backColor_);
    // Rounded to a whole percentage: 0.456 is shown as 46%.
    progressText->setText(Format("{0}%", int(Mathf::Round(progress * 100.0f))));
    ShowProgressText(true);
}

Graphic* KivoJigsawThumbnailToggle::progressBack() const {
    if (!progressText) return nullptr;
    Node* parent = progressText->node().parent();
    // When the label sits directly under the thumbnail, the parent is the thumbnail itself.
    // Treating that as the backing would hide or fade the whole thumbnail along with the text.
    if (!parent || parent == &node()) return nullptr;
    return parent->GetComponent<Graphic>();
}

void KivoJigsawThumbnailToggle::ShowProgressText(bool on) {
    progressText->node().SetActive(on);
    // The pill behind the percentage goes with it, or a finished puzzle keeps an empty pill.
    if (Graphic* back = progressBack()) back->node().SetActive(on);
}

Shared<KivoGenericTweener> KivoJigsawThumbnailToggle::GetTextFadeOutTweener(float delay) {
    if (textFadeOutTweener || !progressText || !progressText->node().activeInHierarchy()) return {};
    Ref<Label> label = progressText;
    Ref<Graphic> back = progressBack();
    // The fade starts from the recorded colours, not from the current ones, and changes only the
    // alpha: from 1, a factor of 0.5 gives 0.5.
    const Color from = textColor;
    Color to = textColor;
    to.a = 0;
    const Color backFrom = backColor_;
    Color backTo = backColor_;
    backTo.a = 0;
    auto tweener = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction([label, back, from, to, backFrom, backTo](float factor, bool) {
            if (label) label->setColor(Color::Lerp(from, to, Mathf::Clamp01(factor)));
            if (back) back->setColor(Color::Lerp(backFrom, backTo, Mathf::Clamp01(factor)));
        }),
        0.3f, delay, KivoTweenerBase::TweenEasing::IOSEaseOut);
    tweener->SetOnTweenCompleted({this, [this] {
                                      // Clearing the member lets a later call create a new fade.
                                      textFadeOutTweener = nullptr;
                                      if (!progressText) return;
                                      progressText->setText("");
                                      ShowProgressText(false);
                                  }});
    // Stored before it is handed out, so a second request gets none until this fade completes or
    // SetProgress drops it.
    textFadeOutTweener = tweener;
    return tweener;
}
