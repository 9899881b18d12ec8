/*
 * Keeps a game-services account as two in-memory lists, achievements and scores, filled from a
 * JSON file at construction and written back whole after each accepted change. Requests do their
 * work during the call and post only the answer, so the state has already changed when the
 * callback runs. Reports, loads and the reset need Authenticate first; without it they answer
 * false or an empty list. Being signed in is not stored, so each new object starts signed out. No
 * lock guards the lists, so calls must not overlap across threads.
 */
#include "platform/DesktopGameServices.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Json.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"

namespace {
// Built on first use; the static initialiser registers the reset just once, however often this is
// called.
std::shared_ptr<GameServices>& Active() {
    static std::shared_ptr<GameServices> active;
    static const bool resets = (StaticReset::Register([] { Active().reset(); }), true);
    (void)resets;
    return active;
}

// Answers arrive after the call, as the device's would.
void Later(std::function<void()> job) { MainThread::Post(std::move(job)); }
}  // namespace

// A borrowed pointer: SetActive or a static reset gives up the share held here, so look it up
// again rather than keep it.
GameServices* GameServices::active() { return Active().get(); }
void GameServices::SetActive(std::shared_ptr<GameServices> services) { Active() = std::move(services); }

DesktopGameServices::DesktopGameServices(std::string folder, std::string userName)
    : path_((std::filesystem::path(folder) / FILE_NAME).string()), userName_(std::move(userName)) {
    Read();
}

GameServicesUser DesktopGameServices::localUser() const { return {USER_ID, userName_, signedIn_}; }

// Cannot fail. The flag is set before the answer is posted, so a report made straight after this
// call is already accepted.
void DesktopGameServices::Authenticate(std::function<void(bool, std::optional<std::string>)> done) {
    signedIn_ = true;
    // The job holds copies and not `this`, so the answer can still arrive after the account object
    // is gone.
    Later([done] {
        if (done) done(true, std::nullopt);
    });
}

void DesktopGameServices::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    bool ok = signedIn_ && !id.empty();
    if (ok) {
        auto it = std::find_if(achievements_.begin(), achievements_.end(), [&](auto& a) { return a.id == id; });
        // `insert` returns an iterator to the new record, valid even if the vector reallocated;
        // the lines below write through it.
        if (it == achievements_.end()) it = achievements_.insert(achievements_.end(), GameServicesAchievement{id});
        // The service never lowers what was reported.
        it->percentCompleted = std::max(it->percentCompleted, percent);
        // With 60 stored, a report of 40 leaves 60 and not completed; a later 100 completes it.
        // The date moves on either way.
        it->completed = it->percentCompleted >= 100.0;
        it->lastReportedDate = DateTime::UtcNow();
        Write();
    }
    Later([done, ok] {
        if (done) done(ok);
    });
}

void DesktopGameServices::LoadAchievements(std::function<void(std::vector<GameServicesAchievement>)> done) {
    // Copied now, so the answer shows the list as it was at the call, without later reports.
    std::vector<GameServicesAchievement> list = signedIn_ ? achievements_ : std::vector<GameServicesAchievement>{};
    Later([done, list] {
        if (done) done(list);
    });
}

void DesktopGameServices::ResetAchievements(std::function<void(bool)> done) {
    bool ok = signedIn_;
    if (ok) {
        // Only achievements go; scores stay and are written out again with the file.
        achievements_.clear();
        Write();
    }
    Later([done, ok] {
        if (done) done(ok);
    });
}

void DesktopGameServices::ReportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> done) {
    bool ok = signedIn_ && !leaderboardId.empty();
    if (ok) {
        auto it =
            std::find_if(scores_.begin(), scores_.end(), [&](auto& s) { return s.leaderboardId == leaderboardId; });
        // A first score is taken as it is, even below zero: -5 is stored as -5, and a later -9
        // leaves it there.
        if (it == scores_.end())
            scores_.push_back({leaderboardId, USER_ID, score});
        else
            it->value = std::max(it->value, score);
        Write();
    }
    Later([done, ok] {
        if (done) done(ok);
    });
}

void DesktopGameServices::LoadScores(const std::string& leaderboardId,
                                     std::function<void(std::vector<GameServicesScore>)> done) {
    std::vector<GameServicesScore> list;
    if (signedIn_)
        for (const auto& s : scores_)
            if (s.leaderboardId == leaderboardId) list.push_back(s);
    Later([done, list] {
        if (done) done(list);
    });
}

// Works signed out too. An unknown leaderboard gives 0, the same as a stored score of zero.
int64_t DesktopGameServices::ScoreOf(const std::string& leaderboardId) const {
    for (const auto& s : scores_)
        if (s.leaderboardId == leaderboardId) return s.value;
    return 0;
}

void DesktopGameServices::Read() {
    std::ifstream in(path_, std::ios::binary);
    // No file yet means an empty account; the first accepted change writes one.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    std::optional<JsonValue> json = JsonValue::TryParse(text.str());
    // A damaged file starts the account afresh rather than stopping the game.
    if (!json || !json->isObject()) return;
    if (const JsonValue* list = json->Find("achievements"); list && list->isArray())
        for (const JsonValue& a : list->array()) {
            if (!a.isObject()) continue;
            GameServicesAchievement record{a.GetString("id"), a.GetDouble("percentCompleted")};
            // Not in the file but derived from the percentage, with the same threshold as
            // ReportProgress; change both together.
            record.completed = record.percentCompleted >= 100.0;
            // An unreadable date costs only the date: the achievement keeps its progress.
            record.lastReportedDate = DateTime::TryParse(a.GetString("lastReportedDate")).value_or(DateTime());
            if (!record.id.empty()) achievements_.push_back(record);
        }
    if (const JsonValue* list = json->Find("scores"); list && list->isArray())
        for (const JsonValue& s : list->array())
            if (s.isObject()) scores_.push_back({s.GetString("leaderboardId"), USER_ID, s.GetLong("value")});
}

// The keys must match those Read looks up, or progress is lost at the next start.
void DesktopGameServices::Write() const {
    JsonValue json = JsonValue::MakeObject();
    JsonValue& list = json.Set("achievements", JsonValue::MakeArray());
    for (const auto& a : achievements_) {
        JsonValue record = JsonValue::MakeObject();
        record.Set("id", a.id);
        record.Set("percentCompleted", a.percentCompleted);
        record.Set("lastReportedDate", a.lastReportedDate.ToString("o"));
        list.Push(std::move(record));
    }
    JsonValue& scores = json.Set("scores", JsonValue::MakeArray());
    for (const auto& s : scores_) {
        JsonValue record = JsonValue::MakeObject();
        record.Set("leaderboardId", s.leaderboardId);
        record.Set("value", s.value);
        scores.Push(std::move(record));
    }
    // Written aside, synced and renamed: a full disk or a crash leaves the file that was there whole.
    Files::WriteAtomic(path_, json.Dump(2));
}
