/*
 * Pins down the event type and the small containers around it, mostly at their edges: changes
 * during a trigger, dead owners, full pools, zero weights, NaN and missing keys. The event tests
 * share a fixture whose log string gains a letter per call, so one comparison checks both who was
 * called and in what order. A listener there is an owner paired with a callable, and the owner's
 * lifetime decides whether it is still called. The container tests stand alone and build their own
 * data.
 */
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "support/Testing.h"
#include "util/containers/KivoIntTuple.h"
#include "util/containers/KivoLogicOperator.h"
#include "util/containers/KivoOneToOneMap.h"
#include "util/containers/KivoPool.h"
#include "util/containers/KivoWatchedValue.h"
#include "util/containers/KivoWeightedList.h"
#include "util/events/KivoEvent.h"

namespace {

// A listener owner that records its calls by name.
struct Recorder : Lifetime {
    // Points into the fixture, which has to outlive the recorder. It stays null in recorders that
    // serve only as the owner of a lambda; Hear must not be called on those.
    std::string* log = nullptr;
    char name = '?';
    void Hear() { *log += name; }
};

struct EventTest : ::testing::Test {
    std::string log;
    std::unique_ptr<Recorder> Make(char name) {
        auto r = std::make_unique<Recorder>();
        r->log = &log;
        r->name = name;
        return r;
    }
    // Built from object and member function, so two calls for the same recorder give equal
    // listeners. That is why a listener can be removed later without keeping the one that was
    // added.
    static KivoEvent<>::Listener Of(Recorder& r) { return {&r, &Recorder::Hear}; }
};

TEST_F(EventTest, ListenersAreHeldOnceAndCalledInOrder) {
    KivoEvent<> e;
    e.Trigger();
    EXPECT_FALSE(e.hasSnapshot());
    auto a = Make('A'), b = Make('B'), c = Make('C'), d = Make('D');
    e += Of(*a);
    e += Of(*b);
    e += Of(*c);
    e += Of(*a);  // the same object and member: the same listener (warned about)
    e.Trigger();
    EXPECT_EQ(log, "ABC");
    e -= Of(*b);
    // D takes the place that B left free, so the order becomes A, D, C and not the order of
    // subscription.
    e += Of(*d);
    log.clear();
    e.Trigger();
    EXPECT_EQ(log, "ADC");
    e.Unsubscribe(Of(*b));  // not a member: nothing
    e.ClearAll();
    log.clear();
    e.Trigger();
    EXPECT_EQ(log, "");
}

TEST_F(EventTest, ChangesDuringATriggerFollowTheSet) {
    KivoEvent<int> e;
    auto b = Make('B'), late = Make('E');
    Recorder owner;
    KivoEvent<int>::Listener lateListener{late.get(), [&](int) { log += 'E'; }};
    e += {&owner, [&](int v) {
              log += 'A' + std::to_string(v);
              // This lambda reads the same as the one in bListener but is a separate object, so
              // the removal finds nothing.
              e -= KivoEvent<int>::Listener{b.get(), [&](int) { log += 'B'; }};
              // A listener added while a trigger runs has to wait for the next one: E is missing
              // from "A1B" and present in "A2E".
              e += lateListener;
          }};
    KivoEvent<int>::Listener bListener{b.get(), [&](int) { log += 'B'; }};
    e += bListener;
    e.Trigger(1);
    EXPECT_EQ(log, "A1B");  // another lambda is another listener: B stays
    e -= bListener;
    log.clear();
    e.Trigger(2);
    EXPECT_EQ(log, "A2E");
}

// Removals, unlike additions, count within the running trigger: B is dropped by A before its turn
// comes, and ClearAll keeps C from being called at all.
TEST_F(EventTest, UnsubscribedOrClearedListenersAreSkippedAtOnce) {
    KivoEvent<> e;
    auto b = Make('B'), c = Make('C');
    Recorder owner;
    e += {&owner, [&] {
              log += 'A';
              e -= Of(*b);
          }};
    e += Of(*b);
    e += Of(*c);
    e.Trigger();
    EXPECT_EQ(log, "AC");
    KivoEvent<> f;
    f += {&owner, [&] {
              log += 'X';
              f.ClearAll();
          }};
    f += Of(*c);
    log.clear();
    f.Trigger();
    EXPECT_EQ(log, "X");
}

TEST_F(EventTest, ListenersOfDeadOwnersAreDroppedAndThrowsEndTheTrigger) {
    KivoEvent<> e;
    auto gone = Make('G'), b = Make('B');
    e += Of(*gone);
    e += Of(*b);
    // The event is not told that the owner is gone; the next trigger passes over the dead
    // listener, and the count falls from two to one.
    gone.reset();
    e.Trigger();
    EXPECT_EQ(log, "B");
    EXPECT_EQ(e.listenerCount(), 1u);

    Recorder owner;
    KivoEvent<> t;
    // The exception reaches the caller of Trigger and B, next in line, is not called. Both
    // listeners stay subscribed.
    t += {&owner, [] { throw InvalidOperationException("listener"); }};
    t += Of(*b);
    log.clear();
    EXPECT_THROW(t.Trigger(), InvalidOperationException);
    EXPECT_EQ(log, "");
    EXPECT_EQ(t.listenerCount(), 2u);
}

TEST(KivoTuple, EqualityHashAndText) {
    KivoTuple<int, int> a(3, 4), b(3, 4), c(4, 3);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    // The order of the items does not enter the hash, so (3, 4) and (4, 3) collide at 7 and only
    // Equals tells them apart.
    EXPECT_EQ(a.GetHashCode(), 7u);
    EXPECT_EQ(c.GetHashCode(), 7u);
    EXPECT_EQ(a.ToString(), "[<3, 4>");
    EXPECT_TRUE(KivoIntTuple(1, 2).Equals(KivoTuple<int, int>(1, 2)));
    EXPECT_FALSE(a.Equals(static_cast<const KivoTuple<int, int>*>(nullptr)));
    using IntPair = KivoTuple<int, int>;
    EXPECT_FALSE(IntPair::Equal(nullptr, nullptr));
    EXPECT_TRUE(IntPair::NotEqual(&a, nullptr));
    KivoTuple<float, int> nan(std::nanf(""), 1);
    // A NaN item equals itself here, unlike with the == operator; otherwise such a tuple could not
    // be found again as a key.
    EXPECT_TRUE(nan.Equals(nan));
    using FloatPair = KivoTuple<float, int>;
    // The two zeros compare equal as floats, so they have to hash alike too.
    EXPECT_EQ(FloatPair(0.0f, 0).GetHashCode(), FloatPair(-0.0f, 0).GetHashCode());
    std::unordered_map<KivoTuple<int, int>, int> map;
    map[a] = 1;
    EXPECT_EQ(map.at(b), 1);
}

TEST(KivoPool, FetchReturnAndBounds) {
    std::string log;
    int made = 0;
    // The callbacks after the factory log d for destroying, f for fetching and r for returning,
    // each with the number the item got when it was made.
    KivoPool<std::shared_ptr<int>> pool(
        [&] { return std::make_shared<int>(++made); }, [&](auto& p) { log += "d" + std::to_string(*p); },
        [&](auto& p) { log += "f" + std::to_string(*p); }, [&](auto& p) { log += "r" + std::to_string(*p); });
    auto one = pool.Fetch();
    auto two = pool.Fetch();
    EXPECT_EQ(log, "f1f2");
    pool.Return(one);
    pool.Return(two);
    pool.Return(nullptr);
    // The item returned last comes out first. The null return before it left no trace, neither in
    // the pool nor in the log.
    EXPECT_EQ(pool.Fetch(), two);
    EXPECT_EQ(pool.Fetch(), one);
    EXPECT_EQ(log, "f1f2r1r2f2f1");
    pool.maxPoolSize = 2;
    pool.Return(one);
    pool.Return(two);
    log.clear();
    // The pool is full with two items, so the third is destroyed at once, without the return
    // callback: the log holds "d9" and no "r9".
    pool.Return(std::make_shared<int>(9));
    EXPECT_EQ(log, "d9");
    EXPECT_EQ(pool.Count(), 2);
    // Prepopulate is not held back by maxPoolSize: 2 + 3 = 5. The new items are numbered 3 to 5,
    // and Clear then destroys from the newest down.
    pool.Prepopulate(3);
    EXPECT_EQ(pool.Count(), 5);
    log.clear();
    pool.Clear();
    EXPECT_EQ(log, "d5d4d3d2d1");
    EXPECT_EQ(pool.Count(), 0);
    int visits = 0;
    pool.PerformOnEach([&](auto&) { ++visits; });
    EXPECT_EQ(visits, 0);
}

struct Weighted : KivoIWeightedItem {
    int id = 0, w = 0;
    Weighted(int i, int weight) : id(i), w(weight) {}
    Weighted() = default;
    int weight() const override { return w; }
    // Only the id counts, so lookups and exclusions match an item whatever its weight.
    bool operator==(const Weighted& o) const { return id == o.id; }
};

TEST(KivoWeightedList, PicksFollowTheWeights) {
    KivoWeightedList<Weighted> list(std::vector<Weighted>{{1, 1}, {2, 2}, {3, 3}});
    std::map<int, int> seen;
    // Weights 1, 2 and 3 should give about 100, 200 and 300 of the 600 picks. Only their ranking
    // is checked, as exact counts depend on the generator.
    for (int seed = 0; seed < 600; ++seed) ++seen[list.GetRandomItem(seed, nullptr).id];
    EXPECT_GT(seen[3], seen[2]);
    EXPECT_GT(seen[2], seen[1]);
    EXPECT_EQ(list.GetRandomItem(5, nullptr).id, list.GetRandomItem(5, nullptr).id);

    KivoWeightedList<Weighted> zeroes(std::vector<Weighted>{{1, 0}, {2, 5}});
    for (int seed = 0; seed < 20; ++seed) EXPECT_EQ(zeroes.GetRandomItem(seed, nullptr).id, 2);
    // With a total weight of zero there is nothing to draw by, and the first item is the answer.
    KivoWeightedList<Weighted> allZero(std::vector<Weighted>{{1, 0}, {2, 0}});
    EXPECT_EQ(allZero.GetRandomItem(3, nullptr).id, 1);

    std::vector<Weighted> exclude{{2, 5}};
    // Excluding item 2 leaves only an item of weight zero, which is then picked after all.
    EXPECT_EQ(zeroes.GetRandomItem(4, &exclude).id, 1);
    KivoWeightedList<Weighted> twice(std::vector<Weighted>{{7, 1}, {7, 1}});
    std::vector<Weighted> once{{7, 1}};
    // An exclusion entry takes out one occurrence, not all equal ones, so the second 7 is still
    // there to pick.
    EXPECT_EQ(twice.GetRandomItem(1, &once).id, 7);
    KivoWeightedList<Weighted> empty;
    // An empty list answers a default-made item, whose id is 0.
    EXPECT_EQ(empty.GetRandomItem(1, nullptr).id, 0);
    list.Insert(0, {9, 4});
    EXPECT_EQ(list.IndexOf({2, 2}), 2);
    EXPECT_EQ(list.FindLastIndex([](const Weighted& w) { return w.w > 1; }), 3);
    // Removes two items from index 1 on: ids 9, 1, 2, 3 become 9, 3.
    list.RemoveRange(1, 2);
    EXPECT_EQ(list.ConvertAll([](const Weighted& w) { return w.id; }), (std::vector<int>{9, 3}));
    EXPECT_THROW(list[5], ArgumentOutOfRangeException);
    // The list converts to a reference to its own storage, so clearing the vector empties the
    // list.
    std::vector<Weighted>& inner = list;
    inner.clear();
    EXPECT_EQ(list.GetRandomItem(1, nullptr).id, 0);
}

TEST(KivoOneToOneMap, EachValueBelongsToOnePair) {
    KivoOneToOneMap<std::string, int> map;
    EXPECT_TRUE(map.Add("a", 1));
    EXPECT_FALSE(map.Add("a", 2));
    // Refused because 1 is already paired with "a"; a new pair needs both sides to be free.
    EXPECT_FALSE(map.Add("b", 1));
    EXPECT_EQ(map.Count(), 1);
    map.RemoveFirst("a");
    EXPECT_FALSE(map.ContainsSecond(1));
    EXPECT_TRUE(map.Add("b", 1));
    int second = -1;
    map.GetSecond("zz", second);
    // A failed lookup overwrites the output with 0, so the earlier -1 does not survive.
    EXPECT_EQ(second, 0);
    EXPECT_THROW(map.RemoveSecond(42), KeyNotFoundException);
    map.Clear();
    map.Add("a", 1);
    map.Add("b", 2);
    map.Add("c", 3);
    map.RemoveFirst("b");
    // "d" fills the gap left by "b", hence the order a, d, c. FillWithSeconds follows the same
    // order and appends to what the vector already holds.
    map.Add("d", 4);
    std::string order;
    map.ExecuteOnEachFirst([&](const std::string& f) { order += f; });
    EXPECT_EQ(order, "adc");
    std::vector<int> seconds{8, 9};
    map.FillWithSeconds(seconds);
    EXPECT_EQ(seconds, (std::vector<int>{8, 9, 1, 4, 3}));
}

TEST(KivoWatchedValue, EveryAssignmentIsAnnounced) {
    Recorder owner;
    std::vector<int> heard;
    KivoWatchedValue<int> made(3);
    made.onValueChanged() += {&owner, [&](int v) { heard.push_back(v); }};
    made = 5;
    // Assigning the value it already has is announced as well; there is no check for a change.
    made = 5;
    EXPECT_EQ(heard, (std::vector<int>{5, 5}));
    KivoWatchedValue<int> plain;
    plain = 1;  // no event yet: nothing to trigger
    plain.onValueChanged() += {&owner, [&](int v) {
                                   heard.push_back(v);
                                   // The assignment inside the listener triggers again before the
                                   // outer one has finished. It ends there because 7 is not 2, and
                                   // the inner value is the one that stays.
                                   if (v == 2) plain = 7;  // nested
                               }};
    plain = 2;
    EXPECT_EQ(heard, (std::vector<int>{5, 5, 2, 7}));
    EXPECT_EQ(static_cast<int>(plain), 7);
}

TEST(KivoLogicOperator, Comparisons) {
    KivoLogicOperatorInt op;
    op.storedRhs = 10;
    op.logicOp = LogicalOperators::GreaterThanOrEqual;
    EXPECT_TRUE(op.Evaluate(10));
    EXPECT_TRUE(op.Evaluate(11));
    EXPECT_FALSE(op.Evaluate(9));
    op.storedRhs = 3;
    op.logicOp = LogicalOperators::LessThanOrEqual;
    EXPECT_TRUE(op.Evaluate(-5));
    EXPECT_FALSE(op.Evaluate(4));
    // A value outside the known operators makes Evaluate answer false, even for equal operands.
    op.logicOp = static_cast<LogicalOperators>(9);
    EXPECT_FALSE(op.Evaluate(3));
    KivoLogicOperatorFloat f;
    f.storedRhs = 1.0f;
    EXPECT_TRUE(f.Evaluate(std::nanf("")));
    f.storedRhs = std::nanf("");
    f.logicOp = LogicalOperators::Equal;
    // Equal holds between two NaNs here, where the == operator would say no.
    EXPECT_TRUE(f.Evaluate(std::nanf("")));
}

}  // namespace
