/*
 * Checks how a calendar of years, weeks and objectives turns three indices into one objective.
 * Make builds small calendars whose deal numbers spell out their own position, so a wrong lookup
 * shows which year, week or slot was read instead. The tests cover indices that wrap or are
 * negative, lists that are empty, and the order in which everything is listed.
 */
#include <gtest/gtest.h>

#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "events/framework/model/KivoEventObjectiveScheduledCollection.h"
#include "support/Testing.h"

namespace {

class TestObjective : public KivoDealObjectiveBase {
  public:
    // The name is set in the body because ToString needs the two numbers the base constructor has
    // stored.
    TestObjective(int deal, int goal) : KivoDealObjectiveBase(deal, goal) { name = ToString(); }
    // Compares both numbers, which is what lets Contains tell 11/0 from 11/1 further down.
    bool Equals(const KivoDealObjectiveBase& o) const override {
        return o.dealNumber == dealNumber && o.goalId == goalId;
    }
    std::string ToString() const override { return Format("{0}/{1}", dealNumber, goalId); }
    std::unique_ptr<KivoDealObjectiveBase> Clone() const override { return std::make_unique<TestObjective>(*this); }
    std::unique_ptr<KivoDealObjectiveBase> Parse(std::string_view) const override { return nullptr; }
    void RetrieveBackingGoal(bool) override {}
};

class TestSchedule : public KivoEventObjectiveScheduledCollection<TestObjective> {};

/// Years of the given week counts, each week of `perWeek` objectives named year*100 + week*10 + n.
std::unique_ptr<TestSchedule> Make(std::vector<int> weeksPerYear, int perWeek) {
    // Week 2, slot 1 of year 1 becomes 121. The numbers stay unique as long as weeks and slots
    // stay below ten.
    auto s = std::make_unique<TestSchedule>();
    for (size_t y = 0; y < weeksPerYear.size(); ++y) {
        KivoYearsEventObjectives<TestObjective> year;
        for (int w = 0; w < weeksPerYear[y]; ++w) {
            KivoWeeksEventObjectives<TestObjective> week;
            for (int n = 0; n < perWeek; ++n)
                week.weekObjectives.push_back(MakeShared<TestObjective>(int(y) * 100 + w * 10 + n, 0));
            year.yearObjectives.push_back(std::move(week));
        }
        s->scheduledObjectives.push_back(std::move(year));
    }
    return s;
}

// Null becomes -1 because 0 is a real deal number, the first of year 0.
int Deal(const KivoDealObjectiveBase* o) { return o ? o->dealNumber : -1; }

TEST(ScheduledObjectivesTest, IndicesWrapAndOnlyWeeksAndObjectivesPastTheirListsAreLogged) {
    StaticReset::RunAll();
    auto s = Make({2, 3}, 3);
    struct Case {
        int year, week, objective, deal;
        const char* logged;
    } cases[] = {
        {1, 2, 1, 121, nullptr},
        {5, 0, 0, 100, nullptr},  // years repeat silently
        {0, 2, 0, 0, "week out of range"},
        {0, 3, 0, 10, "week out of range"},
        {1, 0, 3, 100, "objective out of range"},
        {-1, 0, 0, -1, nullptr},
        {0, -1, 0, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("{0},{1},{2}", c.year, c.week, c.objective));
        // Exists only for the rows that should log and ends with its iteration, so one row's
        // expectation cannot cover another's error.
        std::optional<ExpectErrors> expected;
        if (c.logged) expected.emplace(c.logged);
        size_t before = LoggedErrors().size();
        EXPECT_EQ(Deal(s->GetObjectiveAtScheduledIndex(c.year, c.week, c.objective)), c.deal);
        if (!c.logged) EXPECT_EQ(LoggedErrors().size(), before);
    }
}

TEST(ScheduledObjectivesTest, EmptyListsAnswerNothingAndSaySo) {
    StaticReset::RunAll();
    TestSchedule none;
    {
        ExpectErrors errors{"No years scheduled"};
        EXPECT_EQ(none.GetObjectiveAtScheduledIndex(0, 0, 0), nullptr);
        EXPECT_EQ(none.GetObjectiveAtRandomIndex(0), nullptr);
    }
    auto noWeeks = Make({0}, 1);
    {
        ExpectErrors errors{"No weeks scheduled in year: 0"};
        // Year 3 of a one-year calendar wraps to 0, and the message names the wrapped index.
        EXPECT_EQ(noWeeks->GetObjectiveAtScheduledIndex(3, 0, 0), nullptr);
        EXPECT_EQ(noWeeks->GetObjectiveAtRandomIndex(0), nullptr);
    }
    auto noObjectives = Make({2}, 0);
    ExpectErrors errors{"No objectives scheduled in week: 1"};
    EXPECT_EQ(noObjectives->GetObjectiveAtScheduledIndex(0, 1, 0), nullptr);
}

TEST(ScheduledObjectivesTest, ListsEveryObjectiveInCalendarOrder) {
    StaticReset::RunAll();
    auto s = Make({2, 1}, 2);
    std::vector<int> deals;
    for (auto* o : s->GetObjectives()) deals.push_back(o->dealNumber);
    EXPECT_EQ(deals, (std::vector<int>{0, 1, 10, 11, 100, 101}));
    EXPECT_TRUE(s->Contains(TestObjective(11, 0)));
    EXPECT_FALSE(s->Contains(TestObjective(11, 1)));
    EXPECT_EQ(s->GetYearsScheduledCount(), 2);
    // A random pick lands in some year and week, at the objective index asked for.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Deal(s->GetObjectiveAtRandomIndex(1)) % 10, 1);
}

}  // namespace
