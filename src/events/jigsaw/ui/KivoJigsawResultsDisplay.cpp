/*
 * Fills and toggles the jigsaw panel of a results view: the piece image, the count badge, two
 * sub-headers and the flashing buttons. The references arrive through reflected fields and are
 * null-checked before use, so a layout may leave some of them unset. SetSubheaderText records
 * whether there is text to show and Configure reads that flag, so the two can be called in either
 * order. SetButtonFlashing likewise stores the state that IsButtonFlashing reports.
 */
#include "events/jigsaw/ui/KivoJigsawResultsDisplay.h"
#include "engine/ui/controls/Button.h"

#include <limits>
#include "engine/ui/controls/Button.h"

#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"

REFLECT(KivoJigsawResultsDisplay) {
    using D = KivoJigsawResultsDisplay;
    r.Field("puzzlePieceImage", &D::puzzlePieceImage);
    r.Field("pieceBackground", &D::pieceBackground);
    r.Field("subHeaderLabel", &D::subHeaderLabel);
    r.Field("dailyChallengeSubHeaderLabel", &D::dailyChallengeSubHeaderLabel);
    r.Field("buildJigsawButtons", &D::buildJigsawButtons);
    r.Field("buildJigsawFlasher", &D::buildJigsawFlasher);
    r.Field("nextLevelButtonFlasher", &D::nextLevelButtonFlasher);
}

void KivoJigsawResultsDisplay::Configure(const Shared<Texture>& pieceImage, const Delegate<void()>& buttonAction,
                                         int pieceCount, bool isDailyChallenge) {
    if (pieceImage && puzzlePieceImage) puzzlePieceImage->setTexture(pieceImage);
    SetPieceCount(pieceCount);
    if (subHeaderLabel) subHeaderLabel->node().SetActive(customHeaderTextSet);
    for (const Ref<Button>& button : buildJigsawButtons)
        if (button) button->onClick.AddListener(buttonAction);
    if (dailyChallengeSubHeaderLabel) dailyChallengeSubHeaderLabel->node().SetActive(isDailyChallenge);
    node().SetActive(true);
}

void KivoJigsawResultsDisplay::SetPieceCount(int count) {
    // A count below 1 also drops the reference, so that a later positive count attaches a new
    // badge instead of writing to the removed one.
    if (count < 1) {
        if (pieceBackground) KivoBadge::Remove(pieceBackground.get());
        pieceCountBadge.reset();
        return;
    }
    if (!pieceBackground) return;
    // An attached badge is reused: going from 3 to 2 only changes its text.
    if (!pieceCountBadge) pieceCountBadge = KivoBadge::Attach(pieceBackground.get(), true);
    if (pieceCountBadge) pieceCountBadge->SetContent(Format("{0}", count));
}

void KivoJigsawResultsDisplay::SetSubheaderText(const std::string& text) {
    customHeaderTextSet = !text.empty();
    if (!subHeaderLabel) return;
    subHeaderLabel->node().SetActive(customHeaderTextSet);
    subHeaderLabel->setText(text);
}

void KivoJigsawResultsDisplay::SetDailyChallengeSubheaderText(const std::string& text) {
    if (dailyChallengeSubHeaderLabel) dailyChallengeSubHeaderLabel->setText(text);
}

void KivoJigsawResultsDisplay::SetDailyChallengeSubheaderActiveState(bool isActive) {
    if (dailyChallengeSubHeaderLabel) dailyChallengeSubHeaderLabel->node().SetActive(isActive);
}

void KivoJigsawResultsDisplay::SetButtonFlashing(bool active) {
    constexpr float noLimit = std::numeric_limits<float>::max();
    if (buildJigsawFlasher) buildJigsawFlasher->SetFlashing(active, FLASH_FULL_INTENSITY, 1.5f, 0.2f, true, noLimit);
    isButtonFlashing = active;
    // The next-level flasher gets the opposite state, so passing false moves the flashing there
    // rather than stopping both.
    if (nextLevelButtonFlasher)
        nextLevelButtonFlasher->SetFlashing(!active, FLASH_FULL_INTENSITY, 1.5f, 0.2f, true, noLimit);
}

bool KivoJigsawResultsDisplay::IsButtonFlashing() const {
    // The stored flag alone is not enough: the answer is false while the flasher's node or one of
    // its parents is inactive.
    return buildJigsawFlasher && buildJigsawFlasher->node().activeInHierarchy() && isButtonFlashing;
}
