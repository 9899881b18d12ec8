// The copy of the user's data that the in-process data-rights service writes: everything the data
// folder keeps about the user, the play records of the analytics stand-ins included.
#include <fstream>
#include <sstream>

#include "engine/base/Json.h"
#include "engine/host/Files.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Node.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/DesktopAnalyticsLog.h"
#include "services/local/KivoLocalServices.h"
#include "services/net/KivoNetworkingManager.h"
#include "services/net/ServicesTestSupport.h"

namespace {

using Type = KivoRESTParameter::KivoParameterType;
using Net = KivoNetworkingManager;

class DataCopyTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/content/settings.json");
        std::stringstream text;
        text << in.rdbuf();
        settings = PlatformSettings::FromText(text.str());
        PlatformSettings::SetCurrent(settings);
        Node::Create("net")->AddComponent<Net>();
    }

    /// Asks the service for a copy and answers it, read from the data folder.
    JsonValue Copy() {
        std::optional<KivoRESTResponse> out;
        Net::RESTResponseHandler handler{this, [&out](const KivoRESTResponse& r) { out = r; }};
        std::vector<KivoRESTParameter> body{{"application/json", R"({"identifiers":[]})", Type::UploadData}};
        Net::ExecuteAsyncQuenbyRESTRequest(KivoRESTMethod::POST, settings.service("dataRights"), "/portability",
                                           handler, body, 60);
        EXPECT_TRUE(PumpUntil([&] { return out.has_value(); }));
        if (!out || out->statusCode != KivoHttpStatusCode::OK) return JsonValue();
        std::string page = KivoLocalServices::ResultsPageFile(JsonValue::Parse(out->content)["claimCode"].AsString());
        return JsonValue::Parse(Files::ReadAbsolute(page.substr(std::string("file://").size())).value_or("null"));
    }

    PlatformSettings settings;
};

std::vector<std::string> Field(const JsonValue& records, const char* name) {
    std::vector<std::string> values;
    if (!records.isArray()) return values;
    for (size_t i = 0; i < records.size(); ++i) values.push_back(records[i][name].AsString());
    return values;
}

}  // namespace

TEST_F(DataCopyTest, TheCopyHoldsThePlayRecordsAndThePreferencesBesideTheSavedData) {
    // An older half set aside by the size bound comes first, and a line that does not read is left out.
    ASSERT_TRUE(Files::current()->Write(std::string(DesktopAnalyticsLog::EVENTS_FILE) + ".1",
                                        "{\"service\":\"qnes\",\"event\":\"Start\"}\nnot a record\n"));
    ASSERT_TRUE(DesktopAnalyticsLog::AppendEvent("treasuredata", "Game won", JsonValue::MakeObject()));
    JsonValue crash = JsonValue::MakeObject();
    crash.Set("kind", "log");
    ASSERT_TRUE(DesktopAnalyticsLog::Append(DesktopAnalyticsLog::CRASHES_FILE, crash));
    PreferenceStore::instance().SetInt("UserDataRightsConsentAccepted", 1);
    ASSERT_TRUE(PreferenceStore::instance().Save());

    JsonValue copy = Copy();
    EXPECT_TRUE(copy["savedData"].isObject());
    EXPECT_EQ(Field(copy["events"], "event"), (std::vector<std::string>{"Start", "Game won"}));
    EXPECT_EQ(Field(copy["crashes"], "kind"), (std::vector<std::string>{"log"}));
    EXPECT_EQ(copy["preferences"]["UserDataRightsConsentAccepted"].AsInt(), 1);

    // Without any of them the copy still says so, with empty members.
    DesktopAnalyticsLog::DeleteLogs();
    PreferenceStore::instance().DeleteAll();
    ASSERT_TRUE(PreferenceStore::instance().Save());
    copy = Copy();
    EXPECT_TRUE(copy["events"].isArray());
    EXPECT_EQ(copy["events"].size(), 0u);
    EXPECT_EQ(copy["crashes"].size(), 0u);
    EXPECT_TRUE(copy["preferences"].isObject());
}
