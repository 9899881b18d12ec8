/*
 * Drives the REST client through real transfers to a loopback server and checks what arrives on
 * the wire and what comes back to the caller. Most tests go through Send, which starts a request,
 * pumps the main-thread queue until the callback runs and checks that it ran once. Requests
 * refused before sending are made directly instead, without pumping, to show that their answer
 * comes inside the call. The last groups check text helpers without a server, and an HTTPS
 * transfer that has to fail.
 */
#include "ServicesTestSupport.h"

#include <arpa/inet.h>
#include <signal.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "services/net/KivoNetworkingManager.h"
#include "services/net/KivoNetworkingUtil.h"

namespace {

using Type = KivoRESTParameter::KivoParameterType;
using Net = KivoNetworkingManager;
const std::vector<KivoRESTParameter> NoParameters;

class RestClientTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // A fixed user agent lets the echo tests compare whole replies.
        Net::SetUserAgentSource([] { return std::string("CorvaneTest/1.0"); });
    }

    /// Sends and waits for the single answer; fails the test when none comes.
    KivoRESTResponse Send(KivoRESTMethod method, const std::string& base, const std::string& path,
                          std::vector<KivoRESTParameter> parameters = {}, int timeout = 5) {
        int answers = 0;
        KivoRESTResponse out;
        Net::ExecuteAsyncRESTRequest(method, base, path,
                                     {this,
                                      [&](const KivoRESTResponse& r) {
                                          out = r;
                                          ++answers;
                                      }},
                                     parameters, timeout);
        // The wait is longer than the timeouts most callers pass, so a request that times out
        // still answers within it.
        EXPECT_TRUE(PumpUntil([&] { return answers > 0; }, 15));
        // One more pump after the first answer, so that a second callback already in the queue
        // would be counted by the check below.
        MainThread::RunPending();
        EXPECT_EQ(answers, 1);
        return out;
    }

    LoopbackServer server{[](httplib::Server& s) {
        // Echoes what arrived: the request target, the user agent, a header, the body and its type.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            // The target is the raw request line, still escaped, so the tests see the client's
            // escaping and not the server's decoding of it.
            std::string target = req.target;
            res.set_content(req.method + " " + target + "|" + req.get_header_value("User-Agent") + "|" +
                                req.get_header_value("X-Key") + "|" + req.get_header_value("Content-Type") + "|" +
                                req.body,
                            "text/plain");
        };
        // The pattern also takes /echo/a and the like, which the joining test relies on.
        s.Get(R"(/echo.*)", echo);
        s.Post(R"(/echo.*)", echo);
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Sleeps well past the one-second timeout of the failure test, and long enough for the
            // cancel test to act while the request is still under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            res.set_content("late", "text/plain");
        });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // 12 times 2 to the 20th is 12,582,912 bytes, more than the client accepts.
            res.set_content(std::string(12u << 20, 'x'), "application/octet-stream");
        });
    }};
};

TEST_F(RestClientTest, BaseAndPathAreJoinedWithOneSlash) {
    std::string root = server.Url();
    // The four combinations of slash and no slash at the seam give the same target; an empty path
    // adds no slash at all.
    struct Case {
        std::string base, path, target;
    } cases[] = {
        {root + "/echo/", "/a", "/echo/a"}, {root + "/echo", "a", "/echo/a"}, {root + "/echo/", "a", "/echo/a"},
        {root + "/echo", "/a", "/echo/a"},  {root + "/echo", "", "/echo"},
    };
    for (const auto& c : cases) {
        auto response = Send(KivoRESTMethod::GET, c.base, c.path);
        // The echo separates its parts with bars, so the text before the first one is the method
        // and target.
        EXPECT_EQ(response.content.substr(0, response.content.find('|')), "GET " + c.target)
            << c.base << " + " << c.path;
        EXPECT_EQ(response.targetUrl, root + c.target);
    }
}

TEST_F(RestClientTest, ParametersBecomeEscapedQueryHeadersAndTheLastPostBody) {
    auto get = Send(KivoRESTMethod::GET, server.Url(), "/echo",
                    {{"x", "1 2", Type::QueryString},
                     {"y", "a&b", Type::QueryString},
                     {"n", 7, Type::QueryString},
                     {"X-Key", "k1", Type::HttpHeader},
                     {"user-agent", "Override", Type::HttpHeader},
                     {"text/plain", "ignored", Type::UploadData}});
    // The space becomes %20 and the ampersand inside a value %26, so it does not split the query,
    // while the number is written as plain text. The lowercase user-agent header replaces the
    // default one. The two bars at the end enclose an empty content type, followed by an empty
    // body, as upload data is left out of a GET.
    EXPECT_EQ(get.content, "GET /echo?x=1%202&y=a%26b&n=7|Override|k1||");
    EXPECT_EQ(get.responseStatus, KivoResponseStatus::Completed);
    EXPECT_EQ(get.statusCode, KivoHttpStatusCode::OK);
    // The answer carries the parameters as the caller gave them: the unused upload entry is still
    // there and the values are unescaped.
    ASSERT_EQ(get.requestedParameters.size(), 6u);
    EXPECT_EQ(get.requestedParameters[1].ValueText(), "a&b");

    auto post = Send(KivoRESTMethod::POST, server.Url(), "/echo",
                     {{"text/plain", "first", Type::UploadData}, {"application/json", R"({"a":1})", Type::UploadData}});
    // An upload parameter's name is the content type and its value the body. With two of them the
    // last wins, so the text/plain entry leaves no trace; the empty part in the middle is the
    // X-Key header that was not sent.
    EXPECT_EQ(post.content, R"(POST /echo|CorvaneTest/1.0||application/json|{"a":1})");
}

TEST_F(RestClientTest, FailuresAnswerOnceAsErrorsKeepingTheBody) {
    auto missing = Send(KivoRESTMethod::GET, server.Url(), "/missing");
    EXPECT_EQ(missing.responseStatus, KivoResponseStatus::Error);
    EXPECT_EQ(missing.statusCode, KivoHttpStatusCode::NotFound);
    EXPECT_EQ(missing.content, "no such thing");
    EXPECT_FALSE(missing.errorMessage.empty());

    // One second against a route that takes two and a half: no status line ever arrives, so the
    // status number is 0, unlike the 404 above, which keeps its code and body.
    auto slow = Send(KivoRESTMethod::GET, server.Url(), "/slow", {}, 1);
    EXPECT_EQ(slow.responseStatus, KivoResponseStatus::Error);
    EXPECT_EQ(slow.statusNumber(), 0);

    auto huge = Send(KivoRESTMethod::GET, server.Url(), "/huge");
    EXPECT_EQ(huge.responseStatus, KivoResponseStatus::Error);
    EXPECT_EQ(huge.errorMessage, "Response body too large");
    // What was received before the limit was hit is dropped, not handed over as if it were the
    // whole body.
    EXPECT_TRUE(huge.content.empty());

    // A port nobody listens on (a server object that was only bound would still accept).
    int freePort = 0;
    {
        // With the port left at zero the system picks a free one, getsockname reads which, and
        // closing the socket leaves that number with no listener.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        freePort = ntohs(address.sin_port);
        ::close(fd);
    }
    // The 60-second timeout exceeds the 15 seconds Send waits, so the test passes only if the
    // refused connection itself ends the request.
    auto refused = Send(KivoRESTMethod::GET, "http://127.0.0.1:" + std::to_string(freePort), "/x", {}, 60);
    EXPECT_EQ(refused.responseStatus, KivoResponseStatus::Error);
    EXPECT_EQ(refused.statusNumber(), 0);
    // No transfer may still be counted, including the one that timed out and the one cut off for
    // its size.
    EXPECT_EQ(Http::activeCount(), 0);
}

TEST_F(RestClientTest, AMalformedAddressIsAnsweredAtOnceAndSendsNothing) {
    ExpectError("ExecuteRESTRequestFailed");
    int active = Http::activeCount();
    // In order: empty, no scheme, a scheme other than HTTP, no host, and a raw space in the path.
    for (std::string base : {"", "not a url", "ftp://host", "http://#x", "http://host/a b"}) {
        int answers = 0;
        KivoRESTResponse out;
        auto request = Net::ExecuteRESTRequest(KivoRESTMethod::GET, base, "/p",
                                               {this,
                                                [&](const KivoRESTResponse& r) {
                                                    out = r;
                                                    ++answers;
                                                }},
                                               {{"q", "1", Type::QueryString}}, 60);
        // The caller gets no handle, yet the callback has already run: no queue is pumped before
        // the checks. The message names the path and not the base.
        EXPECT_FALSE(request) << base;
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(out.errorMessage, "There was an exception requesting /p");
        EXPECT_EQ(out.statusCode, KivoHttpStatusCode::Unauthorized);
        EXPECT_EQ(out.responseStatus, KivoResponseStatus::Error);
        EXPECT_EQ(out.requestedParameters.size(), 1u);
    }
    // Compared with the count taken before the loop, this shows that no refused address started a
    // transfer.
    EXPECT_EQ(Http::activeCount(), active);
}

TEST_F(RestClientTest, ACancelledRequestNeverAnswers) {
    int answers = 0;
    auto request = Net::ExecuteRESTRequest(KivoRESTMethod::GET, server.Url(), "/slow",
                                           {this, [&](const KivoRESTResponse&) { ++answers; }}, NoParameters, 60);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->IsPending());
    request->Cancel();
    EXPECT_FALSE(request->IsPending());
    // Cancelling lets go of the underlying transfer at once, while the active count may take a few
    // pumps to fall, hence the wait below.
    EXPECT_FALSE(request->restRequest());
    EXPECT_TRUE(PumpUntil([] { return Http::activeCount() == 0; }));
    // Runs whatever the ended transfer may still have queued, so a late callback would be seen
    // before the final count.
    MainThread::RunPending();
    EXPECT_EQ(answers, 0);
}

TEST_F(RestClientTest, VerbsWithoutTextAreRefused) {
    ExpectError("KivoNetworkingManager - Unable to convert verb: PATCH");
    // DELETE has a text form and passes; PATCH below has none, so it is answered with an error
    // inside the call and no handle is returned.
    EXPECT_EQ(Net::ConvertKivoVerbToEngine(KivoRESTMethod::DELETE), "DELETE");
    int answers = 0;
    auto request = Net::ExecuteRESTRequest(KivoRESTMethod::PATCH, server.Url(), "/echo",
                                           {this,
                                            [&](const KivoRESTResponse& r) {
                                                ++answers;
                                                EXPECT_EQ(r.responseStatus, KivoResponseStatus::Error);
                                            }},
                                           NoParameters, 60);
    EXPECT_FALSE(request);
    EXPECT_EQ(answers, 1);
}

TEST_F(RestClientTest, FileSizeAndFileDownload) {
    std::vector<std::pair<bool, int64_t>> sizes;
    Net::GetFileSize(server.Url("/missing"), 5, {this, [&](bool ok, int64_t n) { sizes.emplace_back(ok, n); }});
    Net::GetFileSize("local://time", 5, {this, [&](bool ok, int64_t n) { sizes.emplace_back(ok, n); }});
    ASSERT_TRUE(PumpUntil([&] { return sizes.size() == 2; }));
    // The two answers may come in either order. False sorts before true, which puts the failed
    // lookup with its size of -1 first.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes[0], std::make_pair(false, int64_t{-1}));
    EXPECT_EQ(sizes[1], std::make_pair(true, int64_t{0}));  // no Content-Length

    std::string path = dataDir() + "/echo.txt";
    std::vector<bool> done;
    Net::DownloadImageUrlToFile(server.Url("/echo"), path, 5, {this, [&](bool ok) { done.push_back(ok); }});
    Net::DownloadImageUrlToFile(server.Url("/missing"), dataDir() + "/no.txt", 5,
                                {this, [&](bool ok) { done.push_back(ok); }});
    ASSERT_TRUE(PumpUntil([&] { return done.size() == 2; }));
    // The downloads finish in either order too, so the successes are counted and the files checked
    // by name: a failed download must not leave a file behind.
    EXPECT_EQ(std::count(done.begin(), done.end(), true), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/no.txt"));
}

TEST(RestTypes, EscapingAndDebugText) {
    EXPECT_EQ(Net::UrlEncode(""), "");
    // The slash is escaped as well, so this suits a single value and not a whole path. The
    // accented letter becomes its two UTF-8 bytes, and the tilde stays as it is.
    EXPECT_EQ(Net::UrlEncode("a b&c/é~"), "a%20b%26c%2F%C3%A9~");
    std::string longText(32767, 'a');
    // The one character to escape sits at the very end, so a long text whose tail was cut off or
    // copied unescaped would fail: 32,766 letters plus three characters are expected.
    longText[32766] = ' ';
    EXPECT_EQ(Net::UrlEncode(longText), std::string(32766, 'a') + "%20");

    auto params = Net::DictionaryToRestParameters({{"b", std::string("2")}, {"a", int64_t{1}}});
    ASSERT_EQ(params.size(), 2u);
    // The pairs keep the order they were given in, b before a, and become query parameters.
    EXPECT_EQ(params[0], KivoRESTParameter("b", "2", Type::QueryString));
    EXPECT_EQ(params[1].ValueText(), "1");
    EXPECT_TRUE(Net::DictionaryToRestParameters({}).empty());

    KivoRESTResponse r;
    r.responseStatus = KivoResponseStatus::Completed;
    r.statusCode = KivoHttpStatusCode::OK;
    r.targetUrl = "http://h/p";
    r.content = "body";
    // With no error message the [Error] line is left out entirely.
    EXPECT_EQ(r.ToString(), "[Response]:Completed\n[Status]:OK\n[URL]:http://h/p\n[Content]:body");
    r.errorMessage = "bad";
    r.responseStatus = KivoResponseStatus::Error;
    // A code without a name is printed as its number.
    r.statusCode = static_cast<KivoHttpStatusCode>(299);
    EXPECT_EQ(r.ToString(), "[Response]:Error\n[Status]:299\n[URL]:http://h/p\n[Error]:bad\n[Content]:body");
}

TEST(RestTypes, SetQueryParameterKeepsOtherPairsAndEscapesTheNewValue) {
    // The first case replaces a in place, keeps b's escaping and the fragment, lowercases the host
    // and drops the default port; 8080 in the second is kept and the new pair goes at the end. A
    // bare host gains a slash before the query. Names are compared decoded, so "a b" finds a%20b.
    // Text that is no address comes back unchanged.
    struct Case {
        const char *url, *name, *value, *expected;
    } cases[] = {
        {"https://Host.example:443/p?a=1&b=x%26y#top", "a", "v&w#+%",
         "https://host.example/p?a=v%26w%23%2B%25&b=x%26y#top"},
        {"http://h:8080/p?a=1", "c", "1,2", "http://h:8080/p?a=1&c=1,2"},
        {"http://h", "q", "a b", "http://h/?q=a%20b"},
        {"http://h/p?a%20b=1&z=2", "a b", "3", "http://h/p?a%20b=3&z=2"},
        {"not a url", "a", "1", "not a url"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KivoNetworkingUtil::SetQueryParameter(c.url, c.name, c.value), c.expected) << c.url;
}

}  // namespace

// An HTTPS server on loopback whose certificate no authority signed: the transfer must refuse it.
TEST_F(RestClientTest, ACertificateThatCannotBeVerifiedFailsTheRequest) {
    TempFolder folder;
    const std::string key = (folder / "key.pem").string(), cert = (folder / "cert.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                             "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl to make a certificate";
    // Port 0 lets the system choose, so the script prints its process id and port once it is
    // bound. The flush is needed because output to a pipe is buffered and the server never exits
    // by itself to empty it.
    const std::string serve =
        "exec python3 -c \"import http.server,ssl,sys,os\n"
        "s=http.server.HTTPServer(('127.0.0.1',0),http.server.SimpleHTTPRequestHandler)\n"
        "c=ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER); c.load_cert_chain('" +
        cert + "','" + key +
        "')\n"
        "s.socket=c.wrap_socket(s.socket,server_side=True)\n"
        "print(os.getpid(),s.server_address[1],flush=True); s.serve_forever()\" 2>/dev/null";
    FILE* server = ::popen(serve.c_str(), "r");
    if (!server) GTEST_SKIP() << "no python3 to serve";
    int pid = 0, port = 0;
    // Blocks until the server has printed its line, so the port is already bound when the request
    // is sent. The shell starts even where python3 is absent; the output then ends without numbers
    // and the test is skipped.
    if (std::fscanf(server, "%d %d", &pid, &port) != 2) {
        ::pclose(server);
        GTEST_SKIP() << "the HTTPS server did not start";
    }
    // The server is stopped by signal before pclose, which waits for the process to end and would
    // otherwise hang.
    auto answer = Send(KivoRESTMethod::GET, "https://127.0.0.1:" + std::to_string(port), "/", {}, 10);
    ::kill(pid, SIGTERM);
    ::pclose(server);
    EXPECT_EQ(answer.responseStatus, KivoResponseStatus::Error);
    EXPECT_EQ(answer.statusNumber(), 0);  // no response was read from it
    // The message must mention the certificate, because a refused connection would also give an
    // error with status 0.
    EXPECT_NE(answer.errorMessage.find("certificate"), std::string::npos) << answer.errorMessage;
    EXPECT_TRUE(answer.content.empty());
}
