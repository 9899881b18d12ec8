#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DriveScript.h"

class Host;
class Files;
class DriveClock;
class Random;

/// How the driver starts the app: the app's own options plus a seed and a start date.
struct DriveOptions {
    std::string dataDir;
    std::string settingsFile;
    std::string contentDir;
    std::string bakedDir;
    int width = 540, height = 960;
    bool tablet = false;
    uint64_t seed = 1;
    /// UTC start of the virtual clock, "2026-01-31T12:00:00".
    std::string date = "2026-01-31T12:00:00";
    /// The device's zone: hours ahead of UTC (negative behind), -14 to 14.
    double utcOffsetHours = 0;
    /// A named zone of the system's zone data ("Europe/London"), summer time included; over utcOffsetHours.
    std::string timeZone;
    /// Echo each command line to stderr before its answer.
    bool verbose = false;
    /// The dormant features laid over the main scene (dormant/Dormant.h); none in a plain run.
    std::vector<std::string> dormant;
    /// Time every frame for `stats` (its frameMs figures); untimed, a frame reads no clock.
    bool timeFrames = false;
};

/// Runs the real app headless on a virtual clock and feeds it a script, one command a line,
/// answering each with one JSON line. Draws only when a command needs a picture.
class Driver {
  public:
    explicit Driver(DriveOptions options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Starts the app; false (with a reason on `error`) when it cannot.
    bool Start(std::string& error);
    /// Runs every line of `in`, then quits as a user would. Answers the exit status: 1 when any
    /// command failed, 128 and the signal's number when SIGINT or SIGTERM stopped it.
    int Run(std::istream& in, std::ostream& out);
    /// The same over the lines of a descriptor (standard input), whose wait for a line a signal ends.
    int RunDescriptor(int fd, std::ostream& out);
    /// One command line; the JSON answer, or nothing for a blank or comment line.
    std::optional<std::string> Execute(const std::string& line, int lineNumber);

    static constexpr double kFrameSeconds = 1.0 / 60.0;

  private:
    struct Reply;
    struct Screen;
    struct Hit;

    int RunLines(const std::function<bool(std::string&)>& next, std::ostream& out);
    bool StartApp(std::string& error);
    /// Ends the app; with `quit` its quit hooks run and it saves, without it simply stops (a crash).
    void StopApp(bool quit);
    /// One frame of 1/60 s on the virtual clock.
    void Step();
    void Frames(int count);

    bool Dispatch(const DriveCommand& cmd, Reply& reply);
    bool Wait(const DriveCommand& cmd, Reply& reply);
    bool Tap(const DriveCommand& cmd, Reply& reply);
    bool Hold(const DriveCommand& cmd, Reply& reply);
    bool Drag(const DriveCommand& cmd, Reply& reply);
    bool Type(const DriveCommand& cmd, Reply& reply);
    bool Wheel(const DriveCommand& cmd, Reply& reply);
    bool Drop(const DriveCommand& cmd, Reply& reply);
    bool Key(const DriveCommand& cmd, Reply& reply);
    bool Back(Reply& reply);
    bool Ui(Reply& reply);
    bool Table(Reply& reply);
    bool Leagues(Reply& reply);
    bool Goals(const std::string& option, Reply& reply);
    bool Streak(Reply& reply);
    bool Play(const DriveCommand& cmd, Reply& reply);
    /// One tap that moves the game on for the user, if the screen offers one.
    bool PlayOneStep();
    bool Pages(Reply& reply);
    bool Resize(const DriveCommand& cmd, Reply& reply);
    bool Pause(bool paused, Reply& reply);
    bool ClockShift(const DriveCommand& cmd, Reply& reply);
    bool ZoneChange(const DriveCommand& cmd, Reply& reply);
    bool Link(const DriveCommand& cmd, Reply& reply);
    bool Restart(bool quit, Reply& reply);
    bool Shot(const DriveCommand& cmd, Reply& reply);
    bool Errors(Reply& reply);
    bool Stats(Reply& reply);
    bool Monkey(const DriveCommand& cmd, Reply& reply);
    /// One step of `monkey STEPS wild`: any kind of input (DriveMonkey.cpp); false, with a reason,
    /// when the app could not start again.
    bool MonkeyWildStep(Random& rng, int& restarts, std::string& error);
    /// Opens a registered screen by name (DriveShow.h); `screens` lists them for the tour.
    bool Show(const DriveCommand& cmd, Reply& reply);
    /// Runs frames until the game's opening at the table is over; fails after 20 s.
    bool AwaitSettledTable(Reply& reply);
    bool Screens(Reply& reply);

    /// Where a target is on screen, in input coordinates (bottom-left origin); fails with a reason
    /// when it is missing, hidden or covered.
    bool Locate(const std::string& arg, bool quoted, float& x, float& y, std::string& error);
    void SetSize(int width, int height);
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);

    DriveOptions options_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Host> host_;
    std::shared_ptr<DriveClock> clock_;
    int logSink_ = -1;
    std::vector<std::string> errors_;
    std::vector<double> frameMs_;  // while frames are timed
    int64_t frames_ = 0, framesSinceStats_ = 0;
    // The CPU time of this thread spent in the frames that `play`'s taps run, so that its measure
    // of the driver's own looking can leave them out. Only those frames are timed.
    double frameCpuSeconds_ = 0;
    bool timingTapFrames_ = false;
    /// Starts of the app so far, restarts included.
    int64_t starts_ = 0;
    bool running_ = false;
    /// The video system and GL library, held from the first start to the end (see StartApp).
    bool videoHeld_ = false;
    bool lastOk_ = true;
    /// The card `play` tapped last, so that a second look confirms it in place of tapping again.
    std::string cardTapped_;
    bool eventBarTapped_ = false;      // the timed-event bar's button, looked at once a start of the app
    bool eventWidgetTapped_ = false;   // a running event's widget on the table, likewise
    bool eventWidgetInvited_ = false;  // its look found the event's invitation, put off: one more look
};
