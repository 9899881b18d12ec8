#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "services/net/KivoRESTTypes.h"

class HttpCall;

/// A request in flight. It leaves the pending state once: when its answer has been delivered, or
/// when it is cancelled (then its handler is never called).
class KivoRESTRequest : public Lifetime {
  public:
    using Handler = Delegate<void(const KivoRESTResponse&)>;

    explicit KivoRESTRequest(Handler handler) : onCompleteCallBack(std::move(handler)) {}

    bool IsPending() const { return pending_; }
    /// The engine transfer; none for an in-process service or after clean-up.
    const Shared<HttpCall>& restRequest() const { return restRequest_; }

    void Cancel();
    void OnRequestComplete(const KivoRESTResponse& response);
    void CleanUp();

    Handler onCompleteCallBack;

  private:
    friend class KivoNetworkingManager;
    Shared<HttpCall> restRequest_;
    bool pending_ = true;
};
