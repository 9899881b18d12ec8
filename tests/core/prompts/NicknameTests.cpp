#include "../CoreTestSupport.h"

#include "core/env/KivoPlatformStrings.h"
#include "core/prompts/KivoNickname.h"
#include "core/prompts/KivoNicknameConfig.h"
#include "core/prompts/KivoNicknameCustomServer.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Regex.h"
#include "services/net/KivoRESTTypes.h"

namespace {

using NicknameTest = CoreTest;

struct Heard {
    int confirmed = 0, errors = 0, duplicates = 0;
};

/// A server client whose three events are counted.
struct CountedServer {
    KivoNicknameCustomServer server;
    Heard heard;
    Lifetime owner;
    CountedServer() {
        server.AddConfirmationMessageReceived({&owner, [this] { ++heard.confirmed; }});
        server.AddErrorMessageReceived({&owner, [this] { ++heard.errors; }});
        server.AddDuplicateResponseReceived({&owner, [this] { ++heard.duplicates; }});
    }
};

TEST_F(NicknameTest, ServiceAnswersMapToTheirEvents) {
    struct Case {
        int status;
        const char* body;
        int confirmed, errors, duplicates;
    };
    const Case cases[] = {
        {200, "ERR D", 0, 0, 1}, {200, "ERR B", 0, 1, 0},
        {200, "ERR 8", 0, 1, 0}, {200, "ERR 9", 1, 0, 0},  // same form, a code not in the list
        {200, "", 1, 0, 0},      {200, "OK", 1, 0, 0},
        {404, "", 0, 1, 0},      {500, "ERR D", 0, 1, 0},
    };
    for (const Case& c : cases) {
        CountedServer s;
        KivoRESTResponse response;
        response.responseStatus = KivoResponseStatus::Completed;
        response.statusCode = static_cast<KivoHttpStatusCode>(c.status);
        response.content = c.body;
        s.server.NicknameResponseHandler(response);
        EXPECT_EQ(s.heard.confirmed, c.confirmed) << c.status << " " << c.body;
        EXPECT_EQ(s.heard.errors, c.errors) << c.status << " " << c.body;
        EXPECT_EQ(s.heard.duplicates, c.duplicates) << c.status << " " << c.body;
    }
}

TEST_F(NicknameTest, AMissingServiceAddressAnswersWithAnErrorAtOnce) {
    CountedServer s;
    EXPECT_FALSE(s.server.UpdateCreateNickname("Robin", "id", nullptr, nullptr));
    EXPECT_EQ(s.heard.errors, 1);

    auto base = DataAsset::Create<KivoPlatformStrings>();
    EXPECT_FALSE(s.server.UpdateCreateNickname("Robin", "id", base.get(), base.get())) << "empty strings";
    EXPECT_EQ(s.heard.errors, 2);
}

TEST_F(NicknameTest, AFreshInstallGetsAnIdThatSurvivesSaveAndLoad) {
    KivoNickname nickname(std::make_unique<KivoNicknameAndroid>());
    KivoDictionaryStorage empty;
    nickname.LoadMyData(empty);
    const std::string id = nickname.nicknameUuid().value_or("");
    EXPECT_TRUE(Regex("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$").IsMatch(id)) << id;
    EXPECT_EQ(nickname.nickname(), ".");
    EXPECT_FALSE(nickname.HasValidNickname());

    // No name chosen: the save holds the id and no name at all, and stays so through a load.
    KivoDictionaryStorage unnamed;
    nickname.SaveMyData(unnamed);
    EXPECT_FALSE(unnamed.HasKey("Nickname"));
    EXPECT_TRUE(unnamed.HasKey("Nickname_UUID"));
    // An empty name, as an older save holds it, is no name and is not written back.
    unnamed.SetString("Nickname", "");
    KivoNickname reloaded(std::make_unique<KivoNicknameAndroid>());
    reloaded.LoadMyData(unnamed);
    EXPECT_EQ(reloaded.nickname(), ".");
    KivoDictionaryStorage resaved;
    reloaded.SaveMyData(resaved);
    EXPECT_FALSE(resaved.HasKey("Nickname"));

    nickname.SetUpdatedNickname("Robin");
    KivoDictionaryStorage store;
    nickname.SaveMyData(store);
    KivoNickname next(std::make_unique<KivoNicknameAndroid>());
    next.LoadMyData(store);
    EXPECT_EQ(next.nicknameUuid(), id);
    EXPECT_EQ(next.nickname(), "Robin");
    EXPECT_TRUE(next.HasValidNickname());
}

TEST_F(NicknameTest, InvalidNamesAreNeverSent) {
    struct Recording : KivoINicknameServer {
        std::vector<std::string> sent;
        void AddConfirmationMessageReceived(const Callback&) override {}
        void RemoveConfirmationMessageReceived(const Callback&) override {}
        void AddErrorMessageReceived(const Callback&) override {}
        void RemoveErrorMessageReceived(const Callback&) override {}
        void AddDuplicateResponseReceived(const Callback&) override {}
        void RemoveDuplicateResponseReceived(const Callback&) override {}
        Shared<KivoRESTRequest> UpdateCreateNickname(const std::string& name, const std::string&,
                                                     const KivoPlatformStrings*, const KivoPlatformStrings*) override {
            sent.push_back(name);
            return {};
        }
    };
    auto server = std::make_unique<Recording>();
    Recording* recording = server.get();
    KivoNickname nickname(std::make_unique<KivoNicknameAndroid>(std::move(server)));
    for (const char* name : {"", ".", "Robin"}) nickname.AttemptNicknameUpdate(name, nullptr, nullptr);
    EXPECT_EQ(recording->sent, std::vector<std::string>{"Robin"});
}

TEST_F(NicknameTest, TheMigrationKindTakesOverTheOtherNameOnce) {
    KivoDictionaryStorage store;
    store.SetString("lastKnownGameCenterNickname", "Robin");
    KivoNicknameGameCenterMigration migration;
    migration.LoadMyData(store);
    EXPECT_EQ(migration.nickname(), "Robin");
    EXPECT_TRUE(migration.hasMigratedNickname);

    migration.SetUpdatedNickname("Sparrow");
    KivoDictionaryStorage saved;
    migration.SaveMyData(saved);
    KivoNicknameGameCenterMigration next;
    next.LoadMyData(saved);
    EXPECT_EQ(next.nickname(), "Sparrow") << "already migrated: the chosen name stays";
}

TEST_F(NicknameTest, CancellingAnswersFailureThenCancellation) {
    std::vector<std::string> calls;
    KivoNicknameConfig::failedCB = [&] { calls.push_back("failed"); };
    KivoNicknameConfig::cancelledCB = [&] { calls.push_back("cancelled"); };
    KivoNicknameConfig::OnNicknameCancelled();
    EXPECT_EQ(calls, (std::vector<std::string>{"failed", "cancelled"}));

    // A reopened dialog (a retry) has no cancel callback: only the failure is heard.
    calls.clear();
    KivoNicknameConfig::cancelledCB = nullptr;
    KivoNicknameConfig::OnNicknameCancelled();
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
}

}  // namespace
