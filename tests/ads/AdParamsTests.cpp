// Ad parameters: the callbacks waiting for them, the providers' answers and the array form.
#include "AdsTestSupport.h"

#include "ads/params/KivoAdParamsProvider.h"

namespace {

// Adds no SetUp of its own: the manager arrives created but not started, so a test can register
// callbacks or replace the settings before it calls StartAds or InitializeAds.
class AdParamsTest : public AdsTest {};

TEST_F(AdParamsTest, WaitingCallbacksRunOnceOnArrivalAndLateOnesAtOnce) {
    int early = 0, late = 0;
    Lifetime owner;
    KivoAdManager::OnAdParamsReadyCB cb{&owner, [&] { ++early; }};
    ads->RegisterOnAdParamsReadyCB(cb);
    // The same callback goes in twice, yet early ends at 1: a repeated registration must not make
    // it run twice.
    ads->RegisterOnAdParamsReadyCB(cb);
    // Before the parameters arrive the caller's default comes back, and an array is a valid
    // pointer to an empty list, so callers may dereference it.
    EXPECT_EQ(ads->GetAdParamInt("minAdTimeAfterRV", 11), 11);
    EXPECT_TRUE(ads->GetAdParamArray("anything")->empty());
    ads->DoFirstUpdate();
    ads->InitializeAds(true, false);
    // The plug-in's report comes after the start returned, in a later frame.
    EXPECT_EQ(early, 0);
    Frame();
    EXPECT_TRUE(ads->adParamsReceived());
    EXPECT_EQ(early, 1);
    // Registered after the arrival, the callback runs inside the registration call; no Frame is
    // needed.
    ads->RegisterOnAdParamsReadyCB({&owner, [&] { ++late; }});
    EXPECT_EQ(late, 1);
    // A second report runs nobody again but is logged again.
    ads->OnAdParamsReady();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(Events("treasuredata", "AdParamsLoaded").size(), 2u);
}

// The clocks go back an hour while the parameters load: the load took a fifth of a second, not minus
// an hour.
TEST_F(AdParamsTest, TheLoadTimeIsRealTimeAcrossAClockChange) {
    clock_->SetUtcOffset(TimeSpan::FromHours(1));
    ads->DoFirstUpdate();
    ads->InitializeAds(true, false);
    // Local time jumps back an hour while UTC goes on. A difference of local times would give 0.2
    // - 3600 = -3599.8 s.
    clock_->SetUtcOffset(TimeSpan::Zero);
    Frame(0.2f);
    ASSERT_TRUE(ads->adParamsReceived());
    auto loaded = Events("treasuredata", "AdParamsLoaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NEAR(loaded[0]["parameters"].GetDouble("parameter_adParamsLoadTimeSeconds"), 0.2, 0.01);
}

TEST_F(AdParamsTest, ShippedParametersLieUnderTheSettings) {
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey":"Cv4n3Kq9","adParams":{"AdLoadingScreen_MaxDuration":4,"tiers":["x","y"]}})"));
    StartAds();
    Frame();
    EXPECT_EQ(ads->GetAdParamInt("minAdTimeAfterRV", 0), 30);  // the shipped file
    EXPECT_EQ(ads->loadingScreenMaxDurationSeconds, 4);        // the settings win
    EXPECT_EQ(*ads->GetAdParamArray("tiers"), (std::vector<std::string>{"x", "y"}));
    // The answer is empty text and not the passed default, so a caller has to test for empty text
    // as well.
    EXPECT_EQ(ads->GetAdParamString("surveyUrl", "none"), "");
}

TEST_F(AdParamsTest, WithoutTheLibraryTheLightPluginAnswersOnceAndNoAdsShow) {
    PlatformSettings::SetCurrent(PlatformSettings::FromText(
        R"({"saveCipherKey":"Cv4n3Kq9","adParams":{"surveyMinDays":5,"surveyPlatforms":["ios"]}})"));
    int ready = 0;
    Lifetime owner;
    ads->RegisterOnAdParamsReadyCB({&owner, [&] { ++ready; }});
    // The first argument is what differs from StartAds: with false no adController is made, though
    // the parameters still arrive.
    ads->InitializeAds(false, false);
    EXPECT_FALSE(ads->adController);
    EXPECT_EQ(ready, 0);
    // About six frames and not one, so that a second report would be seen as well.
    Run(0.1f);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(ads->GetAdParamInt("surveyMinDays", 3), 5);
    EXPECT_EQ(*ads->GetAdParamArray("surveyPlatforms"), (std::vector<std::string>{"ios"}));
    int noAd = 0;
    // The start and finish callbacks may be null. The refusal reaches the third callback before
    // DisplayAd returns.
    EXPECT_FALSE(ads->DisplayAd(nullptr, nullptr, [&] { ++noAd; }));
    EXPECT_EQ(noAd, 1);
    EXPECT_FALSE(ads->DisplayRewardedVideo(nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(AdParamsTest, ArrayTextsThatAreNotTheWireFormGiveEmptyArrays) {
    using P = KivoAdParamsProvider;
    // Empty text and valid JSON of another shape give an empty array quietly; the FormatException
    // is expected just for text that does not parse.
    EXPECT_TRUE(P::AdParamArrayWrapperStringToArray("").empty());
    EXPECT_TRUE(P::AdParamArrayWrapperStringToArray("[1,2]").empty());
    EXPECT_EQ(P::AdParamArrayWrapperStringToArray(R"({"arraydata":["a","b"]})"), (std::vector<std::string>{"a", "b"}));
    ExpectError("FormatException");
    EXPECT_TRUE(P::AdParamArrayWrapperStringToArray("{oops").empty());
}

TEST_F(AdParamsTest, BuiltInAndDummyProvidersReportReadyWithoutValues) {
    int ready = 0;
    Lifetime owner;
    {
        ExpectErrors missing{"Could not find adparams at path: \"BuiltInAdparams/absent\""};
        KivoBuiltInAdParams absent("absent");
        absent.SetOnAdParamsReadyCB({&owner, [&] { ++ready; }});
        Frame();
        EXPECT_EQ(ready, 1);
        EXPECT_EQ(absent.GetInt("minAdTimeAfterRV", 9), 9);
        EXPECT_FALSE(absent.GetArray("x").has_value());
    }
    KivoBuiltInAdParams shipped("corvane");
    EXPECT_EQ(shipped.GetInt("AdLoadingScreen_MaxDuration", 0), 7);
    // Asked for as text, this key gives the default, although the manager reads it as the integer
    // 30 above.
    EXPECT_EQ(shipped.GetString("minAdTimeAfterRV", "d"), "d");
    KivoDummyAdParams dummy;
    dummy.SetOnAdParamsReadyCB({&owner, [&] { ++ready; }});
    // The dummy provider reports ready inside SetOnAdParamsReadyCB: there is no Frame between the
    // two lines.
    EXPECT_EQ(ready, 2);
    EXPECT_FALSE(dummy.GetArray("x").has_value());
}

}  // namespace
