// The sponsorship prompt's rules on a manual clock: its ad parameters' window and chance, the dates'
// form, the shown flags it keeps, and the prompt's buttons, each of which closes it once.
#include "../core/CoreTestSupport.h"

#include "ads/KivoAdManager.h"
#include "ads/params/KivoAdParamsProvider.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "liveops/sponsorship/KivoSponsorshipManager.h"
#include "liveops/sponsorship/KivoSponsorshipPromptConfig.h"
#include "liveops/sponsorship/KivoSponsorshipPromptController.h"
#include "support/Testing.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

namespace {

// Puts a sponsorship manager with two prompt configs beside an ad manager whose parameters the
// tests edit directly. It creates no UI; the derived view fixture adds that.
class SponsorshipTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        ads = Node::Create("Ads")->AddComponent<KivoAdManager>();
        auto provider = std::make_unique<KivoBuiltInAdParams>("corvane");
        // Kept as a raw pointer because ownership moves to the ad manager two lines below.
        params = provider.get();
        params->parameters = JsonValue::MakeObject();
        ads->adParamsProvider = std::move(provider);
        manager = Node::Create("Sponsorship")->AddComponent<KivoSponsorshipManager>();
        for (const char* id : {"first", "second"}) {
            auto so = MakeShared<KivoSponsorshipPromptConfigSO>();
            // The ID ties a config to its ad parameters and to its saved flag: "first" is looked
            // up as "SponsorshipPromptEnabled_first" and saved as "SponsorshipPromptShown_first".
            so->promptConfig.ID = id;
            so->promptConfig.sponsorshipName = std::string("Sponsor ") + id;
            so->promptConfig.CTAButtonName = "Go";
            so->promptConfig.bottomCloseButtonName = "Later";
            // Loaded by path, so the resource roots must already be set at this point.
            so->promptConfig._promptPrefab = Template::Load("liveops/sponsorship/SponsorshipPrompt");
            manager->sponsorshipPromptConfigs.push_back(so);
        }
    }
    void TearDown() override {
        SceneManager::instance().Reset();
        Resources::SetRoots({"content", "build/content"});
        ContentLoader::instance().Reload();
        CoreTest::TearDown();
    }
    /// Local noon of a day (the clock's offset is zero).
    void Today(int year, int month, int day) { clock_->SetUtcNow(DateTime(year, month, day, 12, 0, 0)); }
    // Switches a prompt on and writes only the values that are not null, which lets a test leave a
    // key out altogether. Keys from an earlier call are not removed.
    void Open(const std::string& id, JsonValue start, JsonValue end, JsonValue chance = {}) {
        params->parameters.Set("SponsorshipPromptEnabled_" + id, true);
        if (!start.isNull()) params->parameters.Set("SponsorshipPromptStartDate_" + id, start);
        if (!end.isNull()) params->parameters.Set("SponsorshipPromptEndDate_" + id, end);
        if (!chance.isNull()) params->parameters.Set("SponsorshipPromptChance_" + id, chance);
    }
    // Returns the manager's own config by reference, so a test that wants to alter one takes a
    // copy first.
    const KivoSponsorshipPromptConfig& Config(size_t i) { return manager->sponsorshipPromptConfigs[i]->promptConfig; }
    bool CanShow(size_t i = 0) { return manager->CanSponsorshipPromptBeShown(Config(i)); }

    KivoAdManager* ads = nullptr;
    KivoBuiltInAdParams* params = nullptr;
    KivoSponsorshipManager* manager = nullptr;
};

TEST_F(SponsorshipTest, APromptRunsFromItsStartDayThroughTheDayBeforeItsEnd) {
    // Midnight is shut out at both ends: June 1 at 0h is not shown but 1h is, and June 7 at 23h is
    // the last hour that passes before June 8 at 0h ends it.
    Open("first", "06/01/2024", "06/08/2024");
    struct Case {
        int month, day, hour;
        bool shown;
    } cases[] = {{5, 31, 23, false}, {6, 1, 0, false}, {6, 1, 1, true},  {6, 4, 12, true},
                 {6, 7, 23, true},   {6, 8, 0, false}, {6, 8, 12, false}};
    for (const Case& c : cases) {
        clock_->SetUtcNow(DateTime(2024, c.month, c.day, c.hour, 0, 0));
        EXPECT_EQ(CanShow(), c.shown) << c.month << "/" << c.day << " " << c.hour << "h";
    }
    // Switched off, it never shows inside its window.
    Today(2024, 6, 4);
    params->parameters.Set("SponsorshipPromptEnabled_first", false);
    EXPECT_FALSE(CanShow());
}

TEST_F(SponsorshipTest, MissingOrUnreadableDatesAndTheChance) {
    ExpectError("The date string is not in the expected format: MM/DD/YYYY. dateString: 2024-06-08");
    ExpectError("The date string is not in the expected format: MM/DD/YYYY. dateString: June 1");
    Today(2024, 6, 4);
    // A date that does not parse becomes DateTime::MinValue. As an end it is long past, so the
    // prompt is refused; as a start it is long past too, so the prompt may run. A missing date
    // refuses at either end.
    struct Case {
        const char* what;
        JsonValue start, end, chance;
        bool shown;
    } cases[] = {
        {"no start", {}, "06/08/2024", {}, false},
        {"no end", "06/01/2024", {}, {}, false},
        {"an end that does not parse", "06/01/2024", "2024-06-08", {}, false},
        {"a start that does not parse is long past", "June 1", "06/08/2024", {}, true},
        {"chance 0", "06/01/2024", "06/08/2024", 0, false},
        {"a negative chance", "06/01/2024", "06/08/2024", -20, false},
        {"a chance above 100", "06/01/2024", "06/08/2024", 250, true},
        {"chance 100", "06/01/2024", "06/08/2024", 100, true},
    };
    for (const Case& c : cases) {
        // Begins each case from empty parameters. Open skips null values, so without this a date
        // or chance from the previous case would still be there.
        params->parameters = JsonValue::MakeObject();
        Open("first", c.start, c.end, c.chance);
        // Several attempts, so a chance that may fail would show it.
        for (int i = 0; i < 20; ++i) ASSERT_EQ(CanShow(), c.shown) << c.what;
    }
}

TEST_F(SponsorshipTest, AChanceBetweenDrawsAnewAtEveryAttempt) {
    Today(2024, 6, 4);
    Open("first", "06/01/2024", "06/08/2024", 50);
    int shown = 0;
    // At 50 percent, 400 draws average 200 with a standard deviation of 10. The bounds of 120 and
    // 280 lie eight deviations away, so a chance failure is negligible, while a single draw reused
    // for every attempt would give 0 or 400.
    for (int i = 0; i < 400; ++i) shown += CanShow() ? 1 : 0;
    EXPECT_GT(shown, 120);
    EXPECT_LT(shown, 280);
}

TEST_F(SponsorshipTest, DatesParseExactlyAtTheStartOfTheirDay) {
    EXPECT_EQ(KivoSponsorshipManager::ConvertDateStringToDateTime("06/08/2024"), DateTime(2024, 6, 8));
    // Month and day need two digits, the month must exist and the separators must be slashes. Each
    // bad form logs an error and yields DateTime::MinValue instead of throwing.
    for (const char* bad : {"6/8/2024", "13/01/2024", "2024-06-08"}) {
        ExpectErrors logged(std::string("dateString: ") + bad);
        EXPECT_EQ(KivoSponsorshipManager::ConvertDateStringToDateTime(bad), DateTime::MinValue) << bad;
    }
}

TEST_F(SponsorshipTest, AShownPromptStaysShownAcrossASaveAndForgetsPromptsNoLongerConfigured) {
    Today(2024, 6, 4);
    Open("first", "06/01/2024", "06/08/2024");
    KivoDictionaryStorage store;
    // Plants a saved flag for an id that no config uses. Loading keeps entries for the two
    // configured ids only, so the next save no longer carries it.
    store.SetBool("SponsorshipPromptShown_retired", true);
    manager->LoadMyData(store);
    EXPECT_EQ(manager->sponsorshipPromptsShownStatus.size(), 2u);
    EXPECT_FALSE(manager->sponsorshipPromptsShownStatus.count("retired"));
    ASSERT_TRUE(CanShow());
    // Marking the prompt as shown blocks it although its date window is still open.
    manager->HandleSponsorshipPromptShown(Config(0));
    EXPECT_FALSE(CanShow());

    KivoDictionaryStorage saved;
    manager->SaveMyData(saved);
    EXPECT_TRUE(saved.GetBool("SponsorshipPromptShown_first", false));
    EXPECT_TRUE(saved.HasKey("SponsorshipPromptShown_second"));
    // The default is true, so this passes only if false was really written for the prompt that was
    // not shown.
    EXPECT_FALSE(saved.GetBool("SponsorshipPromptShown_second", true));
    EXPECT_FALSE(saved.HasKey("SponsorshipPromptShown_retired"));
    // Emptied first, so the refusal after loading can come only from the saved flag.
    manager->sponsorshipPromptsShownStatus.clear();
    manager->LoadMyData(saved);
    EXPECT_FALSE(CanShow());
}

class SponsorshipPromptViewTest : public SponsorshipTest {
  protected:
    void SetUp() override {
        // The base fixture runs first because it sets the resource roots and creates the manager
        // that these tests show prompts through.
        SponsorshipTest::SetUp();
        Camera::SetScreenSize(540, 960);
        tweens = Node::Create("Tweens")->AddComponent<KivoTweenManager>();
        tweens->DoFirstUpdate();
        Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
        root->AddComponent<Canvas>();
        ui = root->AddComponent<KivoUIManagerBase>();
        // No scene loop runs here, so the first update is called by hand before any view is shown.
        ui->DoFirstUpdate();
    }
    void Tick(float seconds) {
        // The small margin absorbs rounding in the float sum. A total landing just under the
        // target would otherwise add a frame; with it, Tick(1) makes 20 steps.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            tweens->DoUpdate({0.05f, 0.05f});
            ui->DoUpdate({0.05f, 0.05f});
        }
    }
    KivoSponsorshipPromptController* Shown() { return ui->GetShowingUI<KivoSponsorshipPromptController>(); }

    KivoTweenManager* tweens = nullptr;
    KivoUIManagerBase* ui = nullptr;
};

TEST_F(SponsorshipPromptViewTest, EitherButtonClosesThePromptOnceAndItsViewGoes) {
    for (bool cta : {true, false}) {
        // A copy, so that clearing the address leaves the manager's config as it was.
        KivoSponsorshipPromptConfig config = Config(0);
        config.CTAButtonURL.clear();  // nothing to open
        // No dates or switch were set for this prompt, yet it is shown: this call does not apply
        // the window and chance that CanSponsorshipPromptBeShown checks.
        ASSERT_TRUE(manager->ShowSponsorshipPrompt(config));
        // The flag is set as soon as the prompt is shown, before either button is pressed.
        EXPECT_TRUE(manager->sponsorshipPromptsShownStatus["first"]);
        Tick(1);
        KivoSponsorshipPromptController* prompt = Shown();
        ASSERT_TRUE(prompt);
        KivoSponsorshipPromptElements* layout = prompt->currentlyDisplayedElement();
        ASSERT_TRUE(layout);
        KivoTMPButton* button = cta ? layout->ctaButton.get() : layout->closeButton.get();
        ASSERT_TRUE(button);
        button->onClick.Invoke();
        // A second press while it leaves does nothing: dismissal emptied its events.
        EXPECT_TRUE(layout->onCTAButtonPressed.empty());
        EXPECT_TRUE(layout->onCloseButtonPressed.empty());
        button->onClick.Invoke();
        Tick(1);
        EXPECT_FALSE(Shown()) << (cta ? "call to action" : "close");
        EXPECT_FALSE(ui->IsViewDisplayed());
        // Forgets the flag, so the second pass has to set it anew for its own check to hold.
        manager->sponsorshipPromptsShownStatus.clear();
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SponsorshipPromptViewTest, ListenersAreHeldOnceAndAPromptWithoutATemplateIsRefused) {
    ASSERT_TRUE(manager->ShowSponsorshipPrompt(Config(1)));
    Tick(1);
    KivoSponsorshipPromptController* prompt = Shown();
    ASSERT_TRUE(prompt);
    int heard = 0;
    KivoSponsorshipPromptElements::CloseAction action{prompt, [&](const std::string& name) {
                                                          EXPECT_EQ(name, "Later");
                                                          ++heard;
                                                      }};
    prompt->RegisterForCloseButtonPressed(action);
    // The same action is registered twice on purpose. One press then raises the count to 1, not 2,
    // so an equal listener is held once.
    prompt->RegisterForCloseButtonPressed(action);
    prompt->currentlyDisplayedElement()->closeButton->onClick.Invoke();
    EXPECT_EQ(heard, 1);
    // Gives the closed prompt time to leave before the next request.
    Tick(1);

    KivoSponsorshipPromptConfig bare = Config(0);
    bare._promptPrefab = nullptr;
    ExpectError("Sponsorship prompt prefab is null for config first");
    EXPECT_FALSE(manager->ShowSponsorshipPrompt(bare));
    // Only "second" has been shown so far, so a refused prompt must not count as shown. Indexing
    // the map would itself add a false entry if the id were absent.
    EXPECT_FALSE(manager->sponsorshipPromptsShownStatus["first"]);
}

}  // namespace
