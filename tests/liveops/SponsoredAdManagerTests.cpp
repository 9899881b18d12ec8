// The sponsored-ad manager's rules on a manual clock: a campaign's dates and countries, the order in
// which campaign and house ads fill empty slots, the switches from the ad parameters, and every slot
// ending with its callback even when nothing could be shown.
#include "../core/CoreTestSupport.h"

#include "ads/KivoAdManager.h"
#include "ads/banners/KivoInternalAds.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "liveops/sponsoredads/KivoSponsoredAdManager.h"
#include "platform/JavaBridge.h"
#include "support/Testing.h"
#include "support/ui/TestUIManager.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/ads/KivoHouseAdController.h"
#include "ui/views/ads/KivoSponsoredAdController.h"

namespace {

// Fills in the game manager's overrides with inert answers. The logic and settings getters return
// null, so a path exercised here must not dereference them.
class AdsGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(AdsGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    void OnBlockingViewDismissed() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};

}  // namespace

// The unnamed namespace is closed around this line and reopened below, so the macro expands at
// global scope while the class keeps its internal linkage.
REFLECT(AdsGameManager) {}

namespace {

// Returns a reference to one static string, so a test changes the country by plain assignment. The
// value outlives a test, which is why SetUp puts "US" back.
std::string& DeviceCountry() {
    static std::string country = "US";
    return country;
}

// Dates and countries stay as text here. They are judged when a KivoSponsoredAdCampaignInstance is
// built from the definition, so a malformed date can be passed in on purpose.
Shared<KivoSponsoredAdCampaignDefinition> Campaign(int id, std::string start, std::string end, std::string countries) {
    auto d = MakeShared<KivoSponsoredAdCampaignDefinition>();
    d->definitionId = id;
    d->startDateString = std::move(start);
    d->endDateString = std::move(end);
    d->eligibleCountriesCsv = std::move(countries);
    d->prefabPath.setAssetPath("Resources/ui/views/ads/SponsoredAd.prefab");
    return d;
}

class SponsoredAdTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The roots have to point at the source tree before Reload and before the house ad asset
        // and the prefabs below are loaded by path. TearDown puts the relative roots back and
        // reloads again.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        DeviceCountry() = "US";
        auto utils = MakeShared<JavaClass>("com.quenby.kivonativeandroidutils.KivoUtils");
        // The lambda reads DeviceCountry() at each call instead of capturing a value, so a country
        // assigned in mid-test is what the next query returns.
        utils->DefineStatic("GetUserCountryCode", [](const JavaArgs&) { return JavaValue(DeviceCountry()); });
        JavaBridge::RegisterClass(utils);
        Camera::SetScreenSize(540, 960);
        timers = Node::Create("Timers")->AddComponent<KivoTimerManager>();
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node::Create("GameManager")->AddComponent<AdsGameManager>();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<TestUIManager>();
        ads = Node::Create("Ads")->AddComponent<KivoAdManager>();
        auto provider = std::make_unique<KivoBuiltInAdParams>("corvane");
        // The raw pointer is taken before the unique_ptr is moved into the ad manager. It stays
        // usable only as long as that manager keeps this provider.
        params = provider.get();
        params->parameters = JsonValue::MakeObject();
        ads->adParamsProvider = std::move(provider);
        manager = Node::Create("SponsoredAds")->AddComponent<KivoSponsoredAdManager>();
        manager->sponsoredAdCampaignDefinitions = {Campaign(12, "2024-06-01", "2024-06-08", "US,CA")};
        houseAds = MakeShared<KivoInternalAdsConfigs>();
        // All three entries share one asset and differ only by their place in the list, so Slot()
        // tells them apart by index. Three is also the ceiling in the rotation clamp test.
        for (int i = 0; i < 3; ++i) {
            KivoInternalImageAdsConfig ad;
            ad.appName = "Corvane";
            ad.adBaseData = DataAsset::Load<KivoInternalAd>("data/ads/house/TableAd");
            houseAds->ads.push_back(ad);
        }
        // The fixture and the manager share this list, so clearing houseAds->ads later in a test
        // empties what the manager picks from.
        manager->androidInternalAdsConfig = houseAds;
        manager->houseAdPrefabPath.setAssetPath("Resources/ui/views/ads/HouseAd.prefab");
        // Noon on June 4 lies inside the June 1 to June 8 window, so with country "US" the default
        // campaign is eligible unless a test changes one of the two.
        clock_->SetUtcNow(DateTime(2024, 6, 4, 12, 0, 0));
    }
    void TearDown() override {
        // Scene objects go first, while the Java class and resource roots they were set up with
        // are still in place. The base fixture, set up first, is torn down last.
        SceneManager::instance().Reset();
        JavaBridge::Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }
    /// Loads (an empty save), hears the ad parameters and starts.
    void Start(JsonValue values) {
        params->parameters = std::move(values);
        KivoDictionaryStorage empty;
        // An empty store carries no saved active flag, so whatever campaign is active after Start
        // got there by date and country.
        manager->LoadMyData(empty);
        // The parameters are already here, so the first update hears them at once.
        params->OnAdParamsReady();
        manager->DoFirstUpdate();
    }
    // Runs frames of 0.05 s by hand: time first, then timers, tweens and views. clock_ is not set
    // here, so the calendar date stays put however long a test ticks.
    void Tick(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            Time::BeginFrame(0.05f, Time::realtimeSinceStartup() + 0.05f);
            timers->DoUpdate({0.05f, 0.05f});
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
        }
    }
    /// One empty slot: what filled it ("sponsored", "house N" or "nothing"), closed again.
    std::string Slot() {
        // Read before the slot is filled, so the label names the ad that was next in line even if
        // the manager moves its index while showing it.
        const int index = manager->currentHouseAdIndex;
        const int before = ended;
        manager->ShowSponsoredAd([this] { ++ended; });
        std::string what = "nothing";
        // With no ad up both casts give null and the label stays "nothing". The slot must still
        // have called back by the check below.
        if (auto* s = dynamic_cast<KivoSponsoredAdController*>(manager->currentDisplayedAd)) {
            what = "sponsored";
            Tick(0.5f);
            s->OnCloseButtonPressed();
        } else if (auto* h = dynamic_cast<KivoHouseAdController*>(manager->currentDisplayedAd)) {
            what = "house " + std::to_string(index);
            Tick(0.5f);
            h->OnCloseButtonPressed();
        }
        // The extra second lets the closing ad leave and gives a repeated callback time to arrive,
        // so the exact count below catches both a lost ending and a double one.
        Tick(1);
        EXPECT_EQ(ended, before + 1) << what << ": the slot must end once";
        EXPECT_FALSE(manager->currentDisplayedAd);
        return what;
    }
    // The slots run one after another on the same manager, each closed before the next, so the
    // rotation state carries over from one entry to the next.
    std::vector<std::string> Slots(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(Slot());
        return out;
    }

    KivoTimerManager* timers = nullptr;
    KivoTweenManager* tweens = nullptr;
    TestUIManager* ui = nullptr;
    KivoAdManager* ads = nullptr;
    KivoBuiltInAdParams* params = nullptr;
    KivoSponsoredAdManager* manager = nullptr;
    Shared<KivoInternalAdsConfigs> houseAds;
    // Counts slot callbacks over the whole test and is not reset between slots, so checks compare
    // it with a value noted beforehand.
    int ended = 0;
};

TEST_F(SponsoredAdTest, ACampaignRunsFromItsFirstDayToTheStartOfItsLastInItsCountries) {
    // Built straight from a definition, without the manager, so the time and country are plain
    // arguments. Both ends of the window count: June 8 at 00:00:00 is still met and one second
    // later is not. "ca" matches "CA", while an empty country matches nothing.
    KivoSponsoredAdCampaignInstance campaign(Campaign(12, "2024-06-01", "2024-06-08", "US,CA"));
    ASSERT_TRUE(campaign.isInitialized);
    struct Case {
        DateTime when;
        const char* country;
        bool met;
    } cases[] = {
        {DateTime(2024, 5, 31, 23, 59, 59), "US", false},
        {DateTime(2024, 6, 1), "US", true},
        {DateTime(2024, 6, 4, 12, 0, 0), "ca", true},
        {DateTime(2024, 6, 8), "CA", true},
        {DateTime(2024, 6, 8, 0, 0, 1), "US", false},
        {DateTime(2024, 6, 4), "FR", false},
        {DateTime(2024, 6, 4), "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(campaign.AreCampaignConditionsMet(c.when, c.country), c.met) << c.when.ToString() << " " << c.country;

    // The expectation comes before the constructor because that is where the dates are parsed and
    // the error logged. June 4 in "US" would otherwise qualify, so the last check shows that an
    // uninitialized campaign refuses everything.
    ExpectError("Start date or end date format is invalid.");
    KivoSponsoredAdCampaignInstance bad(Campaign(13, "2024-06-01", "06/08/2024", "US"));
    EXPECT_FALSE(bad.isInitialized);
    EXPECT_FALSE(bad.AreCampaignConditionsMet(DateTime(2024, 6, 4), "US"));
}

TEST_F(SponsoredAdTest, TheCampaignActivatesAndEndsByTheDealsDateAndCountryAndItsFlagIsSaved) {
    Start(JsonValue::MakeObject());
    ASSERT_TRUE(manager->GetActiveCampaign());
    // Active with no parameter given, so sponsored ads default on.
    EXPECT_TRUE(manager->sponsoredAdsEnabled());
    EXPECT_FALSE(manager->sponsoredHouseAdsEnabled());
    KivoDictionaryStorage saved;
    manager->SaveMyData(saved);
    // Keys are the campaign id followed by the flag's name. Each default is the opposite of the
    // expected value, so a key that was never written fails the check instead of passing by luck.
    EXPECT_TRUE(saved.GetBool("12IsActive", false));
    EXPECT_FALSE(saved.GetBool("12HasSeenDynamicReward", true));

    manager->SetActiveCampaignRewardStatusSeen();
    EXPECT_TRUE(manager->GetActiveCampaign()->hasSeenDynamicReward);
    DeviceCountry() = "FR";
    // Changing the country has no effect on the active campaign by itself; the evaluation is what
    // drops it. The second round restores "US" and moves to June 9, so there the date alone keeps
    // it inactive.
    manager->EvaluateCampaignActivity();
    EXPECT_FALSE(manager->GetActiveCampaign());
    DeviceCountry() = "US";
    clock_->SetUtcNow(DateTime(2024, 6, 9, 12, 0, 0));
    manager->EvaluateCampaignActivity();
    EXPECT_FALSE(manager->GetActiveCampaign());

    // A saved active flag makes the campaign active again at once after loading.
    manager->LoadMyData(saved);
    EXPECT_TRUE(manager->GetActiveCampaign());
}

TEST_F(SponsoredAdTest, CampaignAndHouseAdsTakeTurnsByTheRotationCount) {
    JsonValue values = JsonValue::MakeObject();
    values.Set("SponsoredHouseAdsEnabled2", true);
    // A count of 2 gives one campaign ad, then house ads 0 and 1, then the campaign again with the
    // index back at 0. Six slots cover two full cycles, and the third house ad is not reached.
    values.Set("HouseAdMaxRotationCount2", 2);
    Start(values);
    EXPECT_EQ(Slots(6),
              (std::vector<std::string>{"sponsored", "house 0", "house 1", "sponsored", "house 0", "house 1"}));

    // -1 runs the whole list between two campaign ads.
    manager->houseAdMaxRotationCount = -1;
    EXPECT_EQ(Slots(5), (std::vector<std::string>{"sponsored", "house 0", "house 1", "house 2", "sponsored"}));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SponsoredAdTest, TheRotationCountIsClampedToTheHouseAds) {
    Start(JsonValue::MakeObject());
    struct Case {
        int given, kept;
    } cases[] = {{9, 3}, {3, 3}, {0, 0}, {-1, -1}, {-5, -1}};
    for (const Case& c : cases) {
        JsonValue values = JsonValue::MakeObject();
        values.Set("HouseAdMaxRotationCount2", c.given);
        params->parameters = values;
        // Called directly so that the manager reads the replaced parameters again; the start above
        // has already used the first set.
        manager->HandleAdParamsReady();
        EXPECT_EQ(manager->houseAdMaxRotationCount, c.kept) << c.given;
    }
}

TEST_F(SponsoredAdTest, WithoutACampaignHouseAdsWrapAtACountOfZeroAndOffTheyEndTheSlotAtOnce) {
    // Replaced before Start, so the only campaign the manager evaluates is for "FR" while the
    // device reports "US", and none becomes active.
    manager->sponsoredAdCampaignDefinitions = {Campaign(12, "2024-06-01", "2024-06-08", "FR")};
    JsonValue values = JsonValue::MakeObject();
    values.Set("SponsoredAdsEnabled2", true);
    values.Set("SponsoredHouseAdsEnabled2", true);
    values.Set("HouseAdMaxRotationCount2", 0);
    Start(values);
    ASSERT_FALSE(manager->GetActiveCampaign());
    // The index never walks past the list.
    EXPECT_EQ(Slots(4), (std::vector<std::string>{"house 0", "house 0", "house 0", "house 0"}));
    EXPECT_EQ(manager->currentHouseAdIndex, 0);
}

TEST_F(SponsoredAdTest, ASlotWithoutTheCampaignAdDoesNotEndCampaignAdsForTheRun) {
    JsonValue values = JsonValue::MakeObject();
    values.Set("SponsoredAdsEnabled2", true);
    // House ads are not switched on here, so two slots in a row both go to the campaign instead of
    // alternating.
    Start(values);
    ASSERT_TRUE(manager->GetActiveCampaign());
    EXPECT_EQ(Slots(2), (std::vector<std::string>{"sponsored", "sponsored"}));
    // The campaign is out of its country for one slot: nothing shows, and the slot ends at once.
    DeviceCountry() = "FR";
    manager->EvaluateCampaignActivity();
    EXPECT_EQ(Slot(), "nothing");
    // A slot that found no campaign leaves the flag set. Were it cleared, the last slot would stay
    // empty although the campaign is active again.
    EXPECT_TRUE(manager->shouldShowSponsoredAd);
    DeviceCountry() = "US";
    manager->EvaluateCampaignActivity();
    EXPECT_EQ(Slot(), "sponsored");
}

// An event that ends while the ad is up clears every view, the ad with it, and its close never comes:
// the slot still ends, once, when the table is clear, so the deal waiting for it goes on.
TEST_F(SponsoredAdTest, AnAdSweptOffTheScreenStillEndsItsSlotOnceTheTableIsClear) {
    JsonValue values = JsonValue::MakeObject();
    values.Set("SponsoredAdsEnabled2", true);
    values.Set("SponsoredHouseAdsEnabled2", true);
    Start(values);
    // The rotation, not the loop variable, picks the ad: the first slot takes the campaign and the
    // second a house ad. The string only labels failures.
    for (const char* kind : {"sponsored", "house"}) {
        SCOPED_TRACE(kind);
        const int before = ended;
        manager->ShowSponsoredAd([this] { ++ended; });
        ASSERT_TRUE(manager->currentDisplayedAd);
        Tick(0.5f);
        // This view reuses the house ad prefab but is made outside the manager, so it merely
        // occupies the screen and is not the slot's ad.
        auto* prompt = ui->InstantiateMultiLayoutUI<KivoHouseAdController>(
            manager->houseAdPrefabPath.LoadFromResources<Template>());
        ASSERT_TRUE(prompt);
        ui->DismissAllViewsImmediately();
        // What took the ad's place goes first.
        ui->ShowView(prompt, {}, {}, true, true, false);
        Tick(1);
        // The ad is already gone, but another view is up, so the slot has to stay open until that
        // one is dismissed too.
        EXPECT_EQ(ended, before);
        ui->DismissView(prompt, {}, {}, true, true, true);
        Tick(1);
        EXPECT_EQ(ended, before + 1);
        EXPECT_FALSE(manager->currentDisplayedAd);
        // One more second of frames would expose a second callback for the same slot.
        Tick(1);
        EXPECT_EQ(ended, before + 1);
    }
}

TEST_F(SponsoredAdTest, AnAdThatCannotBeMadeEndsTheSlotAtOnce) {
    JsonValue values = JsonValue::MakeObject();
    values.Set("SponsoredHouseAdsEnabled2", true);
    Start(values);
    // The path is changed on the definition the active campaign points to, so the next slot meets
    // the missing template.
    manager->GetActiveCampaign()->sponsoredAdCampaignDefinition->prefabPath.setAssetPath(
        "Resources/ui/views/ads/Missing.prefab");
    {
        ExpectErrors logged{"Missing Template \"ui/views/ads/Missing\"", "The sponsored ad's view could not be made"};
        // House ads are on, yet the slot ends empty: a campaign ad that cannot be made is not
        // replaced by a house ad within the same slot.
        EXPECT_EQ(Slot(), "nothing");
    }
    // Sends the next slot to the house ads, whose list is then emptied, so the second failure
    // comes from that branch.
    manager->shouldShowSponsoredAd = false;
    houseAds->ads.clear();
    {
        ExpectErrors logged{"House ads are on with no house ad to show"};
        EXPECT_EQ(Slot(), "nothing");
    }
    // Neither failed slot may leave the ad manager believing that an ad is on screen.
    EXPECT_FALSE(ads->isShowingAd);
}

}  // namespace
