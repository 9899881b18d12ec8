/*
 * Clears a popup's dimmer and dismisses a displayed view, kept outside the template so that its
 * header needs neither the dimmer's nor the manager's include.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentPopupBase.h"

#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"

namespace TavoSpecialOpponentPopups {
void ClearDimmer(KivoBackgroundDimmer* dimmer) {
    if (dimmer) dimmer->Clear(false);
}

void Dismiss(KivoIPresentableUIView* view) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->IsViewDisplayed(view)) ui->DismissView(view, {}, {}, true, true, false);
}
}  // namespace TavoSpecialOpponentPopups
