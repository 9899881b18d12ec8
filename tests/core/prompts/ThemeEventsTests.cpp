/*
 * Checks how theme events pick a period for a date, remember which occurrence was handled and fall
 * back to a customization reminder. Specifications go in through setThemeEventSpecs, which builds
 * eventPeriods or, for an invalid list, leaves none; date lookups then run against those periods.
 * Handled years and the reminder time travel through a KivoDictionaryStorage, while the test clock
 * decides what counts as now. The last test applies the same rules to the theme data on disk,
 * together with the card catalogue and the images it refers to.
 */
#include "../CoreTestSupport.h"

#include <set>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "core/prompts/KivoThemeEvents.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoEventPeriod.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace {

class ThemeEventsTest : public CoreTest {
  protected:
    // Builds a specification from its title and its inclusive first and last day; customization
    // ids and the image keep their defaults, which the date lookups don't need.
    static KivoThemeEventSpecification Spec(std::string title, Month sm, int sd, Month em, int ed) {
        KivoThemeEventSpecification s;
        s.title = std::move(title);
        s.startMonth = sm;
        s.startDay = sd;
        s.endMonth = em;
        s.endDay = ed;
        return s;
    }
    // Wraps the list in a data asset, because setThemeEventSpecs takes an asset and not a plain
    // vector. A rejected list still returns an object, only one without periods.
    static KivoThemeEvents Themes(std::vector<KivoThemeEventSpecification> specs) {
        auto asset = DataAsset::Create<KivoThemeEventSpecifications>();
        asset->themeEventSpecifications = std::move(specs);
        KivoThemeEvents themes;
        themes.setThemeEventSpecs(asset);
        return themes;
    }
    // Noon keeps the sample dates well away from midnight, so a test of whole days does not hang
    // on how a boundary is compared.
    static DateTime Day(int y, int m, int d) { return DateTime(y, m, d, 12, 0, 0, DateTimeKind::Local); }
    // An empty string stands for no period, which lets a miss be compared like any title.
    static std::string TitleOn(const KivoThemeEvents& themes, const DateTime& date) {
        auto period = themes.GetThemeEventForDate(date);
        return period ? period->title : "";
    }
};

TEST_F(ThemeEventsTest, AnInnerPeriodTakesItsDaysFromTheOuterOne) {
    // Winter runs over the year end, so 15 January 2025 belongs to the occurrence that began in
    // December 2024. Holidays lies wholly inside it and wins on 22 December, while 10 December
    // stays with Winter.
    KivoThemeEvents themes = Themes({Spec("Winter", Month::December, 1, Month::February, 28),
                                     Spec("Holidays", Month::December, 20, Month::December, 26)});
    EXPECT_EQ(TitleOn(themes, Day(2024, 12, 22)), "Holidays");
    EXPECT_EQ(TitleOn(themes, Day(2024, 12, 10)), "Winter");
    EXPECT_EQ(TitleOn(themes, Day(2025, 1, 15)), "Winter");
    EXPECT_EQ(TitleOn(themes, Day(2025, 6, 1)), "");
}

TEST_F(ThemeEventsTest, TwoThemesOfTheSameDaysNeverEmbedEachOther) {
    KivoThemeEvents themes =
        Themes({Spec("A", Month::March, 1, Month::March, 10), Spec("B", Month::March, 1, Month::March, 10)});
    // This has to be fatal, since the next lines index both periods.
    ASSERT_EQ(themes.eventPeriods.size(), 2u);
    EXPECT_FALSE(themes.eventPeriods[1]->EmbedsPeriod(*themes.eventPeriods[0]) &&
                 themes.eventPeriods[0]->EmbedsPeriod(*themes.eventPeriods[1]));
    EXPECT_EQ(TitleOn(themes, Day(2024, 3, 5)), "B") << "the first embeds the second, so its days are the second's";
}

TEST_F(ThemeEventsTest, AnInvalidListLeavesNoThemes) {
    {
        // The guard sits in its own block so that it covers only the duplicate title; the empty
        // title below has a guard of its own.
        ExpectErrors guard{"Multiple Theme Events with title Winter. Theme event titles must be unique"};
        KivoThemeEvents themes = Themes({Spec("Winter", Month::December, 1, Month::February, 28),
                                         Spec("Winter", Month::January, 1, Month::January, 5)});
        // One bad entry rejects the whole list: the first Winter is valid by itself and is dropped
        // too.
        EXPECT_TRUE(themes.eventPeriods.empty());
        EXPECT_TRUE(themes.themeEventSpecsDict.empty());
    }
    ExpectErrors guard{"Theme Event from December/20 to January/5 does not have a title"};
    KivoThemeEvents themes = Themes({Spec("", Month::December, 20, Month::January, 5)});
    EXPECT_TRUE(themes.eventPeriods.empty());
}

TEST_F(ThemeEventsTest, AnOccurrenceIsHandledOnceAcrossTheYearEnd) {
    KivoThemeEvents themes = Themes({Spec("Holidays", Month::December, 20, Month::January, 5)});
    auto period = themes.GetUnhandledThemeEventForDate(Day(2025, 1, 2));
    ASSERT_TRUE(period);
    themes.MarkEventAsHandledForDate(*period, Day(2025, 1, 2));
    // An occurrence is named by the year it starts in, so 2 January 2025 is recorded as 2024. That
    // also settles 30 December 2024, while 20 December 2025 starts occurrence 2025 and is open
    // again.
    EXPECT_EQ(period->yearLastHandled, 2024);
    EXPECT_FALSE(themes.GetUnhandledThemeEventForDate(Day(2025, 1, 4)));
    EXPECT_FALSE(themes.GetUnhandledThemeEventForDate(Day(2024, 12, 30)));
    EXPECT_TRUE(themes.GetUnhandledThemeEventForDate(Day(2025, 12, 20)));

    KivoDictionaryStorage store;
    // The reminder is scheduled before the save so that its time is part of what the second object
    // must read back.
    themes.ScheduleCustomizationReminder();
    themes.SaveMyData(store);
    EXPECT_EQ(store.GetInt("KivoThemeEvents_Handled_Holidays", 0), 2024);
    // The handled year is stored under the theme's title, so the same specifications are set
    // before the load.
    KivoThemeEvents next = Themes({Spec("Holidays", Month::December, 20, Month::January, 5)});
    next.LoadMyData(store);
    EXPECT_FALSE(next.GetUnhandledThemeEventForDate(Day(2025, 1, 3)));
    EXPECT_EQ(next.reminderScheduledTime, themes.reminderScheduledTime);
}

TEST_F(ThemeEventsTest, OffersSwitchedOffShowNothingInAPeriodButADueReminderOutsideIt) {
    KivoThemeEvents themes = Themes({Spec("Spring", Month::January, 1, Month::January, 10)});
    themes.inGameNotificationsEnabled = false;
    // The reminder has been due since December, so the refusal on 5 January can only come from the
    // period being active. On 5 February no period applies and the same reminder shows.
    themes.reminderScheduledTime = DateTime(2023, 12, 1, 0, 0, 0, DateTimeKind::Local);
    clock_->SetUtcNow(DateTime(2024, 1, 5, 12, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(themes.AttemptToShowThemeEventMessageBox());
    EXPECT_TRUE(themes.GetUnhandledThemeEventForDate(KivoDateTime::Now())) << "the period stays unhandled";
    clock_->SetUtcNow(DateTime(2024, 2, 5, 12, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(themes.ShouldShowCustomizationReminder());
    EXPECT_TRUE(themes.AttemptToShowThemeEventMessageBox());
    themes.UnscheduleCustomizationReminder();
    EXPECT_FALSE(themes.ShouldShowCustomizationReminder());
}

TEST_F(ThemeEventsTest, NeverSetSpecificationsSaveNothing) {
    // With no specifications set there is no knowledge of themes to record, and the save must not
    // write empty values in its place.
    KivoThemeEvents themes;
    KivoDictionaryStorage store;
    themes.SaveMyData(store);
    EXPECT_EQ(store.GetDictionary().size(), 0u);
}

TEST_F(ThemeEventsTest, ShippedThemesAreDistinctAndUseRealCustomizations) {
    // The roots point at the source tree so that the data is found whatever directory the test
    // runs from.
    Resources::SetRoots({SourcePath("content").string(), SourcePath("build/content").string()});
    auto all = DataAsset::LoadAll<KivoThemeEventSpecifications>("data/themes");
    // An empty result would let the loop below pass without checking a single theme.
    ASSERT_FALSE(all.empty());
    auto catalogue = DataAsset::Load<KivoCustomizationOptions>("data/cards/CardCatalogue");
    ASSERT_TRUE(catalogue);
    std::set<int> backgrounds, backs;
    for (auto& b : catalogue->backgrounds) backgrounds.insert(b->UniqueId());
    for (auto& b : catalogue->cardBacks) backs.insert(b->UniqueId());
    for (auto& asset : all) {
        // Both sets start afresh for each asset, so titles and periods must be unique within one
        // asset but may recur in another.
        std::set<std::string> titles;
        std::set<std::tuple<Month, int, Month, int>> periods;
        for (const auto& s : asset->GetThemeEventSpecifications()) {
            EXPECT_FALSE(s.title.empty());
            EXPECT_TRUE(titles.insert(s.title).second) << s.title;
            EXPECT_TRUE(periods.insert({s.startMonth, s.startDay, s.endMonth, s.endDay}).second) << s.title;
            EXPECT_TRUE(backgrounds.contains(s.backgroundCustomizationId)) << s.title;
            EXPECT_TRUE(backs.contains(s.cardBackCustomizationId)) << s.title;
            EXPECT_TRUE(Resources::Exists<Texture>("art/ui/views/" + s.messageBoxImage)) << s.messageBoxImage;
        }
        KivoThemeEvents themes;
        themes.setThemeEventSpecs(asset);
        // Since an invalid list leaves no periods, equal counts show that the asset was accepted
        // in full.
        EXPECT_EQ(themes.eventPeriods.size(), asset->GetThemeEventSpecifications().size());
        // A leap day wears the theme of the day before: a period that runs to the end of February says 29.
        EXPECT_EQ(TitleOn(themes, Day(2028, 2, 29)), TitleOn(themes, Day(2028, 2, 28)));
    }
    // SetRoots is static and its effect outlives this test, so relative roots are put back for
    // whatever runs next.
    Resources::SetRoots({"content", "build/content"});
}

}  // namespace
