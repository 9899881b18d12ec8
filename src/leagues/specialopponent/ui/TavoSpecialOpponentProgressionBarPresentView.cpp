/*
 * Switches one present between its locked and opened looks; the caller decides which, since
 * neither setter consults the stored reward.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentProgressionBarPresentView.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "leagues/specialopponent/TavoSpecialOpponentRewardDefinition.h"

REFLECT(TavoSpecialOpponentProgressionBarPresentView) {
    using P = TavoSpecialOpponentProgressionBarPresentView;
    r.OwnNode(false);
    r.Field("animationComponent", &P::animationComponent).Required();
    r.Field("button", &P::button).Required();
    r.Field("unlockedIcon", &P::unlockedIcon).Required();
    r.Field("lockedIcon", &P::lockedIcon).Required();
    r.Field("belowPresentNotch", &P::belowPresentNotch);
}

// Sets both icons and the button on every call, so it can be repeated or reversed: true shows the
// opened icon, hides the locked one and stops taps, and false does the opposite.
void TavoSpecialOpponentProgressionBarPresentView::SetPresentUnlocked(bool unlocked) {
    if (unlockedIcon) unlockedIcon->node().SetActive(unlocked);
    if (lockedIcon) lockedIcon->node().SetActive(!unlocked);
    if (button) button->setInteractable(!unlocked);
}

void TavoSpecialOpponentProgressionBarPresentView::SetNotchVisible(bool visible) {
    if (belowPresentNotch) belowPresentNotch->node().SetActive(visible);
}
