// Certificates are verified: a server with a certificate nobody vouches for is refused.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/net/Http.h"
#include "engine/net/MainThread.h"
#include "support/Testing.h"

// Starts a TLS server on loopback with a certificate made on the spot, and expects the engine's
// client to report a TLS error and deliver no body.
TEST(Https, ASelfSignedServerIsRefused) {
    TempFolder dir;
    std::string cert = (dir.path() / "cert.pem").string(), key = (dir.path() / "key.pem").string();
    // The key is written without a passphrase, so the server can load it unattended. The quotes
    // keep paths with spaces whole.
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                      "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl could not make a certificate";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    // Binding before the thread starts makes the port known here.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    MainThread::SetMainThread();
    bool called = false;
    HttpResponse got;
    HttpRequest req;
    req.url = "https://127.0.0.1:" + std::to_string(port) + "/";
    req.timeoutSeconds = 5;
    // The callback writes to locals of this test, so they must live until the request is finished
    // or shut down.
    Http::Send(req, Http::Done::Unowned([&](const HttpResponse& r) {
                   called = true;
                   got = r;
               }));
    // Longer than the request's own 5 seconds, so a stalled request can report its timeout before
    // the loop gives up.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!called && std::chrono::steady_clock::now() < end) {
        MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Stopped and joined before the fatal assertion below: it returns on failure, and destroying a
    // thread still joinable would end the whole program.
    server.stop();
    t.join();
    Http::Shutdown();
    ASSERT_TRUE(called);
    EXPECT_EQ(got.error, HttpError::Tls) << got.errorText;
    EXPECT_TRUE(got.body.empty());
}
