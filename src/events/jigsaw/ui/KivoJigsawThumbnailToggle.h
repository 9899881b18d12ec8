#pragma once
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/widgets/toggles/KivoToggle.h"

class KivoGenericTweener;
class Label;
class Material;
class Sprite;
class Texture;

/// One thumbnail of the jigsaw screen's puzzle row: the puzzle's picture under a progress mask
/// that reveals more of it as pieces are placed, with the share placed as a percentage.
class KivoJigsawThumbnailToggle : public KivoToggle {
    CORVANE_OBJECT(KivoJigsawThumbnailToggle, KivoToggle)
  public:
    static int THUMBNAIL_MAIN_TEX_ID();
    static int THUMBNAIL_MASK_TEX_ID();

    /// From least to most revealed.
    std::vector<Shared<Texture>> thumbnailMasks;
    Ref<Label> progressText;
    Color textColor = Color::white();
    Shared<KivoGenericTweener> textFadeOutTweener;

    /// Without a sprite the thumbnail hides; an atlas sprite shows only its own part.
    void SetPuzzleImage(const Shared<Sprite>& sprite);
    void SetProgress(bool complete, bool inProgress, float progress);
    /// Unstarted; none while a fade runs or the label is hidden.
    Shared<KivoGenericTweener> GetTextFadeOutTweener(float delay);

    /// The material the picture and mask are drawn with (this thumbnail's own copy).
    Shared<Material> thumbnailMaterial() const;

  protected:
    void OnStart() override;

  private:
    void EnsureOwnMaterial();
    /// The backing the percentage sits on, when it has one of its own.
    Graphic* progressBack() const;
    void ShowProgressText(bool on);
    bool hasOwnMaterial_ = false;
    Color backColor_ = Color::white();
};
