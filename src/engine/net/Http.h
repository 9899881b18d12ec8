#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"

enum class HttpError {
    None,        // a response arrived (its status may still be an error status)
    Timeout,     // no complete response within the time-out
    Aborted,     // the caller aborted it
    Connection,  // refused, unreachable, name not found
    Tls,         // the certificate or the handshake failed
    Other,
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// Whole-request limit; 0 means none.
    double timeoutSeconds = 30.0;
};

struct HttpResponse {
    HttpError error = HttpError::None;
    /// curl's own description when `error` is set.
    std::string errorText;
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    /// A response arrived with a 2xx status.
    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    /// The first header of that name, compared without letter case; empty when absent.
    std::string Header(std::string_view name) const;
};

class HttpCall;

/// Asynchronous HTTP on one worker thread (curl multi). Certificates are always verified. Every
/// callback runs on the main thread, at the engine loop's tick (`MainThread::RunPending`), never
/// inside `Send`; a callback whose owner is gone is skipped.
class Http {
  public:
    using Done = Delegate<void(const HttpResponse&)>;
    /// Bytes received so far and the expected total (0 when unknown).
    using Progress = Delegate<void(uint64_t, uint64_t)>;

    /// Starts a request. `done` is called exactly once, also after `Abort` (with `Aborted`).
    static Shared<HttpCall> Send(HttpRequest request, Done done, Progress progress = nullptr);

    /// Aborts every request and stops the worker (at quit, between tests). Pending callbacks are
    /// delivered as aborted at the next tick.
    static void Shutdown();
    /// Requests started and not yet completed.
    static int activeCount();
};

/// A request in flight.
class HttpCall {
  public:
    /// Stops the transfer; `done` then gets `Aborted` unless it already completed.
    void Abort();
    bool isDone() const;
    uint64_t bytesReceived() const;
    uint64_t bytesTotal() const;

    struct State;
    explicit HttpCall(std::shared_ptr<State> s) : state_(std::move(s)) {}

  private:
    std::shared_ptr<State> state_;
};
