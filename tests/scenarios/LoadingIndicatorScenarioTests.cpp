// The game's one spinner, met as a user meets it: a request to a service that keeps the app waiting
// covers the screen at once, shows the spinner, and lets touches through again once the answer fails.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "DriveSession.h"
#include "ScenarioFolder.h"

using nlohmann::json;
using scenario::DriveSession;

namespace {

class LoadingIndicatorScenario : public scenario::ScenarioFolder {
  protected:
    LoadingIndicatorScenario() : ScenarioFolder("loading-indicator") {}
};

/// A service on this machine that takes connections and never answers until it is closed.
class SilentService {
  public:
    SilentService() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentService() { Close(); }
    int port() const { return port_; }
    /// Takes the waiting caller's connection and hangs up on it: the caller's request fails.
    bool HangUp() {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) != 1) return false;
        const int caller = ::accept(fd_, nullptr, nullptr);
        if (caller < 0) return false;
        ::close(caller);
        Close();
        return true;
    }

  private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

TEST_F(LoadingIndicatorScenario, AWaitForTheDataRightsServiceBlocksTouchesShowsTheSpinnerAndClearsWhenItFails) {
    SilentService service;
    ASSERT_NE(service.port(), 0);
    const std::filesystem::path settings = dir / "settings.json";
    std::ofstream(settings) << json{
        {"services", {{"dataRights", "http://127.0.0.1:" + std::to_string(service.port())}}}};
    DriveSession drive(dir / "data", {"--settings", settings.string()});
    ASSERT_TRUE(drive("wait 5")["ok"].get<bool>());
    drive("pages");
    ASSERT_TRUE(drive("show settingsDataRights")["ok"].get<bool>());
    ASSERT_TRUE(drive("tap \"Get a copy of my data\"")["ok"].get<bool>());

    // The request waits: the list under the spinner takes no touch, and the back key cancels
    // nothing, since this wait may not be cancelled.
    json blocked = drive("tap \"Done\"");
    EXPECT_FALSE(blocked["ok"].get<bool>());
    EXPECT_NE(blocked.value("error", "").find("covered"), std::string::npos) << blocked;
    drive("wait 1");
    EXPECT_TRUE(drive("tap spinner")["ok"].get<bool>()) << "the spinner is not shown while the request waits";
    EXPECT_FALSE(scenario::HasButton(drive("ui"), "Cancel"));
    drive("back");
    drive("wait 1");
    EXPECT_TRUE(drive("tap spinner")["ok"].get<bool>()) << "the back key ended a wait that cannot be cancelled";
    EXPECT_FALSE(drive("tap \"Done\"")["ok"].get<bool>());

    // The service hangs up: the failure is told, the spinner goes and touches reach the screens again.
    ASSERT_TRUE(service.HangUp());
    json ui;
    for (int step = 0; step < 20; ++step) {
        drive("wait 0.5");
        ui = drive("ui");
        if (scenario::HasButton(ui, "OK")) break;
    }
    ASSERT_TRUE(scenario::HasText(ui, "Something went wrong")) << ui["texts"];
    EXPECT_FALSE(drive("tap spinner")["ok"].get<bool>()) << "the spinner stayed after the request ended";
    EXPECT_TRUE(drive("tap \"OK\"")["ok"].get<bool>());
    drive("wait 1");
    EXPECT_TRUE(drive("tap \"Done\"")["ok"].get<bool>()) << "touches are still blocked after the wait ended";
    EXPECT_EQ(drive("errors")["errors"], json::array());
}
