#pragma once
#include <map>
#include <string>

/// The in-process stand-in of the daily-challenge deal server ("local://daily-challenges"): the
/// same deal for the same date, so that the daily challenges work offline. It wants a "date"
/// (yyyy-MM-dd) and a correct "signature" of the other parameters, and answers in the element form.
/// "report" takes a won challenge's "alias", "score", "time", "moves" and "first" (1 for a first
/// play) and keeps them for the run, so that the day's boards list them from then on.
class KivoDailyChallengesLocalService {
  public:
    static constexpr const char* SERVICE_NAME = "daily-challenges";
    static constexpr const char* DATE_PARAMETER = "date";
    static constexpr const char* REPORT_PATH = "report";

    struct Answer {
        long status = 200;
        std::string body;
    };

    /// The report of `REPORT_PATH`, else a deal.
    static Answer Reply(const std::map<std::string, std::string>& query, const std::string& path = {});
    /// The deal's game id for a date: its digits as yyyymmdd.
    static int GameIdForDate(int year, int month, int day) { return year * 10000 + month * 100 + day; }
};
