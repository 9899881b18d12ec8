#include "engine/net/WebSocket.h"

#include <libwebsockets.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/MainThread.h"

namespace {
enum Kind { KindOpen, KindMessage, KindClose, KindError };

void QuietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The library's own lines say little that our reports don't; keep its errors as info.
        lws_set_log_level(LLL_ERR, [](int, const char* line) {
            std::string_view text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
            Log::Info(std::string("websocket: ") + std::string(text));
        });
    });
}

bool AllowedCloseCode(int code) { return code == 1000 || (code >= 3000 && code <= 4999); }

// What the library says when its own connect time-out ends an attempt; ours says the same.
constexpr const char* kTimedOut = "closed before established";
}  // namespace

struct WebSocket::Link {
    // Main thread only.
    WebSocket* owner = nullptr;
    std::thread thread;
    // Keeps the connect deadline: the worker cannot while the library looks the host up.
    std::thread watch;
    bool opened = false;
    bool errorSeen = false;
    bool expired = false;  // the deadline passed: nothing more from the worker is delivered

    // Shared with the worker.
    std::mutex lock;
    std::deque<WebSocketMessage> outgoing;
    std::optional<std::pair<int, std::string>> closeRequest;
    std::atomic<bool> abort{false};
    std::mutex contextLock;
    lws_context* context = nullptr;
    // The library looks the host up inside the connect call, where nothing can end it: a socket
    // dropped meanwhile leaves the worker to finish alone rather than wait for a lookup that may
    // take as long as the resolver's time-outs.
    std::mutex connectLock;
    bool resolving = false;
    std::atomic<bool> abandoned{false};
    std::mutex settleLock;
    std::condition_variable settleSignal;
    bool settled = false;  // opened, ended, or let go: the deadline no longer matters

    // Worker only.
    std::string host, path, address;
    int port = 0;
    bool secure = false;
    Options options;
    lws* wsi = nullptr;
    bool established = false;
    bool finished = false;
    bool reported = false;  // the closing report was posted
    std::string incoming;
    bool incomingBinary = false;
    bool tooBig = false;                                   // closing over a message past the limit
    std::optional<std::pair<int, std::string>> closeSeen;  // from the peer, or what we sent

    void Wake() {
        std::lock_guard guard(contextLock);
        if (context) lws_cancel_service(context);
    }
    void Settle() {
        {
            std::lock_guard guard(settleLock);
            settled = true;
        }
        settleSignal.notify_all();
    }

    static void Post(const std::shared_ptr<Link>& self, int kind, std::string text = {}, int code = 0,
                     bool binary = false) {
        if (self->abandoned) return;
        MainThread::Post([self, kind, text = std::move(text), code, binary]() mutable {
            if (!self->owner || self->expired) return;
            if (kind == KindError) self->errorSeen = true;
            self->owner->Deliver(kind, std::move(text), code, binary);
        });
    }

    void Fail(const std::shared_ptr<Link>& self, std::string error) {
        finished = true;
        if (reported) return;
        reported = true;
        // A drop the caller asked for is no failure.
        if (!abort) Post(self, KindError, error);
        Post(self, KindClose, "", AbnormalCode);
    }
    void Ended(const std::shared_ptr<Link>& self) {
        finished = true;
        if (reported) return;
        reported = true;
        if (closeSeen)
            Post(self, KindClose, closeSeen->second, closeSeen->first);
        else
            Post(self, KindClose, "", AbnormalCode);
    }

    static int Callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len);
    static void Run(std::shared_ptr<Link> self);
    static void Watch(std::shared_ptr<Link> self, std::chrono::steady_clock::time_point deadline);

    // The worker keeps itself alive through this while a callback runs.
    std::weak_ptr<Link> weakSelf;
};

namespace {
const lws_protocols kProtocols[] = {
    {"corvane-client", &WebSocket::Link::Callback, 0, 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};
}  // namespace

int WebSocket::Link::Callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
    lws_context* ctx = lws_get_context(wsi);
    auto* raw = ctx ? static_cast<Link*>(lws_context_user(ctx)) : nullptr;
    if (!raw) return 0;
    auto self = raw->weakSelf.lock();
    if (!self) return 0;
    Link& l = *self;
    switch (reason) {
        case LWS_CALLBACK_CLIENT_ESTABLISHED:
            l.established = true;
            l.Settle();
            Post(self, KindOpen);
            {
                std::lock_guard guard(l.lock);
                if (!l.outgoing.empty() || l.closeRequest) lws_callback_on_writable(wsi);
            }
            break;
        case LWS_CALLBACK_CLIENT_CONNECTION_ERROR: {
            l.wsi = nullptr;
            // The length given may count the text's closing zero.
            const char* text = static_cast<const char*>(in);
            l.Fail(self, text ? std::string(text, len ? strnlen(text, len) : std::strlen(text)) : "cannot connect");
            break;
        }
        case LWS_CALLBACK_CLIENT_RECEIVE: {
            if (lws_is_first_fragment(wsi)) {
                l.incoming.clear();
                l.incomingBinary = lws_frame_is_binary(wsi);
            }
            if (l.tooBig) break;
            if (l.incoming.size() + len > l.options.maxMessageBytes) {
                // Closed from the write side, as a requested close is: the rest is dropped unread.
                l.tooBig = true;
                l.incoming.clear();
                l.incoming.shrink_to_fit();
                {
                    std::lock_guard guard(l.lock);
                    l.outgoing.clear();
                    l.closeRequest = std::make_pair(TooBigCode, std::string("message too big"));
                }
                lws_callback_on_writable(wsi);
                break;
            }
            l.incoming.append(static_cast<const char*>(in), len);
            if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
                Post(self, KindMessage, std::move(l.incoming), 0, l.incomingBinary);
                l.incoming.clear();
            }
            break;
        }
        case LWS_CALLBACK_CLIENT_WRITEABLE: {
            std::optional<WebSocketMessage> message;
            std::optional<std::pair<int, std::string>> close;
            bool more = false;
            {
                std::lock_guard guard(l.lock);
                if (!l.outgoing.empty()) {
                    message = std::move(l.outgoing.front());
                    l.outgoing.pop_front();
                    more = !l.outgoing.empty() || l.closeRequest;
                } else if (l.closeRequest) {
                    close = l.closeRequest;
                }
            }
            if (message) {
                std::vector<unsigned char> buffer(LWS_PRE + message->data.size());
                std::memcpy(buffer.data() + LWS_PRE, message->data.data(), message->data.size());
                int n = lws_write(wsi, buffer.data() + LWS_PRE, message->data.size(),
                                  message->binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
                if (n < int(message->data.size())) return -1;
                if (more) lws_callback_on_writable(wsi);
            } else if (close) {
                lws_close_reason(wsi, static_cast<lws_close_status>(close->first),
                                 reinterpret_cast<unsigned char*>(close->second.data()), close->second.size());
                if (!l.closeSeen) l.closeSeen = close;
                return -1;
            }
            break;
        }
        case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: {
            auto* bytes = static_cast<const unsigned char*>(in);
            if (len >= 2)
                l.closeSeen = {(bytes[0] << 8) | bytes[1],
                               std::string(reinterpret_cast<const char*>(bytes) + 2, len - 2)};
            else
                l.closeSeen = {NoStatusCode, ""};
            break;
        }
        case LWS_CALLBACK_CLIENT_CLOSED:
            l.wsi = nullptr;
            l.Ended(self);
            break;
        case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
            if (l.wsi && l.established) {
                std::lock_guard guard(l.lock);
                if (!l.outgoing.empty() || l.closeRequest) lws_callback_on_writable(l.wsi);
            }
            break;
        default:
            break;
    }
    return 0;
}

void WebSocket::Link::Run(std::shared_ptr<Link> self) {
    Link& l = *self;
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = kProtocols;
    info.user = self.get();
    info.gid = gid_t(-1);
    info.uid = uid_t(-1);
    unsigned seconds = unsigned(std::max(1.0, l.options.connectTimeoutSeconds));
    info.timeout_secs = seconds;
    info.connect_timeout_secs = seconds;
    if (l.secure) info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    lws_context* ctx = lws_create_context(&info);
    if (!ctx) {
        l.Fail(self, "cannot start the connection");
        return;
    }
    {
        std::lock_guard guard(l.contextLock);
        l.context = ctx;
    }
    bool connecting;
    {
        std::lock_guard guard(l.connectLock);
        connecting = !l.abort;
        l.resolving = connecting;
    }
    if (connecting) {
        lws_client_connect_info connect;
        std::memset(&connect, 0, sizeof connect);
        connect.context = ctx;
        connect.address = l.address.c_str();
        connect.port = l.port;
        connect.path = l.path.c_str();
        connect.host = l.host.c_str();
        connect.origin = l.host.c_str();
        connect.ssl_connection = l.secure ? LCCSCF_USE_SSL : 0;
        connect.local_protocol_name = kProtocols[0].name;
        connect.pwsi = &l.wsi;
        if (!lws_client_connect_via_info(&connect) && !l.finished) l.Fail(self, "cannot connect to " + l.host);
        std::lock_guard guard(l.connectLock);
        l.resolving = false;
    }
    while (!l.finished && !l.abort) lws_service(ctx, 0);
    {
        std::lock_guard guard(l.contextLock);
        l.context = nullptr;
    }
    lws_context_destroy(ctx);
    if (!l.reported) {
        // Dropped before the peer ended it: closed before opening, or the socket went away.
        l.reported = true;
        Post(self, KindClose, "", AbnormalCode);
    }
    l.Settle();
}

void WebSocket::Link::Watch(std::shared_ptr<Link> self, std::chrono::steady_clock::time_point deadline) {
    {
        std::unique_lock guard(self->settleLock);
        if (self->settleSignal.wait_until(guard, deadline, [&] { return self->settled; })) return;
    }
    MainThread::Post([self] {
        if (self->owner && !self->expired) self->owner->Expire();
    });
}

WebSocket::WebSocket() : WebSocket(Options{}) {}
WebSocket::WebSocket(Options options) : options_(options) {}

WebSocket::~WebSocket() {
    if (!link_) return;
    link_->owner = nullptr;
    LetGo();
}

void WebSocket::LetGo() {
    link_->abort = true;
    link_->Wake();
    link_->Settle();
    if (link_->watch.joinable()) link_->watch.join();
    {
        std::lock_guard guard(link_->connectLock);
        if (link_->resolving) {
            // It holds the link itself and sees the abort once the lookup returns.
            link_->abandoned = true;
            if (link_->thread.joinable()) link_->thread.detach();
            return;
        }
    }
    Join();
}

void WebSocket::Join() {
    if (!link_) return;
    if (link_->watch.joinable()) {
        link_->Settle();
        link_->watch.join();
    }
    if (link_->thread.joinable()) link_->thread.join();
}

void WebSocket::Expire() {
    // Not open by the deadline: fail as the library's own time-out does, without waiting for a
    // worker that may be stuck in the host's lookup.
    bool connecting = state_ == State::Connecting;
    if (!connecting && !(state_ == State::Closing && !link_->opened)) return;
    std::shared_ptr<Link> link = link_;
    link->expired = true;
    LetGo();
    // Posted, as the worker's reports are: a callee may destroy this socket.
    if (connecting && !link->errorSeen)
        MainThread::Post([link] {
            if (link->owner) link->owner->Deliver(KindError, kTimedOut, 0, false);
        });
    MainThread::Post([link] {
        if (link->owner) link->owner->Deliver(KindClose, "", AbnormalCode, false);
    });
}

bool WebSocket::Connect(std::string_view url) {
    if (state_ == State::Connecting || state_ == State::Open || state_ == State::Closing) return false;
    if (link_) {
        link_->owner = nullptr;
        Join();
    }
    QuietLibraryLog();
    link_ = std::make_shared<Link>();
    link_->owner = this;
    link_->weakSelf = link_;
    link_->options = options_;
    state_ = State::Connecting;

    std::string copy(url);
    const char *scheme = nullptr, *address = nullptr, *path = nullptr;
    int port = 0;
    bool parsed = lws_parse_uri(copy.data(), &scheme, &address, &port, &path) == 0;
    std::string_view s = parsed ? scheme : "";
    if (!parsed || (s != "ws" && s != "wss") || !address || !*address || port <= 0 || port > 65535) {
        link_->reported = true;
        // The query may carry ids and a session's key: the error names the address without it.
        Link::Post(link_, KindError, "not a WebSocket address: " + std::string(url.substr(0, url.find('?'))));
        Link::Post(link_, KindClose, "", AbnormalCode);
        return true;
    }
    link_->secure = s == "wss";
    link_->address = address;
    link_->port = port;
    link_->path = "/" + std::string(path ? path : "");
    bool defaultPort = port == (link_->secure ? 443 : 80);
    link_->host = defaultPort ? link_->address : link_->address + ":" + std::to_string(port);
    link_->thread = std::thread(&Link::Run, link_);
    auto wait = std::chrono::duration<double>(std::max(1.0, options_.connectTimeoutSeconds));
    link_->watch = std::thread(
        &Link::Watch, link_,
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait));
    return true;
}

bool WebSocket::Send(std::string_view data, bool binary) {
    if (state_ != State::Open) return false;
    {
        std::lock_guard guard(link_->lock);
        link_->outgoing.push_back({binary, std::string(data)});
    }
    link_->Wake();
    return true;
}

void WebSocket::Close(int code, std::string_view reason) {
    if (state_ == State::Connecting) {
        state_ = State::Closing;
        link_->abort = true;
        link_->Wake();
        return;
    }
    if (state_ != State::Open) return;
    state_ = State::Closing;
    std::string text(reason.substr(0, 123));
    {
        std::lock_guard guard(link_->lock);
        link_->closeRequest = std::make_pair(AllowedCloseCode(code) ? code : 1000, std::move(text));
    }
    link_->Wake();
}

void WebSocket::Deliver(int kind, std::string text, int code, bool binary) {
    // The callee may destroy this socket: nothing here touches it after the call.
    switch (kind) {
        case KindOpen:
            if (state_ != State::Connecting) break;  // closed before it opened
            state_ = State::Open;
            link_->opened = true;
            // Settled already: the watch is ending, and no thread of the connect outlives it.
            if (link_->watch.joinable()) link_->watch.join();
            onOpen();
            break;
        case KindMessage:
            onMessage(WebSocketMessage{binary, std::move(text)});
            break;
        case KindError:
            onError(text);
            break;
        case KindClose:
            state_ = State::Closed;
            onClose(code, text);
            break;
        default:
            break;
    }
}
