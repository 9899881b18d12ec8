/*
 * Shows how many pieces of one flower shape are finished on the active board, and marks the shape
 * once all of them are. Init binds the view to a shape index and hooks up the button, then
 * SyncState redraws count, silhouettes and check mark from the event manager's board. No count is
 * kept here, so SyncState has to run again after the board changes. PlayFullyRevealedTween
 * animates the check mark but does not switch its node on; that is left to SyncState.
 */
#include "events/garden/board/KivoRoyalGardenBoardPieceProgressView.h"

#include "engine/base/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "events/garden/KivoRoyalGardenDefinition.h"
#include "events/garden/KivoRoyalGardenEventsManager.h"
#include "events/garden/KivoRoyalGardenEventsTexts.h"
#include "events/garden/KivoRoyalGardenMiniGameData.h"
#include "events/garden/screen/KivoRoyalGardenScreen.h"
#include "events/garden/screen/KivoRoyalGardenScreenParameters.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoRoyalGardenBoardPieceProgressView) {
    using T = KivoRoyalGardenBoardPieceProgressView;
    r.Field("progressLabel", &T::progressLabel);
    r.Field("progressViewButton", &T::progressViewButton);
    r.Field("shapeImage", &T::shapeImage);
    r.Field("backgroundShapeImages", &T::backgroundShapeImages);
    r.Field("pieceProgressCompleteParticleBurst", &T::pieceProgressCompleteParticleBurst);
    r.Field("completionCheckmarkRectTransform", &T::completionCheckmarkRectTransform);
    r.Field("completionCheckmarkCanvasRenderer", &T::completionCheckmarkCanvasRenderer);
    r.Field("pieceShapeIndex", &T::pieceShapeIndex);
    r.Op("OnProgressViewButtonPressed", &T::OnProgressViewButtonPressed);
}

// Falls back to default parameters while there is no screen, so callers need no null check. With a
// screen the pointer leads into that screen and should not be kept past its life.
const KivoRoyalGardenScreenAnimationParameters* KivoRoyalGardenBoardPieceProgressView::animationParameters() const {
    static const KivoRoyalGardenScreenAnimationParameters defaults;
    auto screen = KivoRoyalGardenScreen::instance();
    return screen ? &screen->animationParameters() : &defaults;
}

void KivoRoyalGardenBoardPieceProgressView::Init(int32_t shapeIndex) {
    // Stored before SyncState, which looks up the pieces by this index.
    pieceShapeIndex = shapeIndex;
    SyncState();
    if (pieceProgressCompleteParticleBurst) pieceProgressCompleteParticleBurst->node().SetActive(false);
    if (progressViewButton) {
        // Without this a second Init would add the handler again, and one press would be answered
        // twice.
        progressViewButton->onClick.RemoveAllListeners();
        progressViewButton->onClick.AddListener(
            {this, &KivoRoyalGardenBoardPieceProgressView::OnProgressViewButtonPressed});
    }
}

void KivoRoyalGardenBoardPieceProgressView::SyncState() {
    auto manager = KivoRoyalGardenEventsManager::instance();
    auto active = manager ? manager->activeEvent() : nullptr;
    auto board = active ? active->gardenGameData : nullptr;
    const auto pieces = board ? board->GetAllGamePiecesForShapeIndex(pieceShapeIndex)
                              : std::vector<KivoRoyalGardenMiniGameData::Piece>{};
    // A shape with no pieces, a missing event and a missing board all arrive here as an empty list
    // and hide the view. Past this point board is not null.
    if (pieces.empty()) {
        node().SetActive(false);
        return;
    }
    node().SetActive(true);
    const size_t count = pieces.size();
    // The shape image stands for the first piece, so three pieces light two backgrounds: i = 0 and
    // 1 pass i + 1 < 3, i = 2 does not.
    for (size_t i = 0; i < backgroundShapeImages.size(); ++i)
        if (auto& image = backgroundShapeImages[i]) image->node().SetActive(i + 1 < count);
    if (shapeImage)
        if (auto definition = KivoRoyalGardenDefinition::instance())
            shapeImage->setSprite(definition->GetProgressViewSpriteForShapeIndex(pieceShapeIndex));
    size_t completed = 0;
    for (auto& piece : pieces)
        if (board->IsPieceFullyRevealed(piece)) ++completed;
    // count is at least 1 here, so an empty shape cannot pass as done. With one of three pieces
    // open the label reads 1/3; at three of three the check mark takes its place.
    const bool done = completed == count;
    if (progressLabel) {
        progressLabel->setText(Format("{0}/{1}", completed, count));
        progressLabel->node().SetActive(!done);
    }
    if (completionCheckmarkRectTransform) completionCheckmarkRectTransform->node().SetActive(done);
}

void KivoRoyalGardenBoardPieceProgressView::OnProgressViewButtonPressed() {
    auto screen = KivoRoyalGardenScreen::instance();
    if (!screen) return;
    auto manager = KivoRoyalGardenEventsManager::instance();
    auto active = manager ? manager->activeEvent() : nullptr;
    const bool noCans = !active || active->unusedWateringCans < 1;
    screen->TryShowTooltipForTouchInput(KivoLocalization::Get(noCans ? kivo_royal_garden_texts::NO_WATERING_CANS
                                                                     : kivo_royal_garden_texts::PROGRESS_VIEW_HELP));
}

void KivoRoyalGardenBoardPieceProgressView::PlayFullyRevealedTween() {
    const auto* params = animationParameters();
    auto sequence = MakeShared<KivoTweenSequenceController>();
    // The member keeps the sequence alive after this call returns; playing the tween again
    // replaces it.
    checkmarkSequence = sequence;
    if (completionCheckmarkRectTransform) {
        const float s = params->progressViewCheckmarkScaleInAmount();
        auto scale = MakeShared<KivoScaleTweener>(
            Vector3{s, s, s}, Vector3{1, 1, 1}, Ref<Transform>(completionCheckmarkRectTransform.get()), false,
            params->progressViewCheckmarkScaleInDuration(), 0.0f, params->progressViewCheckmarkScaleInTweenEasing());
        sequence->AddTweener(scale);
    }
    if (completionCheckmarkCanvasRenderer) {
        // Held as a Ref and tested on every step of the fade, since the graphic may be gone before
        // the fade ends.
        Ref<Graphic> graphic = completionCheckmarkCanvasRenderer;
        auto fade = MakeShared<KivoGenericTweener>(
            [graphic](float f, bool) {
                if (!graphic) return;
                Color c = graphic->color();
                c.a = f;
                graphic->setColor(c);
            },
            params->progressViewCheckmarkFadeInDuration(), 0.0f);
        sequence->AddTweener(fade);
    }
    // Init hid the burst's node, so it has to be switched on before it can play.
    sequence->onSequenceStarted.Add({this, [this] {
                                         if (pieceProgressCompleteParticleBurst) {
                                             pieceProgressCompleteParticleBurst->node().SetActive(true);
                                             pieceProgressCompleteParticleBurst->Play();
                                         }
                                     }});
    sequence->StartSequence();
}
