/*
 * Sends requests to services answered inside the process, through the same networking calls a
 * remote server would get, and checks replies, tokens, written copies and failures. SetUp makes
 * the shipped settings current and puts the networking component on a node; tests take service
 * addresses from those settings. Replies arrive later, when the main thread's pending work is run,
 * so tests pump until a callback has filled an optional. Faults are shared by the whole process
 * and set by service name, so they are cleared after each test. The ghost match test calls its
 * service's reply function directly and needs none of this.
 */
#include <fstream>
#include <sstream>

#include "core/env/KivoPlatformStrings.h"
#include "core/player/KivoPlayerIDManager.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "platform/PlatformSettings.h"
#include "services/local/KivoLocalServices.h"
#include "services/net/KivoNetworkingManager.h"
#include "services/net/ServicesTestSupport.h"
#include "weekly/ghosts/KivoGhostMatchesLocalService.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"
#include "weekly/winningdeals/KivoWinningDealsLocalService.h"

namespace {

using Type = KivoRESTParameter::KivoParameterType;
using Net = KivoNetworkingManager;

// The path is built from the source directory fixed at compile time, so the working directory does
// not matter. A file that cannot be opened gives an empty string, not an error here.
std::string ShippedSettingsText() {
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/content/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds an address asset in memory with a single entry, of which only the production value is
// filled in.
Shared<KivoPlatformStrings> Address(const std::string& value) {
    auto strings = Shared<KivoPlatformStrings>(std::make_shared<KivoPlatformStrings>());
    KivoEnvironmentStrings entry;
    entry.productionValue = value;
    strings->values.push_back(entry);
    return strings;
}

/// The shipped settings: every service is answered in the process and nothing goes out.
class LocalServicesTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        settings = PlatformSettings::FromText(ShippedSettingsText());
        PlatformSettings::SetCurrent(settings);
        Node::Create("net")->AddComponent<Net>();
    }
    // Runs even when an ASSERT ended the test early, so a fault set there cannot reach the next
    // test.
    void TearDown() override {
        KivoLocalServices::SetFault("all", KivoLocalServices::Fault::None);
        ServicesTest::TearDown();
    }

    // Sends one request and waits for its answer, which lets tests read as if the call were
    // synchronous. The flag chooses between the call that obtains a token first and the plain one.
    // If no answer comes, the check fails and a default response is returned, so the caller's own
    // checks still run.
    KivoRESTResponse Send(bool withToken, KivoRESTMethod method, const std::string& base, const std::string& path,
                          std::vector<KivoRESTParameter> parameters = {}) {
        // Empty means no answer yet, which a default response could not be told from.
        std::optional<KivoRESTResponse> out;
        Net::RESTResponseHandler handler{this, [&out](const KivoRESTResponse& r) { out = r; }};
        if (withToken)
            Net::ExecuteAsyncQuenbyRESTRequest(method, base, path, handler, parameters, 60);
        else
            Net::ExecuteAsyncRESTRequest(method, base, path, handler, parameters, 60);
        // Callers may rely on the handler never running before the call returns, even though the
        // answer is made locally.
        EXPECT_FALSE(out) << "answered inside the call";
        EXPECT_TRUE(PumpUntil([&] { return out.has_value(); }));
        EXPECT_EQ(Http::activeCount(), 0);  // no transfer was ever started
        return out.value_or(KivoRESTResponse{});
    }

    PlatformSettings settings;
};

TEST_F(LocalServicesTest, TheTimeServiceGivesTrustedTime) {
    auto response = Send(false, KivoRESTMethod::GET, settings.service("time"), "");
    EXPECT_EQ(response.responseStatus, KivoResponseStatus::Completed);
    // 19723 days of 86400 seconds make 1704067200, the start of that day; twelve hours add 43200.
    EXPECT_EQ(response.content, "<string>1704110400</string>");  // the test clock: 2024-01-01 12:00 UTC

    // With no address asset the time manager asks the service the settings name.
    auto* time = Node::Create("time")->AddComponent<KivoServerTimeManager>();
    std::optional<bool> heard;
    time->FetchLatestTime({this, [&heard](const DateTime&, bool ok) { heard = ok; }});
    ASSERT_TRUE(PumpUntil([&] { return heard.has_value(); }));
    EXPECT_TRUE(*heard);
    EXPECT_TRUE(time->IsServerTimeAvailableAndTrusted());
    // The manager keeps local time, so the expected UTC value is converted too and the check holds
    // in any time zone.
    EXPECT_EQ(time->serverTime(), DateTime(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime());

    // A configured address asset wins over the settings.
    time->baseURL = Address("local://nowhere");
    // Without this the next wait would end at once on the answer to the first fetch.
    heard.reset();
    time->FetchLatestTime({this, [&heard](const DateTime&, bool ok) { heard = ok; }});
    ASSERT_TRUE(PumpUntil([&] { return heard.has_value(); }));
    // The settings still name a working time service, so a failure here proves that the asset's
    // address was the one used.
    EXPECT_FALSE(*heard);
}

TEST_F(LocalServicesTest, DataRightsRequestsNeedAndGetAToken) {
    const std::string base = settings.service("dataRights");
    EXPECT_TRUE(
        Net::instance()->IsIdentityEnvironmentConfigured(KivoIdentityServiceEnvironment::DefaultForBuildEnvironment));
    // The version can be read without a token, while the consent call below is refused without
    // one.
    EXPECT_EQ(Send(false, KivoRESTMethod::GET, base, "/version").statusCode, KivoHttpStatusCode::OK);
    EXPECT_EQ(Send(false, KivoRESTMethod::POST, base, "/consent").statusCode, KivoHttpStatusCode::Unauthorized);

    // One list carries both kinds of parameter: the JSON goes up as the body, the region in the
    // query.
    std::vector<KivoRESTParameter> body{{"application/json", R"({"identifiers":[]})", Type::UploadData},
                                        {"r", "ROW", Type::QueryString}};
    EXPECT_EQ(Send(true, KivoRESTMethod::POST, base, "/consent", body).statusCode, KivoHttpStatusCode::OK);
    auto portability = Send(true, KivoRESTMethod::POST, base, "/portability", body);
    ASSERT_EQ(portability.statusCode, KivoHttpStatusCode::OK);
    auto reply = JsonValue::Parse(portability.content);
    std::string code = reply["claimCode"].AsString();
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(reply["requestStatus"].AsString(), "Completed");
    auto status = Send(true, KivoRESTMethod::GET, base, "/portability/" + code);
    EXPECT_EQ(JsonValue::Parse(status.content)["claimCode"].AsString(), code);
    EXPECT_EQ(JsonValue::Parse(status.content)["requestStatus"].AsString(), "Completed");

    // The copy is a file in the data folder, named by the code, opened from there.
    std::string page = KivoLocalServices::ResultsPageFile(code);
    ASSERT_TRUE(page.starts_with("file://" + KivoLocalServices::ExportFolder() + "/")) << page;
    auto copy = JsonValue::Parse(Files::ReadAbsolute(page.substr(7)).value_or("null"));
    EXPECT_EQ(copy["claimCode"].AsString(), code);
    EXPECT_TRUE(copy["identifiers"].isArray());
    EXPECT_TRUE(copy["savedData"].isObject());
    // A code becomes part of a file name, so one that is empty or holds a path separator must give
    // no page at all; otherwise it could name a file outside the export folder.
    for (const char* foreign : {"../preferences", "a/b", "", "local-1/../../x"})
        EXPECT_EQ(KivoLocalServices::ResultsPageFile(foreign), "") << foreign;
    // A copy that is gone is no longer reported as ready.
    ASSERT_TRUE(Files::current()->Delete(page.substr(7 + Files::current()->root().size() + 1)));
    status = Send(true, KivoRESTMethod::GET, base, "/portability/" + code);
    EXPECT_EQ(JsonValue::Parse(status.content)["requestStatus"].AsString(), "Unknown");
    EXPECT_EQ(Send(true, KivoRESTMethod::POST, base, "/revoke", body).statusCode, KivoHttpStatusCode::OK);
    // An unknown local service answers with a 404 of its own, not with a failed connection.
    EXPECT_EQ(Send(false, KivoRESTMethod::GET, "local://nowhere", "/x").statusCode, KivoHttpStatusCode::NotFound);

    // Deleting the data deletes every copy written of it.
    std::vector<std::string> codes;
    // Two copies are made, so a revoke that removed just one of them would be noticed.
    for (int i = 0; i < 2; ++i)
        codes.push_back(
            JsonValue::Parse(Send(true, KivoRESTMethod::POST, base, "/portability", body).content)["claimCode"]
                .AsString());
    // Both pages must exist first, or the empty results after the revoke would prove nothing.
    for (const std::string& c : codes) ASSERT_NE(KivoLocalServices::ResultsPageFile(c), "") << c;
    EXPECT_EQ(Send(true, KivoRESTMethod::POST, base, "/revoke", body).statusCode, KivoHttpStatusCode::OK);
    for (const std::string& c : codes) {
        EXPECT_EQ(KivoLocalServices::ResultsPageFile(c), "") << c;
        status = Send(true, KivoRESTMethod::GET, base, "/portability/" + c);
        EXPECT_EQ(JsonValue::Parse(status.content)["requestStatus"].AsString(), "Unknown");
    }
    // The folder itself has to go as well, not only the files in it.
    EXPECT_FALSE(Files::current()->Exists("data-rights"));
}

TEST_F(LocalServicesTest, TheAliasServiceAcceptsAnyName) {
    const std::string base = settings.service("alias");
    EXPECT_EQ(Send(false, KivoRESTMethod::GET, base, "/create", {{"a", "Robin", Type::QueryString}}).content, "OK");
    // A blank name is turned down in the body text, which is where this service puts its result.
    EXPECT_EQ(Send(false, KivoRESTMethod::GET, base, "/create", {{"a", " ", Type::QueryString}}).content, "ERR 1");
}

// With no address asset the player-id manager asks the service the settings name, which gives each
// name its own id, the same at every ask, and answers only requests signed with the settings' salt.
// Without it every nickname set ended in "Failed the fetch the player's ID" and ghost matches in the
// network message.
TEST_F(LocalServicesTest, ThePlayerIdServiceGivesEachSignedNameItsOwnId) {
    auto* ids = Node::Create("ids")->AddComponent<KivoPlayerIDManager>();
    ids->hashSalt = settings.salt("playerIdHash");
    // Gives the id, or nothing when the manager reports failure or never calls back. The return
    // type is written out because nullopt and an int32_t would not deduce to one type.
    auto ask = [&](const std::string& name) -> std::optional<int32_t> {
        std::optional<bool> heard;
        ids->GetPlayerIDForUsername(name, {this, [&heard](bool set) { heard = set; }});
        EXPECT_TRUE(PumpUntil([&] { return heard.has_value(); }));
        if (!heard.value_or(false)) return std::nullopt;
        return ids->GetPlayerID();
    };
    const std::optional<int32_t> robin = ask("Robin");
    ASSERT_TRUE(robin);
    EXPECT_GT(*robin, 0);
    // An empty optional never equals a filled one, so a failed second ask fails this check too.
    EXPECT_EQ(ask("Robin"), robin);
    // The escapes put non-ASCII bytes into the name, so the manager and the service must treat
    // them alike for the signature to match.
    const std::optional<int32_t> wren = ask("Wren \xE7\x8E\x8B");
    ASSERT_TRUE(wren);
    EXPECT_NE(*wren, *robin);

    ids->hashSalt = "forged";
    // The expected error has to be announced before the request that logs it.
    ExpectError("bad signature");
    EXPECT_FALSE(ask("Robin"));
    // The id fetched for the previous name must not survive the failed ask.
    EXPECT_FALSE(ids->HasValidPlayerID());
}

TEST_F(LocalServicesTest, TheTokenServiceRefusesABadSignature) {
    auto response = Send(false, KivoRESTMethod::GET, settings.service("token"), "/apptoken",
                         {{"applicationId", "corvane-desktop", Type::QueryString},
                          {"nonce", "n", Type::QueryString},
                          {"signature", "forged", Type::QueryString}});
    EXPECT_EQ(response.statusCode, KivoHttpStatusCode::Unauthorized);
}

// A service made to fail answers as a real one would when it is gone, slow or broken, and answers
// normally again once given back.
TEST_F(LocalServicesTest, AServiceMadeToFailAnswersAsABrokenServerWouldUntilGivenBack) {
    using Fault = KivoLocalServices::Fault;
    const std::string base = settings.service("alias");
    auto send = [&] { return Send(false, KivoRESTMethod::GET, base, "/create", {{"a", "Robin", Type::QueryString}}); };
    // What a fault is set to and what the caller should then see. The value belongs to the fault:
    // here it is the HTTP code for Status, and 0 for the faults that take none.
    struct Case {
        Fault fault;
        double value;
        KivoResponseStatus status;
        int code;
        std::string content;
    };
    // Down has no HTTP code at all, so 0 is expected. Empty and Half still report 200 and
    // Completed, with only the body damaged: Half cuts "OK" to "O". Callers therefore cannot judge
    // an answer by its status alone.
    const Case cases[] = {
        {Fault::Down, 0, KivoResponseStatus::Error, 0, ""},
        {Fault::Status, 503, KivoResponseStatus::Error, 503, R"({"error":"service unavailable"})"},
        {Fault::Empty, 0, KivoResponseStatus::Completed, 200, ""},
        {Fault::Half, 0, KivoResponseStatus::Completed, 200, "O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Nothing is cleared between cases, so setting a fault must replace the one the service
        // already had.
        KivoLocalServices::SetFault("alias", c.fault, c.value);
        KivoRESTResponse response = send();
        EXPECT_EQ(response.responseStatus, c.status);
        EXPECT_EQ(response.statusNumber(), c.code);
        EXPECT_EQ(response.content, c.content);
        // Only the named service is taken away.
        EXPECT_EQ(Send(false, KivoRESTMethod::GET, settings.service("time"), "").responseStatus,
                  KivoResponseStatus::Completed);
    }
    KivoLocalServices::SetFault("alias", Fault::None);
    EXPECT_EQ(send().content, "OK");

    // The "all" name has to reach the alias service without it being named, and clearing it must
    // leave no entry behind.
    KivoLocalServices::SetFault("all", Fault::Down);
    EXPECT_EQ(send().responseStatus, KivoResponseStatus::Error);
    KivoLocalServices::SetFault("all", Fault::None);
    EXPECT_TRUE(KivoLocalServices::Faults().empty());
}

// The clock is moved by hand, so no real waiting is done. Sent at 100, the 10-second answer is
// absent at 109 and there at 110. The 90-second one is cut off by the time-out: nothing at 159, an
// error at 160.
TEST_F(LocalServicesTest, ASlowServiceAnswersLateOrTimesTheRequestOut) {
    using Fault = KivoLocalServices::Fault;
    const std::string base = settings.service("alias");
    for (double seconds : {10.0, 90.0}) {  // the request's time-out is 60 s
        SCOPED_TRACE(seconds);
        KivoLocalServices::SetFault("alias", Fault::Slow, seconds);
        // The clock is set before sending because the delay is counted from this moment.
        Time::BeginFrame(0, 100);
        std::optional<KivoRESTResponse> out;
        Net::ExecuteAsyncRESTRequest(KivoRESTMethod::GET, base, "/create",
                                     {this, [&out](const KivoRESTResponse& r) { out = r; }},
                                     std::vector<KivoRESTParameter>{{"a", "Robin", Type::QueryString}}, 60);
        Time::BeginFrame(0, 100 + std::min(seconds, 60.0) - 1);
        // Several passes at the same instant show that only the clock releases the answer, not the
        // number of passes.
        for (int tick = 0; tick < 5; ++tick) MainThread::RunPending();
        EXPECT_FALSE(out) << "answered before its time";
        Time::BeginFrame(0, 100 + std::min(seconds, 60.0));
        // A single pass at the due time has to be enough, so there is no pumping loop here.
        MainThread::RunPending();
        ASSERT_TRUE(out);
        if (seconds < 60) {
            EXPECT_EQ(out->content, "OK");
        } else {
            EXPECT_EQ(out->responseStatus, KivoResponseStatus::Error);
            EXPECT_EQ(out->errorMessage, "Operation timed out");
        }
    }
    KivoLocalServices::SetFault("all", Fault::None);
    // The hand-set clock is shared state and would otherwise carry over into later tests.
    Time::Reset();
}

TEST(GhostMatchesLocalService, ASeedNearTheLargestIntWrapsIntoTheMatchIdsAndTheirDecks) {
    // The seed is read from the query: ids are ten times it plus the match's place, wrapping at 32 bits.
    for (int seed : {7, 214748365, -214748365}) {
        // Seed 7 gives ids from 70 up. Ten times 214748365 is 2147483650, just over the largest
        // 32-bit int, and wraps to -2147483646. The negative seed wraps the other way, to
        // 2147483646.
        SCOPED_TRACE(seed);
        auto answer = KivoGhostMatchesLocalService::Reply("POST", "request", {{"seed", std::to_string(seed)}});
        ASSERT_EQ(answer.status, 200);
        auto batch = KivoMultiplayerGhostMatches::FromJsonText(answer.body);
        ASSERT_TRUE(batch);
        ASSERT_EQ(batch->matches.size(), size_t(KivoGhostMatchesLocalService::MATCHES_PER_BATCH));
        for (size_t i = 0; i < batch->matches.size(); ++i) {
            // The sum is done unsigned because overflow of a signed int is undefined; the cast
            // back then gives the wrapped value.
            const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(seed) * 10u + uint32_t(i));
            EXPECT_EQ(batch->matches[i]->matchId, id);
            // The deck must follow from the wrapped id, so it can be made again from the id alone.
            EXPECT_EQ(batch->matches[i]->deckString, KivoWinningDealsLocalService::DeckForGame(id));
        }
    }
}

}  // namespace
