// Tier badges pick their layers from the gem groups; the tally badge signs its points.
#include "../LadderFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/TavoLeaguesPointsTallyBadge.h"
#include "leagues/ui/TavoLeaguesResultsHeaderContentView.h"

namespace {
// Builds badges by hand from bare nodes, without loading content, and reads back which layers are
// active after a call. BadgeRig wires one badge with three bases and two crowns, and its Shown
// methods turn the active flags into an index that a test can compare. The ladder tests call
// Start() before they use the ladder or its configuration, while the tally badge and audio tests
// need neither.
Ref<Image> MakeImage(Node* parent, const char* name) {
    Node* n = Node::Create(name);
    n->SetParent(parent);
    return Ref<Image>(n->AddComponent<Image>());
}

struct BadgeRig {
    TavoLeaguesBadge* badge = nullptr;
    std::vector<Ref<Node>> crowns;
    BadgeRig() {
        Node* root = Node::Create("Badge");
        badge = root->AddComponent<TavoLeaguesBadge>();
        // The order of these pushes matters: a base's place in the list is the number of its gem
        // group, and ShownBase answers with that same number.
        for (const char* name : {"g0", "g1", "g2"}) badge->leagueTierBadgeBases.push_back(MakeImage(root, name));
        // Two crowns match the two tiers of the final group in the ladder used below, so the
        // crown's index can be compared with the step inside that group.
        for (int i = 0; i < 2; ++i) {
            Node* c = Node::Create("crown");
            c->SetParent(root);
            badge->finalGemCrownContainers.emplace_back(c);
        }
        badge->sparkles = Ref<Node>(Node::Create("sparkles"));
        badge->leagueTierBadgePrize = MakeImage(root, "prize");
        badge->finalGemBadgePrize = MakeImage(root, "finalPrize");
    }
    // Gives the index of the first active base, or -1 when none is. If two were active at once,
    // only the lower one would be reported.
    int ShownBase() const {
        for (size_t i = 0; i < badge->leagueTierBadgeBases.size(); ++i)
            if (badge->leagueTierBadgeBases[i]->node().activeSelf()) return static_cast<int>(i);
        return -1;
    }
    int ShownCrown() const {
        for (size_t i = 0; i < badge->finalGemCrownContainers.size(); ++i)
            if (badge->finalGemCrownContainers[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
};
}  // namespace

class LeaguesBadgeTest : public LadderTest {};

// With two tiers to a group, the base is the tier divided by two and the step is the remainder.
// Tier 3 gives base 1. Tier 4 gives base 2 at step 0, which has no crown, and tier 5 gives base 2
// at step 1, which shows crown 1 and the sparkles. Outside the final group the crown stays at -1.
TEST_F(LeaguesBadgeTest, EachTierShowsItsGemGroupAndTheFinalGroupCrownsItsLaterSteps) {
    Start();
    // Six tiers in groups of two: G0 {0,1}, G1 {2,3}, G2 {4,5} (final).
    struct Case {
        int tier, base, crown;
        bool sparkles, finalPrize;
    };
    for (const Case c : {Case{0, 0, -1, false, false}, Case{3, 1, -1, false, false}, Case{4, 2, -1, false, true},
                         Case{5, 2, 1, true, true}}) {
        // A new rig for each case, so that layers left on by one tier can't satisfy the checks for
        // the next.
        BadgeRig rig;
        rig.badge->SetUpLeagueBadgeIcon(ladder, c.tier, -1, false);
        EXPECT_EQ(rig.ShownBase(), c.base) << "tier " << c.tier;
        EXPECT_EQ(rig.ShownCrown(), c.crown) << "tier " << c.tier;
        EXPECT_EQ(rig.badge->sparkles->activeSelf(), c.sparkles) << "tier " << c.tier;
        // No tier here has a prize picture, so whichever prize image applies stays hidden.
        EXPECT_FALSE(rig.badge->finalGemBadgePrize->node().activeSelf());
        EXPECT_EQ(rig.badge->leagueTierBadgePrize->node().activeSelf(), false);
    }
}

TEST_F(LeaguesBadgeTest, AnIndexPastTheTiersOrWithoutALadderLeavesTheBadgeAlone) {
    Start();
    BadgeRig rig;
    // Base 1 is a starting point that neither call below would produce by falling back to the
    // first tier, which shows base 0. Any change to the badge would therefore be seen.
    rig.badge->SetBase(1);
    // The tiers run from 0 to 5, so 6 is the first index past the end.
    rig.badge->SetUpLeagueBadgeIcon(ladder, 6, -1, false);
    rig.badge->SetUpLeagueBadgeIcon(nullptr, 0, -1, false);
    EXPECT_EQ(rig.ShownBase(), 1);
    // SetBase itself, unlike the calls above, does change the badge for a negative index: it hides
    // every base. An index past the three bases then shows none either.
    rig.badge->SetBase(-1);
    EXPECT_EQ(rig.ShownBase(), -1);
    rig.badge->SetBase(7);
    EXPECT_EQ(rig.ShownBase(), -1);
}

// Only a positive number needs a sign added, as a negative one carries its own minus. Large values
// get no thousands separator.
TEST(LeaguesTallyBadge, PointsAreSignedAndZeroIsBare) {
    EXPECT_EQ(TavoLeaguesPointsTallyBadge::FormatPointsDelta(7), "+7");
    EXPECT_EQ(TavoLeaguesPointsTallyBadge::FormatPointsDelta(-3), "-3");
    EXPECT_EQ(TavoLeaguesPointsTallyBadge::FormatPointsDelta(0), "0");
    EXPECT_EQ(TavoLeaguesPointsTallyBadge::FormatPointsDelta(12000), "+12000");
}

TEST(LeaguesTallyBadge, WithoutImagesNothingStarts) {
    Node* n = Node::Create("Tally", nullptr, &RectTransform::StaticType());
    auto* tally = n->AddComponent<TavoLeaguesPointsTallyBadge>();
    // With no origin image and no destination, both calls must return without marking a transition
    // as running. The total time can still be asked for.
    tally->InitiateBadgeTransitionWithOriginImage(nullptr);
    tally->SetBadgeToTravelToDestination(nullptr);
    EXPECT_FALSE(tally->isTransitioning);
    EXPECT_FLOAT_EQ(tally->GetTotalAnimationTimeForTransition(), 1.75f);
}

TEST(LeaguesAudioHooks, KindsAnswerEitherASoundOrAnArray) {
    auto hooks = DataAsset::Create<TavoLeaguesAudioHooks>();
    // Addresses are compared, so the lookup must hand out the asset's own field and not a copy. A
    // kind that is held as an array gives null from GetHook, and a single sound gives null from
    // GetHookArray, so callers must ask the right one.
    EXPECT_EQ(hooks->GetHook(TavoLeaguesAudioType::HubWindowAppear), &hooks->hubWindowAppear);
    EXPECT_EQ(hooks->GetHook(TavoLeaguesAudioType::GainPointsSounds), nullptr);
    EXPECT_EQ(hooks->GetHookArray(TavoLeaguesAudioType::PlayerPassSounds), &hooks->playerPassSounds);
    EXPECT_EQ(hooks->GetHookArray(TavoLeaguesAudioType::NewTierPopupSound), nullptr);
    EXPECT_EQ(hooks->GetHook(TavoLeaguesAudioType::None), nullptr);
}

TEST_F(LeaguesBadgeTest, TheResultsHeaderKeepsItsTierLineAndTakesTheTextBelowIt) {
    Start();
    Node* root = Node::Create("Header");
    auto* header = root->AddComponent<TavoLeaguesResultsHeaderContentView>();
    Node* title = Node::Create("title", root);
    Node* sub = Node::Create("sub", root);
    header->leaguesHeaderLabel = Ref<Label>(title->AddComponent<Label>());
    header->leaguesSubHeaderLabel = Ref<Label>(sub->AddComponent<Label>());
    BadgeRig rig;
    header->holletLeaguesBadge = Ref<TavoLeaguesBadge>(rig.badge);
    // The tier and its title are set before Populate, which reads them: tier 3 lies in the second
    // group of two, hence base 1 below.
    ladder->humanPlayerCurrentLeagueTier = 3;
    config->_baseTierDefinitions[3]->tierTitle = LocString(LocKey::GameKey("LEAGUES_TIER_BRONZE_II"));
    header->Populate();
    EXPECT_EQ(rig.ShownBase(), 1);
    // Held as a copy of the text, so that the later comparison is with what Populate wrote and not
    // with whatever the label says by then.
    const std::string tierLine = header->leaguesHeaderLabel->text();
    EXPECT_EQ(tierLine, "Bronze II");
    header->SetHeaderLabel("You won!");
    EXPECT_EQ(header->leaguesHeaderLabel->text(), tierLine);
    EXPECT_EQ(header->leaguesSubHeaderLabel->text(), "You won!");
}
