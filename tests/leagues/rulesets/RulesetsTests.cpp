// League rulesets on the game's configuration: off until the remote switch, a default chosen, the
// selection kept across starts, and the reminders' dates and counts.
#include "../LadderFixture.h"
#include "core/time/KivoDateTime.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "game/leagues/CorvaneLeaguesRulesetDefinition.h"
#include "game/leagues/CorvaneLeaguesRulesetManager.h"
#include "game/rules/model/CorvaneModelInputs.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/rulesets/TavoLeaguesRulesetConfiguration.h"
#include "platform/PlatformSettings.h"

namespace {
// Runs the ladder on the game's own content. StartWithRulesets stands for one start of the game:
// calling it again with the same store plays a restart, and what was saved in between is what
// comes back.
class RulesetsTest : public LadderTest {
  protected:
    void SetUp() override {
        LadderTest::SetUp();
        // The roots must be set before the reload, and the reload must come before the first asset
        // is loaded, or the configuration would be looked up in whatever content was there before.
        Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
        ContentLoader::instance().Reload();
        config = DataAsset::Load<TavoLeaguesConfiguration>("data/leagues/LeaguesConfiguration");
    }
    /// The ladder with the game's rulesets, their switch on or off as the remote values say.
    TavoLeaguesRulesetManager& StartWithRulesets(bool switchOn) {
        // A second start removes the ladder of the first. A manager reference returned by an
        // earlier call belongs to that old ladder and should not be used after this.
        if (ladder) DestroyImmediate(&ladder->node());
        Node* n = Node::Create("Leagues");
        // The node stays inactive while the component is added and given its two configurations,
        // so that it first becomes active with both in place.
        n->SetActive(false);
        ladder = n->AddComponent<CorvaneLeaguesManager>();
        ladder->rulesetConfiguration =
            DataAsset::Load<TavoLeaguesRulesetConfiguration>("data/leagues/rulesets/RulesetConfiguration");
        ladder->leaguesConfiguration = config;
        n->SetActive(true);
        // The fixture's store is read here, so anything a test saved to it earlier is loaded as
        // the state of the previous run.
        ladder->LoadMyData(store);
        rulesets().firebaseAppSupportsRulesets = switchOn;
        // Setting the field by hand does not choose a ruleset, so the default is assigned
        // explicitly. It comes after the load, so a saved choice is already known and is kept;
        // with the switch off nothing is assigned.
        if (switchOn) rulesets().AssignDefaultSelectedRulesetIfNeeded();
        return rulesets();
    }
    TavoLeaguesRulesetManager& rulesets() { return *ladder->rulesetManager; }
    Shared<TavoLeaguesRulesetDefinition> Ruleset(const char* id) { return rulesets().GetRulesetDefinitionById(id); }
};
}  // namespace

TEST_F(RulesetsTest, TheGamesRulesetsStayOffUntilTheirSwitchAndThenPlayClassicFirst) {
    TavoLeaguesRulesetManager& off = StartWithRulesets(false);
    off.LoadFirebaseRemoteCallback(true);
    EXPECT_FALSE(ladder->isRulesetCapabilityEnabled());
    EXPECT_EQ(off.selectedRuleset, nullptr);
    // A fresh store shows only what this one save writes. With nothing selected, the key must be
    // absent and not present with an empty value.
    KivoDictionaryStorage written;
    ladder->SaveMyData(written);
    EXPECT_FALSE(written.HasKey(TavoLeaguesRulesetManager::KEY_SELECTED_RULESET_ID));

    TavoLeaguesRulesetManager& on = StartWithRulesets(true);
    EXPECT_TRUE(ladder->isRulesetCapabilityEnabled());
    ASSERT_TRUE(on.GetSelectedRuleset(false));
    EXPECT_EQ(on.GetSelectedRuleset(false)->GetId(), "classic");
    // Selecting the default unlocks it without announcing it.
    EXPECT_EQ(on.GetNumberOfRulesetsUnlockedRecently(), 0);
    // The cast to the game's own type is needed to reach its rules. The score of 5 is checked in
    // the rules and again in the text, so the two cannot drift apart unnoticed.
    auto quick = Ruleset("quick").As<CorvaneLeaguesRulesetDefinition>();
    ASSERT_TRUE(quick);
    auto rules = quick->MakeRules().As<CorvaneModelRules>();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->scoreRequirement, 5);
    EXPECT_EQ(quick->GetRulesLocalized().at(1), "First to 5 points wins");
}

TEST_F(RulesetsTest, AConfigurationWithoutADefaultTakesItsFirstAndAnEmptyOneIsInvalid) {
    auto a = DataAsset::Create<CorvaneLeaguesRulesetDefinition>();
    a->rulesetId = "a";
    auto b = DataAsset::Create<CorvaneLeaguesRulesetDefinition>();
    b->rulesetId = "b";
    // This definition repeats the id of the first one, to show which of two equal ids the lookup
    // keeps.
    auto twin = DataAsset::Create<CorvaneLeaguesRulesetDefinition>();
    twin->rulesetId = "a";
    auto config = DataAsset::Create<TavoLeaguesRulesetConfiguration>();
    config->allRulesetDefinitions = {a, b, twin};
    // The list is filled after the asset is created, so OnEnable is called by hand to work on it.
    // From a, b and twin it takes a as the default, and the id "a" still leads to a.
    config->OnEnable();
    EXPECT_TRUE(config->IsValid());
    EXPECT_EQ(config->defaultRulesetDefinition, a);
    EXPECT_EQ(config->GetRulesetById("a"), a);  // the first of a repeated id wins
    auto empty = DataAsset::Create<TavoLeaguesRulesetConfiguration>();
    // With no definitions there is no first one to fall back on, so the configuration is invalid
    // and its lookup stays empty.
    empty->OnEnable();
    EXPECT_FALSE(empty->IsValid());
    EXPECT_TRUE(empty->rulesetById.empty());
}

TEST_F(RulesetsTest, ASavedChoiceAndItsReminderStateComeBackAtTheNextStart) {
    TavoLeaguesRulesetManager& r = StartWithRulesets(true);
    int heard = 0;
    Lifetime listener;
    // The listener is tied to a Lifetime that is declared before it and lives to the end of the
    // test, as does the counter it captures.
    r.onSelectedRulesetChanged.Add(Delegate<void()>(&listener, [&] { ++heard; }));
    r.OnSaveRuleset(true, Ruleset("quick"));  // closed: nothing chosen
    EXPECT_EQ(r.GetSelectedRuleset(false)->GetId(), "classic");
    r.OnSaveRuleset(false, Ruleset("quick"));
    // The count covers both calls above: two notifications are heard although the selection
    // changed only once, from classic to quick. A listener must not take a notification as proof
    // of a new choice.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(r.GetSelectedRuleset(false)->GetId(), "quick");
    // One loss is enough to tell a restored count from a fresh one, since a new choice starts at
    // zero.
    r.IncrementLossesInCurrentRuleset();
    ladder->SaveMyData(store);
    // Neither reminder date was ever set, so neither is written.
    EXPECT_FALSE(store.HasKey(TavoLeaguesRulesetManager::KEY_RECENTLY_UNLOCKED_RULESET_DATE));

    // This second start reads the store saved above. From here on only the new manager may be
    // used.
    TavoLeaguesRulesetManager& again = StartWithRulesets(true);
    EXPECT_EQ(again.GetSelectedRuleset(false)->GetId(), "quick");
    EXPECT_EQ(again.countLossesInCurrentRuleset, 1);
    ASSERT_TRUE(again.lastSwitchedToRulesetForReminder);
    EXPECT_EQ(again.lastSwitchedToRulesetForReminder->GetId(), "quick");
    EXPECT_FALSE(Ruleset("quick")->IsLocked());
}

// Remote values read before their activation answer the switch's default, off; the choice saved on an
// earlier run must still be there once the switch reads on.
TEST_F(RulesetsTest, AChoiceDroppedWhileTheSwitchReadsOffComesBackWhenItReadsOn) {
    // This is the earlier run, with the switch on: it leaves "quick" in the store for the start
    // below.
    StartWithRulesets(true).OnSaveRuleset(false, Ruleset("quick"));
    ladder->SaveMyData(store);

    // The settings are shared by the whole process, so a copy is kept to put back before the test
    // ends.
    const PlatformSettings before = PlatformSettings::current();
    // Replaces the whole settings with a text in which the ruleset switch reads on or off, so that
    // the manager meets it through its normal remote read.
    auto switchReads = [](bool on) {
        PlatformSettings::SetCurrent(PlatformSettings::FromText(
            std::string(R"({"saveCipherKey":"Cv8kQ2pZ","remoteConfig":{"leagues_ruleset_enabled":)") +
            (on ? "true" : "false") + "}}"));
    };
    TavoLeaguesRulesetManager& again = StartWithRulesets(false);
    switchReads(false);
    // The argument is true while the value reads off, and false in the later call while it reads
    // on. The selection follows the value read, not the argument.
    again.LoadFirebaseRemoteCallback(true);
    EXPECT_EQ(again.GetSelectedRuleset(false), nullptr) << "off, nothing is selected";
    switchReads(true);
    again.LoadFirebaseRemoteCallback(false);
    // Restored before the ASSERT below, because a failed ASSERT leaves the test at once and would
    // carry the changed settings into later tests.
    PlatformSettings::SetCurrent(before);
    ASSERT_TRUE(again.GetSelectedRuleset(false));
    EXPECT_EQ(again.GetSelectedRuleset(false)->GetId(), "quick");
    // The choice must also be written again by the next save; otherwise it would be back in memory
    // but lost at the following start.
    KivoDictionaryStorage written;
    ladder->SaveMyData(written);
    EXPECT_EQ(written.GetString(TavoLeaguesRulesetManager::KEY_SELECTED_RULESET_ID, ""), "quick");
}

TEST_F(RulesetsTest, AHigherTierUnlocksMarathonAsNewsAndThreeLossesSuggestSwitchingBackOnce) {
    TavoLeaguesRulesetManager& r = StartWithRulesets(true);
    EXPECT_TRUE(Ruleset("marathon")->IsLocked());
    // A search from the end that may only match at position 0 is a test for how the text begins,
    // so the tier named after it is left free.
    EXPECT_EQ(Ruleset("marathon")->GetUnlockTextAsDescription().rfind("Unlocks at ", 0), 0u);
    ladder->humanPlayerCurrentLeagueTier = 5;
    // The raised tier is noticed during an update, so one frame of a sixtieth of a second is run
    // before the lock is read.
    ladder->DoUpdate(KivoTimeVals{1.0f / 60, 1.0f / 60});
    EXPECT_FALSE(Ruleset("marathon")->IsLocked());
    EXPECT_EQ(r.GetNumberOfRulesetsUnlockedRecently(), 1);
    EXPECT_EQ(r.GetRecentlyUnlockedRuleset(), Ruleset("marathon"));
    EXPECT_TRUE(r.hasUnlockedRulesetRecently);
    // The minimum date stands for a reminder never set and must not count as long ago. With a
    // limit of 3 days, now is too early and 4 days ago is late enough.
    EXPECT_FALSE(TavoLeaguesRulesetManager::HasTimePassedForReminder(DateTime::MinValue, 3));
    EXPECT_FALSE(TavoLeaguesRulesetManager::HasTimePassedForReminder(KivoDateTime::Now(), 3));
    EXPECT_TRUE(TavoLeaguesRulesetManager::HasTimePassedForReminder(KivoDateTime::Now() - TimeSpan::FromDays(4), 3));

    r.OnSaveRuleset(false, Ruleset("marathon"));
    EXPECT_EQ(r.recentlyUnlockedRuleset, nullptr);  // choosing it ends its reminders
    // Counting up to the constant keeps the test at exactly the threshold if that number is
    // changed.
    for (int i = 0; i < TavoLeaguesRulesetManager::COUNT_LOSSES_FOR_SWITCH_REMINDER; ++i) ladder->OnLeaguesGameLost();
    int continued = 0;
    // Without a message box the user is not asked and the hub goes on.
    EXPECT_TRUE(r.AttemptToShowRulesetSwitchReminderPopup([&] { ++continued; }));
    EXPECT_EQ(continued, 1);
    // The first call cleared the loss count, so the second has no reason to remind and returns
    // false.
    EXPECT_FALSE(r.AttemptToShowRulesetSwitchReminderPopup([&] { ++continued; }));
    EXPECT_EQ(r.countLossesInCurrentRuleset, 0);
}
