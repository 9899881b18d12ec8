// The user's avatar trophy in the hub: beside the user's row and the user's seat of the next game, and
// nowhere else; the footer follows an unlock or expiry while the hub shows and lets go when it closes.
#include "dynamicevents/ui/TavoDynamicEventAvatarRewardElement.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "goals/rewards/TavoUnlockableReward.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "leagues/LadderFixture.h"
#include "leagues/ui/hub-views/TavoLeaguesHubAvatarView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"

namespace {

class HubAvatarTrophyTest : public LadderTest {
  protected:
    TavoUnlockableRewardsManager* rewards = nullptr;
    Shared<TavoAvatarTrophyReward> gold, silver;
    DateTime now;

    static Shared<TavoAvatarTrophyReward> Trophy(const char* key) {
        auto trophy = DataAsset::Create<TavoAvatarTrophyReward>();
        trophy->_rewardKey = key;
        // Marks the trophy as one that runs out, so the end date passed to UnlockReward takes
        // effect.
        trophy->_doesExpire = true;
        trophy->avatarTrophy = Sprite::Create(Texture::Create(4, 4), Rect{0, 0, 4, 4});
        return trophy;
    }
    // Builds by hand the parts the avatar view needs: a picture, and a reward container with a
    // crown and a frame image. The nodes have no parent given, so each view stands alone.
    static TavoLeaguesHubAvatarView* AvatarWithTrophy(const char* name) {
        Node* n = Node::Create(name, nullptr, &RectTransform::StaticType());
        auto* view = n->AddComponent<TavoLeaguesHubAvatarView>();
        view->avatarIcon = Ref<Image>(Node::Create("picture", n, &RectTransform::StaticType())->AddComponent<Image>());
        // Authored hidden, as the trophy's template is.
        Node* r = Node::Create("avatarReward", n, &RectTransform::StaticType());
        r->SetActive(false);
        auto* reward = r->AddComponent<TavoDynamicEventAvatarRewardElement>();
        reward->crownImage = Ref<Image>(Node::Create("crown", r, &RectTransform::StaticType())->AddComponent<Image>());
        reward->frameImage = Ref<Image>(Node::Create("frame", r, &RectTransform::StaticType())->AddComponent<Image>());
        view->avatarRewardContainer = Ref<TavoDynamicEventAvatarRewardElement>(reward);
        return view;
    }
    // Besides returning the trophy, this checks on each call that the container's node is active
    // exactly when there is one to show. A hidden node that still holds a trophy, or an empty one
    // left visible, fails whichever test asked.
    static Shared<TavoAvatarTrophyReward> Shown(const TavoLeaguesHubAvatarView* view) {
        const auto& container = view->avatarRewardContainer;
        EXPECT_EQ(container->node().activeSelf(), container->currentRewardShown() != nullptr);
        return container->currentRewardShown();
    }

    void SetUp() override {
        LadderTest::SetUp();
        // Taken once from the fixture's clock, so the end dates in the tests are fixed distances
        // from one moment and do not move when a test sets the clock forward.
        now = clock->UtcNow();
        rewards = Node::Create("Rewards")->AddComponent<TavoUnlockableRewardsManager>();
        gold = Trophy("Trophy_Gold");
        silver = Trophy("Trophy_Silver");
        // The manager gets both definitions before a test unlocks either of them.
        rewards->AddRewardDefinitions({gold, silver});
        Start();
    }
};

}  // namespace

TEST_F(HubAvatarTrophyTest, TheUsersRowAloneWearsTheTrophy) {
    rewards->UnlockReward(gold.get(), now.AddDays(1));
    // Makes a fresh row with its own avatar for the given participant and fills it through
    // Populate, the call that decides whether the trophy is shown.
    auto row = [&](const Shared<TavoLeaguesParticipantData>& p) {
        Node* n = Node::Create("row", nullptr, &RectTransform::StaticType());
        auto* line = n->AddComponent<TavoLeaguesHubLeaderboardLineItemView>();
        line->avatarView = Ref<TavoLeaguesHubAvatarView>(AvatarWithTrophy("avatar"));
        line->Populate(ladder->GetCurrentLeagueTier(), p);
        return line;
    };
    auto* user = row(ladder->humanPlayerParticipantData);
    EXPECT_EQ(Shown(user->avatarView.get()), gold);
    EXPECT_EQ(user->avatarView->avatarRewardContainer->crownImage->sprite(), gold->avatarTrophy);
    for (const auto& p : ladder->sortedParticipantsInTier)
        if (!p->isHumanPlayer) {
            EXPECT_EQ(Shown(row(p)->avatarView.get()), nullptr) << p->uniqueId();
            // One other participant is enough, so the loop stops at the first who is not the user.
            break;
        }
    // A change while the hub shows reaches the row through the leaderboard's listener.
    rewards->UnlockReward(silver.get(), now.AddDays(1));
    // The row has no leaderboard above it here, so the test makes the call that the listener would
    // make.
    user->UpdatePlayerAvatarReward();
    EXPECT_EQ(Shown(user->avatarView.get()), silver);
}

TEST_F(HubAvatarTrophyTest, TheNextGamesUserSeatFollowsTheRewardsWhileTheHubShows) {
    Node* n = Node::Create("footer", nullptr, &RectTransform::StaticType());
    auto* footer = n->AddComponent<CorvaneLeaguesHubNextGameView>();
    // Two seats a side. In playerTeamAvatars index 0 is the user's and index 1 the partner's; the
    // checks below rely on that order.
    for (int i = 0; i < 2; ++i) {
        footer->playerTeamAvatars.push_back(Ref<TavoLeaguesHubAvatarView>(AvatarWithTrophy("side")));
        footer->leagueOpponents.push_back(Ref<TavoLeaguesHubAvatarView>(AvatarWithTrophy("opponent")));
    }
    rewards->UnlockReward(gold.get(), now.AddDays(1));
    // From here on the footer listens for reward changes. The later unlock and expiry reach the
    // avatars without another call to UpdateAvatars.
    footer->OnViewWillBeShown();
    footer->UpdateAvatars();
    // Checks all four seats, so a trophy that lands on the partner or an opponent fails as well as
    // one absent from the user's seat.
    auto expectOnlyTheUsers = [&](const Shared<TavoAvatarTrophyReward>& trophy, const char* when) {
        EXPECT_EQ(Shown(footer->playerTeamAvatars[0].get()), trophy) << when;
        EXPECT_EQ(Shown(footer->playerTeamAvatars[1].get()), nullptr) << when << ": the partner";
        for (const auto& opponent : footer->leagueOpponents) EXPECT_EQ(Shown(opponent.get()), nullptr) << when;
    };
    expectOnlyTheUsers(gold, "shown");
    rewards->UnlockReward(silver.get(), now.AddDays(1));  // one trophy at a time
    // Silver replaces gold although gold has not run out, as the clock still stands at now.
    expectOnlyTheUsers(silver, "replaced");
    clock->SetUtcNow(now.AddDays(2));
    // Both trophies ended at day 1 and the clock is now at day 2. The manager finds this out when
    // it is asked to check, and its event then clears the seat.
    rewards->CheckForExpiringRewards();
    expectOnlyTheUsers(nullptr, "expired");

    footer->OnViewDismissed();
    EXPECT_EQ(rewards->onRewardUnlockedOrExpired.listenerCount(), 0u);
    // The end date is day 3 because the clock already stands at day 2; with day 1 the trophy would
    // have run out and the empty seat would prove nothing about the listener.
    rewards->UnlockReward(gold.get(), now.AddDays(3));
    EXPECT_EQ(Shown(footer->playerTeamAvatars[0].get()), nullptr) << "a closed hub no longer follows";
}
