/*
 * Implements two platforms behind one interface: the dummy refuses whatever it is asked, and the
 * engine one forwards to the device's client. The client is looked up again for each operation
 * that needs it, so one that appears or goes away later is noticed. Answers are converted from the
 * client's types to the Kivo types inside the callbacks, and an empty caller callback is tested
 * before it is invoked. Without a client the callback runs before the call returns, so callers
 * must be ready for an immediate answer.
 */
#include "connected/gameservices/KivoSocialPlatform.h"

#include "core/logging/KivoLogger.h"
#include "platform/DesktopGameServices.h"

// ---- dummy: failure at once

void KivoDummySocialPlatform::LoadUsers(const std::vector<std::string>&, ListCallback<KivoPlatformUser> callback) {
    // No list at all, rather than an empty one, lets the caller tell failure from an account with
    // nothing in it.
    if (callback) callback(std::nullopt);
}
void KivoDummySocialPlatform::LoadAchievementDescriptions(ListCallback<std::string> callback) {
    if (callback) callback(std::nullopt);
}
void KivoDummySocialPlatform::ReportProgress(const std::string&, double, SuccessCallback callback) {
    if (callback) callback(false);
}
void KivoDummySocialPlatform::LoadAchievements(ListCallback<KivoPlatformAchievement> callback) {
    if (callback) callback(std::nullopt);
}
void KivoDummySocialPlatform::ReportScore(int64_t, const std::string&, SuccessCallback callback) {
    if (callback) callback(false);
}
void KivoDummySocialPlatform::LoadScores(const std::string&, ListCallback<KivoPlatformScore> callback) {
    if (callback) callback(std::nullopt);
}
void KivoDummySocialPlatform::LoadScores(const Shared<KivoPlatformLeaderboard>&, SuccessCallback callback) {
    if (callback) callback(false);
}
void KivoDummySocialPlatform::Authenticate(bool, SuccessCallback callback) {
    if (callback) callback(false);
}
void KivoDummySocialPlatform::Authenticate(bool, AuthCallback callback) {
    if (callback) callback(false, std::nullopt);
}
void KivoDummySocialPlatform::LoadFriends(SuccessCallback callback) {
    if (callback) callback(false);
}

// ---- the device's client

std::optional<KivoPlatformUser> KivoEngineSocialPlatform::localUser() const {
    // A client yields a user whether or not the player is signed in, so callers must read the
    // authenticated field and not just test the optional.
    GameServices* services = GameServices::active();
    if (!services) return std::nullopt;
    GameServicesUser user = services->localUser();
    return KivoPlatformUser{user.id, user.userName, user.authenticated};
}

void KivoEngineSocialPlatform::LoadUsers(const std::vector<std::string>& ids, ListCallback<KivoPlatformUser> callback) {
    std::optional<KivoPlatformUser> me = localUser();
    // Unknown ids are dropped and repeated ones are kept: with the local id "b", asking for "a",
    // "b", "b" gives two entries. Asking for "a" alone gives an empty list, and only a missing
    // client gives none.
    std::vector<KivoPlatformUser> users;
    // The local client knows only its own player.
    if (me)
        for (const std::string& id : ids)
            if (id == me->id) users.push_back(*me);
    if (callback) callback(me ? std::optional(users) : std::nullopt);
}

void KivoEngineSocialPlatform::LoadAchievementDescriptions(ListCallback<std::string> callback) {
    // The client is not asked for descriptions; an empty list only tells the caller that a client
    // exists.
    if (callback) callback(GameServices::active() ? std::optional(std::vector<std::string>{}) : std::nullopt);
}

void KivoEngineSocialPlatform::ReportProgress(const std::string& id, double percent, SuccessCallback callback) {
    GameServices* services = GameServices::active();
    if (!services) {
        if (callback) callback(false);
        return;
    }
    // The callback is captured by value because the answer may come after this call has returned.
    // The wrapper also means the client is handed a callable function even when the caller passed
    // an empty one.
    services->ReportProgress(id, percent, [callback](bool ok) {
        if (callback) callback(ok);
    });
}

void KivoEngineSocialPlatform::LoadAchievements(ListCallback<KivoPlatformAchievement> callback) {
    GameServices* services = GameServices::active();
    if (!services) {
        if (callback) callback(std::nullopt);
        return;
    }
    services->LoadAchievements([callback](std::vector<GameServicesAchievement> list) {
        std::vector<KivoPlatformAchievement> out;
        for (const auto& a : list) out.push_back({a.id, a.percentCompleted, a.completed, a.lastReportedDate});
        if (callback) callback(out);
    });
}

Shared<KivoPlatformAchievement> KivoEngineSocialPlatform::CreateAchievement() {
    // The client only has to exist. The object is made locally with default values, and its id
    // stays empty until the caller fills it in.
    if (!GameServices::active()) return {};
    return MakeShared<KivoPlatformAchievement>();
}

void KivoEngineSocialPlatform::ReportScore(int64_t score, const std::string& board, SuccessCallback callback) {
    GameServices* services = GameServices::active();
    if (!services) {
        if (callback) callback(false);
        return;
    }
    // The client takes the board first and the score second, the reverse of this interface.
    services->ReportScore(board, score, [callback](bool ok) {
        if (callback) callback(ok);
    });
}

void KivoEngineSocialPlatform::LoadScores(const std::string& board, ListCallback<KivoPlatformScore> callback) {
    GameServices* services = GameServices::active();
    if (!services) {
        if (callback) callback(std::nullopt);
        return;
    }
    services->LoadScores(board, [callback](std::vector<GameServicesScore> list) {
        std::vector<KivoPlatformScore> out;
        // Filled by position, and the first two fields are both strings, so swapping them would
        // compile and mix up board and player.
        for (const auto& s : list) out.push_back({s.leaderboardId, s.userId, s.value});
        if (callback) callback(out);
    });
}

Shared<KivoPlatformLeaderboard> KivoEngineSocialPlatform::CreateLeaderboard() {
    if (!GameServices::active()) return {};
    return MakeShared<KivoPlatformLeaderboard>();
}

void KivoEngineSocialPlatform::LoadScores(const Shared<KivoPlatformLeaderboard>& board, SuccessCallback callback) {
    GameServices* services = GameServices::active();
    if (!services || !board) {
        if (callback) callback(false);
        return;
    }
    // Set before the request goes out. If the client answered within the call, setting it
    // afterwards would leave the board loading for good.
    board->loading = true;
    // Taken at request time, so the answer is matched to the player who asked even if the account
    // changes meanwhile.
    std::string userId = services->localUser().id;
    // Capturing the board keeps it alive until the answer arrives, even if the caller has let go
    // of it.
    services->LoadScores(board->id, [board, userId, callback](std::vector<GameServicesScore> list) {
        board->loading = false;
        // With "u1" at 50 and "u2" at 70, user "u2" gets 70. Without a match the earlier
        // localUserScore stays and the callback still hears true, so true means the load ended,
        // not that a score was found.
        for (const auto& s : list)
            if (s.userId == userId) board->localUserScore = KivoPlatformScore{s.leaderboardId, s.userId, s.value};
        if (callback) callback(true);
    });
}

void KivoEngineSocialPlatform::ShowAchievementsUI() {
    if (GameServices* services = GameServices::active()) services->ShowAchievementsUI();
}

void KivoEngineSocialPlatform::ShowLeaderboardUI() {
    if (GameServices* services = GameServices::active()) services->ShowLeaderboardUI();
}

void KivoEngineSocialPlatform::Authenticate(bool silent, SuccessCallback callback) {
    // The two-parameter lambda selects the other overload, which does the work; the error text is
    // dropped here because this callback has no place for it.
    Authenticate(silent, [callback](bool ok, std::optional<std::string>) {
        if (callback) callback(ok);
    });
}

void KivoEngineSocialPlatform::Authenticate(bool, AuthCallback callback) {
    KivoLogger::Log("Authenticating the user! Or at least attempting to.");
    GameServices* services = GameServices::active();
    if (!services) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    services->Authenticate([callback](bool ok, std::optional<std::string> error) {
        if (callback) callback(ok, std::move(error));
    });
}

void KivoEngineSocialPlatform::LoadFriends(SuccessCallback callback) {
    if (callback) callback(GameServices::active() != nullptr);
}

bool KivoEngineSocialPlatform::GetLoading(const Shared<KivoPlatformLeaderboard>& board) const {
    // A null board counts as not loading, so a caller can poll without checking it first.
    return board && board->loading;
}
