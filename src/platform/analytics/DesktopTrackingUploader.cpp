/*
 * Queues events and posts them in batches from the front. Add appends, Upload copies up to
 * MAX_BATCH_EVENTS into one request, and OnDone removes them only after the server has answered.
 * While call_ is set, the front of queue_ belongs to that request and must not shift. After a
 * success or a refusal OnDone starts the next batch itself; after a transient failure a later call
 * of Upload has to do it.
 */
#include "platform/analytics/DesktopTrackingUploader.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/host/Files.h"
#include "engine/net/Http.h"

DesktopTrackingUploader::~DesktopTrackingUploader() {
    if (call_) call_->Abort();
}

void DesktopTrackingUploader::SetEndpoint(const std::string& url) {
    bool wasActive = active();
    bool web = url.starts_with("http://") || url.starts_with("https://");
    // Another scheme leaves the endpoint empty, which active() reads as off.
    endpoint_ = web ? url : std::string();
    // Only the step from off to on restores. Moving from one address to another must not, or the
    // events in the file would be queued twice.
    if (active() && !wasActive) Restore();
}

void DesktopTrackingUploader::Restore() {
    Files* files = Files::current();
    auto text = files ? files->Read(QUEUE_FILE) : std::nullopt;
    if (!text) return;
    std::deque<JsonValue> earlier;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        // A line cut short by a killed write is skipped; the rest still go.
        if (auto event = JsonValue::TryParse(std::string_view(*text).substr(start, end - start));
            event && event->isObject())
            earlier.push_back(std::move(*event));
        start = end + 1;
    }
    // The file's events are older, so those already in memory go behind them.
    for (auto& e : queue_) earlier.push_back(std::move(e));
    queue_ = std::move(earlier);
    // With 4990 events from the file and 20 in memory, the 10 oldest go.
    while (queue_.size() > MAX_QUEUED_EVENTS) {
        queue_.pop_front();
        ++dropped_;
    }
}

void DesktopTrackingUploader::Persist() const {
    Files* files = Files::current();
    if (!files || !active()) return;
    // A file left behind here would bring events already sent back on the next start.
    if (queue_.empty()) {
        files->Delete(QUEUE_FILE);
        return;
    }
    std::string text;
    for (auto& e : queue_) text += e.Dump() + "\n";
    files->Write(QUEUE_FILE, text);
}

void DesktopTrackingUploader::SetDatabase(std::string database, std::string table) {
    database_ = std::move(database);
    table_ = std::move(table);
}

void DesktopTrackingUploader::Add(JsonValue event) {
    if (!active()) return;
    queue_.push_back(std::move(event));
    // The batch on its way is at the front and must stay there.
    size_t keep = call_ ? std::min(queue_.size(), MAX_BATCH_EVENTS) : 0;
    // With a post on its way and 5001 events, index 100 is erased, the oldest one outside the
    // batch; with none, index 0.
    while (queue_.size() > MAX_QUEUED_EVENTS && queue_.size() > keep) {
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(keep));
        ++dropped_;
    }
}

void DesktopTrackingUploader::Upload() {
    if (!active() || call_ || queue_.empty()) return;
    // Written before the pause check, so new events reach the disk even while a retry waits.
    Persist();
    if (failures_ > 0 && Clock::current().RealtimeSeconds() < retryAt_) return;
    size_t count = std::min(queue_.size(), MAX_BATCH_EVENTS);
    JsonValue::Array events(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    JsonValue::Object body;
    body.emplace_back("database", database_);
    body.emplace_back("table", table_);
    body.emplace_back("events", JsonValue(std::move(events)));
    HttpRequest request;
    request.method = "POST";
    request.url = endpoint_;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = JsonValue(std::move(body)).Dump();
    request.timeoutSeconds = timeoutSeconds;
    // The count is captured because the queue may grow before the answer comes.
    call_ = Http::Send(std::move(request), {this, [this, count](const HttpResponse& r) { OnDone(count, r); }});
}

void DesktopTrackingUploader::Clear() {
    Shared<HttpCall> call = std::move(call_);
    queue_.clear();
    failures_ = 0;
    retryAt_ = 0;
    // The queue is already empty and call_ released, so a callback set off by the abort finds
    // nothing to send.
    if (call) call->Abort();
    if (Files* files = Files::current()) files->Delete(QUEUE_FILE);
}

void DesktopTrackingUploader::OnDone(size_t count, const HttpResponse& response) {
    // Must come first: Upload below returns at once while call_ is set.
    call_ = {};
    count = std::min(count, queue_.size());
    if (response.ok()) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
        failures_ = 0;
        // When the queue is now empty, Upload returns before its own Persist, so this call is the
        // one that deletes the file.
        Persist();
        Upload();
        return;
    }
    // An abort is no failure of the server: no event is removed and no pause begins.
    if (response.error == HttpError::Aborted) return;
    bool transient = response.error != HttpError::None || response.status >= 500 || response.status == 429;
    if (transient) {
        ++failures_;
        // Doubles with each failure in a row: 2 s, 4 s, 8 s, up to 256 s at the eighth; the ninth
        // would be 512 and is held at 300.
        double pause = std::min(MAX_RETRY_SECONDS, FIRST_RETRY_SECONDS * std::pow(2.0, failures_ - 1));
        retryAt_ = Clock::current().RealtimeSeconds() + pause;
        Log::Warning(
            Format("Tracking upload failed ({0}); {1} events wait {2} s for another try",
                   response.error != HttpError::None ? response.errorText : Format("status {0}", response.status),
                   queue_.size(), pause));
        return;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    dropped_ += count;
    Persist();
    // Reset before Upload, or an earlier pause could hold back the next batch.
    failures_ = 0;
    Log::Warning(
        Format("The tracking endpoint refused {0} events with status {1}; they were dropped", count, response.status));
    Upload();
}
