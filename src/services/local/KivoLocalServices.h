#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpRequest;
struct HttpResponse;

/// The services at "local://NAME/..." addresses, answered inside the process so that the app
/// works with no network: "time", "token", "data-rights" and "alias". Answers go through the same response
/// path as real HTTP, on the main thread, never inside the call that sent the request.
class KivoLocalServices {
  public:
    static constexpr std::string_view SCHEME = "local://";

    static bool IsLocalUrl(std::string_view url);
    /// The answer of the service the URL names; 404 for an unknown one.
    static HttpResponse Answer(const HttpRequest& request);

    /// The identity secret (the lower-cased text) the token service checks signatures with.
    static void SetIdentitySecret(std::string secretKey);
    /// Seconds the tokens it issues stay valid.
    static constexpr int TOKEN_LIFETIME_SECONDS = 3600;

    /// Where the app's copy of a portability request can be read: the copy the in-process
    /// data-rights service writes into the data folder.
    static constexpr std::string_view DATA_RIGHTS_RESULTS_PAGE = "local://data-rights/results/{0}";
    /// The folder of those copies, inside the data folder; empty without one.
    static std::string ExportFolder();
    /// The file:// address of the copy for a claim code; empty when there is none or the code is
    /// not one this service issues.
    static std::string ResultsPageFile(std::string_view claimCode);

    /// How a service answers while it is made to fail: unreachable, slow (its answer comes
    /// `value` seconds late, or the request times out first), an error status (`value`), an
    /// empty body, or only the first half of its answer. The driver and tests take services away
    /// with it; every service answers normally until one is set.
    enum class Fault { None, Down, Slow, Status, Empty, Half };
    /// Sets the fault of the named service ("all" for every one); None gives it back ("all": every one).
    static void SetFault(std::string_view service, Fault fault, double value = 0);
    /// The service names with a fault set, and each fault's name and value.
    static std::vector<std::pair<std::string, std::string>> Faults();
    /// Answers the request through `done` at a later tick of the main thread. A service made slow
    /// answers late, or times the request out as a transfer would once its time-out passes first.
    static void Send(const HttpRequest& request, std::function<void(const HttpResponse&)> done);

    /// Tests: replaces the clock of the time and token services (Unix seconds).
    static void SetClock(std::function<int64_t()> unixSeconds);
    static int64_t NowUnixSeconds();
};
