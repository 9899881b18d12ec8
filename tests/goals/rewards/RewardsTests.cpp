// Unlockable rewards (channels, expiry, saving) and the visual reward registry (unlocks, badges,
// saved maps, dynamic rewards, restore links).
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/cards/KivoResourceDefinition.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/base/Base64.h"
#include "engine/base/Clock.h"
#include "engine/base/GZip.h"
#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "platform/PlatformSettings.h"
#include "social/avatars/TavoVisualCustomizationReward.h"
#include "support/SummerTimeClock.h"
#include "util/core/KivoUtil.h"

namespace {

// Covers two separate reward systems. The first part drives the unlockable rewards manager through
// a fixture with a manual UTC clock and a listener that records an unlock as the key with a plus
// and an expiry as the key with a minus, so the order and number of events can be compared as
// text. The second part builds visual reward registries as plain local objects and checks how they
// activate options, flag them as unseen, and read saved maps and restore links. In both, a key
// resolves only to a reward whose definition was added. The last test loads the shipped assets.
Shared<TavoAvatarTrophyReward> Trophy(const std::string& key, int priority, bool expires = false) {
    auto reward = DataAsset::Create<TavoAvatarTrophyReward>();
    reward->_rewardKey = key;
    reward->_rewardPriority = priority;
    reward->_doesExpire = expires;
    return reward;
}

// A reward of the channel that allows several at once.
class BadgeReward : public TavoUnlockableReward {
    CORVANE_OBJECT(BadgeReward, TavoUnlockableReward)
  public:
    // Among several unlocked badges a lower number ranks higher, so 1 comes before 3. The default
    // -1 is no top rank: it falls behind both and wins only while nothing else is unlocked.
    int priority = -1;
    std::string rewardChannel() const override { return "Badges"; }
    int rewardPriority() const override { return priority; }
};
REFLECT(BadgeReward) {}

Shared<BadgeReward> Badge(const std::string& key, int priority) {
    auto reward = MakeShared<BadgeReward>();
    reward->_rewardKey = key;
    reward->priority = priority;
    return reward;
}

class UnlockableRewardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticReset::RunAll();
        clock = std::make_shared<ManualClock>(DateTime(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc));
        Clock::Set(clock);
        manager = Node::Create("rewards")->AddComponent<TavoUnlockableRewardsManager>();
        manager->onRewardUnlockedOrExpired.Subscribe(
            Delegate<void(TavoUnlockableReward*, bool)>::Unowned([this](TavoUnlockableReward* r, bool unlocked) {
                events.push_back(r->rewardKey() + (unlocked ? "+" : "-"));
            }));
    }
    void TearDown() override {
        Clock::Set(nullptr);
        StaticReset::RunAll();
    }
    std::shared_ptr<ManualClock> clock;
    TavoUnlockableRewardsManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(UnlockableRewardsTest, AOneRewardChannelKeepsTheLastUnlockAndSeveralRankByPriority) {
    auto gold = Trophy("gold", 2), silver = Trophy("silver", 0);
    manager->AddRewardDefinitions({gold, silver, Badge("b-none", -1), Badge("b3", 3), Badge("b1", 1)});
    const DateTime never = DateTime::MinValue;
    manager->UnlockReward("gold", never);
    // Both trophies share a channel that holds one reward, so the later unlock displaces gold
    // whatever the priorities. No event is sent for the displaced reward, as the list at the end
    // shows.
    manager->UnlockReward("silver", never);
    EXPECT_FALSE(manager->IsRewardUnlocked("gold"));
    EXPECT_EQ(manager->GetUnlockedRewardForChannel<TavoAvatarTrophyReward>("TavoAvatarTrophy"), silver);

    manager->UnlockReward("b-none", never);
    EXPECT_EQ(manager->GetUnlockedRewardForChannel("Badges", nullptr)->rewardKey(), "b-none");
    manager->UnlockReward("b3", never);
    manager->UnlockReward("b1", never);
    EXPECT_EQ(manager->GetUnlockedRewardForChannel("Badges", nullptr)->rewardKey(), "b1");
    EXPECT_EQ(manager->GetAllUnlockedRewardsForChannel("Badges").size(), 3u);
    EXPECT_EQ(manager->GetUnlockedRewardForChannel("Badges", &TavoAvatarTrophyReward::StaticType()), nullptr);
    EXPECT_TRUE(manager->GetAllUnlockedRewardsForChannel("nothing").empty());
    EXPECT_EQ(manager->GetUnlockedRewardForChannel("nothing", nullptr), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"gold+", "silver+", "b-none+", "b3+", "b1+"}));
    // The second argument names the one reward to keep, so two of the three badges are removed.
    EXPECT_EQ(manager->RemoveAllRewardsForChannel("Badges", "b3"), 2);
}

TEST_F(UnlockableRewardsTest, RewardsExpireAtTheNextCheckWithBothEventsAndCanBeExtended) {
    auto timed = Trophy("timed", 1, true);
    manager->AddRewardDefinitions({timed});
    // DateTime::MinValue stands for no expiry time. A reward that expires does not accept it and
    // stays locked, without an event.
    manager->UnlockReward("timed", DateTime::MinValue);
    EXPECT_FALSE(manager->IsRewardUnlocked("timed")) << "an expiring reward needs an expiry time";

    manager->UnlockReward("timed", clock->UtcNow().AddHours(1));
    // The second unlock moves the expiry from 13:00 to 15:00. The update at 14:00 therefore keeps
    // the reward, which the first time alone would have ended.
    manager->UnlockReward("timed", clock->UtcNow().AddHours(3));
    EXPECT_EQ(events, (std::vector<std::string>{"timed+"})) << "extending sends no event";
    clock->SetUtcNow(clock->UtcNow().AddHours(2));
    manager->DoUpdate({1.0f, 1.0f});
    EXPECT_TRUE(manager->IsRewardUnlocked("timed"));
    clock->SetUtcNow(clock->UtcNow().AddHours(2));
    // It is 16:00 and the reward is overdue, but half a second is too short to trigger the check.
    // The event count has to be read before the query below, because the query itself runs the
    // check and sends the event.
    manager->DoUpdate({0.5f, 0.5f});
    EXPECT_EQ(events.size(), 1u) << "checked only once a second of real time";
    EXPECT_FALSE(manager->IsRewardUnlocked("timed")) << "a query runs the check at once";
    EXPECT_EQ(events, (std::vector<std::string>{"timed+", "timed-"}));
}

TEST_F(UnlockableRewardsTest, ServerTimeIsLocalAndIsConvertedBeforeItIsCompared) {
    // At 12:00 UTC the local time is 17:00, while the reward expires at 14:00 UTC. Comparing the
    // two without conversion would end it at once.
    clock->SetUtcOffset(TimeSpan::FromHours(5));
    auto* time = Node::Create("time")->AddComponent<KivoServerTimeManager>();
    time->setLastRequestSucceeded(true);
    auto timed = Trophy("server", 1, true);
    timed->usesServerTime = true;
    manager->AddRewardDefinitions({timed});
    manager->UnlockReward("server", clock->UtcNow().AddHours(2));
    EXPECT_TRUE(manager->IsRewardUnlocked("server")) << "five hours of zone offset must not expire it";
    time->setLastRequestSucceeded(false);
    // 15:00 UTC is past the 14:00 expiry, so only the failed server request keeps the reward
    // unlocked.
    clock->SetUtcNow(clock->UtcNow().AddHours(3));
    EXPECT_TRUE(manager->IsRewardUnlocked("server")) << "untrusted server time never expires a reward";
}

// At 01:30 in the hour the clocks go back, first time round in London and second in New York: the
// local time names two moments, and a trophy on the server's clock expires at its own, neither the
// half hour early nor the quarter hour late the other reading gives.
TEST_F(UnlockableRewardsTest, ServerTimeInTheRepeatedHourExpiresAtTheRealMoment) {
    struct Case {
        const char* name;
        std::shared_ptr<SummerTimeClock> zone;
        DateTime expiry;
        bool unlocked;
    } cases[] = {
        {"London, first run", SummerTimeClock::LondonAutumn(DateTime(2027, 10, 31, 0, 30, 0, DateTimeKind::Utc)),
         DateTime(2027, 10, 31, 1, 0, 0, DateTimeKind::Utc), true},
        {"New York, second run",
         std::make_shared<SummerTimeClock>(DateTime(2027, 11, 7, 6, 30, 0, DateTimeKind::Utc), TimeSpan(-4, 0, 0),
                                           DateTime(2027, 11, 7, 6, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0)),
         DateTime(2027, 11, 7, 6, 15, 0, DateTimeKind::Utc), false},
    };
    auto* time = Node::Create("time")->AddComponent<KivoServerTimeManager>();
    time->setLastRequestSucceeded(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::Set(c.zone);
        auto timed = Trophy(c.name, 1, true);
        timed->usesServerTime = true;
        timed->SetExpirationTime(c.expiry);
        // London: 01:30 local is 00:30 UTC, before 01:00, so the trophy is still unlocked; read as
        // the second run it would be 01:30 UTC and expired. New York: 01:30 local is 06:30 UTC,
        // past 06:15; read as the first run it would be 05:30 UTC and still unlocked.
        EXPECT_EQ(timed->isExpired(), !c.unlocked);
    }
}

TEST_F(UnlockableRewardsTest, AListenerThatQueriesDuringExpiryDoesNotDisturbTheWalk) {
    manager->AddRewardDefinitions({Trophy("a", 1, true), Badge("b", 1)});
    auto c = Badge("c", 2);
    c->_doesExpire = true;
    manager->AddRewardDefinitions({c});
    manager->UnlockReward("a", clock->UtcNow().AddSeconds(1));
    manager->UnlockReward("c", clock->UtcNow().AddSeconds(1));
    manager->onRewardUnlockedOrExpired.Subscribe(
        Delegate<void(TavoUnlockableReward*, bool)>::Unowned([this](TavoUnlockableReward*, bool unlocked) {
            // A query runs the expiry check, so this can start a second check while the first is
            // still going through the tracked rewards. Both rewards must still be reached, and
            // each must expire exactly once.
            if (!unlocked) manager->IsRewardUnlocked("c");
        }));
    clock->SetUtcNow(clock->UtcNow().AddSeconds(5));
    manager->CheckForExpiringRewards();
    EXPECT_EQ(events, (std::vector<std::string>{"a+", "c+", "a-", "c-"}));
}

TEST_F(UnlockableRewardsTest, TrackedRewardsSurviveASaveAndUnknownKeysAreDropped) {
    auto timed = Trophy("timed", 1, true);
    manager->AddRewardDefinitions({timed, Badge("b", 1)});
    const DateTime until = clock->UtcNow().AddDays(2);
    manager->UnlockReward("timed", until);
    manager->UnlockReward("b", DateTime::MinValue);
    KivoDictionaryStorage store;
    manager->SaveMyData(store);
    EXPECT_EQ(store.GetString(TavoUnlockableRewardsManager::TRACKED_REWARDS_KEYS_KEY, ""),
              std::string("timed") + char(31) + "b" + char(31));
    // Puts a key with no definition between two known ones, to show that the key behind it is
    // still read.
    store.SetString(TavoUnlockableRewardsManager::TRACKED_REWARDS_KEYS_KEY,
                    std::string("timed") + char(31) + "gone" + char(31) + "b" + char(31));

    // The fixture's manager still exists, so creating another logs this error; the second one can
    // be used nevertheless.
    ExpectErrors second{"Singleton object already exists!"};
    auto* loaded = Node::Create("again")->AddComponent<TavoUnlockableRewardsManager>();
    // The same timed object is registered with both managers. Its expiry is cleared so that the
    // value checked at the end must come from the store.
    timed->expirationTime = DateTime::MinValue;
    loaded->AddRewardDefinitions({timed, Badge("b", 1)});
    loaded->LoadMyData(store);
    EXPECT_TRUE(loaded->IsRewardUnlocked("timed"));
    EXPECT_TRUE(loaded->IsRewardUnlocked("b"));
    EXPECT_EQ(loaded->trackedRewards.count(), 2u);
    EXPECT_EQ(timed->expirationTimeUTC(), until);
}

// ---- the visual reward registry

class OptionReward : public KivoVisualCustomizationReward {
    CORVANE_OBJECT(OptionReward, KivoVisualCustomizationReward)
  public:
    Shared<KivoResourceDefinition> option = MakeShared<KivoResourceDefinition>();
    void SetRewardStatus(bool unlocked) override { option->setIsActive(unlocked); }
    Shared<KivoResourceDefinition> GetCorrespondingCustomizationOption() override { return option; }
};
REFLECT(OptionReward) {}

Shared<OptionReward> Option(const std::string& key, int id) {
    auto reward = MakeShared<OptionReward>();
    reward->_rewardKey = key;
    reward->option->_uniqueId = id;
    return reward;
}

// Builds the code of a restore link: the keys, joined by bars, are gzipped and then Base64
// encoded. Restoring has to undo the two steps in reverse order.
std::string RestoreCode(const std::string& text) { return Base64::Encode(GZip::Compress(text)); }

TEST(VisualRewards, UnlockingBadgesTheOptionAndLockedRewardsStayHidden) {
    StaticReset::RunAll();
    KivoVisualCustomizationUnlockableRewards registry;
    // hat and face share id 42 on purpose, so that flagging one option flags the other.
    auto hat = Option("hat", 42), face = Option("face", 42), back = Option("back", 7);
    // Set before the definitions are loaded, because loading is what applies the stored states to
    // the options.
    registry.unlockableRewards.Set("back", true);
    registry.LoadRewardDefinitions({hat, face, back});
    EXPECT_FALSE(hat->option->IsActive());
    EXPECT_TRUE(back->option->IsActive());
    EXPECT_FALSE(registry.DoesDefinitionNeedToBeSeen(hat->option.get()));
    registry.UnlockReward(*hat);
    EXPECT_TRUE(hat->option->IsActive());
    EXPECT_TRUE(registry.DoesDefinitionNeedToBeSeen(face->option.get())) << "one flag per unique id";
    registry.UpdateRewardNeedsToBeSeenStatus(hat->option.get(), false);
    registry.UnlockReward(*hat);
    EXPECT_TRUE(registry.DoesDefinitionNeedToBeSeen(hat->option.get())) << "unlocking again badges again";
    EXPECT_EQ(registry.GetRewardDefinition<OptionReward>("face"), face);
    EXPECT_EQ(registry.GetRewardDefinition<KivoCardBackReward>("face"), nullptr);
}

TEST(VisualRewards, SavedMapsKeepTheFirstOfEachKeyAndSkipMalformedPieces) {
    StaticReset::RunAll();
    KivoVisualCustomizationUnlockableRewards fresh;
    KivoDictionaryStorage store;
    fresh.SaveMyData(store);
    // The fallback x would come back if SaveMyData left the key out, so this shows that an empty
    // map is still written.
    EXPECT_EQ(store.GetString(KivoVisualCustomizationUnlockableRewards::UNLOCKABLE_REWARDS_KEY, "x"), "");
    EXPECT_EQ(store.GetString(KivoVisualCustomizationUnlockableRewards::NEEDS_TO_BE_SEEN_REWARDS_KEY, "x"), "");

    OrderedMap<std::string, bool> map;
    // The second a loses to the first. A piece without a key or without an equals sign is dropped,
    // while d with no value and e with 2 are kept as false: only 1 means true.
    KivoVisualCustomizationUnlockableRewards::ParseRewards("a=1,b=0,a=0,=1,c,d=,e=2", map);
    EXPECT_EQ(KivoVisualCustomizationUnlockableRewards::SerializeRewards(map), "a=1,b=0,d=0,e=0");
}

TEST(VisualRewards, DynamicRewardsAreOnePerOptionAndBadKeysAreLogged) {
    StaticReset::RunAll();
    auto back = KivoDynamicReward::CreateReward(KivoVisualCustomizationRewardType::CardBack, "12");
    // The key is the prefix, the number of the reward type and the resource id, separated by
    // percent signs. Here type 0 is CardBack and the id is 12.
    EXPECT_EQ(back->rewardKey(), "DYNAMICREWARD%0%12");
    EXPECT_EQ(KivoDynamicReward::CreateReward(KivoVisualCustomizationRewardType::CardBack, "12"), back);
    EXPECT_EQ(KivoDynamicReward::ParseRewardKey("DYNAMICREWARD%0%12"), back);
    struct Case {
        std::string key, error;
    };
    for (const Case& c : std::vector<Case>{{"DYNAMICREWARD%0", "correct number of params"},
                                           {"OTHER%0%1", "save prefix is not present"}}) {
        ExpectErrors expected{c.error};
        EXPECT_EQ(KivoDynamicReward::ParseRewardKey(c.key), nullptr);
    }
    // These have the prefix and three parts, so a reward object is returned, but its type or id
    // cannot be resolved and it offers no option. Code that uses such a reward has to expect that
    // null.
    for (const Case& c : std::vector<Case>{{"DYNAMICREWARD%3%15", "Reward type is not defined"},
                                           {"DYNAMICREWARD%-1%15", "unsupported reward type"},
                                           {"DYNAMICREWARD%0%x", "only supports int resource ids"}}) {
        ExpectErrors expected{c.error};
        EXPECT_EQ(KivoDynamicReward::ParseRewardKey(c.key)->GetCorrespondingCustomizationOption(), nullptr);
    }
}

TEST(VisualRewards, RestoreLinksNeedTheHashAndSkipUnknownKeys) {
    StaticReset::RunAll();
    KivoVisualCustomizationUnlockableRewards registry;
    {
        ExpectErrors refused{"no restore salt is configured"};
        registry.AttemptRewardRestoreAFromUrl("a", KivoUtil::CalcMD5("a"));
    }
    PlatformSettings::SetCurrent(
        PlatformSettings::FromText(R"({"saveCipherKey":"Cv4n3Kq9","salts":{"rewardsRestore":"q7m2k9x4t1v8c3z"}})"));
    auto k1 = Option("k1", 1), k2 = Option("k2", 2);
    registry.LoadRewardDefinitions({k1, k2});
    // The empty piece between the two bars is skipped without an error, and k2 behind it still
    // counts.
    const std::string code = RestoreCode("k1||k2|unknown");
    const std::string hash =
        KivoUtil::CalcMD5(code + KivoVisualCustomizationUnlockableRewards::REWARDS_RESTORE_MD5_SALT());
    {
        ExpectErrors expected{"hash code does not match"};
        registry.AttemptRewardRestoreAFromUrl(code, Str::ToUpperInvariant(hash));
    }
    EXPECT_FALSE(registry.IsRewardUnlocked(*k1));
    {
        // Only the unknown key is reported; k1 and k2 are unlocked in the same call, so a restore
        // is not all or nothing.
        ExpectErrors expected{"could not find reward for key \"unknown\""};
        registry.AttemptRewardRestoreAFromUrl(code, hash);
    }
    EXPECT_TRUE(registry.IsRewardUnlocked(*k1));
    EXPECT_TRUE(registry.IsRewardUnlocked(*k2));

    // A code that passes the hash but is no gzip unlocks nothing and throws nothing.
    KivoVisualCustomizationUnlockableRewards other;
    other.LoadRewardDefinitions({Option("k1", 1)});
    const std::string junk = "bm90IGd6aXA=";
    ExpectErrors expected{"could not be decoded"};
    other.AttemptRewardRestoreAFromUrl(
        junk, KivoUtil::CalcMD5(junk + KivoVisualCustomizationUnlockableRewards::REWARDS_RESTORE_MD5_SALT()));
    EXPECT_TRUE(other.unlockableRewards.empty());
}

}  // namespace

namespace {
// The shipped reward assets: every one loads, and the options they unlock have distinct ids, since
// one needs-to-be-seen flag serves every option with the same id.
TEST(RewardContent, RewardsLoadAndNameDistinctOptions) {
    StaticReset::RunAll();
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    ContentLoader::instance().Reload();
    // Both loads search the same folder, and the type argument sorts the assets into the two
    // reward systems.
    auto visual = DataAsset::LoadAll<KivoVisualCustomizationReward>("UnlockableRewards");
    auto trophies = DataAsset::LoadAll<TavoUnlockableReward>("UnlockableRewards");
    EXPECT_GE(visual.size(), 7u);
    EXPECT_EQ(trophies.size(), 3u);
    // One set for emotes, avatars and hats together: an id may not be repeated across the kinds
    // either.
    std::set<int> ids;
    std::set<std::string> keys;
    for (const auto& reward : visual) {
        EXPECT_TRUE(keys.insert(reward->rewardKey()).second) << reward->rewardKey();
        // -1 stays in place for a reward that matches none of the casts below. Two of those would
        // collide in the set and fail the test, so a new reward class with an id needs its own
        // cast here.
        int id = -1;
        if (auto* emote = dynamic_cast<TavoEmoteReward*>(reward.get())) id = emote->emoteID;
        if (auto* avatar = dynamic_cast<TavoOfflineAvatarReward*>(reward.get())) id = avatar->avatarID;
        if (auto* hat = dynamic_cast<TavoOnlineHatsReward*>(reward.get())) id = hat->hatId;
        EXPECT_TRUE(ids.insert(id).second) << "option id " << id << " is shared";
    }
}
}  // namespace
