#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "engine/base/Json.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class HttpCall;
struct HttpResponse;

/// Sends the tracking service's events to its endpoint: JSON batches posted one at a time over
/// HTTP(S), in the order the events came. A batch that fails on the way (no connection, time-out,
/// a 5xx or 429 status) stays at the front and is tried again after a growing pause; one the
/// server refuses (another status) is dropped, since sending it again would be refused again.
/// What waits is kept in the data folder, so that events not yet sent survive the app's end.
class DesktopTrackingUploader : public Lifetime {
  public:
    static constexpr size_t MAX_QUEUED_EVENTS = 5000;
    static constexpr size_t MAX_BATCH_EVENTS = 100;
    static constexpr double TIMEOUT_SECONDS = 30.0;
    static constexpr double FIRST_RETRY_SECONDS = 2.0;
    static constexpr double MAX_RETRY_SECONDS = 300.0;
    static constexpr const char* QUEUE_FILE = "tracking-queue.jsonl";

    ~DesktopTrackingUploader() override;

    /// Whole-request limit of one post.
    double timeoutSeconds = TIMEOUT_SECONDS;

    /// Only an http or https address switches sending on; anything else leaves it off. Switching
    /// it on takes in what an earlier run left waiting.
    void SetEndpoint(const std::string& url);
    bool active() const { return !endpoint_.empty(); }
    const std::string& endpoint() const { return endpoint_; }
    void SetDatabase(std::string database, std::string table);

    /// Queues one event (an object); beyond the bound the oldest waiting event goes.
    void Add(JsonValue event);
    /// Sends the next batch unless one is on its way or a retry pause runs.
    void Upload();
    /// Drops every waiting event, the batch on its way and the kept copy: the user had their data
    /// deleted, and none of it may be sent later, in this run or the next.
    void Clear();

    size_t queued() const { return queue_.size(); }
    bool sending() const { return call_ != nullptr; }
    int failures() const { return failures_; }
    size_t dropped() const { return dropped_; }
    /// Seconds on the engine clock before which no retry starts.
    double retryAt() const { return retryAt_; }

  private:
    void OnDone(size_t count, const HttpResponse& response);
    void Restore();
    void Persist() const;

    std::string endpoint_;
    std::string database_ = "database";
    std::string table_ = "engine_events";
    std::deque<JsonValue> queue_;
    Shared<HttpCall> call_;
    int failures_ = 0;
    size_t dropped_ = 0;
    double retryAt_ = 0;
};
