/*
 * Carries the room logic over libwebsockets. Work from callers is queued by Post and run by
 * RunJobs on the service thread, which also handles the socket events in Callback, so rooms and
 * sessions need no lock; the job queue, filled from other threads, has one. A tick thread wakes
 * the service loop about every 10 ms, and each wake-up runs the queued jobs and ticks the rooms.
 * Replies take the opposite path: Deliver queues a packed frame on the session, and the writable
 * callback sends it.
 */
#include "LoopbackRoomServer.h"

#include <libwebsockets.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {
int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
std::string Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "%41" becomes 'A'. A '%' with fewer than two characters after it, as in "%4", is copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}
}  // namespace

struct LoopbackRoomServer::Impl {
    // Lives from ESTABLISHED to CLOSED. Deliver and Close do not touch the socket: libwebsockets
    // wants writes made from the writable callback, so they store what is to go out and ask for
    // that callback.
    struct Session : TavoOnlineStandInRoomServer::Peer {
        lws* wsi = nullptr;
        int link = -1;
        std::deque<std::string> out;
        int closeCode = 0;
        std::string closeReason;
        // 1006 is the WebSocket code for a connection lost without a close frame. It stands unless
        // a close by either side replaces it.
        int peerCloseCode = 1006;
        std::string in;
        void Deliver(const std::string& type, const JsonValue& body) override {
            JsonValue frame = JsonValue::MakeArray();
            frame.Push(type);
            frame.Push(body);
            out.push_back(frame.ToMsgPack());
            lws_callback_on_writable(wsi);
        }
        void Close(int code, const std::string& reason) override {
            closeCode = code;
            closeReason = reason;
            lws_callback_on_writable(wsi);
        }
    };

    TavoOnlineStandInRoomServer rooms{WallMs};
    lws_context* context = nullptr;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread serviceThread, tickThread;
    std::mutex lock;
    std::vector<std::function<void()>> jobs;
    std::map<int, Session*> sessions;

    lws_protocols protocols[2] = {
        {"loopback-room", &Callback, sizeof(Session*), 0, 0, nullptr, 0},
        {nullptr, nullptr, 0, 0, 0, nullptr, 0},
    };

    void Post(std::function<void()> job) {
        {
            std::lock_guard guard(lock);
            jobs.push_back(std::move(job));
        }
        // Makes the waiting service loop raise EVENT_WAIT_CANCELLED, which leads to RunJobs. This
        // is the libwebsockets call meant for use from other threads.
        if (context) lws_cancel_service(context);
    }
    void RunJobs() {
        std::vector<std::function<void()>> now;
        {
            // The lock is held for the swap alone, so a running job can Post another without
            // deadlock; that one waits for the next wake-up.
            std::lock_guard guard(lock);
            now.swap(jobs);
        }
        for (auto& job : now) job();
        rooms.Tick();
    }

    static int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
        auto* self = static_cast<Impl*>(lws_context_user(lws_get_context(wsi)));
        auto** slot = static_cast<Session**>(user);
        switch (reason) {
            case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
                if (self) self->RunJobs();
                break;
            case LWS_CALLBACK_ESTABLISHED: {
                auto* s = new Session;
                // Set before Connect, because Deliver and Close need the socket as soon as the
                // room logic has the session.
                s->wsi = wsi;
                *slot = s;
                char path[256] = {};
                lws_hdr_copy(wsi, path, sizeof path, WSI_TOKEN_GET_URI);
                std::string room = Decode(std::string(path).substr(path[0] == '/' ? 1 : 0));
                std::map<std::string, std::string> args;
                char arg[512];
                for (int i = 0; lws_hdr_copy_fragment(wsi, arg, sizeof arg, WSI_TOKEN_HTTP_URI_ARGS, i) > 0; ++i) {
                    std::string a = arg;
                    size_t eq = a.find('=');
                    // Splits at the first '=' and then decodes the value: "a=b=c" gives key "a"
                    // with value "b=c". Fragments without '=' are skipped, and a key that is
                    // absent reaches Connect as an empty string.
                    if (eq != std::string::npos) args[a.substr(0, eq)] = Decode(a.substr(eq + 1));
                }
                s->link = self->rooms.Connect(s, room, args["entityId"], args["matchId"], args["sessionId"]);
                self->sessions[s->link] = s;
                break;
            }
            case LWS_CALLBACK_RECEIVE: {
                Session& s = **slot;
                if (lws_is_first_fragment(wsi)) s.in.clear();
                s.in.append(static_cast<const char*>(in), len);
                // One message can arrive over several callbacks, so parsing waits until the last
                // fragment has no payload left to come.
                if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) break;
                auto frame = JsonValue::TryParseMsgPack(s.in);
                if (frame && frame->isArray() && frame->size() == 2 && (*frame)[0].isString())
                    self->rooms.Receive(s.link, (*frame)[0].AsString(), (*frame)[1]);
                break;
            }
            case LWS_CALLBACK_SERVER_WRITEABLE: {
                Session& s = **slot;
                // Sends one message per callback and closes when the queue is empty, so frames
                // queued before Close still go out. With two frames waiting, the third callback
                // does the closing.
                if (!s.out.empty()) {
                    std::string data = std::move(s.out.front());
                    s.out.pop_front();
                    std::vector<unsigned char> buffer(LWS_PRE + data.size());
                    // lws_write puts the frame header in the LWS_PRE bytes before the payload, so
                    // that room must exist.
                    std::memcpy(buffer.data() + LWS_PRE, data.data(), data.size());
                    lws_write(wsi, buffer.data() + LWS_PRE, data.size(), LWS_WRITE_BINARY);
                    if (!s.out.empty() || s.closeCode) lws_callback_on_writable(wsi);
                } else if (s.closeCode) {
                    lws_close_reason(wsi, static_cast<lws_close_status>(s.closeCode),
                                     reinterpret_cast<unsigned char*>(s.closeReason.data()), s.closeReason.size());
                    s.peerCloseCode = s.closeCode;
                    return -1;
                }
                break;
            }
            case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE: {
                auto* bytes = static_cast<const unsigned char*>(in);
                // The code leads the close payload, high byte first: 0x03 0xE8 gives 3 * 256 + 232
                // = 1000. With no code in the frame, 1005 stands for "none given".
                if (*slot) (*slot)->peerCloseCode = len >= 2 ? (bytes[0] << 8) | bytes[1] : 1005;
                break;
            }
            case LWS_CALLBACK_CLOSED:
                if (*slot) {
                    self->sessions.erase((*slot)->link);
                    // The room logic hears of the loss while the session still exists; the delete
                    // comes after.
                    self->rooms.Disconnected((*slot)->link, (*slot)->peerCloseCode);
                    delete *slot;
                    *slot = nullptr;
                }
                break;
            default:
                break;
        }
        return 0;
    }
};

LoopbackRoomServer::LoopbackRoomServer() : impl_(std::make_unique<Impl>()) {
    lws_set_log_level(LLL_ERR, nullptr);
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = 0;
    info.iface = "127.0.0.1";
    info.protocols = impl_->protocols;
    info.user = impl_.get();
    info.gid = gid_t(-1);
    info.uid = uid_t(-1);
    impl_->context = lws_create_context(&info);
    // Without a context no thread is started, and ok() reports false.
    if (!impl_->context) return;
    // Port 0 in the settings lets the system choose, so the real port has to be read back here.
    impl_->port = lws_get_vhost_listen_port(lws_get_vhost_by_name(impl_->context, "default"));
    impl_->serviceThread = std::thread([this] {
        while (!impl_->stop) lws_service(impl_->context, 0);
    });
    impl_->tickThread = std::thread([this] {
        while (!impl_->stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lws_cancel_service(impl_->context);
        }
    });
}

LoopbackRoomServer::~LoopbackRoomServer() {
    impl_->stop = true;
    // Order matters: the tick thread uses the context, so it ends first. The service loop is then
    // woken to see the stop flag, and the context is destroyed once neither thread can use it.
    if (impl_->tickThread.joinable()) impl_->tickThread.join();
    if (impl_->context) lws_cancel_service(impl_->context);
    if (impl_->serviceThread.joinable()) impl_->serviceThread.join();
    if (impl_->context) lws_context_destroy(impl_->context);
}

bool LoopbackRoomServer::ok() const { return impl_->context != nullptr; }
std::string LoopbackRoomServer::endpoint() const { return "ws://127.0.0.1:" + std::to_string(impl_->port); }

void LoopbackRoomServer::Run(const std::function<void(TavoOnlineStandInRoomServer&)>& job) {
    std::promise<void> done;
    // Capturing by reference works because Run does not return before the job has finished. Call
    // it from another thread than the server's, which would otherwise wait for itself.
    impl_->Post([&] {
        job(impl_->rooms);
        done.set_value();
    });
    done.get_future().wait();
}

void LoopbackRoomServer::OpenRoom(const std::string& roomId, TavoOnlineStandInRoomServer::Settings settings) {
    Run([&](TavoOnlineStandInRoomServer& rooms) { rooms.OpenRoom(roomId, settings); });
}

JsonValue LoopbackRoomServer::Describe(const std::string& roomId) {
    JsonValue out;
    Run([&](TavoOnlineStandInRoomServer& rooms) { out = rooms.DescribeRoom(roomId); });
    return out;
}

void LoopbackRoomServer::DropSeat(const std::string& roomId, int seat) {
    Run([&](TavoOnlineStandInRoomServer& rooms) {
        int link = rooms.LinkOfSeat(roomId, seat);
        auto it = impl_->sessions.find(link);
        // Shuts the socket down beneath libwebsockets, so no close frame is sent. A seat whose
        // link has no session is left alone.
        if (it != impl_->sessions.end()) ::shutdown(lws_get_socket_fd(it->second->wsi), SHUT_RDWR);
    });
}
