#include "services/net/KivoRESTRequest.h"

#include "engine/net/Http.h"

void KivoRESTRequest::Cancel() {
    if (!pending_) return;
    // Clean up first: the abort's own completion must find no handler.
    Shared<HttpCall> call = restRequest_;
    CleanUp();
    if (call) call->Abort();
}

void KivoRESTRequest::OnRequestComplete(const KivoRESTResponse& response) {
    if (!pending_) return;
    Handler handler = onCompleteCallBack;
    CleanUp();
    if (handler) handler(response);
}

void KivoRESTRequest::CleanUp() {
    onCompleteCallBack = nullptr;
    pending_ = false;
    restRequest_.reset();
}
