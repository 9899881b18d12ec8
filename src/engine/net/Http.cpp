/*
 * Runs HTTP transfers on one background thread around a curl multi handle and brings each answer
 * back to the main thread. Http::Send wraps the request in a shared state and queues it; Loop
 * takes it up, Setup makes the curl handle, curl's callbacks fill the response, and Finish posts
 * the delivery that calls `done`. The worker and the queued delivery hold the state too, so a
 * caller may drop the call and still get its answer.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/net/MainThread.h"

// The plain fields are written by Send before the worker sees the state, then by the worker until
// it posts the delivery, then by the main thread, so they need no lock. The atomics are for what
// both threads may touch during the transfer.
struct HttpCall::State {
    HttpRequest request;
    Http::Done done;
    Http::Progress progress;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::atomic<bool> abortRequested{false};
    std::atomic<bool> finished{false};   // the worker is done with it
    std::atomic<bool> delivered{false};  // `done` was called (main thread)
    std::atomic<bool> progressPosted{false};
    std::atomic<uint64_t> received{0}, total{0};
    // Weak, since a state that owned itself would never be freed. OnProgress gets a raw pointer
    // from curl and needs this to make a job that can outlive the state.
    std::weak_ptr<State> self;
};

namespace {
using StatePtr = std::shared_ptr<HttpCall::State>;

class Worker {
    static constexpr int kLongestWaitMs = 60 * 60 * 1000;

  public:
    static Worker& instance() {
        static Worker w;
        return w;
    }

    // Queued before Start and Wake, so a new thread finds the request in its first round and a
    // sleeping one finds it on waking.
    void Add(StatePtr s) {
        {
            std::lock_guard lock(lock_);
            incoming_.push_back(std::move(s));
            ++active_;
        }
        Start();
        Wake();
    }
    // The lock keeps the handle alive during the call: Loop frees it and sets it to null under the
    // same lock.
    void Wake() {
        std::lock_guard lock(lock_);
        if (multi_) curl_multi_wakeup(multi_);
    }
    int active() const { return active_; }

    void Stop() {
        {
            std::lock_guard lock(lock_);
            if (!thread_.joinable()) return;
            stopping_ = true;
            if (multi_) curl_multi_wakeup(multi_);
        }
        // Joined without the lock, which the worker still needs to finish its last round.
        thread_.join();
        stopping_ = false;
    }

  private:
    Worker() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Worker() { Stop(); }

    void Start() {
        std::lock_guard lock(lock_);
        if (thread_.joinable()) return;
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Loop(); });
    }

    void Loop() {
        std::vector<StatePtr> running;
        for (;;) {
            std::vector<StatePtr> fresh;
            bool stop;
            {
                std::lock_guard lock(lock_);
                fresh.swap(incoming_);
                stop = stopping_;
            }
            for (auto& s : fresh) {
                if (!Setup(*s)) {
                    Finish(s, CURLE_OK, true);
                    continue;
                }
                curl_multi_add_handle(multi_, s->easy);
                running.push_back(s);
            }
            // Aborted (or all, when stopping) transfers end now.
            for (size_t i = 0; i < running.size();) {
                auto& s = running[i];
                if (stop || s->abortRequested) {
                    curl_multi_remove_handle(multi_, s->easy);
                    s->response.error = HttpError::Aborted;
                    s->response.errorText = "aborted";
                    Finish(s, CURLE_OK, false);
                    // Erased after Finish, because `s` refers into this vector. The index stays:
                    // with A, B, C running and A aborted, B moves to index 0 and is looked at
                    // next.
                    running.erase(running.begin() + ptrdiff_t(i));
                } else {
                    ++i;
                }
            }
            if (stop) break;
            int still = 0;
            // Moves the transfers on as far as they can go without blocking; OnHeader, OnBody and
            // OnProgress are called on this thread.
            curl_multi_perform(multi_, &still);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                auto it =
                    std::find_if(running.begin(), running.end(), [&](auto& s) { return s->easy == m->easy_handle; });
                if (it == running.end()) continue;
                auto s = *it;
                running.erase(it);
                curl_multi_remove_handle(multi_, s->easy);
                Finish(s, m->data.result, false);
            }
            // The worker sleeps until a socket is ready, curl's own next deadline (which curl puts
            // in place of ours: a time-out, a lookup it checks on) or a request, an abort or the
            // stop wakes it (a wake-up that comes before the wait is kept for it). A timer of our
            // own would only turn it over while a transfer waits on a quiet server.
            curl_multi_poll(multi_, nullptr, 0, kLongestWaitMs, nullptr);
        }
        std::lock_guard lock(lock_);
        for (auto& s : incoming_) {
            s->response.error = HttpError::Aborted;
            s->response.errorText = "aborted";
            Finish(s, CURLE_OK, false);
        }
        incoming_.clear();
        curl_multi_cleanup(multi_);
        multi_ = nullptr;
    }

    // Returns the full count, since curl takes a different number as a write error and ends the
    // transfer.
    static size_t OnBody(char* data, size_t size, size_t n, void* user) {
        auto* s = static_cast<HttpCall::State*>(user);
        s->response.body.append(data, size * n);
        return size * n;
    }
    // Gets one header line at a time, status line and closing blank line included; a line without
    // a colon is passed over. "Content-Type: text/html" is stored as Content-Type and text/html,
    // and a repeated name gets a further entry.
    static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
        auto* s = static_cast<HttpCall::State*>(user);
        std::string_view line(data, size * n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.rfind("HTTP/", 0) == 0) {
            s->response.headers.clear();  // a redirect or 100-continue: keep the last response's
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view v = line.substr(colon + 1);
            while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
            s->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(v));
        }
        return size * n;
    }
    // A non-zero answer makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Finish
    // turns into Aborted.
    static int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
        auto* s = static_cast<HttpCall::State*>(user);
        if (s->abortRequested) return 1;
        uint64_t now = uint64_t(std::max<curl_off_t>(0, dlnow)), total = uint64_t(std::max<curl_off_t>(0, dltotal));
        if (now != s->received || total != s->total) {
            s->received = now;
            s->total = total;
            if (s->progress.isSet() && !s->progressPosted.exchange(true)) {
                // One pending progress report at a time; it reads the latest counts.
                std::weak_ptr<HttpCall::State> weak = s->self;
                MainThread::Post([weak] {
                    auto st = weak.lock();
                    if (!st) return;
                    // Cleared before the counts are read: bytes that arrive from here on post a
                    // new report, and those counted earlier are in this one.
                    st->progressPosted = false;
                    if (!st->delivered) st->progress(st->received.load(), st->total.load());
                });
            }
        }
        return 0;
    }
    // Runs on the worker. curl keeps pointers to the state and to the request body rather than
    // copies, so the state must live until Finish has cleaned up the handle; Loop holds it until
    // then.
    bool Setup(HttpCall::State& s) {
        // A colon in a name is refused too: name A:B with value c would go out as "A:B: c", which
        // reads as header A with value "B: c".
        for (auto& [k, v] : s.request.headers) {
            // A line break in a header would let the caller's data write headers of its own.
            if (k.find_first_of("\r\n:") != std::string::npos || v.find_first_of("\r\n") != std::string::npos) {
                s.response.error = HttpError::Other;
                s.response.errorText = "invalid header " + k;
                return false;
            }
        }
        CURL* e = curl_easy_init();
        if (!e) {
            s.response.error = HttpError::Other;
            s.response.errorText = "cannot start a transfer";
            return false;
        }
        s.easy = e;
        curl_easy_setopt(e, CURLOPT_URL, s.request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Signals act on the whole process, so curl must not use them for time-outs in a program
        // with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &s);
        // At least 1 ms: 0.0004 s would be cut to 0, which curl takes as no limit at all. 2.5 s
        // gives 2500.
        if (s.request.timeoutSeconds > 0)
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(std::max(1.0, s.request.timeoutSeconds * 1000)));
        const std::string& m = s.request.method;
        if (m == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (m == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
        }
        if (!s.request.body.empty() || m == "POST" || m == "PUT" || m == "PATCH") {
            // This option turns the request into a POST, so other methods set their name again
            // below. The explicit size lets a body contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.request.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(s.request.body.size()));
            if (m != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
        }
        for (auto& [k, v] : s.request.headers) s.headerList = curl_slist_append(s.headerList, (k + ": " + v).c_str());
        if (s.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList);
        return true;
    }

    // Ends a state on the worker. An error stored by Setup, or an Aborted set by Loop, is kept,
    // and `code` is then ignored.
    void Finish(const StatePtr& s, CURLcode code, bool setupFailed) {
        if (!setupFailed && s->response.error != HttpError::Aborted) {
            if (code == CURLE_OK) {
                // CURLE_OK means that an answer arrived, whatever it says: a 404 leaves `error` at
                // None and shows in `status` only.
                curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &s->response.status);
            } else {
                s->response.errorText = curl_easy_strerror(code);
                switch (code) {
                    case CURLE_OPERATION_TIMEDOUT:
                        s->response.error = HttpError::Timeout;
                        break;
                    case CURLE_COULDNT_CONNECT:
                    case CURLE_COULDNT_RESOLVE_HOST:
                    case CURLE_COULDNT_RESOLVE_PROXY:
                    case CURLE_SEND_ERROR:
                    case CURLE_RECV_ERROR:
                    case CURLE_GOT_NOTHING:
                        s->response.error = HttpError::Connection;
                        break;
                    case CURLE_SSL_CONNECT_ERROR:
                    case CURLE_PEER_FAILED_VERIFICATION:
                    case CURLE_SSL_CERTPROBLEM:
                    case CURLE_SSL_CACERT_BADFILE:
                        s->response.error = HttpError::Tls;
                        break;
                    case CURLE_ABORTED_BY_CALLBACK:
                        s->response.error = HttpError::Aborted;
                        s->response.errorText = "aborted";
                        break;
                    default:
                        s->response.error = HttpError::Other;
                        break;
                }
            }
        }
        if (s->easy) curl_easy_cleanup(s->easy);
        s->easy = nullptr;
        if (s->headerList) curl_slist_free_all(s->headerList);
        s->headerList = nullptr;
        s->finished = true;
        // The answer's job may be dropped unrun (the app ends with it queued): the callbacks often hold
        // the call, and through it this state, so they go with the job rather than keep each other.
        struct Delivery {
            StatePtr s;
            bool ran = false;
            ~Delivery() {
                if (ran) return;
                s->done = nullptr;
                s->progress = nullptr;
            }
        };
        // Shared because std::function needs a job that can be copied; the destructor then runs
        // once, when the last copy goes.
        auto delivery = std::make_shared<Delivery>();
        delivery->s = s;
        MainThread::Post([delivery] {
            delivery->ran = true;
            const StatePtr& s = delivery->s;
            if (s->delivered.exchange(true)) return;
            // An abort made after the transfer ended but before this job ran still wins: a full
            // 200 answer is replaced by an empty aborted one.
            if (s->abortRequested && s->response.error != HttpError::Aborted) {
                s->response = {};
                s->response.error = HttpError::Aborted;
                s->response.errorText = "aborted";
            }
            // Moved out so that whatever the callback holds is let go when this job ends, even if
            // the caller keeps the call.
            auto done = std::move(s->done);
            s->progress = nullptr;
            done(s->response);
        });
        // Only once the answer is queued: a caller that sees no request active and nothing queued
        // knows that no answer is still on its way.
        --active_;
    }

  private:
    std::mutex lock_;
    std::vector<StatePtr> incoming_;
    std::thread thread_;
    CURLM* multi_ = nullptr;
    bool stopping_ = false;
    std::atomic<int> active_{0};
};

StaticReset::Registration reset{[] { Http::Shutdown(); }};
}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string want = lower(name);
    for (auto& [k, v] : headers)
        if (lower(k) == want) return v;
    return {};
}

Shared<HttpCall> Http::Send(HttpRequest request, Done done, Progress progress) {
    auto s = std::make_shared<HttpCall::State>();
    s->request = std::move(request);
    s->done = std::move(done);
    s->progress = std::move(progress);
    s->self = s;
    auto call = MakeShared<HttpCall>(s);
    // Last, because the worker may start on the state at once.
    Worker::instance().Add(s);
    return call;
}

void Http::Shutdown() { Worker::instance().Stop(); }
int Http::activeCount() { return Worker::instance().active(); }

void HttpCall::Abort() {
    if (state_->delivered) return;
    // Set before the wake-up: the worker may be asleep in curl's poll and checks the flag when it
    // comes round.
    state_->abortRequested = true;
    Worker::instance().Wake();
}
// Already true inside `done`, since the flag is set just before the call.
bool HttpCall::isDone() const { return state_->delivered; }
uint64_t HttpCall::bytesReceived() const { return state_->received; }
uint64_t HttpCall::bytesTotal() const { return state_->total; }
