/*
 * Gives both support providers a CorvaneServiceDataCenter as they come up, and turns the help
 * shift provider's reply events into the UI manager's customer service badge.
 */
#include "game/support/CorvaneSupportProviders.h"

#include "engine/scene/Reflect.h"
#include "game/app/CorvaneServiceDataCenter.h"
#include "game/rules/bots/CorvaneBotGameState.h"
#include "game/ui/CorvaneUIManager.h"

REFLECT(CorvaneEmailCustomerServiceProvider) { r.OwnNode(false); }
REFLECT(CorvaneHelpShiftProvider) { r.OwnNode(false); }

void CorvaneEmailCustomerServiceProvider::DoFirstUpdate() {
    serviceDataCenter = KivoServiceDataCenter::Create<CorvaneServiceDataCenter>();
}

void CorvaneHelpShiftProvider::OnStart() {
    KivoHelpshiftProvider::OnStart();
    serviceDataCenter = KivoServiceDataCenter::Create<CorvaneServiceDataCenter>();
}

// The message count is ignored, so a notice with a count of 0 also shows the badge.
void CorvaneHelpShiftProvider::ReceivedCustomerServiceResponseNotification(int) { UpdateBadging(true); }

void CorvaneHelpShiftProvider::ViewedResponse() { UpdateBadging(false); }

// Without a UI manager instance the change is dropped, not kept for later.
void CorvaneHelpShiftProvider::UpdateBadging(bool show) {
    if (CorvaneUIManager* ui = CorvaneUIManager::gameInstance()) ui->UpdateCustomerServiceBadging(show);
}
