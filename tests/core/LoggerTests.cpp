/*
 * Checks how the logger turns exceptions, errors and warnings into engine log entries and listener
 * calls. The fixture's log capture shows what reached the engine log, and lists filled by
 * subscribed lambdas show what reached the listeners. The two are checked apart because their
 * texts and their contents differ.
 */
#include "CoreTestSupport.h"
#include "core/logging/KivoLogger.h"

namespace {

class LoggerTest : public CoreTest, public Lifetime {};

// Builds a chain by really throwing each inner exception, so that current_exception can capture
// it. Nested(2) is "level 2" holding "level 1" holding "innermost".
Exception Nested(int depth) {
    if (depth == 0) return Exception("innermost");
    try {
        throw Nested(depth - 1);
    } catch (...) {
        return Exception("level " + std::to_string(depth), std::current_exception());
    }
}

TEST_F(LoggerTest, InnerErrorsAreWalkedAtMostTenDeep) {
    ExpectError("[QNException]");
    Exception deep = Nested(12);
    KivoLogger::LogException("Saving", "disk", &deep, true);
    // Nested(12) holds twelve inner exceptions. Ten of them are logged, which with the outer one
    // makes eleven entries.
    EXPECT_EQ(log.Count("InnerException of:"), 10);
    EXPECT_EQ(log.Count("[QNException] Saving : disk:\nException : level 12"), 1);
    EXPECT_EQ(log.errors().size(), 11u);

    log.Clear();
    Exception flat("alone");
    KivoLogger::LogException(flat);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.Count("[QNException] Exception : alone:\nException : alone"), 1);
}

TEST_F(LoggerTest, ReportsWrapTheErrorAndNameWhereItWasCaught) {
    ExpectError("[QNException] Load : file");
    std::vector<std::string> reported;
    KivoLogger::onExceptionLogged.Add({this, [&reported](const std::exception& e) {
                                           reported.push_back(KivoLogger::TypeNameOf(e) + "|" + e.what());
                                       }});
    // With no exception given, listeners still get a wrapped one, whose inner message is empty.
    KivoLogger::LogException("Load", "file", nullptr, true);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "QNException|Exception :  : Load : file");

    IOException io("no room");
    KivoLogger::QNException wrapped("Save", "write", io);
    EXPECT_EQ(wrapped.Message(), "IOException : no room : Save : write");
    // Still the one entry from LogException: constructing a QNException logs nothing by itself.
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(LoggerTest, ErrorsFormatAndReachListenersWarningsStayOutOfTheLog) {
    ExpectErrors expected({"x 5", "braces"});
    std::vector<std::string> errors, warnings;
    KivoLogger::onErrorLogged.Add({this, [&errors](const std::string& t) { errors.push_back(t); }});
    KivoLogger::onWarningLogged.Add({this, [&warnings](const std::string& t) { warnings.push_back(t); }});
    KivoLogger::LogErrorFormatAsException("x {0}", 5);
    KivoLogger::LogError("braces {0} stay when there are no arguments");
    // A single argument fills only {0}, so {1} has no match and the text is logged unformatted.
    KivoLogger::LogErrorFormat("braces {1} stay when the arguments do not fit", 1);
    KivoLogger::LogWarning("careful");
    KivoLogger::Log("dropped");
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"x 5", "braces {0} stay when there are no arguments",
                                                      "braces {1} stay when the arguments do not fit"}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "[QNError] x 5");
    EXPECT_EQ(warnings, std::vector<std::string>{"careful"});
    // Only the three errors are in the log; the warning went to its listener alone.
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
