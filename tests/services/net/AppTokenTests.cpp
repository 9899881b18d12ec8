/*
 * Runs the networking manager's app-token path over real loopback HTTP, with one server acting as
 * both identity service and API. A test installs settings through MakeManager, sends with Request,
 * then pumps the main-thread queue until the answers are in. The API echoes the token header it
 * received, so an answer's content tells which refresh supplied the token, while the server's
 * counters tell how many calls reached it. The mode has to be set before the request whose refresh
 * it should shape.
 */
#include <mutex>

#include "ServicesTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Node.h"
#include "platform/PlatformSettings.h"
#include "services/net/KivoNetworkingManager.h"
#include "support/SummerTimeClock.h"

namespace {

using Type = KivoRESTParameter::KivoParameterType;
using Net = KivoNetworkingManager;
using Context = KivoNetworkAppToken::AppTokenContext;

// The mixed case matters: the server signs with the lowercased form, so signatures match only if
// the manager lowercases the secret too.
constexpr const char* kSecret = "S3cret-Identity";

/// An identity service that checks signatures, and an API that echoes the token it was sent.
class IdentityServer {
  public:
    enum class Mode { Good, Expiring, Fails, NotJson, AtTheStartOfTime, RepeatedHour };

    // Atomic because the handlers run on server threads while the test body reads and sets these.
    std::atomic<Mode> mode{Mode::Good};
    std::atomic<int> tokenRequests{0}, badSignatures{0}, apiCalls{0};

    // Declared last because the routes capture this: the mode and counters exist before the server
    // starts, and outlive its thread, which is joined when the server is destroyed.
    LoopbackServer server{[this](httplib::Server& s) {
        s.Get("/id/apptoken", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the mode is looked at, so failed and unreadable replies use up a
            // number too: after tok-1 and tok-2, a 500 still raises the count to 3.
            int n = ++tokenRequests;
            std::string expected = Context::GenerateIdentitySignature(
                Str::ToLowerInvariant(kSecret),
                {req.get_param_value("applicationId"), req.get_param_value("semanticVersion"),
                 req.get_param_value("sharedKey"), req.get_param_value("nonce")});
            // The signature is rebuilt from the query values as they arrived, so a wrongly escaped
            // value shows up here as well. A token request that itself carries the token header
            // also counts as bad.
            if (req.get_param_value("signature") != expected || req.has_header("ApplicationToken")) ++badSignatures;
            switch (mode.load()) {
                case Mode::Good:
                    res.set_content(
                        R"({"token":"tok-)" + std::to_string(n) + R"(","expiresAt":"2024-01-01T13:00:00Z"})",
                        "application/json");
                    break;
                case Mode::Expiring:  // inside the minute of margin
                    res.set_content(
                        R"({"token":"tok-)" + std::to_string(n) + R"(","expiresAt":"2024-01-01T12:00:30Z"})",
                        "application/json");
                    break;
                case Mode::Fails:
                    res.status = 500;
                    break;
                case Mode::NotJson:
                    res.set_content("<html>maintenance</html>", "text/html");
                    break;
                case Mode::RepeatedHour:  // 01:40 the first time round in New York, 7 November 2027
                    res.set_content(
                        R"({"token":"tok-)" + std::to_string(n) + R"(","expiresAt":"2027-11-07T05:40:00Z"})",
                        "application/json");
                    break;
                case Mode::AtTheStartOfTime:  // no minute of margin can be taken off
                    res.set_content(R"({"token":"tok","expiresAt":"0001-01-01T00:00:00Z"})", "application/json");
                    break;
            }
        });
        s.Get("/api/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++apiCalls;
            // Without the header the body is empty, so a request sent with no token cannot pass
            // for one that had it.
            res.set_content(req.get_header_value("ApplicationToken"), "text/plain");
        });
    }};
};

class AppTokenTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        sink_ = Log::AddSink([this](const LogEntry& e) {
            std::lock_guard lock(mutex_);
            everything_ += e.message + "\n";
        });
    }
    void TearDown() override {
        // Removed before the base teardown, so what is logged from there on no longer reaches this
        // fixture's string.
        Log::RemoveSink(sink_);
        ServicesTest::TearDown();
    }

    // Puts the identity settings in place first and then creates the component, so the manager
    // finds them from the start. The server route /id/apptoken comes from tokenAddress ending in
    // /id plus the tokenRequest value. A null secret leaves the secretKey field out altogether
    // instead of writing an empty one. Both arguments are pasted into the JSON unescaped, so they
    // must not contain quotes or backslashes.
    Net* MakeManager(const std::string& tokenAddress, const char* secret) {
        std::string overlay = R"({"services":{"token":")" + tokenAddress +
                              R"("},"identity":{"appID":"Corvane-Desktop",)" +
                              R"("appSharedKey":"Shared","tokenRequest":"/apptoken")" +
                              (secret ? std::string(R"(,"secretKey":")") + secret + "\"" : std::string()) + "}}";
        PlatformSettings::SetCurrent(PlatformSettings::FromText(R"({"saveCipherKey":"Cv8kQ2pZ"})", overlay));
        return Node::Create("net")->AddComponent<Net>();
    }

    struct Answers {
        std::vector<KivoRESTResponse> list;
    };
    // The callback keeps a reference to answers, so a test must wait for the replies it asked for
    // before its Answers goes out of scope.
    void Request(Answers& answers, std::vector<KivoRESTParameter> parameters = {}) {
        Net::ExecuteAsyncQuenbyRESTRequest(KivoRESTMethod::GET, ids.server.Url("/api"), "echo",
                                           {this, [&answers](const KivoRESTResponse& r) { answers.list.push_back(r); }},
                                           parameters, 5);
    }
    std::string logged() {
        std::lock_guard lock(mutex_);
        return everything_;
    }

    IdentityServer ids;

  private:
    int sink_ = 0;
    std::mutex mutex_;
    std::string everything_;
};

TEST_F(AppTokenTest, RequestsInOneFrameShareOneRefreshAndCarryTheTokenFirst) {
    MakeManager(ids.server.Url("/id"), kSecret);
    Answers answers;
    Request(answers, {{"q", "1", Type::QueryString}});
    Request(answers);
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 3; }));
    // All three requests were made before the first pump and wait on the same refresh; one refresh
    // each would give 3 here, and contents other than tok-1.
    EXPECT_EQ(ids.tokenRequests, 1);
    EXPECT_EQ(ids.badSignatures, 0);
    for (const auto& r : answers.list) {
        EXPECT_EQ(r.content, "tok-1");
        ASSERT_FALSE(r.requestedParameters.empty());
        // The token goes in at index 0, ahead of the caller's own parameters.
        EXPECT_EQ(r.requestedParameters[0], KivoRESTParameter("ApplicationToken", "tok-1", Type::HttpHeader));
    }
    // Answers may come in any order; the one with the caller's parameter keeps it after the token.
    int withQuery = 0;
    for (const auto& r : answers.list)
        if (r.requestedParameters.size() == 2 && r.requestedParameters[1].name == "q") ++withQuery;
    EXPECT_EQ(withQuery, 1);

    // A valid cached token: the request leaves inside the call.
    int before = Http::activeCount();
    Request(answers);
    EXPECT_EQ(Http::activeCount(), before + 1);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 4; }));
    EXPECT_EQ(ids.tokenRequests, 1);

    // Tokens and the secret stay out of every log line.
    std::string text = logged();
    EXPECT_EQ(text.find("tok-1"), std::string::npos);
    EXPECT_EQ(text.find(kSecret), std::string::npos);
    // The signature is made with the lowercased secret, so that form must not leak into the log
    // either.
    EXPECT_EQ(Str::ToLowerInvariant(text).find(Str::ToLowerInvariant(kSecret)), std::string::npos);
}

TEST_F(AppTokenTest, ATokenInsideTheMarginIsRefreshedAndAFailedRefreshKeepsTheOldOne) {
    auto* net = MakeManager(ids.server.Url("/id"), kSecret);
    ids.mode = IdentityServer::Mode::Expiring;
    Answers answers;
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 1; }));
    // tok-1 is held by now but ends 30 seconds past the hour, inside the margin, so this request
    // causes a second refresh.
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 2; }));
    EXPECT_EQ(ids.tokenRequests, 2);
    // tok-2 ends inside the margin as well, yet the request that waited for it is sent with it;
    // otherwise a short-lived token would refresh without end.
    EXPECT_EQ(answers.list[1].content, "tok-2");

    // The service fails: the waiting request goes out with the token held before.
    ids.mode = IdentityServer::Mode::Fails;
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 3; }));
    EXPECT_EQ(answers.list[2].content, "tok-2");

    // With none held, the request is answered locally and not sent.
    net->quenbyNetworkAppToken->ClearToken(KivoIdentityServiceEnvironment::DefaultForBuildEnvironment);
    // Read after the earlier requests were answered, so a later rise could only come from the
    // request below.
    int calls = ids.apiCalls;
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 4; }));
    EXPECT_EQ(answers.list[3].errorMessage, "Quenby AppToken is invalid and cannot be refreshed");
    EXPECT_EQ(answers.list[3].statusCode, KivoHttpStatusCode::Unauthorized);
    EXPECT_EQ(answers.list[3].responseStatus, KivoResponseStatus::Error);
    EXPECT_EQ(ids.apiCalls, calls);
}

// A token ending at 01:40 the first time New York's repeated hour runs has run out at 01:10 the
// second time: it is refreshed, not sent on for the half hour the clock faces still give it.
TEST_F(AppTokenTest, ATokenEndingInTheRepeatedHourRunsOutAtItsMoment) {
    // The clock starts at 05:00 UTC, which is 01:00 at four hours behind; at 06:00 UTC the offset
    // becomes five hours and the clock face returns to 01:00.
    auto zone =
        std::make_shared<SummerTimeClock>(DateTime(2027, 11, 7, 5, 0, 0, DateTimeKind::Utc), TimeSpan(-4, 0, 0),
                                          DateTime(2027, 11, 7, 6, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
    Clock::Set(zone);
    MakeManager(ids.server.Url("/id"), kSecret);
    ids.mode = IdentityServer::Mode::RepeatedHour;
    Answers answers;
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 1; }));
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 2; }));
    EXPECT_EQ(ids.tokenRequests, 1) << "still good at 01:00 summer time";
    // 05:00 plus 70 minutes is 06:10 UTC, half an hour past the 05:40 expiry. Comparing local
    // times would set 01:10 against 01:40 and wrongly find the token still good.
    zone->Advance(TimeSpan::FromMinutes(70));  // 01:10 winter time
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 3; }));
    EXPECT_EQ(ids.tokenRequests, 2);
    EXPECT_EQ(answers.list[2].content, "tok-2");
}

TEST_F(AppTokenTest, AReplyThatIsNotJsonClearsTheToken) {
    MakeManager(ids.server.Url("/id"), kSecret);
    ids.mode = IdentityServer::Mode::NotJson;
    Answers answers;
    Request(answers);
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 2; }));
    // Each waiter gets its own answer when the shared refresh yields nothing usable, and the API
    // is not called for either.
    for (const auto& r : answers.list) EXPECT_EQ(r.errorMessage, "Quenby AppToken is invalid and cannot be refreshed");
    EXPECT_EQ(ids.apiCalls, 0);

    // An expiry the clock cannot hold is unreadable too: the waiters still hear back, and the
    // next request starts a new refresh.
    ids.mode = IdentityServer::Mode::AtTheStartOfTime;
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 3; }));
    EXPECT_EQ(answers.list[2].errorMessage, "Quenby AppToken is invalid and cannot be refreshed");
    ids.mode = IdentityServer::Mode::Good;
    Request(answers);
    ASSERT_TRUE(PumpUntil([&] { return answers.list.size() == 4; }));
    // The unreadable replies raised the count too, so the expected token is built from it and is
    // not tok-1.
    EXPECT_EQ(answers.list[3].content, "tok-" + std::to_string(ids.tokenRequests.load()));

    Context context;
    // Each round starts from a held token, so a reply that cannot be read has to empty it, not
    // merely fail to replace it. The first three have a bad expiry, no expiry and no object at
    // all; the last is the readable one, picked out by its 13:00.
    for (const char* reply : {R"({"token":"t","expiresAt":"soon"})", R"({"token":"t"})", "[1]",
                              R"({"token":"t","expiresAt":"2024-01-01T13:00:00Z"})"}) {
        context.currentToken = "old";
        context.InitializeFromJson(reply);
        EXPECT_EQ(context.currentToken.empty(), std::string_view(reply).find("13:00") == std::string_view::npos)
            << reply;
    }
}

TEST_F(AppTokenTest, WithoutAManagerOrASecretNothingIsSent) {
    Answers answers;
    Request(answers);  // no manager
    MakeManager(ids.server.Url("/id"), nullptr);
    Request(answers);  // a real identity service and no secret
    // Nothing is pumped before this check: both refusals must have been delivered inside the
    // calls.
    ASSERT_EQ(answers.list.size(), 2u);
    for (const auto& r : answers.list) {
        EXPECT_EQ(r.errorMessage, "KivoNetworkingManager is not initialized");
        EXPECT_EQ(r.statusCode, KivoHttpStatusCode::Unauthorized);
    }
    EXPECT_FALSE(
        Net::instance()->IsIdentityEnvironmentConfigured(KivoIdentityServiceEnvironment::ProductionEnvironment));
    EXPECT_EQ(ids.tokenRequests, 0);
}

TEST(AppTokenSignature, IsBase64OfTheUtf16Hmac) {
    // A fixed expected value is needed here because the test server checks signatures with this
    // same function, and the two would agree even if the algorithm, encoding or order of parts
    // changed.
    EXPECT_EQ(
        Context::GenerateIdentitySignature("s3cret", {"app", "1.0", "shared", "0f8fad5b-d9cb-469f-a165-70867728950e"}),
        "AaVKHoDwCl2Clv002ACiKcd5JOanrK/8F6QtGDpKZHc=");
    std::string nonce = Context::NewNonce();
    // The length of a GUID in text form: 32 hex digits and four hyphens.
    EXPECT_EQ(nonce.size(), 36u);
    EXPECT_EQ(nonce, Str::ToLowerInvariant(nonce));
    EXPECT_NE(nonce, Context::NewNonce());

    KivoNetworkAppTokenAppIdentityIDs ids;
    ids.SetSecretText("MiXeD");
    // The length is given because the text holds zero bytes: five characters at two bytes each,
    // low byte first, make 10. The bytes keep the case that was set, while secretKey gives the
    // lowercased text.
    EXPECT_EQ(ids.secretKeyBytes(), std::string("M\0i\0X\0e\0D\0", 10));
    EXPECT_EQ(ids.secretKey(), "mixed");
}

}  // namespace
