// The trump picture of how to play shows exactly one holder: the round's trump, or the plain one.
#include <gtest/gtest.h>

#include "engine/base/StaticReset.h"
#include "engine/scene/Node.h"
#include "game/howtoplay/CorvaneHowToPlayHelpers.h"
#include "support/Testing.h"

namespace {
struct Holders {
    CorvaneHowToPlayImageChanger* changer = nullptr;
    Holders() {
        Node* root = Node::Create("Picture");
        changer = root->AddComponent<CorvaneHowToPlayImageChanger>();
        for (Ref<Node>* h : {&changer->holderOriginal, &changer->holderSpades, &changer->holderHearths,
                             &changer->holderClubs, &changer->holderDimonds})
            *h = Ref<Node>(Node::Create("holder", root));
    }
    int ShownCount() const {
        int n = 0;
        for (const Ref<Node>* h : {&changer->holderOriginal, &changer->holderSpades, &changer->holderHearths,
                                   &changer->holderClubs, &changer->holderDimonds})
            n += (*h)->activeSelf();
        return n;
    }
};
}  // namespace

TEST(HowToPlayImageChanger, EachTrumpHasItsHolderAndNoTrumpTheOriginal) {
    StaticReset::RunAll();
    Holders h;
    const CorvaneHowToPlayImageChanger& c = *h.changer;
    EXPECT_EQ(c.HolderForTrump(1), c.holderSpades.get());
    EXPECT_EQ(c.HolderForTrump(2), c.holderDimonds.get());
    EXPECT_EQ(c.HolderForTrump(3), c.holderClubs.get());
    EXPECT_EQ(c.HolderForTrump(4), c.holderHearths.get());
    EXPECT_EQ(c.HolderForTrump(0), c.holderOriginal.get());
    EXPECT_EQ(c.HolderForTrump(7), c.holderOriginal.get());
}

TEST(HowToPlayImageChanger, WithoutAGameOnlyTheOriginalShows) {
    StaticReset::RunAll();
    Holders h;
    h.changer->ShowCurrentTrump();
    EXPECT_EQ(h.ShownCount(), 1);
    EXPECT_TRUE(h.changer->holderOriginal->activeSelf());
}
