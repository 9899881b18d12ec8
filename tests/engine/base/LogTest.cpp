/*
 * Follows log entries from their source to a sink, including exceptions that Guarded catches and
 * turns into entries and a false result.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "support/Testing.h"

TEST(Log, SinksSeeEntriesAndGuardedNamesTheFailure) {
    // Declared outside the inner guard, so this failure does not count there: the guard sees two
    // errors while the log counts three.
    ExpectError("OnStart: [unknown]");  // declared before it comes, as every expectation is
    std::vector<LogEntry> seen;
    int id = Log::AddSink([&](const LogEntry& e) { seen.push_back(e); });
    Log::Info("hello");
    Log::Warning("careful");
    {
        ExpectErrors guard{"OnUpdate: [ArgumentException] outer", "plain failure"};
        bool ok = Guarded("OnUpdate", [] {
            try {
                throw IOException("disk gone");
            } catch (...) {
                throw ArgumentException("outer", std::current_exception());
            }
        });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(Guarded("OnStart", [] { throw 42; }));
        Log::Error("plain failure");
        EXPECT_EQ(guard.count(), 2);
    }
    // The sink holds a reference to seen, so it must be removed before that vector dies; the entry
    // logged next must not arrive.
    Log::RemoveSink(id);
    Log::Info("after");
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen[0].level, LogLevel::Info);
    EXPECT_EQ(seen[1].level, LogLevel::Warning);
    EXPECT_EQ(seen[2].level, LogLevel::Exception);
    EXPECT_NE(seen[2].message.find("inner: [IOException] disk gone"), std::string::npos) << seen[2].message;
    EXPECT_EQ(seen[3].message, "OnStart: [unknown] a non-standard exception");
    EXPECT_EQ(seen.back().message, "plain failure");
    EXPECT_EQ(Log::errorCount(), 3u);
    EXPECT_STREQ(ExceptionTypeName(NullReferenceException("x")), "NullReferenceException");
    EXPECT_STREQ(ExceptionTypeName(std::runtime_error("x")), "std::exception");
}
