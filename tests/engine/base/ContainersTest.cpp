/*
 * Checks the base containers and helpers by driving each with small, fixed inputs and comparing
 * the results with values worked out by hand or kept by a simpler model. The ordered map gets the
 * hardest test: thousands of mixed sets and removals run beside a plain list of slots, and both
 * must end with the same entries in the same order. Random numbers come from fixed seeds, so a
 * failure repeats on the next run. Some tests touch state shared by the whole process, namely the
 * shared generator, the source of new ids and a counter cleared by a registered reset.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/base/EnumNames.h"
#include "engine/base/Guid.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "support/Testing.h"

namespace {
// The gap between 3 and 10 gives the tests values such as 4 and 7 that have no name.
enum class Seat { North = 0, East = 1, South = 2, West = 3, Up = 10 };
ENUM_NAMES(Seat, North, East, South, West, Up)

struct Holder {
    enum Kind { Plain, Fancy = 5 };
};
ENUM_NAMES(Holder::Kind, Plain, Fancy)

template <class M>
std::vector<std::string> KeysOf(const M& m) {
    std::vector<std::string> out;
    for (auto& [k, v] : m) out.push_back(k);
    return out;
}
}  // namespace

TEST(OrderedMap, OrderReusesTheLastFreedSlot) {
    OrderedMap<std::string, int> m;
    for (const char* k : {"a", "b", "c", "d"}) m.Add(k, 1);
    m.Remove("b");
    m.Remove("d");
    m.Add("x", 2);  // takes d's slot, freed last
    m.Add("y", 3);  // takes b's slot
    m.Add("z", 4);  // a new slot at the end
    EXPECT_EQ(KeysOf(m), (std::vector<std::string>{"a", "y", "c", "x", "z"}));
    EXPECT_EQ(m.ElementAt(1).first, "y");
    EXPECT_EQ(m.ElementAt(4).first, "z");
    EXPECT_THROW(m.ElementAt(5), ArgumentOutOfRangeException);
    m.Set("a", 9);  // replacing keeps the place
    EXPECT_EQ(KeysOf(m), (std::vector<std::string>{"a", "y", "c", "x", "z"}));
    EXPECT_EQ(m.Get("a"), 9);
    EXPECT_EQ(m.size(), 5u);

    EXPECT_THROW(m.Add("a", 1), ArgumentException);
    EXPECT_THROW(m.Get("nope"), KeyNotFoundException);
    EXPECT_EQ(m.TryGet("nope"), nullptr);
    EXPECT_FALSE(m.Remove("nope"));
    EXPECT_FALSE(m.TryAdd("c", 0));
    // Indexing by a missing key inserts it with a zero value, so the lookup after it succeeds.
    EXPECT_EQ(m["new"], 0);
    EXPECT_TRUE(m.Contains("new"));

    // Copied once into a new map and once over a filled one; the later changes to m must not reach
    // the copy.
    OrderedMap<std::string, int> copy = m;
    copy = m;
    EXPECT_EQ(copy, m);
    m.Clear();
    m.Add("q", 1);
    EXPECT_EQ(KeysOf(m), (std::vector<std::string>{"q"}));
    EXPECT_NE(copy, m);
}

// Keys that all fall on one place of the table, and churn enough to leave it full of removed
// marks, against a plain list of slots kept by the same rule.
struct OnePlace {
    // With one hash for every key, only key comparison and probing can tell entries apart.
    size_t operator()(int) const { return 42; }
};

template <class Hash>
void ChurnAgainstSlots() {
    OrderedMap<int, int, Hash> m;
    // The model: an empty optional is a freed slot, and freed is a stack of their indexes, so the
    // slot freed last is filled first.
    std::vector<std::optional<std::pair<int, int>>> slots;
    std::vector<size_t> freed;
    // The pointer goes into slots and is good only until that vector grows.
    auto slotOf = [&](int key) -> std::optional<std::pair<int, int>>* {
        for (auto& slot : slots)
            if (slot && slot->first == key) return &slot;
        return nullptr;
    };
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int step = 0; step < 3000; ++step) {
        // The shift drops the low bits, the weakest of such a generator, and leaves 24 bits, so
        // the cast cannot turn negative and keys stay within 0 to 149.
        const int key = static_cast<int>(next() >> 8) % 150;
        if (next() % 3 == 0) {
            auto* slot = slotOf(key);
            EXPECT_EQ(m.Remove(key), slot != nullptr);
            if (slot) {
                slot->reset();
                freed.push_back(static_cast<size_t>(slot - slots.data()));
            }
        } else {
            // A present key keeps its slot and only its value changes; a new one takes the last
            // freed slot, or the end if none is free.
            m.Set(key, step);
            if (auto* slot = slotOf(key)) {
                (*slot)->second = step;
            } else if (!freed.empty()) {
                slots[freed.back()].emplace(key, step);
                freed.pop_back();
            } else {
                slots.emplace_back(std::in_place, key, step);
            }
        }
        // Growing halfway, with holes about, must change neither the order nor which slot is
        // reused next.
        if (step == 1500) m.Reserve(400);
    }
    std::vector<std::pair<int, int>> want, got;
    for (auto& slot : slots)
        if (slot) want.push_back(*slot);
    for (auto& [k, v] : m) got.emplace_back(k, v);
    EXPECT_EQ(got, want);
    EXPECT_EQ(m.size(), want.size());
    for (int key = 0; key < 150; ++key) {
        auto* slot = slotOf(key);
        // Absent keys are asked for too, since a search that stops early at a removed mark or runs
        // past the end would show up here.
        ASSERT_EQ(m.Contains(key), slot != nullptr) << key;
        if (slot) EXPECT_EQ(m.Get(key), (*slot)->second);
    }
    // Moved from, a map is empty and takes keys again.
    OrderedMap<int, int, Hash> moved = std::move(m);
    EXPECT_EQ(moved.size(), want.size());
    EXPECT_EQ(m.size(), 0u);
    EXPECT_FALSE(m.Contains(want.front().first));
    m.Add(7, 1);
    EXPECT_EQ(m.Get(7), 1);
    EXPECT_EQ(m.size(), 1u);
}

TEST(OrderedMap, KeysAreFoundThroughGrowthRemovalsAndCollisions) {
    ChurnAgainstSlots<std::hash<int>>();
    ChurnAgainstSlots<OnePlace>();
}

TEST(OrderedSet, SameSlotRule) {
    OrderedSet<int> s{5, 6, 7};
    // Frees the first slot, so 8 lands at the front and 9, with no hole left, goes to the end.
    s.Remove(5);
    s.Add(8);
    s.Add(9);
    EXPECT_EQ(s.ToVector(), (std::vector<int>{8, 6, 7, 9}));
    EXPECT_EQ(s.ElementAt(3), 9);
    EXPECT_FALSE(s.Add(6));
    EXPECT_THROW(s.AddUnique(6), ArgumentException);
}

TEST(EnumNames, NamesValuesAndParsing) {
    EXPECT_EQ(EnumName(Seat::South), "South");
    EXPECT_EQ(EnumName(Seat::Up), "Up");
    // A value without a name is written as its number.
    EXPECT_EQ(EnumName(static_cast<Seat>(7)), "7");
    EXPECT_EQ(EnumName(Holder::Fancy), "Fancy");
    EXPECT_EQ(EnumParse<Seat>("West"), Seat::West);
    EXPECT_EQ(EnumParse<Seat>("west"), std::nullopt);
    EXPECT_EQ(EnumParseIgnoreCase<Seat>("west"), Seat::West);
    // Digits are read as the value, not as a position: 10 is Up, though Up is the fifth name.
    EXPECT_EQ(EnumParse<Seat>("10"), Seat::Up);
    EXPECT_EQ(EnumParse<Seat>(""), std::nullopt);
    EXPECT_EQ(EnumValues<Seat>(), (std::vector<Seat>{Seat::North, Seat::East, Seat::South, Seat::West, Seat::Up}));
    EXPECT_TRUE(EnumIsDefined(Seat::Up));
    EXPECT_FALSE(EnumIsDefined(static_cast<Seat>(4)));
    EXPECT_EQ(EnumParse<Holder::Kind>("Fancy"), Holder::Fancy);
}

// The generator's sequence is part of saved games and replays: it must not drift.
TEST(Random, SameSeedSameSequence) {
    Random a(12345), b(12345), c(54321);
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(a.NextUInt());
    for (uint32_t v : first) EXPECT_EQ(v, b.NextUInt());
    EXPECT_NE(first[0], c.NextUInt());
    Random golden(1);
    // Pinned outputs for seed 1; comparing two generators with each other would not notice both
    // changing together.
    const uint32_t expected[] = {1695105466u, 1423115009u, 634581793u, 1068227753u};
    for (uint32_t e : expected) EXPECT_EQ(golden.NextUInt(), e);

    Random r(7);
    int seen[6] = {};
    for (int i = 0; i < 6000; ++i) {
        int v = r.Range(0, 6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++seen[v];
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // Each face is expected about 1000 times in 6000 draws, so 850 leaves wide room for chance yet
    // catches a skewed range.
    for (int n : seen) EXPECT_GT(n, 850);
    // The upper bound is excluded for integers; an empty or reversed range gives back the lower
    // bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);

    std::vector<int> deck(52), again(52);
    for (int i = 0; i < 52; ++i) deck[i] = again[i] = i;
    Random s1(99), s2(99);
    s1.Shuffle(deck);
    s2.Shuffle(again);
    EXPECT_EQ(deck, again);
    // Sorting must restore 0 to 51, which proves the shuffle neither lost nor doubled a card.
    std::vector<int> sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 52; ++i) EXPECT_EQ(sorted[i], i);
}

TEST(Random, SharedInstanceReseeds) {
    Random::SetShared(42);
    uint32_t v = Random::shared().NextUInt();
    Random::SetShared(42);
    EXPECT_EQ(Random::shared().NextUInt(), v);
}

namespace {
int resetCounter = 0;
// Registers during static initialisation, before any test runs.
StaticReset::Registration resetForTest{[] { resetCounter = 0; }};
}  // namespace

TEST(StaticReset, RunsBeforeEveryTest) {
    EXPECT_EQ(resetCounter, 0);
    resetCounter = 5;
    StaticReset::RunAll();
    EXPECT_EQ(resetCounter, 0);
    resetCounter = 3;  // the next test starts from zero again
}
// Means something only when the test above has run first in the same process and left 3 behind.
TEST(StaticReset, StateDoesNotLeak) { EXPECT_EQ(resetCounter, 0); }

TEST(Guid, TextFormsAndRandomness) {
    Guid a = Guid::NewGuid(), b = Guid::NewGuid();
    EXPECT_NE(a, b);
    std::string text = a.ToString();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], '4');  // version 4
    // The digit at index 19 holds the variant, whose top bits are 10, leaving only 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
    EXPECT_EQ(Guid::Parse(text), a);
    EXPECT_EQ(Guid::Parse("{" + a.ToString("N") + "}"), a);
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid::Parse("11111111-1111-1111-1111-111111111111").has_value());
    // The last text has the right length and 32 digits, but its first hyphen sits one place late.
    for (const char* bad : {"", "xyz", "11111111-1111-1111-1111-11111111111g", "111111111-111-1111-1111-111111111111"})
        EXPECT_FALSE(Guid::Parse(bad).has_value()) << bad;

    Random r1(5), r2(5);
    Guid::UseGenerator(&r1);
    Guid first = Guid::NewGuid();
    Guid::UseGenerator(&r2);
    EXPECT_EQ(Guid::NewGuid(), first);  // the same seed gives the same ids
    // The generators are locals of this test, so the pointer must be let go before they are
    // destroyed.
    Guid::UseGenerator(nullptr);
}
