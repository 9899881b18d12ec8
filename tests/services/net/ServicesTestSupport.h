/*
 * Gives the service tests a live loopback server, a way to wait for main-thread callbacks, and a
 * fixture that ends networking before the core teardown. Callbacks run while PumpUntil ticks the
 * queue, on the test's own thread.
 */
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/CoreTestSupport.h"
#include "engine/net/Http.h"
#include "engine/net/MainThread.h"

/// A loopback HTTP server on a free port, serving on its own thread.
class LoopbackServer {
  public:
    // The port is bound before the thread starts, so Url is valid at once. Waiting for the running
    // state keeps an early stop from coming before the listen loop.
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

/// Ticks the main-thread queue until `done` or a few seconds pass.
template <class F>
bool PumpUntil(F done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Checked first, so a condition already met returns true without running the queue.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class ServicesTest : public CoreTest, public Lifetime {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        MainThread::SetMainThread();
    }
    void TearDown() override {
        // Transfers end first, then the callbacks they queued run, and Clear drops what is left.
        Http::Shutdown();
        MainThread::RunPending();
        MainThread::Clear();
        CoreTest::TearDown();
    }
};
