// The crown restore link: a code packing two days, its hash with the configured secret, and the
// codes that restore nothing.
#include "DailyTestSupport.h"

#include "daily/challenges/restore/KivoDailyChallengesCrownRestore.h"
#include "util/core/KivoUtil.h"

using Restore = KivoDailyChallengesCrownRestore;
using Status = KivoDailyChallengeStatus;

namespace {

// Any non-empty text serves here, because Hash signs with the same constant that SetUp puts in the
// settings.
constexpr const char* kSecret = "0123456789abcdef0123";

// Packs two dates into 64 bits, year in 16 and month and day in 8 each, first date in the upper
// half. 2025 is 0x07E9, so 1 March to 3 March 2025 gives 0x07E9030107E90303. The link carries that
// number as signed decimal text, which stays positive while the first year is below 32768.
std::string Code(int y1, int m1, int d1, int y2, int m2, int d2) {
    const uint64_t bits = uint64_t(y1) << 48 | uint64_t(m1) << 40 | uint64_t(d1) << 32 | uint64_t(y2) << 16 |
                          uint64_t(m2) << 8 | uint64_t(d2);
    return std::to_string(int64_t(bits));
}

std::string Hash(const std::string& code) { return KivoUtil::CalcMD5(code + kSecret); }

class CrownRestoreTest : public DailyTest {
  protected:
    void SetUp() override {
        DailyTest::SetUp();
        // DailyTest::SetUp installs settings with an empty crown secret, so this call has to come
        // after it.
        UseSettings("local://daily-challenges", kSecret);
    }
};

TEST_F(CrownRestoreTest, ASignedRangeBecomesCrownsOnTimeOnce) {
    const std::string code = Code(2025, 3, 1, 2025, 3, 3);
    // The middle day starts with the lower status, so the restore has to raise an existing entry
    // as well as add the two missing ones.
    Complete(DateTime(2025, 3, 2), Status::CompletedLate);
    EXPECT_TRUE(Restore::RestoreCrowns(archives(), code, Hash(code)));
    for (int day = 1; day <= 3; ++day) EXPECT_TRUE(archives().GetArchiveForDay(DateTime(2025, 3, day), false));
    EXPECT_EQ(archives().GetStatusForDay(DateTime(2025, 3, 1)), Status::CompletedOnTime);
    EXPECT_EQ(archives().GetStatusForDay(DateTime(2025, 3, 2)), Status::CompletedOnTime) << "the higher status";
    EXPECT_EQ(archives().totalChallengesCompleted, 3);
    EXPECT_EQ(archives().totalChallengesCompletedOnTime, 3) << "the late crown became a jeweled one";
    EXPECT_TRUE(Restore::RestoreCrowns(archives(), code, Hash(code)));
    EXPECT_EQ(archives().totalChallengesCompleted, 3) << "a link used again counts nothing twice";
    EXPECT_EQ(archives().totalChallengesCompletedOnTime, 3);

    // The totals are what a reload of the record counts.
    KivoDictionaryStorage store;
    store.SaveMyDataWithPrefix(archives(), "Archives");
    KivoDailyChallengesArchives reloaded;
    store.LoadMyDataWithPrefix(reloaded, "Archives");
    EXPECT_EQ(reloaded.totalChallengesCompleted, archives().totalChallengesCompleted);
    EXPECT_EQ(reloaded.totalChallengesCompletedOnTime, archives().totalChallengesCompletedOnTime);
}

TEST_F(CrownRestoreTest, ARangeFromBeforeTheFirstChallengeStartsAtIt) {
    const std::string code = Code(2013, 5, 1, 2014, 7, 2);
    EXPECT_TRUE(Restore::RestoreCrowns(archives(), code, Hash(code)));
    // The range opens in May 2013, yet just 1 and 2 July 2014 are counted.
    EXPECT_EQ(archives().totalChallengesCompleted, 2);
    EXPECT_EQ(archives().oldestMonthOnRecord, DateTime(2014, 7, 1));
}

TEST_F(CrownRestoreTest, CodesThatRestoreNothing) {
    const std::string good = Code(2025, 3, 1, 2025, 3, 3);
    // The same digest in capitals must fail, so the hash is compared with regard to case.
    std::string upper = Hash(good);
    for (char& c : upper) c = char(std::toupper(c));
    // The first two rows fail on the hash. The others carry a matching hash and fail on their
    // content: text that is no number, month 13, 30 February, a year of zero, and -1, whose set
    // bits decode to month 255 and day 255.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {good, upper},
        {good, Hash(good + "0")},
        {"12x", Hash("12x")},
        {Code(2025, 13, 1, 2025, 3, 3), Hash(Code(2025, 13, 1, 2025, 3, 3))},
        {Code(2025, 2, 30, 2025, 3, 3), Hash(Code(2025, 2, 30, 2025, 3, 3))},
        {Code(2025, 3, 1, 0, 3, 3), Hash(Code(2025, 3, 1, 0, 3, 3))},
        {"-1", Hash("-1")},
    };
    for (const auto& [code, hash] : refused) EXPECT_FALSE(Restore::RestoreCrowns(archives(), code, hash)) << code;

    const std::string inverted = Code(2025, 3, 5, 2025, 3, 1);
    // Both dates are valid here and just their order is wrong, which is logged as an error, unlike
    // the rows above. The expectation is set before the call that logs.
    ExpectError("Attempted to restore crowns for an invalid date range (");
    EXPECT_FALSE(Restore::RestoreCrowns(archives(), inverted, Hash(inverted)));
    // This also covers the refused rows above, since they ran against the same archives.
    EXPECT_FALSE(archives().hasPlayedAnyChallenges());
}

TEST_F(CrownRestoreTest, WithoutASecretEveryLinkIsRefused) {
    UseSettings("local://daily-challenges", "");
    const std::string code = Code(2025, 3, 1, 2025, 3, 3);
    // With an empty secret the digest of the bare code would match, so the refusal has to come
    // from the missing secret itself.
    EXPECT_FALSE(Restore::RestoreCrowns(archives(), code, KivoUtil::CalcMD5(code)));
    // Shifting 0xABCD00 right by 8 leaves 0xABCD, and keeping the low 8 bits leaves 0xCD.
    EXPECT_EQ(Restore::RightShiftAndMaskBits(0xABCD00, 8, 8), 0xCDu);
}

TEST_F(CrownRestoreTest, TheLaunchLinkRestoresThroughTheGameManager) {
    const std::string code = Code(2025, 3, 1, 2025, 3, 2);
    game->LaunchUrl("corvane://launch?dccr=" + code + "&dccrh=" + Hash(code));
    EXPECT_EQ(archives().GetStatusForDay(DateTime(2025, 3, 2)), Status::CompletedOnTime);
    // The hash belongs to a different text, so the total stays at the 2 days that the first link
    // restored.
    game->LaunchUrl("corvane://launch?dccr=" + code + "&dccrh=" + Hash(code + "x"));
    EXPECT_EQ(archives().totalChallengesCompleted, 2);
}

}  // namespace
