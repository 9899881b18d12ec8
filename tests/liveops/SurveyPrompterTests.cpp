// The survey prompter's rules over a provider the test sets: how often and to whom a survey is
// offered, when a new one starts the count again, and which addresses it will open.
#include "../core/CoreTestSupport.h"

#include "ads/KivoAdManager.h"
#include "analytics/abtests/KivoABTest.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/scene/Node.h"
#include "liveops/prompts/KivoAdParamsSurveyDataProvider.h"
#include "liveops/prompts/KivoSurveyPrompter.h"

namespace {

// The prompter and the test share one provider object, so a field changed on data after SetUp
// counts at the next attempt without building a new prompter.
class SurveyPrompterTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        data = std::make_shared<KivoStaticSurveyDataProvider>();
        data->surveyUrl = "https://example.net/s";
        data->minDaysBetweenPrompts = 3;
        data->maxSurveyPrompts = 2;
        // With the install time set to now, the gap before the first offer is measured from the
        // install, which is why an attempt at 2.9 days is refused.
        data->currentVersionInstallTime = data->currentTime;
        prompter = std::make_unique<KivoSurveyPrompter>(data);
    }
    void Days(double days) { data->currentTime = data->currentTime + TimeSpan::FromDays(days); }
    bool Attempt() { return prompter->AttemptToShowSurveyPrompt(); }

    std::shared_ptr<KivoStaticSurveyDataProvider> data;
    std::unique_ptr<KivoSurveyPrompter> prompter;
};

TEST_F(SurveyPrompterTest, ASurveyIsOfferedTwiceAtMostAndDaysApart) {
    // The gap is three days: 2.9 falls short and 0.2 more makes 3.1. The offer then restarts the
    // wait, so the same two steps are refused and allowed again.
    Days(2.9);
    EXPECT_FALSE(Attempt());
    Days(0.2);
    EXPECT_TRUE(Attempt());
    Days(2.9);
    EXPECT_FALSE(Attempt());
    Days(0.2);
    EXPECT_TRUE(Attempt());
    // Thirty days clear the gap by far, so the refusal can come only from the limit of two
    // prompts.
    Days(30);
    EXPECT_FALSE(Attempt());
    EXPECT_EQ(prompter->currSurveyTimesPrompted, 2);
}

TEST_F(SurveyPrompterTest, ATakenSurveyEndsUntilANewVersionAndOtherLanguagesAreNeverAsked) {
    Days(5);
    ASSERT_TRUE(Attempt());
    prompter->DebugMarkSurveyAsTaken();
    // Five days also clear the gap, which leaves the taken mark as the reason for the refusal.
    Days(5);
    EXPECT_FALSE(Attempt());
    // No time passes before the next attempt. The new version number alone lifts the taken mark,
    // and the count restarts and reaches 1.
    data->surveyVersion = 2;
    EXPECT_TRUE(Attempt());
    EXPECT_EQ(prompter->currSurveyTimesPrompted, 1);
    data->surveyVersion = 3;
    data->currentLanguage = "German";
    Days(5);
    EXPECT_FALSE(Attempt());
    // The new version was seen, so its count starts again even though nothing was shown.
    EXPECT_EQ(prompter->lastSurveyVersion, 3);
    EXPECT_EQ(prompter->currSurveyTimesPrompted, 0);
}

TEST_F(SurveyPrompterTest, TargetingByVersionUserPlatformAndTests) {
    Days(5);
    // Five days have already passed, so timing permits an offer and the field a row changes
    // decides the outcome.
    struct Case {
        const char* what;
        std::function<void(KivoStaticSurveyDataProvider&)> set;
        bool asked;
    } cases[] = {
        {"other versions only",
         [](auto& d) {
             d.validAppVersions = {"0.9", "2.0"};
         },
         false},
        {"this version", [](auto& d) { d.validAppVersions = {"1.0"}; }, true},
        {"existing users only, a new user",
         [](auto& d) { d.isSurveyForExistingUsersOnly = true, d.isExistingUser = false; }, false},
        {"iOS only", [](auto& d) { d.validPlatforms = {RuntimePlatform::IPhonePlayer}; }, false},
        {"a test nobody is in", [](auto& d) { d.requiredABTestName = "Deal Speed"; }, false},
        {"remote group A with no groups", [](auto& d) { d.requiredFirebaseBucket = "abtest2_bucket"; }, false},
    };
    for (const Case& c : cases) {
        // A copied provider and a new prompter for each row keep one row's targeting and prompt
        // count out of the next.
        auto fresh = std::make_shared<KivoStaticSurveyDataProvider>(*data);
        c.set(*fresh);
        KivoSurveyPrompter p(fresh);
        EXPECT_EQ(p.AttemptToShowSurveyPrompt(), c.asked) << c.what;
    }
}

TEST_F(SurveyPrompterTest, ARemoteGroupPicksItsOwnAddress) {
    // Names and addresses are parallel lists: group B is at index 1 and gets the address at index
    // 1. Group C is not listed, so it is refused and the address stays unset.
    data->requiredFirebaseBucket = "abtest2_bucket";
    data->requiredFirebaseTestNames = {"A", "B"};
    data->firebaseOverrideUrls = {"", "https://example.net/b"};
    struct Case {
        const char* value;
        bool asked;
        std::optional<std::string> address;
    } cases[] = {{"B", true, "https://example.net/b"}, {"A", true, ""}, {"C", false, std::nullopt}};
    for (const Case& c : cases) {
        data->activeFirebaseABTests = {};
        // The other bucket holds B throughout, so a lookup that ignored the bucket's name would
        // wrongly accept the row for C.
        data->activeFirebaseABTests.Set("abtest1_bucket", "B");
        data->activeFirebaseABTests.Set("abtest2_bucket", c.value);
        std::optional<std::string> address;
        // Clearing the count and moving five days on keep the prompt limit and the gap from
        // deciding a row.
        prompter->currSurveyTimesPrompted = 0;
        Days(5);
        EXPECT_EQ(prompter->CanShowSurvey(data->surveyUrl, address), c.asked) << c.value;
        EXPECT_EQ(address, c.address) << c.value;
    }
}

TEST_F(SurveyPrompterTest, OnlyWebAddressesAreOpened) {
    for (const char* url : {"file:///etc/passwd", "mailto:someone@example.net", "javascript:alert(1)", "-x"}) {
        // The taken mark is the evidence here: it is cleared before each address and must still be
        // false after the call.
        prompter->currSurveyTaken = false;
        prompter->ShowSurvey(url);
        EXPECT_FALSE(prompter->currSurveyTaken) << url;
    }
}

TEST_F(SurveyPrompterTest, TheStateSurvivesASaveAndAMissingProviderIsRefused) {
    Days(5);
    ASSERT_TRUE(Attempt());
    KivoDictionaryStorage store;
    prompter->SaveMyData(store);
    KivoSurveyPrompter loaded(data);
    loaded.LoadMyData(store);
    EXPECT_EQ(loaded.lastSurveyUrl, "https://example.net/s");
    EXPECT_EQ(loaded.currSurveyTimesPrompted, 1);
    // The clock has not moved since the prompt, so the loaded prompt time must equal the
    // provider's current time.
    EXPECT_EQ(loaded.lastSurveyPromptTime, data->currentTime);
    EXPECT_THROW(KivoSurveyPrompter(nullptr), ArgumentException);
}

TEST_F(SurveyPrompterTest, TheAdParameterProviderSplitsListsAndKnowsTwoPlatforms) {
    using P = KivoAdParamsSurveyDataProvider;
    // The delimiter is a single brace, so two in a row enclose an empty element, which is kept.
    EXPECT_EQ(P::SplitAtDelimiter("a{{b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(P::SplitAtDelimiter(""), (std::vector<std::string>{""}));
    P provider({}, {});
    EXPECT_EQ(provider.GetSurveyUrl(), "");
    EXPECT_EQ(provider.GetMaxSurveyPrompts(), 2);
    EXPECT_EQ(provider.GetRequiredABTestBucketId(), INT32_MIN);
    EXPECT_EQ(*provider.GetValidPlatforms(),
              (std::vector<RuntimePlatform>{RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}));
}

}  // namespace
