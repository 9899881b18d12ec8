#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Delegate.h"

struct WebSocketMessage {
    bool binary = true;
    std::string data;
};

/// One WebSocket client connection (ws://; wss:// verifies the server's certificate). Each
/// connection is served by a worker thread of its own. Every callback runs on the main thread,
/// at the engine loop's tick (`MainThread::RunPending`), never inside a call of this class; a
/// callback whose owner is gone is skipped. Destroying the socket drops the link at once and
/// delivers nothing more.
class WebSocket {
  public:
    enum class State { Idle, Connecting, Open, Closing, Closed };

    /// Close codes reported when no close frame carried one.
    static constexpr int NoStatusCode = 1005;  // the peer's close frame had no code
    static constexpr int AbnormalCode = 1006;  // the link ended without a close frame
    static constexpr int TooBigCode = 1009;    // a message larger than `maxMessageBytes` came

    struct Options {
        /// Time to look the host up, reach the server and finish the handshake (at least a
        /// second); an attempt not open by then fails.
        double connectTimeoutSeconds = 10;
        /// A larger incoming message closes the link with 1009.
        size_t maxMessageBytes = size_t(16) << 20;
    };

    using Opened = Delegate<void()>;
    using Received = Delegate<void(const WebSocketMessage&)>;
    using Closed = Delegate<void(int code, const std::string& reason)>;
    using Failed = Delegate<void(const std::string& error)>;

    /// The handshake completed.
    Opened onOpen;
    Received onMessage;
    /// Once per connection and last: the peer's code and reason, ours after `Close`, or 1006
    /// when the link ended without a close frame (also after a failure to connect).
    Closed onClose;
    /// The connection could not be made (bad address, refused, handshake refused, time-out);
    /// `onClose` with 1006 follows.
    Failed onError;

    WebSocket();
    explicit WebSocket(Options options);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    /// Starts connecting to `ws://host[:port]/path[?query]`. False, with no callbacks, while a
    /// connection is under way; a socket whose `onClose` has come may connect again.
    bool Connect(std::string_view url);
    /// Queues a message; false unless open.
    bool Send(std::string_view data, bool binary = true);
    bool SendText(std::string_view text) { return Send(text, false); }
    /// Sends what was queued, then a close frame with `code` (1000 or 3000 to 4999; others are
    /// sent as 1000) and `reason` (cut to 123 bytes). Before the handshake completes it drops the
    /// attempt instead (1006). Nothing when already closing or closed.
    void Close(int code = 1000, std::string_view reason = {});

    State state() const { return state_; }
    bool isOpen() const { return state_ == State::Open; }

    struct Link;

  private:
    friend struct Link;
    void Deliver(int kind, std::string text, int code, bool binary);
    void Join();
    void LetGo();
    void Expire();

    Options options_;
    State state_ = State::Idle;
    std::shared_ptr<Link> link_;
};
