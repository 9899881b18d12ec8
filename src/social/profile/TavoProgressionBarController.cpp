/*
 * Finds the avatar picture inside whichever progression bar layout is current, giving null for
 * layouts of another kind.
 */
#include "social/profile/TavoProgressionBarController.h"

#include "social/profile/TavoPlayerProfilePageController.h"

REFLECT(TavoProgressionBarController) {}

Image* TavoProgressionBarController::GetAvatarImage() const {
    auto* profileBar = dynamic_cast<TavoPlayerProfileProgressionBarElements*>(currentElement());
    return profileBar ? profileBar->GetAvatarImage() : nullptr;
}
